// A full week with 2,000 appointments: laying them out side by side and painting the scheduler
// offscreen must stay under 50 ms (see docs/scheduler.md).
#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <memory>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"

namespace {

constexpr int AppointmentCount = 2000;
const QDate Monday(2024, 3, 11);

// Appointments between 07:00 and 19:00 on all seven days, 15 minutes to 2 hours long, many of
// them overlapping: the worst a busy week of a large location can bring.
void loadWeek(TZorvDevScheduler& scheduler)
{
    QRandomGenerator rng(20240311);
    static const char* titles[] = {
        "Rückenschule", "Funktionstraining Wasser", "Reha-Sport Herz", "Einweisung", "Teamsitzung", "Lauftreff"};
    scheduler.ClearTermine();
    for (int i = 0; i < AppointmentCount; ++i) {
        auto data = std::make_unique<TZorvDevTerminData>();
        data->TerminID = QStringLiteral("T%1").arg(i, 8, 10, QLatin1Char('0'));
        data->Datum = Monday.addDays(i % 7);
        const int start = 7 * 60 + int(rng.bounded(12 * 12)) * 5;
        const int length = 15 + int(rng.bounded(22)) * 5;
        data->ZeitStart = QTime(0, 0).addSecs(start * 60);
        data->ZeitEnde = QTime(0, 0).addSecs(qMin(start + length, 23 * 60 + 55) * 60);
        data->Bezeichnung = QString::fromUtf8(titles[i % 6]);
        data->Beschreibung = QStringLiteral("Halle %1").arg(i % 4 + 1);
        data->SourceID = i % 5 == 0 ? QStringLiteral("ST") : QStringLiteral("KA");
        scheduler.AddTermin(std::move(data), false);
    }
}

std::unique_ptr<TZorvDevScheduler> g_week;

TZorvDevScheduler& week()
{
    if (!g_week) {
        SetCalendarClock([] { return QDateTime(Monday.addDays(2), QTime(12, 0)); });
        g_week = std::make_unique<TZorvDevScheduler>();
        g_week->resize(1200, 800);
        g_week->show();
        QApplication::processEvents();
        g_week->SetSchedulerDate(Monday.addDays(2));
        g_week->ScrollToHour(8);
        loadWeek(*g_week);
        g_week->ArrangeTermine();
        QApplication::processEvents();
    }
    return *g_week;
}

// A different margin moves every box, so each round lays the whole week out anew.
void arrange(TZorvDevScheduler& scheduler)
{
    scheduler.SetColMarginWidth(scheduler.ColMarginWidth() == 3 ? 4 : 3);
    scheduler.ArrangeTermine();
}

// Through the window's backing store, as the screen gets it.
void paint(TZorvDevScheduler& scheduler)
{
    QApplication::sendPostedEvents();
    scheduler.repaint();
}

void BM_ArrangeWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    for (auto _ : state)
        arrange(scheduler);
}
BENCHMARK(BM_ArrangeWeek)->Unit(benchmark::kMillisecond);

void BM_PaintWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    for (auto _ : state)
        paint(scheduler);
}
BENCHMARK(BM_PaintWeek)->Unit(benchmark::kMillisecond);

// The goal: layout and paint together under 50 ms.
void BM_ArrangeAndPaintWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    for (auto _ : state) {
        arrange(scheduler);
        paint(scheduler);
    }
    state.counters["appointments"] = double(scheduler.Termine().size());
}
BENCHMARK(BM_ArrangeAndPaintWeek)->Unit(benchmark::kMillisecond);

// What a host's reload costs on top: clearing, handing over 2,000 new appointments, layout, paint.
void BM_ReloadWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    for (auto _ : state) {
        loadWeek(scheduler);
        scheduler.ArrangeTermine();
        paint(scheduler);
    }
}
BENCHMARK(BM_ReloadWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_week.reset();
    return 0;
}
