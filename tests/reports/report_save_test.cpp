// Saving a designed report: new reports get an id, an existing one is overwritten only after
// asking (also one that another workstation stored first while this one saved it as new), "all
// locations" is location 0 in both rows, both rows are written together or not at all, and no
// record lock is left behind on any way out.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "report_test_support.h"
#include "reports/designer/save_reports_dialog.h"
#include "reports/ui/print_reports_dialog.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

struct Entry {
    QString name;
    QString description;
    bool allLocations = false;
};

void fill(TForm_Save_Reports_Dlg& dialog, const Entry& entry)
{
    dialog.findChild<QLineEdit*>(S("Edit_Reportname"))->setText(entry.name);
    dialog.findChild<QLineEdit*>(S("Edit_Beschreibung"))->setText(entry.description);
    dialog.findChild<QCheckBox*>(S("CheckBox_AnAllenStandorten"))->setChecked(entry.allLocations);
}

ReportDefinition definitionWithText(const QString& text)
{
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    const QString memo = model.addObject(S("MasterData1"), ObjectType::Text, {0, 0});
    model.editObject(memo, S("Text"), [&text](ReportObject& o) {
        o.text = text;
        return true;
    });
    return model.definition();
}

// A new report of the frame with the definition, saved through the dialog.
bool saveNewReport(StubReportFrame& frame, const Entry& entry, const ReportDefinition& definition)
{
    ZorvDevReport report(&frame);
    report.Frame = &frame;
    report.IsNewReport = true;
    report.Source = ZorvDevReport::SourceNew;
    report.Definition() = definition;
    TForm_Save_Reports_Dlg dialog(&report);
    fill(dialog, entry);
    return dialog.SaveReport();
}

const char* const kRaceName = "Wettlauf";

// Copies 0 and 1 are users 7 and 8 saving a new report of one name at location 1; the overwrite
// question is declined. Copy 2 holds both saves at their insert until both have looked for the
// name and found none, so that both are first saves; then it lets them go together.
const bool g_saveRace = RegisterWorkstationRole("save-report-race", [](const WorkstationContext& context) {
    const QString database = context.arguments.value(0);
    if (context.index == 2) {
        DbConnection gate(S("mvt_report_gate"));
        gate.open(TestServerParams(database));
        Transaction hold(gate);
        gate.select(S("SELECT Report_ID FROM systab_reports WHERE Reportname = ? AND FrameClassname = ? "
                      "AND Standort_ID = 1 FOR UPDATE"),
                    {S(kRaceName), S("TFRAME_Kundenuebersicht")});
        context.ready();
        const bool bothWait = WaitUntil(
            [&gate] {
                return gate.scalar(S("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                     "WHERE DB = DATABASE() AND INFO LIKE 'INSERT INTO systab_reports (%'"))
                           .toInt() == 2;
            },
            60000);
        return bothWait ? 0 : 1;
    }
    // The program's data module: the save writes on its connection.
    TDM program(nullptr, true);
    program.connectTo(TestServerParams(database));
    SaveWorkstation workstation(TestServerParams(database));
    workstation.helper().setCurrentUser(7 + context.index);
    StubReportFrame frame(S("TFRAME_Kundenuebersicht"), 1);
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::No);
    context.ready();
    const bool saved = saveNewReport(frame, {S(kRaceName), S("Platz %1").arg(context.index)}, definitionWithText({}));
    const std::vector<QString> shown = dialogs.texts();
    context.report((saved ? S("gespeichert|") : S("nicht gespeichert|")) +
                   QStringList(shown.begin(), shown.end()).join(u'/'));
    return 0;
});

} // namespace

