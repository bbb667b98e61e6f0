/*
 * Drives the database grid the way a user and a screen would, with real mouse and key events, and
 * checks the grid, its model and the dataset against each other. The fixture joins a five-record
 * dataset to a grid; most tests then lay out their own columns and show the grid before they click
 * in it. Title clicks only change the grid's sort text and report it, so a test that wants the
 * records reordered passes that text to ApplyGridSortText itself. Two tests at the end work
 * without the fixture: one formats record numbers, the other sorts 12000 generated texts and
 * checks each neighbouring pair.
 */
#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "components/grid/db_grid.h"
#include "components/grid/grid_model.h"
#include "components/grid/grid_sort_text.h"
#include "components/grid/index_format.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_sort.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

using Sorting = TZorvDevSorting;
using Style = TZorvColumnDrawStyle;

// Shared base of the grid tests: SetUp makes a fresh dataset and grid for each test, and the
// helpers turn rows and columns into click positions. Rows and columns count from 0 here, while
// recNo counts from 1, so row 3 is record 4.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.addField(S("ID"), FieldType::Integer);
        ds.addField(S("Name"), FieldType::String, 30);
        ds.addField(S("Ort"), FieldType::String, 30);
        ds.addField(S("Aktiv"), FieldType::String, 5);
        ds.addField(S("Geprueft"), FieldType::Boolean);
        ds.addField(S("Anzeige"), FieldType::String, 60, FieldKind::Calculated);
        // Anzeige is calculated and mirrors Name. The handler stands before the first record is
        // appended, so it is there whenever the set calculates.
        ds.OnCalcFields = [](Dataset& d) { d.fieldByName(S("Anzeige")).setValue(d.fieldByName(S("Name")).asString()); };
        ds.createDataSet();
        const struct {
            int id;
            const char* name;
            const char* ort;
            // The names cover German order (Müller next to Mueller, Öztürk), and aktiv has "1",
            // "0", NULL and "2", which gives a check box its checked, unchecked and greyed states.
            const char* aktiv;
        } rows[] = {{1, "Zander", "Köln", "1"},
                    {2, "Müller", "Bonn", "0"},
                    {3, "Ackermann", "Köln", nullptr},
                    {4, "Öztürk", "Aachen", "2"},
                    {5, "Mueller", "Bonn", "1"}};
        for (const auto& r : rows) {
            ds.append();
            ds.fieldByName(S("ID")).setValue(r.id);
            ds.fieldByName(S("Name")).setValue(S(r.name));
            ds.fieldByName(S("Ort")).setValue(S(r.ort));
            // A null pointer leaves the field unset, so record 3 has a NULL in Aktiv and not an
            // empty text.
            if (r.aktiv)
                ds.fieldByName(S("Aktiv")).setValue(S(r.aktiv));
            ds.fieldByName(S("Geprueft")).setValue(r.id % 2 == 1);
            ds.post();
        }
        ds.mergeChangeLog();
        // Appending leaves the last record current; the tests count on starting at record 1.
        ds.first();

        grid = std::make_unique<TZorvDevDbGrid>();
        grid->resize(500, 250);
        grid->SetDataSource(&ds);
    }

    // Columns in this order: ID, Name, Ort, Aktiv (check box), running number.
    void customColumns()
    {
        grid->Columns().Add(S("ID"), S("Nr."), 40);
        grid->Columns().Add(S("Name"), S("Name"), 120);
        grid->Columns().Add(S("Ort"), S("Ort"), 100);
        TZorvDevColumn* aktiv = grid->Columns().Add(S("Aktiv"), S("X"), 30);
        aktiv->SetDrawStyle(Style::cdsCheckBox);
        aktiv->SetValueChecked(S("1"));
        aktiv->SetValueUnchecked(S("0"));
        // A column without a field name; it shows the running number and so has nothing to sort
        // by.
        grid->Columns().Add()->SetDrawStyle(Style::cdsIndex);
    }

    TZorvDevColumn* column(int i) { return grid->Columns().Items(i); }

    // The IDs in the set's present order. The walk moves the cursor to the end, so the current
    // record is remembered as a bookmark and restored; on an empty set the bookmark may be invalid
    // and there is nothing to return to.
    QList<int> ids()
    {
        QList<int> list;
        const Bookmark b = ds.bookmark();
        for (ds.first(); !ds.eof(); ds.next())
            list << ds.fieldByName(S("ID")).asInteger();
        if (b.isValid())
            ds.gotoBookmark(b);
        return list;
    }

    // Middle of a title in header viewport coordinates. It is worked out at each call, because
    // columns are resized and moved during the tests.
    QPoint titleCenter(int col) const
    {
        QHeaderView* h = grid->horizontalHeader();
        return QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    }
    void clickTitle(int col, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, mods, titleCenter(col));
    }
    // Press, release, double click, release: what the platform delivers for a double click.
    static void doubleClick(QWidget* w, QPoint at)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Middle of a cell in viewport coordinates; it is a usable click position only while the cell
    // is scrolled into view.
    QPoint cellCenter(int row, int col) const { return grid->visualRect(grid->model()->index(row, col)).center(); }
    void clickCell(int row, int col)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(row, col));
    }

    PresetDialogs dialogs;
    Dataset ds;
    // Declared after the dataset and so destroyed before it; the grid holds a plain pointer to ds
    // and must not outlive it.
    std::unique_ptr<TZorvDevDbGrid> grid;
};

