#pragma once

#include <functional>

#include "components/grid/db_grid.h"

// The insurer pool of the assignment dialog: a click on the title of the mark column clears
// every mark instead of sorting.
class TDbGridMarkTitle : public TZorvDevDbGrid {
    Q_OBJECT
public:
    explicit TDbGridMarkTitle(QWidget* parent = nullptr) : TZorvDevDbGrid(parent) {}

    std::function<void()> OnMarkTitleClick;

protected:
    void DoTitleClick(TZorvDevColumn* column, Qt::KeyboardModifiers modifiers) override
    {
        if (column && column->DrawStyle() == TZorvColumnDrawStyle::cdsCheckBox) {
            if (OnMarkTitleClick)
                OnMarkTitleClick();
            return;
        }
        TZorvDevDbGrid::DoTitleClick(column, modifiers);
    }
};
