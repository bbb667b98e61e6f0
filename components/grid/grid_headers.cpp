#include "components/grid/grid_headers.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "components/grid/db_grid.h"
#include "components/grid/grid_model.h"

// ---------------------------------------------------------------- titles

GridTitleHeader::GridTitleHeader(TZorvDevDbGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (rect.isValid())
        m_grid->paintTitleCell(*painter, rect, logicalIndex);
}

bool GridTitleHeader::ownHandling(const QMouseEvent* event) const
{
    // Columns are moved and sized with Ctrl held down; a plain press belongs to the title.
    return m_grid->HasOption(TDBGridOption::dgColumnResize) && !event->modifiers().testFlag(Qt::ControlModifier);
}

void GridTitleHeader::mousePressEvent(QMouseEvent* event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    m_grid->titleMousePress(event, column);
    m_passedOn = !ownHandling(event) || event->button() != Qt::LeftButton;
    if (m_passedOn)
        QHeaderView::mousePressEvent(event);
}

void GridTitleHeader::mouseMoveEvent(QMouseEvent* event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    m_grid->titleMouseMove(event, column);
    if (!ownHandling(event) || (m_passedOn && event->buttons() != Qt::NoButton))
        QHeaderView::mouseMoveEvent(event);
}

void GridTitleHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const bool passed = m_passedOn;
    m_passedOn = false;
    if (passed)
        QHeaderView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const int column = viewport()->rect().contains(pos) ? logicalIndexAt(pos) : -1;
    m_grid->titleMouseRelease(event, column);
}

void GridTitleHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    if (m_grid->ExtDblClicks() && event->button() == Qt::LeftButton && column >= 0) {
        m_grid->titleDoubleClick(event, column);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
    m_grid->titleDoubleClick(event, column);
}

void GridTitleHeader::leaveEvent(QEvent* event)
{
    QHeaderView::leaveEvent(event);
    m_grid->m_titleHint.clear();
}

bool GridTitleHeader::viewportEvent(QEvent* event)
{
    // Hints are shown by the grid as the pointer moves; the header's own tool tip stays quiet.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QHeaderView::viewportEvent(event);
}

// ---------------------------------------------------------------- indicator column

GridIndicatorHeader::GridIndicatorHeader(TZorvDevDbGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void GridIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (rect.isValid())
        m_grid->paintIndicatorCell(*painter, rect, logicalIndex);
}

void GridIndicatorHeader::mousePressEvent(QMouseEvent* event)
{
    const int row = logicalIndexAt(event->position().toPoint());
    if (row < 0)
        return;
    int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    m_grid->setCurrentIndex(m_grid->model()->index(row, column));
}

void GridIndicatorHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && logicalIndexAt(event->position().toPoint()) >= 0)
        m_grid->DoIndicatorsClick();
}

void GridIndicatorHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_grid->ExtDblClicks() && event->button() == Qt::LeftButton &&
        logicalIndexAt(event->position().toPoint()) >= 0) {
        m_grid->DoIndicatorsDblClick();
        return;
    }
    if (m_grid->OnDblClick)
        m_grid->OnDblClick(m_grid);
}

void GridIndicatorHeader::mouseMoveEvent(QMouseEvent*) {}

// ---------------------------------------------------------------- cells

GridCellDelegate::GridCellDelegate(TZorvDevDbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_grid->paintCell(*painter, option.rect, index);
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    TZorvDevDbGridDesigner* designer = m_grid->Designer();
    if (editor && designer && designer->HasOption(TZorvDevDbGridDesignerOption::doShowRowColors)) {
        QPalette pal = editor->palette();
        pal.setColor(QPalette::Base, designer->RowColors().EditCellColor());
        pal.setColor(QPalette::Text, designer->RowColors().EditCellTextColor());
        editor->setPalette(pal);
        editor->setAutoFillBackground(true);
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setFrame(false);
    return editor;
}

void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    // Inside the grid lines.
    editor->setGeometry(option.rect.adjusted(0, 0, -m_grid->lineWidth(), -m_grid->rowLineWidth()));
}
