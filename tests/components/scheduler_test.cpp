// The scheduler's rules without the mouse: snapping, the pixel rule, side-by-side lanes, view
// modes and their dates, placing, finding, selecting and deleting boxes, the days bar texts and
// the special days, the colour of a box by time, messages and the series question.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_controls.h"
#include "components/scheduler/scheduler_dialogs.h"
#include "components/scheduler/scheduler_holidays.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_lanes.h"
#include "components/scheduler/scheduler_marks.h"
#include "components/scheduler/scheduler_page.h"
#include "event_log.h"
#include "support/preset_dialogs.h"

namespace {

// A Wednesday in mid-month, so the expected week runs from Monday 11 to Sunday 17 March and the
// month view starts well before it. Moving this date breaks the literal dates, week numbers and
// column indexes used below.
const QDate kWeek11Wednesday(2024, 3, 13); // ISO week 11

// Builds one appointment whose title is derived from its id. Id and series position together form
// the key that FindTermin looks up, so boxes of one series share the id and differ only in pos.
std::unique_ptr<TZorvDevTerminData> termin(const QString& id, const QDate& day, QTime start, QTime end, int pos = 0)
{
    auto data = std::make_unique<TZorvDevTerminData>();
    data->TerminID = id;
    data->SeriePos = pos;
    data->Datum = day;
    data->ZeitStart = start;
    data->ZeitEnde = end;
    data->Bezeichnung = QStringLiteral("Termin ") + id;
    return data;
}

// Gives a test a shown scheduler of fixed size and a clock stopped at noon. The pixel literals in
// the tests depend on the 800 by 600 size, the time-dependent results on the clock.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is replaced before the scheduler is built, so that whatever the scheduler
        // reads during construction already sees the fixed day.
        SetCalendarClock([] { return QDateTime(kWeek11Wednesday, QTime(12, 0)); });
        scheduler = std::make_unique<TZorvDevScheduler>();
        scheduler->resize(800, 600);
        scheduler->show();
        // Delivers the pending show and resize events, so that the page is laid out at its real
        // size before a date is set and widths are measured.
        QApplication::processEvents();
        scheduler->SetSchedulerDate(kWeek11Wednesday);
    }
    void TearDown() override
    {
        // The scheduler goes first, while the fixed clock is still in place. The clock outlives a
        // single test, so leaving it set would leak this date into later ones.
        scheduler.reset();
        SetCalendarClock({});
    }

    // The returned pointer is borrowed: the scheduler keeps the box, and the pointer must not be
    // used once DeleteTermin or ClearTermine has removed it and events have run.
    TZorvDevSchedulerItem* add(const QString& id, const QDate& day, QTime start, QTime end, int pos = 0)
    {
        return scheduler->AddTermin(termin(id, day, start, end, pos), true);
    }

    // Usable width of the page along the day axis before it is cut to whole days.
    int usableWidth() const
    {
        // The 41 px are the offset of the first day column from the page edge, the same 41 that
        // appears in the expected box positions. With a box 800 px wide and a bar of 16 px this
        // gives 743.
        return scheduler->ScrollBox()->width() - scheduler->ScrollBox()->VerticalBarWidth() - 41;
    }

    std::unique_ptr<TZorvDevScheduler> scheduler;
};

