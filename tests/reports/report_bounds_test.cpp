// Stored definitions are checked where they are read: a report whose bands could never print or
// never end, or whose pages and boxes no paper holds, is refused with a message naming the band or
// object, and nothing of it is prepared. What a run lays out stays within one budget of time and
// memory, a run that finds no memory ends with a message, and the time the user takes to answer a
// box of the run is not the run's.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <sys/resource.h>
#include <thread>

#include "data/core/scope_guard.h"
#include "report_test_support.h"
#include "reports/designer/design_scene.h"
#include "reports/designer/report_designer_dialog.h"
#include "reports/engine/report_definition_check.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_preparer.h"
#include "reports/engine/report_script.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

#if defined(MOVANTA_ADDRESS_SANITIZER)
constexpr bool kSanitizedBounds = true;
#else
constexpr bool kSanitizedBounds = false;
#endif

namespace {

const QString SelectNames = S("SelectData(\"SELECT Name_2 AS Name FROM tab_kunden ORDER BY Name_2\");");

// A definition over the customers' names (the dataset "Statistik") with these bands.
QString definitionWith(const QString& bands, const QString& page = S("name=\"Seite1\""),
                       const QString& script = SelectNames)
{
    return S("<MovantaReport version=\"1\" name=\"Test\"><script><![CDATA[") + script + S("]]></script><page ") + page +
           S(">") + bands + S("</page></MovantaReport>");
}

QString masterBand(const QString& name = S("MasterData1"), const QString& objects = {})
{
    return S("<band type=\"MasterData\" name=\"%1\" dataset=\"Statistik\" height=\"20\">").arg(name) + objects +
           S("</band>");
}

QString childBand(const QString& name, const QString& parent, const QString& objects = {})
{
    return S("<band type=\"Child\" name=\"%1\" parent=\"%2\" height=\"20\">").arg(name, parent) + objects +
           S("</band>");
}

QString nameText(const QString& name = S("Memo_Name"), const QString& box = S("width=\"300\" height=\"20\""))
{
    return S("<text name=\"%1\" left=\"0\" top=\"0\" %2>[Statistik.Name]</text>").arg(name, box);
}

QString repeated(int count, const std::function<QString(int)>& piece)
{
    QString out;
    for (int i = 1; i <= count; ++i)
        out += piece(i);
    return out;
}

} // namespace

class ReportBounds : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("systab_reports"), S("systab_reports_data"), S("tab_kunden")});
        Rows(db()).customer("KD00000001", "Erika", "Musterfrau").insert();
        Rows(db()).customer("KD00000002", "Jürgen", "Özdemir").insert();
    }

    static QString store(const QString& definition)
    {
        const QString id = RecordId("RP", ++s_stored);
        Rows(db()).report(id, id, S("TFRAME_Kundenuebersicht")).at(0).set("Beschreibung", id).insert();
        Rows(db()).reportData(id, definition).at(0).insert();
        return id;
    }

    // "Vorschau" of the stored report in the frame's report list.
    static bool preview(StubReportFrame& frame, const QString& id)
    {
        return AddFrameReport(&frame, id, S(""), 1, S("0"), id)->Execute(ZorvDevReport::Preview);
    }

    static inline int s_stored = 0;
};

