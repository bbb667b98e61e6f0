// Running a stored report for a frame: the order of the frame's hooks, the script functions,
// the statements scripts may run, and definitions that cannot be run.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "report_test_support.h"
#include "reports/engine/report_script.h"
#include "reports/engine/script_messages.h"
#include "reports/engine/script_worker_output.h"
#include "reports/run/frame_reports.h"
#include "reports/run/report_run_reads.h"
#include "reports/script/report_sql_guard.h"
#include "support/descriptors.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

// Under AddressSanitizer, whose shadow and quarantine count in every resident set.
#if defined(MOVANTA_ADDRESS_SANITIZER)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class ReportRun : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("systab_reports"), S("systab_reports_data"), S("tab_kunden"), S("tab_orte")});
        Rows(db()).customer("KD00000001", "Erika", "Musterfrau").insert();
        Rows(db()).customer("KD00000002", "Jürgen", "Özdemir").insert();
    }

    static void storeReport(const QString& id, int standort, const QString& frameClass, const QString& name,
                            const QString& definition)
    {
        Rows(db())
            .report(id, name, frameClass)
            .at(standort)
            .set("Beschreibung", QString(S("Beschreibung ") + name))
            .insert();
        Rows(db()).reportData(id, definition).at(standort).insert();
    }

    // Previews the customers' names (caught by the caller's CapturedOutput) with a script that runs
    // `script`, then asks GetStandort_ID(); while the worker waits for that answer, `look` sees each
    // script worker by its pid.
    static void previewWhileTheWorkerWaits(const QString& script, const std::function<void(qint64)>& look)
    {
        storeReport(S("RP00000001"), 0, S("TFRAME_Kundenuebersicht"), S("Liste"),
                    SimpleDefinition(S("<text name=\"Memo_Name\" left=\"0\" top=\"0\" width=\"300\" "
                                       "height=\"20\">[Statistik.Name]</text>"),
                                     script + S("GetStandort_ID();")));
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        frame.extraFunction = [&look](const QString& name, const QVariantList&, QVariant&) {
            if (name == S("GETSTANDORT_ID")) {
                for (const qint64 pid : ChildProcesses(S("movanta-report-script")))
                    look(pid);
            }
            return false;
        };
        ASSERT_TRUE(
            AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000001"))->Execute(ZorvDevReport::Preview));
    }
};

