#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "components/grid/list_grid.h"

class Dataset;
class QPixmap;
class TZorvDevColumn;
class TZorvDevDbGrid;
struct TGridCanvas;

// One column of an attendance grid; an empty field name makes the running-number column.
using AttendanceGridColumn = ListGridColumn;

// A read-only grid with row selection over the dataset, drawn with the global designer, the
// columns in the given order and the last one stretching.
void SetUpAttendanceGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<AttendanceGridColumn>& columns);

// The canvas of each cell is adjusted by the style before the grid draws it.
using AttendanceCellStyle =
    std::function<void(TZorvDevDbGrid& grid, const TZorvDevColumn& column, TGridCanvas& canvas)>;
void SetAttendanceCellStyle(TZorvDevDbGrid* grid, AttendanceCellStyle style);

// The pictures of a signature column: 0 unsigned (red cross), 1 signed (green tick).
QPixmap SignatureStateImage(int index);
