// How the data grid takes mouse and keys: per-area clicks and double clicks, check-box
// toggling, title presses, sort clicks and hints, the indicator column and the top-left cell.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "components/grid/db_grid.h"
#include "components/grid/grid_headers.h"

// ---------------------------------------------------------------- mouse and keys on data cells

void TZorvDevDbGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        // Outside every cell the current cell and the selection stay; over a check-box column
        // the cell's editor text goes back to its field.
        setFocus(Qt::MouseFocusReason);
        // DataLinkActive() is asked before m_dataset is used; over a closed or empty dataset there
        // is no field text to go back to.
        if (showsCheckBox(SelectedIndex()) && DataLinkActive() && !m_dataset->isEmpty())
            resetEditorText();
        event->accept();
        return;
    }
    // Only a click on the cell that already is current toggles; the first one selects.
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex() &&
        showsCheckBox(index.column()))
        toggleCheckCell();
    // The base call moves the current cell, so it comes after the toggle test: run earlier, index
    // would equal currentIndex() on a first click too and that click would toggle.
    QTableView::mousePressEvent(event);
}

// Fills the current cell's open editor again from the model through the delegate, giving up text
// typed but not yet committed. With no editor open, just the repaint remains.
void TZorvDevDbGrid::resetEditorText()
{
    const QModelIndex current = currentIndex();
    if (QWidget* editor = indexWidget(current))
        itemDelegate()->setEditorData(editor, current);
    update(current);
}

void TZorvDevDbGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Other buttons, and a release beyond the cells, raise no click. The base handler has finished
    // by now, so the host's handlers run after the view's own release handling.
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid())
        return;
    if (OnCellClick)
        OnCellClick(SelectedColumn());
    DoCellsClick();
}

void TZorvDevDbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    // With extended double clicks a left one on a cell raises the two cell events in place of
    // OnDblClick; other buttons and empty space still take the ordinary way below.
    if (m_extDblClicks && event->button() == Qt::LeftButton && cell.isValid()) {
        DoCellDblClick(SelectedColumn());
        DoCellsDblClick();
        // Screens that listen to the view's own signal (open the row) hear it too; only the
        // inherited editing on a double click stays out.
        Q_EMIT doubleClicked(cell);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

void TZorvDevDbGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter on the numeric block arrives with the keypad flag; masking it out lets that key count
    // as pressed without modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (menuKey && m_topLeftMenuEnabled) {
        event->accept();
        ShowTopLeftMenu();
        return;
    }
    const bool toggleKey =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (toggleKey && mods == Qt::NoModifier && currentIndex().isValid() && showsCheckBox(currentIndex().column())) {
        toggleCheckCell();
        // An editor still open would cover the box that was just toggled, so it is closed before
        // the repaint.
        if (state() == QAbstractItemView::EditingState)
            closePersistentEditor(currentIndex());
        viewport()->repaint();
    }
    QTableView::keyPressEvent(event);
}

// activeRow() depends on the focus, and its colours run across the whole row, so the current cell
// alone would be too little to repaint.
void TZorvDevDbGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (m_designer && m_designer->HasOption(TZorvDevDbGridDesignerOption::doShowActiveRow))
        viewport()->update();
}

// The row goes back to its ordinary colours here, unless dgAlwaysShowSelection is set or the focus
// went to a child such as the cell editor.
void TZorvDevDbGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (m_designer && m_designer->HasOption(TZorvDevDbGridDesignerOption::doShowActiveRow))
        viewport()->update();
}

void TZorvDevDbGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Titles are drawn with m_titleFont, not with the widget's font, so they would keep the
        // old face without this copy. A title font set separately before is replaced.
        m_titleFont = font();
        SetOptions(m_options);
    }
}

// ---------------------------------------------------------------- titles, indicator and top-left cell

void TZorvDevDbGrid::setPressedTitleColumn(int rawColumn)
{
    // Raw columns include the indicator: with an IndicatorOffset() of 1, data column 2 is raw
    // column 3. The top-left cell uses 0, and -1 means nothing is pressed. Leaving early on an
    // unchanged value spares a repaint at each mouse move within one title.
    if (m_pressedTitleColumn == rawColumn)
        return;
    m_pressedTitleColumn = rawColumn;
    m_titleHeader->viewport()->update();
    if (m_corner)
        m_corner->update();
}

// The hand marks titles whose click can sort. A column without a field passes the field test; one
// whose field is no data field does not, nor do the index styles.
bool TZorvDevDbGrid::titleHasHandCursor(int column) const
{
    const TZorvDevColumn* c = m_columns.Items(column);
    return c && m_sortByTitleClick && HasOption(TDBGridOption::dgTitles) &&
           c->SortState() != TZorvDevSorting::ssNoSorting && !(c->GetField() && !c->GetField()->isDataField()) &&
           c->DrawStyle() != TZorvColumnDrawStyle::cdsIndex && c->DrawStyle() != TZorvColumnDrawStyle::cdsIndexFixed;
}