TEST_F(ReportRun, HooksRunInOrderFunctionsRegisterOnceAndCancelStops)
{
    storeReport(S("RP00000001"), 0, S("TFRAME_Kundenuebersicht"), S("Liste"),
                SimpleDefinition(S("<text name=\"Memo_Name\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">"
                                   "[Statistik.Name]</text>"),
                                 S("SelectData(\"SELECT Name_2 AS Name FROM tab_kunden ORDER BY Name_2\");")));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ZorvDevReport* report = AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000001"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->objectName(), S("Report_RP00000001_0"));
    EXPECT_EQ(AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000001")), report);
    EXPECT_EQ(frame.Reports().Reports().size(), 1u);

    QTemporaryDir dir;
    CapturedOutput output;
    output.printFile = dir.filePath(S("druck.pdf"));
    EXPECT_TRUE(report->Execute(ZorvDevReport::Preview));
    EXPECT_EQ(frame.calls, QStringList({S("RegisterScriptFunctions"), S("BeforeReport"), S("GetReportParams"),
                                        S("ReportFinished")}));
    EXPECT_TRUE(frame.functionCalls.contains(S("SELECTDATA")));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
    EXPECT_EQ(report->Functions().size(), 6u);

    frame.calls.clear();
    EXPECT_TRUE(report->Execute(ZorvDevReport::Print));
    EXPECT_EQ(frame.calls, QStringList({S("BeforeReport"), S("GetReportParams"), S("ReportFinished")}));
    EXPECT_EQ(report->Functions().size(), 6u) << "registered once";
    EXPECT_EQ(output.printed, 1);
    EXPECT_TRUE(QFile::exists(output.printFile));

    frame.calls.clear();
    frame.allowRun = false;
    EXPECT_FALSE(report->Execute(ZorvDevReport::Preview));
    EXPECT_EQ(frame.calls, QStringList({S("BeforeReport"), S("GetReportParams")}));
    EXPECT_EQ(output.previews.size(), 1u);

    // The designer gets the stored definition after the frame's hooks; it asks for no parameters.
    frame.calls.clear();
    frame.allowRun = true;
    RecordingDesigner designer;
    designer.onDesign = [&frame](ZorvDevReport&) { frame.calls << S("Design"); };
    EXPECT_TRUE(report->Execute(ZorvDevReport::Designer));
    EXPECT_EQ(frame.calls, QStringList({S("BeforeReport"), S("Design")}));
    ASSERT_EQ(designer.definitions.size(), 1u);
    EXPECT_NE(designer.definitions[0].findBand(S("MasterData1")), nullptr);
    EXPECT_EQ(designer.newReports, std::vector<bool>{false});
}

TEST_F(ReportRun, ScriptFunctionsGoToTheFrameByUpperCaseName)
{
    const QString objects =
        S("<text name=\"Memo_Werte\" left=\"0\" top=\"0\" width=\"700\" height=\"20\">"
          "[GetStandort_ID()]|[MakeIBAN('37040044', '532013000')]|[sqlfString('a\"b')]|[String(Unbekannt())]|"
          "[typeof MakeBelegnummerOnPrint]</text>");
    CapturedOutput output;
    for (const QString& frameClass : {S("TFRAME_Kundenuebersicht"), S("TFRAME_Kundenstammdaten_ZorvDevCtrl")}) {
        StubReportFrame frame(frameClass, 7);
        ASSERT_TRUE(frame.Reports().CanPrint());
        ZorvDevReport report(&frame);
        report.Frame = &frame;
        report.Source = ZorvDevReport::SourceNew;
        report.IsNewReport = true;
        ASSERT_TRUE(report.LoadDefinition(SimpleDefinition(objects).replace(S("Statistik\""), S("Eine\""))));
        auto one = std::make_unique<TableReportSource>(S("Eine"), QStringList{S("x")});
        one->addRow({1});
        report.AddDataSource(std::move(one));
        frame.RegisterScriptFunctions(report);
        report.ScriptFunctionsRegistered = true;
        report.AddFunction(S("function Unbekannt: String"));
        output.previews.clear();
        ASSERT_TRUE(report.Execute(ZorvDevReport::Preview));
        ASSERT_EQ(output.previews.size(), 1u);
        const bool card = frameClass == S("TFRAME_Kundenstammdaten_ZorvDevCtrl");
        EXPECT_EQ(output.previews[0].pageTexts(0).value(0),
                  S("7|DE89370400440532013000|\"a\"\"b\"|undefined|") + (card ? S("function") : S("undefined")));
        EXPECT_TRUE(frame.functionCalls.contains(S("UNBEKANNT")));
        EXPECT_TRUE(frame.functionCalls.contains(S("GETSTANDORT_ID")));
    }
}

TEST_F(ReportRun, AmountsOfMoneyPrintAndAddUpAsNumbers)
{
    truncate({S("tab_hmk_abrechnungskatalog")});
    Rows(db()).categoryPrice("AK00000001", 1, {}, "1234.50", "0.10", 0).insert();
    Rows(db()).categoryPrice("AK00000001", 2, {}, "55.09", "0.20", 0).insert();
    storeReport(
        S("RP00000001"), 0, S("TFRAME_Kundenuebersicht"), S("Preise"),
        S("<MovantaReport version=\"1\" name=\"Preise\"><script><![CDATA[SelectData(\"SELECT Einzelpreis, "
          "Einzelzuzahlung FROM tab_hmk_abrechnungskatalog ORDER BY Positionsnummer\")]]></script><page name=\"S\">"
          "<band type=\"MasterData\" name=\"M\" dataset=\"Statistik\" height=\"20\">"
          "<text name=\"Memo_Preis\" left=\"0\" top=\"0\" width=\"200\" height=\"20\" format=\"currency\">"
          "[Statistik.Einzelpreis]</text><text name=\"Memo_Mit\" left=\"200\" top=\"0\" width=\"200\" "
          "height=\"20\">[FormatCurrency(Statistik.Einzelpreis + Statistik.Einzelzuzahlung)]|"
          "[Statistik.Einzelzuzahlung]</text></band><band type=\"ReportSummary\" name=\"R\" height=\"20\">"
          "<text name=\"Memo_Summe\" left=\"0\" top=\"0\" width=\"400\" height=\"20\" format=\"currency\">"
          "[SUM(Statistik.Einzelpreis)]|[SUM(Statistik.Einzelzuzahlung)]</text></band></page></MovantaReport>"));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ZorvDevReport* report = AddFrameReport(&frame, S("Preise"), S(""), 1, S("0"), S("RP00000001"));
    CapturedOutput output;
    ASSERT_TRUE(report->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0).join(u'\n'),
              S("1.234,50 €\n1.234,60 €|0,1\n55,09 €\n55,29 €|0,2\n1.289,59 €|0,30 €"));
}

