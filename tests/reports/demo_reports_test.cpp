// The stored reports of the demo database run for their frames; with MOVANTA_WRITE_SCREENSHOTS=1
// the customer list's preview and PDF are kept as docs/report-preview.png and docs/report-sample.pdf.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/engine/report_output.h"
#include "reports/script/report_sql_guard.h"
#include "reports/ui/report_preview.h"
#include "support/preset_dialogs.h"
#include "support/test_database.h"
#include "support/test_environment.h"
#include "support/text.h"
#include "support/waiting.h"

// Runs the report definitions kept in the demo database, and those in the program's own folders,
// through the real report engine and checks what comes out. The suite setup loads the demo data
// once, after the base class has done its own setup, and the tests share those rows. A stub frame
// stands in for the screen a report belongs to. CapturedOutput collects the prepared previews and
// PresetDialogs the messages, so a run can be judged by its page texts, its SQL statements or the
// preview dialog built on it.
class DemoReports : public DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        loadDemo();
    }
};

TEST_F(DemoReports, EveryStoredReportRunsForItsFrame)
{
    const SqlRows stored =
        db().select(S("SELECT Report_ID, Reportname, FrameClassname, Standort_ID FROM systab_reports "
                      "ORDER BY Report_ID"));
    // A lower bound lets the demo gain reports without breaking the test, while an empty or
    // half-loaded table cannot let the loop below pass unnoticed.
    ASSERT_GE(stored.rows.size(), 18u);
    // The demo's diabetes group meets on the weekday before the day the demo was loaded.
    const QString groupDay =
        QLocale(QLocale::German).dayName(db().scalar(S("SELECT CURDATE() - INTERVAL 1 DAY")).toDate().dayOfWeek());
    // A line each report must print from the demo data at location 1.
    const QHash<QString, QString> printed{
        {S("Mitarbeiterliste"), S("Schulz, Markus")},
        {S("Standortliste"), S("Friedrichstraße 120")},
        {S("Kursbelegung"), S("jeden 2. Donnerstag - Herzsport Belastungsgruppe")},
        {S("Offene Aufgaben"), S("Rückruf wegen Kurswechsel.")},
        {S("Dokumentenliste"), S("Vertrag VG00000001")},
        {S("Kundenetiketten"), S("Fischer, Lena")},
        {S("Krankenkassen mit Ansprechpartnern"), S("Lehmann, Katrin")},
        {S("Leistungsvorlagen"), S("Gerätegestützte Krankengymnastik (KG-Gerät)")},
        {S("Abrechnungskategorien"),
         S("gültig ab 01.01.2025, Tarifkennzeichen 16071, Nachfolger von AOK Nordost Physiotherapie 2024")},
        {S("Heilmittel-Preisliste"), S("55,09 €")},
        {S("Vergütungen Rehasport und Funktionstraining"), S("12,12 €")},
        {S("Kursbesuche je Termin"), S("jeden %1 - Diabetes-Sport Gruppe 1").arg(groupDay)},
    };
    // Both collectors live across the whole loop, so what one report leaves in them has to be
    // cleared before the next one is judged.
    CapturedOutput output;
    PresetDialogs dialogs;
    for (size_t i = 0; i < stored.rows.size(); ++i) {
        // These reports read the frame's own datasets; the frames' own tests run them.
        static const QStringList ownData{S("TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users"),
                                         S("TFRAME_DEFAULT_MITARBEITER_FORM"), S("TFRAME_Standort_ZorvDevCtrl")};
        // Skipped before a frame is built, so these reports count towards the 18 above but none of
        // their texts are checked here.
        if (ownData.contains(stored.value(i, S("FrameClassname")).toString()))
            continue;
        StubReportFrame frame(stored.value(i, S("FrameClassname")).toString(), 1);
        ASSERT_TRUE(frame.Reports().CanPrint());
        // A stored report is found by location and report number together; the join in the next
        // test uses the same pair.
        ZorvDevReport* report =
            AddFrameReport(&frame, stored.value(i, S("Reportname")).toString(), {}, ZorvDevReport::SourceDatabase,
                           stored.value(i, S("Standort_ID")).toString(), stored.value(i, S("Report_ID")).toString());
        output.previews.clear();
        EXPECT_TRUE(report->Execute(ZorvDevReport::Preview)) << report->ReportName.toStdString();
        // The message after << is built only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(dialogs.shown().empty())
            << report->ReportName.toStdString() << ": " << dialogs.texts().front().toStdString();
        // EXPECT lets the loop go on after a failure. Without this, a dialog of one report would
        // be blamed on those after it.
        dialogs.clear();
        // ASSERT, because the next line reads element 0.
        ASSERT_EQ(output.previews.size(), 1u);
        const QStringList texts = output.previews[0].pageTexts(0);
        EXPECT_GT(texts.size(), 8) << report->ReportName.toStdString();
        // contains() on the list compares whole texts, so the total must match exactly: a report
        // of three pages has to print "Seite 1 von 3" as a text of its own on page 0.
        EXPECT_TRUE(texts.contains(S("Seite 1 von %1").arg(output.previews[0].pageCount())));
        // A report without an entry in the table has passed with the general checks above.
        if (printed.contains(report->ReportName)) {
            EXPECT_TRUE(texts.contains(printed[report->ReportName])) << texts.join(u'|').toStdString();
        }
    }
}

