// Renders the scheduler in every view and orientation and, when MOVANTA_WRITE_SCREENSHOTS=1,
// keeps each picture as docs/scheduler-<view>.png for review. The pictures are looked at,
// never compared by pixels.
#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"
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

} // namespace

TEST(SchedulerScreenshot, EveryViewRenders)
{
    const QDate thursday(2024, 3, 28);
    SetCalendarClock([&] { return QDateTime(thursday, QTime(9, 40)); });
    TZorvDevScheduler scheduler;
    scheduler.resize(820, 560);
    scheduler.show();
    QApplication::processEvents();
    scheduler.SetSchedulerDate(thursday);

    const struct {
        const char* name;
        TZorvDevSchedulerType type;
        TZorvDevSchedulerViewMode mode;
    } views[] = {
        {"day", stCalendar, smDay},
        {"workweek", stCalendar, smWorkWeek},
        {"week", stCalendar, smCompleteWeek},
        {"month", stCalendar, smMonth},
        {"planner-day", stPlaner, smDay},
        {"planner-workweek", stPlaner, smWorkWeek},
        {"planner-week", stPlaner, smCompleteWeek},
    };
    const bool write = qEnvironmentVariable("MOVANTA_WRITE_SCREENSHOTS") == QLatin1String("1");
    for (const auto& v : views) {
        scheduler.SetSchedulerType(v.type);
        scheduler.SetViewMode(v.mode);
        scheduler.SetSchedulerDate(v.mode == smDay ? QDate(2024, 3, 25) : thursday);
        loadSamples(scheduler, QDate(2024, 3, 25));
        scheduler.ScrollToHour(7);
        scheduler.UpdateStashInfo();
        QApplication::processEvents();

        EXPECT_EQ(scheduler.ViewMode(), v.mode) << v.name;
        int shown = 0;
        for (const TZorvDevSchedulerItem* box : scheduler.Termine())
            shown += box->isHidden() ? 0 : 1;
        EXPECT_GT(shown, 0) << v.name;

        const QImage image = scheduler.grab().toImage();
        ASSERT_FALSE(image.isNull());
        if (write) {
            const QString path =
                QDir(SourceDir()).filePath(QStringLiteral("docs/scheduler-%1.png").arg(QString::fromLatin1(v.name)));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
    }
    SetCalendarClock({});
}