// Minutes go to the nearest multiple of five, but 58 and 59 stay at 55 instead of moving to the
// next hour. So 10:58 becomes 10:55, and 23:58 can't run into the next day.
TEST(SchedulerSnap, FiveMinuteRule)
{
    const struct {
        int hour, minute;
        QTime expected;
    } cases[] = {
        {10, 57, QTime(10, 55)}, {10, 58, QTime(10, 55)}, {10, 59, QTime(10, 55)}, // no carry into the next hour
        {23, 58, QTime(23, 55)}, {10, 2, QTime(10, 0)},   {10, 3, QTime(10, 5)},
        {8, 12, QTime(8, 10)},   {8, 13, QTime(8, 15)},   {24, 10, QTime(23, 10)}, // hour capped
        {0, 0, QTime(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapHourMinute(c.hour, c.minute), c.expected) << c.hour << ":" << c.minute;
    // A negative hour has no snapped time, unlike hour 24, which is capped to 23. Callers have to
    // check the optional before using it.
    EXPECT_FALSE(SnapHourMinute(-1, 10).has_value());

    TZorvDevScheduler scheduler;
    QTime snapped;
    // The result comes back through the first argument and the seconds are dropped: 14:37:45
    // counts as minute 37 and becomes 14:35. An invalid time is reported by the return value.
    ASSERT_TRUE(scheduler.SnapTime(snapped, QTime(14, 37, 45)));
    EXPECT_EQ(snapped, QTime(14, 35));
    EXPECT_FALSE(scheduler.SnapTime(snapped, QTime()));
}

// Time to pixel is hour times step plus minute times step div 60, so 10:30 at 80 px gives 800 + 40
// = 840. The way back also snaps: 841 is hour 10 with 41 px left, 41 * 60 div 80 = 30 minutes.
TEST(SchedulerSnap, PixelRule)
{
    EXPECT_EQ(TimeToPixel(QTime(10, 30), 80), 840);
    EXPECT_EQ(TimeToPixel(QTime(0, 59), 80), 78); // 59 * 80 div 60
    EXPECT_EQ(TimeToPixel(QTime(9, 7), 60), 547);
    EXPECT_EQ(PixelToSnappedTime(841, 80), QTime(10, 30));
    // The last pixel of a day of 24 * 80 = 1920 px: hour 23 with 79 px left is minute 59, which
    // snaps down to 55.
    EXPECT_EQ(PixelToSnappedTime(1919, 80), QTime(23, 55));
    EXPECT_EQ(PixelToSnappedTime(2000, 80), QTime(23, 0)); // past the axis: the hour is capped, not the minute
    EXPECT_FALSE(PixelToSnappedTime(-1, 80).has_value());
}

// Checks lane number, left edge and width for groups of overlapping appointments. A left edge is
// the lane number times the lane width; a lane with an occupied neighbour to its right gives up
// one pixel as a gap, while the last lane keeps its full width.
TEST(SchedulerLanes, TableOfOverlaps)
{
    // Column 104 px wide, margin 3: the lanes share 100 px.
    const int c = 104;
    // Integer division gives 50 px for two lanes and 33 px for three. Three lanes therefore start
    // at 0, 33 and 66, and end at 99, one pixel short of the shared 100.
    const int w2 = (c - 4) / 2, w3 = (c - 4) / 3;
    struct Entry {
        const char* start;
        const char* end;
        int lane, left, width;
    };
    // Entries are listed in input order, which need not be the layout order. In the last case the
    // entry listed first gets lane 1, because the shorter one with the same start is placed before
    // it.
    const struct {
        const char* name;
        std::vector<Entry> entries;
    } cases[] = {
        {"touching appointments share lane 0 at full width",
         {{"09:00", "10:00", 0, 0, c - 4}, {"10:00", "11:00", 0, 0, c - 4}}},
        {"overlap opens a second lane; the first stays narrow",
         {{"09:00", "10:30", 0, 0, w2 - 1}, {"10:00", "11:00", 1, w2, w2}}},
        {"a later appointment of lane 0 is widened when lane 1 is free beside it",
         {{"08:00", "09:00", 0, 0, w2 - 1}, {"08:30", "09:30", 1, w2, w2}, {"10:00", "11:00", 0, 0, c - 4}}},
        {"one that starts when its lane's last one ends stays in that lane",
         {{"08:00", "12:00", 0, 0, w2 - 1}, {"09:00", "10:00", 1, w2, w2}, {"10:00", "11:00", 1, w2, w2}}},
        {"a lane-1 member takes half the column when lane 2 is free beside it",
         {{"08:00", "12:00", 0, 0, w3 - 1},
          {"08:30", "09:00", 1, w3, w3 - 1},
          {"08:45", "09:30", 2, 2 * w3, w3},
          {"10:00", "11:00", 1, w3, (c - 4) / 2}}},
        {"same start: the shorter one comes first",
         {{"08:00", "11:00", 1, w3, w3 - 1},
          {"08:00", "09:00", 0, 0, w3 - 1},
          {"08:30", "10:00", 2, 2 * w3, w3},
          {"09:00", "09:30", 0, 0, w3 - 1}}},
    };
    for (const auto& tc : cases) {
        // Sized once up front: the group holds pointers into this vector, and growing it later
        // would leave them dangling.
        std::vector<LaneMember> members(tc.entries.size());
        std::vector<LaneMember*> group;
        for (size_t i = 0; i < tc.entries.size(); ++i) {
            LaneMember& m = members[i];
            m.start = QTime::fromString(QString::fromLatin1(tc.entries[i].start), QStringLiteral("hh:mm"));
            m.end = QTime::fromString(QString::fromLatin1(tc.entries[i].end), QStringLiteral("hh:mm"));
            m.timePos = TimeToPixel(m.start, 80);
            // A box is at least 19 px long on the time axis. The shortest entries here last 30
            // minutes, which is 40 px at this step, so the minimum doesn't change the table's
            // results.
            m.timeLen = qMax(TimeToPixel(m.end, 80) - m.timePos, 19);
            m.order = int(i);
            group.push_back(&m);
        }
        // The results are written into the members themselves. They are read back by table index
        // below, so the check does not depend on the order of the pointers in the group.
        LayoutLanes(group, c, 3, 0);
        for (size_t i = 0; i < tc.entries.size(); ++i) {
            EXPECT_EQ(members[i].lane, tc.entries[i].lane) << tc.name << " #" << i;
            EXPECT_EQ(members[i].dayPos, tc.entries[i].left) << tc.name << " #" << i;
            EXPECT_EQ(members[i].dayLen, tc.entries[i].width) << tc.name << " #" << i;
        }
    }
}

// Checks that lanes divide the day axis in both orientations: x and width in the calendar, y and
// height in the planner. The time axis supplies the other two values, so 8:00 is at 640 and 8:30
// at 680.
TEST_F(SchedulerTest, ArrangedBoxesFollowTheLanesInCalendarAndPlanner)
{
    // The day column is 744 px wide: two lanes of (744 - 1 - 3) / 2 = 370 px; the day row of
    // the planner is 524 px high: lanes of 260 px. One hour is 80 px.
    scheduler->SetViewMode(smDay);
    // An assertion rather than an expectation, since the literal rectangles that follow mean
    // nothing with another column width.
    ASSERT_EQ(scheduler->ColWidth(), 744);
    auto* a = add(QStringLiteral("A"), kWeek11Wednesday, QTime(8, 0), QTime(9, 0));
    auto* b = add(QStringLiteral("B"), kWeek11Wednesday, QTime(8, 30), QTime(9, 30));
    auto* other = add(QStringLiteral("X"), kWeek11Wednesday.addDays(1), QTime(8, 0), QTime(9, 0));
    scheduler->ArrangeTermine();

    // Lane 0 starts at the column offset 41 and is 370 - 1 = 369 px wide. Lane 1 starts at 41 +
    // 370 = 411 and keeps the full 370.
    EXPECT_EQ(a->geometry(), QRect(41, 640, 369, 80));
    EXPECT_EQ(b->geometry(), QRect(411, 680, 370, 80));
    EXPECT_EQ(b->Lane(), 1);
    EXPECT_TRUE(other->isHidden()); // not in the day shown
    EXPECT_EQ(a->ResizeOrientation(), roVertical);

    // Changing the type lays the boxes out again by itself; no further ArrangeTermine call is
    // needed. The lanes are now (524 - 4) / 2 = 260 px high, so the second one starts at 41 + 260
    // = 301.
    scheduler->SetSchedulerType(stPlaner);
    ASSERT_EQ(scheduler->ColWidth(), 524);
    EXPECT_EQ(a->geometry(), QRect(640, 41, 80, 259));
    EXPECT_EQ(b->geometry(), QRect(680, 301, 80, 260));
    EXPECT_EQ(a->ResizeOrientation(), roHorizontal);

    // Simple placement: full column, no lanes; a short box keeps the minimum height.
    scheduler->SetSchedulerType(stCalendar);
    // Switching the automatic arrangement off places the boxes again at once. The width is the
    // column less one pixel, 744 - 1 = 743, and overlapping boxes now lie on top of each other.
    scheduler->SetAutoArrangeTermine(false);
    EXPECT_EQ(b->geometry(), QRect(41, 680, 743, 80));
    // Writing to the data does not move the box; PlaceTermin has to be called afterwards. From
    // 8:30 to 8:35 is 686 - 680 = 6 px, so the minimum height applies.
    b->TerminData()->ZeitEnde = QTime(8, 35);
    scheduler->PlaceTermin(b);
    EXPECT_EQ(b->height(), TZorvDevSchedulerItem::MinHeight);
}

// The page is 41 px plus whole day columns. A complete week gets 743 div 7 = 106 px a day and 7 *
// 106 + 41 = 783 in total; March gets 743 div 31 = 23 and 31 * 23 + 41 = 754.
TEST_F(SchedulerTest, ViewModesShowTheirDatesAndColumns)
{
    // 800 px leave 743 px for the days beside the scroll bar and the time axis, cut down to
    // whole days; a single day also takes the line at the right edge.
    ASSERT_EQ(usableWidth(), 743);
    // The last visible moment differs by mode: the day and the work week end at midnight at the
    // start of their last day, the complete week and the month at its last millisecond. Code
    // comparing against it must not assume one form.
    const struct {
        TZorvDevSchedulerViewMode mode;
        QDateTime first, last;
        int pageWidth, colWidth;
    } cases[] = {
        {smDay, QDateTime(kWeek11Wednesday, QTime(0, 0)), QDateTime(kWeek11Wednesday, QTime(0, 0)), 784, 744},
        {smWorkWeek, QDateTime(QDate(2024, 3, 11), QTime(0, 0)), QDateTime(QDate(2024, 3, 15), QTime(0, 0)), 781, 148},
        {smCompleteWeek, QDateTime(QDate(2024, 3, 11), QTime(0, 0)),
         QDateTime(QDate(2024, 3, 17), QTime(23, 59, 59, 999)), 783, 106},
        {smMonth, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)), 754,
         23},
    };
    for (const auto& c : cases) {
        scheduler->SetViewMode(c.mode);
        EXPECT_EQ(scheduler->GetFirstVisibleDate(), c.first) << c.mode;
        EXPECT_EQ(scheduler->GetLastVisibleDate(), c.last) << c.mode;
        EXPECT_EQ(scheduler->Page()->width(), c.pageWidth) << c.mode;
        EXPECT_EQ(scheduler->ColWidth(), c.colWidth) << c.mode;
        EXPECT_EQ(scheduler->Page()->height(), 24 * 80);
    }
}

