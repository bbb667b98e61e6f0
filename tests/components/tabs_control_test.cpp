/*
 * Tests a row of tabs built from a list of captions, with selection, limits on its measures and
 * scroll arrows. A selection by index or click first asks OnBeforeChange, which may refuse, and
 * then reports OnChange. Scrolling is driven by ScrollTimer, which the tests call themselves, so
 * no real time passes.
 */
#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "panel_test_support.h"

namespace {

struct TabsControlTest : ::testing::Test {
    QWidget window;
    // Owned by the window, which deletes it along with the fixture.
    TZorvDevTabsControl* tabs = nullptr;
    EventLog log;
    bool veto = false;

    void SetUp() override
    {
        window.resize(600, 100);
        tabs = new TZorvDevTabsControl(&window);
        tabs->setObjectName(QStringLiteral("TabSet_Vertraege"));
        tabs->setGeometry(0, 0, 600, 28);
    }

    // Called after a test has prepared its tabs, so the log leaves out the events of the
    // preparation. The veto flag is read at each question, so it can be switched later.
    void Listen()
    {
        log.clear();
        tabs->OnBeforeChange = [this](QObject*, int index, bool& allow) {
            log.push_back("before " + std::to_string(index));
            allow = !veto;
        };
        tabs->OnChange = [this](QObject*, int index) { log.push_back("change " + std::to_string(index)); };
    }

    // Counts the tabs drawn as active, which can differ from what TabIndex says.
    int ActiveTabs() const
    {
        int n = 0;
        for (int i = 0; i < tabs->TabCount(); ++i)
            n += tabs->TabItem(i)->Active() ? 1 : 0;
        return n;
    }
};

TEST_F(TabsControlTest, AddingCaptionsBuildsTabsOnlyWhenAsked)
{
    Listen();
    // With false the caption is not built into a tab yet; the later call with true builds all
    // three together.
    tabs->AddTab(QStringLiteral("A"), false);
    tabs->AddTab(QStringLiteral("B"), false);
    EXPECT_EQ(tabs->TabCount(), 0);
    tabs->AddTab(QStringLiteral("  Alle  "), true);
    ASSERT_EQ(tabs->TabCount(), 3);
    EXPECT_EQ(tabs->TabItems(), (QStringList{"A", "B", "  Alle  "}));
    EXPECT_EQ(tabs->TabItem(2)->Caption(), QStringLiteral("Alle")); // shown trimmed
    // The index points at the first tab, but none is shown active and nothing fired.
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(ActiveTabs(), 0);
    EXPECT_TRUE(log.empty());

    // Laid out from LeftSpace + 8, each tab after the previous one's place and the gap.
    // "A" takes 22 px of the row; a tab is drawn 4 px wider than its place.
    EXPECT_EQ(tabs->TabItem(0)->LayoutWidth(), 22);
    EXPECT_EQ(tabs->TabItem(0)->geometry(), QRect(8, 4, 26, 24));
    // 8 for the start, 22 for the place of "A" and 2 for the gap make 32.
    EXPECT_EQ(tabs->TabItem(1)->x(), 32);

    tabs->ClearTabs();
    EXPECT_EQ(tabs->TabCount(), 0);
    EXPECT_EQ(tabs->TabIndex(), -1);
    EXPECT_TRUE(log.empty());
}

// Setting the index that is already set asks and reports again, so a host cannot take OnChange as
// proof of a different tab.
TEST_F(TabsControlTest, TabIndexAsksFirstAndFiresEvenForTheSameIndex)
{
    tabs->SetTabItems({"A", "B", "C"});
    Listen();
    tabs->SetTabIndex(1);
    tabs->SetTabIndex(1);
    EXPECT_EQ(log, (EventLog{"before 1", "change 1", "before 1", "change 1"}));
    EXPECT_TRUE(tabs->TabItem(1)->Active());
    EXPECT_EQ(ActiveTabs(), 1);

    log.clear();
    veto = true;
    tabs->SetTabIndex(2);
    EXPECT_EQ(log, (EventLog{"before 2"}));
    // After a refusal the old index and its active tab both remain.
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_TRUE(tabs->TabItem(1)->Active());

    // Outside the tabs: all inactive, no change event.
    veto = false;
    log.clear();
    // An index without a tab is still asked for and stored, but it activates nothing.
    tabs->SetTabIndex(7);
    EXPECT_EQ(log, (EventLog{"before 7"}));
    EXPECT_EQ(tabs->TabIndex(), 7);
    EXPECT_EQ(ActiveTabs(), 0);
}

TEST_F(TabsControlTest, ClickingAnInactiveTabSelectsIt)
{
    tabs->SetTabItems({"A", "B", "C"});
    tabs->SetTabIndex(0);
    Listen();
    TZorvDevTabItem* b = tabs->TabItem(1);
    ClickAt(b, QPoint(b->width() / 2, b->height() / 2));
    EXPECT_EQ(log, (EventLog{"before 1", "change 1"}));
    log.clear();
    // Unlike SetTabIndex, a click on the active tab does not even ask.
    ClickAt(b, QPoint(b->width() / 2, b->height() / 2)); // the active tab: nothing
    EXPECT_TRUE(log.empty());
}

// The limits differ in kind: a width of 7 rises to 15 and a negative one becomes 0, heights stay
// within 16 to 24, while a gap of 9 or -1 falls back to 2.
TEST_F(TabsControlTest, PropertiesAreClamped)
{
    tabs->SetTabWidth(7);
    EXPECT_EQ(tabs->TabWidth(), 15);
    tabs->SetTabWidth(-3);
    EXPECT_EQ(tabs->TabWidth(), 0);
    tabs->SetTabWidth(60);
    EXPECT_EQ(tabs->TabWidth(), 60);
    tabs->SetTabHeight(40);
    EXPECT_EQ(tabs->TabHeight(), 24);
    tabs->SetTabHeight(10);
    EXPECT_EQ(tabs->TabHeight(), 16);
    EXPECT_GE(tabs->minimumHeight(), 20);
    tabs->SetTabSpace(9);
    EXPECT_EQ(tabs->TabSpace(), 2);
    tabs->SetTabSpace(-1);
    EXPECT_EQ(tabs->TabSpace(), 2);
    tabs->SetTabSpace(4);
    EXPECT_EQ(tabs->TabSpace(), 4);
    tabs->SetLeftSpace(-5);
    EXPECT_EQ(tabs->LeftSpace(), 0);

    // A fixed width is the tab's width and its place.
    tabs->SetTabItems({"Montag", "Dienstag"});
    // The extra 4 px of an automatic width are not added to a fixed one.
    EXPECT_EQ(tabs->TabItem(0)->width(), 60);
    EXPECT_EQ(tabs->TabItem(1)->x(), 8 + 60 + 4);
}

TEST_F(TabsControlTest, HoldingAnArrowScrollsUntilTheLastTabFits)
{
    QStringList letters;
    // 26 letters and "Alle" make 27 tabs, far more than 300 px can hold.
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QChar(c));
    letters << QStringLiteral(" Alle ");
    tabs->resize(300, 28);
    tabs->SetTabItems(letters);
    tabs->ScrollTimer();
    EXPECT_FALSE(tabs->RightButton()->isHidden());
    EXPECT_TRUE(tabs->LeftButton()->isHidden());
    // The slow pace while no arrow is held; it drops to 10 during scrolling.
    EXPECT_EQ(tabs->ScrollInterval(), 300);

