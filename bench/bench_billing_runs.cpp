// Billing runs on the large provider of support/large_provider.h: a DMRZ run of the 5,000 provided
// cases at Nord (60,000 lines) numbered, closed and written, with its statements per case and the
// growth of its peak memory at two case counts, and the same run started in the run dialog; the
// external provision of the 1,000 cases at Ost; the runs of three years, the 2,000 cases of the
// latest run with their values, the payments of its invoice and saving its invoice numbers. Each benchmark's floor is
// its own statements run alone (support/plain_query.h). Needs the server of scripts/db-server (see
// docs/performance.md).
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "billing/past_runs/payments_dialog.h"
#include "billing/past_runs/runs_list_frame.h"
#include "billing/past_runs/runs_list_sql.h"
#include "billing/run/billing_run.h"
#include "billing/run/billing_run_dialog.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/external/external_provision.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/ado_components.h"
#include "data/domain/billing_state.h"
#include "data/domain/check_ar.h"
#include "data/session/global_db_values.h"
#include "shell/lists/list_frame_support.h"
#include "shell/window/main_window_services.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"

namespace {

const QString kMandantId = QStringLiteral("MV00004711");
const QString kInvoice = QStringLiteral("R-2025-0001");

struct Office {
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
    // The runs' own connection, as the run dialog has one.
    std::unique_ptr<DbConnection> runs;
    QTemporaryDir folder;
    // The global values the benchmarks set, as the provider had them, put back at the end.
    LargeProvider::FoundGlobalValues foundValues;
};

const QStringList kOwnValues{QStringLiteral("Mandant_ID"), QStringLiteral("opt_FixLegacyARFields")};
Office* g_office = nullptr;

// The global value of all locations, through the program's writer (into its row where there is one).
void SetGlobalValue(DbConnection& db, const QString& name, const QString& value)
{
    TGlobalDbValues(&db).SetValue(name, value);
}

// The morning after the provider's day: the time of every run here.
QDateTime RunTime()
{
    return QDateTime(LargeProvider::Day().addDays(1), QTime(8, 30));
}

// The run a month before the day: 2,000 cases at Mitte under one invoice number.
QDateTime LatestRunTime()
{
    return QDateTime(LargeProvider::Day().addMonths(-1), QTime(9, 0));
}

void SetClock(DbConnection& db)
{
    db.execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 08:00:00')")
                   .arg(LargeProvider::Day().addDays(1).toString(Qt::ISODate)));
}

std::unique_ptr<Office> setUp()
{
    const QString database = LargeProvider::Ensure();
    auto office = std::make_unique<Office>();
    office->window = std::make_unique<TestMainWindow>(1, QStringLiteral("admin"));
    office->window->user.IstAdmin = true;
    office->window->user.AendForderungsmanagement = true;
    office->window->connectTo(database);
    SetClock(office->window->dm->connection());
    (void)office->window->helper->ServerNow(true);
    SetMainWindow(office->window.get());
    office->dialogs = std::make_unique<PresetDialogs>();
    office->runs = std::make_unique<DbConnection>(QStringLiteral("bench_billing_runs"));
    office->runs->open(TestServerParams(database));
    SetClock(*office->runs);
    DbConnection& db = *office->runs;
    office->foundValues = LargeProvider::FoundGlobalValues(db, kOwnValues);
    SetGlobalValue(db, QStringLiteral("Mandant_ID"), kMandantId);
    // Locks an earlier run of these benchmarks left behind; other users' stay.
    db.execute(QStringLiteral("DELETE FROM systab_sperrtabelle WHERE Benutzer_ID=?"),
               {office->window->user.Benutzer_ID});
    LargeProvider::ProvideRunCases(db);
    return office;
}

// The provided cases of the location from RR00200001 on, in number order.
std::vector<BillingCase> ProvidedCases(int standort, int count)
{
    std::vector<BillingCase> cases;
    const SqlRows rows = g_office->runs->select(
        QStringLiteral("SELECT Rezept_ID FROM tab_rezepte_ar WHERE Standort_ID=%1 AND Stufe='bereitTA' AND "
                       "Rezept_ID>='RR00200001' ORDER BY Rezept_ID LIMIT %2")
            .arg(standort)
            .arg(count));
    for (const QVariantList& row : rows.rows)
        cases.push_back({row.value(0).toString(), standort, 0});
    return cases;
}

