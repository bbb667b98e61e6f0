/*
 * Clicks, pages and recolours a real month calendar widget and checks its dates, event order,
 * geometry and drawn pixels. The clock is fixed at 10 March 2026 before the calendar is built,
 * because the calendar takes its first date from it. The signals append their names to one shared
 * list, so a test sees not only which events fired but in which order; tests that set a date first
 * clear the list before they compare it. Title clicks step through the modes of the quick-change
 * panel, and days, arrows and links are clicked on their own widgets.
 */
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "colour_value.h"
#include "components/calendar/calendar_clock.h"
#include "components/calendar/month_calendar.h"

namespace {

const QDateTime calendarNow(QDate(2026, 3, 10), QTime(9, 0));

class MonthCalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCalendarClock([] { return calendarNow; });
        calendar = std::make_unique<TZorvDevMonthCalendar>();
        calendar->show();
        QObject::connect(calendar.get(), &TZorvDevMonthCalendar::OnChange, [this] { events << "Change"; });
        QObject::connect(calendar.get(), &TZorvDevMonthCalendar::OnMonthChange, [this] { events << "MonthChange"; });
        QObject::connect(calendar.get(), &TZorvDevMonthCalendar::OnTodayClicked, [this] { events << "Today"; });
        QObject::connect(calendar.get(), &TZorvDevMonthCalendar::OnItemClick,
                         [this](const QString& text) { events << "Item " + text; });
    }
    void TearDown() override
    {
        calendar.reset();
        SetCalendarClock({});
    }

    // x 85 is the middle of the 170-pixel width and y 9 lies inside the title bar, away from the
    // arrows at its ends.
    void clickTitle() { QTest::mouseClick(calendar.get(), Qt::LeftButton, {}, QPoint(85, 9)); }
    void clickDay(int day) { QTest::mouseClick(calendar->dayItem(day), Qt::LeftButton); }

    std::unique_ptr<TZorvDevMonthCalendar> calendar;
    QStringList events;
};

TEST_F(MonthCalendarTest, StartsOnTodayWithTitleLinkAndMarkedDay)
{
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 3, 10));
    EXPECT_EQ(calendar->ItemIndex(), 10);
    EXPECT_EQ(calendar->size(), QSize(170, 166));
    EXPECT_EQ(calendar->Caption(), QStringLiteral("März 2026"));
    EXPECT_EQ(calendar->todayLink()->Caption(), QStringLiteral("Heute: 10. März 2026"));
    EXPECT_TRUE(calendar->dayItem(10)->IsToday());
    EXPECT_TRUE(calendar->dayItem(10)->IsCalDate());
    EXPECT_FALSE(calendar->dayItem(9)->IsCalDate());
    EXPECT_FALSE(calendar->dayItem(31)->isHidden());
    EXPECT_EQ(calendar->backButton()->toolTip(), QStringLiteral("Einen Monat zurück"));
    EXPECT_EQ(calendar->nextButton()->toolTip(), QStringLiteral("Einen Monat vor"));

    // Month alone moves no date.
    calendar->SetMonth(4);
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(events.isEmpty());
}