class ReportSave : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("systab_reports"), S("systab_reports_data"), S("systab_sperrtabelle"), S("systab_benutzer")});
        Rows(db()).user(7, "anna", "Anna", "Albers").insert();
        Rows(db()).user(8, "bernd", "Bernd", "Brandt").insert();
        m_workstation = std::make_unique<SaveWorkstation>(TestServerParams(databaseName()));
    }
    void TearDown() override
    {
        db().execute(S("DROP TRIGGER IF EXISTS systab_reports_data_fails"));
        m_workstation.reset();
    }

    bool saveNew(const Entry& entry, const ReportDefinition& definition)
    {
        return saveNewReport(m_frame, entry, definition);
    }
    static int count(const char* table) { return db().scalar(S("SELECT COUNT(*) FROM ") + S(table)).toInt(); }
    static QString definitionOf(const QString& id)
    {
        return db().scalar(S("SELECT Report_Data FROM systab_reports_data WHERE Report_ID = ?"), {id}).toString();
    }

    // RP00000001 has the description and its definition the text; no lock is left.
    static void expectStored(const QString& description, const QString& text)
    {
        EXPECT_EQ(db().scalar(S("SELECT Beschreibung FROM systab_reports WHERE Report_ID = 'RP00000001'")).toString(),
                  description);
        std::optional<ReportDefinition> stored = ParseReportDefinition(definitionOf(S("RP00000001")));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->findObject(S("Memo1"))->text, text);
        EXPECT_EQ(count("systab_sperrtabelle"), 0);
    }

    StubReportFrame m_frame{S("TFRAME_Kundenuebersicht"), 1};
    std::unique_ptr<SaveWorkstation> m_workstation;
};

TEST_F(ReportSave, NewOverwriteAndAllLocations)
{
    PresetDialogs dialogs;
    ASSERT_TRUE(saveNew({S("Liste"), S("Alle Kunden")}, definitionWithText(S("erste Fassung"))));
    SqlRows row = db().select(S("SELECT * FROM systab_reports"));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.value(0, S("Report_ID")).toString(), S("RP00000001"));
    EXPECT_EQ(row.value(0, S("Reportname")).toString(), S("Liste"));
    EXPECT_EQ(row.value(0, S("Beschreibung")).toString(), S("Alle Kunden"));
    EXPECT_EQ(row.value(0, S("FrameClassname")).toString(), S("TFRAME_Kundenuebersicht"));
    EXPECT_EQ(row.value(0, S("Standort_ID")).toInt(), 1);
    EXPECT_EQ(row.value(0, S("Bearb_ID")).toInt(), 7);
    EXPECT_TRUE(row.value(0, S("Bearbeitungsdatum")).toDateTime().isValid());
    std::optional<ReportDefinition> stored = ParseReportDefinition(definitionOf(S("RP00000001")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, S("Liste"));
    EXPECT_EQ(stored->findObject(S("Memo1"))->text, S("erste Fassung"));
    EXPECT_EQ(db().scalar(S("SELECT Standort_ID FROM systab_reports_data")).toInt(), 1);
    EXPECT_EQ(count("systab_sperrtabelle"), 0);
    EXPECT_TRUE(dialogs.shown().empty());

    // The same name at the same location: asked first; No stores nothing.
    dialogs.answer(DlgButton::No);
    EXPECT_FALSE(saveNew({S("Liste"), S("geändert")}, definitionWithText(S("verworfen"))));
    EXPECT_TRUE(dialogs.wasShown(S("Soll der bestehende Report überschrieben werden?")));
    expectStored(S("Alle Kunden"), S("erste Fassung"));

    dialogs.answer(DlgButton::Yes);
    m_workstation->helper().setCurrentUser(8);
    EXPECT_TRUE(saveNew({S("Liste"), S("zweite Fassung")}, definitionWithText(S("zweite Fassung"))));
    EXPECT_EQ(count("systab_reports"), 1);
    EXPECT_EQ(count("systab_reports_data"), 1);
    EXPECT_EQ(db().scalar(S("SELECT Bearb_ID FROM systab_reports")).toInt(), 8);
    expectStored(S("zweite Fassung"), S("zweite Fassung"));

    // All locations: a report of its own with location 0 in both rows; both copies are listed.
    dialogs.clear();
    EXPECT_TRUE(saveNew({S("Liste"), S("für alle"), true}, definitionWithText(S("alle"))));
    EXPECT_TRUE(dialogs.shown().empty()) << "no report of that name at location 0 yet";
    EXPECT_EQ(db().scalar(S("SELECT Standort_ID FROM systab_reports WHERE Report_ID = 'RP00000002'")).toInt(), 0);
    EXPECT_EQ(db().scalar(S("SELECT Standort_ID FROM systab_reports_data WHERE Report_ID = 'RP00000002'")).toInt(), 0);
    EXPECT_EQ(count("systab_sperrtabelle"), 0);
    TForm_Print_Reports_Dlg list(&m_frame);
    list.LoadDatabaseReports(&m_frame);
    list.FillReportList();
    ASSERT_NE(list.reportOfRow(2), nullptr);
    QStringList listed = {list.reportOfRow(1)->Description, list.reportOfRow(2)->Description};
    listed.sort();
    EXPECT_EQ(listed, QStringList({S("für alle"), S("zweite Fassung")}));

    // Saved under another name, a listed report is a new one; the list shows the stored names.
    dialogs.clear();
    {
        // As the designer holds it: the stored definition (a save stores only one that runs).
        ZorvDevReport* listed = list.reportOfRow(1);
        ASSERT_TRUE(listed->LoadDefinition(definitionOf(listed->ReportId)));
        TForm_Save_Reports_Dlg dialog(listed);
        fill(dialog, {S("Liste neu"), S("Kopie")});
        EXPECT_TRUE(dialog.SaveReport());
    }
    EXPECT_EQ(count("systab_reports"), 3);
    TForm_Print_Reports_Dlg again(&m_frame);
    again.LoadDatabaseReports(&m_frame);
    again.FillReportList();
    QStringList names;
    for (int row = 1; again.reportOfRow(row); ++row)
        names << again.reportOfRow(row)->ReportName + u'/' + again.reportOfRow(row)->ReportId;
    names.sort();
    EXPECT_EQ(names, QStringList({S("Liste neu/RP00000003"), S("Liste/RP00000001"), S("Liste/RP00000002")}));

    // The dialog starts with the report's values; "all locations" is ticked for location 0.
    for (int row : {1, 2}) {
        ZorvDevReport* report = list.reportOfRow(row);
        TForm_Save_Reports_Dlg dialog(report);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(S("Edit_Reportname"))->text(), S("Liste"));
        EXPECT_EQ(dialog.findChild<QCheckBox*>(S("CheckBox_AnAllenStandorten"))->isChecked(),
                  report->LocationId == S("0"));
    }
}