// A box's column is the number of days from the first visible date: Friday is 4 in a week starting
// on Monday, and the 15th is 14 in the month. Boxes outside the visible dates stay in the
// scheduler but are hidden.
TEST_F(SchedulerTest, BoxesSitInTheirDayColumn)
{
    auto* friday = add(QStringLiteral("F"), QDate(2024, 3, 15), QTime(10, 0), QTime(11, 0));
    auto* nextWeek = add(QStringLiteral("N"), QDate(2024, 3, 18), QTime(10, 0), QTime(11, 0));
    const int c = scheduler->ColWidth();
    EXPECT_EQ(friday->x(), 4 * c + 41);
    // isHidden reports the box's own flag, whereas isVisible would also depend on its parents.
    EXPECT_FALSE(friday->isHidden());
    EXPECT_TRUE(nextWeek->isHidden());

    scheduler->SetViewMode(smMonth);
    EXPECT_EQ(friday->x(), 14 * scheduler->ColWidth() + 41);
    // 18 March lies outside the week but inside the month, so the same box reappears on the change
    // of view without being added again.
    EXPECT_FALSE(nextWeek->isHidden());

    scheduler->SetViewMode(smWorkWeek);
    // Added after the switch, so this also shows that AddTermin itself decides on visibility: the
    // work week ends on Friday and the Sunday box stays hidden.
    auto* sunday = add(QStringLiteral("S"), QDate(2024, 3, 17), QTime(10, 0), QTime(11, 0));
    EXPECT_TRUE(sunday->isHidden());
}