// What the calendar draws with its default colours, at points beside every text: the title
// bar green for today's month and blue for any other, frame, background, the line under the
// weekday heads, the chosen day, today's frame, the arrows and the quick-change highlight.
TEST_F(MonthCalendarTest, DrawsItsDefaultColourValues)
{
    // With day 20 chosen, cell 10 shows only the frame of today and not the fill of the chosen
    // day, so the two looks can be probed apart.
    calendar->SetCalDate(QDate(2026, 3, 20));
    const QImage currentMonth = calendar->background();
    const QImage chosen = calendar->dayItem(20)->grab().toImage();
    const QImage today = calendar->dayItem(10)->grab().toImage();
    const QImage arrow = calendar->backButton()->grab().toImage();
    clickTitle();
    ASSERT_NE(calendar->quickChange(), nullptr);
    const QImage thisMonth = calendar->quickChange()->label(3)->grab().toImage();
    const QImage otherMonth = calendar->quickChange()->label(4)->grab().toImage();
    calendar->SetMonth(4);
    const QImage nextMonth = calendar->background();

    // The rows hold references to the images above, so those have to live until the loop is done.
    // Points are in each image's own coordinates: in today's cell, x 0 is the frame and x 1
    // already the inside.
    const struct {
        const char* what;
        const QImage& image;
        QPoint at;
        quint32 colour;
    } cases[] = {
        {"title, upper band, today's month", currentMonth, {6, 2}, 0xD5EFD5},
        {"title, lower band, today's month", currentMonth, {6, 6}, 0x9EDA9E},
        {"title, upper band, other month", nextMonth, {6, 2}, 0xFBEBDC},
        {"title, lower band, other month", nextMonth, {6, 6}, 0xE6D0AF},
        {"frame", nextMonth, {0, 80}, 0x827264},
        {"background", nextMonth, {2, 150}, 0xF9F9F9},
        {"line under the weekday heads", nextMonth, {10, 36}, 0xA49588},
        {"chosen day", chosen, {1, 8}, 0xDD9B60},
        {"frame of today", today, {0, 8}, 0x754A2F},
        {"inside today's frame", today, {1, 8}, 0xF9F9F9},
        {"arrow", arrow, {9, 8}, 0xB98255},
        {"quick change, today's month", thisMonth, {0, 0}, 0xF2ECCC},
        {"quick change, other month", otherMonth, {0, 0}, 0xF9F9F9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.image.pixelColor(c.at), ColourValue(c.colour)) << c.what;
}

TEST_F(MonthCalendarTest, ArrowsWrapAroundTheYear)
{
    // Day 15 exists in every month, so only the change of month and year is tested: January 2026
    // back gives December 2025, December 2025 forward gives January 2026.
    const struct {
        QDate start;
        TZorvDevMonthCalendarButtonMode button;
        int year, month;
    } cases[] = {
        {{2026, 1, 15}, TZorvDevMonthCalendarButtonMode::bmCalBack, 2025, 12},
        {{2025, 12, 15}, TZorvDevMonthCalendarButtonMode::bmCalNext, 2026, 1},
        {{2026, 6, 15}, TZorvDevMonthCalendarButtonMode::bmCalNext, 2026, 7},
    };
    for (const auto& c : cases) {
        calendar->SetCalDate(c.start);
        QTest::mouseClick(c.button == TZorvDevMonthCalendarButtonMode::bmCalBack ? calendar->backButton()
                                                                                 : calendar->nextButton(),
                          Qt::LeftButton);
        EXPECT_EQ(calendar->Year(), c.year);
        EXPECT_EQ(calendar->Month(), c.month);
        EXPECT_EQ(calendar->CalDate(), QDate(c.year, c.month, 15));
    }
}

TEST_F(MonthCalendarTest, NextKeepsTheDayInTheShorterMonthAndReportsChangeBeforeMonthChange)
{
    // 31 January moves to 29 February, the last day of that month in a leap year. The lost days
    // are not restored later: the next page gives 29 March, and two pages back end on 29 January
    // instead of 31.
    calendar->SetCalDate(QDate(2024, 1, 31));
    events.clear();
    QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(calendar->CalDate(), QDate(2024, 2, 29));
    EXPECT_EQ(events, QStringList({"Change", "MonthChange"}));

    events.clear();
    QTest::keyClick(calendar.get(), Qt::Key_PageDown);
    EXPECT_EQ(calendar->CalDate(), QDate(2024, 3, 29));
    QTest::keyClick(calendar.get(), Qt::Key_PageUp);
    QTest::keyClick(calendar.get(), Qt::Key_PageUp);
    EXPECT_EQ(calendar->CalDate(), QDate(2024, 1, 29));
    EXPECT_EQ(events, QStringList({"Change", "MonthChange", "Change", "MonthChange", "Change", "MonthChange"}));
}

TEST_F(MonthCalendarTest, DayClickChoosesTheDayThenReportsIt)
{
    clickDay(20);
    // The date stays within March, so no MonthChange appears. Change comes before the item event,
    // so a handler of the click already finds the new date.
    EXPECT_EQ(events, QStringList({"Change", "Item 20.03.2026"}));
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 3, 20));
    EXPECT_EQ(calendar->ItemIndex(), 20);

    const TCalendarItem* cell = calendar->dayItem(20);
    const auto& colors = calendar->drawingColors();
    EXPECT_TRUE(cell->IsCalDate());
    EXPECT_EQ(cell->currentBackColor(), colors.dateBack);
    EXPECT_EQ(cell->currentTextColor(), colors.dateText);
    EXPECT_TRUE(cell->currentBold());
    EXPECT_FALSE(calendar->dayItem(10)->IsCalDate());
    EXPECT_EQ(calendar->dayItem(10)->currentBackColor(), colors.back);

    // A negative index leaves no day marked.
    calendar->SetItemIndex(-1);
    EXPECT_FALSE(calendar->dayItem(20)->IsCalDate());
}

