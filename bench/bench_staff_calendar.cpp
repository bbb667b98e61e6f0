// The staff calendar on the large provider of support/large_provider.h: the calendars of 30
// employees over three years (90,000 single appointments, 300 series segments, 1,500 removed
// positions). The month view of all 30 calendars: the one list statement with its generated
// occurrences, the scheduler items, their layout and the painting of the shown scheduler. The
// floor is the statement run alone (support/plain_query.h). Needs the server of scripts/db-server
// (see docs/performance.md).
#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_page.h"
#include "data/core/db_connection.h"
#include "shell/frames/frame_registry.h"
#include "shell/window/main_window_services.h"
#include "staff/calendar/calendar_frame.h"
#include "staff/calendar/calendar_tree.h"
#include "staff/staff_library.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/shell/test_main_window.h"

namespace {

std::unique_ptr<TestMainWindow> g_window;

void setUp()
{
    const QString database = LargeProvider::Ensure();
    g_window = std::make_unique<TestMainWindow>(1, QStringLiteral("admin"));
    g_window->user.IstAdmin = true;
    g_window->connectTo(database);
    g_window->addCalendarTree();
    g_window->dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1 10:00:00')")
                                           .arg(LargeProvider::Day().toString(Qt::ISODate)));
    (void)g_window->helper->ServerNow(true);
    SetMainWindow(g_window.get());
    RegisterStaffLibrary();
}

// The month of Day() with every calendar chosen: statement, items, layout and paint.
void BM_MonthOfAllCalendars(benchmark::State& state)
{
    std::unique_ptr<TFRAME_DEFAULT> created =
        FrameRegistry::instance().create(TFRAME_Kalender_MA::StaticClassName(), nullptr);
    auto* frame = qobject_cast<TFRAME_Kalender_MA*>(created.get());
    frame->resize(1280, 800);
    frame->show();
    frame->ExtRefresh()->trigger();
    frame->SetViewMode(smMonth);
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    for (const auto& entry : frame->Tree()->CalendarEntries())
        entry->Checked = true;
    QApplication::processEvents();
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&] {
            frame->LoadTermine();
            scheduler.Page()->update();
            QApplication::sendPostedEvents();
            scheduler.repaint();
        });
    }
    state.counters["calendars"] = static_cast<double>(frame->Tree()->CalendarEntries().size());
    state.counters["items"] = static_cast<double>(scheduler.Termine().size());
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_MonthOfAllCalendars)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, setUp, [] {
        SetMainWindow(nullptr);
        g_window.reset();
    });
}