// The scroll position is kept as a time, not as a pixel offset of one scroll bar. That lets it
// survive a change of view and a change of orientation, where the time axis moves from the
// vertical bar to the horizontal one.
TEST_F(SchedulerTest, SwitchingViewsAndOrientationFiresTheEventsAndKeepsTheScrollTime)
{
    std::vector<std::string> log;
    scheduler->OnChangeViewMode = [&](QObject*) { log.push_back("view"); };
    scheduler->OnChangeSchedulerType = [&](QObject*) { log.push_back("type"); };
    scheduler->ScrollToTime(QTime(9, 0));
    // One pixel past the hour line: 9 * 80 + 1 = 721. Reading the position back still gives
    // exactly 9:00.
    EXPECT_EQ(scheduler->ScrollBox()->verticalScrollBar()->value(), 721);
    EXPECT_EQ(scheduler->GetScrollTime(), QTime(9, 0));

    scheduler->SetViewMode(smMonth);
    scheduler->SetViewMode(smMonth); // unchanged: nothing
    EXPECT_EQ(log, EventLog({"view"}));
    EXPECT_EQ(scheduler->GetScrollTime(), QTime(9, 0));

    log.clear();
    // The planner falls back to the complete week before the type change is reported, so listeners
    // receive the view event first and then the type event.
    scheduler->SetSchedulerType(stPlaner); // the planner has no month view
    EXPECT_EQ(scheduler->ViewMode(), smCompleteWeek);
    EXPECT_EQ(log, EventLog({"view", "type"}));
    EXPECT_EQ(scheduler->ScrollBox()->horizontalScrollBar()->value(), 721);
    EXPECT_EQ(scheduler->GetScrollTime(), QTime(9, 0));
    EXPECT_EQ(scheduler->Page()->width(), 24 * 80);
    // In the planner the days run downwards, so the bar's 50 px are now its width instead of its
    // height.
    EXPECT_EQ(scheduler->DaysBar()->width(), 50);

    log.clear();
    // Asking the planner for the month ends in the complete week again, yet the view event fires
    // once. Setting the type it already has adds nothing to the log.
    scheduler->SetViewMode(smMonth);
    EXPECT_EQ(scheduler->ViewMode(), smCompleteWeek);
    scheduler->SetSchedulerType(stPlaner);
    EXPECT_EQ(log, EventLog({"view"}));

    scheduler->ScrollToHour(0);
    EXPECT_EQ(scheduler->GetScrollTime(), QTime(0, 0));
}

// Rejected values are ignored without changing the stored one. The end hour must lie after the
// start and be at most 24; the start hour rejects both -1 and 24.
TEST_F(SchedulerTest, PropertyChecksAndRebuilds)
{
    scheduler->SetWorkHourEnd(24);
    EXPECT_EQ(scheduler->WorkHourEnd(), 24);
    scheduler->SetWorkHourEnd(25);
    scheduler->SetWorkHourEnd(0);
    EXPECT_EQ(scheduler->WorkHourEnd(), 24);
    // Equal to the start hour, which is 6 here, so the working day would be empty.
    scheduler->SetWorkHourEnd(6); // not after the start
    EXPECT_EQ(scheduler->WorkHourEnd(), 24);
    scheduler->SetWorkHourStart(24);
    scheduler->SetWorkHourStart(-1);
    EXPECT_EQ(scheduler->WorkHourStart(), 6);

    auto* box = add(QStringLiteral("A"), kWeek11Wednesday, QTime(10, 0), QTime(11, 0));
    scheduler->SetTimeHourStep(40); // below 60 becomes 60 once the page is built
    EXPECT_EQ(scheduler->TimeHourStep(), 60);
    // The scroll step follows the corrected hour step, not the requested 40: a quarter of 60 px is
    // 15.
    EXPECT_EQ(scheduler->ScrollBox()->ScrollStep(), 15);
    EXPECT_EQ(scheduler->Page()->height(), 24 * 60);
    EXPECT_EQ(box->y(), 600);
    // The box pointer taken before the rebuilds is still valid: existing boxes are moved and
    // resized to the new step, here 10 * 120 = 1200 and one hour of 120 px.
    scheduler->SetTimeHourStep(120);
    EXPECT_EQ(box->y(), 1200);
    EXPECT_EQ(box->height(), 120);
}

