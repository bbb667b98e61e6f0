#pragma once

#include <QFlags>

#include <functional>

class QObject;
class QRect;
class Field;
class TZorvDevColumn;
class TZorvDevDbGrid;

// Sort state of a grid column.
enum class TZorvDevSorting {
    ssNoSorting, // the column cannot be sorted
    ssAscending,
    ssDescending,
    ssUnsorted, // sortable, not sorted at present
};

enum class TZorvColumnDrawStyle {
    cdsDefault, // text
    cdsCheckBox,
    cdsListImage,
    cdsIndex,      // record number
    cdsIndexFixed, // record number drawn like a fixed cell
};

enum class TZorvDevSortLayout { slHidden, slSymbolOnly, slSymbolAndIndex };

enum class TZorvDevDbGridTitleOption {
    dgTitleButtons = 0x01,
    dgTitleEllipsis = 0x02,
    dgTitleNameHints = 0x04,
    dgTitleSortHints = 0x08,
    dgTitleDescHints = 0x10,
};
Q_DECLARE_FLAGS(TZorvDevDbGridTitleOptions, TZorvDevDbGridTitleOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZorvDevDbGridTitleOptions)

enum class TZorvDevDbGridDesignerOption {
    doShowBitmaps = 0x01,
    doShowIndices = 0x02,
    doShowCheckBoxes = 0x04,
    doFlatCheckBoxes = 0x08,
    doShowRowColors = 0x10,
    doShowActiveRow = 0x20,
    doFlatTitles = 0x40,
};
Q_DECLARE_FLAGS(TZorvDevDbGridDesignerOptions, TZorvDevDbGridDesignerOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZorvDevDbGridDesignerOptions)

enum class TZorvDevDbGridExportFormat { efCSV = 0x01, efHTML = 0x02 };
Q_DECLARE_FLAGS(TZorvDevDbGridExportFormats, TZorvDevDbGridExportFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZorvDevDbGridExportFormats)

// The options every data grid has (titles, indicator column, lines, editing, selection).
enum class TDBGridOption {
    dgEditing = 0x0001,
    dgAlwaysShowEditor = 0x0002,
    dgTitles = 0x0004,
    dgIndicator = 0x0008,
    dgColumnResize = 0x0010,
    dgColLines = 0x0020,
    dgRowLines = 0x0040,
    dgTabs = 0x0080,
    dgRowSelect = 0x0100,
    dgAlwaysShowSelection = 0x0200,
    dgConfirmDelete = 0x0400,
    dgCancelOnExit = 0x0800,
    dgMultiSelect = 0x1000,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

inline constexpr TDBGridOptions DefaultGridOptions = TDBGridOptions(
    int(TDBGridOption::dgEditing) | int(TDBGridOption::dgTitles) | int(TDBGridOption::dgIndicator) |
    int(TDBGridOption::dgColumnResize) | int(TDBGridOption::dgColLines) | int(TDBGridOption::dgRowLines) |
    int(TDBGridOption::dgTabs) | int(TDBGridOption::dgConfirmDelete) | int(TDBGridOption::dgCancelOnExit));

// Forced scroll bars.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// State of a cell being drawn.
enum class TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4, gdPressed = 0x8 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

// The events of the grid: assignable handlers, the sender first, as the forms wire them.
using TGridNotifyEvent = std::function<void(QObject* sender)>;
using TGridColumnEvent = std::function<void(TZorvDevColumn* column)>;
using TGridDrawDataCellEvent =
    std::function<void(QObject* sender, const QRect& rect, Field* field, TGridDrawState state)>;
using TGridDrawColumnCellEvent =
    std::function<void(QObject* sender, const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state)>;
