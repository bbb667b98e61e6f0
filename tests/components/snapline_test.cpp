/*
 * Tests a narrow line that folds its parent panel to a strip and opens it again. A click or a call
 * of Snap resizes the panel; the line then adjusts its tooltip and arrow and remembers the open
 * size. The tests read sizes after each step, for free panels and for one held by a layout.
 */
#include <QHBoxLayout>

#include <gtest/gtest.h>

#include "components/snapline/snap_line.h"
#include "panel_test_support.h"

namespace {

QPoint Middle(const QWidget* w)
{
    return QPoint(w->width() / 2, w->height() / 2);
}

TEST(SnapLine, FoldsAndRestoresItsPanel)
{
    QWidget window;
    window.resize(600, 400);
    // The window owns the panel and the panel owns the line, so nothing is deleted here.
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 300, 400);
    auto* line = new TZorvDevSnapLine(panel);
    EventLog log;
    line->OnClick = [&](QObject*) { log.push_back("click"); };
    line->OnChange = [&](QObject*) { log.push_back("change"); };
    window.show();

    // At the left edge, over the full height, SnapSize thick.
    EXPECT_EQ(line->geometry(), QRect(0, 0, 7, 400));
    EXPECT_EQ(line->toolTip(), QStringLiteral("Einklappen"));
    EXPECT_TRUE(line->IsExpanded());
    EXPECT_EQ(line->ArrowDirection(), TSnapArrow::Right);

    ClickAt(line, Middle(line));
    EXPECT_EQ(panel->width(), 7);
    EXPECT_EQ(line->toolTip(), QStringLiteral("Ausklappen"));
    // The size before folding is kept, which is what the next click returns to.
    EXPECT_EQ(line->ExpandedSize(), 300);
    EXPECT_EQ(line->ArrowDirection(), TSnapArrow::Left);
    ClickAt(line, Middle(line));
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(line->toolTip(), QStringLiteral("Einklappen"));
    // For each click, OnClick comes before OnChange.
    EXPECT_EQ(log, (EventLog{"click", "change", "click", "change"}));

    // A line at the right edge follows the panel's size.
    line->SetAlignSnap(TSnapAlign::Right);
    panel->resize(250, 400);
    // 250 minus the thickness of 7 puts the line at 243.
    EXPECT_EQ(line->geometry(), QRect(243, 0, 7, 400));
}

TEST(SnapLine, NarrowPanelCountsAsFolded)
{
    QWidget panel;
    panel.resize(7, 200); // not wider than SnapSize + EdgeSize
    // Declared after the panel, so it is destroyed first and the panel never deletes an object on
    // the stack.
    TZorvDevSnapLine line(&panel);
    EXPECT_FALSE(line.IsExpanded());
    line.Snap();
    // There is no earlier open size to return to, so the panel opens to 100.
    EXPECT_EQ(panel.width(), 100);
    EXPECT_EQ(line.toolTip(), QStringLiteral("Einklappen"));

    // EdgeSize keeps part of the panel visible.
    line.SetEdgeSize(20);
    line.Snap();
    // The line's 7 plus the edge of 20.
    EXPECT_EQ(panel.width(), 27);
    line.Snap();
    EXPECT_EQ(panel.width(), 100);
}

// Values out of range are replaced and not refused: a thickness of 4 becomes 6, a point size of -4
// becomes 3, and Client falls back to Left.
TEST(SnapLine, SettersKeepTheirBounds)
{
    QWidget panel;
    panel.resize(200, 300);
    TZorvDevSnapLine line(&panel);
    line.SetSnapSize(4);
    EXPECT_EQ(line.SnapSize(), 6);
    EXPECT_EQ(line.width(), 6);
    line.resize(40, 300); // the thickness stays
    EXPECT_EQ(line.width(), 6);
    line.SetAlignSnap(TSnapAlign::Client);
    EXPECT_EQ(line.AlignSnap(), TSnapAlign::Left);
    line.SetPointSize(-4);
    EXPECT_EQ(line.PointSize(), 3);
    line.SetPointSize(5);
    EXPECT_EQ(line.PointSize(), 5);

    // At the top the line folds the panel's height and points up and down.
    line.SetSnapSize(8);
    line.SetAlignSnap(TSnapAlign::Top);
    EXPECT_EQ(line.geometry(), QRect(0, 0, 200, 8));
    EXPECT_EQ(line.ArrowDirection(), TSnapArrow::Down);
    line.Snap();
    // Folding along the top changes the height to the thickness of 8; the width stays untouched.
    EXPECT_EQ(panel.height(), 8);
    EXPECT_EQ(panel.width(), 200);
    EXPECT_EQ(line.ArrowDirection(), TSnapArrow::Up);
    line.SetAlignSnap(TSnapAlign::Bottom);
    // The panel is still folded here. The same state points up at the top and down at the bottom,
    // so the arrow depends on side and state.
    EXPECT_EQ(line.ArrowDirection(), TSnapArrow::Down);
}

TEST(SnapLine, PanelInALayoutStaysFolded)
{
    QWidget window;
    window.resize(600, 300);
    auto* row = new QHBoxLayout(&window);
    auto* panel = new QWidget(&window);
    // Would keep the layout from making the panel narrower than 150, so folding has to lift this
    // limit for a while.
    panel->setMinimumWidth(150);
    row->addWidget(panel);
    // The stretch lets this neighbour take up the space that folding frees.
    row->addWidget(new QWidget(&window), 1);
    auto* line = new TZorvDevSnapLine(panel);
    line->SetAlignSnap(TSnapAlign::Right);
    window.show();
    // Applies the layout at once, since the test runs no event loop; the same is needed after each
    // Snap.
    row->activate();
    const int before = panel->width();
    ASSERT_GT(before, 7);

    line->Snap();
    row->activate();
    EXPECT_EQ(panel->width(), 7);
    // The folded panel is as wide as the line, so even a line at the right edge starts at 0.
    EXPECT_EQ(line->x(), 0);
    line->Snap();
    row->activate();
    EXPECT_EQ(panel->minimumWidth(), 150); // its own limits are back
    EXPECT_GE(panel->width(), 150);
}

} // namespace
