/*
 * Checks a panel that opens and closes from its title by mouse, keyboard and code, and that can be
 * dragged out of a layout. The fixture's callbacks write to a shared log, so tests compare the
 * events and their order. The window is not shown during setup, so tests that need keyboard focus
 * or screen positions call ShowActive first. The defaults are tested outside the fixture, on
 * panels without a caption or callbacks.
 */
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "components/panels/drop_down_panel.h"
#include "panel_test_support.h"

namespace {

// The window owns the panel, and the panel owns the edit, so nothing is deleted here.
struct DropDownPanelTest : ::testing::Test {
    QWidget window;
    TZorvDevDropDownPanel* panel = nullptr;
    QLineEdit* edit = nullptr;
    EventLog log;

    void SetUp() override
    {
        window.setFont(FormFont());
        window.resize(400, 400);
        panel = new TZorvDevDropDownPanel(&window);
        panel->setObjectName(QStringLiteral("ZorvDevDropDownPanel_Aufgaben"));
        panel->SetCaption(QStringLiteral("Aufgaben"));
        // Puts a symbol into the title, which gives the click and Ctrl+Space tests something to
        // hit.
        panel->SetUserSymbol(usClose);
        edit = new QLineEdit(panel);
        // Placed by hand below the title. There is no layout, so the panel's height changes only
        // through the calls in a test.
        edit->setGeometry(4, panel->TitleHeight() + 4, 100, 20);
        panel->OnExpand = [this](QObject*) { log.push_back("expand"); };
        panel->OnCollapse = [this](QObject*) { log.push_back("collapse"); };
        panel->OnTitleClick = [this](QObject*) { log.push_back("title"); };
        panel->OnUserSymbolClick = [this](QObject*) { log.push_back("symbol"); };
        panel->OnClick = [this](QObject*) { log.push_back("click"); };
    }

