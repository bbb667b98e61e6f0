// The printed "Arbeitszeitnachweis" on the real server, read back with pdftotext and pdfinfo: every
// matching row in list order with its sum, a long activity whole, and the questions before a run.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/dataset/dataset.h"
#include "reports/engine/report_output.h"
#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/builtin_reports.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "staff_test_support.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Runs reports as a preview, but has the prepared pages written to a PDF in a temporary directory,
// which the command-line tools then turn back into text to search. The way is the same in each
// test: insert entries, open the frame, set the filter if wanted, queue the answers to expected
// questions, then call Execute() on the report found by name. The queue must be filled first,
// because the questions come up during Execute(). Afterwards the tests look at the PDF, at the
// questions asked or at the list, which has to be back on its page of 20 rows.
QString toolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Waits 30 seconds at most. A tool that cannot be started gives an empty string, so the checks
    // for expected text fail rather than hang.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Adds to the timesheet fixture the redirected preview, the PDF path and short ways to the report
// and the filter.
class TimesheetReportTest : public TimesheetTest {
protected:
    void SetUp() override
    {
        TimesheetTest::SetUp();
        // The handler belongs to the class ZorvDevReport, not to one report, and captures this
        // fixture. It therefore has to be taken back in TearDown(), or a later preview would call
        // into a destroyed object.
        ZorvDevReport::SetPreviewHandler(
            [this](ZorvDevReport&, const PreparedReport& prepared) { WriteReportPdf(prepared, pdf()); });
    }
    void TearDown() override
    {
        ZorvDevReport::SetPreviewHandler({});
        TimesheetTest::TearDown();
    }
    // One path for each preview of a test, so a second run overwrites the first; a test that asks
    // whether a file was written has to remove the old one before.
    QString pdf() const { return dir.filePath(S("azn.pdf")); }
    // Gives nullptr after a recorded failure, so callers assert the result before using it. EXPECT
    // is used inside because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    ZorvDevReport* report(const QString& name) const
    {
        EXPECT_TRUE(frame->CanPrint());
        for (ZorvDevReport* r : frame->Reports().Reports()) {
            if (r && r->ReportName == name)
                return r;
        }
        ADD_FAILURE() << "no report " << name.toStdString();
        return nullptr;
    }
    // The frame filtered on Anna's entries of May to July 2024.
    void filterAnna()
    {
        // The click toggles the panel, so this is meant for a frame whose panel is still closed.
        // The setters alone do not reload the list; the last call does, and the label then starts
        // at row 1.
        frame->ToolButton_Filter()->click();
        frame->SetZeitraum(D("2024-05-01"), D("2024-07-31"));
        frame->SetMitarbeiterFilter(S("MA00000001"));
        frame->GridAktualisierenAnfangSetzen();
    }
    // Rows of the page now loaded, not of all matches: 20 while 45 match.
    int rows() const { return dm().ZorvDevADODataSet_AZN().recordCount(); }

    QTemporaryDir dir;
};