TEST_F(GridTest, ModelFollowsTheDatasetUnderTheModelTester)
{
    customColumns();
    grid->Columns().Add(S("Name"), S("Name again"), 50); // one field twice
    QAbstractItemModel* model = grid->model();
    // The tester listens to the model from here on and aborts at the first signal or index that
    // breaks the model rules, so each dataset step below is checked even where no expectation
    // follows it.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), S("Nr."));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), S("Müller"));
    EXPECT_EQ(model->data(model->index(1, 5)).toString(), S("Müller"));
    // The running number counts from 1, so row 3 shows "4".
    EXPECT_EQ(model->data(model->index(3, 4)).toString(), S("4")); // the running number
    EXPECT_EQ(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight)); // numbers to the right

    ds.append();
    ds.fieldByName(S("ID")).setValue(6);
    ds.fieldByName(S("Name")).setValue(S("Neu"));
    ds.post();
    ds.first();
    // An insert that is cancelled has to add a row to the model and take it away again, leaving
    // the count as it was.
    ds.insert();
    ds.cancel();
    ds.setRecNo(3);
    // Record 3 goes after one was appended, so five records remain: 1, 2, 4, 5 and 6.
    ds.deleteRecord();
    ApplyGridSortText(ds, S("Name DESC"));
    ds.edit();
    ds.fieldByName(S("Name")).setValue(S("Aaa")); // moves to the end on post
    ds.post();
    EXPECT_EQ(model->data(model->index(4, 1)).toString(), S("Aaa"));
    // The name sorts last under DESC, so the edited record lands in row 4, the last of five, and
    // the current row has to move with it.
    EXPECT_EQ(grid->currentIndex().row(), 4); // the view follows the posted record

    ds.setFilterText(S("ID > 3"));
    ds.setFiltered(true);
    EXPECT_EQ(model->rowCount(), ds.recordCount());
    // The filter is lifted while the controls are disabled, so the model has to catch up with the
    // larger record count when they are enabled again.
    ds.disableControls();
    ds.setFiltered(false);
    ds.enableControls();
    EXPECT_EQ(model->rowCount(), ds.recordCount());
    EXPECT_EQ(ds.recordCount(), 5);

    // Index 5 is the second Name column added at the top of this test.
    grid->Columns().Delete(5);
    EXPECT_EQ(model->columnCount(), 5);
    ds.close();
    EXPECT_EQ(model->rowCount(), 0);
    ds.open(); // in-memory set: empty again
    EXPECT_EQ(model->columnCount(), 5);
}

// Without columns of its own the grid makes one for each visible field. Hiding a field shows after
// the set is closed and opened again, which rebuilds the columns: six become five, and Geprueft is
// then the last at index 4.
TEST_F(GridTest, DefaultColumnsFollowTheVisibleFields)
{
    EXPECT_FALSE(grid->Columns().Customized());
    EXPECT_EQ(grid->Columns().Count(), 6);
    ds.fieldByName(S("Anzeige")).setVisible(false);
    ds.close();
    ds.open();
    EXPECT_EQ(grid->Columns().Count(), 5);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), S("Geprueft"));
}