TEST_F(ReportRun, RefusedStatementsShowTheMessageAndTheReportGoesOn)
{
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    PresetDialogs dialogs;
    for (const QString& sql : {S("SELECT * FROM systab_benutzer"), S("SELECT SLEEP(5) FROM tab_kunden"),
                               S("SELECT * FROM tab_kunden; DELETE FROM tab_kunden")}) {
        dialogs.clear();
        EXPECT_FALSE(frame.Reports().RunReportSelect(sql)) << sql.toStdString();
        EXPECT_TRUE(dialogs.wasShown(S("Unerlaubte SQL-Abfrage an Movanta-Datenbank!")));
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_kunden")).toInt(), 2);

    // Functions of the database are not called; accepted statements run read-only: a function
    // that writes, reached through a view, is stopped by the server.
    db().execute(S("DROP FUNCTION IF EXISTS tab_schreibt"));
    db().execute(S("CREATE FUNCTION tab_schreibt() RETURNS INT MODIFIES SQL DATA "
                   "BEGIN DELETE FROM tab_kunden; RETURN 1; END"));
    db().execute(S("CREATE OR REPLACE VIEW tab_schreibend AS SELECT tab_schreibt() AS x"));
    Dataset query;
    EXPECT_FALSE(CheckReportSql(S("SELECT tab_schreibt() FROM tab_kunden"), ReportSqlTables(db())).accepted);
    EXPECT_THROW((void)OpenReportQuery(query, S("SELECT x FROM tab_schreibend"), db()), DbError);
    db().execute(S("DROP VIEW tab_schreibend"));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_kunden")).toInt(), 2);
    EXPECT_EQ(db().scalar(S("SELECT @@in_transaction")).toInt(), 0);

    // Inside a caller's transaction the statement is not run (it would end that transaction).
    {
        Transaction outer(db());
        EXPECT_THROW((void)OpenReportQuery(query, S("SELECT * FROM tab_kunden"), db()), DataError);
    }
    EXPECT_TRUE(OpenReportQuery(query, S("SELECT * FROM tab_kunden"), db()));
    EXPECT_EQ(query.recordCount(), 2);
}

// A script without end (in the script, in an expression, in the statements it sends) or rows
// that add up to too long is stopped at the limit with a German message; the next report runs.
TEST_F(ReportRun, ScriptsThatRunTooLongAreStoppedAndTheNextReportRuns)
{
    SetReportScriptTimeLimitForTests(std::chrono::milliseconds(250));
    ScopeGuard restore([] { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0)); });
    const QString text = S("<text name=\"Memo_Name\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">%1</text>");
    const QString select = S("SelectData(\"SELECT Name_2 AS Name FROM tab_kunden ORDER BY Name_2\");");
    const std::pair<QString, QString> endless[] = {
        {text.arg(S("[Statistik.Name]")), select + S("while (true) {}")},
        {text.arg(S("[(function() { for (;;) {} })()]")), select},
        {text.arg(S("[(function() { var t = Date.now(); while (150 > Date.now() - t) {} return Statistik.Name; })()]")),
         select},
        {text.arg(S("[Statistik.Name]")), S("while (true) ") + select},
    };
    CapturedOutput output;
    PresetDialogs dialogs;
    int number = 0;
    for (const auto& [objects, script] : endless) {
        const QString id = RecordId("RP", ++number);
        storeReport(id, 0, S("TFRAME_Kundenuebersicht"), id, SimpleDefinition(objects, script));
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        dialogs.clear();
        EXPECT_FALSE(AddFrameReport(&frame, id, S(""), 1, S("0"), id)->Execute(ZorvDevReport::Preview)) << number;
        EXPECT_TRUE(dialogs.wasShown(S("Das Reportskript lief länger als 0,25 Sekunden und wurde abgebrochen.")))
            << number << (dialogs.shown().empty() ? std::string() : dialogs.texts().front().toStdString());
    }
    EXPECT_TRUE(output.previews.empty());

    // The next report under the program's own limit: a busy machine may take longer than the
    // short one to start its worker.
    SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0));
    storeReport(S("RP00000009"), 0, S("TFRAME_Kundenuebersicht"), S("Liste"),
                SimpleDefinition(text.arg(S("[Statistik.Name]")), select));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ASSERT_TRUE(AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000009"))->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
}

namespace {
// The processor time of the ended workers (children waited for), user and system, in seconds.
double WorkersCpuSeconds()
{
    rusage workers{};
    getrusage(RUSAGE_CHILDREN, &workers);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(workers.ru_utime) + seconds(workers.ru_stime);
}
} // namespace

