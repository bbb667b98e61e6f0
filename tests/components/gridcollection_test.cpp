/*
 * Drives a grid collection through its public calls and through simulated mouse and wheel events,
 * then checks states, geometry and the order of callbacks. The fixture puts a collection of fixed
 * size into a shown window, and its helper builds grids with one group head and a chosen set of
 * members. Most tests follow the same path: set handlers, add grids, arrange them, act, compare.
 * The order matters, since a new grid takes its cell handlers from the collection when it is added
 * and has no usable position until the grids are arranged. Column fitting is tested on grids that
 * stand alone, outside any collection.
 */
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/gridcollection/grid_collection.h"
#include "data/core/db_error.h"
#include "panel_test_support.h"
#include "support/preset_dialogs.h"

namespace {

// Reads one column from top to bottom so that a whole group can be compared in a single check. A
// row without a cell in that column gives -1, which no check state uses, so a missing cell can't
// pass for an unchecked one.
std::vector<int> States(const TGridControl& grid, int column)
{
    std::vector<int> states;
    for (int r = 0; r < grid.RowCount(); ++r)
        states.push_back(grid.GetCell(column, r) ? grid.GetCell(column, r)->State() : -1);
    return states;
}

// The collection is a child of the window and is destroyed with it, so the raw pointer needs no
// delete.
struct GridCollectionTest : ::testing::Test {
    QWidget window;
    TZorvDevGridCollection* collection = nullptr;
    EventLog log;

    void SetUp() override
    {
        window.resize(400, 400);
        collection = new TZorvDevGridCollection(&window);
        // The fixed 300 px width is what the pixel numbers rest on: with the default margin a grid
        // comes out 284 px wide.
        collection->setGeometry(0, 0, 300, 300);
        window.show();
    }

    // A check column "X" and a text column; one group head followed by `members` member rows,
    // each cell starting in the given state.
    TGridControl* AddServiceGrid(const QString& caption, std::vector<int> memberStates)
    {
        // Cell handlers must be set on the collection before this call, as the new grid copies
        // them here. The head lands in row 0 and member i in row i + 1; an empty list gives a head
        // alone. Group states are not worked out here, so a test that relies on the head's state
        // calls UpdateGroupStates itself.
        TGridControl* grid = collection->AddGrid(caption);
        EXPECT_TRUE(grid->AddColumn(QStringLiteral("X"), 24, {}, gcaCenter, false));
        EXPECT_TRUE(grid->AddColumn(QStringLiteral("Leistung"), 100, {}, gcaLeft, true));
        TGridRow* head = grid->AddRow();
        head->AddCell(gckCheckBox);
        head->AddCell(gckText, QStringLiteral("Alle Leistungen"));
        for (size_t i = 0; i < memberStates.size(); ++i) {
            TGridRow* row = grid->AddRowEx(false);
            row->AddCell(gckCheckBox)->SetChecked(static_cast<quint8>(memberStates[i]));
            row->AddCell(gckText, QStringLiteral("Leistung %1").arg(i + 1));
        }
        return grid;
    }

    // The middle of a cell in the control's coordinates.
    static QPoint CellPoint(const TGridControl& grid, int column, int row)
    {
        // Needs a grid that already has its final size, so tests call ArrangeGrids before they ask
        // for a point.
        return grid.CellRect(column, row).center();
    }
};

// A head is checked only if all check boxes between it and the next head are checked. Rows 0 to 3
// form the first group here and rows 4 and 5 the second, whose head is set to 1 by hand and falls
// back to 0 because its member is 0.
TEST_F(GridCollectionTest, GroupHeadSummarisesItsMembers)
{
    TGridControl* grid = AddServiceGrid(QStringLiteral("Kunde"), {1, 1, 1});
    // Rows above the first head and a second group stay out of the first group.
    TGridRow* head2 = grid->AddRow();
    head2->AddCell(gckCheckBox)->SetChecked(1);
    TGridRow* member2 = grid->AddRowEx(false);
    member2->AddCell(gckCheckBox)->SetChecked(0);
    grid->UpdateGroupStates();
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{1, 1, 1, 1, 0, 0}));

    // Unchecking one member unchecks its head only.
    grid->ClickCheckCell(grid->GetCell(0, 2));
    // Row 2 goes to 0 and takes the head in row 0 with it, while rows 4 and 5 keep their values.
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{0, 1, 0, 1, 0, 0}));
    grid->ClickCheckCell(grid->GetCell(0, 2));
    EXPECT_EQ(States(*grid, 0)[0], 1);

    // A locked member keeps the head unchecked.
    grid->GetCell(0, 3)->SetChecked(gcsLocked);
    grid->UpdateGroupStates();
    EXPECT_EQ(States(*grid, 0)[0], 0);

    // A head without check-box members counts as checked.
    TGridRow* lonelyHead = grid->AddRow();
    lonelyHead->AddCell(gckCheckBox);
    // The new head is row 6 and the call with 0 still refreshes it, so the argument is not the row
    // of a head. With no member to contradict it, the head comes out checked.
    grid->UpdateGroupState(0);
    EXPECT_EQ(grid->GetCell(0, 6)->State(), gcsChecked);
}