    // Near the left edge, away from the user symbol, because a click on the symbol does not
    // toggle.
    QPoint TitlePoint() const { return QPoint(10, panel->TitleHeight() / 2); }
};

TEST(DropDownPanelDefaults, StandaloneIsExpandedAndTitleFollowsTheFont)
{
    QWidget host;
    host.setFont(FormFont());
    TZorvDevDropDownPanel panel(&host);
    EXPECT_TRUE(panel.Expanded());
    EXPECT_EQ(panel.size(), QSize(192, 192));
    // An 8-point font is lower than 16 pixels, so the title keeps its least height.
    EXPECT_EQ(panel.TitleHeight(), 24);
    EXPECT_EQ(panel.contentsRect().top(), 24);

    // This class starts collapsed, so its height is that of the title, while the panel above
    // starts expanded at 192.
    TZorvDevCustomDropDownPanel collapsed(&host);
    EXPECT_FALSE(collapsed.Expanded());
    EXPECT_EQ(collapsed.size(), QSize(192, 24));

    // A larger font raises the title: 30 px of text + 8.
    panel.setFont(FormFont(QStringLiteral("Tahoma"), 20));
    EXPECT_EQ(panel.TitleHeight(), 38);
}

TEST_F(DropDownPanelTest, TitleClicksToggleAndReportInOrder)
{
    ClickAt(panel, TitlePoint());
    EXPECT_FALSE(panel->Expanded());
    EXPECT_EQ(panel->height(), panel->TitleHeight());
    // isHidden reports the edit's own state, so it can be checked although the window was never
    // shown.
    EXPECT_TRUE(edit->isHidden());
    ClickAt(panel, TitlePoint());
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(panel->height(), 192);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_EQ(log, (EventLog{"collapse", "title", "expand", "title"}));

    log.clear();
    // The symbol has its own event: the click neither toggles the panel nor counts as a title
    // click.
    ClickAt(panel, panel->UserSymbolRect().center());
    EXPECT_EQ(log, (EventLog{"symbol"}));
    EXPECT_TRUE(panel->Expanded());

    log.clear();
    ClickAt(panel, QPoint(150, 150));
    EXPECT_EQ(log, (EventLog{"click"}));

    // Pressed on the title, released on the body: no toggle, no click.
    log.clear();
    SendMouse(panel, QEvent::MouseButtonPress, TitlePoint());
    SendMouse(panel, QEvent::MouseMove, QPoint(150, 150), Qt::LeftButton);
    SendMouse(panel, QEvent::MouseButtonRelease, QPoint(150, 150));
    EXPECT_TRUE(log.empty());
}

TEST_F(DropDownPanelTest, SettingExpandedAlwaysFires)
{
    panel->SetExpanded(true);
    panel->SetExpanded(false);
    // The panel is already collapsed, and the event still comes a second time.
    panel->SetExpanded(false);
    EXPECT_EQ(log, (EventLog{"expand", "collapse", "collapse"}));
}

TEST_F(DropDownPanelTest, HeightsAreClampedToTheTitle)
{
    // 10 is below the title height, which is stored instead. The panel is expanded, so its height
    // follows at once.
    panel->SetExpandHeight(10);
    EXPECT_EQ(panel->ExpandHeight(), panel->TitleHeight());
    EXPECT_EQ(panel->height(), panel->TitleHeight());
    panel->SetExpandHeight(150);
    EXPECT_EQ(panel->height(), 150);
    EXPECT_TRUE(log.empty()); // re-applied without events

    panel->SetExpanded(false);
    // A resize while collapsed is undone and not remembered: the next expand gives 150 and not
    // 300.
    panel->resize(192, 300);
    EXPECT_EQ(panel->height(), panel->TitleHeight());
    panel->SetExpanded(true);
    EXPECT_EQ(panel->height(), 150);

    // Resized while expanded, the new height is the one the next expand restores.
    panel->resize(192, 220);
    EXPECT_EQ(panel->ExpandHeight(), 220);
}

TEST_F(DropDownPanelTest, KeysToggleAndMoveTheFocusIntoThePanel)
{
    ASSERT_TRUE(ShowActive(window));
    panel->SetExpanded(false);
    panel->setFocus();
    ASSERT_TRUE(panel->hasFocus());
    // Drops the entry left by the collapse above.
    log.clear();
    QTest::keyClick(panel, Qt::Key_Space);
    EXPECT_TRUE(panel->Expanded());
    // Expanding by key moves the focus from the panel to the edit inside it.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(log, (EventLog{"expand", "title"}));

    log.clear();
    // Does what a click on the symbol does. The key is sent to the panel directly, although the
    // edit has the focus by now.
    QTest::keyClick(panel, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(log, (EventLog{"symbol"}));

    // Alt and the caption's accelerator toggle from anywhere in the window.
    panel->SetCaption(QStringLiteral("&Aufgaben"));
    log.clear();
    QTest::keyClick(edit, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(log, (EventLog{"collapse", "title"}));
}

TEST_F(DropDownPanelTest, ExpandLockKeepsTheStateButReportsTheClick)
{
    panel->SetExpandLock(true);
    // The locked panel reports the click but neither collapses nor fires the collapse event. The
    // SetExpanded call that follows leaves no entry at all, unlike on an unlocked panel.
    ClickAt(panel, TitlePoint());
    panel->SetExpanded(false);
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(log, (EventLog{"title"}));
}

TEST_F(DropDownPanelTest, EllipsisReservesOnlyAShortCaption)
{
    panel->SetUserSymbol(usNone);
    panel->SetCaption(QStringLiteral("Aktive Vorgänge"));
    // Measuring with the panel's own font keeps the expected widths free of fixed pixel numbers.
    const QFontMetrics fm(panel->font());
    EXPECT_EQ(panel->MinWidth(), fm.horizontalAdvance(QStringLiteral("Aktive Vorgänge")) + 8);
    panel->SetTitleStyle({tsEllipsis});
    // With the ellipsis style the caption may be cut, so the least width reserves just one letter
    // and the dots.
    EXPECT_EQ(panel->MinWidth(), fm.horizontalAdvance(QStringLiteral("X...")) + 8);
    panel->SetUserSymbol(usHelp);
    panel->SetExpandSymbol(esArrows);
    // Each of the two symbols takes a square of the title height less 4. With a title of 24 that
    // is 2 * 20 = 40 pixels more.
    EXPECT_EQ(panel->MinWidth(), fm.horizontalAdvance(QStringLiteral("X...")) + 8 + 2 * (panel->TitleHeight() - 4));

    // Ten pixels above the least width are too few for the full caption, so it is cut; at 300 it
    // fits again.
    panel->resize(panel->MinWidth() + 10, panel->height());
    EXPECT_TRUE(panel->DisplayedCaption().endsWith(QLatin1String("...")));
    panel->resize(300, panel->height());
    EXPECT_EQ(panel->DisplayedCaption(), QStringLiteral("Aktive Vorgänge"));
}

TEST_F(DropDownPanelTest, MovablePanelUndocksOnTheFirstDragAndThenMoves)
{
    auto* area = new QWidget(&window);
    // The area is offset within the window, so the panel's position must be converted when its
    // parent changes. With an area at 0, 0 a missing conversion would go unnoticed.
    area->setGeometry(20, 30, 300, 300);
    auto* layout = new QVBoxLayout(area);
    panel->setParent(area);
    layout->addWidget(panel);
    layout->addStretch();
    ASSERT_TRUE(ShowActive(window));
    panel->SetMovable(true);
    ASSERT_TRUE(panel->IsDocked());

    const QPoint screenBefore = panel->mapToGlobal(QPoint(0, 0));
    SendMouse(panel, QEvent::MouseButtonPress, TitlePoint());
    // One pixel with the button held is enough to undock. The panel becomes a child of the window
    // but keeps its place on the screen.
    SendMouse(panel, QEvent::MouseMove, TitlePoint() + QPoint(1, 0), Qt::LeftButton);
    EXPECT_FALSE(panel->IsDocked());
    EXPECT_EQ(panel->parentWidget(), &window);
    EXPECT_EQ(panel->mapToGlobal(QPoint(0, 0)), screenBefore);

    // Now a drag: the first move starts it, later ones move the panel with the pointer.
    SendMouse(panel, QEvent::MouseMove, TitlePoint(), Qt::LeftButton);
    // Read after the move that starts the drag, so that what follows is measured from there.
    const QPoint start = panel->pos();
    SendMouse(panel, QEvent::MouseMove, TitlePoint() + QPoint(25, 5), Qt::LeftButton);
    EXPECT_EQ(panel->pos(), start + QPoint(25, 5));
    // Released on the title, which would count as a click if no drag had come before it.
    SendMouse(panel, QEvent::MouseButtonRelease, TitlePoint());
    EXPECT_TRUE(panel->Expanded()); // the drag did not toggle
    EXPECT_EQ(log, EventLog{});
}

} // namespace
