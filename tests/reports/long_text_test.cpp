// Texts longer than their boxes: a band that stretches grows with them, a box that keeps its
// height shows the words that fit with an ellipsis; no line is ever cut through at a box's edge.
// Texts of megabytes and runs of many pages stay within the run's time and page limits.
#include <QFile>

#include <gtest/gtest.h>

#include "reports/engine/report_data.h"
#include "reports/engine/report_error.h"
#include "reports/engine/report_output.h"
#include "reports/engine/report_preparer.h"
#include "reports/engine/report_script.h"
#include "reports/run/zorv_dev_report.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

constexpr double Zoom = 2;

// Dark dots on the first or last row inside a text's padding: a line cut through there.
bool cutAtAnEdge(const QImage& page, const ReportPrimitive& p)
{
    const QRectF inside = p.rect.adjusted(2, 2, -2, -2);
    for (const double y : {inside.top(), inside.bottom() - 1 / Zoom}) {
        for (int x = qRound(inside.left() * Zoom); x < qRound(inside.right() * Zoom); ++x) {
            if (qGray(page.pixel(x, static_cast<int>(y * Zoom))) < 110)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ReportTexts, LongNamesGrowWithTheirBandOrEndInAnEllipsisAndNoLineIsCut)
{
    QFile file(SourceDir() + S("/customers/reports/kundenliste.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString growing = QString::fromUtf8(file.readAll());
    // The longest a customer's names (50 + 50 + 15 characters) and street (50) may be.
    const QString name = S("Hohenzollern-Sigmaringen-Lüdenscheid-Wittgenstein, Maximiliane-Theresia Wilhelmine "
                           "Friederike Luise, Freifrau von und");
    const QString street = S("Oberbürgermeister-Dr.-Karl-Heinrich-Schmidt-Allee 1");
    const struct {
        const char* what;
        QString definition;
        bool grows;
    } cases[] = {
        {"the customer list", growing, true},
        {"boxes of one height", QString(growing).remove(S(" stretch=\"1\"")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZorvDevReport report;
        ASSERT_TRUE(report.LoadDefinition(c.definition));
        auto rows =
            std::make_unique<TableReportSource>(S("Kundenliste"), QStringList{S("Anrede"), S("Kunde"), S("Strasse"),
                                                                              S("PLZ"), S("Ort"), S("Geburtsdatum")});
        rows->addRow({S("Frau"), name, street, S("12345"), S("Altstadt"), QDate(1960, 4, 5)});
        rows->addRow({S("Herr"), S("Muster, Max"), S("Hauptstraße 5"), S("12345"), S("Altstadt"), QDate(1970, 1, 2)});
        report.AddDataSource(std::move(rows));
        const PreparedReport prepared = report.Prepare();
        ASSERT_EQ(prepared.pageCount(), 1);

        const auto& primitives = prepared.pages[0].primitives;
        auto first = [&primitives](const char* object) {
            return *std::find_if(primitives.begin(), primitives.end(),
                                 [object](const ReportPrimitive& p) { return p.objectName == S(object); });
        };
        const ReportPrimitive kunde = first("Memo_Kunde");
        const ReportPrimitive strasse = first("Memo_Strasse");
        const ReportPrimitive next =
            *std::find_if(primitives.rbegin(), primitives.rend(),
                          [](const ReportPrimitive& p) { return p.objectName == S("Memo_Kunde"); });
        if (c.grows) {
            EXPECT_EQ(kunde.text, name);
            EXPECT_EQ(strasse.text, street);
            EXPECT_GT(kunde.rect.height(), 30) << "three lines";
            EXPECT_GE(next.rect.top(), kunde.rect.bottom()) << "the next customer below the long one";
        } else {
            for (const auto& [shown, whole] : {std::pair{kunde.text, name}, std::pair{strasse.text, street}}) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
            }
        }
        EXPECT_EQ(next.text, S("Muster, Max"));

        const QImage page = RenderReportPage(prepared.pages[0], Zoom);
        for (const ReportPrimitive& p : primitives) {
            if (p.kind == PrimitiveKind::Text) {
                EXPECT_FALSE(cutAtAnEdge(page, p)) << p.objectName.toStdString() << ": " << p.text.toStdString();
            }
        }
    }
}

namespace {

// One master band over the rows of "Texte" holding the text object `object`.
QString BandOf(const QString& object, const QString& bandAttributes = {})
{
    return S("<MovantaReport version=\"1\" name=\"Texte\"><page name=\"Seite1\"><band type=\"MasterData\" "
             "name=\"MasterData1\" dataset=\"Texte\" height=\"20\" ") +
           bandAttributes + S(">") + object + S("</band></page></MovantaReport>");
}

std::unique_ptr<TableReportSource> TextRows(const QString& text, int rows)
{
    auto source = std::make_unique<TableReportSource>(S("Texte"), QStringList{S("Text")});
    for (int i = 0; i < rows; ++i)
        source->addRow({text});
    return source;
}

// Lowers the run's time limit while it lives.
class RunTimeLimit {
public:
    explicit RunTimeLimit(int ms) { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(ms)); }
    ~RunTimeLimit() { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0)); }
    RunTimeLimit(const RunTimeLimit&) = delete;
    RunTimeLimit& operator=(const RunTimeLimit&) = delete;
};

} // namespace

// A field of megabytes (one word without end, or words that wrap) costs no more than what its box
// shows: each box is measured on a start of the text that its lines can show, and the run stays
// well within its time limit, which measuring the whole text again and again overran.
TEST(ReportTexts, TextsOfMegabytesAreCutToTheirBoxBeforeTheyAreMeasured)
{
    const QString word = QString(4'000'000, u'x');
    const QString words = S("Wort ").repeated(800'000);
    const QString box =
        S("<text name=\"Memo_Text\" left=\"0\" top=\"0\" width=\"300\" height=\"20\"%1>[Texte.Text]</text>");
    const struct {
        const char* what;
        QString definition;
    } cases[] = {
        {"a wrapping box", BandOf(box.arg(QString()))},
        {"a box without wrapping", BandOf(box.arg(S(" wrap=\"0\"")))},
        {"a stretching box", BandOf(box.arg(S(" stretch=\"1\"")), S("stretch=\"1\""))},
    };
    for (const auto& c : cases) {
        for (const QString* text : {&word, &words}) {
            SCOPED_TRACE(std::string(c.what) + (text == &word ? ", one word" : ", words"));
            ZorvDevReport report;
            ASSERT_TRUE(report.LoadDefinition(c.definition));
            report.AddDataSource(TextRows(*text, 5));
            PreparedReport prepared;
            ASSERT_NO_THROW(prepared = report.Prepare());
            int shown = 0;
            for (const PreparedPage& page : prepared.pages) {
                for (const ReportPrimitive& p : page.primitives) {
                    ++shown;
                    EXPECT_LT(p.text.size(), 100'000);
                    EXPECT_TRUE(p.text.endsWith(QChar(0x2026)));
                    EXPECT_TRUE(text->startsWith(p.text.chopped(1)));
                }
            }
            EXPECT_EQ(shown, 5);
        }
    }
}

// Laying out the texts counts against the run's time limit: many rows of texts end the run there
// with a message rather than keeping the desk busy.
TEST(ReportTexts, LayingOutTheTextsEndsAtTheRunsTimeLimit)
{
    const RunTimeLimit limit(100);
    QString words;
    while (words.size() < 2000)
        words += S("Wort ");
    ZorvDevReport report;
    ASSERT_TRUE(report.LoadDefinition(BandOf(S("<text name=\"Memo_Text\" left=\"0\" top=\"0\" width=\"300\" "
                                               "height=\"20\">[Texte.Text]</text>"))));
    // A text of its own in every row: a text laid out once is not laid out again.
    auto rows = std::make_unique<TableReportSource>(S("Texte"), QStringList{S("Text")});
    for (int i = 0; i < 20'000; ++i)
        rows->addRow({QVariant(QString::number(i) + u' ' + words)});
    report.AddDataSource(std::move(rows));
    try {
        (void)report.Prepare();
        ADD_FAILURE() << "the run ended on its own";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(S("länger als 0,1 Sekunden, um seine Seiten zu setzen")))
            << e.message().toStdString();
    }
}

// The pages of a run are kept until it ends: it makes no more than ReportPageLimit of them.
TEST(ReportTexts, ARunEndsBeforeItsPagesPassTheLimit)
{
    for (const int rows : {ReportPageLimit, ReportPageLimit + 1}) {
        SCOPED_TRACE(rows);
        ZorvDevReport report;
        ASSERT_TRUE(report.LoadDefinition(
            BandOf(S("<text name=\"Memo_Text\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">[Texte.Text]</text>"),
                   S("startNewPage=\"1\""))));
        report.AddDataSource(TextRows(S("Seite"), rows));
        if (rows <= ReportPageLimit) {
            EXPECT_EQ(report.Prepare().pageCount(), rows);
            continue;
        }
        try {
            (void)report.Prepare();
            ADD_FAILURE() << "more pages than the limit";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), S("Report_Error: Der Report hätte mehr als 5.000 Seiten und wurde abgebrochen. "
                                     "Bitte schränken Sie die Abfragen im Skript des Reports ein."));
        }
    }
}
