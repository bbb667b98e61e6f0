/*
 * Holds the columns, rows and cells of a grid as separately allocated objects, so pointers handed
 * out stay valid while the lists grow. Lookups outside the range give null.
 */
#include "components/gridcollection/grid_cells.h"

#include <stdexcept>

TGridColumn* TGridHeader::Column(int index) const
{
    return index >= 0 && index < ColumnCount() ? m_columns[static_cast<size_t>(index)].get() : nullptr;
}

TGridColumn* TGridHeader::AddColumn()
{
    m_columns.push_back(std::make_unique<TGridColumn>());
    return m_columns.back().get();
}

void TGridCell::SetChecked(quint8 state)
{
    m_state = state;
    // During a click on this cell the earlier state must survive, so that the click can still
    // return to it.
    if (!m_clicking)
        m_initialState = state;
}

TGridCell* TGridRow::Cell(int index) const
{
    return index >= 0 && index < CellCount() ? m_cells[static_cast<size_t>(index)].get() : nullptr;
}

TGridCell* TGridRow::AddCell(quint8 kind, const QString& text)
{
    if (CellCount() >= m_cellCapacity)
        throw std::out_of_range("TGridRow::AddCell: Zellenindex außerhalb des gültigen Bereichs");
    m_cells.push_back(std::make_unique<TGridCell>(kind, text));
    return m_cells.back().get();
}
