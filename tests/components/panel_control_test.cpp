/*
 * Exercises a control that shows one of several pages between a header with buttons and a footer
 * with page squares and arrows. The fixture adds three pages, and tests may add or delete some.
 * Events are recorded after Listen and ignored again after Quiet, so a test can bring the control
 * into a starting state silently and then watch a single step. The changing callback reads the
 * shared veto flag each time it runs, so a test can refuse one switch and allow the next.
 */
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "components/panels/panel_control.h"
#include "panel_test_support.h"

namespace {

struct PanelControlTest : ::testing::Test {
    QWidget window;
    TZorvDevPanelControl* control = nullptr;
    // Holds the pages in the order they were created. Moving a page inside the control does not
    // move it here, and a test that deletes a page must also erase its entry.
    std::vector<TZorvDevPCPanel*> pages;
    EventLog log;
    // Has an effect only while the Listen callbacks are set.
    bool veto = false;

    void SetUp() override
    {
        window.setFont(FormFont());
        window.resize(400, 300);
        control = new TZorvDevPanelControl(&window);
        control->setObjectName(QStringLiteral("ZorvDevPanelControl_Main"));
        control->setGeometry(0, 0, 400, 300);
        AddPages(3);
    }

    void AddPages(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Passing the control as parent is enough to make the page join it; there is no
            // separate add call.
            auto* page = new TZorvDevPCPanel(control);
            // Numbering goes on from the pages already there, so a second call with 7 makes
            // captions 4 to 10.
            page->SetCaption(QStringLiteral("Seite %1").arg(pages.size() + 1));
            pages.push_back(page);
        }
    }

    void Listen()
    {
        // Drops what earlier steps logged, so the log starts with the next action.
        log.clear();
        control->OnPanelChanging = [this](QObject* sender, int desired, bool& allow) {
            EXPECT_EQ(sender, control);
            log.push_back("changing " + std::to_string(desired));
            allow = !veto;
        };
        control->OnPanelChange = [this](QObject*) {
            // Reads the index from the control and not from an argument, which shows that the new
            // page is already active when this event fires.
            log.push_back("change " + std::to_string(control->ActiveIndex()));
        };
    }

    // Leaves the log as it is; the next Listen clears it.
    void Quiet()
    {
        control->OnPanelChanging = nullptr;
        control->OnPanelChange = nullptr;
    }

    // Only the active page is shown and enabled.
    void ExpectOnlyActiveShown()
    {
        // With an active index of -1 no page matches, so all of them must be hidden and disabled.
        // isHidden is used because isVisible would be false for every page while the window itself
        // is not shown.
        for (int i = 0; i < control->PanelCount(); ++i) {
            const bool active = i == control->ActiveIndex();
            EXPECT_EQ(!control->GetPanel(i)->isHidden(), active) << "page " << i;
            EXPECT_EQ(control->GetPanel(i)->isEnabled(), active) << "page " << i;
        }
    }
};

TEST_F(PanelControlTest, PagesJoinHiddenAndNoPageIsActive)
{
    EXPECT_EQ(control->PanelCount(), 3);
    EXPECT_EQ(control->ActiveIndex(), -1);
    EXPECT_EQ(pages[1]->PanelIndex(), 1);
    EXPECT_EQ(pages[1]->PanelControl(), control);
    // One past the last page gives null and no wrap, unlike SetActiveIndex.
    EXPECT_EQ(control->GetPanel(3), nullptr);
    ExpectOnlyActiveShown();
    // The pages fill the area between header and footer.
    EXPECT_EQ(pages[0]->geometry(),
              QRect(0, control->HeaderHeight(), 400, 300 - control->HeaderHeight() - control->FooterHeight()));
}

