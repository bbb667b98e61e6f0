/*
 * Keeps a second table view aligned with the main one it lies on. Signals pass column widths and
 * row heights from the main view to the overlay, and the vertical scroll position in both
 * directions. A full alignment follows a new model, a model reset, inserted columns or a new count
 * of fixed columns, and ends by placing the overlay.
 */
#include "attendance/statistics/frozen_columns_view.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenColumnsView::FrozenColumnsView(QWidget* parent) : QTableView(parent), m_frozen(new QTableView(this))
{
    m_frozen->setObjectName(QStringLiteral("FrozenView"));
    // Keyboard focus stays with the main table, whose moveCursor knows about the covered strip.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setHorizontalScrollMode(ScrollPerPixel);
    // Both views must scroll in the same unit, since their scroll bar values are copied one to one
    // below.
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    // Viewport and overlay are both children of the table, so their stacking order decides which
    // one is seen.
    viewport()->stackUnder(m_frozen);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < m_count) {
            m_frozen->setColumnWidth(column, size);
            updateFrozenGeometry();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    // The pair of connections does not loop: setValue with an unchanged value emits nothing.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Double clicks on the fixed part count as clicks on the table.
    connect(m_frozen, &QTableView::doubleClicked, this, &QTableView::doubleClicked);
}

FrozenColumnsView::~FrozenColumnsView() = default;

void FrozenColumnsView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    // Each setModel call creates a selection model of its own, so the shared one can only be set
    // after both.
    m_frozen->setSelectionModel(selectionModel());
    if (model) {
        // Connected after both views took the model, so their own reset handling runs before the
        // widths are read.
        connect(model, &QAbstractItemModel::modelReset, this, &FrozenColumnsView::syncColumns);
        connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenColumnsView::syncColumns);
    }
    syncColumns();
}

void FrozenColumnsView::SetFrozenColumns(int count)
{
    m_count = count;
    syncColumns();
}

void FrozenColumnsView::SetColumnWidth(int column, int width)
{
    setColumnWidth(column, width);
    if (column < m_count)
        m_frozen->setColumnWidth(column, width);
    updateFrozenGeometry();
}

void FrozenColumnsView::syncColumns()
{
    // Changing these on the main table does not notify the overlay; they are copied at each
    // alignment.
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        m_frozen->setColumnHidden(column, column >= m_count);
        if (column < m_count)
            m_frozen->setColumnWidth(column, columnWidth(column));
    }
    const int rows = model() ? model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        m_frozen->setRowHeight(row, rowHeight(row));
    m_frozen->setVisible(m_count > 0 && columns > 0);
    updateFrozenGeometry();
}

void FrozenColumnsView::updateFrozenGeometry()
{
    int width = 0;
    for (int column = 0; column < m_count; ++column)
        width += columnWidth(column);
    // The overlay starts right of the row header and covers the column header too. With a row
    // header of 40, a frame of 1 and fixed columns of 150 and 50, it lies at x 41 and is 200 wide.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                          viewport()->height() + horizontalHeader()->height());
}

void FrozenColumnsView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

QModelIndex FrozenColumnsView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    int frozenWidth = 0;
    for (int column = 0; column < m_count; ++column)
        frozenWidth += columnWidth(column);
    // Moving left under the fixed part scrolls the hidden column out from under it.
    if (cursorAction == MoveLeft && current.column() >= m_count && visualRect(current).topLeft().x() < frozenWidth) {
        // With value 300, a cell at x 150 and a fixed width of 200, the new value is 250, which
        // moves the cell right to x 200, just beside the fixed part.
        const int value = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth;
        horizontalScrollBar()->setValue(value);
    }
    return current;
}

void FrozenColumnsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Fixed columns are in view anyway; the base call would scroll the others back to the start.
    if (index.column() >= m_count)
        QTableView::scrollTo(index, hint);
}