TEST_F(MonthCalendarTest, TodayLinkMovesToTodayThenReportsTheClick)
{
    calendar->SetCalDate(QDate(2025, 7, 1));
    events.clear();
    QTest::mouseClick(calendar->todayLink(), Qt::LeftButton);
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 3, 10));
    // The month jumps from July 2025 to March 2026, yet the link reports no MonthChange, only
    // Change and then Today.
    EXPECT_EQ(events, QStringList({"Change", "Today"}));
}

TEST_F(MonthCalendarTest, MultiSelectTogglesSortedEntriesWithoutChangeEvents)
{
    // The calendar edits this local list through the pointer. The fixture destroys the calendar
    // only after the list has gone, and SetMultiSelectList(nullptr) further down cuts the link
    // before that.
    QStringList list;
    calendar->SetMultiSelectList(&list);
    calendar->SetCalendarMode(TZorvDevMonthCalendarMode::mcmMultiSelect);
    EXPECT_EQ(calendar->ItemIndex(), -1);
    EXPECT_FALSE(calendar->dayItem(10)->IsCalDate());

    clickDay(5);
    clickDay(3);
    EXPECT_EQ(list, QStringList({"20260303", "20260305"}));
    EXPECT_TRUE(calendar->dayItem(3)->MultiDate());
    EXPECT_TRUE(calendar->dayItem(5)->MultiDate());
    EXPECT_EQ(calendar->dayItem(5)->currentBackColor(), calendar->drawingColors().dateBack);

    // A second click on a listed day takes its entry out and still reports an item event. In this
    // mode the clicks leave ItemIndex at -1 and send no Change.
    clickDay(5);
    EXPECT_EQ(list, QStringList({"20260303"}));
    EXPECT_FALSE(calendar->dayItem(5)->MultiDate());
    EXPECT_EQ(calendar->ItemIndex(), -1);
    EXPECT_EQ(events, QStringList({"Item 05.03.2026", "Item 03.03.2026", "Item 05.03.2026"}));

    // Paging away and back shows the marks from the list again; CalDate stays unmarked.
    QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
    EXPECT_FALSE(calendar->dayItem(3)->MultiDate());
    QTest::mouseClick(calendar->backButton(), Qt::LeftButton);
    EXPECT_TRUE(calendar->dayItem(3)->MultiDate());
    // mid(3) skips the three item events from above. Paging reports MonthChange alone here, where
    // the standard mode sends Change first.
    EXPECT_EQ(events.mid(3), QStringList({"MonthChange", "MonthChange"}));

    // Without a list a click acts as in the standard mode, and no cell is marked.
    calendar->SetMultiSelectList(nullptr);
    events.clear();
    clickDay(7);
    EXPECT_EQ(events, QStringList({"Change", "Item 07.03.2026"}));
    EXPECT_FALSE(calendar->dayItem(7)->IsCalDate());
}

TEST_F(MonthCalendarTest, CellsStandInWeekdayColumnsAndRows)
{
    // Columns are 20 pixels wide and rows 18 high, counted from x 24 (x 4 without week numbers)
    // and y 38. Example 31 January 2022: the month starts on a Saturday, five cells in, so the
    // 31st is cell 35 counted from zero. That is row 5, column 0, and y is 38 + 5 * 18 = 128.
    const struct {
        QDate date;
        bool showKW;
        QPoint position;
    } cases[] = {
        {{2009, 6, 1}, true, {24, 38}},  // June 2009 begins on a Monday
        {{2009, 6, 1}, false, {4, 38}},  // without week numbers 20 pixels further left
        {{2009, 6, 7}, true, {144, 38}}, // Sunday column
        {{2009, 6, 8}, true, {24, 56}},   {{2022, 1, 31}, true, {24, 128}}, // 31 days from a Saturday: six rows
        {{2021, 2, 28}, true, {144, 92}},                                   // 28 days from a Monday: four rows
    };
    for (const auto& c : cases) {
        calendar->SetShowKW(c.showKW);
        calendar->SetCalDate(c.date);
        EXPECT_EQ(calendar->dayItem(c.date.day())->pos(), c.position) << c.date.toString().toStdString();
        EXPECT_EQ(calendar->width(), c.showKW ? 170 : 162);
    }
    calendar->SetCalDate(QDate(2021, 2, 1));
    for (int day = 29; day <= 31; ++day)
        EXPECT_TRUE(calendar->dayItem(day)->isHidden());
    EXPECT_TRUE(calendar->dayItem(7)->Sunday());
    EXPECT_FALSE(calendar->dayItem(6)->Sunday());
}

