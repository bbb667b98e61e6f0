/*
 * Drives a collapsible panel with a clickable title inside a shown window and checks its state,
 * geometry, focus and events. The fixture builds a fresh window, panel and child edit for each
 * test and hooks callbacks that append one word each to a shared log. Comparing that log with a
 * list therefore checks which events came and also their order. Tests that care about later events
 * clear the log before the step they watch.
 */
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "components/panels/chevron_panel.h"
#include "panel_test_support.h"

namespace {

// The window owns the panel and the panel owns the edit through Qt's parent chain, so the plain
// pointers are never deleted here.
struct ChevronPanelTest : ::testing::Test {
    QWidget window;
    TZorvDevChevronPanel* panel = nullptr;
    QLineEdit* edit = nullptr;
    EventLog log;

    void SetUp() override
    {
        // The title height comes from the font, so the pixel numbers in the tests hold for this
        // form font.
        window.setFont(FormFont());
        window.resize(400, 400);
        panel = new TZorvDevChevronPanel(&window);
        panel->setObjectName(QStringLiteral("ZorvDevChevronPanel_Details"));
        panel->SetCaption(QStringLiteral("Kundendetails"));
        panel->SetClientFrame(bvLowered);
        edit = new QLineEdit(panel);
        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(edit);
        panel->OnExpand = [this](QObject*) { log.push_back("expand"); };
        panel->OnCollapse = [this](QObject*) { log.push_back("collapse"); };
        panel->OnTitleClick = [this](QObject*) { log.push_back("title"); };
        panel->OnClick = [this](QObject*) { log.push_back("click"); };
        window.show();
    }

