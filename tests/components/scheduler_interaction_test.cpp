// The scheduler under the mouse: dragging and stretching boxes (event order and resulting
// times), double clicks on free slots, days-bar clicks, stash panels, the hint, the menus,
// wheel and keys.
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_controls.h"
#include "components/scheduler/scheduler_hint.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_page.h"
#include "components/scheduler/scheduler_popup_menus.h"
#include "event_log.h"
#include "panel_test_support.h"

namespace {

// Sends synthetic mouse, wheel and key events to a live scheduler whose clock stands at Wednesday
// noon in the week of 11 March 2024, then compares the callbacks that fired, the appointment data
// and the box geometry with expected values. The fixture wires the callbacks to a shared log, and
// its helpers turn a box and a page position into press, move and release. Selection carries over
// from one gesture to the next, so "select" is expected where the pressed box was not yet the
// selected one. One test outside the fixture stretches a bare item on its own page to reach the
// handle's limits.
const QDate kMonday(2024, 3, 11);
const QDate kWednesday(2024, 3, 13);

// GoogleTest builds a new fixture object for each test, so selection, log and allowMoves start
// afresh and no test depends on the one before it. Expected pixels rest on 80 px an hour: 10:00
// lies at 800 and an hour's box is 80 px long.
class SchedulerInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the scheduler is built, so that the constructor already runs under the fixed
        // time.
        SetCalendarClock([] { return QDateTime(kWednesday, QTime(12, 0)); });
        scheduler = std::make_unique<TZorvDevScheduler>();
        scheduler->resize(800, 600);
        // A fatal failure here makes GoogleTest skip the test body. Without an active window the
        // focus checks further down could not hold.
        ASSERT_TRUE(ShowActive(*scheduler));
        scheduler->SetSchedulerDate(kWednesday);
        scheduler->ScrollToHour(8);
        // The callbacks are connected after the date and the scroll position are set, so nothing
        // fired by that preparation can reach the log.
        scheduler->OnSelectTerminID = [this](TZorvDevSchedulerItem*) { log.push_back("select"); };
        // allowMoves is read when the callback runs, not when it is connected, so a test can
        // switch it between two gestures.
        scheduler->OnTerminBeforeDrag = [this](TZorvDevSchedulerItem*, bool& allow) {
            log.push_back("beforeDrag");
            allow = allowMoves;
        };
        scheduler->OnTerminAfterDrag = [this](TZorvDevSchedulerItem*) { log.push_back("afterDrag"); };
        scheduler->OnTerminBeforeResize = [this](TZorvDevSchedulerItem*, bool& allow) {
            log.push_back("beforeResize");
            allow = allowMoves;
        };
        scheduler->OnTerminAfterResize = [this](TZorvDevSchedulerItem*) { log.push_back("afterResize"); };
    }
    void TearDown() override
    {
        // The callbacks write to log through this. Members are destroyed in reverse order, which
        // would end log before scheduler, so the scheduler is released here while log still
        // exists. The clock follows last because it is shared by the whole process and must not
        // stay fixed for later tests.
        scheduler.reset();
        SetCalendarClock({});
    }

    // The id doubles as the title, which is why the hint test finds a line "A". The scheduler
    // takes over the data; tests reach it again through the returned box and its TerminData(), for
    // instance to add a reminder or a description.
    TZorvDevSchedulerItem* add(const QString& id, const QDate& day, QTime start, QTime end)
    {
        auto data = std::make_unique<TZorvDevTerminData>();
        data->TerminID = id;
        data->Datum = day;
        data->ZeitStart = start;
        data->ZeitEnde = end;
        data->Bezeichnung = id;
        return scheduler->AddTermin(std::move(data), true);
    }

    // Presses on the box at grip (box coordinates), moves in two steps so that the grip comes to
    // the page position and releases there.
    void drag(TZorvDevSchedulerItem* box, QPoint grip, QPoint pageTarget)
    {
        QWidget* page = scheduler->Page();
        // Taken before the press, since the box may move afterwards. box->pos() counts from the
        // page's origin, as the mouse positions do, so after the last move the box's top left
        // corner is meant to be at pageTarget - grip.
        const QPoint start = box->pos() + grip;
        QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(page, (start + pageTarget) / 2);
        QTest::mouseMove(page, pageTarget);
        QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, pageTarget);
    }

    // Pulls the resize handle by dy pixels on the screen.
    void stretch(TZorvDevSchedulerItem* box, int dy)
    {
        QWidget* page = scheduler->Page();
        // Two pixels above the lower edge lies inside the resize handle; a press further up, as in
        // clickBox, would begin a drag instead.
        const QPoint grip = box->pos() + QPoint(5, box->height() - 2);
        const QPoint global = page->mapToGlobal(grip);
        QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, grip);
        // Converted from the screen position anew for each event. If the page scrolls under the
        // mouse during the pull, the distance on the screen stays dy, which a fixed page
        // coordinate would not give.
        QTest::mouseMove(page, page->mapFromGlobal(global + QPoint(0, dy / 2)));
        QTest::mouseMove(page, page->mapFromGlobal(global + QPoint(0, dy)));
        QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, page->mapFromGlobal(global + QPoint(0, dy)));
    }

    // Hits the box 20 px below its top, clear of the handle at the bottom as long as the box is
    // clearly taller than that; the hour-long boxes here have 80 px.
    void clickBox(TZorvDevSchedulerItem* box, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(scheduler->Page(), button, Qt::NoModifier, box->pos() + QPoint(5, 20));
    }

    // Centre of a day column, counted from 0 for Monday in the week view. The first column starts
    // at x = 41, right of the time axis; with columns 100 px wide, day 2 gives 41 + 200 + 50 =
    // 291.
    int columnX(int day) const { return 41 + day * scheduler->ColWidth() + scheduler->ColWidth() / 2; }

    // Destroyed in TearDown, ahead of the members below that its callbacks use.
    std::unique_ptr<TZorvDevScheduler> scheduler;
    std::vector<std::string> log;
    // The host's answer to beforeDrag and beforeResize; false refuses the gesture.
    bool allowMoves = true;
};