TEST_F(MonthCalendarTest, RegionalHolidaysAreDrawnAsSundaysAndNamedInTheHint)
{
    // Choosing 2 November leaves cell 1 without the colours of the chosen day, so its text colour
    // can show the holiday.
    calendar->SetCalDate(QDate(2027, 11, 2));
    const TCalendarItem* cell = calendar->dayItem(1);
    EXPECT_FALSE(cell->Sunday());
    EXPECT_EQ(cell->toolTip(), QStringLiteral("Montag, 01. November 2027"));

    // The cell pointer fetched earlier stays in use: the region change updates the same cell,
    // which now counts as a Sunday and gets a second hint line although 1 November 2027 is a
    // Monday.
    calendar->SetRegion(17);
    EXPECT_TRUE(cell->Sunday());
    EXPECT_EQ(cell->currentTextColor(), calendar->drawingColors().sunday);
    EXPECT_EQ(cell->toolTip(), QStringLiteral("Montag, 01. November 2027\nAllerheiligen"));

    calendar->SetRegion(18);
    EXPECT_EQ(calendar->Region(), 17);
}

TEST_F(MonthCalendarTest, HidingTheTodayLinkShortensTheCalendar)
{
    calendar->SetShowTodayLink(false);
    // The link takes 18 pixels: 166 - 18 = 148. The panel fills the area below the first 20 pixels
    // and keeps 2 pixels free at the other edges: width 170 - 2 * 2 = 166, height 148 - 20 - 2 =
    // 126.
    EXPECT_EQ(calendar->height(), 148);
    EXPECT_TRUE(calendar->todayLink()->isHidden());
    clickTitle();
    ASSERT_NE(calendar->quickChange(), nullptr);
    EXPECT_EQ(calendar->quickChange()->geometry(), QRect(2, 20, 166, 126));

    calendar->SetShowTodayLink(true);
    EXPECT_EQ(calendar->height(), 166);
    EXPECT_FALSE(calendar->todayLink()->isHidden());
}