TEST_F(GridTest, CurrentRecordAndCurrentRowFollowEachOther)
{
    customColumns();
    grid->show();
    ds.setRecNo(4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // The click sets both directions at once: row 1 makes record 2 current, and column 2 selects
    // the field Ort.
    clickCell(1, 2);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(grid->SelectedField(), ds.findField(S("Ort")));

    // A post that fails keeps the record and the row; the error is shown.
    grid->SetReadOnly(false);
    // Throwing from BeforePost stops the post, so the record stays in edit with its empty name.
    ds.BeforePost = [](Dataset& d) {
        if (d.fieldByName(S("Name")).asString().isEmpty())
            throw DataError(S("Name fehlt"));
    };
    ds.edit();
    ds.fieldByName(S("Name")).setValue(QString());
    // Going to another row would post the edited record first. That post fails, so the view has to
    // return from row 3 to row 1.
    clickCell(3, 2);
    // Lets queued events run before the checks, so that work the grid puts off until after the
    // click is done too.
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(dialogs.wasShown(S("Name fehlt")));
}

// In this mode a click takes a column from unsorted to ascending, to descending and back to
// unsorted. A newly sorted column joins at the last rank, and a column that changes direction
// keeps its rank.
TEST_F(GridTest, TitleClicksInMultiColumnModeRankTheColumns)
{
    customColumns();
    grid->show();
    grid->SetSortByTitleClick(true);
    grid->SetSortExclusive(false);
    QStringList published;
    // The grid only publishes its sort text; this handler is what reorders the records. Each click
    // has to publish exactly once, hence eight texts for eight steps.
    QObject::connect(grid.get(), &TZorvDevDbGrid::GridSortChanged, [&](const QString& text) {
        published << text;
        ApplyGridSortText(ds, text);
    });

    struct Step {
        int column;
        const char* sortText;
    };
    // The steps build on one another, so their order matters: each text is the result of all
    // clicks up to that point.
    const Step steps[] = {
        {2, "Ort ASC"},
        {1, "Ort ASC,Name ASC"},
        {0, "Ort ASC,Name ASC,ID ASC"},
        {1, "Ort ASC,Name DESC,ID ASC"},
        {1, "Ort ASC,ID ASC"}, // rank 1 of three leaves; rank 2 moves up
        {1, "Ort ASC,ID ASC,Name ASC"},
        {2, "Ort DESC,ID ASC,Name ASC"},
        {2, "ID ASC,Name ASC"},
    };
    for (const Step& step : steps) {
        clickTitle(step.column);
        EXPECT_EQ(grid->GetSortText(), S(step.sortText)) << "after a click on column " << step.column;
    }
    EXPECT_EQ(published.size(), 8);
    EXPECT_EQ(column(0)->SortIndex(), 0);
    EXPECT_EQ(column(1)->SortIndex(), 1);
    EXPECT_EQ(column(2)->SortState(), Sorting::ssUnsorted);
    EXPECT_EQ(column(2)->SortIndex(), -1);
    EXPECT_EQ(grid->SortCount(), 2);
    // Entries are addressed by rank, not by column; with two sorted columns rank 2 does not exist
    // and gives an empty text.
    EXPECT_EQ(grid->GetSortEntry(1), S("Name ASC"));
    EXPECT_EQ(grid->GetSortEntry(2), QString());
    // The last text was "ID ASC,Name ASC"; the IDs are unique, so Name has nothing left to decide.
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4, 5}));

    // A setter from code moves a column to another rank, the multi-column way.
    column(1)->SetSortIndex(0);
    EXPECT_EQ(grid->GetSortText(), S("Name ASC,ID ASC"));
    EXPECT_EQ(ids(), (QList<int>{3, 5, 2, 4, 1})); // German order: Mueller before Müller
    // Name leaves rank 0, and ID moves up from rank 1 to take its place.
    column(1)->SetSortState(Sorting::ssUnsorted);
    EXPECT_EQ(grid->GetSortText(), S("ID ASC"));
    // The resets of sorting keep the columns as they were laid out (line included).
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 121);
}

// Exclusive sorting is the default, so the test does not switch it on. A click on another column
// replaces the sort, and further clicks on the same column alternate between ascending and
// descending.
TEST_F(GridTest, TitleClicksInExclusiveModeKeepOneColumn)
{
    customColumns();
    grid->show();
    grid->SetSortByTitleClick(true);
    int changes = 0;
    // This handler only counts and does not sort the records; the test looks at the grid's own
    // sort state alone.
    grid->OnGridSortChange = [&](QObject* sender) {
        EXPECT_EQ(sender, grid.get());
        ++changes;
    };
    clickTitle(1);
    EXPECT_EQ(grid->GetSortText(), S("Name ASC"));
    clickTitle(2);
    EXPECT_EQ(grid->GetSortText(), S("Ort ASC"));
    EXPECT_EQ(column(1)->SortState(), Sorting::ssUnsorted);
    EXPECT_EQ(column(2)->SortIndex(), 0);
    clickTitle(2);
    EXPECT_EQ(grid->GetSortText(), S("Ort DESC"));
    clickTitle(2);
    EXPECT_EQ(grid->GetSortText(), S("Ort ASC")); // never back to unsorted
    EXPECT_EQ(changes, 4);

    // Switching to exclusive keeps the first sorted column in column order, at rank 0.
    grid->SetSortExclusive(false);
    // Ort is still sorted from the clicks above and holds rank 0, so ID and Name join behind it at
    // ranks 1 and 2.
    column(0)->SetSortState(Sorting::ssDescending);
    column(1)->SetSortState(Sorting::ssAscending);
    EXPECT_EQ(grid->GetSortText(), S("Ort ASC,ID DESC,Name ASC"));
    grid->SetSortExclusive(true);
    // ID wins because it is column 0, although Ort held the better rank; its direction is kept.
    EXPECT_EQ(grid->GetSortText(), S("ID DESC"));
    EXPECT_EQ(column(0)->SortIndex(), 0);
}