// 14:12 lies at 14.2 * 80 = 1136 px, where the box's top is dropped. The start snaps to the
// five-minute step 14:10, and the end follows at 15:10 because the hour's length is kept. The
// final position is computed from the snapped time, not from the drop point.
TEST_F(SchedulerInteraction, DragMovesToTheDroppedDayAndSnappedTimes)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    ASSERT_FALSE(box->isHidden());
    // Grip 20 px below the top: dropping there puts the box's top 20 px above the target.
    drag(box, QPoint(5, 20), QPoint(columnX(2), TimeToPixel(QTime(14, 12), 80) + 20));

    EXPECT_EQ(log, EventLog({"select", "beforeDrag", "afterDrag"}));
    const TZorvDevTerminData& data = *box->TerminData();
    EXPECT_EQ(data.Datum, kWednesday);
    EXPECT_EQ(data.ZeitStart, QTime(14, 10));
    EXPECT_EQ(data.ZeitEnde, QTime(15, 10));
    EXPECT_EQ(box->State(), tsEdit);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(41 + 2 * scheduler->ColWidth(), TimeToPixel(QTime(14, 10), 80)));
    EXPECT_FALSE(box->Dragging());
}

// In the planner the axes change places: hours run to the right and days run down, with ColWidth()
// serving as row height. The left edge dropped at 12:47 snaps to 12:45, and row 3 is Thursday.
TEST_F(SchedulerInteraction, PlannerDragTakesTheDayFromTheRowAndTheTimeFromTheLeftEdge)
{
    scheduler->SetSchedulerType(stPlaner);
    // Repeated because the fixture scrolled while hours still ran downwards.
    scheduler->ScrollToHour(8);
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    ASSERT_EQ(box->geometry(), QRect(800, 41, 80, scheduler->ColWidth() - 4));
    const int row = scheduler->ColWidth();
    // Grip 20 px right of the left edge, dropped on Thursday's row at 12:47 + 20 px.
    drag(box, QPoint(20, 5), QPoint(TimeToPixel(QTime(12, 47), 80) + 20, 41 + 3 * row + row / 2));
    EXPECT_EQ(log, EventLog({"select", "beforeDrag", "afterDrag"}));
    EXPECT_EQ(box->TerminData()->Datum, kMonday.addDays(3));
    EXPECT_EQ(box->TerminData()->ZeitStart, QTime(12, 45));
    EXPECT_EQ(box->TerminData()->ZeitEnde, QTime(13, 45));
    EXPECT_EQ(box->geometry(), QRect(TimeToPixel(QTime(12, 45), 80), 41 + 3 * row, 80, row - 4));

    // The last 2 px at the bottom of the page put the box back.
    log.clear();
    // The box is still selected from the first drag, so no "select" comes; the missing "afterDrag"
    // shows that the drop was not taken.
    drag(box, QPoint(20, 5), QPoint(1200, scheduler->Page()->height() - 1));
    EXPECT_EQ(log, EventLog({"beforeDrag"}));
    EXPECT_EQ(box->TerminData()->Datum, kMonday.addDays(3));
}