// A script that allocates without bound, in one call of the engine or in many, ends the process its
// script runs in, never the program: the run says so in German, that process stays within its
// memory limit, one long call of the engine stops at the time limit, and the next report prints.
TEST_F(ReportRun, ScriptsThatAllocateWithoutBoundStopAndTheNextReportRuns)
{
    const QString text = S("<text name=\"Memo_Name\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">%1</text>");
    const QString memory = S("Das Reportskript brauchte mehr Speicher, als ein Report belegen darf (512 MB)");
    const QString time = S("Das Reportskript lief länger als 0,25 Sekunden und wurde abgebrochen.");
    struct Case {
        const char* expression; // text of the band
        const char* script;
        bool byTime; // stopped by the time limit, not by the memory limit
    };
    const Case cases[] = {
        {"[Statistik.Name]", "var a = new Array(2000000000).fill(0);", false},
        {"[Statistik.Name]", "var s = 'x'.repeat(1000000000);", false},
        {"[Statistik.Name]", "var b = new Uint8Array(new ArrayBuffer(1500000000)); b.fill(1);", false},
        {"[new Array(1000000000).join('x').length]", "", false},
        {"[Statistik.Name]", "var s = 'x'; while (true) s = s + s;", false},
        {"[Statistik.Name]", "var a = []; while (true) a.push({ Nummer: a.length, Text: 'Zeile ' + a.length });",
         false},
        // One call of the engine that runs for a minute, and a loop whose allocations the engine frees.
        {"[Statistik.Name]", "new Array(5000000).fill(1).sort();", true},
        {"[Statistik.Name]", "while (true) { var s = 'x'.repeat(10000000); }", true},
    };
    const QString select = S("SelectData(\"SELECT Name_2 AS Name FROM tab_kunden ORDER BY Name_2\");");
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    const long ownPeakKb = own.ru_maxrss;
    CapturedOutput output;
    PresetDialogs dialogs;
    int number = 0;
    for (const Case& c : cases) {
        // Only the rows meant to meet the time limit can reach it; under the sanitizer a worker
        // fills its memory several times slower.
        SetReportScriptTimeLimitForTests(std::chrono::milliseconds(c.byTime ? 250 : kSanitized ? 180000 : 60000));
        ScopeGuard restore([] { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0)); });
        const QString id = RecordId("RP", ++number);
        storeReport(id, 0, S("TFRAME_Kundenuebersicht"), id,
                    SimpleDefinition(text.arg(S(c.expression)), select + S(c.script)));
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        dialogs.clear();
        const double workersBefore = WorkersCpuSeconds();
        EXPECT_FALSE(AddFrameReport(&frame, id, S(""), 1, S("0"), id)->Execute(ZorvDevReport::Preview)) << c.script;
        const std::string shown = dialogs.shown().empty() ? std::string() : dialogs.texts().front().toStdString();
        if (c.byTime) {
            EXPECT_TRUE(dialogs.wasShown(time)) << c.script << ": " << shown;
            // Ended at the limit, not when the call came back: its worker ran a fraction of a second
            // of its minute. Its own processor time, which the load of the machine does not stretch.
            EXPECT_LT(WorkersCpuSeconds() - workersBefore, 10.0) << c.script;
        } else {
            // Where the engine itself notices, it names the error in the script.
            EXPECT_TRUE(dialogs.wasShown(memory) ||
                        dialogs.wasShown(S("Fehler im Reportskript (Zeile 1): Bereichsfehler")))
                << c.script << ": " << shown;
        }
    }
    EXPECT_TRUE(output.previews.empty());
    rusage workers{};
    getrusage(RUSAGE_CHILDREN, &workers);
#if defined(MOVANTA_ADDRESS_SANITIZER)
    // Under the sanitizer the worker's resident set is watched instead, with the shadow memory in it.
    const long boundKb = 2048L * 1024;
#else
    const long boundKb = ReportScriptMemoryLimitMB * 1024L;
#endif
    EXPECT_LE(workers.ru_maxrss, boundKb);
    getrusage(RUSAGE_SELF, &own);
    EXPECT_LT(own.ru_maxrss - ownPeakKb, 200L * 1024) << "the program itself grew";

    storeReport(S("RP00000019"), 0, S("TFRAME_Kundenuebersicht"), S("Liste"),
                SimpleDefinition(text.arg(S("[Statistik.Name]")), select));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ASSERT_TRUE(AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000019"))->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
}

