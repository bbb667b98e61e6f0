// The day list on the large provider of support/large_provider.h: 400 visits on the day at Mitte
// among 3 million. Each benchmark's floor is its own statements run alone (support/plain_query.h).
// Needs the server of scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>
#include <memory>

#include "attendance/attendance_test_support.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/history/visit_history_dialog.h"
#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_writers.h"
#include "data/session/global_lookup.h"
#include "shell/window/main_window_services.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {

struct Desk {
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<TDM_GlobalLookup> lookup;
    std::unique_ptr<DbConnection> workstation; // another desk checking customers in
    std::unique_ptr<TFRAME_TAGESLISTE> list;
};
Desk* g_desk = nullptr;

// The visits at Mitte from 19:45 of the day on (none of the provider's) go through the program's
// delete, which counts them off their months and refreshes their prescriptions' summaries, with
// their day-list rows; the month rows they made go with them.
void takeBackEveningVisits(DbConnection& db)
{
    const SqlRows visits =
        db.select(QStringLiteral("SELECT Verlauf_ID, RKV_ID FROM tab_besuchsverlauf WHERE StandortID=1 AND Datum>=?"),
                  {QDateTime(LargeProvider::Day(), QTime(19, 45))});
    QStringList ids;
    QStringList records;
    for (const QVariantList& row : visits.rows) {
        ids << u'\'' + row.value(0).toString() + u'\'';
        records << row.value(1).toString();
    }
    if (ids.isEmpty())
        return;
    if (!DeleteVisits(ids.join(u','), 1, dvVerlaufIdList))
        throw DataError(QStringLiteral("Besuche nicht gelöscht"));
    LargeProvider::DropEmptyVisitMonths(db, records);
}

std::unique_ptr<Desk> setUp()
{
    const QString database = LargeProvider::Ensure();
    auto desk = std::make_unique<Desk>();
    desk->window = MakeAttendanceWindow();
    desk->lookup = OpenBenchDesk(*desk->window, database, QDateTime(LargeProvider::Day(), QTime(19, 45)));
    desk->workstation = std::make_unique<DbConnection>(QStringLiteral("bench_daylist_desk"));
    desk->workstation->open(TestServerParams(database));
    // Visits of earlier runs that ended early go again.
    takeBackEveningVisits(*desk->workstation);
    desk->workstation->execute(QStringLiteral("DELETE FROM tab_tagesliste WHERE Standort_ID=1 AND Verlauf_ID NOT IN "
                                              "(SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE StandortID=1)"));
    desk->list = std::make_unique<TFRAME_TAGESLISTE>(nullptr);
    desk->list->resize(1300, 800);
    desk->list->AfterConstruction();
    return desk;
}

// A full load (F5): the rows of the day, then the details of the last row.
void BM_FullLoad(benchmark::State& state)
{
    TFRAME_TAGESLISTE& list = *g_desk->list;
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&list] { list.LoadDayList(true); });
    state.counters["rows"] = list.ClientDataSet_Tagesliste().recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

// A check-in at another desk, then the list reads what is new (rows, their day-list row, the
// details of the last row). Run again, the statements read the same new visit, and the day-list
// row's write updates it.
void BM_IncrementalLoadAfterCheckIn(benchmark::State& state)
{
    TFRAME_TAGESLISTE& list = *g_desk->list;
    list.LoadDayList(true);
    StatementFloor floor(state);
    int customer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        customer += 5; // customers of Mitte
        const QString rezept = QStringLiteral("RR%1").arg(customer + 1, 8, 10, QLatin1Char('0'));
        const QDateTime at(LargeProvider::Day(), QTime(19, 45).addSecs(customer));
        if (!DbInsertVisit(*g_desk->workstation, rezept, 1, 2, at, QString(), QString()))
            state.SkipWithError("Besuch nicht geschrieben");
        state.ResumeTiming();
        floor.run([&list, customer] {
            list.NotifyCheckIn(QStringLiteral("KN%1").arg(customer + 1, 8, 10, QLatin1Char('0')), 1);
        });
    }
    state.counters["rows"] = list.ClientDataSet_Tagesliste().recordCount();
    state.counters["statements"] = floor.statements();
    takeBackEveningVisits(*g_desk->workstation);
}
BENCHMARK(BM_IncrementalLoadAfterCheckIn)->Unit(benchmark::kMillisecond)->Iterations(20);

// The lockers offered for an open row: the lockers in use on the day, filtered in memory.
void BM_LockerList(benchmark::State& state)
{
    TFRAME_TAGESLISTE& list = *g_desk->list;
    list.LoadDayList(true);
    Dataset& rows = list.ClientDataSet_Tagesliste();
    rows.first();
    while (!rows.eof() && rows.fieldByName(QStringLiteral("Ausgecheckt")).asInteger() != 0)
        rows.next();
    TZorvDevDbGrid* grid = list.ZorvDevDbGrid_Tagesliste();
    grid->SetSelectedIndex(grid->Columns().FindByField(QStringLiteral("Schrank_ID"))->Index());
    StatementFloor floor(state);
    int free = 0;
    for (auto _ : state) {
        floor.run([&] {
            if (!list.UpdateEditOptions(false))
                state.SkipWithError("keine Auswahl möglich");
            free = static_cast<int>(list.SchraenkeFiltern().size());
        });
    }
    state.counters["free"] = free;
}
BENCHMARK(BM_LockerList)->Unit(benchmark::kMillisecond)->Iterations(50);

// The visit history of a regular with 300 visits.
void BM_HistoryOf300Visits(benchmark::State& state)
{
    StatementFloor floor(state);
    int rows = 0;
    for (auto _ : state) {
        floor.run([&state, &rows] {
            TForm_Besuchshistorie history(nullptr, QStringLiteral("KN00000001"), 1);
            if (!history.LoadHistory())
                state.SkipWithError("Historie nicht geladen");
            rows = history.ADOQueryTL().recordCount();
        });
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_HistoryOf300Visits)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<Desk> desk;
    return RunBenchmarks(
        argc, argv,
        [&desk] {
            desk = setUp();
            g_desk = desk.get();
        },
        [&desk] {
            desk->list.reset();
            SetMainWindow(nullptr);
        });
}