// Return acts on the selected box just as a double click does, which is why the first click has to
// come before the key. Both share OnTerminDblClick, while OnDataFromDblClick belongs to free
// places and must stay silent over a box.
TEST_F(SchedulerInteraction, DoubleClickAndEnterOnABox)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    scheduler->OnTerminDblClick = [this](TZorvDevSchedulerItem*) { log.push_back("dblclick"); };
    int slots = 0;
    scheduler->OnDataFromDblClick = [&](QObject*) { ++slots; };
    // As the window system delivers it: a click, then the double click in place of the second press.
    QTest::mouseClick(scheduler->Page(), Qt::LeftButton, Qt::NoModifier, box->pos() + QPoint(5, 20));
    QTest::mouseDClick(scheduler->Page(), Qt::LeftButton, Qt::NoModifier, box->pos() + QPoint(5, 20));
    // The press of the double click starts no second drag; the page offers no free slot.
    EXPECT_EQ(log, EventLog({"select", "beforeDrag", "dblclick"}));
    EXPECT_EQ(slots, 0);

    log.clear();
    QTest::keyClick(scheduler->Page(), Qt::Key_Return);
    EXPECT_EQ(log, EventLog({"dblclick"}));
    // The log is not cleared from here on: the single "dblclick" left from the first Return proves
    // that neither the key nor the double click opened the locked box.
    box->SetLocked(true);
    QTest::keyClick(scheduler->Page(), Qt::Key_Return);
    QTest::mouseDClick(scheduler->Page(), Qt::LeftButton, Qt::NoModifier, box->pos() + QPoint(5, 20));
    EXPECT_EQ(log, EventLog({"dblclick"}));
}

// Four gestures on one box that must leave it in place. The first click selects it, so the later
// expectations contain no "select" although the box is pressed again.
TEST_F(SchedulerInteraction, PressesThatDoNotMoveAnything)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    const QRect before = box->geometry();

    // The host is asked before it is known whether the mouse will move, so a plain click already
    // logs "beforeDrag".
    clickBox(box); // press without movement
    EXPECT_EQ(log, EventLog({"select", "beforeDrag"}));

    log.clear();
    QWidget* page = scheduler->Page();
    QTest::mousePress(page, Qt::RightButton, Qt::NoModifier, box->pos() + QPoint(5, 20)); // right button: no drag
    QTest::mouseMove(page, box->pos() + QPoint(60, 120));
    QTest::mouseRelease(page, Qt::RightButton, Qt::NoModifier, box->pos() + QPoint(60, 120));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(box->geometry(), before);

    allowMoves = false; // the host refuses
    // If this drag were accepted, the top would land at 900 - 20 = 880 px, that is Thursday 11:00,
    // so an unchanged geometry and date cannot come about by chance.
    drag(box, QPoint(5, 20), QPoint(columnX(3), 900));
    EXPECT_EQ(log, EventLog({"beforeDrag"}));
    EXPECT_EQ(box->geometry(), before);
    EXPECT_EQ(box->TerminData()->Datum, kMonday);

    log.clear();
    allowMoves = true;
    // A locked box differs from a refusal by the host: here the host is not even asked, and the
    // log stays empty.
    box->SetLocked(true);
    drag(box, QPoint(5, 20), QPoint(columnX(3), 900));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(box->geometry(), before);
}

// The target is the last but one pixel of the page's width. Besides the old geometry the state
// must still be tsNew, since tsEdit would mark an appointment as changed that was merely put back.
TEST_F(SchedulerInteraction, DropOnTheFarEdgePutsTheBoxBack)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    const QRect before = box->geometry();
    drag(box, QPoint(5, 20), QPoint(scheduler->Page()->width() - 2, 900));
    EXPECT_EQ(log, EventLog({"select", "beforeDrag"}));
    EXPECT_EQ(box->geometry(), before);
    EXPECT_EQ(box->TerminData()->ZeitStart, QTime(10, 0));
    EXPECT_EQ(box->State(), tsNew);
}