// Covers lookup by id and series position, selection by the same pair, and copying of appointment
// data. The two boxes share an id, so an implementation ignoring the position would return the
// wrong one.
TEST_F(SchedulerTest, FindSelectAndSelectionCopy)
{
    auto* first = add(QStringLiteral("S1"), kWeek11Wednesday, QTime(10, 0), QTime(11, 0), 1);
    auto* second = add(QStringLiteral("S1"), kWeek11Wednesday.addDays(1), QTime(10, 0), QTime(11, 0), 2);
    EXPECT_EQ(scheduler->FindTermin(QStringLiteral("S1"), 2), second);
    EXPECT_EQ(scheduler->FindTermin(QStringLiteral("S1"), 1), first);
    EXPECT_EQ(scheduler->FindTermin(QStringLiteral("S1"), 3), nullptr);

    scheduler->SelectTermin(QStringLiteral("S1"), 2);
    EXPECT_TRUE(second->IsItemIndex());
    EXPECT_FALSE(first->IsItemIndex());
    EXPECT_EQ(scheduler->SelectedTerminID(), QStringLiteral("S1"));
    EXPECT_EQ(second->State(), tsNew);

    TZorvDevTerminData target;
    target.SerieTerminID = QStringLiteral("keep");
    // Hits the third column, 5 px in and 2 px below the 9:00 line: y is 722, whose 2 extra pixels
    // are 1 minute and snap back to 9:00. The double click has to come before the selection is
    // read.
    scheduler->PageDblClick(QPoint(41 + 2 * scheduler->ColWidth() + 5, TimeToPixel(QTime(9, 0), 80) + 2));
    scheduler->GetSelectionTerminData(&target);
    EXPECT_EQ(target.SourceID, QStringLiteral("KA"));
    EXPECT_EQ(target.ZeitStart, QTime(9, 0));
    // The target's own SerieTerminID is left alone while the other fields checked here are filled,
    // so a caller may set it beforehand.
    EXPECT_EQ(target.SerieTerminID, QStringLiteral("keep"));

    TZorvDevTerminData copy;
    // Assign copies from the object it is called on into its argument, the reverse of the usual
    // direction. A null target is refused with false.
    EXPECT_TRUE(first->TerminData()->Assign(&copy));
    EXPECT_EQ(copy.SeriePos, 1);
    EXPECT_FALSE(first->TerminData()->Assign(nullptr));
    // Adding nothing yields no box, so a caller that may pass null has to check the result.
    EXPECT_EQ(scheduler->AddTermin(nullptr, true), nullptr);
}

// Follows a deletion through its steps: lock check, question to the host, removal from the list,
// new layout of the day, notification and, later, the freeing of the widget.
TEST_F(SchedulerTest, DeletingAskTheHostAndLaysOutTheDayAgain)
{
    scheduler->SetViewMode(smDay);
    const int c = scheduler->ColWidth();
    auto* a = add(QStringLiteral("A"), kWeek11Wednesday, QTime(9, 0), QTime(10, 30));
    auto* b = add(QStringLiteral("B"), kWeek11Wednesday, QTime(10, 0), QTime(11, 0));
    ASSERT_EQ(a->width(), (c - 4) / 2 - 1);

    std::vector<std::string> log;
    // Captured by reference, so the same handler first refuses and then allows without being
    // replaced.
    bool consent = false;
    scheduler->OnBeforeDeleteTermin = [&](TZorvDevSchedulerItem* item, bool& allow) {
        log.push_back("before " + item->TerminData()->TerminID.toStdString());
        allow = consent;
    };
    scheduler->OnAfterDeleteTermin = [&](const QString& id) { log.push_back("after " + id.toStdString()); };

    // A refusal keeps the box in the list and produces no "after" entry; the log checked further
    // down shows this as two "before B" but only one "after B".
    scheduler->DeleteTermin(b); // refused
    EXPECT_EQ(scheduler->Termine().size(), 2u);
    consent = true;
    // The raw pointer can't tell whether the widget still exists; a QPointer turns null when it is
    // destroyed. This separates leaving the list, which is immediate, from being freed.
    QPointer<TZorvDevSchedulerItem> gone(b);
    scheduler->DeleteTermin(b);
    EXPECT_EQ(log, EventLog({"before B", "before B", "after B"}));
    EXPECT_EQ(scheduler->FindTermin(QStringLiteral("B"), 0), nullptr);
    // Without its neighbour the box grows from 369 px to the full 744 - 4 = 740 without a call to
    // ArrangeTermine.
    EXPECT_EQ(a->width(), c - 4); // alone in its day again
    EXPECT_FALSE(gone.isNull());  // freed once control is back in the event loop
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());

    a->SetLocked(true);
    scheduler->DeleteTermin(a);
    EXPECT_EQ(scheduler->Termine().size(), 1u);
    EXPECT_EQ(log.size(), 3u); // a locked box does not even ask

    // Clearing also takes the box that is still locked; the lock only holds against DeleteTermin.
    scheduler->ClearTermine();
    EXPECT_TRUE(scheduler->Termine().empty());
}