// A name read twice is one dataset, which the bands print from and which goes with the run.
TEST_F(ReportRun, GetReportDataAddsTheDatasetOnce)
{
    Rows(db()).place(1, "50667", "Köln").insert();
    Rows(db()).place(2, "53111", "Bonn").insert();
    const QString definition =
        S("<MovantaReport version=\"1\"><script><![CDATA["
          "GetReportData(Report, 'Orte', 'SELECT Ort FROM tab_orte ORDER BY Ort');"
          "GetReportData(Report, 'Orte', 'SELECT Ort FROM tab_orte ORDER BY Ort DESC');GetStandort_ID();]]></script>"
          "<page><band type=\"MasterData\" name=\"MasterData1\" dataset=\"Orte\" height=\"20\">"
          "<text name=\"Memo_Ort\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">[Orte.Ort]</text>"
          "</band></page></MovantaReport>");
    storeReport(S("RP00000002"), 1, S("TFRAME_Kundenuebersicht"), S("Orte"), definition);
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ZorvDevReport* report = AddFrameReport(&frame, S("Orte"), S(""), 1, S("1"), S("RP00000002"));
    // The datasets the report reads besides the frame's, with their fields: "Orte: Ort".
    const auto ownDataSets = [&] {
        QStringList own;
        for (const ReportDataSetFields& set : report->DataSetFields())
            if (set.name != S("Statistik"))
                own << set.name + S(": ") + set.fields.join(u',');
        return own;
    };
    QStringList whileScript;
    frame.extraFunction = [&](const QString& name, const QVariantList&, QVariant&) {
        if (name == S("GETSTANDORT_ID"))
            whileScript = ownDataSets();
        return false;
    };
    CapturedOutput output;
    QStringList whilePreview;
    ZorvDevReport::SetPreviewHandler([&](ZorvDevReport&, const PreparedReport& prepared) {
        whilePreview = ownDataSets();
        output.previews.push_back(prepared);
    });
    ASSERT_TRUE(report->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Köln"), S("Bonn")}));
    EXPECT_EQ(whileScript, QStringList{S("Orte: Ort")});
    EXPECT_EQ(whilePreview, QStringList{S("Orte: Ort")}) << "the run lasts while its preview shows";
    EXPECT_TRUE(ownDataSets().isEmpty()) << "the rows go with the run";
    EXPECT_FALSE(report->HasDataSet(S("Orte")));
    EXPECT_TRUE(frame.findChildren<Dataset*>(S("Query_Orte")).isEmpty());
}

// The worker a report's script runs in gets the program's standard channels and nothing else: not
// the logged-in database connection, which a script that escapes its engine could use with the
// program's rights, nor any other file the program holds.
TEST_F(ReportRun, TheScriptWorkerHoldsOnlyItsStandardChannels)
{
    const InheritableDescriptor file;
    ASSERT_TRUE(db().isOpen());
    ASSERT_TRUE(HandedDescriptors(getpid()).split(u' ').contains(QString::number(file.number())));
    QStringList handed;
    QStringList held;
    CapturedOutput output;
    previewWhileTheWorkerWaits(S("SelectData(\"SELECT Name_2 AS Name FROM tab_kunden ORDER BY Name_2\");"),
                               [&](qint64 pid) {
                                   handed << HandedDescriptors(pid);
                                   held << HeldDescriptorTargets(pid).join(S(", "));
                               });
    ASSERT_EQ(handed.size(), 1) << "one worker for the run";
    EXPECT_EQ(handed[0], S("0 1 2")) << held[0].toStdString();
    EXPECT_FALSE(held[0].contains(S("socket:"))) << held[0].toStdString();
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
}

// Nor does it get the program's environment, where a start script may have left a password and the
// desktop its sockets: the language and time zone its dates follow, and a test build's sanitizer.
TEST_F(ReportRun, TheScriptWorkerStartsWithAMinimalEnvironment)
{
    qputenv("MOVANTA_DB_PASSWORD", "geheim");
    const ScopeGuard unset([] { qunsetenv("MOVANTA_DB_PASSWORD"); });
    QList<QByteArrayList> environments;
    CapturedOutput output;
    previewWhileTheWorkerWaits({}, [&](qint64 pid) {
        QFile file(S("/proc/%1/environ").arg(pid));
        QByteArrayList names;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& entry : file.readAll().split('\0'))
                if (!entry.isEmpty())
                    names << entry.left(entry.indexOf('='));
        environments << names;
    });
    ASSERT_EQ(environments.size(), 1) << "one worker for the run";
    EXPECT_TRUE(environments[0].contains("LANG"));
    const QByteArrayList allowed{"LANG", "LC_ALL", "TZ", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};
    for (const QByteArray& variable : environments[0])
        EXPECT_TRUE(allowed.contains(variable)) << variable.toStdString();
    EXPECT_EQ(output.previews.size(), 1u);
}

// The worker runs confined: no new privileges and the system-call filter (seccomp mode 2), so that
// what the confinement test below shows holds for the worker the program starts.
TEST_F(ReportRun, TheScriptWorkerRunsConfined)
{
    QStringList states;
    CapturedOutput output;
    previewWhileTheWorkerWaits({}, [&](qint64 pid) {
        QFile file(S("/proc/%1/status").arg(pid));
        QStringList lines;
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromLatin1(file.readAll()).split(u'\n'))
                if (line.startsWith(S("NoNewPrivs:")) || line.startsWith(S("Seccomp:")))
                    lines << line.simplified();
        states << lines.join(S(", "));
    });
    ASSERT_EQ(states.size(), 1) << "one worker for the run";
    EXPECT_EQ(states[0], S("NoNewPrivs: 1, Seccomp: 2"));
    EXPECT_EQ(output.previews.size(), 1u);
}