// An hour from 23:56 would run past midnight. With both ends at 23:55 no duration is left, so
// neither the times nor the day are taken over, although the drop was on Tuesday. A host must
// therefore not conclude from "afterDrag" or tsEdit that the data differ.
TEST_F(SchedulerInteraction, DropTooLateKeepsTheTimesButStillReports)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    scheduler->ScrollToHour(20);
    // The top lands at 23:56: start and end both snap to 23:55.
    drag(box, QPoint(5, 20), QPoint(columnX(1), TimeToPixel(QTime(23, 56), 80) + 20));
    EXPECT_EQ(log, EventLog({"select", "beforeDrag", "afterDrag"}));
    EXPECT_EQ(box->TerminData()->Datum, kMonday);
    EXPECT_EQ(box->TerminData()->ZeitStart, QTime(10, 0));
    EXPECT_EQ(box->State(), tsEdit);
    EXPECT_EQ(box->y(), 800); // placed where its data says
}

// The lead is the old start minus the reminder, and it is taken off the new start. For the evening
// before, 10:00 minus 20:00 on Sunday makes 14 hours, and Wednesday 14:00 minus 14 hours is
// Wednesday 00:00. A reminder at 10:30 has no lead before 10:00, so it lands on the new start
// itself.
TEST_F(SchedulerInteraction, DragKeepsTheReminderLeadTime)
{
    const struct {
        QDateTime reminder;
        QDateTime expected;
    } cases[] = {
        // 15 minutes before on the same day.
        {QDateTime(kMonday, QTime(9, 45)), QDateTime(kWednesday, QTime(13, 45))},
        // The evening before: the lead of 14 hours reaches across midnight.
        {QDateTime(kMonday.addDays(-1), QTime(20, 0)), QDateTime(kWednesday, QTime(0, 0))},
        // One day before at the same time.
        {QDateTime(kMonday.addDays(-1), QTime(10, 0)), QDateTime(kWednesday.addDays(-1), QTime(14, 0))},
        // At or after the start: the reminder goes to the new start.
        {QDateTime(kMonday, QTime(10, 30)), QDateTime(kWednesday, QTime(14, 0))},
    };
    for (const auto& c : cases) {
        auto* box = add(QStringLiteral("R"), kMonday, QTime(10, 0), QTime(11, 0));
        box->TerminData()->NextRemember = c.reminder;
        drag(box, QPoint(5, 20), QPoint(columnX(2), TimeToPixel(QTime(14, 0), 80) + 20));
        EXPECT_EQ(box->TerminData()->ZeitStart, QTime(14, 0));
        EXPECT_EQ(box->TerminData()->NextRemember, c.expected) << c.reminder.toString().toStdString();
        // Removes the box just dropped on Wednesday at 14:00. Otherwise the next pass would add a
        // second "R" and drop it on top of the first.
        scheduler->ClearTermine();
    }
}

// 42 px bring the end to 11:31:30, which snaps down to 11:30; the box is then drawn at 1.5 * 80 =
// 120 px, not at the 122 px it was pulled to.
TEST_F(SchedulerInteraction, StretchSetsTheSnappedEnd)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    stretch(box, 42); // 31.5 minutes at 80 px an hour
    EXPECT_EQ(log, EventLog({"select", "beforeResize", "afterResize"}));
    EXPECT_EQ(box->TerminData()->ZeitEnde, QTime(11, 30));
    EXPECT_EQ(box->height(), 120);
    EXPECT_EQ(box->State(), tsEdit);

    // Snapping back onto the old end reports nothing.
    log.clear();
    // 2 px are 1.5 minutes, so 11:30 becomes 11:31:30 and snaps back to 11:30. An unchanged end is
    // not reported, unlike an unusable drop in a drag.
    stretch(box, 2);
    EXPECT_EQ(log, EventLog({"beforeResize"}));
    EXPECT_EQ(box->TerminData()->ZeitEnde, QTime(11, 30));

    // An end less than 5 minutes after the start reports nothing either (the handle stops at 5 px).
    auto* odd = add(QStringLiteral("B"), kMonday.addDays(1), QTime(10, 2), QTime(11, 0));
    log.clear();
    // At the 5 px stop the box spans 3.75 minutes, so its end is near 10:05:45 and snaps to 10:05.
    // That is 3 minutes after the start at 10:02, below the 5 minutes required, and the old end
    // stays.
    stretch(odd, -200);
    EXPECT_EQ(log, EventLog({"select", "beforeResize"}));
    EXPECT_EQ(odd->TerminData()->ZeitEnde, QTime(11, 0));
    EXPECT_EQ(odd->height(), TZorvDevSchedulerItem::MinHeight); // 5 px while pulling, at least 19 at the end

    // Refused by the host: the box keeps its size.
    log.clear();
    allowMoves = false;
    const int height = box->height();
    // "select" comes again because the stretch of B had moved the selection away from A.
    stretch(box, 80);
    EXPECT_EQ(log, EventLog({"select", "beforeResize"}));
    EXPECT_EQ(box->height(), height);
}