// The title depends on the view mode and is mirrored into the assigned label on each change. The
// month has no single week, so its week caption is empty.
TEST_F(SchedulerTest, DaysBarTitlesWeekAndDisplayControl)
{
    QLabel display;
    scheduler->SetDisplayControl(&display);
    const struct {
        TZorvDevSchedulerViewMode mode;
        const char* title;
        const char* week;
    } cases[] = {
        {smDay, "Tagesansicht", "11. KW"},
        {smWorkWeek, "Montag, 11. März 2024 bis Freitag, 15. März 2024", "11. KW"},
        {smCompleteWeek, "Montag, 11. März 2024 bis Sonntag, 17. März 2024", "11. KW"},
        {smMonth, "März 2024", ""},
    };
    for (const auto& c : cases) {
        scheduler->SetViewMode(c.mode);
        EXPECT_EQ(scheduler->TitleCaption(), QString::fromUtf8(c.title)) << c.mode;
        EXPECT_EQ(scheduler->WeekCaption(), QString::fromUtf8(c.week)) << c.mode;
        EXPECT_EQ(display.text(), QString::fromUtf8(c.title));
        EXPECT_EQ(scheduler->DaysBar()->Bitmap().height(), 50);
    }
}

TEST_F(SchedulerTest, DaysBarColoursTodayHolidaysAndSundays)
{
    // Week of Good Friday 2024 (29 March): holiday colours on Friday and Sunday, today's on Thursday.
    SetCalendarClock([] { return QDateTime(QDate(2024, 3, 28), QTime(12, 0)); });
    // Set after the clock, so that the bar is drawn with the new day as today.
    scheduler->SetSchedulerDate(QDate(2024, 3, 28));
    const QImage bar = scheduler->DaysBar()->Bitmap();
    const int c = scheduler->ColWidth();
    // Samples 3 px left of the cell's right edge at height 45 of 50, away from the cell's text.
    // Days count from 0 for Monday, so index 6 relies on all seven days being shown.
    auto cellColour = [&](int day) { return QColor(bar.pixel(c * day + 41 + c - 3, 45)); };
    // Near the foot of the lower band, so close to the band's end colour.
    auto near = [](const QColor& a, QRgb b) {
        // Up to 11 steps of difference per channel are accepted, because the sample lies just
        // above the end of a colour gradient. Only red, green and blue are compared, so the
        // expected values need no alpha.
        return qAbs(a.red() - qRed(b)) < 12 && qAbs(a.green() - qGreen(b)) < 12 && qAbs(a.blue() - qBlue(b)) < 12;
    };
    EXPECT_TRUE(near(cellColour(3), 0xB3E2B3)) << cellColour(3).name().toStdString(); // Thursday, today
    EXPECT_TRUE(near(cellColour(4), 0xF4DC8C)) << cellColour(4).name().toStdString(); // Good Friday
    EXPECT_TRUE(near(cellColour(6), 0xF4DC8C)) << cellColour(6).name().toStdString(); // Sunday
    EXPECT_TRUE(near(cellColour(2), 0xCEE4FA)) << cellColour(2).name().toStdString(); // plain Wednesday
}

