/*
 * Gives a grid the shared list look and lets a screen colour its cells while they are drawn. Setup
 * replaces the columns between BeginLoad and EndLoad, and the styling hooks into the grid's own
 * cell drawing.
 */
#include "components/grid/list_grid.h"

#include <QHeaderView>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"

void SetUpListGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<ListGridColumn>& columns)
{
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect | TDBGridOption::dgAlwaysShowSelection);
    grid->Columns().Clear();
    for (const ListGridColumn& c : columns) {
        TZorvDevColumn* column = grid->Columns().Add(c.field, c.caption, c.width);
        if (c.field.isEmpty()) {
            column->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
            column->SetIndexFormat(QStringLiteral("%2.2d"));
            column->SetTitleCaption(c.caption.isEmpty() ? QStringLiteral("Nr.") : c.caption);
        }
        // An alignment of zero leaves the column as Add made it.
        if (c.alignment)
            column->SetAlignment(c.alignment);
    }
    grid->SetDataSource(dataset);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
}

void SetListGridCellStyle(TZorvDevDbGrid* grid, ListGridCellStyle style)
{
    // With default drawing off, the handler below must paint each cell itself.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid, style = std::move(style)](QObject*, const QRect& rect, int dataCol,
                                                              TZorvDevColumn* column, TGridDrawState state) {
        // The style runs first because the drawing after it uses the canvas it changed; without a
        // column or a style the cell is still drawn.
        if (column && style)
            style(*grid, *column, grid->Canvas(), state);
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
}
