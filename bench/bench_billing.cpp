// Billing on the large provider of support/large_provider.h: the candidates of the automatic
// provision with a payer hidden, providing 500 of them, the check before billing of a
// prescription with 200 visits, and the 2,000 prepared cases of one IK: their list, their
// details and a signature attached to all of them. Each benchmark's floor is its own statements run alone
// (support/plain_query.h). Needs the server of scripts/db-server (see docs/performance.md).
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <memory>

#include "billing/check/prebilling_check.h"
#include "billing/confirmation/confirmation_qr.h"
#include "billing/prepared/prepared_cases_frame.h"
#include "billing/provision/auto_provision_frame.h"
#include "billing/run/billing_run.h"
#include "billing/run/details/billing_details.h"
#include "billing/run/edl/edl_export.h"
#include "billing/run/edl/edl_work_folder.h"
#include "components/signature/signature_data.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/domain/billing_state.h"
#include "data/domain/check_ar.h"
#include "shell/window/main_window_services.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"

namespace {

struct Office {
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
    std::unique_ptr<TAutoBereitstellungAR> frame;
    std::unique_ptr<TFRAME_Verordnungsabrechnungen_Liste> prepared;
    QStringList addedFees; // the fee periods the set-up added to the shared provider
};
Office* g_office = nullptr;

// The provisions a run of these benchmarks made: neither the generator's of the day before the
// provider's day nor those of the billing runs' cases.
QString RunProvisions()
{
    return QStringLiteral("Stufe='bereitTA' AND AR_Datum<>'%1' AND Rezept_ID<'%2'")
        .arg(LargeProvider::Day().addDays(-2).toString(Qt::ISODate), QLatin1String(LargeProvider::FirstRunCase));
}

// The generator's 10,000 provisions at West, apart from the billing runs' cases.
const QString kWestProvisions =
    QStringLiteral("Stufe='bereitTA' AND Rezept_ID<'%1'").arg(QLatin1String(LargeProvider::FirstRunCase));

std::unique_ptr<Office> setUp()
{
    const QString database = LargeProvider::Ensure();
    auto office = std::make_unique<Office>();
    office->window = std::make_unique<TestMainWindow>(1, QStringLiteral("admin"));
    office->window->user.IstAdmin = true;
    office->window->connectTo(database);
    // The morning after the day of the provider.
    office->window->dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 08:00:00')")
                                                 .arg(LargeProvider::Day().addDays(1).toString(Qt::ISODate)));
    (void)office->window->helper->ServerNow(true);
    SetMainWindow(office->window.get());
    office->dialogs = std::make_unique<PresetDialogs>();
    // Provisions of earlier runs go again; the generator's stay, and so do the provided cases of the
    // billing runs.
    office->window->dm->connection().execute(QStringLiteral("DELETE FROM tab_rezepte_ar WHERE ") + RunProvisions());
    office->window->dm->connection().execute(SqlRefreshBillingStates(QStringLiteral(" AND r.Bereitgestellt=1")));
    office->frame = std::make_unique<TAutoBereitstellungAR>(nullptr);
    office->frame->resize(1300, 800);
    office->frame->AfterConstruction();
    // The 10,000 provisions all lie at West: a fifth stays with its rehabilitation-sport IK, the
    // others go to the functional-training IK while the benchmarks run.
    office->window->dm->connection().execute(
        QStringLiteral("UPDATE tab_rezepte_ar SET IK_lfd=IF(MOD(CAST(RIGHT(Rezept_ID,8) AS UNSIGNED),50)=5,1,2) "
                       "WHERE ") +
        kWestProvisions);
    office->window->dm->connection().execute(
        QStringLiteral("DELETE FROM systab_sperrtabelle WHERE Tabellennamen='Abrechnungslauf'"));
    // The fee of the rehabilitation-sport position in two periods, for the details: only the periods
    // the shared provider lacks, which the end takes away again.
    DbConnection& db = office->window->dm->connection();
    for (const QDate& from : {QDate(2020, 1, 1), LargeProvider::Day().addDays(-60)}) {
        const QString day = QStringLiteral("'%1'").arg(from.toString(Qt::ISODate));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_hmk_rehakatalog WHERE RehaKatNr=1 AND RehaPosNr=604503 "
                                     "AND GueltigAb=%1")
                          .arg(day))
                .toInt() > 0)
            continue;
        db.execute(QStringLiteral("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, "
                                  "WertInCent) VALUES (1, 604503, %1, 'Rehasport', %2)")
                       .arg(day)
                       .arg(from.year() == 2020 ? 750 : 790));
        office->addedFees << day;
    }
    office->prepared = std::make_unique<TFRAME_Verordnungsabrechnungen_Liste>(nullptr);
    office->prepared->resize(1300, 800);
    office->prepared->AfterConstruction();
    office->prepared->OpenList(1);
    return office;
}

