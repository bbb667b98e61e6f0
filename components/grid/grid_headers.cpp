/*
 * Passes painting and mouse input of the title row, the indicator column and the cells to the
 * grid, and edits date cells as typed text. The title header also forwards events to QHeaderView
 * where columns are to be moved or sized. For a date cell, createEditor marks a line edit,
 * setEditorData fills it, eventFilter checks the text when the user leaves, and setModelData
 * writes it back. These steps share the editor's mark and its modified flag.
 */
#include "components/grid/grid_headers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "components/grid/grid_model.h"
#include "data/core/typed_dates.h"
#include "data/dataset/dataset.h"

namespace {
// Marks the text editor of a date cell.
const char* const kDateCell = "movantaDateCell";
} // namespace

// ---------------------------------------------------------------- titles

GridTitleHeader::GridTitleHeader(TZorvDevDbGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    // Zero lets a column shrink to nothing; paintSection skips the empty rectangle that results.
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

// True means the grid alone handles a plain left press: column sizing is allowed but Ctrl is up.
// Without dgColumnResize it is false and QHeaderView gets the events as well.
bool GridTitleHeader::ownHandling(const QMouseEvent* event) const
{
    // Columns are moved and sized with Ctrl held down; a plain press belongs to the title.
    return m_grid->HasOption(TDBGridOption::dgColumnResize) && !event->modifiers().testFlag(Qt::ControlModifier);
}

void GridTitleHeader::mousePressEvent(QMouseEvent* event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    m_grid->titleMousePress(event, column);
    // Remembered until the release, so that QHeaderView gets the release exactly when it got the
    // press, even if Ctrl changes in between.
    m_passedOn = !ownHandling(event) || event->button() != Qt::LeftButton;
    if (m_passedOn)
        QHeaderView::mousePressEvent(event);
}

void GridTitleHeader::mouseMoveEvent(QMouseEvent* event)
{
    const int column = logicalIndexAt(event->position().toPoint());
    m_grid->titleMouseMove(event, column);
    // A drag begun with Ctrl keeps reaching QHeaderView after Ctrl is let go, because m_passedOn
    // is set and a button is still down.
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
    // In a horizontal header logicalIndexAt looks only at x, so a release above or below the
    // titles would still name a column; the rectangle check turns it into -1.
    const int column = viewport()->rect().contains(pos) ? logicalIndexAt(pos) : -1;
    m_grid->titleMouseRelease(event, column);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so m_passedOn
// is still false and the release that follows goes to the grid alone.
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

// QHeaderView's own press handling is skipped. The current cell moves to the clicked row and keeps
// its column, or takes column 0 when no cell was current; a press below the last row does nothing.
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

// Without ExtDblClicks, with another button or below the rows, the grid's general OnDblClick runs
// instead, if one is set.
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

// Moves end here, so QHeaderView does no hover or drag handling for rows.
void GridIndicatorHeader::mouseMoveEvent(QMouseEvent*) {}

// ---------------------------------------------------------------- cells

GridCellDelegate::GridCellDelegate(TZorvDevDbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_grid->paintCell(*painter, option.rect, index);
}

QWidget* GridCellDelegate::editorFor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    styleEditor(editor);
    return editor;
}

void GridCellDelegate::styleEditor(QWidget* editor) const
{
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
}

// Goes by the field's type rather than the cell's value, so an empty date cell counts too.
bool GridCellDelegate::isDateCell(const QModelIndex& index) const
{
    const TZorvDevColumn* column = m_grid->Columns().Items(index.column());
    const Field* field = column ? column->GetField() : nullptr;
    return field && (field->dataType() == FieldType::Date || field->dataType() == FieldType::DateTime);
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    if (!isDateCell(index))
        return editorFor(parent, option, index);
    // A date cell is edited as text and read whole when it is left: Qt's date editor took each
    // key as a change of one part, and an empty cell got a line edit that took "01.12.26".
    auto* text = new QLineEdit(parent);
    text->setProperty(kDateCell, true);
    // Sixteen characters just hold the longest text setEditorData writes: 10 for the date, then 6
    // for the blank and the time.
    text->setMaxLength(16);
    styleEditor(text);
    return text;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!IsDateEditor(editor)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    auto* text = static_cast<QLineEdit*>(editor);
    const QVariant value = index.data(Qt::EditRole);
    const QDateTime shown = value.toDateTime();
    QString shownText;
    if (shown.isValid()) {
        shownText = shown.date().toString(QStringLiteral("dd.MM.yyyy"));
        // Midnight counts as no time: 14:30 on 1 December 2026 is shown as "01.12.2026 14:30", but
        // 00:00 as "01.12.2026".
        if (value.typeId() == QMetaType::QDateTime && shown.time() != QTime(0, 0))
            shownText += shown.time().toString(QStringLiteral(" HH:mm"));
    }
    // setText clears the modified flag, so from here on isModified means that the user typed.
    // Seconds are not shown, yet they survive as long as the text is untouched.
    text->setText(shownText);
    text->selectAll();
}

bool GridCellDelegate::IsDateEditor(const QWidget* editor)
{
    return editor && editor->property(kDateCell).toBool();
}

// An empty result means the cell may be left: the text is untouched, was emptied or reads as a
// complete date.
QString GridCellDelegate::TypedDateError(QWidget* editor) const
{
    auto* text = qobject_cast<QLineEdit*>(editor);
    if (!IsDateEditor(text) || !text->isModified())
        return {};
    const TypedDate read = ReadTypedDate(text->text());
    if (read.kind == TypedDate::Kind::Empty || read.kind == TypedDate::Kind::Complete)
        return {};
    return TypedDateMessage(text->text(), read);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!IsDateEditor(editor)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    auto* text = static_cast<QLineEdit*>(editor);
    if (!text->isModified())
        return; // opened and left: the cell keeps what it had
    const TypedDate read = ReadTypedDate(text->text());
    if (read.kind == TypedDate::Kind::Empty) {
        model->setData(index, QVariant(), Qt::EditRole);
    } else if (read.kind == TypedDate::Kind::Complete) {
        const QVariant before = index.data(Qt::EditRole);
        // A cell holding a date-time stays one, so typing "01.12.2026" there stores midnight. In a
        // plain date cell, a typed time makes the value a QDateTime.
        const bool withTime = before.typeId() == QMetaType::QDateTime || read.time.isValid();
        model->setData(index,
                       withTime ? QVariant(QDateTime(read.date, read.time.isValid() ? read.time : QTime(0, 0)))
                                : QVariant(read.date),
                       Qt::EditRole);
    }
    text->setModified(false);
}

// The base filter commits and closes the editor on these keys and on focus loss, so returning true
// holds it open. Escape is not among them and reaches the base unchecked.
bool GridCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (!IsDateEditor(editor))
        return QStyledItemDelegate::eventFilter(object, event);
    bool leaving = false;
    bool later = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        leaving = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message or another window takes the focus for a while: the cell stays open with what
        // was typed, as the message about it needs the cell afterwards.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return !TypedDateError(editor).isEmpty() || QStyledItemDelegate::eventFilter(object, event);
        leaving = true;
        // When FocusOut arrives the editor has already lost the focus, while on a key press it
        // still has it; KeepUserInBox is told which case it is.
        later = true;
    }
    const QString error = leaving ? TypedDateError(editor) : QString();
    if (error.isEmpty())
        return QStyledItemDelegate::eventFilter(object, event);
    // Text that is no complete date keeps the cell open with the user in it.
    KeepUserInBox(editor, error, later);
    return true;
}

// Only the right and bottom edges move in: with both line widths at 1, a 100 by 20 cell gets a 99
// by 19 editor.
void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    // Inside the grid lines.
    editor->setGeometry(option.rect.adjusted(0, 0, -m_grid->lineWidth(), -m_grid->rowLineWidth()));
}