// Works without a scheduler: the item's own callbacks are watched, so neither snapping to times
// nor a host's refusal plays a part. The limits while pulling are 5 and 1000 px; the higher
// minimum is applied on release.
TEST(SchedulerItemStretch, LimitsOfTheHandle)
{
    TZorvDevSchedulerPage page;
    page.resize(200, 1200);
    // Declared after the page so that it is destroyed first and leaves its parent. In the other
    // order the page would delete a child that lives on the stack.
    TZorvDevSchedulerItem item(&page);
    item.setGeometry(10, 10, 60, 100);
    // Shown after the item exists, because showing a Qt parent shows the children it already has;
    // a child added later would stay hidden.
    page.show();
    std::vector<std::string> log;
    item.OnResized = [&](TZorvDevSchedulerItem*) { log.push_back("resized"); };
    item.OnAfterResize = [&](TZorvDevSchedulerItem*) { log.push_back("after"); };
    const QPoint grip = item.pos() + QPoint(5, item.height() - 2);
    ASSERT_TRUE(item.HandleRect().contains(grip - item.pos()));
    const QPoint global = page.mapToGlobal(grip);
    QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, grip);
    // Unlimited, the height would become 100 + 2000 = 2100 px.
    QTest::mouseMove(&page, page.mapFromGlobal(global + QPoint(0, 2000)));
    EXPECT_EQ(item.height(), 1000);
    QTest::mouseMove(&page, page.mapFromGlobal(global + QPoint(0, -3000)));
    EXPECT_EQ(item.height(), 5);
    QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, page.mapFromGlobal(global + QPoint(0, -3000)));
    EXPECT_EQ(item.height(), TZorvDevSchedulerItem::MinHeight); // a vertical box ends at least 19 px high
    // One "resized" for each move and a single "after" for the release; the growth from 5 px to
    // the minimum height adds no "resized" of its own.
    EXPECT_EQ(log, std::vector<std::string>({"resized", "resized", "after"}));

    // The planner's boxes stretch to the right; a locked box has no handle.
    item.SetResizeOrientation(roHorizontal);
    EXPECT_EQ(item.HandleRect(), QRect(item.width() - 4, 0, 4, item.height()));
    item.SetLocked(true);
    EXPECT_FALSE(item.HandleVisible());
}

// The offered start is rounded down, never to the nearest step: 22:58 gives 22:55, where the
// nearest would be 23:00. The slot lasts an hour and so ends at 23:55, still on the same day.
TEST_F(SchedulerInteraction, DoubleClickOffersAFreeSlot)
{
    int offered = 0;
    scheduler->OnDataFromDblClick = [&](QObject*) { ++offered; };
    QWidget* page = scheduler->Page();
    scheduler->ScrollToHour(18);

    QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(columnX(1), TimeToPixel(QTime(22, 58), 80)));
    // Fatal on failure, because the fields read next have no meaning if no slot was offered.
    ASSERT_EQ(offered, 1);
    const TZorvDevTerminData& slot = scheduler->SelectionData();
    EXPECT_EQ(slot.SourceID, QStringLiteral("KA"));
    EXPECT_EQ(slot.Datum, QDate(2024, 3, 12));
    EXPECT_EQ(slot.ZeitStart, QTime(22, 55));
    EXPECT_EQ(slot.ZeitEnde, QTime(23, 55));
    EXPECT_EQ(slot.Bezeichnung, QStringLiteral("Neuer Termin"));
    EXPECT_FALSE(slot.HasReminder());
    EXPECT_EQ(scheduler->SchedulerDate(), QDate(2024, 3, 12)); // the clicked day, without rebuilding

    // An hour from 23:00 would end at midnight, so nothing is offered; the count staying at 1
    // covers this click and the one on the time axis.
    QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(columnX(1), TimeToPixel(QTime(23, 0), 80) + 1));
    QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(20, 900)); // over the time axis
    EXPECT_EQ(offered, 1);
}