// The candidates of every location, then one payer hidden.
void BM_CandidatesWithPayerFilter(benchmark::State& state)
{
    TAutoBereitstellungAR& frame = *g_office->frame;
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&frame] {
            frame.SetPayerShown(QStringLiteral("1000003"), true);
            frame.RefreshList();
            frame.SetPayerShown(QStringLiteral("1000003"), false);
        });
    }
    state.counters["rows"] = frame.ADOQuery_Bereitstellung().recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_CandidatesWithPayerFilter)->Unit(benchmark::kMillisecond)->Iterations(5);

// 500 ticked rows provided; a 10 ms timer measures the longest time the window did not answer.
// The provisions are taken back behind each iteration.
void BM_Provide500(benchmark::State& state)
{
    TAutoBereitstellungAR& frame = *g_office->frame;
    DbConnection& db = g_office->window->dm->connection();
    EventLoopGaps gaps;
    int provided = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame.SetPayerShown(QStringLiteral("1000003"), true);
        frame.RefreshList();
        Dataset& rows = frame.ADOQuery_Bereitstellung();
        Field& sel = rows.fieldByName(QStringLiteral("SEL"));
        rows.first();
        for (int row = 0; !rows.eof(); ++row, rows.next()) {
            rows.edit();
            sel.setValue(row < 500 ? 1 : 0);
            rows.post();
        }
        g_office->dialogs->answer(DlgButton::Yes);
        state.ResumeTiming();
        gaps.start();
        frame.ProvideSelected();
        gaps.stop();
        state.PauseTiming();
        provided = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_rezepte_ar WHERE ") + RunProvisions()).toInt();
        db.execute(QStringLiteral("DELETE FROM tab_rezepte_ar WHERE ") + RunProvisions());
        db.execute(SqlRefreshBillingStates(QStringLiteral(" AND r.Bereitgestellt=1")));
        state.ResumeTiming();
    }
    state.counters["provided"] = provided;
    state.counters["longest_gap_ms"] = gaps.longestMs();
}
BENCHMARK(BM_Provide500)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check before billing of RR00000002 (200 visits) as the editor runs it: the state, the row,
// the check.
void BM_CheckOf200Visits(benchmark::State& state)
{
    TPreBillingCheck check;
    StatementFloor floor(state);
    int visits = 0;
    for (auto _ : state) {
        floor.run([&] {
            TCheckAr checker(2, QStringLiteral("RR00000002"), 1);
            TCheckArState billing;
            if (!checker.GetBillingState(billing) || !check.OpenCheckData(checker))
                state.SkipWithError("Verordnung nicht gelesen");
            (void)check.CheckPrescription(checker);
            check.FreeErrorList();
            visits = billing.VisitsAll;
        });
    }
    state.counters["visits"] = visits;
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_CheckOf200Visits)->Unit(benchmark::kMillisecond)->Iterations(20);

// The IK of West chosen (and locked once): the list of its 2,000 provided cases over the visits of
// the provider, and its description.
void BM_PreparedListOfOneIk(benchmark::State& state)
{
    TFRAME_Verordnungsabrechnungen_Liste& frame = *g_office->prepared;
    frame.ComboBoxIK()->setCurrentIndex(frame.ComboBoxIK()->findText(QStringLiteral("260000051")));
    frame.IkChosen();
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame.Refresh(true); });
    state.counters["rows"] = frame.ADOQuery_RezepteAR().recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_PreparedListOfOneIk)->Unit(benchmark::kMillisecond)->Iterations(5);