// The worker runs in a session of its own without a controlling terminal, and its standard error
// is a pipe the program reads rather than the program's own (the user's terminal when the program
// was started from one): nothing the worker does reaches that terminal.
TEST_F(ReportRun, TheScriptWorkerHasNoTerminal)
{
    const auto errorOf = [](qint64 pid) {
        const QStringList held = HeldDescriptorTargets(pid).filter(QRegularExpression(S("^2 ")));
        return held.value(0).mid(2);
    };
    const QString programError = errorOf(getpid());
    QStringList seen;
    CapturedOutput output;
    previewWhileTheWorkerWaits({}, [&](qint64 pid) {
        QFile file(S("/proc/%1/stat").arg(pid));
        QString stat;
        if (file.open(QIODevice::ReadOnly))
            stat = QString::fromLatin1(file.readAll());
        // pid (name) state ppid group session terminal
        const QStringList fields = stat.mid(stat.lastIndexOf(u')') + 2).split(u' ');
        const QString error = errorOf(pid);
        seen << S("session %1, terminal %2, error %3")
                    .arg(fields.value(3) == QString::number(pid) ? S("own") : fields.value(3), fields.value(4),
                         error.startsWith(S("pipe:")) && error != programError ? S("a pipe") : error);
    });
    ASSERT_EQ(seen.size(), 1) << "one worker for the run";
    EXPECT_EQ(seen[0], S("session own, terminal 0, error a pipe"));
    EXPECT_EQ(output.previews.size(), 1u);
}

