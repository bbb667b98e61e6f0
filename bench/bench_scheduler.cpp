// A full week with 2,000 appointments: laying them out side by side and painting the scheduler
// offscreen must stay under 50 ms (see docs/scheduler.md). The floors are the bare work: the
// appointments sorted by std::sort for the layout, the boxes in view painted plainly for the paint.
#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <tuple>
#include <vector>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_page.h"
#include "support/bench_main.h"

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

// Through the window's backing store, as the screen gets it. The page in view is marked dirty
// too: the window's repaint alone leaves the page and its boxes out.
void paint(TZorvDevScheduler& scheduler)
{
    scheduler.Page()->update();
    QApplication::sendPostedEvents();
    scheduler.repaint();
}

// The floor of a layout: the appointments' days and times sorted by std::sort.
using Slot = std::tuple<QDate, QTime, QTime>;

std::vector<Slot> slotsOf(const TZorvDevScheduler& scheduler)
{
    std::vector<Slot> slots;
    for (const TZorvDevSchedulerItem* item : scheduler.Termine())
        slots.emplace_back(item->TerminData()->Datum, item->TerminData()->ZeitStart, item->TerminData()->ZeitEnde);
    return slots;
}

void sortBare(const std::vector<Slot>& slots)
{
    std::vector<Slot> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
}

// The floor of a paint: the page's background in view and each box in view filled and framed at
// its place, with the title it showed (none where there was no room), into an image of the part
// in view that is kept, as the window's backing store is.
void paintBare(const TZorvDevScheduler& scheduler, QImage& image)
{
    const TZorvDevSchedulerPage& page = *scheduler.Page();
    const QRect view = page.visibleRegion().boundingRect();
    if (image.size() != view.size())
        image = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.translate(-view.topLeft());
    painter.drawImage(view.topLeft(), page.Picture(), view);
    for (const TZorvDevSchedulerItem* item : scheduler.Termine()) {
        const QRect box = item->geometry();
        if (item->isHidden() || !box.intersects(view))
            continue;
        painter.fillRect(box, item->BaseColor());
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (!item->HeaderText().isEmpty())
            painter.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, item->HeaderText());
    }
}

// The floor of layout and paint.
void arrangeAndPaintBare(const std::vector<Slot>& slots, const TZorvDevScheduler& scheduler, QImage& image)
{
    sortBare(slots);
    paintBare(scheduler, image);
}

void BM_ArrangeWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    const std::vector<Slot> slots = slotsOf(scheduler);
    Floor floor(state);
    for (auto _ : state) {
        arrange(scheduler);
        floor.measure([&slots] { sortBare(slots); });
    }
}
BENCHMARK(BM_ArrangeWeek)->Unit(benchmark::kMillisecond);

void BM_PaintWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    Floor floor(state);
    QImage image;
    for (auto _ : state) {
        paint(scheduler);
        floor.measure([&] { paintBare(scheduler, image); });
    }
}
BENCHMARK(BM_PaintWeek)->Unit(benchmark::kMillisecond);

// The goal: layout and paint together under 50 ms.
void BM_ArrangeAndPaintWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    const std::vector<Slot> slots = slotsOf(scheduler);
    Floor floor(state);
    QImage image;
    for (auto _ : state) {
        arrange(scheduler);
        paint(scheduler);
        floor.measure([&] { arrangeAndPaintBare(slots, scheduler, image); });
    }
    state.counters["appointments"] = double(scheduler.Termine().size());
}
BENCHMARK(BM_ArrangeAndPaintWeek)->Unit(benchmark::kMillisecond);

// What a host's reload costs on top: clearing, handing over 2,000 new appointments, layout, paint.
// Its floor is that of layout and paint: making the appointments has none of its own.
void BM_ReloadWeek(benchmark::State& state)
{
    TZorvDevScheduler& scheduler = week();
    const std::vector<Slot> slots = slotsOf(scheduler);
    Floor floor(state);
    QImage image;
    for (auto _ : state) {
        loadWeek(scheduler);
        scheduler.ArrangeTermine();
        paint(scheduler);
        floor.measure([&] { arrangeAndPaintBare(slots, scheduler, image); });
    }
}
BENCHMARK(BM_ReloadWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv, [] {}, [] { g_week.reset(); });
}
