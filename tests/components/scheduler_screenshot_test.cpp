// Renders the scheduler in every view and orientation with a week of appointments and checks
// that a box stands in its day's column (or row) from its hour's line on, as the page picture
// draws them. With MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept as
// docs/scheduler-<view>.png for review.
#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>
#include <vector>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_page.h"
#include "support/test_environment.h"

namespace {

struct Sample {
    int dayOffset; // from Monday
    const char* start;
    const char* end;
    const char* title;
    const char* text;
    const char* source;
    bool locked;
};

// A week around Good Friday 2024 with overlapping appointments, a series and a locked course.
const Sample kSamples[] = {
    {0, "08:00", "09:30", "Rückenschule", "Halle 1, Gruppe A", "ST", false},
    {0, "08:30", "09:00", "Telefonat Krankenkasse", "", "KA", false},
    {0, "09:00", "10:00", "Wassergymnastik", "Bad Süd", "KT", true},
    {1, "07:30", "08:15", "Frühsport", "", "KA", false},
    {1, "10:00", "12:00", "Funktionstraining", "Gruppe B mit neuen Teilnehmern", "ST", false},
    {2, "09:00", "10:30", "Teamsitzung", "Raum 3", "KA", false},
    {2, "09:15", "10:00", "Einweisung", "", "KA", false},
    {2, "09:30", "11:00", "Reha-Sport Herz", "Halle 2", "KT", true},
    {3, "11:00", "12:00", "Kursplanung", "", "KA", false},
    {3, "12:00", "13:00", "Mittagspause", "", "KA", false},
    {4, "10:00", "11:00", "Karfreitag: geschlossen", "", "KA", false},
    {5, "09:00", "10:00", "Lauftreff", "Stadtpark", "ST", false},
};

void loadSamples(TZorvDevScheduler& scheduler, const QDate& monday)
{
    scheduler.ClearTermine();
    // As the hosts do: only the appointments of the dates shown.
    const QDate first = scheduler.GetFirstVisibleDate().date();
    const QDate last = scheduler.GetLastVisibleDate().date();
    int n = 0;
    for (const Sample& s : kSamples) {
        ++n;
        if (monday.addDays(s.dayOffset) < first || monday.addDays(s.dayOffset) > last)
            continue;
        auto data = std::make_unique<TZorvDevTerminData>();
        data->TerminID = QStringLiteral("T%1").arg(n);
        data->SourceID = QString::fromLatin1(s.source);
        data->Datum = monday.addDays(s.dayOffset);
        data->ZeitStart = QTime::fromString(QString::fromLatin1(s.start), QStringLiteral("hh:mm"));
        data->ZeitEnde = QTime::fromString(QString::fromLatin1(s.end), QStringLiteral("hh:mm"));
        data->Bezeichnung = QString::fromUtf8(s.title);
        data->Beschreibung = QString::fromUtf8(s.text);
        TZorvDevSchedulerItem* box = scheduler.AddTermin(std::move(data), false);
        box->SetLocked(s.locked);
        if (n == 5)
            box->SetIsSerieEx(true);
    }
    scheduler.ArrangeTermine();
}

// Where the page picture has the hour-line colour (#939496, also the day separators) along
// one row (`vertical` false) or column of pixels.
std::vector<int> linesAlong(const QImage& picture, bool vertical, int at)
{
    const QColor hourLine(0x93, 0x94, 0x96);
    std::vector<int> found;
    const int length = vertical ? picture.height() : picture.width();
    for (int i = 0; i < length; ++i) {
        if (picture.pixelColor(vertical ? at : i, vertical ? i : at) == hourLine)
            found.push_back(i);
    }
    return found;
}

} // namespace

TEST(SchedulerScreenshot, EveryViewPutsTheBoxInItsDayFromItsHour)
{
    const QDate thursday(2024, 3, 28);
    SetCalendarClock([&] { return QDateTime(thursday, QTime(9, 40)); });
    TZorvDevScheduler scheduler;
    scheduler.resize(820, 560);
    scheduler.show();
    QApplication::processEvents();
    scheduler.SetSchedulerDate(thursday);

    // The day views show Monday with "Wassergymnastik" (T3), the others Wednesday 27 March
    // with "Teamsitzung" (T6); both start at 09:00.
    const struct {
        const char* name;
        TZorvDevSchedulerType type;
        TZorvDevSchedulerViewMode mode;
        const char* terminId;
        int day; // column or row of the day, from 0
    } views[] = {
        {"day", stCalendar, smDay, "T3", 0},
        {"workweek", stCalendar, smWorkWeek, "T6", 2},
        {"week", stCalendar, smCompleteWeek, "T6", 2},
        {"month", stCalendar, smMonth, "T6", 26},
        {"planner-day", stPlaner, smDay, "T3", 0},
        {"planner-workweek", stPlaner, smWorkWeek, "T6", 2},
        {"planner-week", stPlaner, smCompleteWeek, "T6", 2},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        scheduler.SetSchedulerType(v.type);
        scheduler.SetViewMode(v.mode);
        scheduler.SetSchedulerDate(v.mode == smDay ? QDate(2024, 3, 25) : thursday);
        loadSamples(scheduler, QDate(2024, 3, 25));
        scheduler.ScrollToHour(7);
        scheduler.UpdateStashInfo();
        QApplication::processEvents();
        EXPECT_EQ(scheduler.ViewMode(), v.mode);

        const TZorvDevSchedulerItem* box = scheduler.FindTermin(QString::fromLatin1(v.terminId), 0);
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isHidden());
        const QImage& picture = scheduler.Page()->Picture();
        const bool columns = v.type == stCalendar;
        const int step = scheduler.TimeHourStep();
        // Day separators, read across the days half an hour after 09:00 (no time line there);
        // the last day ends at the page's edge at the latest.
        std::vector<int> days = linesAlong(picture, !columns, 9 * step + step / 2 + 1);
        days.push_back(columns ? picture.width() : picture.height());
        ASSERT_GT(days.size(), static_cast<size_t>(v.day + 1));
        EXPECT_EQ(days.front(), 40);
        const int dayStart = days[static_cast<size_t>(v.day)], dayEnd = days[static_cast<size_t>(v.day) + 1];
        // Hour lines, read along the time axis inside that day: the ninth is 09:00.
        const std::vector<int> hours = linesAlong(picture, columns, dayStart + 2);
        ASSERT_GE(hours.size(), 9u);
        const int nine = hours[8];

        const QRect r = box->geometry();
        const int across = columns ? r.left() : r.top(), acrossEnd = columns ? r.right() : r.bottom();
        EXPECT_GT(across, dayStart);
        EXPECT_LT(acrossEnd, dayEnd);
        EXPECT_EQ(columns ? r.top() : r.left(), nine);

        KeepScreenshot(scheduler.grab().toImage(), QStringLiteral("scheduler-%1.png").arg(QString::fromLatin1(v.name)));
    }
    SetCalendarClock({});
}