BillingRunData RunData(const QString& ik, int ikModus, std::vector<BillingCase> cases)
{
    BillingRunData data;
    data.billingIk = ik;
    data.runKind = 1;
    data.ikModus = ikModus;
    data.runTime = RunTime();
    data.billingDate = LargeProvider::Day();
    data.cases = std::move(cases);
    data.exportFolder = g_office->folder.path();
    data.benutzerId = 1;
    return data;
}

// The cases of the runs provided again as the generator left them, the totals a run copied into
// their prescriptions taken from their stages again by the program's own writer, the files of the
// run gone.
void TakeBackRuns()
{
    DbConnection& db = *g_office->runs;
    const QString billed = QStringLiteral("Rezept_ID>='RR00200001' AND AR_Datum='%1'")
                               .arg(RunTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const SqlRows cases =
        db.select(QStringLiteral("SELECT Rezept_ID, Standort_ID FROM tab_rezepte_ar WHERE ") + billed);
    db.execute(QStringLiteral("UPDATE tab_rezepte_ar SET Stufe='bereitTA', AR_Datum=TIMESTAMP(AR_Bis,'16:00:00'), "
                              "AR_Bis='2999-12-31', BN=NULL, EP=0, ATN=0, Benutzer_ID=0 WHERE ") +
               billed);
    db.execute(SqlRefreshBillingStates(QStringLiteral(" AND r.Rezept_ID>='RR00200001'")));
    if (TGlobalDbValues(&db).FixLegacyARFields()) {
        for (const QVariantList& row : cases.rows) {
            TCheckAr totals(row.value(1).toInt(), row.value(0).toString(), 0, &db);
            if (!totals.UpdatePrescriptionTotals(true))
                throw DataError(QStringLiteral("Summen nicht zurückgenommen: ") + row.value(0).toString());
        }
    }
    db.execute(QStringLiteral("DELETE FROM tab_ars_leistungen WHERE Mandant_ID='%1'").arg(kMandantId));
    db.execute(QStringLiteral("DELETE FROM tab_ars_verordnungen WHERE Mandant_ID='%1'").arg(kMandantId));
    QDir folder(g_office->folder.path());
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(file);
}

// The statements of one run of the channel over the cases; taken back behind.
qint64 StatementsOfRun(const BillingRunData& data, const std::function<void(BillingRun&)>& channel)
{
    BillingRun run(*g_office->runs, data);
    run.CaseIndex = 0;
    const qint64 before = DbConnection::statementCount();
    channel(run);
    const qint64 statements = DbConnection::statementCount() - before;
    TakeBackRuns();
    return statements;
}

// The resident set's peak since the last ResetPeakMemory, in kB (the peak is reset through
// /proc/self/clear_refs).
qint64 ProcStatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A run of the channel over `cases` cases, taken back behind each iteration: its time, its
// statements per case beyond those of a run of one case (limit: perCase), and how far the peak of
// the resident set rose above where it stood.
void MeasureRun(benchmark::State& state, const BillingRunData& data, int perCase,
                const std::function<void(BillingRun&)>& channel)
{
    const int cases = static_cast<int>(data.cases.size());
    BillingRunData single = data;
    single.cases.resize(1);
    const qint64 one = StatementsOfRun(single, channel);
    StatementFloor floor(state);
    qint64 statements = 0;
    double growthMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BillingRun run(*g_office->runs, data);
        run.CaseIndex = 0;
        ResetPeakMemory();
        const qint64 resident = ProcStatusKb("VmRSS:");
        const qint64 before = DbConnection::statementCount();
        state.ResumeTiming();
        {
            const auto recording = floor.record();
            channel(run);
        }
        state.PauseTiming();
        statements = DbConnection::statementCount() - before;
        growthMb = static_cast<double>(ProcStatusKb("VmHWM:") - resident) / 1024.0;
        TakeBackRuns();
        state.ResumeTiming();
        floor.measure(TakeBackRuns);
    }
    const double perCaseMeasured = cases > 1 ? static_cast<double>(statements - one) / (cases - 1) : 0;
    state.counters["cases"] = cases;
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["per_case"] = perCaseMeasured;
    state.counters["peak_growth_mb"] = growthMb;
    if (perCaseMeasured > perCase)
        state.SkipWithError(("mehr Anweisungen je Fall als erlaubt: " + std::to_string(perCaseMeasured) + " statt " +
                             std::to_string(perCase) + ", Fälle " + std::to_string(cases) + ", Anweisungen " +
                             std::to_string(statements) + ", ein Fall " + std::to_string(one))
                                .c_str());
}