// Every statement that the stored reports and the reports the program brings along send passes the
// check and runs: the grammar is wide enough for all of them.
TEST_F(DemoReports, EveryReportStatementPassesTheCheck)
{
    const QStringList tables = ReportSqlTables(db());
    QSet<QString> statements;
    QStringList refused;
    // Sees the script functions before the frame does. The statement is parameter 0 of SELECTDATA
    // and parameter 2 of GETREPORTDATA; other functions give an empty string and are not recorded.
    auto capture = [&](const QString& name, const QVariantList& params, QVariant&) {
        const QString sql = name == S("SELECTDATA")      ? params.value(0).toString()
                            : name == S("GETREPORTDATA") ? params.value(2).toString()
                                                         : QString();
        if (!sql.isEmpty()) {
            // A set, so a statement sent twice counts once. The growth check in run() depends on
            // that.
            statements.insert(sql);
            const ReportSqlCheck check = CheckReportSql(sql, tables);
            if (!check.accepted)
                refused << sql + S(" -> ") + check.reason;
        }
        return false; // the frame runs it as it always does
    };
    // Counts calls as they are written in a definition. The word boundary keeps a longer name
    // ending in SelectData from matching, and a space before the bracket would hide a call.
    static const QRegularExpression callSite(S("\\b(SelectData|GetReportData)\\("));
    CapturedOutput output;
    PresetDialogs dialogs;
    int callSites = 0;
    auto run = [&](ZorvDevReport& report, const QString& definition) {
        callSites += static_cast<int>(definition.count(callSite));
        const qsizetype before = statements.size();
        (void)report.Execute(ZorvDevReport::Preview);
        // The set must grow by exactly the number of call sites: with 5 statements known and 2
        // calls in the definition it has to reach 7. A call that is not reached fails here, and so
        // does one that repeats a statement already sent by an earlier report.
        EXPECT_EQ(statements.size() - before, definition.count(callSite)) << report.ReportName.toStdString();
    };

    const SqlRows stored = db().select(S("SELECT r.Report_ID, r.Reportname, r.FrameClassname, r.Standort_ID, "
                                         "d.Report_Data FROM systab_reports r JOIN systab_reports_data d "
                                         "ON d.Report_ID = r.Report_ID AND d.Standort_ID = r.Standort_ID"));
    for (size_t i = 0; i < stored.rows.size(); ++i) {
        StubReportFrame frame(stored.value(i, S("FrameClassname")).toString(), 1);
        frame.extraFunction = capture;
        ASSERT_TRUE(frame.Reports().CanPrint());
        ZorvDevReport* report =
            AddFrameReport(&frame, stored.value(i, S("Reportname")).toString(), {}, ZorvDevReport::SourceDatabase,
                           stored.value(i, S("Standort_ID")).toString(), stored.value(i, S("Report_ID")).toString());
        // The definition text serves only to count call sites; the report itself was added with
        // the database as its source.
        run(*report, stored.value(i, S("Report_Data")).toString());
    }

    // The definitions of the program's own folders, for the customer card with its customer.
    Dataset customer;
    // The fixed order makes LIMIT 1 pick the same customer in every run.
    customer.setCommandText(S("SELECT * FROM tab_kunden WHERE StandortID = 1 ORDER BY Kunden_ID LIMIT 1"));
    customer.open();
    Dataset noDates; // the card's course dates, none here: the course plan reads their location
    int builtIn = 0;
    for (const char* folder : {"customers", "masterdata", "prescriptions", "attendance", "reports"}) {
        QDirIterator files(SourceDir() + u'/' + QLatin1String(folder), {S("*.xml")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString definition = QString::fromUtf8(file.readAll());
            // XML files without a call site, reports or not, are left out before anything is
            // loaded.
            if (!definition.contains(callSite))
                continue;
            ++builtIn;
            // A fresh frame per file keeps datasets from piling up under the same names. The two
            // datasets are handed over as pointers, so they are declared outside the loop and
            // outlive the frames.
            StubReportFrame frame(S("TFRAME_Kundenstammdaten_ZorvDevCtrl"), 1);
            frame.extraFunction = capture;
            ASSERT_TRUE(frame.Reports().CanPrint());
            frame.Reports().AddReportDataSet(S("Kundendaten"), &customer);
            frame.Reports().AddReportDataSet(S("Kurstermine"), &noDates);
            ZorvDevReport report(&frame);
            report.Frame = &frame;
            report.ReportName = file.fileName();
            report.Source = ZorvDevReport::SourceNew;
            report.IsNewReport = true;
            ASSERT_TRUE(report.LoadDefinition(definition)) << file.fileName().toStdString();
            run(report, definition);
        }
    }
    // Fails when the folder walk finds nothing, for example because the source directory is wrong.
    EXPECT_GE(builtIn, 1);
    EXPECT_GE(callSites, 21);
    // Refusals are gathered instead of asserted one by one, so a single run lists them with their
    // reasons.
    EXPECT_TRUE(refused.isEmpty()) << refused.join(u'\n').toStdString();
    EXPECT_FALSE(dialogs.wasShown(ForbiddenReportSqlMessage()));
}

TEST_F(DemoReports, PreviewNavigatesFindsAndZooms)
{
    StubReportFrame frame(S("TFRAME_Kundenuebersicht"), 1);
    ASSERT_TRUE(frame.Reports().CanPrint());
    ZorvDevReport* report = AddFrameReport(&frame, S("Kundenliste nach Ort"), {}, 1, S("0"), S("RP00000001"));
    CapturedOutput output;
    ASSERT_TRUE(report->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);

    ReportPreviewDialog preview(*report, output.previews[0]);
    // The window has to be laid out before its widths are read below.
    ASSERT_TRUE(ShowSettled(preview));
    // It opens with the page as wide as the window it got, less a margin and the scroll bar.
    EXPECT_EQ(preview.findChild<QComboBox*>(S("ComboBox_Zoom"))->currentText(), S("Seitenbreite"));
    const int viewport = preview.findChild<QScrollArea*>()->viewport()->width();
    const int shown = preview.findChild<QLabel*>(S("Label_Seite"))->pixmap().width();
    // With a viewport 800 wide, the page may be 761 to 800 wide.
    EXPECT_GT(shown, viewport - 40) << "viewport " << viewport;
    EXPECT_LE(shown, viewport);

    preview.setZoom(100);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.0);
    EXPECT_EQ(preview.currentImage().width(), qRound(output.previews[0].pages[0].size.width()));
    EXPECT_TRUE(preview.findNext(S("kunden gesamt")));
    // A hit turns to the page it is on. Pages count from 0, so in a report of three pages the last
    // is 2.
    EXPECT_EQ(preview.currentPage(), output.previews[0].pageCount() - 1);
    EXPECT_FALSE(preview.findNext(S("gibt es nicht")));
    preview.showPage(0);
    // showPage counts from 0, the spin box from 1.
    EXPECT_EQ(preview.findChild<QSpinBox*>(S("SpinBox_Seite"))->value(), 1);

    if (WritingScreenshots()) {
        preview.setZoom(0);
        KeepScreenshot(preview.grab().toImage(), S("report-preview.png"));
        WriteReportPdf(output.previews[0], SourceDir() + S("/docs/report-sample.pdf"));
    }
}