TEST_F(TimesheetReportTest, PrintsEveryMatchingRowWithItsSum)
{
    // 45 entries of Anna, one a day from 21.05.2024, lasting 30 to 149 minutes; one of Bert.
    int minuten = 0;
    QString lang;
    // Each word takes five characters with its space, 1000 in all. Cutting to 999 drops the last
    // space, and the Z then stands directly behind w200 as the very last character.
    for (int w = 1; w <= 200; ++w)
        lang += S("w%1 ").arg(w, 3, 10, QChar(u'0'));
    lang = lang.left(999) + u'Z';
    for (int i = 1; i <= 45; ++i) {
        // Gives 30 to 149 minutes. For i = 45, 1665 % 120 is 105, so 135 minutes; the end is 800 +
        // 200 + 15 = 1015, the 10:15 looked for further down.
        const int dauer = 30 + (i * 37) % 120;
        minuten += dauer;
        entry(1, i, "2024-05-20", 800, 800 + dauer / 60 * 100 + dauer % 60)
            .set({{"Datum", D("2024-05-20").addDays(i)},
                  {"Taetigkeit", i == 7 ? lang : S("Rückenschule für Ältere")},
                  {"BelegNr", S("B%1").arg(i)}})
            .insert();
    }
    // Only entry 1 gets a customer, so one name must be printed and the other rows must stay blank
    // instead of showing the text for an unknown customer.
    db().execute(S("UPDATE tab_azn SET Kunden_ID = 'KN00000001' WHERE AZN_ID = 1"));
    entry(1, 46, "2024-06-03", 800, 900, "MA00000002").insert();
    open();
    filterAnna();
    ASSERT_EQ(frame->Label_Ergebnis()->text(), S("1 bis 20 von 45 Datensätzen"));
    ZorvDevReport* azn = report(S("Arbeitszeitnachweis"));
    ASSERT_TRUE(azn);
    ASSERT_TRUE(azn->Execute(ZorvDevReport::Preview));
    EXPECT_TRUE(dialogs.shown().empty()) << "an employee's 45 rows ask nothing";

    const QString text = toolOutput(S("pdftotext"), {S("-layout"), pdf(), S("-")});
    EXPECT_TRUE(text.contains(S("Arbeitszeitnachweis - Anna Arbeit"))) << text.toStdString();
    // The printed period runs from the first to the last entry, not over the filter's 01.05. to
    // 31.07.2024.
    EXPECT_TRUE(text.contains(S("Zeitraum: 21.05.2024 bis 04.07.2024")));
    // Every date once, newest first as in the list.
    qsizetype at = 0;
    for (int i = 45; i >= 1; --i) {
        const QString datum = D("2024-05-20").addDays(i).toString(S("dd.MM.yyyy"));
        // The search goes on from the previous hit, so a date printed out of order is not found
        // behind it, gives -1 and fails the assertion.
        const qsizetype next = text.indexOf(datum, at);
        ASSERT_GT(next, at) << datum.toStdString();
        at = next;
    }
    EXPECT_TRUE(text.contains(QRegularExpression(S("04\\.07\\.2024 +Do \\(27\\) +08:00 +10:15 +02:15"))))
        << "Beginn, Ende and Dauer of entry 45";
    EXPECT_TRUE(text.contains(S("Rückenschule für Ältere")));
    EXPECT_TRUE(text.contains(S("Muster, Erika")));
    EXPECT_FALSE(text.contains(S("nicht angelegt"))) << "no customer, no name";
    // The words are looked up one by one, since the long text is wrapped and a line break may fall
    // between any two of them.
    for (int w = 1; w <= 200; ++w)
        EXPECT_TRUE(text.contains(S("w%1").arg(w, 3, 10, QChar(u'0')))) << "word " << w << " of the long activity";
    EXPECT_TRUE(text.contains(S("w200Z"))) << "to its last character";
    EXPECT_TRUE(text.contains(S("Einträge: 45")));
    // The hours run on past a day: the 45 durations add up to 4005 minutes, printed as 66:45. The
    // check for more than 24 hours makes sure the data really tests this.
    const QString summe = S("%1:%2").arg(minuten / 60, 2, 10, QChar(u'0')).arg(minuten % 60, 2, 10, QChar(u'0'));
    EXPECT_GT(minuten, 24 * 60);
    EXPECT_TRUE(text.contains(S("Summe Dauer: ") + summe + S(" Std."))) << summe.toStdString();
    EXPECT_TRUE(text.contains(S("einschließlich Pausen und Überschneidungen")));
    EXPECT_TRUE(text.contains(S("Unterschrift Arbeitgeber")));
    // Bert's entry lies within the period, so only the employee filter keeps him off the sheet.
    EXPECT_FALSE(text.contains(S("Boss")));
    EXPECT_TRUE(text.contains(S("Seite 2 von 2")));
    // Page numbers in the text are only what the report printed; pdfinfo counts the pages the file
    // really has.
    EXPECT_TRUE(toolOutput(S("pdfinfo"), {pdf()}).contains(QRegularExpression(S("Pages:\\s+2\\n"))));

    // The list is back at 20 rows a page.
    EXPECT_EQ(frame->ComboBox_Anzahl()->currentText(), S("20"));
    // The report had to go through all 45 rows, so this shows that page size and position were put
    // back afterwards.
    EXPECT_EQ(frame->Label_Ergebnis()->text(), S("1 bis 20 von 45 Datensätzen"));
    EXPECT_EQ(rows(), 20);
}