// The prepared cases of that IK (id, location).
std::vector<std::pair<QString, int>> PreparedCasesOfOneIk()
{
    std::vector<std::pair<QString, int>> cases;
    const SqlRows rows = g_office->window->dm->connection().select(QStringLiteral(
        "SELECT Rezept_ID, Standort_ID FROM tab_rezepte_ar WHERE Stufe='bereitTA' AND Standort_ID=5 AND IK_lfd=1"));
    for (const QVariantList& row : rows.rows)
        cases.emplace_back(row.value(0).toString(), row.value(1).toInt());
    return cases;
}

// The details of those cases: the visits per case and fee period, summed.
void BM_DetailsOf2000Cases(benchmark::State& state)
{
    const auto cases = PreparedCasesOfOneIk();
    DbConnection& db = g_office->window->dm->connection();
    StatementFloor floor(state);
    size_t rows = 0;
    for (auto _ : state)
        floor.run([&] { rows = LoadBillingDetails(db, cases).size(); });
    state.counters["cases"] = static_cast<double>(cases.size());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_DetailsOf2000Cases)->Unit(benchmark::kMillisecond)->Iterations(5);

// The course leader's signature attached to those cases as listed, 50 per statement; taken back
// behind.
void BM_SignatureOf2000Cases(benchmark::State& state)
{
    DbConnection& db = g_office->window->dm->connection();
    std::vector<ShownSignatureCase> cases;
    const SqlRows rows = db.select(QStringLiteral("SELECT Rezept_ID,Standort_ID,AR_ID,Stufe,AR_Datum,IK_lfd FROM "
                                                  "tab_rezepte_ar WHERE Stufe='bereitTA' AND Standort_ID=5 AND "
                                                  "IK_lfd=1"));
    for (const QVariantList& row : rows.rows)
        cases.push_back({row.value(0).toString(), row.value(1).toInt(),
                         ShownProvision{row.value(2).toInt(), row.value(3).toString(), row.value(4).toDateTime(),
                                        row.value(5).toInt()}});
    StatementFloor floor(state);
    const auto takeBack = [&db] {
        db.execute(QStringLiteral("UPDATE tab_rezepte_ar SET Signatur_ID_UEL=NULL WHERE Signatur_ID_UEL='UL00999999'"));
    };
    size_t changed = 0;
    for (auto _ : state) {
        {
            const auto recording = floor.record();
            changed +=
                AttachBillingSignature(db, BillingSigner::CourseLeader, QStringLiteral("UL00999999"), cases).size();
        }
        state.PauseTiming();
        takeBack();
        state.ResumeTiming();
        floor.measure(takeBack);
    }
    if (changed > 0)
        state.SkipWithError("cases found changed");
    state.counters["cases"] = static_cast<double>(cases.size());
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_SignatureOf2000Cases)->Unit(benchmark::kMillisecond)->Iterations(5);

// A signature as the pad stores it: three strokes of 60 samples.
QString PadSignature()
{
    SignatureData signature;
    signature.setArea(QSize(800, 200));
    for (int s = 0; s < 3; ++s) {
        SignatureStroke stroke;
        for (int i = 0; i < 60; ++i)
            stroke.push_back({40.0 + s * 250 + i * 3.5, 100 + 60 * std::sin(i / 6.0 + s), 0.5, i * 8});
        signature.addStroke(stroke);
    }
    signature.setWhen(QDateTime(LargeProvider::Day(), QTime(17, 0)));
    return signature.toText();
}

// Stands in for the QR encoder where none is installed: a code-sized picture.
class BenchQr : public ConfirmationQr {
public:
    bool Usable() const override { return true; }
    QImage Make(const ConfirmationQrInput&, QString&) const override
    {
        QImage image(177, 177, QImage::Format_Mono);
        image.fill(0);
        return image;
    }
};

