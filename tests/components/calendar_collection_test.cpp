/*
 * Checks a grid of month calendars: how many fit a given size, where they sit, which months they
 * show and how marks follow their dates. The fixture stops the clock at 10 March 2026 and collects
 * the OnChange texts in changes. Most expected numbers follow from a member of 170 x 166 with a
 * Space of 5: columns start every 175 pixels and rows every 171.
 */
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "colour_value.h"
#include "components/calendar/calendar_clock.h"
#include "components/calendar/month_calendar.h"
#include "components/calendar/month_calendar_collection.h"

namespace {

class CalendarCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the collection exists, so that it never sees the real date.
        SetCalendarClock([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
        collection = std::make_unique<TZorvDevMonthCalendarCollection>();
        collection->show();
        QObject::connect(collection.get(), &TZorvDevMonthCalendarCollection::OnChange,
                         [this](const QString& text) { changes << text; });
    }
    void TearDown() override
    {
        // Destroyed while changes still exists, since the connected lambda writes to it, and
        // before the fixed clock is given up.
        collection.reset();
        SetCalendarClock({});
    }

    // Looked up afresh on each call, as resizing changes the list. at() needs a valid index, so
    // tests assert the count first.
    TZorvDevMonthCalendar* member(int i) const { return collection->Calendars().at(i); }
    QList<QDate> shownMonths() const
    {
        QList<QDate> months;
        for (const TZorvDevMonthCalendar* c : collection->Calendars())
            months << QDate(c->Year(), c->Month(), 1);
        return months;
    }
    // One entry per member: the day of the month it marks, or -1 for none.
    QList<int> marked() const
    {
        QList<int> indexes;
        for (const TZorvDevMonthCalendar* c : collection->Calendars())
            indexes << c->ItemIndex();
        return indexes;
    }

    std::unique_ptr<TZorvDevMonthCalendarCollection> collection;
    QStringList changes;
};

TEST_F(CalendarCollectionTest, FillsTheAreaRowByRowWithConsecutiveMonths)
{
    EXPECT_EQ(collection->CalendarMode(), TZorvDevMonthCalendarsMode::mccMultiSelect);
    EXPECT_EQ(collection->Calendars().size(), 1);
    // A day within the month is enough: the grid starts with November 2026 and runs over the
    // year's end to July 2027.
    collection->SetFirstDate(QDate(2026, 11, 20));
    collection->resize(537, 529);

    ASSERT_EQ(collection->Calendars().size(), 9);
    QList<QDate> expected;
    for (int i = 0; i < 9; ++i)
        expected << QDate(2026, 11, 1).addMonths(i);
    EXPECT_EQ(shownMonths(), expected);
    EXPECT_EQ(member(0)->geometry(), QRect(5, 5, 170, 166));
    EXPECT_EQ(member(2)->geometry(), QRect(355, 5, 170, 166));
    EXPECT_EQ(member(3)->geometry(), QRect(5, 176, 170, 166));
    EXPECT_EQ(member(8)->geometry(), QRect(355, 347, 170, 166));
}

TEST_F(CalendarCollectionTest, MembersDrawTheTitleBarOfTheMonthCalendar)
{
    collection->SetFirstDate(QDate(2026, 3, 1));
    collection->resize(537, 190);
    ASSERT_EQ(collection->Calendars().size(), 3);
    // Today's month green, the others blue: the upper band's first row beside the caption.
    EXPECT_EQ(member(0)->background().pixelColor(6, 2), ColourValue(0xD5EFD5));
    EXPECT_EQ(member(1)->background().pixelColor(6, 2), ColourValue(0xFBEBDC));
    EXPECT_EQ(member(2)->background().pixelColor(6, 6), ColourValue(0xE6D0AF));
}

TEST_F(CalendarCollectionTest, ABlockThatFitsToThePixelNeedsOneMore)
{
    // The grid must be smaller than the area, not equal to it: 5 + 3 x 175 = 530, so 530 holds two
    // columns and 531 three. At 900 x 176 five columns would fit, but 5 + 171 = 176 leaves no full
    // row, so a single calendar remains.
    const struct {
        QSize size;
        int count;
    } cases[] = {
        {{537, 529}, 9}, {{530, 529}, 6}, // Space + 3 x (170 + Space): two columns
        {{531, 529}, 9}, {{180, 176}, 1}, // the smallest size
        {{900, 176}, 1},                  // height of one cell: one calendar whatever the width
        {{180, 900}, 1},                  // width of one cell: one calendar however high
        {{100, 100}, 1},                  // raised to the smallest size
    };
    for (const auto& c : cases) {
        collection->resize(c.size);
        EXPECT_EQ(collection->Calendars().size(), c.count) << c.size.width() << "x" << c.size.height();
        EXPECT_GE(collection->width(), collection->CellWidth());
        EXPECT_GE(collection->height(), collection->CellHeight());
    }
}

TEST_F(CalendarCollectionTest, CentresTheGrid)
{
    collection->resize(180, 600);
    // Set after resizing here and before it below: both orders must lead to a centred layout.
    collection->SetCenterVer(true);
    ASSERT_EQ(collection->Calendars().size(), 1);
    EXPECT_EQ(member(0)->geometry(), QRect(5, 300 - 83, 170, 166));

    collection->SetCenterVer(false);
    collection->SetCenterHor(true);
    collection->resize(900, 176);
    EXPECT_EQ(member(0)->geometry(), QRect(450 - 85, 5, 170, 166));

    collection->SetCenterVer(true);
    collection->resize(600, 600); // 3 x 3: 520 x 508
    ASSERT_EQ(collection->Calendars().size(), 9);
    // The block is centred without its outer Space: 3 x 170 + 2 x 5 = 520 wide and 3 x 166 + 2 x 5
    // = 508 high, so half of each is taken from the middle at 300.
    EXPECT_EQ(member(0)->pos(), QPoint(300 - 260, 300 - 254));
    EXPECT_EQ(member(4)->pos(), QPoint(300 - 260 + 175, 300 - 254 + 171));
}

TEST_F(CalendarCollectionTest, StandardModeMarksOneDateAcrossTheGrid)
{
    collection->SetCalendarMode(TZorvDevMonthCalendarsMode::mccStandard);
    collection->SetFirstDate(QDate(2026, 2, 1));
    collection->SetSimpleDate(QDate(2026, 2, 20));
    collection->resize(537, 176 + 10);
    ASSERT_EQ(collection->Calendars().size(), 3);
    EXPECT_EQ(marked(), QList<int>({20, -1, -1}));

    QTest::mouseClick(member(1)->dayItem(12), Qt::LeftButton);
    EXPECT_EQ(collection->SimpleDate(), QDate(2026, 3, 12));
    EXPECT_EQ(marked(), QList<int>({-1, 12, -1}));
    EXPECT_TRUE(member(1)->dayItem(12)->IsCalDate());
    EXPECT_FALSE(member(0)->dayItem(20)->IsCalDate());
    // Only the click is reported; setting the date from code left no entry.
    EXPECT_EQ(changes, QStringList({"12.03.2026"}));
}

TEST_F(CalendarCollectionTest, PagingInOneMemberMovesTheWholeGrid)
{
    collection->SetCalendarMode(TZorvDevMonthCalendarsMode::mccStandard);
    collection->SetFirstDate(QDate(2026, 1, 1));
    collection->SetSimpleDate(QDate(2026, 3, 5));
    collection->resize(537, 529);

    // The third member goes from March to April, so the whole grid moves by one month. The mark
    // stays on 5 March, which the second member now shows.
    QTest::mouseClick(member(2)->nextButton(), Qt::LeftButton);
    EXPECT_EQ(collection->FirstDate(), QDate(2026, 2, 1));
    EXPECT_EQ(QDate(member(2)->Year(), member(2)->Month(), 1), QDate(2026, 4, 1));
    EXPECT_EQ(QDate(member(0)->Year(), member(0)->Month(), 1), QDate(2026, 2, 1));
    EXPECT_EQ(collection->SimpleDate(), QDate(2026, 3, 5));
    EXPECT_EQ(marked(), QList<int>({-1, 5, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(CalendarCollectionTest, TodayLinkBringsTodaysMonthToThatMemberAndKeepsTheMark)
{
    collection->SetCalendarMode(TZorvDevMonthCalendarsMode::mccStandard);
    collection->SetFirstDate(QDate(2025, 1, 1));
    collection->SetSimpleDate(QDate(2026, 1, 8));
    collection->resize(537, 529);

    // The fifth member goes from May 2025 to March 2026, so the grid starts four months earlier,
    // in November 2025. The marked 8 January was out of view before and now appears; today itself
    // gets no mark.
    QTest::mouseClick(member(4)->todayLink(), Qt::LeftButton);
    EXPECT_EQ(QDate(member(4)->Year(), member(4)->Month(), 1), QDate(2026, 3, 1));
    EXPECT_EQ(collection->FirstDate(), QDate(2025, 11, 1));
    EXPECT_EQ(collection->SimpleDate(), QDate(2026, 1, 8));
    EXPECT_EQ(member(2)->ItemIndex(), 8); // January 2026 is the third month now
    EXPECT_TRUE(member(2)->dayItem(8)->IsCalDate());
    EXPECT_EQ(member(4)->ItemIndex(), -1);
}

TEST_F(CalendarCollectionTest, MultiSelectionSurvivesResizing)
{
    collection->SetFirstDate(QDate(2026, 3, 1));
    collection->resize(537, 186);
    QTest::mouseClick(member(1)->dayItem(15), Qt::LeftButton);
    EXPECT_TRUE(member(1)->dayItem(15)->MultiDate());
    EXPECT_EQ(changes, QStringList({"15.04.2026"}));

    // Growing from three members to nine must keep the mark on 15 April.
    collection->resize(537, 529);
    ASSERT_EQ(collection->Calendars().size(), 9);
    EXPECT_TRUE(member(1)->dayItem(15)->MultiDate());
    EXPECT_FALSE(member(1)->dayItem(14)->MultiDate());

    // A second click takes the mark off, and that must outlast a resize as well.
    QTest::mouseClick(member(1)->dayItem(15), Qt::LeftButton);
    collection->resize(537, 186);
    EXPECT_FALSE(member(1)->dayItem(15)->MultiDate());
}

TEST_F(CalendarCollectionTest, SettingsReachEveryMember)
{
    // A negative Space counts as 0, so a cell is just the member's own size.
    collection->SetSpace(-3);
    EXPECT_EQ(collection->Space(), 0);
    EXPECT_EQ(collection->CellWidth(), 170);
    EXPECT_EQ(collection->CellHeight(), 166);

    collection->resize(520, 400);
    // Changed after the layout, so existing members must follow. They shrink to 162 x 148, and 520
    // x 400 holds three columns (486) and two rows (296).
    collection->SetShowKW(false);
    collection->SetShowTodayLink(false);
    collection->SetRegion(17);
    // Without members the loop below would pass without checking anything.
    ASSERT_FALSE(collection->Calendars().isEmpty());
    for (const TZorvDevMonthCalendar* c : collection->Calendars()) {
        EXPECT_EQ(c->size(), QSize(162, 148));
        EXPECT_FALSE(c->ShowKW());
        EXPECT_EQ(c->Region(), 17);
        EXPECT_EQ(c->CalendarMode(), TZorvDevMonthCalendarMode::mcmMultiSelect);
    }
    EXPECT_EQ(collection->Calendars().size(), 3 * 2);
}

} // namespace