// Most names hang on movable dates. With Easter on 31 March 2024, Rosenmontag is 48 days earlier,
// 12 February. Ash Wednesday would be 14 February, but the fixed Valentinstag is found first, so
// Aschermittwoch is tested with 2025.
TEST(SchedulerSpecialDays, NamesAndAdvent)
{
    const struct {
        QDate date;
        const char* name;
    } cases[] = {
        {QDate(2022, 12, 18), "4. Advent"},     {QDate(2022, 11, 27), "1. Advent"}, // 25 Dec 2022 is a Sunday
        {QDate(2024, 12, 1), "1. Advent"},      {QDate(2024, 12, 22), "4. Advent"},
        {QDate(2008, 5, 4), "Muttertag"},       {QDate(2008, 5, 11), ""}, // Pentecost pushes Mother's Day back
        {QDate(2024, 5, 12), "Muttertag"},      {QDate(2024, 2, 12), "Rosenmontag"},
        {QDate(2024, 2, 13), "Fastnacht"},      {QDate(2024, 2, 14), "Valentinstag"}, // first match wins
        {QDate(2025, 3, 5), "Aschermittwoch"},  {QDate(2024, 3, 24), "Palmsonntag"},
        {QDate(2024, 3, 28), "Gründonnerstag"}, {QDate(2024, 10, 6), "Erntedankfest"},
        {QDate(2023, 10, 1), "Erntedankfest"},  {QDate(2024, 12, 24), "Heiligabend"},
        {QDate(2024, 12, 31), "Silvester"},     {QDate(2024, 7, 1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSpecialDayName(c.date), QString::fromUtf8(c.name)) << c.date.toString(Qt::ISODate).toStdString();
    // When 25 December is itself a Sunday, the fourth Advent is the Sunday a week earlier, not
    // Christmas Day. The first Advent lies 21 days before it, on 27 November.
    EXPECT_EQ(FourthAdvent(2022), QDate(2022, 12, 18));
}

// The state comes from date and time together: 23:00 on the day before is still ahead of a 10:00
// appointment, and 8:00 on the day after is already past it.
TEST(SchedulerItemColour, ByTimeOrCustom)
{
    TZorvDevSchedulerItem item;
    auto data = termin(QStringLiteral("A"), kWeek11Wednesday, QTime(10, 0), QTime(11, 0));
    item.SetTerminData(std::move(data));
    const struct {
        QDateTime now;
        QColor expected;
    } cases[] = {
        {QDateTime(kWeek11Wednesday, QTime(9, 59)), QColor(0x7E, 0xAE, 0xDE)},  // ahead
        {QDateTime(kWeek11Wednesday, QTime(10, 30)), QColor(0x6A, 0xCA, 0x87)}, // running
        {QDateTime(kWeek11Wednesday, QTime(11, 1)), QColor(0xD1, 0xD1, 0xD1)},  // past
        {QDateTime(kWeek11Wednesday.addDays(-1), QTime(23, 0)), QColor(0x7E, 0xAE, 0xDE)},
        {QDateTime(kWeek11Wednesday.addDays(1), QTime(8, 0)), QColor(0xD1, 0xD1, 0xD1)},
    };
    for (const auto& c : cases) {
        // Captures the current table row by reference, so the clock must not be used beyond this
        // iteration; the fixed clock set at the end of the body replaces it in time.
        SetCalendarClock([&] { return c.now; });
        // The colour is worked out here and stored; BaseColor only returns the stored value. A box
        // therefore keeps its colour as time passes until someone calls this again.
        item.UpdateColors();
        EXPECT_EQ(item.BaseColor(), c.expected) << c.now.toString().toStdString();
        // Nothing re-renders only because the clock moved on.
        SetCalendarClock([] { return QDateTime(kWeek11Wednesday.addDays(5), QTime(8, 0)); });
        EXPECT_EQ(item.BaseColor(), c.expected);
    }
    // Changing the mode takes effect without UpdateColors and makes the time irrelevant.
    item.SetColorMode(tcCustom);
    EXPECT_EQ(item.BaseColor(), QColor(0xAB, 0xCD, 0xCE));
    // This test has no fixture to restore the clock, so it has to do so itself.
    SetCalendarClock({});
}

// HeaderText holds what the last Paint could fit, not the full title. A paint therefore has to
// come before each check of it.
TEST(SchedulerItemPaint, HeaderTextCutAndMarks)
{
    TZorvDevSchedulerItem item;
    auto data = termin(QStringLiteral("A"), kWeek11Wednesday, QTime(10, 0), QTime(11, 0));
    data->Bezeichnung = QStringLiteral("Rückenschule mit sehr langem Titel für den Kopf");
    item.SetTerminData(std::move(data));
    QImage canvas(400, 100, QImage::Format_RGB32);
    // The painter lives only inside the lambda, so it releases the image before the next call
    // opens another one on it.
    auto paint = [&] {
        QPainter p(&canvas);
        item.Paint(p);
    };
    item.resize(120, 60);
    paint();
    EXPECT_TRUE(item.HeaderText().endsWith(QStringLiteral("...")));
    EXPECT_TRUE(item.HeaderText().startsWith(QStringLiteral("Rück")));

    // Changes the title directly in the data, which does not notify the box; the update and the
    // repaint that follow bring the new text into the header.
    item.TerminData()->Bezeichnung = QStringLiteral("Yoga");
    item.UpdateColors();
    paint();
    EXPECT_EQ(item.HeaderText(), QStringLiteral("Yoga"));

    // Series mark and lock mark leave less than 9 px for the text: no header text.
    item.TerminData()->SourceID = QStringLiteral("ST");
    item.SetLocked(true);
    item.resize(30, 60);
    paint();
    EXPECT_TRUE(item.HeaderText().isEmpty());
    EXPECT_FALSE(item.HandleVisible());
    // The resize handle needs both conditions: the box must be unlocked and resizing enabled. Each
    // is switched off once while the other allows it.
    item.SetLocked(false);
    EXPECT_TRUE(item.HandleVisible());
    item.SetResizeEnabled(false);
    EXPECT_FALSE(item.HandleVisible());

    for (const char* name : {"BMP_TERMIN_SERIE", "BMP_TERMIN_SERIEX", "BMP_TERMIN_LOCK"}) {
        const QPixmap mark = SchedulerMark(QString::fromLatin1(name));
        EXPECT_EQ(mark.size(), QSize(10, 10)) << name;
        EXPECT_EQ(mark.toImage().pixelColor(0, 0).alpha(), 0) << name; // transparent corner
    }
}

// Message ids 105 and 0 show no dialog, while 102 shows an error. The preset dialogs are created
// first, so the messages are recorded instead of waiting for a user.
TEST(SchedulerMessages, TextsAndSilentIds)
{
    PresetDialogs dialogs;
    TZorvDevSchedulerMessages messages;
    messages.SetMessageID(105);
    messages.SetMessageID(0);
    EXPECT_TRUE(dialogs.shown().empty());
    messages.SetMessageID(102);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Der Termin konnte nicht gelöscht werden!"));
    EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);

    // An invalid date cannot be assigned.
    TZorvDevScheduler scheduler;
    // The invalid date is reported through the same messages, so the check needs the dialogs
    // object that is still alive here.
    scheduler.SetSchedulerDate(QDate());
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("Das Kalenderdatum konnte nicht zugewiesen werden!")));
}