// One XML run over the cases, inside a transaction rolled back behind it, so each iteration
// finds the cases provided again. The window's longest gap is measured by a 10 ms timer. Gives the
// fastest iteration's time in milliseconds.
double RunXmlChannel(benchmark::State& state, int channel, const std::vector<std::pair<QString, int>>& cases,
                     const std::function<void(DbConnection&)>& prepare)
{
    DbConnection& db = g_office->window->dm->connection();
    QTemporaryDir folder;
    (void)SetBillingWorkFolder(folder.path());
    BenchQr standIn;
    const bool ownQr = !InstalledConfirmationQr();
    if (ownQr)
        InstallConfirmationQr(&standIn);
    double longestGapMs = 0;
    double fastestMs = 0;
    int files = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Transaction takenBack(db);
            prepare(db);
            BillingRunData data;
            data.billingIk = QStringLiteral("260000051");
            data.runKind = 1;
            data.runTime = QDateTime(LargeProvider::Day().addDays(1), QTime(8, 0));
            data.billingDate = LargeProvider::Day();
            data.exportFolder = folder.path();
            data.benutzerId = 1;
            for (const auto& [id, standort] : cases)
                data.cases.push_back({id, standort, 0});
            BillingRun run(db, data);
            run.CaseIndex = 0;
            QElapsedTimer gap;
            QTimer tick;
            tick.setInterval(10);
            QObject::connect(&tick, &QTimer::timeout,
                             [&gap, &longestGapMs] { longestGapMs = std::max(longestGapMs, gap.restart() - 10.0); });
            run.stepProgress = [] { QCoreApplication::processEvents(); };
            g_office->dialogs->answer(DlgButton::No);
            state.ResumeTiming();
            gap.start();
            tick.start();
            const qint64 before = DbConnection::statementCount();
            QElapsedTimer took;
            took.start();
            ExportXmlChannel(run, channel);
            const double ms = static_cast<double>(took.nsecsElapsed()) / 1e6;
            fastestMs = fastestMs > 0 ? std::min(fastestMs, ms) : ms;
            statements = DbConnection::statementCount() - before;
            tick.stop();
            state.PauseTiming();
        }
        files = 0;
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++files;
        }
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        state.ResumeTiming();
    }
    if (ownQr)
        InstallConfirmationQr(nullptr);
    state.counters["cases"] = static_cast<double>(cases.size());
    state.counters["files"] = files;
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["statements_per_case"] = cases.empty() ? 0.0 : double(statements) / double(cases.size());
    return fastestMs;
}

// An AZH run of 5,000 provided cases without signed visits: the XML file only.
void BM_AzhRunOf5000Cases(benchmark::State& state)
{
    std::vector<std::pair<QString, int>> cases;
    const SqlRows rows = g_office->window->dm->connection().select(
        QStringLiteral("SELECT a.Rezept_ID,a.Standort_ID FROM tab_rezepte_ar a WHERE a.Stufe='bereitTA' AND "
                       "a.Rezept_ID LIKE 'RR%' AND MOD(CAST(RIGHT(a.Rezept_ID,8) AS UNSIGNED),2)=1 ORDER BY "
                       "a.Rezept_ID LIMIT 5000"));
    for (const QVariantList& row : rows.rows)
        cases.emplace_back(row.value(0).toString(), row.value(1).toInt());
    (void)RunXmlChannel(state, kEdlAzh, cases, [](DbConnection&) {});
}
BENCHMARK(BM_AzhRunOf5000Cases)->Unit(benchmark::kMillisecond)->Iterations(2);