    // Computed on each call, so the point stays in the middle of the title when the font changes
    // its height: 21 / 2 gives y = 10.
    QPoint TitlePoint() const { return QPoint(60, panel->TitleHeight() / 2); }
};

TEST_F(ChevronPanelTest, NewPanelIsExpandedWithATitleFromTheFont)
{
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(panel->height(), 180);
    EXPECT_EQ(panel->ExpandHeight(), 180);
    EXPECT_EQ(panel->TitleHeight(), 21); // 8 points stay at the least height
    // Children lie below the title and inside the frame.
    EXPECT_EQ(panel->contentsRect().top(), 21 + 1 + 2);
    EXPECT_GE(edit->y(), panel->contentsRect().top());
    EXPECT_EQ(panel->MinWidth(), 45); // "X..." (16 px in Tahoma 8 as Liberation Sans) + 8 + 21

    // A larger font raises the title: 27 px of text + 8.
    panel->setFont(FormFont(QStringLiteral("Tahoma"), 18));
    EXPECT_EQ(panel->TitleHeight(), 35);
}

TEST_F(ChevronPanelTest, TitleClickTogglesAndReportsInOrder)
{
    ClickAt(panel, TitlePoint());
    EXPECT_FALSE(panel->Expanded());
    EXPECT_EQ(panel->height(), 21);
    EXPECT_TRUE(edit->isHidden());
    ClickAt(panel, TitlePoint());
    EXPECT_TRUE(panel->Expanded());
    EXPECT_EQ(panel->height(), 180);
    EXPECT_FALSE(edit->isHidden());
    // The state event comes before the title event, because the panel toggles first and then
    // reports the click.
    EXPECT_EQ(log, (EventLog{"collapse", "title", "expand", "title"}));

    log.clear();
    ClickAt(panel, QPoint(100, 170)); // below the title
    EXPECT_EQ(log, (EventLog{"click"}));

    // Pressed on the title, moved off and released: nothing.
    log.clear();
    SendMouse(panel, QEvent::MouseButtonPress, TitlePoint());
    // The move carries the left button, as a real drag with the button held down would.
    SendMouse(panel, QEvent::MouseMove, QPoint(100, 170), Qt::LeftButton);
    SendMouse(panel, QEvent::MouseButtonRelease, QPoint(100, 170));
    EXPECT_TRUE(panel->Expanded());
    EXPECT_TRUE(log.empty());
}

TEST_F(ChevronPanelTest, SettingExpandedFiresEvenWithoutChange)
{
    // The panel starts expanded, so this first call changes nothing and is still logged. Four
    // calls give four entries.
    panel->SetExpanded(true);
    panel->SetExpanded(false);
    panel->SetExpanded(false);
    panel->SetExpanded(true);
    EXPECT_EQ(log, (EventLog{"expand", "collapse", "collapse", "expand"}));
}

TEST_F(ChevronPanelTest, HeightRules)
{
    panel->SetExpanded(false);
    // A collapsed panel refuses the 300 and stays at the title height.
    panel->resize(180, 300);
    EXPECT_EQ(panel->height(), 21);
    // 5 is less than the title, so 21 is stored instead.
    panel->SetExpandHeight(5);
    EXPECT_EQ(panel->ExpandHeight(), 21);
    panel->SetExpandHeight(120);
    EXPECT_EQ(panel->height(), 21); // still collapsed
    panel->SetExpanded(true);
    EXPECT_EQ(panel->height(), 120);

    // A height given while expanded is the one the next expand restores.
    panel->resize(180, 250);
    EXPECT_EQ(panel->ExpandHeight(), 250);
    panel->SetExpanded(false);
    panel->SetExpanded(true);
    EXPECT_EQ(panel->height(), 250);
    // The four SetExpanded calls account for the whole log; resizing and SetExpandHeight add
    // nothing to it.
    EXPECT_EQ(log, (EventLog{"collapse", "expand", "collapse", "expand"}));
}

TEST_F(ChevronPanelTest, ResizedByItsLayoutTheNewHeightIsKept)
{
    auto* host = new QWidget(&window);
    host->setGeometry(0, 0, 300, 300);
    auto* column = new QVBoxLayout(host);
    // Without this the layout's default margins would take part of the 300 pixels and the height
    // checks would fail.
    column->setContentsMargins(0, 0, 0, 0);
    auto* docked = new TZorvDevChevronPanel(host);
    column->addWidget(docked, 1); // takes the whole column
    host->show();
    // Runs the layout at once instead of waiting for the event loop, so the height can be read on
    // the next line.
    column->activate();
    EXPECT_EQ(docked->height(), 300);
    docked->SetExpanded(false);
    column->activate();
    EXPECT_EQ(docked->height(), docked->TitleHeight());
    // The 300 came from the layout and not from a resize call here, yet it replaces the 180 a new
    // panel starts with.
    docked->SetExpanded(true);
    EXPECT_EQ(docked->height(), 300);
}

TEST_F(ChevronPanelTest, SpaceTogglesAndMovesTheFocusIntoThePanel)
{
    // Keyboard focus needs an active window, so the test stops here if the window does not become
    // active.
    ASSERT_TRUE(ShowActive(window));
    panel->SetExpanded(false);
    panel->setFocus();
    ASSERT_TRUE(panel->hasFocus());
    log.clear();
    // Built by hand and not through QTest::keyClick, so the accepted flag can be read after
    // delivery.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(panel, &space);
    EXPECT_TRUE(space.isAccepted()); // swallowed
    EXPECT_TRUE(panel->Expanded());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(log, (EventLog{"expand", "title"}));

    // Not focused before: the panel itself takes the focus.
    panel->SetCaption(QStringLiteral("&Kundendetails"));
    panel->SetExpanded(false);
    auto* outside = new QLineEdit(&window);
    outside->move(0, 300);
    outside->show();
    outside->setFocus();
    // The ampersand before the K makes Alt+K the shortcut, which works although the key goes to a
    // widget outside the panel.
    QTest::keyClick(outside, Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(panel->Expanded());
    EXPECT_TRUE(panel->hasFocus());
}

} // namespace
