#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "components/grid/grid_types.h"

class Dataset;
class TZorvDevColumn;
class TZorvDevDbGrid;
struct TGridCanvas;

// The read-only lists of the business screens: the shared grid look, the columns in order and
// cell colours chosen per drawn row.

// An empty field name makes the running-number column ("Nr." unless captioned).
struct ListGridColumn {
    QString field;
    QString caption;
    int width = 64;
    // Empty: the column's own alignment.
    Qt::Alignment alignment = {};
};

// Row selection over the dataset, drawn with the global designer, the columns in the given order
// and the last one stretching.
void SetUpListGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<ListGridColumn>& columns);

// Runs before each data cell is drawn with the colours the grid prepared; it may change the canvas
// (brush, font colour, bold). The state tells a selected or focused cell.
using ListGridCellStyle =
    std::function<void(TZorvDevDbGrid& grid, const TZorvDevColumn& column, TGridCanvas& canvas, TGridDrawState state)>;
void SetListGridCellStyle(TZorvDevDbGrid* grid, ListGridCellStyle style);