    TZorvDevScrollButton* right = tabs->RightButton();
    // Pressed and not released, which is what keeps each tick scrolling.
    SendMouse(right, QEvent::MouseButtonPress, QPoint(5, 5));
    const TZorvDevTabItem* last = tabs->TabItem(tabs->TabCount() - 1);
    int ticks = 0;
    int previous = last->x();
    // Goes on until the last tab and a margin of 8 fit. The limit of 1000 ends the loop if nothing
    // moves.
    while (last->x() + last->width() + 8 > tabs->width() && ticks < 1000) {
        tabs->ScrollTimer();
        EXPECT_EQ(tabs->ScrollInterval(), 10);
        EXPECT_EQ(last->x(), previous - 5);
        previous = last->x();
        ++ticks;
    }
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 1000);
    tabs->ScrollTimer(); // nothing left to scroll
    EXPECT_EQ(last->x(), previous);
    EXPECT_TRUE(tabs->RightButton()->isHidden());
    EXPECT_FALSE(tabs->LeftButton()->isHidden());
    // The arrow is hidden by now but still has to get its release, or the timer would stay at the
    // fast pace.
    SendMouse(right, QEvent::MouseButtonRelease, QPoint(5, 5));
    tabs->ScrollTimer();
    EXPECT_EQ(tabs->ScrollInterval(), 300);

    // And back with the left arrow.
    SendMouse(tabs->LeftButton(), QEvent::MouseButtonPress, QPoint(5, 5));
    for (int i = 0; i < 1000 && tabs->TabItem(0)->x() < 8; ++i)
        tabs->ScrollTimer();
    // Each tick moved the row by 5, so the way back ends exactly at the starting 8.
    EXPECT_EQ(tabs->TabItem(0)->x(), 8);
}

} // namespace
