// The contracts overview and the controlling on the large provider (support/large_provider.h):
// 15,000 contracts at five locations concluded over three years, 600 ended, two services and up to
// 36 monthly invoices each (about 1,500 requested or reminded), the customers' contacts, and
// 150,000 prescriptions with their 3 million visits, 130,000 of the prescriptions at two fee
// positions whose fee changes in May 2025. Measures every mode of the overview over May 2025 with
// "alle Standorte" for a supervisor, the details of one row, and the three evaluations of the
// controlling over that month. The floor of each is its statement run alone, every value read and
// none kept. Needs the server of scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>

#include "contracts/controlling/controlling_sql.h"
#include "contracts/overview/vertraege_sql.h"
#include "data/core/db_connection.h"
#include "support/bench_main.h"
#include "support/plain_query.h"

namespace {

const QDate Von(2025, 5, 1);
const QDate Bis(2025, 5, 31);

DbConnection* g_db = nullptr;

void BM_OverviewMode(benchmark::State& state)
{
    VertraegeAuswahl auswahl;
    auswahl.modus = static_cast<VertraegeModus>(state.range(0));
    auswahl.standorte.every = true;
    auswahl.geld = true;
    auswahl.von = Von;
    auswahl.bis = Bis;
    const QString sql = SqlVertraege(auswahl);
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&] { state.counters["rows"] = static_cast<double>(g_db->select(sql).rows.size()); });
    state.SetLabel(VertraegeModusText(auswahl.modus).toStdString());
}
BENCHMARK(BM_OverviewMode)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OverviewDetails(benchmark::State& state)
{
    const QString sql = SqlVertragDetails(QStringLiteral("KN00000012"), 2, true);
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&] {
            if (g_db->select(sql).rows.size() != 1)
                state.SkipWithError("no details");
        });
    }
}
BENCHMARK(BM_OverviewDetails)->Unit(benchmark::kMillisecond)->Iterations(20);

void measureControlling(benchmark::State& state, ControllingAbfrage abfrage)
{
    const QString sql = SqlControlling(abfrage, Von, Bis);
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&] { state.counters["rows"] = static_cast<double>(g_db->select(sql).rows.size()); });
}

void BM_ControllingTurnoverOfAMonth(benchmark::State& state)
{
    measureControlling(state, ControllingAbfrage::Umsaetze);
}
BENCHMARK(BM_ControllingTurnoverOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The income and the debtors of the month, beside the turnover.
void BM_ControllingOfAMonth(benchmark::State& state)
{
    const auto abfrage = static_cast<ControllingAbfrage>(state.range(0));
    measureControlling(state, abfrage);
    state.SetLabel(ControllingAbfrageText(abfrage).toStdString());
}
BENCHMARK(BM_ControllingOfAMonth)->DenseRange(1, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnLargeProvider(argc, argv, [](DbConnection* db) { g_db = db; });
}