// The totals copied back into the prescriptions ("opt_FixLegacyARFields") or not.
void SetLegacyTotals(bool on)
{
    SetGlobalValue(*g_office->runs, QStringLiteral("opt_FixLegacyARFields"),
                   on ? QStringLiteral("-1") : QStringLiteral("0"));
}

// The DMRZ run of the first `range(0)` cases at Nord, 12 visits (lines) each; with the totals
// copied back into the prescriptions when `range(1)` is 1.
void BM_DmrzRun(benchmark::State& state)
{
    const bool legacy = state.range(1) != 0;
    SetLegacyTotals(legacy);
    const BillingRunData data =
        RunData(QStringLiteral("260000021"), 0, ProvidedCases(2, static_cast<int>(state.range(0))));
    MeasureRun(state, data, legacy ? 9 : 6, ExportDmrzCsv);
    state.counters["lines"] = static_cast<double>(data.cases.size() * LargeProvider::VisitsPerProvidedCase);
    SetLegacyTotals(false);
}
BENCHMARK(BM_DmrzRun)
    ->Args({1000, 0})
    ->Args({LargeProvider::DmrzCases, 0})
    ->Args({LargeProvider::DmrzCases, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The same run through the run dialog as a user starts it: the cases handed over as the
// prepared-cases list hands them, the DMRZ entry chosen and the start button clicked; the dialog
// shows its progress after every case. The dialog is made and shown untimed.
void BM_DmrzRunDialog(benchmark::State& state)
{
    const bool legacy = state.range(1) != 0;
    SetLegacyTotals(legacy);
    const BillingRunData data =
        RunData(QStringLiteral("260000021"), 0, ProvidedCases(2, static_cast<int>(state.range(0))));
    StatementFloor floor(state);
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<TForm_Abrechnung_GKV>();
        dialog->SetCaption(QStringLiteral("Abrechnung IK ") + data.billingIk);
        dialog->SetBillingIK(data.billingIk);
        dialog->SetRunKind(data.runKind);
        dialog->SetIkModus(data.ikModus);
        dialog->SetRunTime(data.runTime);
        dialog->SetBillingDate(data.billingDate);
        dialog->SetBenutzerId(data.benutzerId);
        dialog->SetCaseList(data.cases);
        dialog->SetExportFolder(data.exportFolder);
        dialog->show();
        QComboBox* format = dialog->ComboBoxFormat();
        format->setCurrentIndex(format->findText(kChannelDmrz));
        const qint64 before = DbConnection::statementCount();
        state.ResumeTiming();
        {
            const auto recording = floor.record();
            dialog->ButtonStart()->click();
        }
        state.PauseTiming();
        statements = DbConnection::statementCount() - before;
        const bool done = dialog->GroupBoxProgress()->title().contains(QStringLiteral("wurden exportiert"));
        TakeBackRuns();
        state.ResumeTiming();
        // The run's statements alone on its own connection, which goes with the dialog.
        floor.measure(TakeBackRuns);
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("der Lauf ist nicht durchgelaufen");
            break;
        }
    }
    state.counters["cases"] = static_cast<double>(data.cases.size());
    state.counters["statements"] = static_cast<double>(statements);
    SetLegacyTotals(false);
}
BENCHMARK(BM_DmrzRunDialog)
    ->Args({LargeProvider::DmrzCases, 0})
    ->Args({LargeProvider::DmrzCases, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The 1,000 cases at Ost provided to the external service, 12 visits each.
void BM_ExternalProvision(benchmark::State& state)
{
    const BillingRunData data = RunData(QStringLiteral("260000041"), 1, ProvidedCases(4, LargeProvider::ExternalCases));
    MeasureRun(state, data, 5 + LargeProvider::VisitsPerProvidedCase, ProvideExternal);
}
BENCHMARK(BM_ExternalProvision)->Unit(benchmark::kMillisecond)->Iterations(2);

// The runs of three years and a month as the list reads them, every invoice number shown.
void BM_RunsList(benchmark::State& state)
{
    RunsListQuery query;
    query.from = LargeProvider::Day().addYears(-3).addMonths(-1);
    query.to = LargeProvider::Day().addDays(1);
    query.anyRn = true;
    query.admin = true;
    TZorvDevADODataSet runs;
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&] { ListFrames::OpenQuerySQL(&runs, BuildRunsSql(query), true); });
    state.counters["rows"] = runs.recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_RunsList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The runs list on the day of the latest run: that run, chosen and locked, and its 2,000 cases
// with their values.
std::unique_ptr<TFRAME_VerordnungenRechnungsnummern_Liste> LatestRunList()
{
    auto frame = std::make_unique<TFRAME_VerordnungenRechnungsnummern_Liste>();
    frame->resize(1300, 800);
    frame->AfterConstruction();
    frame->DateEdit_Von()->setDate(LatestRunTime().date());
    frame->DateEdit_Bis()->setDate(LatestRunTime().date());
    return frame;
}

void BM_CasesOfRun(benchmark::State& state)
{
    auto frame = LatestRunList();
    // Once before: the floor's statements then give back the lock they take again.
    frame->RefreshList();
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame->RefreshList(); });
    state.counters["rows"] = frame->ADOQuery_ListItem().recordCount();
    state.counters["statements"] = floor.statements();
    (void)frame->CanCloseFrame();
}
BENCHMARK(BM_CasesOfRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// The payments of the latest run's invoice: 2,000 rows.
void BM_PaymentsOpen(benchmark::State& state)
{
    StatementFloor floor(state);
    int rows = 0;
    for (auto _ : state) {
        floor.run([&rows] {
            const auto dialog =
                TFORM_Dlg_AR_Kuerzungen::Create(nullptr, QStringLiteral("260000011"), LatestRunTime(), kInvoice);
            rows = dialog ? dialog->ADOQueryListe().recordCount() : -1;
        });
    }
    state.counters["rows"] = rows;
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_PaymentsOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new invoice number typed into each of the 2,000 cases (untimed), then saved as the question
// on leaving does: every case written, then the list again. The numbers go back and forth.
void BM_SaveInvoiceNumbers(benchmark::State& state)
{
    auto frame = LatestRunList();
    frame->RefreshList();
    frame->CheckBoxListItemChangeRn()->setChecked(true);
    StatementFloor floor(state);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString rn = ++round % 2 == 1 ? QStringLiteral("R-2025-0002") : kInvoice;
        Dataset& cases = frame->ADOQuery_ListItem();
        for (cases.first(); !cases.eof(); cases.next())
            frame->SetCaseInvoiceNumber(rn);
        g_office->dialogs->answer(DlgButton::Yes);
        state.ResumeTiming();
        {
            const auto recording = floor.record();
            (void)frame->SaveChanges();
        }
        floor.measure();
    }
    state.counters["rows"] = frame->ADOQuery_ListItem().recordCount();
    state.counters["statements"] = floor.statements();
    (void)frame->CanCloseFrame();
    g_office->runs->execute(QStringLiteral("UPDATE tab_rezepte_ar SET RN='%1' WHERE RN='R-2025-0002'").arg(kInvoice));
}
BENCHMARK(BM_SaveInvoiceNumbers)->Unit(benchmark::kMillisecond)->Iterations(2);

// The runs' files go with their folder; the main window last.
void tearDown(std::unique_ptr<Office>& office)
{
    if (office && office->runs) {
        office->foundValues.putBack(*office->runs);
    }
    g_office = nullptr;
    SetMainWindow(nullptr);
    office.reset();
}

} // namespace

int main(int argc, char** argv)
{
    static std::unique_ptr<Office> office;
    return RunBenchmarks(
        argc, argv, [] { g_office = (office = setUp()).get(); }, [] { tearDown(office); });
}
