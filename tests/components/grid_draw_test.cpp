/*
 * Draws a data grid into an image and checks single pixels of its cells and titles. The fixture
 * fills a dataset with five records, gives each drawing rule a colour of its own in a designer
 * object, and lets the third column show pictures from an image list. The tests change the current
 * record, the focus or the options, take a fresh image and look up pixels by row and column. The
 * last test lets the host's own handler draw cells.
 */
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"
#include "support/text.h"

namespace {

// No two of these colours are alike, so a pixel tells which rule painted it.
const QColor ActiveCell(200, 0, 0);
const QColor ActiveRow(0, 160, 0);
const QColor Odd(0, 0, 190);
const QColor Even(230, 230, 0);
const QColor CellLines(10, 120, 250);

class GridDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.addField(S("ID"), FieldType::Integer);
        ds.addField(S("Name"), FieldType::String, 30);
        ds.addField(S("Bild"), FieldType::Integer);
        ds.createDataSet();
        for (int i = 1; i <= 5; ++i) {
            ds.append();
            ds.fieldByName(S("ID")).setValue(i);
            ds.fieldByName(S("Name")).setValue(S("Name %1").arg(i));
            // Record 2 asks for picture 7, which the two-picture list below does not have; the
            // others ask for picture 1, the cyan one.
            ds.fieldByName(S("Bild")).setValue(i == 2 ? 7 : 1);
            ds.post();
        }
        ds.first();

        using O = TZorvDevDbGridDesignerOption;
        designer.SetOptions(O::doShowRowColors | O::doShowActiveRow | O::doShowBitmaps | O::doFlatTitles);
        TZorvDevRowColors& rc = designer.RowColors();
        rc.SetActiveCellColor(ActiveCell);
        rc.SetActiveRowColor(ActiveRow);
        rc.SetOddRowColor(Odd);
        rc.SetEvenRowColor(Even);
        rc.SetGridlineColorCells(CellLines);

        images.Add(solid(Qt::magenta));
        images.Add(solid(Qt::cyan));

        grid = std::make_unique<TZorvDevDbGrid>();
        grid->resize(400, 200);
        grid->SetDesigner(&designer);
        grid->SetDataSource(&ds);
        grid->Columns().Add(S("ID"), S("Nr."), 40);
        grid->Columns().Add(S("Name"), S("Name"), 100);
        TZorvDevColumn* bild = grid->Columns().Add(S("Bild"), S("Bild"), 40);
        bild->SetDrawStyle(TZorvColumnDrawStyle::cdsListImage);
        bild->SetImageList(&images);
    }

    static QPixmap solid(const QColor& color)
    {
        QPixmap p(16, 16);
        p.fill(color);
        return p;
    }

    // Renders the grid anew on each call, so an image taken before a change does not show it.
    QImage shot() { return grid->grab().toImage(); }
    // A background pixel of a cell: the text starts two pixels in.
    QColor background(const QImage& image, int row, int col) const
    {
        // visualRect counts from the viewport, but the image covers the whole grid with its
        // headers, so the point is mapped before the lookup.
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        return image.pixelColor(grid->viewport()->mapTo(grid.get(), r.topLeft() + QPoint(1, 1)));
    }
    QColor centre(const QImage& image, int row, int col) const
    {
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        return image.pixelColor(grid->viewport()->mapTo(grid.get(), r.center()));
    }

    // The grid is declared last and therefore destroyed first, while the dataset, designer and
    // images it was given still exist.
    Dataset ds;
    TZorvDevDbGridDesigner designer;
    PanelImageList images;
    std::unique_ptr<TZorvDevDbGrid> grid;
};

TEST_F(GridDrawTest, RowColoursFollowTheDesignerAndTheSelection)
{
    grid->show();
    // Record numbers start at 1 and rows at 0, so record 3 is row 2; column index 1 is Name.
    ds.setRecNo(3);
    grid->SetSelectedIndex(1);

    // Without the focus the current row is drawn like the others: odd record numbers odd.
    QImage image = shot();
    EXPECT_EQ(background(image, 0, 0), Odd);
    EXPECT_EQ(background(image, 1, 0), Even);
    EXPECT_EQ(background(image, 2, 0), Odd);
    EXPECT_EQ(background(image, 2, 1), Odd);

    // Selection always shown: the current cell and the rest of its row.
    grid->SetOptions(grid->Options() | TDBGridOption::dgAlwaysShowSelection);
    image = shot();
    EXPECT_EQ(background(image, 2, 1), ActiveCell);
    EXPECT_EQ(background(image, 2, 0), ActiveRow);
    EXPECT_EQ(background(image, 3, 0), Even);

    // Cell lines in the designer's colour, at the right edge of each cell.
    const QRect r = grid->visualRect(grid->model()->index(0, 0));
    // r.right() is the last pixel column inside the cell, so the line belongs to this cell and not
    // to its neighbour.
    EXPECT_EQ(image.pixelColor(grid->viewport()->mapTo(grid.get(), QPoint(r.right(), r.center().y()))), CellLines);

    // Without doShowActiveRow the row is not marked, the cell still is.
    designer.SetOptions(designer.Options() &
                        ~TZorvDevDbGridDesignerOptions(TZorvDevDbGridDesignerOption::doShowActiveRow));
    image = shot();
    EXPECT_EQ(background(image, 2, 0), Odd);
    EXPECT_EQ(background(image, 2, 1), ActiveCell);
}