TEST_F(TimesheetReportTest, WithoutAnEmployeeFilterEachEmployeeGetsSheetsOfHisOwn)
{
    // The list runs by day, so Anna's and Bert's entries take turns in it.
    const struct {
        const char* mitarbeiter;
        const char* datum;
        int beginn, ende;
        const char* beleg;
    } eintraege[] = {{"MA00000001", "2024-06-03", 800, 900, "A-03"},
                     {"MA00000002", "2024-06-04", 900, 1200, "B-04"},
                     {"MA00000001", "2024-06-05", 800, 1030, "A-05"},
                     {"MA00000002", "2024-06-06", 1300, 1415, "B-06"},
                     {"MA00000001", "2024-06-07", 2200, 2400, "A-07"}};
    int aznId = 0;
    for (const auto& e : eintraege)
        entry(1, ++aznId, e.datum, e.beginn, e.ende, e.mitarbeiter).receipt(S(e.beleg)).insert();
    open();
    ZorvDevReport* azn = report(S("Arbeitszeitnachweis"));
    ASSERT_TRUE(azn);
    dialogs.answer(DlgButton::Yes); // no employee filter: "Trotzdem Öffnen?"
    ASSERT_TRUE(azn->Execute(ZorvDevReport::Preview));
    EXPECT_TRUE(dialogs.allAnswersUsed());

    // pdftotext ends each page with a form feed, so splitting there gives one text per page, and
    // the empty part behind the last one is dropped.
    const QStringList seiten =
        toolOutput(S("pdftotext"), {S("-layout"), pdf(), S("-")}).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(seiten.size(), 2) << seiten.join(S("\n----\n")).toStdString();
    // Receipt numbers mark the rows, as each occurs once. The expected order is newest first
    // within each employee, though the entries alternate in the list.
    const struct {
        const char* name;
        QStringList eigene;
        QStringList fremde;
        const char* summe;
    } blaetter[] = {{"Anna Arbeit", {S("A-07"), S("A-05"), S("A-03")}, {S("B-04"), S("B-06")}, "Einträge: 3"},
                    {"Bert Boss", {S("B-06"), S("B-04")}, {S("A-03"), S("A-05"), S("A-07")}, "Einträge: 2"}};
    // Each sheet sums only its own rows: Anna has 1:00 + 2:30 + 2:00 = 5:30, Bert 3:00 + 1:15 =
    // 4:15.
    const QString summen[] = {S("Summe Dauer: 05:30 Std."), S("Summe Dauer: 04:15 Std.")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(blaetter[i].name);
        const QString& seite = seiten[i];
        EXPECT_TRUE(seite.contains(S("Arbeitszeitnachweis - ") + S(blaetter[i].name))) << seite.toStdString();
        qsizetype at = 0;
        for (const QString& beleg : blaetter[i].eigene) {
            const qsizetype next = seite.indexOf(beleg, at);
            EXPECT_GT(next, at) << beleg.toStdString() << " in list order";
            at = next;
        }
        for (const QString& beleg : blaetter[i].fremde)
            EXPECT_FALSE(seite.contains(beleg)) << beleg.toStdString();
        EXPECT_TRUE(seite.contains(S(blaetter[i].summe)));
        EXPECT_TRUE(seite.contains(summen[i]));
        EXPECT_TRUE(seite.contains(S("Unterschrift Mitarbeiter/in")));
        // The numbering runs through the whole print and does not start again with the second
        // employee.
        EXPECT_TRUE(seite.contains(S("Seite %1 von 2").arg(i + 1)));
    }
    // An end of 2400 must be printed as 24:00 and give two hours from 22:00; read as 00:00 it
    // would lie before the beginning.
    EXPECT_TRUE(seiten[0].contains(QRegularExpression(S("07\\.06\\.2024 +Fr \\(23\\) +22:00 +24:00 +02:00"))))
        << "work until midnight";
}