// An ADH run of 200 cases whose visits carry signatures (and the course leader's and provider's):
// a two-page confirmation with its pictures each. Every visit signed (`signedPerCase` 0), 20 a case,
// is more than one QR code holds, so these confirmations go without one; with 15 signed visits a
// case each carries its code.
void RunAdh(benchmark::State& state, int signedPerCase)
{
    std::vector<std::pair<QString, int>> cases;
    const SqlRows rows = g_office->window->dm->connection().select(
        QStringLiteral("SELECT a.Rezept_ID,a.Standort_ID FROM tab_rezepte_ar a WHERE a.Stufe='bereitTA' AND "
                       "a.Rezept_ID LIKE 'RR%' ORDER BY a.Rezept_ID DESC LIMIT 200"));
    for (const QVariantList& row : rows.rows)
        cases.emplace_back(row.value(0).toString(), row.value(1).toInt());
    QStringList ids;
    for (const auto& c : cases)
        ids << QLatin1Char('\'') + c.first + QLatin1Char('\'');
    const QString signature = PadSignature();
    int signedVisits = 0;
    const double fastestMs = RunXmlChannel(state, kEdlAdh, cases, [&](DbConnection& db) {
        // The first `signedPerCase` visits of these cases (or all) signed on the pad, the others not.
        const int upTo = signedPerCase > 0 ? signedPerCase : std::numeric_limits<int>::max();
        const QString numbered = QStringLiteral("(SELECT Verlauf_ID,StandortID,ROW_NUMBER() OVER (PARTITION BY "
                                                "RKV_ID,StandortID ORDER BY Datum,Verlauf_ID) n FROM "
                                                "tab_besuchsverlauf WHERE RKV_ID IN(%1)) x")
                                     .arg(ids.join(u','));
        db.execute(QStringLiteral("DELETE d FROM tab_besuchsverlauf_dsig d JOIN %1 ON x.Verlauf_ID=d.Verlauf_ID AND "
                                  "x.StandortID=d.Standort_ID WHERE x.n>%2")
                       .arg(numbered)
                       .arg(upTo));
        db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID,Standort_ID,DS) SELECT "
                                  "Verlauf_ID,StandortID,? FROM %1 WHERE x.n<=%2 ON DUPLICATE KEY UPDATE DS=VALUES(DS)")
                       .arg(numbered)
                       .arg(upTo),
                   {signature});
        db.execute(QStringLiteral("INSERT INTO tab_rezepte_ar_dsig (Signatur_ID,DS) VALUES ('SU00999998',?),"
                                  "('SL00999998',?)"),
                   {signature, signature});
        db.execute(QStringLiteral("UPDATE tab_rezepte_ar SET Signatur_ID_UEL='SU00999998',"
                                  "Signatur_ID_LEB='SL00999998' WHERE Stufe='bereitTA' AND Rezept_ID IN(%1)")
                       .arg(ids.join(u',')));
        signedVisits = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig d JOIN "
                                                "tab_besuchsverlauf v ON v.Verlauf_ID=d.Verlauf_ID WHERE "
                                                "v.RKV_ID IN(%1)")
                                     .arg(ids.join(u',')))
                           .toInt();
    });
    state.counters["signed_visits_per_case"] = cases.empty() ? 0.0 : double(signedVisits) / double(cases.size());
    // The fastest run's time a confirmation beside the goal, as the machine's load moves the mean.
    state.counters["fastest_ms_per_confirmation"] = cases.empty() ? 0.0 : fastestMs / double(cases.size());
    state.counters["goal_ms_per_confirmation"] = 150;
}

void BM_AdhRunOf200Cases(benchmark::State& state)
{
    RunAdh(state, 0);
}
BENCHMARK(BM_AdhRunOf200Cases)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same with 15 signed visits a case: each confirmation carries its QR code.
void BM_AdhRunOf200CasesWithCodes(benchmark::State& state)
{
    RunAdh(state, 15);
}
BENCHMARK(BM_AdhRunOf200CasesWithCodes)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<Office> office;
    return RunBenchmarks(
        argc, argv,
        [&office] {
            office = setUp();
            g_office = office.get();
        },
        [&office] {
            g_office = nullptr;
            if (office && office->frame)
                office->frame.reset();
            if (office) {
                office->prepared.reset();
                office->window->dm->connection().execute(QStringLiteral("UPDATE tab_rezepte_ar SET IK_lfd=1 WHERE ") +
                                                         kWestProvisions);
                if (!office->addedFees.isEmpty())
                    office->window->dm->connection().execute(
                        QStringLiteral("DELETE FROM tab_hmk_rehakatalog WHERE RehaKatNr=1 AND RehaPosNr=604503 AND "
                                       "GueltigAb IN(%1)")
                            .arg(office->addedFees.join(u',')));
            }
            SetMainWindow(nullptr);
            office.reset();
        });
}