// Walks through the views in one chain, so each click starts from the view and date the previous
// one left. The clicked column also sets the date: column 4 of the week is Friday the 15th, column
// 20 of the month the 21st, and column 1 of that week Tuesday the 19th.
TEST_F(SchedulerInteraction, DaysBarClicksZoomBetweenViews)
{
    std::vector<std::string> events;
    // Leaves the flag as it was passed, which lets the scheduler go on to report the view.
    scheduler->DaysBarClickChange = [&](QObject*, bool&) { events.push_back("day"); };
    scheduler->OnChangeViewMode = [&](QObject*) { events.push_back("view"); };
    QWidget* bar = scheduler->DaysBar();
    // Asks for ColWidth() at each call, since the columns change width with the view; a stored
    // value would hit the wrong day after the first click. The 3 px keep the click clear of the
    // column's edge.
    auto x = [&](int day) { return 41 + day * scheduler->ColWidth() + 3; };

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10)); // week cell: ignored
    EXPECT_TRUE(events.empty());

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x(4), 10)); // week, left: that day
    EXPECT_EQ(scheduler->ViewMode(), smDay);
    EXPECT_EQ(scheduler->SchedulerDate(), QDate(2024, 3, 15));
    EXPECT_EQ(events, EventLog({"day", "view"}));

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x(0), 10)); // day, left: month
    EXPECT_EQ(scheduler->ViewMode(), smMonth);
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(x(20), 10)); // month, right: day 21
    EXPECT_EQ(scheduler->ViewMode(), smDay);
    EXPECT_EQ(scheduler->SchedulerDate(), QDate(2024, 3, 21));
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(x(0), 10)); // day, right: whole week
    EXPECT_EQ(scheduler->ViewMode(), smCompleteWeek);
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(x(1), 10)); // week, right: month
    EXPECT_EQ(scheduler->ViewMode(), smMonth);
    EXPECT_EQ(scheduler->SchedulerDate(), QDate(2024, 3, 19));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x(0), 10)); // month, left: week of the 1st
    EXPECT_EQ(scheduler->ViewMode(), smCompleteWeek);
    EXPECT_EQ(scheduler->SchedulerDate(), QDate(2024, 3, 1));

    // Planner: a right click in the week changes nothing but still reports the view.
    scheduler->SetSchedulerType(stPlaner);
    events.clear();
    // The planner's bar stands upright, so the day offset from x() is passed as the vertical
    // coordinate.
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(10, x(2)));
    EXPECT_EQ(scheduler->ViewMode(), smCompleteWeek);
    EXPECT_EQ(events, EventLog({"view"}));

    // The host may stop the scheduler's own handling after the new day.
    events.clear();
    // The day view is in place even though the host declines; what false holds back here is the
    // "view" report.
    scheduler->DaysBarClickChange = [&](QObject*, bool& proceed) {
        events.push_back("day");
        proceed = false;
    };
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, x(2)));
    EXPECT_EQ(events, EventLog({"day"}));
    EXPECT_EQ(scheduler->ViewMode(), smDay);

    scheduler->SetDaysBarClick(false);
    events.clear();
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(10, 60));
    EXPECT_TRUE(events.empty());
}

