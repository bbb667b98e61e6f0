/*
 * Tests a navigation bar of stacked panels in which normally one is open and the others shrink to
 * their titles. A shared fixture builds the bar in a shown window, adds numbered panels and logs
 * their events by name. Tests then click, press keys, resize or change options, and check the
 * result through two helpers, one for which panel is open and one for gapless stacking. The pixel
 * values expected come from a bar of 200 by 400 and a title height of 24.
 */
#include <gtest/gtest.h>

#include "components/panels/olb_control.h"
#include "panel_test_support.h"

namespace {

// The window is the parent of the bar and deletes it. The panels are plain pointers, so a test
// that deletes one must also take it out of the vector.
struct OlbControlTest : ::testing::Test {
    QWidget window;
    TZorvDevOLBControl* olb = nullptr;
    std::vector<TZorvDevOlbPanel*> panels;
    EventLog log;

    // The font is set before the bar and its panels exist. The window is 500 high and the bar 400,
    // which leaves room for a test to let the bar grow.
    void SetUp() override
    {
        window.setFont(FormFont());
        window.resize(300, 500);
        olb = new TZorvDevOLBControl(&window);
        olb->setObjectName(QStringLiteral("ZorvDevOLBControl_Navigation"));
        olb->setGeometry(0, 0, 200, 400);
        window.show(); // resize events reach shown widgets only
    }

    // Creating a panel with the bar as parent is enough to add it. Numbering goes on from the
    // panels already there, so names stay unique across calls.
    void AddPanels(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto* panel = new TZorvDevOlbPanel(olb);
            const std::string name = "p" + std::to_string(panels.size());
            panel->SetCaption(QString::fromStdString(name));
            // The name is captured by value because the local variable is gone by the time an
            // event fires.
            panel->OnExpand = [this, name](QObject*) { log.push_back(name + " expand"); };
            panel->OnCollapse = [this, name](QObject*) { log.push_back(name + " collapse"); };
            panel->OnTitleClick = [this, name](QObject*) { log.push_back(name + " title"); };
            panels.push_back(panel);
        }
    }

    // Needed when one test builds several bars in turn. The vector is cleared because its pointers
    // are no longer valid after the deletes.
    void TearDownPanels()
    {
        for (TZorvDevOlbPanel* panel : panels)
            delete panel; // destroying a panel takes it out of the bar
        panels.clear();
    }

    // Hits the middle of the title, y = 12 for a height of 24, so the click takes the same way as
    // a real one.
    void ClickTitle(int i) { ClickAt(panels[i], QPoint(10, panels[i]->TitleHeight() / 2)); }

    // Exactly the panel at `open` is expanded, the others show their title.
    void ExpectOpen(int open)
    {
        // With open = -1 no index matches, so every panel must be closed.
        EXPECT_EQ(olb->PanelIndex(), open);
        for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
            EXPECT_EQ(panels[i]->Expanded(), i == open) << "panel " << i;
            if (i != open) {
                EXPECT_EQ(panels[i]->height(), panels[i]->TitleHeight()) << "panel " << i;
            }
        }
    }

    // The panels lie one below the other without gaps.
    void ExpectStacked(int top = 0)
    {
        // The expected position starts below the top padding and grows by each panel's actual
        // height, open or closed.
        int y = top;
        for (TZorvDevOlbPanel* panel : panels) {
            EXPECT_EQ(panel->y(), y) << panel->Caption().toStdString();
            y += panel->height();
        }
    }
};