// Each broken definition is refused when the report is read, with the band or object named; the
// frame's hooks never run and the program goes on. Each of them crashed the program or printed
// nothing without a word.
TEST_F(ReportBounds, BrokenDefinitionsAreRefusedWhenReadAndNothingIsPrepared)
{
    const QString master = masterBand(S("MasterData1"), nameText());
    const QString chain50000 = master + childBand(S("Kind1"), S("MasterData1")) + repeated(49'999, [](int i) {
                                   return childBand(S("Kind%1").arg(i + 1), S("Kind%1").arg(i));
                               });
    const QString chain17 = master + childBand(S("Kind1"), S("MasterData1")) +
                            repeated(16, [](int i) { return childBand(S("Kind%1").arg(i + 1), S("Kind%1").arg(i)); });
    const struct {
        const char* what;
        QString definition;
        QString said;
    } cases[] = {
        {"two bands of one name, a child after them",
         definitionWith(masterBand(S("Kunden"), nameText()) + masterBand(S("kunden")) +
                        childBand(S("Hinweis"), S("Kunden"))),
         S("Der Bandname \"kunden\" kommt mehrfach vor.")},
        {"bands without a name, a child after the unnamed",
         definitionWith(masterBand(S(""), nameText()) + childBand(S(""), S(""))),
         S("Das 1. Band der Seite \"Seite1\" hat keinen Namen.")},
        {"a child after itself", definitionWith(master + childBand(S("Hinweis"), S("Hinweis"))),
         S("Das Kindband \"Hinweis\" würde über seine Elternbänder nach sich selbst gedruckt.")},
        {"two children after each other",
         definitionWith(master + childBand(S("Kind_A"), S("Kind_B")) + childBand(S("Kind_B"), S("Kind_A"))),
         S("Das Kindband \"Kind_A\" würde über seine Elternbänder nach sich selbst gedruckt.")},
        {"a child after no band", definitionWith(master + childBand(S("Hinweis"), S(""))),
         S("Das Kindband \"Hinweis\" nennt kein Band, nach dem es gedruckt wird.")},
        {"a child after a band not on its page", definitionWith(master + childBand(S("Hinweis"), S("Fehlt"))),
         S("Das Kindband \"Hinweis\" soll nach dem Band \"Fehlt\" gedruckt werden, das es auf seiner Seite nicht "
           "gibt.")},
        {"17 child bands one below the other", definitionWith(chain17),
         S("Die Kindbänder über \"Kind17\" sind mehr als 16 Stufen tief verschachtelt.")},
        {"50,000 child bands one below the other", definitionWith(chain50000),
         S("Die Reportdefinition wird nicht gelesen: mehr als 500 Bänder")},
        {"5,001 lines",
         definitionWith(masterBand(S("MasterData1"),
                                   repeated(5001,
                                            [](int i) {
                                                return S("<line name=\"Line%1\" left=\"0\" top=\"0\" width=\"100\" "
                                                         "height=\"0\"/>")
                                                    .arg(i);
                                            }))),
         S("Die Reportdefinition wird nicht gelesen: mehr als 5.000 Objekte")},
        {"a page 100 km high", definitionWith(master, S("name=\"Seite1\" width=\"210\" height=\"100000000\"")),
         S("Die Seite \"Seite1\" ist 210 × 100.000.000 mm groß; eine Seite misst je Seite 10 bis 2.000 mm.")},
        {"margins wider than the page",
         definitionWith(master, S("name=\"Seite1\" marginLeft=\"150\" marginRight=\"70\"")),
         S("Die Ränder der Seite \"Seite1\" lassen keinen Platz für ihren Inhalt.")},
        {"a box ten million units high",
         definitionWith(masterBand(S("MasterData1"), nameText(S("Memo_Name"), S("width=\"300\" height=\"10000000\"")))),
         S("Das Objekt \"Memo_Name\" im Band \"MasterData1\" ist größer als die Seite oder liegt außerhalb von ihr.")},
        {"a box at no number",
         definitionWith(masterBand(S("MasterData1"), nameText(S("Memo_Name"), S("width=\"inf\" height=\"20\"")))),
         S("Das Objekt \"Memo_Name\" im Band \"MasterData1\" ist größer als die Seite oder liegt außerhalb von ihr.")},
        {"a line a kilometre wide",
         definitionWith(masterBand(S("MasterData1"), S("<rectangle name=\"Rahmen\" left=\"0\" top=\"0\" width=\"100\" "
                                                       "height=\"10\" lineWidth=\"3779528\"/>"))),
         S("Das Objekt \"Rahmen\" im Band \"MasterData1\" hat Linien breiter als 100 Einheiten.")},
        {"a font of a million points",
         definitionWith(masterBand(S("MasterData1"), nameText(S("Memo_Name"), S("width=\"300\" height=\"20\" "
                                                                                "size=\"1000000\"")))),
         S("Das Objekt \"Memo_Name\" im Band \"MasterData1\" hat die Schriftgröße 1.000.000; erlaubt sind bis 1.000 "
           "Punkt.")},
    };
    CapturedOutput output;
    PresetDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = store(c.definition);
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        dialogs.clear();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(preview(frame, id));
        // Refused when read, in well under a second; a chain of bands once took 133 s or crashed.
        EXPECT_LT(clock.elapsed(), 20'000);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const QString shown = dialogs.texts().front();
        EXPECT_TRUE(shown.contains(S("kann nicht ausgeführt werden"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.said)) << shown.toStdString();
        EXPECT_TRUE(frame.calls.isEmpty()) << frame.calls.join(u',').toStdString();
    }
    EXPECT_TRUE(output.previews.empty());

    // A definition made in code comes to the preparation unread: it is refused there.
    ZorvDevReport report;
    ASSERT_TRUE(report.LoadDefinition(definitionWith(master + childBand(S("Hinweis"), S("MasterData1")))));
    report.Definition().pages[0].bands[1].parent = S("Hinweis");
    try {
        (void)report.Prepare();
        ADD_FAILURE() << "prepared";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(S("Das Kindband \"Hinweis\" würde über seine Elternbänder nach sich selbst")))
            << e.message().toStdString();
    }

    // Children in a tree print after their parents, row by row.
    const QString id = store(definitionWith(
        master +
        childBand(S("Kind1"), S("MasterData1"),
                  S("<text name=\"Memo_Kind1\" width=\"100\" height=\"20\">"
                    "Erstes</text>")) +
        childBand(S("Kind2"), S("Kind1"), S("<text name=\"Memo_Kind2\" width=\"100\" height=\"20\">Zweites</text>")) +
        childBand(S("Kind3"), S("MasterData1"),
                  S("<text name=\"Memo_Kind3\" width=\"100\" height=\"20\">Drittes</text>"))));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    dialogs.clear();
    ASSERT_TRUE(preview(frame, id));
    EXPECT_TRUE(dialogs.shown().empty());
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Erstes"), S("Zweites"), S("Drittes"),
                                                            S("Özdemir"), S("Erstes"), S("Zweites"), S("Drittes")}));
}