// With 10:00 at the top, a window 600 px high shows less than 7.5 hours, so A, B and C lie above
// the visible part and L below it.
TEST_F(SchedulerInteraction, StashPanelsPointToHiddenAppointments)
{
    add(QStringLiteral("A"), kMonday, QTime(7, 0), QTime(7, 30));
    add(QStringLiteral("B"), kMonday, QTime(7, 30), QTime(8, 0));
    add(QStringLiteral("C"), kWednesday, QTime(6, 0), QTime(6, 45));
    add(QStringLiteral("L"), kWednesday, QTime(21, 0), QTime(22, 0));
    scheduler->ScrollToHour(10);
    scheduler->UpdateStashInfo();

    TSchedulerStashPanel* up = scheduler->StashUp();
    TSchedulerStashPanel* down = scheduler->StashDown();
    ASSERT_FALSE(up->isHidden());
    EXPECT_EQ(up->toolTip(), QStringLiteral("3 Termine außerhalb des sichtbaren Bereichs"));
    EXPECT_EQ(up->pos(), QPoint(5, 75));
    ASSERT_FALSE(down->isHidden());
    EXPECT_EQ(down->toolTip(), QStringLiteral("1 Termin außerhalb des sichtbaren Bereichs"));
    // Integer division counts whole visible hours: 520 px would give 6 hours, or 360 minutes.
    // Scrolling to 22:00 minus that span brings L's end into view at the bottom.
    const int visibleMinutes = scheduler->ScrollBox()->height() / 80 * 60;
    EXPECT_EQ(down->StashTime(), QTime(22, 0).addSecs(-visibleMinutes * 60));

    QTest::mouseClick(up, Qt::LeftButton);
    // The upper panel goes to the hidden appointment that starts last, B at 7:30, which is the
    // nearest one. A ends at exactly that time, at 600 px, so the extra pixel leaves it hidden and
    // the count falls from 3 to 2.
    EXPECT_EQ(scheduler->ScrollBox()->verticalScrollBar()->value(), TimeToPixel(QTime(7, 30), 80) + 1);
    EXPECT_EQ(up->toolTip(), QStringLiteral("2 Termine außerhalb des sichtbaren Bereichs"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_TRUE(down->isHidden());

    scheduler->SetShowStashInfo(false);
    EXPECT_TRUE(up->isHidden());
    EXPECT_EQ(TZorvDevScheduler::StashCountText(0), QString());
}

// Covers the switch, the text, and three things that bear on the display: the timer, leaving the
// box and the width limit. The texts follow from the data set here: source "ST" gives the title,
// and 10:00 to 11:30 gives 90 min.
TEST_F(SchedulerInteraction, HintShowsTheAppointmentWhenAllowed)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 30));
    box->TerminData()->SourceID = QStringLiteral("ST");
    box->TerminData()->NextRemember = QDateTime(kMonday, QTime(9, 45));
    box->TerminData()->Beschreibung = QStringLiteral("Halle 2");
    QWidget* page = scheduler->Page();
    // The hint appears on the way onto the box, so the mouse first goes to a place off it: y = 300
    // is 03:45, far above the box at 800. Without that step a second call would find the mouse
    // already on the box.
    auto enter = [&] {
        SendMouse(page, QEvent::MouseMove, QPoint(300, 300)); // a free place first
        SendMouse(page, QEvent::MouseMove, box->pos() + QPoint(5, 5));
    };
    enter();
    EXPECT_TRUE(scheduler->Hint()->isHidden()); // HintVisible is off by default

    scheduler->SetHintVisible(true);
    enter();
    TZorvDevSchedulerHint* hint = scheduler->Hint();
    ASSERT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->HintTitle(), QStringLiteral("Serientermin"));
    EXPECT_EQ(hint->HintText(),
              QStringList({QStringLiteral("Montag, 11. März 2024"), QStringLiteral("Uhrzeit: 10:00 - 11:30 Uhr"),
                           QStringLiteral("Dauer: 90 min"), QStringLiteral("Erinnerung: 11.03.2024 09:45 Uhr"),
                           QStringLiteral("A"), QStringLiteral("Beschreibung:"), QStringLiteral("Halle 2")}));
    // The hint's geometry is in the scheduler's coordinates, and it has to fit inside completely,
    // since a child widget is cut off at its parent's edge.
    EXPECT_TRUE(scheduler->rect().contains(hint->geometry()));

    // Nine ticks of its timer hide it again.
    for (int i = 0; i < 8; ++i)
        hint->HintTimer();
    EXPECT_FALSE(hint->isHidden());
    hint->HintTimer();
    EXPECT_TRUE(hint->isHidden());

    enter();
    SendMouse(scheduler->Page(), QEvent::MouseMove, QPoint(300, 300));
    EXPECT_TRUE(hint->isHidden());

    // A line wider than 400 px gives a 412 px box with wrapped lines.
    hint->SetHintText({QString(120, QLatin1Char('W'))});
    EXPECT_EQ(hint->width(), 412);
}