TEST_F(ReportSave, RefusedSavesWriteNothingAndLeaveNoLock)
{
    for (const auto& [id, name, beschreibung] :
         {std::tuple{"RP00000001", "Doppelt", "a"}, {"RP00000003", "Gesperrt", "c"}})
        Rows(db()).report(id, name, "TFRAME_Kundenuebersicht").at(1).set("Beschreibung", beschreibung).insert();
    // A name is stored once per frame class and location.
    EXPECT_THROW(Rows(db()).report("RP00000002", "Doppelt", "TFRAME_Kundenuebersicht").at(1).insert(), DbError);
    // Bernd edits "Gesperrt" at his workstation.
    Rows(db()).lock("systab_reports", "RP00000003", 8).at(0).insert();
    struct Case {
        Entry entry;
        const char* message;
        std::optional<DlgType> type; // a box of guidance is a hint
        bool loop = false;           // a child band printed after itself: it never runs
    };
    const Case cases[] = {
        {{S(""), S("Beschreibung")}, "Sie müssen einen Reportnamen angeben!", DlgType::Hint},
        {{S("   "), S("Beschreibung")}, "Sie müssen einen Reportnamen angeben!", DlgType::Hint},
        {{S("Neu"), S("")}, "Sie müssen eine Beschreibung angeben!", DlgType::Hint},
        {{S("Gesperrt"), S("x")}, "Der Benutzer Bernd Brandt bearbeitet derzeit den Datensatz.", std::nullopt},
        {{S("Schleife"), S("x")},
         "kann nicht gespeichert werden.\nDie Reportdefinition ist fehlerhaft: Das Kindband \"Child1\" würde über "
         "seine Elternbänder nach sich selbst gedruckt.",
         DlgType::Error,
         true},
    };
    for (const Case& c : cases) {
        PresetDialogs dialogs;
        dialogs.answer(DlgButton::Yes);
        ReportDefinition definition = definitionWithText(S("x"));
        if (c.loop) {
            ReportBand child;
            child.type = BandType::Child;
            child.name = S("Child1");
            child.parent = S("Child1");
            definition.pages[0].bands.push_back(child);
        }
        EXPECT_FALSE(saveNew(c.entry, definition)) << c.message;
        EXPECT_TRUE(dialogs.wasShown(QString::fromUtf8(c.message))) << c.message;
        if (c.type)
            EXPECT_EQ(dialogs.shown().back().type, *c.type) << c.message;
        EXPECT_EQ(count("systab_reports"), 2) << c.message;
        EXPECT_EQ(count("systab_reports_data"), 0) << c.message;
        EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(Benutzer_ID) FROM systab_sperrtabelle")).toString(), S("8"))
            << c.message;
    }
}