TEST_F(GridDrawTest, FocusedGridShowsTheActiveRow)
{
    grid->show();
    grid->activateWindow();
    QApplication::setActiveWindow(grid.get());
    // Activation may arrive later through the event loop, and the focus takes effect only in an
    // active window, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    ds.setRecNo(2);
    grid->SetSelectedIndex(1);
    const QImage image = shot();
    EXPECT_EQ(background(image, 1, 0), ActiveRow);
    EXPECT_EQ(background(image, 1, 1), ActiveCell);
    EXPECT_EQ(background(image, 0, 0), Odd);
}

TEST_F(GridDrawTest, PicturesByIndexAndTheDesignersOptions)
{
    grid->show();
    QImage image = shot();
    EXPECT_EQ(centre(image, 0, 2), QColor(Qt::cyan));    // picture 1
    EXPECT_NE(centre(image, 1, 2), QColor(Qt::magenta)); // 7 of 2 pictures: nothing
    EXPECT_NE(centre(image, 1, 2), QColor(Qt::cyan));

    // A designer without doShowBitmaps shows the field's text instead.
    designer.SetOptions(designer.Options() &
                        ~TZorvDevDbGridDesignerOptions(TZorvDevDbGridDesignerOption::doShowBitmaps));
    image = shot();
    EXPECT_NE(centre(image, 0, 2), QColor(Qt::cyan));
}

TEST_F(GridDrawTest, SortSymbolOnlyInTitlesHighAndWideEnough)
{
    grid->SetSortLayout(TZorvDevSortLayout::slSymbolAndIndex);
    grid->Columns().Items(1)->SetSortState(TZorvDevSorting::ssAscending);
    grid->show();
    QHeaderView* header = grid->horizontalHeader();
    const auto symbolPixels = [&] {
        const QImage image = shot();
        const int x0 = header->sectionViewportPosition(1);
        const int w = header->sectionSize(1);
        int count = 0;
        const QColor back = designer.RowColors().FixedCellColor();
        // The right-hand square of the title, where the symbol goes.
        for (int y = 0; y < header->height(); ++y) {
            // The square is as wide as the header is high. For a height of 20 and a width of 100,
            // x runs from x0 + 80 to x0 + 98; the last column and the bottom row are left out, so
            // lines drawn there do not count.
            for (int x = x0 + w - header->height(); x < x0 + w - 1; ++x) {
                const QPoint at = header->viewport()->mapTo(grid.get(), QPoint(x, y));
                if (image.pixelColor(at) != back && y < header->height() - 1)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_GT(symbolPixels(), 10);
    header->setFixedHeight(11); // the content area becomes lower than 11 pixels
    // Lets the pending layout take effect before the next image.
    QCoreApplication::processEvents();
    EXPECT_EQ(symbolPixels(), 0);
}

TEST_F(GridDrawTest, HostsRecolourCellsAndDrawThemWithTheDefaultDrawing)
{
    // As list screens do: a row picked by the drawn record's value gets another brush.
    grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        // DrawingValue reads the record being drawn, not the current one: the dataset stays on
        // record 1 while row 3, with ID 4, turns red. The brush has to be set before
        // DefaultDrawColumnCell, which paints with it.
        if (grid->DrawingValue(S("ID")).toInt() == 4) {
            grid->Canvas().Brush = QColor(Qt::red);
            grid->DefaultDrawColumnCell(rect, dataCol, column, state);
        }
    };
    grid->show();
    QImage image = shot();
    EXPECT_EQ(background(image, 3, 1), QColor(Qt::red));
    EXPECT_EQ(background(image, 2, 1), Odd);

    // Screens that draw every cell themselves switch the default drawing off.
    grid->SetDefaultDrawing(false);
    // Replaces the first handler. With the default drawing off, this fill is what remains, so even
    // the centre of the Name cell is green.
    grid->OnDrawColumnCell = [this](QObject*, const QRect& rect, int, TZorvDevColumn*, TGridDrawState) {
        grid->Canvas().Painter->fillRect(rect, Qt::green);
    };
    image = shot();
    EXPECT_EQ(centre(image, 0, 1), QColor(Qt::green));
}

} // namespace