// Triggers the actions directly instead of opening the menus, as an open menu would wait for
// input.
TEST_F(SchedulerInteraction, MenusAndDeleteKey)
{
    auto* box = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    std::vector<std::string> events;
    scheduler->OnPopupMenuTerminEdit = [&](TZorvDevSchedulerItem*) { events.push_back("edit"); };
    scheduler->OnPopupMenuTerminAdd = [&](QObject* sender) {
        // The sender must be the menu's action; anything else would be logged as "add?" and fail
        // the comparison below.
        events.push_back(qobject_cast<QAction*>(sender) ? "add" : "add?");
    };
    scheduler->OnAfterDeleteTermin = [&](const QString& id) { events.push_back("deleted " + id.toStdString()); };

    TSchedulerPopupMenu* pageMenu = scheduler->SchedulerPopupMenu();
    pageMenu->MonthAction()->trigger();
    EXPECT_EQ(scheduler->ViewMode(), smMonth);
    pageMenu->PlanerAction()->trigger();
    EXPECT_EQ(scheduler->SchedulerType(), stPlaner);
    pageMenu->CalendarAction()->trigger();
    pageMenu->WorkWeekAction()->trigger();
    EXPECT_EQ(scheduler->ViewMode(), smWorkWeek);
    pageMenu->NewAction()->trigger();
    scheduler->SetShowPopupMenu(false);
    EXPECT_EQ(scheduler->Page()->PopupMenu(), nullptr);

    TTerminPopupMenu* boxMenu = scheduler->TerminPopupMenu();
    EXPECT_EQ(box->PopupMenu(), boxMenu);
    // The menu was not opened on a box, so the box its actions work on is set by hand.
    boxMenu->SetPopupComponent(box);
    box->SetLocked(true);
    boxMenu->EditAction()->trigger();   // locked: no edit
    boxMenu->DeleteAction()->trigger(); // locked: no delete
    box->SetLocked(false);
    boxMenu->EditAction()->trigger();
    // Checked after both rounds: the single "edit" comes from the unlocked box, and no "deleted"
    // entry means the locked one survived.
    EXPECT_EQ(events, EventLog({"add", "edit"}));

    // The key is sent to the page but acts on the box with the focus, so that is secured first.
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(scheduler->Page(), Qt::Key_Delete);
    EXPECT_EQ(events.back(), "deleted A");
    EXPECT_TRUE(scheduler->Termine().empty());
}

// One wheel notch (120) and one arrow key each move by the scroll step. Starting at 10, a notch up
// would reach -10 and is held at 0; the next one down gives exactly 20. Page Down from 10 px
// before the end likewise stops at the maximum.
TEST_F(SchedulerInteraction, WheelAndKeysScrollTheTimeAxis)
{
    TZorvDevSchedulerBox* box = scheduler->ScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    box->SetScrollStep(20);
    bar->setValue(10);
    QWheelEvent up(QPointF(50, 50), box->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &up); // wheel events reach the box through its viewport
    EXPECT_EQ(bar->value(), 0);
    QWheelEvent down(QPointF(50, 50), box->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &down);
    EXPECT_EQ(bar->value(), 20);

    bar->setValue(bar->maximum() - 10);
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(box, Qt::Key_Home);
    // Home also resets the position, so the following arrow key must give exactly one step.
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(bar->value(), 20);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Keyboard focus and the current mark are separate: the focus may go to the scroll box while the
// mark stays, and the mark moves when another box is selected. The title shows itself focused
// while the scroll box has the focus and gives that up once a box takes it.
TEST_F(SchedulerInteraction, FocusedBoxKeepsTheCurrentMark)
{
    auto* first = add(QStringLiteral("A"), kMonday, QTime(10, 0), QTime(11, 0));
    auto* second = add(QStringLiteral("B"), kMonday.addDays(1), QTime(10, 0), QTime(11, 0));
    clickBox(first);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(first->IsItemIndex());
    scheduler->ScrollBox()->setFocus();
    EXPECT_TRUE(first->IsItemIndex()); // stays the current one after losing the focus
    EXPECT_TRUE(scheduler->Title()->Focused());
    clickBox(second);
    EXPECT_FALSE(first->IsItemIndex()); // the selection moved it
    EXPECT_TRUE(second->IsItemIndex());
    EXPECT_FALSE(scheduler->Title()->Focused());
}

} // namespace