TEST_F(OlbControlTest, OpenPanelTakesWhatTheTitlesLeave)
{
    // Several panel counts, several heights, with and without padding.
    const struct {
        int count;
        int height;
        QMargins padding;
    } cases[] = {
        {1, 400, {}}, {2, 400, {}}, {3, 400, {}}, {5, 400, {}}, {3, 250, {}}, {3, 400, {2, 4, 2, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " panels, " << c.height << " px");
        TearDownPanels();
        olb->setContentsMargins(c.padding);
        olb->resize(200, c.height);
        AddPanels(c.count);
        const int title = panels[0]->TitleHeight();
        // Other tests write 24 as a plain number, so a different title height should be noticed
        // here first.
        ASSERT_EQ(title, 24);
        // With three panels in 400 px this is 400 - 2 * 24 = 352; with padding of 4 above and 6
        // below it is 342.
        const int expected = c.height - c.padding.top() - c.padding.bottom() - (c.count - 1) * title;
        ExpectOpen(0);
        EXPECT_EQ(panels[0]->height(), expected);
        // The computed height is also written back to the option, so it can be read there.
        EXPECT_EQ(olb->PanelOptions().ExpandHeight(), expected);
        ExpectStacked(c.padding.top());
        // QRect's bottom() is the last row inside the rectangle, hence the + 1.
        EXPECT_EQ(panels.back()->geometry().bottom() + 1, c.height - c.padding.bottom());
        EXPECT_EQ(panels[0]->width(), 200 - c.padding.left() - c.padding.right());
    }
    EXPECT_TRUE(log.empty()); // opening inside the bar fires no panel events
}

TEST_F(OlbControlTest, ClickingATitleOpensThatPanelAndClosesTheOther)
{
    AddPanels(3);
    ClickTitle(2);
    ExpectOpen(2);
    EXPECT_EQ(panels[2]->height(), 400 - 2 * 24);
    ExpectStacked();
    ClickTitle(2); // the open one stays open under AlwaysExpand
    ExpectOpen(2);
    // Opening and closing by a click logs the title click but no expand or collapse event.
    EXPECT_EQ(log, (EventLog{"p2 title", "p2 title"}));

    // Growing the bar grows the open panel.
    olb->resize(200, 500);
    EXPECT_EQ(panels[2]->height(), 500 - 2 * 24);
}

TEST_F(OlbControlTest, SinglePanelStaysOpen)
{
    AddPanels(1);
    ClickTitle(0);
    ExpectOpen(0);
    // Closing from code is refused as well, and without an event.
    panels[0]->SetExpanded(false);
    ExpectOpen(0);
    EXPECT_EQ(log, (EventLog{"p0 title"}));
}

TEST_F(OlbControlTest, WithoutAlwaysExpandTheOpenPanelCloses)
{
    AddPanels(3);
    olb->PanelOptions().SetAlwaysExpand(false);
    // The first panel opened by itself when it was added, so this click closes it and leaves none
    // open.
    ClickTitle(0);
    ExpectOpen(-1);
    ExpectStacked();
    olb->SetPanelIndex(1);
    ExpectOpen(1);
    olb->SetPanelIndex(-1);
    ExpectOpen(-1);
    EXPECT_EQ(log, (EventLog{"p0 title"}));
}

TEST_F(OlbControlTest, PanelIndexWrapsAndKeysStep)
{
    AddPanels(3);
    olb->SetPanelIndex(5);
    ExpectOpen(2);
    olb->SetPanelIndex(-1); // refused under AlwaysExpand
    ExpectOpen(2);

    // hasFocus() is true only in an active window, so the key steps need this first.
    ASSERT_TRUE(ShowActive(window));
    const struct {
        int from;
        int key;
        int expected;
    } steps[] = {{0, Qt::Key_Up, 2}, {2, Qt::Key_Down, 0}, {0, Qt::Key_Down, 1}, {1, Qt::Key_Up, 0}};
    // Each step sets its own starting panel, so a failure does not carry over to the next. Up from
    // the first panel goes to the last, and Down from the last to the first.
    for (const auto& s : steps) {
        olb->SetPanelIndex(s.from);
        QTest::keyClick(panels[s.from], static_cast<Qt::Key>(s.key));
        ExpectOpen(s.expected);
        EXPECT_TRUE(panels[s.expected]->hasFocus()) << s.from << " key " << s.key;
    }
}

TEST_F(OlbControlTest, FixedExpandHeightShrinksWithTheBar)
{
    AddPanels(3);
    // The automatic height has to go first, or the bar would go on computing the value set on the
    // next line.
    olb->PanelOptions().SetAutoExpandHeight(false);
    olb->PanelOptions().SetExpandHeight(100);
    EXPECT_EQ(panels[0]->height(), 100);
    olb->resize(200, 300); // 300 - 48 = 252 still room for 100
    EXPECT_EQ(panels[0]->height(), 100);
    // 120 - 2 * 24 leaves 72. The option itself is lowered, not just the panel.
    olb->resize(200, 120); // only 72 left
    EXPECT_EQ(olb->PanelOptions().ExpandHeight(), 72);
    EXPECT_EQ(panels[0]->height(), 72);
}

TEST_F(OlbControlTest, MarginsOfOnePanelGoToAll)
{
    AddPanels(3);
    // Set on the last panel, so the values must travel through the bar to reach the first two.
    panels[2]->SetMargins(QMargins(2, 5, 2, 5));
    panels[2]->SetAlignWithMargins(true);
    for (TZorvDevOlbPanel* panel : panels) {
        EXPECT_TRUE(panel->AlignWithMargins());
        EXPECT_EQ(panel->Margins(), QMargins(2, 5, 2, 5));
        EXPECT_EQ(panel->x(), 2);
        EXPECT_EQ(panel->width(), 196);
    }
    // Three panels with 5 above and 5 below take 30 px, leaving 400 - 48 - 30 = 322. Neighbouring
    // margins add up and do not merge, which makes the gap below 10.
    EXPECT_EQ(panels[0]->height(), 400 - 2 * 24 - 3 * 10);
    EXPECT_EQ(panels[1]->y(), panels[0]->geometry().bottom() + 1 + 10);
}

TEST_F(OlbControlTest, MovingAndRemovingPanelsKeepsTheOpenOne)
{
    AddPanels(3);
    olb->SetPanelIndex(1);
    // The vector keeps the order of creation, so panels[1] is still the moved panel while the
    // bar's own index changes. The open panel keeps its state and PanelIndex follows it.
    panels[1]->SetOLBIndex(0);
    EXPECT_EQ(olb->Panels(0), panels[1]);
    EXPECT_EQ(olb->PanelIndex(), 0);
    EXPECT_TRUE(panels[1]->Expanded());
    EXPECT_EQ(panels[1]->y(), 0);
    panels[1]->SetOLBIndex(9); // clamped to the end
    EXPECT_EQ(panels[1]->OLBIndex(), 2);
    EXPECT_EQ(olb->PanelIndex(), 2);

    // Removing the open panel opens the first of the rest.
    delete panels[1];
    // The vector has to lose the deleted pointer before ExpectOpen walks through it. The bar's
    // order is now p0, p2, the same as the vector's.
    panels.erase(panels.begin() + 1);
    EXPECT_EQ(olb->PanelCount(), 2);
    ExpectOpen(0);
    EXPECT_EQ(panels[0]->height(), 400 - 24);
    EXPECT_TRUE(log.empty());
}

TEST_F(OlbControlTest, OptionsReachEveryPanel)
{
    AddPanels(2);
    // These are the defaults the bar gives to new panels, read before any option is changed.
    EXPECT_EQ(panels[1]->TitleStyle(), (ZorvDevDDPTitleStyles{tsFramed, tsShaded, tsEllipsis}));
    EXPECT_EQ(panels[1]->TitleGradient(), tgBottomUp);
    EXPECT_TRUE(panels[1]->TabStop());
    olb->PanelOptions().SetUserSymbol(usHelp);
    olb->PanelOptions().SetTabStop(false);
    // A fresh set of options replaces the whole old one, so the symbol and tab stop changed just
    // above return to their defaults along with the two values set here.
    TZorvDevOLBPanelOptions other;
    other.SetAlignment(Qt::AlignHCenter);
    other.SetExpandSymbol(esArrows);
    olb->SetPanelOptions(other);
    for (TZorvDevOlbPanel* panel : panels) {
        EXPECT_EQ(panel->Alignment(), Qt::AlignHCenter);
        EXPECT_EQ(panel->ExpandSymbol(), esArrows);
        EXPECT_EQ(panel->UserSymbol(), usNone); // assigned with the rest
        EXPECT_TRUE(panel->TabStop());
    }
}

} // namespace