TEST_F(ReportSave, OfTwoFirstSavesOfOneNameAtOnceTheLaterIsAskedToOverwrite)
{
    const auto runs = RunWorkstationProcesses(S("save-report-race"), 3, {databaseName()});
    QStringList outcomes = ReportedLines(runs);
    ASSERT_TRUE(AllWorkstationsSucceeded(runs)) << outcomes.join(u'\n').toStdString();
    outcomes.sort();
    EXPECT_EQ(outcomes.join(u'\n').toStdString(),
              "gespeichert|\nnicht gespeichert|Soll der bestehende Report überschrieben werden?");
    EXPECT_EQ(count("systab_reports"), 1);
    EXPECT_EQ(count("systab_reports_data"), 1);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_reports JOIN systab_reports_data USING (Report_ID)")).toInt(),
              1);
    EXPECT_EQ(count("systab_sperrtabelle"), 0);
}

TEST_F(ReportSave, BothRowsAreWrittenOrNeither)
{
    PresetDialogs dialogs;
    ASSERT_TRUE(saveNew({S("Liste"), S("vorher")}, definitionWithText(S("vorher"))));
    // The definition row cannot be written: the report row must not change either.
    db().execute(S("CREATE TRIGGER systab_reports_data_fails BEFORE UPDATE ON systab_reports_data FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Platte voll'"));
    dialogs.answer(DlgButton::Yes);
    EXPECT_FALSE(saveNew({S("Liste"), S("nachher")}, definitionWithText(S("nachher"))));
    EXPECT_TRUE(dialogs.wasShown(S("Platte voll")));
    expectStored(S("vorher"), S("vorher"));

    db().execute(S("DROP TRIGGER systab_reports_data_fails"));
    db().execute(S("CREATE TRIGGER systab_reports_data_fails BEFORE INSERT ON systab_reports_data FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Platte voll'"));
    EXPECT_FALSE(saveNew({S("Neu"), S("neu")}, definitionWithText(S("neu"))));
    EXPECT_EQ(count("systab_reports"), 1) << "no report without its definition";
    EXPECT_EQ(count("systab_sperrtabelle"), 0) << "the reserved id is given back";
}

// Saving over a stored report asks of the old definition row only whether it is there: a row past
// what a definition may hold (which no run fetches) is overwritten like any other and never comes
// into the program. Fetched whole, a row of 40 MB cost the save some 170 MB.
TEST_F(ReportSave, SavingOverAnOversizedStoredDefinitionDoesNotFetchIt)
{
    // Stored over a connection that may send it.
    const qint64 packet = db().scalar(S("SELECT @@GLOBAL.max_allowed_packet")).toLongLong();
    db().execute(S("SET GLOBAL max_allowed_packet = ?"), {128 * 1024 * 1024});
    const ScopeGuard restore([packet] { db().execute(S("SET GLOBAL max_allowed_packet = ?"), {packet}); });
    const std::unique_ptr<DbConnection> wide = openSecondConnection(S("wide"));
    Rows(db()).report("RP00000001", "Liste", "TFRAME_Kundenuebersicht").at(1).set("Beschreibung", "alt").insert();
    Rows(*wide).reportData(S("RP00000001"), QString(40 * 1024 * 1024, u'x')).at(1).insert();
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(ResetPeakResident());
    const long before = ProcessStatusKb("VmRSS:");
    EXPECT_TRUE(saveNew({S("Liste"), S("neu")}, definitionWithText(S("neu"))));
    EXPECT_LT(ProcessStatusKb("VmHWM:") - before, 40L * 1024);
    EXPECT_EQ(dialogs.texts(), std::vector<QString>({S("Soll der bestehende Report überschrieben werden?")}));
    expectStored(S("neu"), S("neu"));
}