// What a definition makes the run lay out, row after row, ends at the run's time limit or its
// memory budget with a German message; the program grows by less than 200 MB. Without the budget
// these runs took minutes and gigabytes, and a failed allocation ended the program.
TEST_F(ReportBounds, WhatARunLaysOutEndsWithinItsTimeAndMemory)
{
    truncate({S("tab_kunden")});
    for (int i = 1; i <= 81; ++i)
        Rows(db()).customer(RecordId("KD", i), "Vorname", QString(S("Name%1").arg(i))).insert();
    const QString rows6561 = S("SelectData(\"SELECT a.Name_2 AS Name FROM tab_kunden a, tab_kunden b\");");
    const QString rows400 = S("SelectData(\"SELECT a.Name_2 AS Name FROM tab_kunden a, tab_kunden b LIMIT 400\");");
    auto lines = [](int count) {
        return repeated(count, [](int i) {
            return S("<line name=\"Line%1\" left=\"%2\" top=\"2\" width=\"1\" height=\"10\"/>").arg(i).arg(i % 600);
        });
    };
    auto texts = [](int count) {
        return repeated(count, [](int i) {
            return S("<text name=\"Memo%1\" left=\"%2\" top=\"0\" width=\"40\" height=\"20\">Text</text>")
                .arg(i)
                .arg(i % 600);
        });
    };
    const struct {
        const char* what;
        QString definition;
    } cases[] = {
        {"1,000 lines a row on 6,561 rows",
         definitionWith(masterBand(S("MasterData1"), lines(1000)), S("name=\"Seite1\""), rows6561)},
        {"500 lines a row on 6,561 rows",
         definitionWith(masterBand(S("MasterData1"), lines(500)), S("name=\"Seite1\""), rows6561)},
        {"3,000 texts on 400 rows",
         definitionWith(masterBand(S("MasterData1"), texts(3000)), S("name=\"Seite1\""), rows400)},
    };
    const QString seconds =
        QLocale(QLocale::German).toString(std::chrono::duration<double>(ReportScriptTimeLimit).count());
    CapturedOutput output;
    PresetDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = store(c.definition);
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        dialogs.clear();
        EXPECT_TRUE(ResetPeakResident());
        const long before = ProcessStatusKb("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(preview(frame, id));
        // Ended by its own limit (the message below says which); the bound only catches a run that
        // went on without one, with room for a loaded machine.
        EXPECT_LT(clock.elapsed(), 10 * ReportScriptTimeLimit.count());
        EXPECT_LT(ProcessStatusKb("VmHWM:") - before, (kSanitizedBounds ? 1024L : 200L) * 1024);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const QString shown = dialogs.texts().front();
        EXPECT_TRUE(shown.contains(S("bräuchten mehr als %1 MB Speicher").arg(ReportOutputLimitMB)) ||
                    shown.contains(S("länger als %1 Sekunden, um seine Seiten zu setzen").arg(seconds)))
            << shown.toStdString();
    }
    EXPECT_TRUE(output.previews.empty());

    // A stretching box of megabytes is cut to its page; the rows print.
    const QString id = store(definitionWith(
        S("<band type=\"MasterData\" name=\"MasterData1\" dataset=\"Statistik\" height=\"20\" stretch=\"1\">") +
            nameText(S("Memo_Name"), S("width=\"300\" height=\"20\" stretch=\"1\"")) + S("</band>"),
        S("name=\"Seite1\""), S("SelectData(\"SELECT REPEAT('Wort ', 800000) AS Name FROM tab_kunden LIMIT 3\");")));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    dialogs.clear();
    EXPECT_TRUE(ResetPeakResident());
    const long before = ProcessStatusKb("VmRSS:");
    ASSERT_TRUE(preview(frame, id)) << (dialogs.shown().empty() ? std::string()
                                                                : dialogs.texts().front().toStdString());
    EXPECT_LT(ProcessStatusKb("VmHWM:") - before, (kSanitizedBounds ? 1024L : 200L) * 1024);
    ASSERT_EQ(output.previews.size(), 1u);
    const PreparedReport& shown = output.previews[0];
    EXPECT_EQ(shown.pageCount(), 3);
    for (const PreparedPage& page : shown.pages) {
        for (const ReportPrimitive& p : page.primitives) {
            EXPECT_GE(p.rect.top(), 0);
            EXPECT_LE(p.rect.bottom(), page.size.height());
            EXPECT_LT(p.text.size(), 100'000);
        }
    }
}

// A run that asks for more memory than there is ends with a German message, and the next report prints.
TEST_F(ReportBounds, ARunWithoutMemoryEndsWithAMessageAndTheProgramGoesOn)
{
    const QString id = store(definitionWith(masterBand(S("MasterData1"), nameText())));
    CapturedOutput output;
    PresetDialogs dialogs;
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    frame.extraFunction = [](const QString& name, const QVariantList&, QVariant&) -> bool {
        if (name == S("SELECTDATA"))
            throw std::bad_alloc();
        return false;
    };
    EXPECT_FALSE(preview(frame, id));
    EXPECT_TRUE(dialogs.wasShown(S("Für den Report war nicht genug Speicher frei; er wurde abgebrochen.")))
        << (dialogs.shown().empty() ? std::string() : dialogs.texts().front().toStdString());
    EXPECT_TRUE(output.previews.empty());

    frame.extraFunction = nullptr;
    dialogs.clear();
    ASSERT_TRUE(preview(frame, id));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
}

namespace {

// A user who reads the box about bank data a while before clicking it.
class SlowlyAnsweredDialogs : public PresetDialogs {
public:
    explicit SlowlyAnsweredDialogs(std::chrono::milliseconds wait) : m_wait(wait) {}
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels, DlgButton defaultButton) override
    {
        // The user's time, not a wait for the program: nothing happens meanwhile.
        if (text.contains(S("Bank-, Rechnungs- oder Preisdaten")))
            std::this_thread::sleep_for(m_wait);
        return PresetDialogs::message(type, caption, text, buttons, labels, defaultButton);
    }

private:
    std::chrono::milliseconds m_wait;
};

} // namespace