TEST_F(MonthCalendarTest, TitleClicksAndArrowsStepThroughTheQuickChangeModes)
{
    clickTitle();
    // Mode 0 is the plain calendar, 1 offers months and 2 offers years; a further title click
    // returns to 0 and removes the panel. The years begin six before the current one, so 2026
    // gives 2020 to 2031.
    EXPECT_EQ(calendar->quickMode(), 1);
    ASSERT_NE(calendar->quickChange(), nullptr);
    EXPECT_EQ(calendar->quickChange()->label(3)->text(), QStringLiteral("Mrz"));
    // Today's month is highlighted.
    EXPECT_EQ(calendar->quickChange()->label(3)->backColor(), calendar->drawingColors().quickNow);
    EXPECT_EQ(calendar->quickChange()->label(4)->backColor(), calendar->drawingColors().back);
    clickTitle();
    EXPECT_EQ(calendar->quickMode(), 2);
    EXPECT_EQ(calendar->quickChange()->label(1)->text(), QStringLiteral("2020"));
    EXPECT_EQ(calendar->quickChange()->label(12)->text(), QStringLiteral("2031"));
    clickTitle();
    EXPECT_EQ(calendar->quickMode(), 0);
    EXPECT_EQ(calendar->quickChange(), nullptr);

    clickTitle();
    // With the panel open the arrows change its mode instead of the month: next goes from 1 to 2,
    // back goes from 2 to 1 and then to 0, which closes it.
    QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(calendar->quickMode(), 2);
    QTest::mouseClick(calendar->backButton(), Qt::LeftButton);
    EXPECT_EQ(calendar->quickMode(), 1);
    QTest::mouseClick(calendar->backButton(), Qt::LeftButton);
    EXPECT_EQ(calendar->quickMode(), 0);
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 3, 10)); // the arrows moved no month

    clickTitle();
    QTest::keyClick(calendar.get(), Qt::Key_Escape);
    EXPECT_EQ(calendar->quickMode(), 0);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MonthCalendarTest, QuickChoiceKeepsTheDayWhereTheMonthHasIt)
{
    calendar->SetCalDate(QDate(2026, 1, 31));
    events.clear();
    clickTitle();
    // March has a 31st, so the day stays. The choice closes the panel and quickChange() becomes
    // null, so labels have to be fetched anew after each opening.
    QTest::mouseClick(calendar->quickChange()->label(3), Qt::LeftButton);
    EXPECT_EQ(calendar->CalDate(), QDate(2026, 3, 31));
    EXPECT_EQ(calendar->quickMode(), 0);
    EXPECT_EQ(calendar->quickChange(), nullptr);
    EXPECT_EQ(events, QStringList({"Change", "MonthChange"}));

    calendar->SetCalDate(QDate(2024, 2, 29));
    clickTitle();
    clickTitle();
    // The years start at 2024 - 6 = 2018, so label 6 is 2023. That year has no 29 February, and
    // the day drops to 28.
    QuickChangeLabel* label = calendar->quickChange()->label(6);
    ASSERT_EQ(label->text(), QStringLiteral("2023"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(calendar->CalDate(), QDate(2023, 2, 28));

    // A click beside the labels closes the panel and changes nothing.
    events.clear();
    clickTitle();
    QTest::mouseClick(calendar->quickChange(), Qt::LeftButton, {}, QPoint(160, 120));
    EXPECT_EQ(calendar->quickMode(), 0);
    EXPECT_EQ(calendar->CalDate(), QDate(2023, 2, 28));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MonthCalendarTest, TodayTimerFollowsTheDate)
{
    // Three seconds past midnight on the next day. TodayTimer is called directly, so the test does
    // not wait for real time to pass.
    SetCalendarClock([] { return QDateTime(QDate(2026, 3, 11), QTime(0, 0, 3)); });
    calendar->TodayTimer();
    EXPECT_EQ(calendar->todayLink()->Caption(), QStringLiteral("Heute: 11. März 2026"));
    EXPECT_FALSE(calendar->dayItem(11)->IsToday()); // cells are not rebuilt at midnight

    // With the link hidden the timer leaves the caption alone: it still names 11 March after the
    // clock has moved to the 12th.
    calendar->SetShowTodayLink(false);
    SetCalendarClock([] { return QDateTime(QDate(2026, 3, 12), QTime(0, 0, 3)); });
    calendar->TodayTimer();
    EXPECT_EQ(calendar->todayLink()->Caption(), QStringLiteral("Heute: 11. März 2026"));
}

TEST_F(MonthCalendarTest, InvalidDayOrMonthIsRefused)
{
    // February 2023 ends on the 28th, so index 29 is refused. A refused call must leave the state
    // as it was: month 2 and 10 February remain.
    calendar->SetCalDate(QDate(2023, 2, 10));
    EXPECT_THROW(calendar->SetItemIndex(29), std::invalid_argument);
    EXPECT_THROW(calendar->SetMonth(13), std::invalid_argument);
    EXPECT_EQ(calendar->Month(), 2);
    EXPECT_EQ(calendar->CalDate(), QDate(2023, 2, 10));
}

TEST_F(MonthCalendarTest, ColourChangesReachCellsAndBackground)
{
    TZorvDevMonthCalendarColors* colors = calendar->CalendarColors();
    int fired = 0;
    QObject::connect(colors, &TZorvDevMonthCalendarColors::OnChangeColors, [&fired] { ++fired; });
    colors->LoadDefaults();
    EXPECT_EQ(fired, 1);
    colors->SetDateBackColor(colors->DateBackColor()); // unchanged values are reported too
    EXPECT_EQ(fired, 2);

    EXPECT_EQ(calendar->background().pixelColor(0, 0), colors->FrameColor());
    colors->SetFrameColor(Qt::red);
    EXPECT_EQ(calendar->background().pixelColor(0, 0), QColor(Qt::red));
    colors->SetDateBackColor(Qt::green);
    EXPECT_EQ(calendar->dayItem(10)->currentBackColor(), QColor(Qt::green));
    colors->SetButtonColor(Qt::blue);
    EXPECT_EQ(calendar->nextButton()->ButtonColor(), QColor(Qt::blue));

    // Without the frame the corner pixel, red a moment ago, takes the background colour.
    calendar->SetFrame(false);
    EXPECT_EQ(calendar->background().pixelColor(0, 0), colors->BackColor());
}

} // namespace