void TZorvDevDbGrid::titleMousePress(QMouseEvent* event, int column)
{
    if (column >= 0)
        setPressedTitleColumn(column + IndicatorOffset());
    // Any button gives the title its pressed look, but the left one alone lets that look follow
    // the pointer in titleMouseMove().
    m_titlePressed = event->button() == Qt::LeftButton && column >= 0;
}

void TZorvDevDbGrid::titleMouseMove(QMouseEvent* event, int column)
{
    m_titleHeader->viewport()->setCursor(titleHasHandCursor(column) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // During a left drag the pressed look moves to the title under the pointer and goes out beyond
    // the titles.
    if (m_titlePressed && (event->buttons() & Qt::LeftButton))
        setPressedTitleColumn(column >= 0 ? column + IndicatorOffset() : -1);
    showTitleHint(event->globalPosition().toPoint(), column);
}

void TZorvDevDbGrid::titleMouseRelease(QMouseEvent* event, int column)
{
    m_titlePressed = false;
    setPressedTitleColumn(-1);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // With Ctrl held and dgColumnResize on, the gesture belongs to moving or sizing columns and is
    // no click. With the option off, Ctrl is handed to DoTitleClick() among the modifiers.
    if (event->button() == Qt::LeftButton && column >= 0 && !(ctrl && HasOption(TDBGridOption::dgColumnResize)))
        DoTitleClick(m_columns.Items(column), event->modifiers());
}

void TZorvDevDbGrid::titleDoubleClick(QMouseEvent* event, int column)
{
    // The second press of a double click comes as this event instead of a press, so the pressed
    // look is set here again.
    if (column >= 0)
        setPressedTitleColumn(column + IndicatorOffset());
    if (m_extDblClicks && event->button() == Qt::LeftButton && column >= 0) {
        DoTitleDblClick(m_columns.Items(column));
        DoTitlesDblClick();
        return;
    }
    if (OnDblClick)
        OnDblClick(this);
}

// Joins caption, description and sort state with carriage returns. Caption "Datum", no other
// hints, second in a descending sort with ranks shown: SortIndex() 1 gives "Datum", a return, then
// "(sortiert, 2. Rang, absteigend)".
QString TZorvDevDbGrid::TitleHintText(int column) const
{
    using T = TZorvDevDbGridTitleOption;
    const TZorvDevColumn* c = m_columns.Items(column);
    if (!c)
        return {};
    const bool names = m_titleOptions.testFlag(T::dgTitleNameHints);
    const bool desc = m_titleOptions.testFlag(T::dgTitleDescHints);
    QString hint;
    if (names)
        hint = c->TitleCaption();
    if (desc) {
        // The separator follows the options, not the texts: an empty caption or description still
        // keeps its line.
        if (names)
            hint += QChar(13);
        hint += c->Description();
    }
    if (m_titleOptions.testFlag(T::dgTitleSortHints) && m_sortLayout != TZorvDevSortLayout::slHidden &&
        c->SortIndex() >= 0) {
        if (names || desc)
            hint += QChar(13);
        hint += QStringLiteral("(sortiert");
        if (m_sortLayout == TZorvDevSortLayout::slSymbolAndIndex)
            hint += QStringLiteral(", ") + QString::number(c->SortIndex() + 1) + QStringLiteral(". Rang");
        hint += c->SortState() == TZorvDevSorting::ssAscending ? QStringLiteral(", aufsteigend")
                                                               : QStringLiteral(", absteigend");
        hint += QLatin1Char(')');
    }
    return hint;
}

void TZorvDevDbGrid::showTitleHint(const QPoint& globalPos, int column)
{
    if (!m_titleOptions)
        return;
    const QString hint = column >= 0 ? TitleHintText(column) : QString();
    // Moving within one title yields the same hint, and the tip is left as it is. Column -1 stores
    // an empty hint, so coming back to the title shows its tip anew.
    if (hint == m_titleHint)
        return;
    m_titleHint = hint;
    // The tool tip shows lines; the stored hint keeps its carriage returns.
    QString shown = hint;
    shown.replace(QChar(13), QChar(10));
    m_titleHeader->setToolTip(shown);
    if (shown.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, shown, m_titleHeader);
}

bool TZorvDevDbGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_corner)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        // A painter may be opened on the corner here because its paint event is just being
        // delivered. Returning true keeps the widget from painting itself over the result.
        QPainter p(m_corner);
        paintTopLeftCell(p, m_corner->rect());
        return true;
    }
    case QEvent::MouseButtonPress:
        setPressedTitleColumn(0);
        return true;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        setPressedTitleColumn(-1);
        // The widget keeps receiving the mouse while a button is held, so a release may lie
        // outside it; dragging away cancels the click.
        if (me->button() == Qt::LeftButton && m_corner->rect().contains(me->position().toPoint()))
            DoTopLeftClick();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        setPressedTitleColumn(0);
        if (m_extDblClicks && me->button() == Qt::LeftButton)
            DoTopLeftDblClick();
        else if (OnDblClick)
            OnDblClick(this);
        return true;
    }
    default:
        return QTableView::eventFilter(watched, event);
    }
}