// The box that refuses bank data waits for the user's click; that time is not the run's: the run
// ends at the refusal with its one message, without a false message of a script without end, and
// no report opens without the rows it was refused.
TEST_F(ReportBounds, ASlowClickOnABoxOfTheRunTakesNothingOfItsTime)
{
    constexpr std::chrono::milliseconds limit{2000};
    SetReportScriptTimeLimitForTests(limit);
    ScopeGuard restore([] { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0)); });
    const QString id =
        store(definitionWith(masterBand(S("MasterData1"), nameText()), S("name=\"Seite1\""),
                             S("SelectData(\"SELECT IBAN AS Name FROM tab_bankverbindungen\");") + SelectNames));
    CapturedOutput output;
    SlowlyAnsweredDialogs dialogs(limit + std::chrono::milliseconds(500));
    StubReportFrame frame;
    frame.mayReadMoney = false;
    ASSERT_TRUE(frame.Reports().CanPrint());
    const bool printed = preview(frame, id);
    const std::string last = dialogs.shown().empty() ? std::string() : dialogs.texts().back().toStdString();
    EXPECT_FALSE(printed) << last;
    ASSERT_EQ(dialogs.shown().size(), 1u) << last;
    EXPECT_TRUE(dialogs.wasShown(S("Der Report liest Bank-, Rechnungs- oder Preisdaten (\"tab_bankverbindungen\")")));
    EXPECT_TRUE(output.previews.empty());
}