// A click on a clear head sets its unchecked members to 1 and skips the locked ones, then the head
// is worked out again from the result. From members 0, 2, 0 this gives 1, 2, 1 and the head stays
// 0.
TEST_F(GridCollectionTest, TickingAHeadTicksUnlockedMembers)
{
    TGridControl* grid = AddServiceGrid(QStringLiteral("Kunde"), {0, 2, 0});
    grid->UpdateGroupStates();
    grid->ClickCheckCell(grid->GetCell(0, 0));
    // The locked member stays locked and so keeps the head unchecked.
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{0, 1, 2, 1}));

    // Setting the state directly lifts the lock and also replaces the remembered state. That is
    // why unticking the head later gives 0 for this member and not 2.
    grid->GetCell(0, 2)->SetChecked(1);
    grid->UpdateGroupStates();
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{1, 1, 1, 1}));
    grid->ClickCheckCell(grid->GetCell(0, 0));
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{0, 0, 0, 0}));
}

// Unticking a head looks at each member's InitialState: a member that remembers "locked" returns
// to 2, the others go to 0. A click on the member itself leaves that memory alone, whereas a tick
// through the head overwrites it.
TEST_F(GridCollectionTest, UntickingAHeadReturnsHandTickedLockedMembersToLocked)
{
    // Member 1 started locked and is ticked by a direct click, which completes the group.
    TGridControl* grid = AddServiceGrid(QStringLiteral("Kunde"), {2, 1});
    grid->UpdateGroupStates();
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{0, 2, 1}));
    // No handler for locked cells is set, so the click goes through. Both members are now 1, which
    // ticks the head, and the next click on the head therefore unticks.
    grid->ClickCheckCell(grid->GetCell(0, 1));
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(grid->GetCell(0, 1)->InitialState(), gcsLocked);
    grid->ClickCheckCell(grid->GetCell(0, 0));
    EXPECT_EQ(States(*grid, 0), (std::vector<int>{0, 2, 0}));

    // Once the head has set a member, its remembered state follows: it returns to unchecked.
    TGridControl* grid2 = AddServiceGrid(QStringLiteral("Kunde 2"), {2, 0});
    grid2->ClickCheckCell(grid2->GetCell(0, 1)); // locked -> checked by hand, head stays unchecked
    grid2->ClickCheckCell(grid2->GetCell(0, 0)); // ticks both; member 1 now remembers "checked"
    EXPECT_EQ(States(*grid2, 0), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(grid2->GetCell(0, 1)->InitialState(), gcsChecked);
    grid2->ClickCheckCell(grid2->GetCell(0, 0));
    EXPECT_EQ(States(*grid2, 0), (std::vector<int>{0, 0, 0}));
}

