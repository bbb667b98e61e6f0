// The service counters under the customer card's contract list on the large provider of
// support/large_provider.h: the uses of a contract's services in their periods, counted among 3
// million visits (index LeistungDatum). The floor is the statement run alone. Needs the server of
// scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>
#include <memory>

#include "contracts/details/contract_details_frame.h"
#include "data/core/db_connection.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/server_clock.h"
#include "support/test_database.h"

namespace {

std::unique_ptr<DbConnection> g_db;

void BM_Counters(benchmark::State& state)
{
    const QString vertrag = QStringLiteral("VG00000001");
    const int standort =
        g_db->scalar(QStringLiteral("SELECT StandortID FROM tab_vertraege WHERE Rezept_ID='VG00000001'")).toInt();
    TFrame_Vertrag_Details frame;
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&] { frame.LoadLeistungen(vertrag, standort); });
    state.counters["rows"] = frame.ADOQuery_Vertrag_Details().recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_Counters)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv,
        [] {
            const QString database = LargeProvider::Ensure();
            g_db = std::make_unique<DbConnection>(QStringLiteral("bench_contract_counters"));
            g_db->open(TestServerParams(database));
            DbConnection::setMain(g_db.get());
            SetServerClock(*g_db, QDateTime(LargeProvider::Day(), QTime(19, 45)));
        },
        [] {
            DbConnection::setMain(nullptr);
            g_db.reset();
        });
}