namespace {

// Definitions past a bound of what a definition may hold, each up to 15 MB (what the test
// server's packet takes), and what their refusal says.
struct Flood {
    const char* what;
    QString definition;
    QString said;
};

std::vector<Flood> definitionFloods()
{
    const QString head = S("<MovantaReport version=\"1\" name=\"Flut\">");
    const QString band = S("<page name=\"Seite1\"><band type=\"MasterData\" name=\"MasterData1\" height=\"20\">");
    const QString tail = S("</band></page></MovantaReport>");
    QString attributes;
    for (int i = 0; i < 100'000; ++i)
        attributes += S(" a%1=\"\"").arg(i);
    return {
        {"2 million bare lines (15 MB)", head + band + S("<line/>").repeated(2'100'000) + tail,
         S("mehr als 5.000 Objekte")},
        {"700,000 variables (14 MB)",
         head + S("<variables>") + S("<variable name=\"v\"/>").repeated(700'000) + S("</variables>") + band + tail,
         S("mehr als 1.000 Variablen")},
        {"100,000 attributes in one tag (1.5 MB)", head + S("<page name=\"Seite1\"") + attributes + S("/>") + tail,
         S("Eintrag zu lang")},
        {"an attribute of 15 MB",
         head + band + S("<text name=\"Memo1\" format=\"") + QString(15'000'000, u'x') + S("\">Text</text>") + tail,
         S("Eintrag zu lang")},
        {"a script of 1.5 million characters",
         head + S("<script><![CDATA[//") + QString(1'500'000, u'x') + S("]]></script>") + band + tail,
         S("ein Skript von mehr als 1.000.000 Zeichen")},
        {"200 pages", head + S("<page name=\"S\"/>").repeated(200) + band + tail, S("mehr als 100 Seiten")},
        {"lines nested a million deep", head + band + S("<line>") + S("<a>").repeated(1'000'000) + tail,
         S("Elemente zu tief verschachtelt")},
    };
}

// Where the definition went through and what the program showed about it.
struct EntryResult {
    qint64 ms = 0;
    long grownKb = 0;
    std::vector<QString> shown;
};

// A new report of the frame, as "Neuen Report erstellen" hands it to the designer.
void designNewReportOf(ZorvDevReport& report, StubReportFrame& frame)
{
    report.Frame = &frame;
    report.IsNewReport = true;
    report.Source = ZorvDevReport::SourceNew;
}

template <typename Entry> EntryResult throughEntry(PresetDialogs& dialogs, Entry&& entry)
{
    dialogs.clear();
    EXPECT_TRUE(ResetPeakResident());
    const long before = ProcessStatusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    entry();
    EntryResult result;
    result.ms = clock.elapsed();
    result.grownKb = ProcessStatusKb("VmHWM:") - before;
    result.shown = dialogs.texts();
    return result;
}

} // namespace

// A definition past a bound is refused as it is read, at every entry: "Vorschau" of a stored row
// and of a report file, the designer's "Report laden" and paste. Each is refused with a German
// message and the program stays small; read whole before they were counted, these took seconds to
// minutes and gigabytes (the designer's load ended the program).
TEST_F(ReportBounds, DefinitionsPastTheirBoundsAreRefusedAtEveryEntryAsTheyAreRead)
{
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ScopeGuard back([&saved] { QDir::setCurrent(saved); });
    ASSERT_TRUE(QDir(dir.path()).mkpath(S("Reports")));
    const QString file = dir.filePath(S("Reports/Flut.fr3"));
    CapturedOutput output;
    PresetDialogs dialogs;
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ZorvDevReport designed;
    designNewReportOf(designed, frame);
    ReportDesignerDialog designer(designed);
    designer.scene().selectBand(S("MasterData1"));
    const int undoSteps = designer.model().undoStack().count();
    for (const Flood& flood : definitionFloods()) {
        SCOPED_TRACE(flood.what);
        const QString id = store(flood.definition);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(flood.definition.toUtf8());
        written.close();
        const struct {
            const char* entry;
            EntryResult result;
            QString said;
        } entries[] = {
            {"Vorschau of the stored row", throughEntry(dialogs, [&] { EXPECT_FALSE(preview(frame, id)); }),
             S("Der Report \"%1\" kann nicht ausgeführt werden.\nDie Reportdefinition wird nicht gelesen: ").arg(id)},
            {"Vorschau of the file",
             throughEntry(dialogs,
                          [&] {
                              EXPECT_FALSE(AddFrameReport(&frame, S("Flut"), S(""), 0, S(""), S("F") + id)
                                               ->Execute(ZorvDevReport::Preview));
                          }),
             S("Der Report \"Flut\" kann nicht ausgeführt werden.\nDie Reportdefinition wird nicht gelesen: ")},
            {"Report laden",
             throughEntry(dialogs,
                          [&] {
                              dialogs.answerFile(file);
                              designer.loadFromFile();
                          }),
             S("enthält keinen Report, der hier bearbeitet werden kann.\nDie Reportdefinition wird nicht gelesen: ")},
            {"paste",
             throughEntry(dialogs,
                          [&] {
                              auto* mime = new QMimeData;
                              mime->setData(S("application/x-movanta-report-objects"), flood.definition.toUtf8());
                              QApplication::clipboard()->setMimeData(mime);
                              designer.action(S("Action_Einfuegen"))->trigger();
                          }),
             S("Die Objekte der Zwischenablage können nicht eingefügt werden.\nDie Reportdefinition wird nicht "
               "gelesen: ")},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(e.entry);
            // Refused in well under a second; the bound leaves room for a loaded machine.
            EXPECT_LT(e.result.ms, 10'000);
            EXPECT_LT(e.result.grownKb, (kSanitizedBounds ? 1024L : 200L) * 1024);
            // One message, after the file dialog of "Report laden".
            ASSERT_FALSE(e.result.shown.empty());
            EXPECT_LE(e.result.shown.size(), 2u);
            EXPECT_TRUE(e.result.shown.back().contains(e.said + flood.said)) << e.result.shown.back().toStdString();
        }
        EXPECT_TRUE(frame.calls.isEmpty()) << frame.calls.join(u',').toStdString();
        EXPECT_EQ(designer.model().undoStack().count(), undoSteps) << "nothing loaded or pasted";
    }
    EXPECT_TRUE(output.previews.empty());
}

// A stored definition past the bytes a definition may have is refused by its length: the row
// itself stays on the server (a row of 100 MB once took the program past a gigabyte).
TEST_F(ReportBounds, AStoredDefinitionPastItsBytesIsNotFetched)
{
    // Stored over a connection that may send it; the test's own connection could not fetch it.
    const qint64 packet = db().scalar(S("SELECT @@GLOBAL.max_allowed_packet")).toLongLong();
    db().execute(S("SET GLOBAL max_allowed_packet = ?"), {128 * 1024 * 1024});
    ScopeGuard restore([packet] { db().execute(S("SET GLOBAL max_allowed_packet = ?"), {packet}); });
    const std::unique_ptr<DbConnection> wide = openSecondConnection(S("wide"));
    const QString id = RecordId("RP", 900);
    Rows(db()).report(id, id, S("TFRAME_Kundenuebersicht")).at(0).insert();
    Rows(*wide).reportData(id, SimpleDefinition(QString(33 * 1024 * 1024, u' '))).at(0).insert();
    CapturedOutput output;
    PresetDialogs dialogs;
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    const EntryResult result = throughEntry(dialogs, [&] { EXPECT_FALSE(preview(frame, id)); });
    EXPECT_LT(result.grownKb, (kSanitizedBounds ? 1024L : 50L) * 1024);
    ASSERT_EQ(result.shown.size(), 1u);
    EXPECT_EQ(result.shown.front(),
              S("Der Report \"%1\" kann nicht ausgeführt werden.\nDie Reportdefinition wird nicht "
                "gelesen: größer als 32 MB.")
                  .arg(id));
    EXPECT_TRUE(output.previews.empty());
}

// Objects on the clipboard past the bytes a definition may have are refused by their size: their
// text is not decoded first (a clipboard of 100 MB once cost the paste another 200 MB).
TEST_F(ReportBounds, AClipboardPastTheBytesOfADefinitionIsNotDecoded)
{
    PresetDialogs dialogs;
    StubReportFrame frame;
    ZorvDevReport designed;
    designNewReportOf(designed, frame);
    ReportDesignerDialog designer(designed);
    designer.scene().selectBand(S("MasterData1"));
    auto* mime = new QMimeData;
    mime->setData(S("application/x-movanta-report-objects"),
                  SimpleDefinition(QString(100 * 1024 * 1024, u' ')).toUtf8());
    QApplication::clipboard()->setMimeData(mime);
    const EntryResult result = throughEntry(dialogs, [&] { designer.action(S("Action_Einfuegen"))->trigger(); });
    EXPECT_LT(result.grownKb, (kSanitizedBounds ? 1024L : 50L) * 1024);
    EXPECT_EQ(result.shown, std::vector<QString>({S("Die Objekte der Zwischenablage können nicht eingefügt werden.\n"
                                                    "Die Reportdefinition wird nicht gelesen: größer als 32 MB.")}));
    EXPECT_EQ(designer.model().undoStack().count(), 0);
}

// A lack of memory while the designer loads or pastes a definition within its bounds ends with a
// German message, not the program: the designer's load once let the failed allocation end it.
TEST_F(ReportBounds, TheDesignerWithoutMemoryEndsWithAMessage)
{
    if (kSanitizedBounds)
        GTEST_SKIP() << "the sanitizer's run-time reserves address space of its own";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString file = dir.filePath(S("Gross.mvr"));
    // 30 MB of text in 4,000 boxes.
    const QByteArray definition =
        SimpleDefinition(repeated(4000, [](int i) -> QString {
            return S("<text name=\"Memo%1\" width=\"100\" height=\"20\">").arg(i) + QString(7500, u'x') + S("</text>");
        })).toUtf8();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(definition);
    written.close();
    const struct {
        const char* entry;
        std::function<void(ReportDesignerDialog&, PresetDialogs&)> prepare;
        std::function<void(ReportDesignerDialog&)> run;
    } entries[] = {
        {"Report laden", [&file](ReportDesignerDialog&, PresetDialogs& dialogs) { dialogs.answerFile(file); },
         [](ReportDesignerDialog& designer) { designer.loadFromFile(); }},
        {"paste",
         [&definition](ReportDesignerDialog& designer, PresetDialogs&) {
             designer.scene().selectBand(S("MasterData1"));
             auto* mime = new QMimeData;
             mime->setData(S("application/x-movanta-report-objects"), definition);
             QApplication::clipboard()->setMimeData(mime);
         },
         [](ReportDesignerDialog& designer) { designer.action(S("Action_Einfuegen"))->trigger(); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        EXPECT_EXIT(
            {
                StubReportFrame frame;
                ZorvDevReport designed;
                designNewReportOf(designed, frame);
                ReportDesignerDialog designer(designed);
                PresetDialogs dialogs;
                e.prepare(designer, dialogs);
                // Room for the program as it is and 40 MB more: the text of the definition takes 90 MB.
                rlimit room{};
                getrlimit(RLIMIT_AS, &room);
                room.rlim_cur = static_cast<rlim_t>(ProcessStatusKb("VmSize:") + 40 * 1024) * 1024;
                setrlimit(RLIMIT_AS, &room);
                e.run(designer);
                const bool said = dialogs.wasShown(S("nicht genug Speicher"));
                std::_Exit(said && designer.model().undoStack().count() == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The run's clock is read at every band it prints, not only at its objects: bands without objects
// over rows without end end at the time limit (they once ran on past it and showed their pages),
// and a definition made in code with more variables than a definition may hold is refused for
// them rather than ended as a script without end.
TEST(ReportRunClock, EveryPrintedBandCountsAndTheBoundReachedIsNamed)
{
    constexpr std::chrono::milliseconds limit{200};
    SetReportScriptTimeLimitForTests(limit);
    ScopeGuard restore([] { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0)); });
    // 4,000 master rows over 4,000 detail rows of their key: 16 million prints of empty bands.
    ZorvDevReport bands;
    ASSERT_TRUE(bands.LoadDefinition(
        S("<MovantaReport version=\"1\" name=\"Leer\"><page name=\"S\"><band type=\"MasterData\" name=\"Kopf\" "
          "dataset=\"Kopf\" height=\"0\"/><band type=\"DetailData\" name=\"Posten\" dataset=\"Posten\" "
          "master=\"Kopf\" masterFields=\"Nr\" detailFields=\"Nr\" height=\"0\"/></page></MovantaReport>")));
    for (const QString& name : {S("Kopf"), S("Posten")}) {
        auto rows = std::make_unique<TableReportSource>(name, QStringList{S("Nr")});
        for (int i = 0; i < 4000; ++i)
            rows->addRow({1});
        bands.AddDataSource(std::move(rows));
    }
    ZorvDevReport variables;
    ASSERT_TRUE(variables.LoadDefinition(SimpleDefinition({})));
    for (int i = 0; i < 10'000; ++i)
        variables.Definition().variables.push_back({S("V%1").arg(i), S("1")});
    const struct {
        const char* what;
        ZorvDevReport& report;
        QString said;
    } cases[] = {
        {"empty bands", bands,
         S("Der Report brauchte länger als %1 Sekunden, um seine Seiten zu setzen")
             .arg(QLocale(QLocale::German).toString(std::chrono::duration<double>(limit).count()))},
        {"10,000 variables", variables, S("Der Report hat 10.000 Variablen; erlaubt sind höchstens 1.000.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bound named in the refusal is the one the run reached: without the clock at every
        // band the empty bands ran to their end and the preview was shown.
        try {
            (void)c.report.Prepare();
            ADD_FAILURE() << "prepared";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(c.said)) << e.message().toStdString();
        }
    }
}