// A click on a locked cell is put to the host, whose answer decides whether it becomes checked.
// OnCellClick fires after that in either case, so a refused click is still reported, with the
// state unchanged.
TEST_F(GridCollectionTest, LockedCellAsksTheHost)
{
    bool answer = false;
    std::vector<TGridCell*> asked;
    collection->OnLockedCheckboxClick = [&](QObject*, TGridCell* cell, bool& allow) {
        asked.push_back(cell);
        allow = answer;
    };
    std::vector<int> clicked;
    collection->OnCellClick = [&](QObject*, TGridCell* cell) { clicked.push_back(cell->State()); };
    TGridControl* grid = AddServiceGrid(QStringLiteral("Kunde"), {2});
    TGridCell* cell = grid->GetCell(0, 1);

    grid->ClickCheckCell(cell);
    EXPECT_EQ(cell->State(), gcsLocked);
    answer = true;
    grid->ClickCheckCell(cell);
    EXPECT_EQ(cell->State(), gcsChecked);
    // Unticking returns the cell to its remembered locked state and needs no permission, so three
    // clicks lead to only two questions.
    grid->ClickCheckCell(cell);
    EXPECT_EQ(cell->State(), gcsLocked);
    EXPECT_EQ(asked, (std::vector<TGridCell*>{cell, cell}));
    // OnCellClick sees the new state; a text cell fires it without changing anything.
    grid->ClickCheckCell(grid->GetCell(1, 1));
    // The four entries are the refused click (2), the allowed one (1), the return to locked (2)
    // and the text cell (0).
    EXPECT_EQ(clicked, (std::vector<int>{2, 1, 2, 0}));

    // Without a handler a locked cell can be ticked.
    grid->OnLockedCheckboxClick = nullptr;
    grid->ClickCheckCell(cell);
    EXPECT_EQ(cell->State(), gcsChecked);
}