namespace {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key)
{
    QFile status(S("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak of the resident set starts again from what is resident now.
bool ResetResidentPeak()
{
    QFile clear(S("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

// What a script reads into the program stays below one bound whatever it does: the statements of
// a run share ReportReadLimitMB (a German message ends the run past it), and what they filled goes
// with the run. The program grows by less than 200 MB in every case, and the next report prints.
TEST_F(ReportRun, ReportDataStaysWithinItsLimitAndGoesWithTheRun)
{
    // Twenty customers: their cross joins make rows of any number and size.
    for (int i = 3; i <= 20; ++i)
        Rows(db()).customer(RecordId("KD", i), "Vorname", "Nachname").insert();
    // Only the read limit may end these runs, also on a busy machine.
    SetReportScriptTimeLimitForTests(std::chrono::milliseconds(60000));
    SetReportStatementSecondsForTests(60);
    ScopeGuard restore([] {
        SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0));
        SetReportStatementSecondsForTests(0);
    });
    const QString text = S("<text name=\"Memo_Name\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">%1</text>");
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"GetReportData in a loop, a dataset of 1 MB each",
         "for (var i = 0; i < 300; i++) GetReportData(Report, 'Teil' + i, "
         "\"SELECT REPEAT(Name_2, 6000) AS Text FROM tab_kunden\");"},
        {"SelectData of large rows, 1 MB each",
         "SelectData(\"SELECT REPEAT('x', 1000000) AS Text FROM tab_kunden a CROSS JOIN tab_kunden b\");"},
        {"SelectData of many small rows",
         "SelectData(\"SELECT a.Kunden_ID AS Text FROM tab_kunden a CROSS JOIN tab_kunden b CROSS JOIN tab_kunden c "
         "CROSS JOIN tab_kunden d CROSS JOIN tab_kunden e\");"},
        {"SelectData again and again", "for (var i = 0; i < 40; i++) SelectData(\"SELECT REPEAT(Name_2, 60000) AS Text "
                                       "FROM tab_kunden\");"},
        {"text beyond Latin-1",
         "SelectData(\"SELECT CONCAT('€', REPEAT('x', 1000000)) AS Text FROM tab_kunden a CROSS JOIN tab_kunden b\");"},
    };
    const QString limitMessage =
        S("Die Abfragen des Reports liefern mehr Daten, als ein Report laden darf (%1 MB).").arg(ReportReadLimitMB);
    CapturedOutput output;
    PresetDialogs dialogs;
    int number = 0;
    for (const auto& c : cases) {
        const QString id = RecordId("RP", ++number);
        storeReport(id, 0, S("TFRAME_Kundenuebersicht"), id,
                    SimpleDefinition(text.arg(S("[Statistik.Text]")), S(c.script)));
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        dialogs.clear();
        // What earlier runs freed goes back first, so that it cannot hide what this one takes.
        malloc_trim(0);
        const bool peakReset = ResetResidentPeak();
        const long before = StatusKb("VmRSS");
        EXPECT_FALSE(AddFrameReport(&frame, id, S(""), 1, S("0"), id)->Execute(ZorvDevReport::Preview)) << c.what;
        const long grown = (peakReset ? StatusKb("VmHWM") : StatusKb("VmRSS")) - before;
        EXPECT_TRUE(dialogs.wasShown(limitMessage))
            << c.what << ": " << (dialogs.shown().empty() ? std::string() : dialogs.texts().front().toStdString());
        // The sanitizer holds freed memory back in its quarantine: there the resident set says
        // nothing of what the run kept, and the plain build's pass holds these bounds.
        if (!kSanitized) {
            EXPECT_LT(grown, 200L * 1024) << c.what << ": the program grew by " << grown << " kB";
            malloc_trim(0);
            const long kept = StatusKb("VmRSS") - before;
            EXPECT_LT(kept, 32L * 1024) << c.what << ": " << kept << " kB stayed after the run";
        }
        EXPECT_TRUE(frame.findChildren<Dataset*>().size() == 1 && !frame.Reports().StatisticQuery()->active())
            << c.what << ": " << frame.findChildren<Dataset*>().size() << " datasets left on the frame, the statistic "
            << "query " << (frame.Reports().StatisticQuery()->active() ? "open" : "closed");
        EXPECT_EQ(db().scalar(S("SELECT @@in_transaction")).toInt(), 0) << c.what;
    }
    EXPECT_TRUE(output.previews.empty());

    // The next run has the whole limit again and prints.
    storeReport(S("RP00000019"), 0, S("TFRAME_Kundenuebersicht"), S("Liste"),
                SimpleDefinition(text.arg(S("[Statistik.Name]")),
                                 S("SelectData(\"SELECT Name_2 AS Name FROM tab_kunden WHERE Name_2 <> 'Nachname' "
                                   "ORDER BY Name_2\");")));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    ASSERT_TRUE(AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000019"))->Execute(ZorvDevReport::Preview));
    ASSERT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
}

TEST_F(ReportRun, DefinitionsThatCannotRunSayWhyAndNothingCrashes)
{
    storeReport(
        S("RP00000003"), 0, S("TFRAME_Kundenuebersicht"), S("Alt"),
        S("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"6.9\"><TfrxReportPage/></TfrxReport>"));
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    CapturedOutput output;
    PresetDialogs dialogs;
    ZorvDevReport* foreign = AddFrameReport(&frame, S("Alt"), S(""), 1, S("0"), S("RP00000003"));
    EXPECT_FALSE(foreign->Execute(ZorvDevReport::Preview));
    EXPECT_TRUE(dialogs.wasShown(S("kann nicht ausgeführt werden")));
    EXPECT_TRUE(dialogs.wasShown(S("fremden Format")));
    EXPECT_TRUE(output.previews.empty());
    EXPECT_TRUE(frame.calls.isEmpty());

    ZorvDevReport* noIds = AddFrameReport(&frame, S("Ohne"), S(""), 1, S(""), S(""));
    dialogs.clear();
    EXPECT_FALSE(noIds->Execute(ZorvDevReport::Preview));
    EXPECT_TRUE(dialogs.wasShown(S("Fehler beim Laden der Reportdaten!")));

    // Definition files: names that climb out of the reports folder are refused.
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QDir(dir.path()).mkpath(S("Reports"));
    QFile secret(dir.filePath(S("geheim.mvr")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write(SimpleDefinition({}).toUtf8());
    secret.close();
    for (const QString& name : {S("../geheim"), S("Unter/../../geheim"), S("..\\geheim"), S("/etc/passwd")}) {
        EXPECT_TRUE(ZorvDevReport::DefinitionFilePath(name).isEmpty()) << name.toStdString();
        ZorvDevReport* file = AddFrameReport(&frame, name, S(""), 0, S(""), S("F") + name);
        dialogs.clear();
        EXPECT_FALSE(file->Execute(ZorvDevReport::Preview));
        EXPECT_TRUE(dialogs.wasShown(S("als Dateiname nicht erlaubt"))) << name.toStdString();
    }
    ZorvDevReport* missing = AddFrameReport(&frame, S("Fehlt"), S(""), 0, S(""), S("F1"));
    dialogs.clear();
    EXPECT_FALSE(missing->Execute(ZorvDevReport::Preview));
    EXPECT_TRUE(dialogs.wasShown(S("Der Report ") + QDir::toNativeSeparators(dir.filePath(S("Reports/Fehlt.fr3"))) +
                                 S(" ist nicht vorhanden!")));
    EXPECT_TRUE(output.previews.empty());
    ASSERT_TRUE(QDir::setCurrent(saved));
}

// Line, Page and TotalPages reach script code: expressions and the function a band asks before it
// prints (every third line stays out).
TEST(ReportCounters, ScriptCodeSeesLinePageAndTotalPages)
{
    ZorvDevReport report;
    ASSERT_TRUE(report.LoadDefinition(
        S("<MovantaReport version=\"1\" name=\"Zeilen\"><script><![CDATA[function Dritte() { return Line % 3 != 0; }]]>"
          "</script><page name=\"S\"><band type=\"MasterData\" name=\"M\" dataset=\"Kunden\" height=\"20\" "
          "beforePrint=\"Dritte\"><text name=\"Memo_Zeile\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">"
          "[Line * 10] [Page + '/' + TotalPages]</text></band></page></MovantaReport>")));
    auto rows = std::make_unique<TableReportSource>(S("Kunden"), QStringList{S("Nr")});
    for (int i = 1; i <= 120; ++i)
        rows->addRow({i});
    report.AddDataSource(std::move(rows));
    const PreparedReport prepared = report.Prepare();
    ASSERT_EQ(prepared.pageCount(), 2);
    EXPECT_EQ(prepared.pageTexts(0).mid(0, 3), (QStringList{S("10 1/2"), S("20 1/2"), S("40 1/2")}));
    EXPECT_EQ(prepared.pageTexts(1).last(), S("1190 2/2"));
}

// Dates and numbers a script formats itself follow the program's language, wherever the engine runs.
TEST(ReportScriptLocale, ScriptsFormatInTheProgramsLanguage)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScopeGuard restore([previous] { QLocale::setDefault(previous); });
    ZorvDevReport report;
    ASSERT_TRUE(report.LoadDefinition(
        S("<MovantaReport version=\"1\" name=\"Datum\"><page name=\"S\"><band type=\"ReportTitle\" name=\"T\" "
          "height=\"20\"><text name=\"Memo_Datum\" left=\"0\" top=\"0\" width=\"300\" height=\"20\">"
          "[new Date(2024, 0, 31).toLocaleDateString()]</text></band></page></MovantaReport>")));
    EXPECT_EQ(report.Prepare().pageTexts(0), QStringList({S("31.01.24")}));
}

// What the worker writes to its standard error (a script's console.log) reaches the program's as
// text: a terminal's escape sequences arrive as '?', and a script that writes without end fills
// neither the program's standard error nor its memory; the report still shows.
TEST_F(ReportRun, TheScriptWorkersMessagesArriveAsBoundedText)
{
    storeReport(S("RP00000001"), 0, S("TFRAME_Kundenuebersicht"), S("Liste"),
                SimpleDefinition(S("<text name=\"Memo_Name\" left=\"0\" top=\"0\" width=\"300\" "
                                   "height=\"20\">[Statistik.Name]</text>"),
                                 S("console.log('Titel \\x1b]2;fremd\\x07 \\x1b[31mrot \\u009b0m Ende'); "
                                   "var zeile = 'x'.repeat(1000000); "
                                   "for (var i = 0; i < 120; i++) console.log(zeile); "
                                   "SelectData(\"SELECT Name_2 AS Name FROM tab_kunden ORDER BY Name_2\");")));
    SetReportScriptTimeLimitForTests(std::chrono::milliseconds(60000));
    const ScopeGuard restore([] { SetReportScriptTimeLimitForTests(std::chrono::milliseconds(0)); });
    QTemporaryDir dir;
    const QString errorFile = dir.filePath(S("stderr.txt"));
    const long residentKb = StatusKb("VmRSS");
    ASSERT_TRUE(ResetResidentPeak());
    {
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        const int file = open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        dup2(file, STDERR_FILENO);
        close(file);
        const ScopeGuard back([saved] {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
        });
        StubReportFrame frame;
        ASSERT_TRUE(frame.Reports().CanPrint());
        CapturedOutput output;
        ASSERT_TRUE(
            AddFrameReport(&frame, S("Liste"), S(""), 1, S("0"), S("RP00000001"))->Execute(ZorvDevReport::Preview));
        ASSERT_EQ(output.previews.size(), 1u);
        EXPECT_EQ(output.previews[0].pageTexts(0), QStringList({S("Musterfrau"), S("Özdemir")}));
    }
    const long grownMb = (StatusKb("VmHWM") - residentKb) / 1024;
    // The sanitizer's quarantine keeps up to 256 MB of what was freed.
    EXPECT_LT(grownMb, kSanitized ? 330 : 60);
    QFile file(errorFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Titel ?]2;fremd? ?[31mrot ?0m Ende")) << written.left(300).constData();
    for (const char control : {'\x1b', '\x07'})
        EXPECT_FALSE(written.contains(control));
    EXPECT_FALSE(written.contains("\xc2\x9b")) << "the terminal's CSI in one character";
    EXPECT_LT(written.size(), ScriptWorkerOutputLimit + 64 * 1024);
    EXPECT_TRUE(written.trimmed().endsWith("weitere Ausgaben des Reportskripts ausgelassen"));
}