TEST_F(TimesheetReportTest, AsksBeforeAReportWithoutItsFilterOrOfManyRows)
{
    // One entry a day from 02.01. to 20.07.2024, and 201 is the smallest number above the limit of
    // 200.
    for (int i = 1; i <= 201; ++i)
        entry(1, i, "2024-06-01", 800, 900).set("Datum", D("2024-01-01").addDays(i)).insert();
    open();
    ZorvDevReport* azn = report(S("Arbeitszeitnachweis"));
    // A report without content whose variables bear the names of two filters. The question is
    // expected to name both, in the order of the variables, and an employee filter does not
    // satisfy it.
    ZorvDevReport* fixture = AddBuiltInReportText(
        *frame, S("Fixture"),
        S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MovantaReport version=\"1\" name=\"Fixture\" description=\"\">"
          "<variables><variable name=\"Leistung\" expression=\"''\"/><variable name=\"Kunde\" expression=\"''\"/>"
          "</variables><page name=\"Seite1\"/></MovantaReport>"));
    ASSERT_TRUE(azn && fixture);
    const QString ohne = S("Der Report ergibt ohne einen Filter auf %1 keinen Sinn. Trotzdem Öffnen?");
    const QString viele =
        S("Es sind mehr als 200 Datensätze ausgewählt, der Report wird evt. sehr lang.\n\nFortsetzen?");
    // Each No ends the run at once: the first two cases also match 201 rows, yet the question
    // about the missing filter comes first and the one about the length is not asked any more.
    const struct {
        ZorvDevReport* report;
        bool filter; // Anna's entries of 2024 in the filter
        std::vector<DlgButton> answers;
        std::vector<QString> asked;
        bool runs;
    } cases[] = {
        {azn, false, {DlgButton::No}, {ohne.arg(S("Mitarbeiter"))}, false},
        {fixture, true, {DlgButton::No}, {ohne.arg(S("Leistung, Kunde"))}, false},
        // 201 rows match while the page shows 20.
        {azn, true, {DlgButton::No}, {viele}, false},
        {azn, true, {DlgButton::Yes}, {viele}, true},
    };
    for (const auto& c : cases) {
        // A click toggles the panel, so it is made only when the state has to change; otherwise
        // the third case would close the panel the second one opened.
        if (c.filter != frame->ToolButton_Filter()->isChecked())
            frame->ToolButton_Filter()->click();
        if (c.filter) {
            frame->SetZeitraum(D("2024-01-01"), D("2024-12-31"));
            frame->SetMitarbeiterFilter(S("MA00000001"));
            frame->GridAktualisierenAnfangSetzen();
        }
        ASSERT_EQ(rows(), 20);
        // Without this a PDF left by an earlier case would pass for one written by this one.
        QFile::remove(pdf());
        dialogs.clear();
        for (const DlgButton answer : c.answers)
            dialogs.answer(answer);
        EXPECT_EQ(c.report->Execute(ZorvDevReport::Preview), c.runs) << c.asked.front().toStdString();
        // Compares the complete list of questions, so an additional one fails the case as well as
        // a missing one.
        EXPECT_EQ(dialogs.texts(), c.asked);
        EXPECT_EQ(QFile::exists(pdf()), c.runs);
        EXPECT_EQ(frame->ComboBox_Anzahl()->currentText(), S("20")) << "the list as it was";
        EXPECT_EQ(rows(), 20);
    }
}

} // namespace