// A later change of the collection's OnCellClick affects only grids added afterwards. This does
// not hold for every handler: those for expanding, collapsing, title button clicks and the steps
// of closing also work for existing grids, as the tests below set them after adding.
TEST_F(GridCollectionTest, HandlersAreCopiedWhenTheGridIsAdded)
{
    int first = 0;
    int second = 0;
    collection->OnCellClick = [&](QObject*, TGridCell*) { ++first; };
    TGridControl* early = AddServiceGrid(QStringLiteral("A"), {0});
    collection->OnCellClick = [&](QObject*, TGridCell*) { ++second; };
    TGridControl* late = AddServiceGrid(QStringLiteral("B"), {0});
    early->ClickCheckCell(early->GetCell(0, 1));
    late->ClickCheckCell(late->GetCell(0, 1));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// Covers the edges of the structure: at most 99 columns, a row's capacity fixed by the columns
// present when it was added, and lookups that return null when the column or row is out of range.
TEST_F(GridCollectionTest, StructureLimits)
{
    TGridControl* grid = collection->AddGrid(QStringLiteral("Fehler"));
    // A row added before any column holds no cell.
    TGridRow* early = grid->AddRowEx(false);
    EXPECT_EQ(early->CellCapacity(), 0);
    EXPECT_THROW(early->AddCell(gckText, QStringLiteral("x")), std::out_of_range);

    EXPECT_TRUE(grid->AddColumn(QStringLiteral("Schmal"), 3));
    // One column exists already, so 98 more bring the count to the limit of 99 and the next one is
    // refused with false, without an exception.
    for (int i = 1; i < 99; ++i)
        ASSERT_TRUE(grid->AddColumn(QString::number(i), 10));
    EXPECT_FALSE(grid->AddColumn(QStringLiteral("100."), 10));
    EXPECT_EQ(grid->ColumnCount(), 99);
    grid->FitColumnWidths();
    // A column asked for with 3 px is raised to 10 by the fitting.
    EXPECT_EQ(grid->Column(0)->Width(), 10);

    TGridRow* row = grid->AddRowEx(false);
    row->AddCell(gckText, QStringLiteral("a"));
    // The row without cells added at the start is row 0, so this one is row 1.
    EXPECT_EQ(grid->GetCell(0, 1)->Text(), QStringLiteral("a"));
    EXPECT_EQ(grid->GetCell(1, 1), nullptr); // the row holds fewer cells
    EXPECT_EQ(grid->GetCell(0, 2), nullptr);
    EXPECT_EQ(grid->GetCell(-1, 1), nullptr);
    EXPECT_EQ(grid->GetRowOfCell(grid->GetCell(0, 1)), row);
    EXPECT_EQ(grid->GetRowOfCell(nullptr), nullptr);
}

// Stretch columns split what the fixed ones leave over: 224 - 24 - 100 = 100, so 50 each, whatever
// width they were added with.
TEST_F(GridCollectionTest, StretchColumnsShareTheFreeWidth)
{
    TGridControl grid;
    grid.resize(224, 96);
    grid.AddColumn(QStringLiteral("X"), 24);
    grid.AddColumn(QStringLiteral("A"), 10, {}, gcaLeft, true);
    grid.AddColumn(QStringLiteral("B"), 10, {}, gcaLeft, true);
    grid.AddColumn(QStringLiteral("Bis"), 100);
    grid.FitColumnWidths();
    EXPECT_EQ(grid.Column(1)->Width(), 50);
    // Columns start at x = 2, so the last one would run from 126 past the edge of the 224 px grid;
    // its cell is cut off at 221.
    EXPECT_EQ(grid.Column(2)->Width(), 50);
    // The last column reaches the right edge, clipped inside the frame.
    EXPECT_EQ(grid.CellRect(3, 0).right(), grid.width() - 3);

    // Without stretch columns the last one takes what is left, also after a resize.
    TGridControl plain;
    plain.resize(300, 60);
    plain.AddColumn(QStringLiteral("Fehlerart"), 150);
    plain.AddColumn(QStringLiteral("X"), 24);
    plain.AddColumn(QStringLiteral("Text"), 10);
    plain.resize(400, 60);
    plain.FitColumnWidths();
    // The first two columns take 150 + 24 = 174, so the last one gets 226 instead of its 10.
    EXPECT_EQ(plain.Column(2)->Width(), 400 - 174);
    // Column 0 covers 150 px from x = 2, so x = 157 lies 5 px inside column 1.
    EXPECT_EQ(plain.ColumnAt(2 + 150 + 5), 1);
    EXPECT_EQ(plain.ColumnAt(395), 2);
}

// A column of a given width grows to its widest text; the stretch column gives the room.
TEST_F(GridCollectionTest, ColumnsHoldTheirWidestText)
{
    TGridControl grid;
    grid.resize(1690, 96);
    grid.AddColumn(QStringLiteral("Leistung"), 200);
    grid.AddColumn(QStringLiteral("X"), 24);
    grid.AddColumn(QStringLiteral("Beschreibung der Leistung"), 100, {}, gcaLeft, true);
    grid.AddColumn(QStringLiteral("Durchführung"), 200);
    TGridRow* row = grid.AddRowEx(false);
    row->AddCell(gckText, QStringLiteral("Rehabilitationssport bei Kindern und Jugendlichen"));
    row->AddCell(gckCheckBox);
    row->AddCell(gckText, QStringLiteral("Verordnung: Rehabilitationssport in Gruppen"));
    row->AddCell(gckText, QStringLiteral("noch 120 Einheiten (2  in dieser Woche)"));
    grid.FitColumnWidths();
    // Column 1 is left out because it holds a check box and no text. The texts are measured with
    // the grid's own font, so the check holds for other fonts too, and CellRect includes the
    // clipping at the right edge.
    for (int c : {0, 2, 3}) {
        SCOPED_TRACE(c);
        const QString text = grid.GetCell(c, 0)->Text();
        const QRect room = grid.CellRect(c, 0).adjusted(TGridControl::kCellInset, 0, -TGridControl::kCellInset, 0);
        EXPECT_GE(room.width(), grid.fontMetrics().horizontalAdvance(text));
    }
    EXPECT_EQ(grid.CellRect(3, 0).right(), grid.width() - 3);
}

// Grids are stacked from the newest down: the top one starts at the margin and the next follows
// after its height plus the space. Expanding or collapsing changes a grid's height at once, and
// the grids below move along.
TEST_F(GridCollectionTest, NewestGridOnTopAndHeightsFollowExpand)
{
    collection->SetMargin(3);
    collection->SetSpace(2);
    TGridControl* first = AddServiceGrid(QStringLiteral("Erster"), {0, 0});
    EXPECT_TRUE(first->isHidden()); // until arranged
    TGridControl* second = AddServiceGrid(QStringLiteral("Zweiter"), {});
    collection->ArrangeGrids();
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(second->y(), 3);
    EXPECT_EQ(first->y(), 3 + second->height() + 2);
    EXPECT_EQ(first->x(), 3);
    EXPECT_EQ(first->width(), collection->ClientWidth() - 6);
    EXPECT_EQ(collection->ClientWidth(), collection->viewport()->width());

    // Four lines of 18 px and 24 px for the rest make 96; collapsed, only the 22 px title bar
    // remains.
    EXPECT_EQ(first->height(), 18 * 4 + 24); // head + 2 members + header
    first->SetExpand(false);
    EXPECT_EQ(first->height(), 22);
    EXPECT_EQ(first->ControlHeight(), 22);

    std::vector<std::string> events;
    // Set only after the first collapse above, which therefore leaves no entry in the list.
    collection->OnGridExpanded = [&](QObject* s) { events.push_back(s == first ? "expanded first" : "?"); };
    collection->OnGridCollapsed = [&](QObject* s) { events.push_back(s == second ? "collapsed second" : "?"); };
    ClickAt(first, QPoint(20, 10)); // the title bar expands it again
    EXPECT_TRUE(first->Expand());
    EXPECT_EQ(first->height(), 96);
    // Collapses the older grid first, which the handler logs as "?", then the newer one. Both are
    // now 22 px high, so the lower one starts at 3 + 22 + 2 = 27.
    collection->SetAllExpanded(false);
    EXPECT_EQ(second->height(), 22);
    EXPECT_EQ(first->height(), 22);
    EXPECT_EQ(first->y(), 3 + 22 + 2);
    EXPECT_EQ(events, (std::vector<std::string>{"expanded first", "?", "collapsed second"}));
}

// One click on a cell raises three callbacks in a fixed order: mouse down, grid click, cell click.
// The cell has already changed when the last one runs, so it reports state 1. Positions passed to
// the host are in the grid's own coordinates.
TEST_F(GridCollectionTest, MouseOnTheGrid)
{
    std::vector<std::string> events;
    collection->OnGridClick = [&](QObject*) { events.push_back("grid"); };
    collection->OnGridMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int y) {
        events.push_back("down " + std::to_string(y));
    };
    collection->OnCellClick = [&](QObject*, TGridCell* c) { events.push_back("cell " + std::to_string(c->State())); };
    TGridControl* grid = AddServiceGrid(QStringLiteral("Kunde"), {0, 0});
    grid->GetCell(0, 1)->SetHint(QStringLiteral("Heute abrechnen"));
    collection->ArrangeGrids();

    const QPoint member = CellPoint(*grid, 0, 1);
    ClickAt(grid, member);
    EXPECT_EQ(grid->GetCell(0, 1)->State(), gcsChecked);
    EXPECT_EQ(events, (std::vector<std::string>{"down " + std::to_string(member.y()), "grid", "cell 1"}));

    // Pointer over a row highlights it and shows its cell's hint; over the title neither.
    SendMouse(grid, QEvent::MouseMove, member);
    EXPECT_EQ(grid->HoverRow(), 1);
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Heute abrechnen"));
    // A y of 10 lies within the 22 px title bar, so the highlight and the hint of the row must
    // both be dropped.
    SendMouse(grid, QEvent::MouseMove, QPoint(30, 10));
    EXPECT_EQ(grid->HoverRow(), -1);
    EXPECT_TRUE(grid->TitleHovered());
    EXPECT_TRUE(grid->toolTip().isEmpty());

    // Over the header there is no row.
    EXPECT_EQ(grid->RowAt(22 + 5), -1);
    EXPECT_EQ(grid->CellAt(QPoint(10, 22 + 5)), nullptr);
}

