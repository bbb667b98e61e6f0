#pragma once

#include <functional>

#include "components/grid/db_grid.h"

// The QR print's list grid: tells which column's title was clicked, for the dialog's own sort.
class TQRCodePrintGrid : public TZorvDevDbGrid {
public:
    using TZorvDevDbGrid::TZorvDevDbGrid;

    std::function<void(TZorvDevColumn* column)> OnColumnTitleClick;

protected:
    void DoTitleClick(TZorvDevColumn* column, Qt::KeyboardModifiers modifiers) override
    {
        TZorvDevDbGrid::DoTitleClick(column, modifiers);
        if (OnColumnTitleClick)
            OnColumnTitleClick(column);
    }
};