TEST_F(ReportSave, SaveAsWritesOurFormatIntoAFile)
{
    QTemporaryDir dir;
    PresetDialogs dialogs;
    dialogs.answerFile(dir.filePath(S("kundenliste")));
    ZorvDevReport report(&m_frame);
    report.Frame = &m_frame;
    report.Definition() = definitionWithText(S("aus der Datei"));
    TForm_Save_Reports_Dlg dialog(&report);
    fill(dialog, {S("Kundenliste"), S("als Datei")});
    dialog.findChild<QPushButton*>(S("BitBtn_SaveAs"))->click();
    EXPECT_EQ(dialog.savedFile(), dir.filePath(S("kundenliste.fr3")));
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the database was not written";
    QFile file(dialog.savedFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString why;
    const std::optional<ReportDefinition> read = ParseReportDefinition(QString::fromUtf8(file.readAll()), &why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_EQ(read->name, S("Kundenliste"));
    EXPECT_EQ(read->description, S("als Datei"));
    EXPECT_EQ(count("systab_reports"), 0);

    // A folder that cannot be written says so.
    dialogs.answerFile(dir.filePath(S("fehlt/kundenliste.fr3")));
    dialog.findChild<QPushButton*>(S("BitBtn_SaveAs"))->click();
    EXPECT_TRUE(dialogs.wasShown(S("kann nicht in die Datei")));
}

TEST_F(ReportSave, ADesignedReportComesBackFromTheDatabaseAndPrintsTheSame)
{
    const std::unique_ptr<Dataset> kunden = CustomerDataset();
    ASSERT_TRUE(m_frame.Reports().CanPrint());
    m_frame.Reports().AddReportDataSet(S("Kunden"), kunden.get());
    ReportDesignModel model(ReportDesignModel::NewDefinition());
    DesignCustomerList(model);

    // The designer's save handler shows the dialog; the user fills it in and saves.
    ZorvDevReport designed(&m_frame);
    designed.Frame = &m_frame;
    designed.IsNewReport = true;
    designed.Source = ZorvDevReport::SourceNew;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TForm_Save_Reports_Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        fill(*dialog, {S("Kundenliste"), S("nach Ort")});
        dialog->findChild<QPushButton*>(S("BitBtn_Save_Report"))->click();
    });
    ASSERT_TRUE(designed.DesignerSaveReport(model.definition(), false));
    EXPECT_EQ(designed.ReportName, S("Kundenliste"));
    ReportDefinition expected = model.definition();
    expected.name = S("Kundenliste");
    expected.description = S("nach Ort");

    ZorvDevReport* stored = AddFrameReport(&m_frame, S("Kundenliste"), S("nach Ort"), ZorvDevReport::SourceDatabase,
                                           S("1"), S("RP00000001"));
    RecordingDesigner designer;
    ASSERT_TRUE(stored->Execute(ZorvDevReport::Designer));
    ASSERT_EQ(designer.definitions.size(), 1u);
    EXPECT_EQ(WriteReportDefinition(designer.definitions[0]), WriteReportDefinition(expected));

    CapturedOutput output;
    ASSERT_TRUE(stored->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);
    ZorvDevReport direct(&m_frame);
    direct.Frame = &m_frame;
    direct.Definition() = model.definition();
    EXPECT_EQ(DumpPrepared(output.previews[0]), DumpPrepared(direct.Prepare()));
    EXPECT_TRUE(output.previews[0].pageTexts(0).contains(S("Musterfrau")));
}