TEST_F(GridTest, SomeColumnsCannotBeSortedAndSomeClicksSortNothing)
{
    customColumns();
    TZorvDevColumn* calc = grid->Columns().Add(S("Anzeige"), S("Anzeige"), 60);
    grid->show();
    grid->SetSortByTitleClick(true);
    int titleClicks = 0;
    grid->OnTitlesClick = [&](QObject*) { ++titleClicks; };

    // Setting a sort state on a calculated column or on the running number has no effect; both
    // stay at ssNoSorting.
    calc->SetSortState(Sorting::ssAscending);
    column(4)->SetSortState(Sorting::ssAscending); // the running number
    EXPECT_EQ(calc->SortState(), Sorting::ssNoSorting);
    EXPECT_EQ(column(4)->SortState(), Sorting::ssNoSorting);
    // Column 5 is the calculated one: the click leaves the sort text empty but still counts as the
    // first title click.
    clickTitle(5);
    EXPECT_EQ(grid->GetSortText(), QString());

    // While the record is edited a title click changes no sort, but is reported.
    ds.edit();
    clickTitle(1);
    EXPECT_EQ(grid->GetSortText(), QString());
    ds.cancel();
    // With Ctrl held nothing sorts; with column sizing on, not even the event fires.
    clickTitle(1, Qt::ControlModifier);
    // Two clicks so far, on the calculated column and during the edit; the one with Ctrl was not
    // reported.
    EXPECT_EQ(titleClicks, 2);
    // Without dgColumnResize a click with Ctrl is reported as a title click again, but it still
    // does not sort.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(TDBGridOption::dgColumnResize));
    clickTitle(1, Qt::ControlModifier);
    EXPECT_EQ(grid->GetSortText(), QString());
    EXPECT_EQ(titleClicks, 3);
    clickTitle(1);
    EXPECT_EQ(grid->GetSortText(), S("Name ASC"));
    EXPECT_EQ(titleClicks, 4);
}

// Builds the hint of the Name column from up to three parts: field name, description and sort
// state. Parts that are switched off or empty leave no blank line, and a carriage return separates
// the others.
TEST_F(GridTest, TitleHintsByTheTitleOptions)
{
    customColumns();
    using T = TZorvDevDbGridTitleOption;
    column(1)->SetDescription(S("Nachname"));
    grid->SetSortExclusive(false);
    // Ort is sorted first and takes rank 1, so Name gets rank 2, which the hint shows as "2.
    // Rang".
    column(2)->SetSortState(Sorting::ssAscending);
    column(1)->SetSortState(Sorting::ssDescending);
    const QString cr(QChar(13));
    const struct {
        TZorvDevDbGridTitleOptions options;
        TZorvDevSortLayout layout;
        QString hint;
    } cases[] = {
        {T::dgTitleNameHints, TZorvDevSortLayout::slSymbolAndIndex, S("Name")},
        {T::dgTitleNameHints | T::dgTitleDescHints, TZorvDevSortLayout::slHidden, S("Name") + cr + S("Nachname")},
        {T::dgTitleSortHints, TZorvDevSortLayout::slSymbolAndIndex, S("(sortiert, 2. Rang, absteigend)")},
        {T::dgTitleSortHints, TZorvDevSortLayout::slSymbolOnly, S("(sortiert, absteigend)")},
        {T::dgTitleSortHints, TZorvDevSortLayout::slHidden, QString()},
        {T::dgTitleDescHints | T::dgTitleSortHints, TZorvDevSortLayout::slSymbolOnly,
         S("Nachname") + cr + S("(sortiert, absteigend)")},
    };
    for (const auto& c : cases) {
        grid->SetTitleOptions(c.options);
        grid->SetSortLayout(c.layout);
        EXPECT_EQ(grid->TitleHintText(1), c.hint);
    }
}

// A value found in the checked list gives state 1, one in the unchecked list 0, and NULL or a
// value in neither list gives 2. Toggling writes the first entry of the opposite list into the
// field.
TEST_F(GridTest, CheckStatesFromValueLists)
{
    customColumns();
    TZorvDevColumn* aktiv = column(3);
    const struct {
        int recNo;
        int state;
    } cases[] = {{1, 1}, {2, 0}, {3, 2}, {4, 2}}; // "1", "0", NULL, "2"
    for (const auto& c : cases) {
        ds.setRecNo(c.recNo);
        EXPECT_EQ(aktiv->GetCheckState(), c.state) << "record " << c.recNo;
    }
    // Two entries separated by a semicolon and a blank, any letter case.
    aktiv->SetValueChecked(S("Ja; J"));
    aktiv->SetValueUnchecked(S("Nein;N"));
    grid->SetReadOnly(false);
    ds.setRecNo(1);
    // The set stays in edit from here to the end of the test, so later toggles write into this one
    // record.
    ds.edit();
    ds.fieldByName(S("Aktiv")).setValue(S("j"));
    EXPECT_EQ(aktiv->GetCheckState(), 1);
    ds.fieldByName(S("Aktiv")).setValue(S("JA"));
    EXPECT_EQ(aktiv->GetCheckState(), 1);
    aktiv->ToggleCheck();
    EXPECT_EQ(ds.fieldByName(S("Aktiv")).asString(), S("Nein"));
    aktiv->ToggleCheck();
    EXPECT_EQ(ds.fieldByName(S("Aktiv")).asString(), S("Ja")); // the first entry, without the blank

    // A list equal to the other one is ignored.
    aktiv->SetValueChecked(S("Nein;N"));
    // If both lists held the same entries, a value could not be told to be checked or unchecked,
    // so the old list stays in force.
    EXPECT_EQ(aktiv->ValueChecked(), S("Ja; J"));

    // Boolean fields check by their value; state 2 clears a field that is not required.
    TZorvDevColumn* flag = grid->Columns().Add(S("Geprueft"));
    flag->SetDrawStyle(Style::cdsCheckBox);
    // Record 1 has an odd ID, so SetUp stored true in its Geprueft.
    EXPECT_EQ(flag->GetCheckState(), 1);
    flag->ToggleCheck();
    EXPECT_FALSE(ds.fieldByName(S("Geprueft")).asBoolean());
    flag->SetCheckState(2);
    EXPECT_TRUE(ds.fieldByName(S("Geprueft")).isNull());
    // A required field cannot take NULL, so state 2 writes false instead. The field is NULL at
    // this point, which shows that the call really writes.
    ds.fieldByName(S("Geprueft")).setRequired(true);
    flag->SetCheckState(2);
    EXPECT_FALSE(ds.fieldByName(S("Geprueft")).isNull());
    EXPECT_FALSE(ds.fieldByName(S("Geprueft")).asBoolean());
}