// Closing runs through query, before, after and change. A refusal in the query ends it at once,
// and an exception from the before step ends it while the grid is still in the collection.
TEST_F(GridCollectionTest, ClosingAsksAndCanBeRefused)
{
    std::vector<std::string> events;
    bool mayClose = false;
    collection->OnGridCloseQuery = [&](QObject*, bool& allow) {
        events.push_back("query");
        allow = mayClose;
    };
    collection->OnGridBeforeClose = [&](QObject*) { events.push_back("before"); };
    collection->OnGridAfterClose = [&](QObject*) { events.push_back("after"); };
    collection->OnChange = [&](QObject*) { events.push_back("change"); };
    TGridControl* older = AddServiceGrid(QStringLiteral("A"), {0});
    TGridControl* grid = AddServiceGrid(QStringLiteral("B"), {0});
    collection->ArrangeGrids();
    // The close cross sits at the right end of the title bar; both grids have the same width, so
    // one point would fit either.
    const QPoint cross(grid->width() - 10, 10);

    ClickAt(grid, cross);
    EXPECT_EQ(collection->GridCount(), 2);
    mayClose = true;
    // The grid leaves the collection immediately, but the object lives on until the deferred
    // delete is delivered, so that it is not destroyed inside its own mouse handler. The guarded
    // pointer shows when it is really gone.
    QPointer<TGridControl> watch(grid);
    ClickAt(grid, cross);
    EXPECT_EQ(collection->GridCount(), 1);
    EXPECT_EQ(collection->GetGrid(0), older);
    EXPECT_EQ(older->y(), 0); // moved up
    EXPECT_EQ(events, (std::vector<std::string>{"query", "query", "before", "after", "change"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    // A silent abort from the before-close handler keeps the grid: swallowed by the click,
    // passed on by DeleteGrid.
    collection->OnGridBeforeClose = [](QObject*) { Abort(); };
    ClickAt(older, QPoint(older->width() - 10, 10));
    EXPECT_EQ(collection->GridCount(), 1);
    EXPECT_THROW(collection->DeleteGrid(older), AbortOperation);
    EXPECT_EQ(collection->GridCount(), 1);
    EXPECT_FALSE(collection->DeleteGrid(nullptr));

    // Without the aborting handler the deletion can go through. The blink timer runs as long as
    // there is a grid, even if nothing blinks, and stops with the last one.
    collection->OnGridBeforeClose = nullptr;
    EXPECT_TRUE(collection->BlinkTimer().isActive());
    EXPECT_TRUE(collection->DeleteGrid(older));
    EXPECT_EQ(collection->GridCount(), 0);
    EXPECT_FALSE(collection->BlinkTimer().isActive());
}

TEST_F(GridCollectionTest, TitleButtonSitsLeftOfTheTimeAndBlinks)
{
    TGridControl* grid = AddServiceGrid(QStringLiteral("Mustermann, Erika"), {0});
    TGridControl* quiet = AddServiceGrid(QStringLiteral("Beispiel, Max"), {0});
    grid->SetTimeStamp(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    TGridTitleButton* button = grid->TitleButton();
    EXPECT_TRUE(button->isHidden());
    button->SetCaption(QStringLiteral("Bemerkungen"));
    button->show();
    collection->ArrangeGrids();

    // 284 px wide: the time "09:07" (27 px in Tahoma 8 as Liberation Sans) ends at 284 - 40,
    // the button ends 12 px before the time; it is "Bemerkungen" (68 px) + 8 wide.
    ASSERT_EQ(grid->width(), 284);
    EXPECT_EQ(button->geometry().right() + 1, 205);
    EXPECT_EQ(button->width(), 76);
    EXPECT_EQ(grid->TitleTextEnd(), button->x() - 12);

    QObject* sender = nullptr;
    collection->OnTitleButtonClick = [&](QObject* s) { sender = s; };
    ClickAt(button, QPoint(5, 5));
    // The host receives the grid as sender, not the button, and so knows which customer was meant.
    EXPECT_EQ(sender, grid);
    EXPECT_TRUE(grid->Expand()); // the button's click does not reach the title bar

    grid->SetBlinkTitleButton(true);
    // Set on the button alone, without the grid's flag. The tick takes the mode from the grid, so
    // this is switched off again below.
    quiet->TitleButton()->SetBlinkMode(true);
    EXPECT_EQ(collection->BlinkTimer().interval(), 500);
    // Calling the tick directly steps through the two phases without waiting 500 ms for each: the
    // first shows the blink colour, the second the normal one.
    collection->BlinkTick();
    EXPECT_TRUE(button->BlinkMode());
    EXPECT_TRUE(button->BlinkPhase());
    EXPECT_EQ(button->CaptionColor(), QColor(138, 150, 158));
    EXPECT_FALSE(quiet->TitleButton()->BlinkMode());
    collection->BlinkTick();
    EXPECT_FALSE(button->BlinkPhase());
    EXPECT_EQ(button->CaptionColor(), QColor(45, 62, 73));
}

// A caption that does not fit is cut and given three dots. How much fits depends on TitleTextEnd,
// so the grid has to be arranged first to have its real width.
TEST_F(GridCollectionTest, LongCaptionEndsInDots)
{
    TGridControl* grid = AddServiceGrid(QString(), {});
    collection->ArrangeGrids();
    grid->SetCaption(QStringLiteral("Kurz"));
    EXPECT_EQ(grid->DisplayedCaption(), QStringLiteral("Kurz"));
    const QString longCaption =
        QStringLiteral("Mustermann-Beispielsfrau, Erika Wilhelmine Adelheid von und zu Hohenberg");
    grid->SetCaption(longCaption);
    const QString shown = grid->DisplayedCaption();
    ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(longCaption.startsWith(shown.chopped(3)));
    // The title is measured in bold, which is wider than the grid's normal font; the plain font
    // would give too small a width.
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    EXPECT_LT(fm.horizontalAdvance(shown.chopped(3)), grid->TitleTextEnd() - fm.horizontalAdvance("...") - 6);
}

// Colours set on the collection reach a grid that already exists, and its title button too.
// Pictures must be 16x16 or null.
TEST_F(GridCollectionTest, ColoursAndPicturesReachTheGrids)
{
    TGridControl* grid = AddServiceGrid(QStringLiteral("A"), {0});
    EXPECT_EQ(grid->Colors(), TGridColors{});
    collection->GridsColors().SetGridHeaderColor(QColor(255, 251, 240));
    collection->GridsColors().SetTitleButtonFrameColor(Qt::red);
    EXPECT_EQ(grid->GridHeaderColor(), QColor(255, 251, 240));
    EXPECT_EQ(grid->TitleButton()->FrameColor(), QColor(Qt::red));

    // Has to exist before the oversized picture is set, since it takes the message box that would
    // otherwise wait for a user.
    PresetDialogs dialogs;
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::green);
    EXPECT_TRUE(collection->CheckboxImages().SetCheckedBitmap(small));
    QImage big(20, 16, QImage::Format_RGB32);
    big.fill(Qt::blue);
    EXPECT_FALSE(collection->CheckboxImages().SetCheckedBitmap(big));
    EXPECT_EQ(dialogs.texts(), (std::vector<QString>{QStringLiteral("Nur Bitmaps 16x16 Pixel!")}));
    // The refused picture leaves the earlier one in place. A null image passes the size check and
    // removes it.
    EXPECT_EQ(collection->CheckboxImages().CheckedBitmap().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(collection->CheckboxImages().SetCheckedBitmap(QImage()));
    EXPECT_TRUE(collection->CheckboxImages().CheckedBitmap().isNull());

    collection->CheckboxImages().SetLockedBitmap(small);
    TGridControl* later = AddServiceGrid(QStringLiteral("B"), {2});
    EXPECT_EQ(later->LockedBitmap().size(), QSize(16, 16));
}

// A notch is 120 units of wheel angle, so -240 is two notches and moves 60 px.
TEST_F(GridCollectionTest, WheelScrollsThirtyPixelsPerNotch)
{
    for (int i = 0; i < 5; ++i)
        AddServiceGrid(QStringLiteral("Kunde %1").arg(i), {0, 0, 0});
    collection->ArrangeGrids();
    QScrollBar* bar = collection->verticalScrollBar();
    // Each grid is 5 * 18 + 24 = 114 px high, five of them far more than the 300 px shown. The
    // check makes sure that the value of 60 comes from the wheel step and not from the end of the
    // range.
    ASSERT_GT(bar->maximum(), 60);
    const QPoint at(50, 50);
    QWheelEvent down(at, collection->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(collection->viewport(), &down);
    EXPECT_EQ(bar->value(), 60);
    EXPECT_TRUE(down.isAccepted());
    // Three notches up would be 90 px, more than the 60 scrolled so far, so the bar stops at 0.
    QWheelEvent up(at, collection->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(collection->viewport(), &up);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