// Yes means only this appointment and No means the series; callers see only the translated answer.
// The argument selects the wording: 0 for changing, 1 for deleting.
TEST(SchedulerSeriesQuestion, AnswersAndTexts)
{
    PresetDialogs dialogs;
    // The answers are used up in the order given, one for each question asked, so they must match
    // the three calls below.
    dialogs.answer(DlgButton::Yes).answer(DlgButton::No).answer(DlgButton::Cancel);
    EXPECT_EQ(SerienTerminDialog(0), SerienAnswerThis);
    EXPECT_EQ(SerienTerminDialog(1), SerienAnswerSeries);
    EXPECT_EQ(SerienTerminDialog(1), SerienAnswerCancel);
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Serientermin ändern"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Dieser Termin gehört zu einer Serie.\nMöchten Sie nur diesen "
                                                      "einen Termin oder die Serie ändern?"));
    EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("Serientermin löschen"));
    EXPECT_EQ(dialogs.shown()[1].buttons, DlgButton::Yes | DlgButton::No | DlgButton::Cancel);
    EXPECT_EQ(dialogs.shown()[0].labels.value(DlgButton::Yes), QStringLiteral("Diesen Termin"));
    EXPECT_EQ(dialogs.shown()[0].labels.value(DlgButton::No), QStringLiteral("Serie ändern"));
    EXPECT_EQ(dialogs.shown()[1].labels.value(DlgButton::No), QStringLiteral("Serie beenden"));
}

TEST(SchedulerSeriesQuestion, BoxIsWideEnoughForItsButtonsAndAnswersByButtonOrEsc)
{
    for (const int kind : {0, 1}) {
        SerienTerminBox box(kind);
        box.show();
        EXPECT_GE(box.width(), 400);
        EXPECT_EQ(box.windowTitle(),
                  kind ? QStringLiteral("Serientermin löschen") : QStringLiteral("Serientermin ändern"));
        const QLabel* text = nullptr;
        // The label has no accessor of its own, so it is found by comparing its text with that of
        // the box.
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text() == box.text())
                text = label;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->geometry().right(), box.width());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(box.button(i)->width(), 100) << i;
            // The buttons are 100 px wide at a pitch of 108, leaving gaps of 8. In a box 400 px
            // wide they start at 50, 158 and 266, and the last one ends at 366, inside the box.
            EXPECT_EQ(box.button(i)->x(), box.width() / 2 - 150 + i * 108) << i;
            EXPECT_GT(box.button(i)->y(), text->geometry().bottom()) << i;
        }
        EXPECT_EQ(box.button(1)->text(), kind ? QStringLiteral("Serie beenden") : QStringLiteral("Serie ändern"));
        EXPECT_TRUE(box.button(0)->isDefault());
    }

    // Without preset answers the box itself is asked: its buttons answer, Esc cancels.
    const struct {
        int button; // -1: Esc
        int answer;
    } cases[] = {{0, SerienAnswerThis}, {1, SerienAnswerSeries}, {2, SerienAnswerCancel}, {-1, SerienAnswerCancel}};
    for (const auto& c : cases) {
        // Queued before the question is asked, because SerienTerminDialog blocks until the box
        // closes; the click then runs inside the box's own event loop. The reference to the row
        // stays valid, as the call returns within the same iteration.
        QTimer::singleShot(0, [&c] {
            auto* box = qobject_cast<SerienTerminBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no series question shown";
                return;
            }
            if (c.button < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->button(c.button), Qt::LeftButton);
        });
        EXPECT_EQ(SerienTerminDialog(1), c.answer) << c.button;
    }
}

} // namespace