// A click on a check cell toggles only when that cell is already the current one, and only when
// neither grid nor dataset is read-only. The first toggle puts the set into edit, and moving to
// another record posts it.
TEST_F(GridTest, ClicksAndKeysToggleCheckBoxesOnlyWhereTheGridMayWrite)
{
    customColumns();
    grid->show();
    const auto aktiv = [&] { return ds.fieldByName(S("Aktiv")).asString(); };

    // Read-only (the default): a click on the current check cell writes nothing.
    clickCell(1, 3);
    // The first click made the cell current, so this second one is the click that would toggle it
    // in a writable grid.
    clickCell(1, 3);
    EXPECT_EQ(aktiv(), S("0"));
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    grid->SetReadOnly(false);
    clickCell(3, 3); // a first click only selects the cell
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(aktiv(), S("2"));
    clickCell(3, 3); // greyed becomes unchecked
    // The toggle order follows from the lists: "2" is in neither, so it becomes "0", and the next
    // click makes it "1".
    EXPECT_EQ(aktiv(), S("0"));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    clickCell(3, 3);
    EXPECT_EQ(aktiv(), S("1"));

    // Moving on posts; Space and Enter toggle the current check cell.
    clickCell(0, 3);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    // Going back to record 4 shows that its toggled value was posted and not dropped.
    ds.setRecNo(4);
    EXPECT_EQ(aktiv(), S("1"));
    ds.setRecNo(1);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(aktiv(), S("0"));
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(aktiv(), S("1"));
    // Shift with Space is not a toggle key, so the value stays "1".
    QTest::keyClick(grid.get(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(aktiv(), S("1"));

    // A read-only field or dataset stays as it is.
    ds.post();
    // The toggles above left the record in edit; it is posted before the set becomes read-only, so
    // the Browse state below shows that the key started no new edit.
    ds.setReadOnly(true);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(aktiv(), S("1"));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

TEST_F(GridTest, PressOutsideEveryCellKeepsTheCellAndResetsACheckBoxEditor)
{
    customColumns();
    grid->SetReadOnly(false);
    grid->SetOptions(grid->Options() | TDBGridOption::dgMultiSelect);
    grid->show();
    // Five rows do not fill the viewport, so a point near its lower edge lies below the last one.
    // The assertion stops the test if a row height or font ever makes the rows reach that far.
    const QPoint outside(10, grid->viewport()->height() - 5);
    ASSERT_FALSE(grid->indexAt(outside).isValid());
    // The text of an editor on row 1 that read "x" when the grid was pressed outside its cells.
    const auto editorAfterPressOutside = [&](int column) {
        clickCell(1, column);
        const QModelIndex index = grid->model()->index(1, column);
        // A persistent editor stays open when the focus goes elsewhere, so it can still be read
        // after the press.
        grid->openPersistentEditor(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        // A missing editor comes back as a text of its own, so the caller's comparison fails and
        // names the cause instead of crashing on a null pointer.
        if (!editor)
            return S("<no editor>");
        editor->setText(S("x"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, outside);
        return editor->text();
    };

    // Over a check-box column the editor shows the field again; cell, row and selection stay.
    EXPECT_EQ(editorAfterPressOutside(3), S("0"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 3));
    // With dgMultiSelect on, a press in the empty area of an item view would normally clear the
    // selection; here row 1 has to stay selected.
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName(S("Aktiv")).asString(), S("0"));
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    // Over another column the editor keeps its text.
    EXPECT_EQ(editorAfterPressOutside(1), S("x"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
}

// The auto-width column takes whatever width the other columns leave. Only one column can have it,
// and a column that loses it goes back to the width it had before.
TEST_F(GridTest, AutoWidthColumnFillsTheClientWidth)
{
    customColumns();
    grid->show();
    column(1)->SetAutoWidth(true);
    // The row header plus all column sections. The row header is added on the other side of the
    // comparisons too, so what they check is that the sections exactly fill the viewport.
    const auto filled = [&] {
        int total = grid->verticalHeader()->width();
        for (int i = 0; i < grid->Columns().Count(); ++i)
            total += grid->horizontalHeader()->sectionSize(i);
        return total;
    };
    for (int width : {400, 650, 520}) {
        grid->resize(width, 250);
        QCoreApplication::processEvents();
        EXPECT_EQ(filled(), grid->viewport()->width() + grid->verticalHeader()->width()) << "width " << width;
    }
    grid->resize(150, 250);
    QCoreApplication::processEvents();
    // ID, Ort and Aktiv alone need 40 + 100 + 30 = 170 pixels, more than the whole grid has, so
    // Name shrinks to its lower limit of 11 and does not reach zero.
    EXPECT_EQ(column(1)->Width(), 11);

    // A second auto column takes over; the first returns to its remembered width.
    column(2)->SetAutoWidth(true);
    EXPECT_FALSE(column(1)->AutoWidth());
    EXPECT_EQ(column(1)->Width(), 120);
    EXPECT_EQ(column(1)->FixedWidth(), 120);
    grid->resize(600, 250);
    QCoreApplication::processEvents();
    EXPECT_EQ(filled(), grid->viewport()->width() + grid->verticalHeader()->width());
    column(2)->SetAutoWidth(false);
    EXPECT_EQ(column(2)->Width(), 100);
}

TEST_F(GridTest, ColumnsAreSizedAndMovedOnlyWithCtrlHeld)
{
    customColumns();
    grid->show();
    QWidget* titles = grid->horizontalHeader()->viewport();
    // Sends press, moves and release straight to the header viewport, so the modifiers and the
    // held button are set on every event of the drag.
    const auto drag = [&](QPoint from, QPoint to, Qt::KeyboardModifiers mods) {
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            // A move event names no button of its own; the button held down is passed separately,
            // and on release nothing is held any more.
            QMouseEvent e(type, QPointF(at), QPointF(titles->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, mods);
            QApplication::sendEvent(titles, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Four moves in equal parts, for 40 pixels at 10, 20, 30 and 40, so the header sees a drag
        // and not one jump.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    QHeaderView* h = grid->horizontalHeader();
    // The last pixel of column 1, within the header's grip for resizing that column.
    const QPoint border(h->sectionViewportPosition(1) + h->sectionSize(1) - 1, h->height() / 2);
    drag(border, border + QPoint(40, 0), Qt::NoModifier);
    EXPECT_EQ(column(1)->Width(), 120);
    // 120 plus the 40 pixels dragged gives 160, and the new width also becomes the remembered
    // FixedWidth.
    drag(border, border + QPoint(40, 0), Qt::ControlModifier);
    EXPECT_EQ(column(1)->Width(), 160);
    EXPECT_EQ(column(1)->FixedWidth(), 160);

    drag(titleCenter(0), titleCenter(2) + QPoint(20, 0), Qt::NoModifier);
    EXPECT_EQ(column(0)->FieldName(), S("ID"));
    drag(titleCenter(0), titleCenter(2) + QPoint(20, 0), Qt::ControlModifier);
    // ID moved from index 0 to 2, so Name and Ort each moved one place to the left.
    EXPECT_EQ(column(2)->FieldName(), S("ID"));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), S("Nr."));
    // The drag reorders the columns themselves; the header must not keep a moved section on top of
    // that, or the index of a title click would point to another column.
    EXPECT_EQ(h->visualIndex(2), 2); // column order and view order stay one
}

// Every handler adds to one log, so the test checks both which events fire and in which order: the
// event with the column comes before the general one, and the view's own signal comes last.
TEST_F(GridTest, ClicksAndDoubleClicksDispatchByArea)
{
    customColumns();
    grid->show();
    QStringList log;
    grid->OnCellDblClick = [&](TZorvDevColumn* c) { log << S("CellDbl ") + c->FieldName(); };
    grid->OnCellsDblClick = [&](QObject*) { log << S("CellsDbl"); };
    grid->OnCellClick = [&](TZorvDevColumn* c) { log << S("Cell ") + c->FieldName(); };
    grid->OnCellsClick = [&](QObject*) { log << S("Cells"); };
    grid->OnDblClick = [&](QObject*) { log << S("Dbl"); };
    grid->OnTitleDblClick = [&](TZorvDevColumn* c) { log << S("TitleDbl ") + c->FieldName(); };
    grid->OnTitlesDblClick = [&](QObject*) { log << S("TitlesDbl"); };
    grid->OnIndicatorsClick = [&](QObject*) { log << S("Indicators"); };
    grid->OnIndicatorsDblClick = [&](QObject*) { log << S("IndicatorsDbl"); };
    grid->OnTopLeftClick = [&](QObject*) { log << S("TopLeft"); };
    grid->OnTopLeftDblClick = [&](QObject*) { log << S("TopLeftDbl"); };
    // Screens that open a row listen to the view's own signal.
    QObject::connect(grid.get(), &QAbstractItemView::doubleClicked, grid.get(),
                     [&](const QModelIndex& at) { log << S("doubleClicked %1").arg(at.row()); });

    // Each release inside a cell dispatches a click, the one ending a double click too.
    doubleClick(grid->viewport(), cellCenter(2, 1));
    EXPECT_EQ(log, (QStringList{S("Cell Name"), S("Cells"), S("CellDbl Name"), S("CellsDbl"), S("doubleClicked 2"),
                                S("Cell Name"), S("Cells")}));
    log.clear();
    // The title click events have no handler here, so only the two double-click entries reach the
    // log.
    doubleClick(grid->horizontalHeader()->viewport(), titleCenter(2));
    QWidget* indicator = grid->verticalHeader()->viewport();
    // A click on the row header at row 4 is also expected to make record 5 current.
    QTest::mouseClick(indicator, Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, grid->visualRect(grid->model()->index(4, 0)).center().y()));
    EXPECT_EQ(ds.recNo(), 5);
    QTest::mouseDClick(indicator, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(grid->TopLeftCell(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseClick(grid->TopLeftCell(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(log, (QStringList{S("TitleDbl Ort"), S("TitlesDbl"), S("Indicators"), S("IndicatorsDbl"), S("TopLeftDbl"),
                                S("TopLeft")}));

    log.clear();
    // With the extended double clicks off, cells and top left corner both report through the one
    // OnDblClick, which stayed silent until now.
    grid->SetExtDblClicks(false);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1, 0));
    QTest::mouseDClick(grid->TopLeftCell(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(log, (QStringList{S("Dbl"), S("Dbl")}));
}

// A grid passes on each change of its designer, so both counters run in step until the designer is
// destroyed. The grid does not own the designer and must forget it at that moment.
TEST_F(GridTest, DesignerChangesReachTheGridsAndAFreedDesignerIsDropped)
{
    auto designer = std::make_unique<TZorvDevDbGridDesigner>();
    int designerChanges = 0, gridChanges = 0;
    designer->OnDesignChange = [&](QObject*) { ++designerChanges; };
    grid->OnDesignChange = [&](QObject*) { ++gridChanges; };
    grid->SetDesigner(designer.get());
    EXPECT_EQ(designer->GridCount(), 1);
    EXPECT_EQ(designerChanges, 1); // registration
    EXPECT_EQ(gridChanges, 1);

    designer->SetOptions(designer->Options() | TZorvDevDbGridDesignerOption::doShowRowColors);
    designer->RowColors().SetOddRowColor(Qt::red);
    designer->RowColors().SetOddRowColor(Qt::red); // unchanged: nothing
    TZorvDevRowColors colors;
    designer->SetRowColors(colors); // a whole set: one change
    // Registration, the option, the odd row colour and the whole colour set make four; setting the
    // same red again adds nothing.
    EXPECT_EQ(designerChanges, 4);
    EXPECT_EQ(gridChanges, 4);

    designer.reset();
    EXPECT_EQ(grid->Designer(), nullptr);
    // Losing the designer counts as one more change for the grid, which has to redraw without it.
    EXPECT_EQ(gridChanges, 5);
    // Rendering into a pixmap runs the paint code at once, so a leftover pointer to the freed
    // designer would be used here.
    grid->grab(); // still draws

    // The shared designers of the main data module.
    TZorvDevDbGridDesigner* global = ZorvDevDbGridDesigner_Global();
    EXPECT_EQ(global->objectName(), S("ZorvDevDbGridDesigner_Global"));
    EXPECT_EQ(global->RowColors().OddRowColor(), QColor(0xEB, 0xF2, 0xFC));
    EXPECT_EQ(global->RowColors().GridlineColorCells(), QColor(0x99, 0xBE, 0xD7));
    EXPECT_TRUE(global->HasOption(TZorvDevDbGridDesignerOption::doShowIndices));
    EXPECT_FALSE(ZorvDevDbGridDesigner_Global_Old()->HasOption(TZorvDevDbGridDesignerOption::doShowIndices));
    EXPECT_TRUE(ZorvDevDbGridDesigner_Global_Old()->HasOption(TZorvDevDbGridDesignerOption::doFlatTitles));
}

// Formats follow printf: "%2.2d" pads 1 to "01" but does not cut 123, and "%-3d." pads 5 on the
// right before the dot. The number is used up by the first placeholder, so the second one in
// "%d%d" gives nothing, while "%%" is a plain percent sign and takes no number.
TEST(GridIndexFormat, FormatsTheRecordNumber)
{
    const struct {
        const char* format;
        qint64 number;
        const char* text;
    } cases[] = {
        {"", 7, "7"},      {"%2.2d", 1, "01"},   {"%2.2d", 123, "123"},
        {"%3d", 5, "  5"}, {"%-3d.", 5, "5  ."}, {"Nr. %d", 12, "Nr. 12"},
        {"%s", 4, "4"},    {"%d%d", 4, "4"},     {"100%%: %x", 255, "100%: ff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRecordNumber(S(c.format), c.number), S(c.text)) << c.format;
}

// A long list sorted by a title click stands in the order the German collator gives, pair by
// pair, with equal texts in their old order: mostly different texts (one key per row) and a
// few texts repeated (one key per text), with the characters that make German order hard.
TEST(GridLongList, TitleClicksSortTextsAsTheCollatorComparesThem)
{
    // Groups of near-equal texts that differ in case, umlaut, ß against ss, punctuation, blanks or
    // invisible characters, which is where collation keys and direct comparison could disagree.
    const QStringList pieces = {
        S("Müller"),   S("Muller"),   S("Mueller"), S("MÜLLER"),   S("muller"), S("Straße"), S("Strasse"), S("STRASSE"),
        S("Öztürk"),   S("Ozturk"),   S("Weiß"),    S("weiss"),    S("Ä"),      S("a"),      S("A"),       S("ä"),
        S("ab"),       S("äb"),       S("az"),      S("-"),        S("a-b"),    S("a b"),    S("a_b"),     S("a.b"),
        S("@"),        S("12"),       S("2"),       S("10"),       S("Élodie"), S("Elodie"), S("æble"),    S("aeble"),
        S("Øre"),      S("Ore"),      S("Ωmega"),   S("omega"),    S("naïve"),  S("naive"),  S("co-op"),   S("coop"),
        S("a\u0308b"), S("a\u00ADb"), S("a\tb"),    S("a\u00A0b"), S("Zz"),     S("~"),      S("$"),       S("'")};
    // Single characters to append, among them a soft hyphen, a combining diaeresis and a no-break
    // space.
    const QString tails = S("aAzZäÄöüßeé019\u00AD\u0308\u00A0æ !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    // The fixed seed makes the same 12000 rows in every run, so a failure can be repeated.
    QRandomGenerator rng(20240601);
    const auto piece = [&] { return pieces[static_cast<int>(rng.bounded(static_cast<quint32>(pieces.size())))]; };

    Dataset ds;
    ds.addField(S("ID"), FieldType::Integer);
    ds.addField(S("Name"), FieldType::String, 60);
    ds.addField(S("Ort"), FieldType::String, 30);
    ds.createDataSet();
    for (int id = 1; id <= 12000; ++id) {
        QString name;
        // One to three pieces followed by zero to three tail characters, so most names differ from
        // one another.
        for (int n = 1 + static_cast<int>(rng.bounded(3u)); n > 0; --n)
            name += piece();
        for (int n = static_cast<int>(rng.bounded(4u)); n > 0; --n)
            name += tails.at(static_cast<int>(rng.bounded(static_cast<quint32>(tails.size()))));
        ds.append();
        ds.fieldByName(S("ID")).setValue(id);
        // Every 97th row keeps both texts NULL, 123 rows in all, so the sort also has to place a
        // block of equal NULLs.
        if (id % 97 != 0) {
            ds.fieldByName(S("Name")).setValue(name);
            // Ort is one of 48 pieces, so each text is shared by roughly 250 rows and the order
            // among equal texts gets a real test.
            ds.fieldByName(S("Ort")).setValue(piece());
        }
        ds.post();
    }

    TZorvDevDbGrid grid;
    grid.SetDataSource(&ds);
    grid.SetSortByTitleClick(true);
    QObject::connect(&grid, &TZorvDevDbGrid::GridSortChanged,
                     [&ds](const QString& text) { ApplyGridSortText(ds, text); });
    grid.resize(500, 300);
    grid.show();

    // The default columns follow the fields, so 1 is Name and 2 is Ort.
    for (const int column : {1, 2}) {
        const QString field = grid.Columns().Items(column)->FieldName();
        // Ascending has to come first: the first click on a title sorts ascending and the second
        // turns it round.
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(field.toStdString() + (descending ? " DESC" : " ASC"));
            QHeaderView* h = grid.horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
            // Stops the test when the click did not give the expected sort, because the pair
            // checks below would then report nothing but follow-up failures.
            ASSERT_EQ(grid.GetSortText(), field + (descending ? S(" DESC") : S(" ASC")));
            ds.first();
            QVariant before = ds.fieldByName(field).value();
            int beforeId = ds.fieldByName(S("ID")).asInteger();
            int wrong = 0;
            // Gives up after five wrong pairs; one misplaced block could otherwise report
            // thousands.
            for (ds.next(); !ds.eof() && wrong < 5; ds.next()) {
                const QVariant value = ds.fieldByName(field).value();
                const int id = ds.fieldByName(S("ID")).asInteger();
                // The sign is turned for DESC, so a positive c means a wrong pair in both
                // directions.
                const int c = CompareSortValues(before, value, FieldType::String) * (descending ? -1 : 1);
                // Equal texts must stand by rising ID under DESC too, and for Ort as well,
                // although the rows were sorted by Name just before. Ties therefore go back to the
                // order of entry, not to the order last shown.
                if (c > 0 || (c == 0 && beforeId > id)) {
                    ++wrong;
                    ADD_FAILURE() << before.toString().toStdString() << " (" << beforeId << ") before "
                                  << value.toString().toStdString() << " (" << id << ")";
                }
                before = value;
                beforeId = id;
            }
        }
    }
}

} // namespace
