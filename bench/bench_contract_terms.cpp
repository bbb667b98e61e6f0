// The daily contract checks of the first login of a day on the large provider's 15,000 contracts
// with their run-time rows (support/large_provider.h): 300 contracts the term rules change (100
// pauses begin, 100 notice deadlines prolong, 100 ends pass), 3,000 candidates of the term pass
// without a change (every fifth prolongs itself yearly) and 3,000 contracts bound to a
// prescription, 50 of them cancelled. The floor is the statements of the two passes run alone on the
// contracts set back as before them. Needs the server of scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>

#include "contracts/terms/laufzeit_checks.h"
#include "data/core/db_connection.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/server_clock.h"

namespace {

DbConnection* g_db = nullptr;

void BM_DailyContractChecks(benchmark::State& state)
{
    const QString changed = QStringLiteral(" AND (Rezept_ID BETWEEN 'VG00001001' AND 'VG00001300' OR Rezept_ID "
                                           "BETWEEN 'VG00012001' AND 'VG00012050')");
    const auto reset = [] { LargeProvider::ResetContractTerms(*g_db); };
    StatementFloor floor(state);
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        const qint64 before = DbConnection::statementCount();
        int unberuehrt = 0;
        bool ok = false;
        {
            const auto recording = floor.record();
            unberuehrt = static_cast<int>(CheckVertraegeEndetMitVO(*g_db, {}).size());
            ok = CheckVertraegeLaufzeit(*g_db, {});
        }
        state.counters["statements"] = static_cast<double>(DbConnection::statementCount() - before);
        state.PauseTiming();
        const int rows = g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM tab_vertraege_laufzeit WHERE "
                                                     "Laufzeit_ID = 2 AND Vertrag_ID BETWEEN 'VG00001001' AND "
                                                     "'VG00001300'"))
                             .toInt();
        const int ended =
            g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM tab_vertraege WHERE istFertig = 1") + changed).toInt();
        state.counters["changed"] = rows;
        state.counters["ended"] = ended;
        if (!ok || unberuehrt != 0 || rows != 300 || ended != 150)
            state.SkipWithError("the checks did not change what they should");
        reset();
        state.ResumeTiming();
        floor.measure();
    }
    // The provider stays as made for the other benchmarks.
    LargeProvider::ResetContractTerms(*g_db);
}
BENCHMARK(BM_DailyContractChecks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnLargeProvider(argc, argv, [](DbConnection* db) {
        if (db)
            SetServerClock(*db, QDateTime(LargeProvider::Day(), QTime(7, 30)));
        g_db = db;
    });
}