TEST_F(PanelControlTest, SwitchingFiresEventsOnlyForRealChanges)
{
    // Each row sets its own start, so the rows do not depend on each other. The events carry the
    // wrapped index and not the requested one: asking for 5 reports 2. -1 is not wrapped but means
    // no page, and leaving a page for it is asked about like any other switch.
    struct Case {
        int from;
        int to;
        int expected;
        EventLog events;
    };
    const Case cases[] = {
        {-1, 1, 1, {"change 1"}}, // no active page: nothing to ask
        {1, 2, 2, {"changing 2", "change 2"}},
        {1, 1, 1, {}},                         // the same page: neither event
        {1, 5, 2, {"changing 2", "change 2"}}, // 5 mod 3
        {2, 4, 1, {"changing 1", "change 1"}},
        {1, -1, -1, {"changing -1", "change -1"}},
    };
    for (const Case& c : cases) {
        // Without this, the step to the starting page would call the callbacks left from the row
        // before.
        Quiet();
        control->SetActiveIndex(c.from);
        Listen();
        control->SetActiveIndex(c.to);
        EXPECT_EQ(control->ActiveIndex(), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(log, c.events) << c.from << " -> " << c.to;
        ExpectOnlyActiveShown();
    }
}

TEST_F(PanelControlTest, VetoKeepsThePageButStillLaysOut)
{
    control->SetActiveIndex(0);
    Listen();
    veto = true;
    control->HeaderOptions().SetButtons({hbsClose});
    // Taken after the button is set, so the button cannot be the cause of the difference found
    // later.
    const QRect captionBefore = control->CaptionRect();
    control->SetActiveIndex(2);
    // A refused switch leaves the question in the log but no change entry.
    EXPECT_EQ(log, (EventLog{"changing 2"}));
    EXPECT_EQ(control->ActiveIndex(), 0);
    ExpectOnlyActiveShown();

    // The layout is refreshed even when the switch is refused.
    control->setFont(FormFont(QStringLiteral("Tahoma"), 14));
    // This switch is refused as well, yet the header has grown with the 14-point font and the
    // caption has moved.
    control->SetActiveIndex(1);
    EXPECT_EQ(control->ActiveIndex(), 0);
    EXPECT_GT(control->HeaderHeight(), 24);
    EXPECT_NE(control->CaptionRect(), captionBefore);

    veto = false;
    // Direction 3 is one page forward, so page 0 leads to page 1.
    control->SelectPanel(3);
    EXPECT_EQ(control->ActiveIndex(), 1);
    EXPECT_EQ(log.back(), "change 1");
}

TEST_F(PanelControlTest, SelectPanelDirectionsWrapAround)
{
    // The rows show what the numbers do: 0 leaves no page active, 1 goes to the first page, 2 one
    // back, 3 one forward and 4 to the last. Both steps wrap, so 2 from page 0 gives page 2 and 3
    // from page 2 gives page 0.
    const struct {
        int from;
        int direction;
        int expected;
    } cases[] = {{1, 0, -1}, {2, 1, 0}, {0, 2, 2}, {1, 2, 0}, {2, 3, 0}, {0, 3, 1}, {0, 4, 2}};
    for (const auto& c : cases) {
        control->SetActiveIndex(c.from);
        control->SelectPanel(c.direction);
        EXPECT_EQ(control->ActiveIndex(), c.expected) << c.from << " dir " << c.direction;
    }
}

TEST_F(PanelControlTest, KeysOnAFocusedPageStepThroughThePagesAndKeepTheFocus)
{
    ASSERT_TRUE(ShowActive(window));
    control->SetActiveIndex(0);
    pages[0]->setFocus();
    ASSERT_TRUE(pages[0]->hasFocus());

    // The steps form a chain, each starting from the page the one before left active. Right, Down
    // and PageDown go forward, Left, Up and PageUp go back, and both wrap. The last step ends on
    // page 0, where the veto part below starts.
    const struct {
        int key;
        int expected;
    } steps[] = {
        {Qt::Key_Right, 1}, {Qt::Key_Down, 2},   {Qt::Key_PageDown, 0}, {Qt::Key_Left, 2},
        {Qt::Key_Up, 1},    {Qt::Key_PageUp, 0}, {Qt::Key_End, 2},      {Qt::Key_Home, 0},
    };
    for (const auto& s : steps) {
        // Looked up anew each time, because every switch hides the page that had the focus and
        // hands the focus to the new one.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(control->ActiveIndex(), s.expected) << "key " << s.key;
        EXPECT_TRUE(pages[s.expected]->hasFocus()) << "key " << s.key;
    }

    // A veto keeps page and focus where they are.
    Listen();
    veto = true;
    QTest::keyClick(pages[0], Qt::Key_Right);
    EXPECT_EQ(control->ActiveIndex(), 0);
    EXPECT_TRUE(pages[0]->hasFocus());
}

TEST_F(PanelControlTest, AcceleratorOfTheCaptionFocusesThePage)
{
    ASSERT_TRUE(ShowActive(window));
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(0, 0, 10, 10);
    edit->show();
    edit->setFocus();
    pages[1]->SetCaption(QStringLiteral("&Details"));
    // The page is active before the key is sent, so the shortcut has only the focus to move.
    control->SetActiveIndex(1);
    QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(pages[1]->hasFocus());
}

TEST_F(PanelControlTest, FooterShowsTheButtonsAroundTheActivePage)
{
    AddPages(7); // ten pages
    // Too narrow for ten squares, so the footer must choose which ones to show.
    control->resize(140, 200);
    // Two before page 7 is page 5, so the four squares are 5, 6, 7 and 8. An empty rectangle marks
    // a page without a square.
    control->SetActiveIndex(7);
    // Four squares fit between the arrows, starting two before the active page.
    std::vector<int> shown;
    for (int i = 0; i < control->PanelCount(); ++i)
        if (!control->PanelButtonRect(i).isEmpty())
            shown.push_back(i);
    ASSERT_EQ(shown, (std::vector<int>{5, 6, 7, 8}));
    for (int i = 5; i < 8; ++i)
        EXPECT_LT(control->PanelButtonRect(i).left(), control->PanelButtonRect(i + 1).left());
    EXPECT_FALSE(control->LeftArrowRect().isEmpty());
    EXPECT_FALSE(control->RightArrowRect().isEmpty());
    EXPECT_LT(control->LeftArrowRect().right(), control->PanelButtonRect(5).left());
    EXPECT_GT(control->RightArrowRect().left(), control->PanelButtonRect(8).right());
}

TEST_F(PanelControlTest, FooterAndHeaderClicks)
{
    control->HeaderOptions().SetButtons({hbsClose, hbsHelp});
    control->SetActiveIndex(0);
    Listen();
    std::vector<TZorvDevPCHButton> buttons;
    // Collects the buttons in click order, to be compared as one list further down.
    control->OnHeaderButtonClick = [&](QObject*, TZorvDevPCHButton b) { buttons.push_back(b); };
    int pageClicks = 0;
    pages[2]->OnClick = [&](QObject*) { ++pageClicks; };

    ClickAt(control, control->PanelButtonRect(2).center());
    EXPECT_EQ(control->ActiveIndex(), 2);
    // From the last page the right arrow wraps to 0, and from there the left arrow wraps back to
    // 2.
    ClickAt(control, control->RightArrowRect().center());
    EXPECT_EQ(control->ActiveIndex(), 0);
    ClickAt(control, control->LeftArrowRect().center());
    EXPECT_EQ(control->ActiveIndex(), 2);
    EXPECT_EQ(log, (EventLog{"changing 2", "change 2", "changing 0", "change 0", "changing 2", "change 2"}));

    ClickAt(control, control->HeaderButtonRect(hbsClose).center());
    ClickAt(control, control->HeaderButtonRect(hbsHelp).center());
    EXPECT_EQ(buttons, (std::vector<TZorvDevPCHButton>{hbsClose, hbsHelp}));
    // Close is the rightmost square, help comes before it.
    EXPECT_LT(control->HeaderButtonRect(hbsHelp).right(), control->HeaderButtonRect(hbsClose).left());
    // A button that was not set has an empty rectangle.
    EXPECT_TRUE(control->HeaderButtonRect(hbsMinimize).isEmpty());

    // A click on the caption reaches the OnClick of the active page, which is page 2 here.
    ClickAt(control, control->CaptionRect().center());
    EXPECT_EQ(pageClicks, 1);

    // A press that leaves the button before the release is no click.
    SendMouse(control, QEvent::MouseButtonPress, control->PanelButtonRect(1).center());
    // Pressed on square 1 and released on square 0: neither page is chosen and page 2 stays.
    SendMouse(control, QEvent::MouseMove, control->PanelButtonRect(0).center(), Qt::LeftButton);
    SendMouse(control, QEvent::MouseButtonRelease, control->PanelButtonRect(0).center());
    EXPECT_EQ(control->ActiveIndex(), 2);
}

TEST_F(PanelControlTest, RemovingPagesFiresNothing)
{
    control->SetActiveIndex(1);
    Listen();
    // The active page moves up from position 1 to 0, so the index changes although the page does
    // not, and no event is sent.
    delete pages[0]; // destroying a page removes it
    // The entry points to a deleted page now. After the erase, pages[0] is the page that is
    // active.
    pages.erase(pages.begin());
    EXPECT_EQ(control->PanelCount(), 2);
    EXPECT_EQ(control->ActiveIndex(), 0);
    EXPECT_FALSE(pages[0]->isHidden());

    // Deleting the active page leaves none active; the remaining page does not take its place and
    // stays hidden.
    delete pages[0];
    pages.erase(pages.begin());
    EXPECT_EQ(control->ActiveIndex(), -1);
    EXPECT_TRUE(pages[0]->isHidden());
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelControlTest, MovingAPageKeepsTheActivePage)
{
    control->SetActiveIndex(0);
    // With pages A, B and C this gives B, C, A, and the index follows A to 2.
    pages[0]->SetPanelIndex(2);
    EXPECT_EQ(control->GetPanel(2), pages[0]);
    EXPECT_EQ(control->ActiveIndex(), 2);
    // C goes from position 1 to the end, giving B, A, C. The active page A was not moved itself,
    // but its index drops from 2 to 1.
    pages[2]->SetPanelIndex(-1); // negative positions wrap
    EXPECT_EQ(pages[2]->PanelIndex(), 2);
    EXPECT_EQ(control->GetPanel(1), pages[0]);
    EXPECT_EQ(control->ActiveIndex(), 1);
    ExpectOnlyActiveShown();
}

TEST_F(PanelControlTest, ShowingAndHidingPagesByCodeSwitches)
{
    control->SetActiveIndex(0);
    Listen();
    // Showing a page directly has the same result as choosing it, so no two pages are ever shown
    // together here.
    pages[2]->show();
    EXPECT_EQ(control->ActiveIndex(), 2);
    // The page after 2 is 0, since the search wraps.
    pages[2]->hide(); // the active page hidden: the next one becomes active
    EXPECT_EQ(control->ActiveIndex(), 0);
    veto = true;
    // The switch is refused, so the page that was told to show stays hidden.
    pages[1]->setVisible(true);
    EXPECT_EQ(control->ActiveIndex(), 0);
    ExpectOnlyActiveShown();
}

TEST_F(PanelControlTest, MetricsFollowTheFontAndTheImages)
{
    // Tahoma 8 (12 px of text) keeps the least text height 20; Tahoma 14 (21 px) makes it 25.
    const struct {
        // The rows fit the text heights 20 and 25: the header is 4 more, the footer 6 more, and
        // the least height is header, footer and one text height, as in 24 + 26 + 20 = 70 and 29 +
        // 31 + 25 = 85.
        int points;
        int header, footer, minHeight;
    } fonts[] = {{8, 24, 26, 70}, {14, 29, 31, 85}};
    for (const auto& f : fonts) {
        control->setFont(FormFont(QStringLiteral("Tahoma"), f.points));
        EXPECT_EQ(control->HeaderHeight(), f.header) << f.points;
        EXPECT_EQ(control->FooterHeight(), f.footer) << f.points;
        EXPECT_EQ(control->minimumSizeHint().height(), f.minHeight) << f.points;
    }
    // Back to the form font, so the images alone account for the numbers below.
    control->setFont(FormFont());

    // 32-pixel images: footer 32 + 6; the minimum width is the header's: 24 for the images
    // twice and 24 for each of three buttons.
    PanelImageList images(QSize(32, 32));
    control->SetImages(&images);
    EXPECT_EQ(control->FooterHeight(), 38);
    // The wider of footer and header counts. Without buttons the header needs 2 * 24 = 48, so the
    // footer's 76 wins; with three buttons it needs 5 * 24 = 120 and takes over.
    EXPECT_EQ(control->MinWidth(), 76); // 32 + 2 * 17 + 10
    control->HeaderOptions().SetButtons({hbsClose, hbsMinimize, hbsMaximize});
    EXPECT_EQ(control->MinWidth(), 120);

    // Hidden parts take no height, so the page fills the whole control.
    control->FooterOptions().SetVisible(false);
    control->HeaderOptions().SetVisible(false);
    EXPECT_EQ(control->FooterHeight(), 0);
    EXPECT_EQ(control->HeaderHeight(), 0);
    EXPECT_EQ(pages[0]->geometry(), control->rect());
}

} // namespace
