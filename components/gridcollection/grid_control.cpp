/*
 * Holds a grid's columns, rows and cells, measures them, keeps group heads in step with their
 * members and turns mouse events into cell clicks and host callbacks. Columns must be added first,
 * since a row is made with the column count of that moment. A left-button release goes through
 * CellAt to ClickCheckCell, which changes the state, recomputes the column's heads and then calls
 * OnCellClick. Hit testing relies on CellRect and so on the widths last set by FitColumnWidths.
 */
#include "components/gridcollection/grid_control.h"

#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

#include "components/panels/panel_painting.h"

TGridControl::TGridControl(QWidget* parent) : StackItem(parent)
{
    m_titleButton = new TGridTitleButton(this);
    // A button of another size needs a new place and changes the caption's room, so the whole
    // title strip is redrawn.
    m_titleButton->OnSizeChange = [this](QObject*) {
        PlaceTitleButton();
        update(0, 0, width(), kTitleHeight);
    };
    m_titleButton->OnClick = [this](QObject*) {
        if (OnTitleButtonClick)
            OnTitleButtonClick(this);
    };
    resize(200, 22);
}

TGridControl::~TGridControl()
{
    // The button's handlers point back here; it dies after this destructor.
    m_titleButton->OnSizeChange = nullptr;
    m_titleButton->OnClick = nullptr;
}

// ---- structure

bool TGridControl::AddColumn(const QString& caption, int width, const QString& hint, quint8 alignment, bool stretch)
{
    if (ColumnCount() >= kMaxColumns)
        return false;
    TGridColumn* column = m_header.AddColumn();
    column->SetCaption(caption);
    // The lower bound applies to the given width only; FitColumnWidths may later set another one.
    column->SetWidth(std::max(width, 10));
    column->SetHint(hint);
    column->SetAlignment(alignment);
    column->SetStretch(stretch);
    // Widths are fitted when drawn: the last column's given width must survive until all are added.
    update();
    return true;
}

TGridRow* TGridControl::AddRowEx(bool groupHead)
{
    // The row gets the present column count; AddColumn does not touch rows that already exist.
    m_rows.push_back(std::make_unique<TGridRow>(ColumnCount(), groupHead));
    update();
    // The grid keeps ownership. The pointer survives further AddRowEx calls, because a growing
    // vector moves the unique_ptrs and not the rows.
    return m_rows.back().get();
}

TGridRow* TGridControl::Row(int index) const
{
    return index >= 0 && index < RowCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

TGridCell* TGridControl::GetCell(int column, int row) const
{
    if (column < 0 || column >= ColumnCount())
        return nullptr;
    const TGridRow* r = Row(row);
    return r ? r->Cell(column) : nullptr;
}

TGridRow* TGridControl::GetRowOfCell(const TGridCell* cell) const
{
    if (!cell)
        return nullptr;
    // Cells are compared by address, so the search may visit every cell of the grid.
    for (const auto& row : m_rows)
        for (int c = 0; c < row->CellCount(); ++c)
            if (row->Cell(c) == cell)
                return row.get();
    return nullptr;
}

int TGridControl::RowIndexOf(const TGridRow* row) const
{
    for (int i = 0; i < RowCount(); ++i)
        if (m_rows[static_cast<size_t>(i)].get() == row)
            return i;
    return -1;
}

void TGridControl::UpdateGroupStates()
{
    // With fewer than two rows no head can have a member, and the states stay as they are.
    if (RowCount() >= 2)
        for (int c = 0; c < ColumnCount(); ++c)
            UpdateGroupState(c);
    update();
}

void TGridControl::UpdateGroupState(int column)
{
    if (column < 0 || column >= ColumnCount() || RowCount() < 2)
        return;
    // Each head looks at the rows up to the next head. Members checked, checked, unchecked give an
    // unchecked head; a locked member counts as not checked too. Only check-box cells take part.
    for (int i = 0; i < RowCount(); ++i) {
        if (!Row(i)->GroupHead())
            continue;
        TGridCell* head = GetCell(column, i);
        if (!head || head->Kind() != gckCheckBox)
            continue;
        // A head without check-box members counts as all checked.
        bool allChecked = true;
        for (int m = i + 1; m < RowCount() && !Row(m)->GroupHead(); ++m) {
            const TGridCell* member = GetCell(column, m);
            if (member && member->Kind() == gckCheckBox && member->State() != gcsChecked) {
                allChecked = false;
                break;
            }
        }
        const quint8 state = allChecked ? gcsChecked : gcsUnchecked;
        if (head->State() != state)
            head->SetChecked(state);
    }
}

void TGridControl::ClickCheckCell(TGridCell* cell)
{
    // A null cell or one of another grid ends here, without any event.
    TGridRow* row = GetRowOfCell(cell);
    if (!row)
        return;
    const int rowIndex = RowIndexOf(row);
    int column = 0;
    // Ends without a bounds check because GetRowOfCell found the cell in this very row.
    while (row->Cell(column) != cell)
        ++column;
    if (cell->Kind() == gckCheckBox) {
        cell->m_clicking = true;
        if (row->GroupHead()) {
            ToggleGroupCell(cell, column, rowIndex);
        } else if (cell->State() == gcsUnchecked) {
            cell->SetChecked(gcsChecked);
        } else if (cell->State() == gcsChecked) {
            // A cell that started locked cycles locked, checked, locked; one that started
            // unchecked cycles unchecked, checked, unchecked.
            cell->SetChecked(cell->InitialState() == gcsLocked ? gcsLocked : gcsUnchecked);
        } else if (cell->State() == gcsLocked) {
            // Without a handler allow stays true, so the click ticks the locked cell.
            bool allow = true;
            if (OnLockedCheckboxClick)
                OnLockedCheckboxClick(this, cell, allow);
            cell->SetChecked(allow ? gcsChecked : gcsLocked);
        }
        // Runs after a head click as well: a head just ticked over a member that is still locked
        // goes back to unchecked here.
        UpdateGroupState(column);
        cell->m_clicking = false;
        update();
    }
    // Fires for text cells too, and for check boxes after the cell and its head have their new
    // states.
    if (OnCellClick)
        OnCellClick(this, cell);
}

void TGridControl::ToggleGroupCell(TGridCell* head, int column, int row)
{
    // Any state other than checked turns into checked. Locked members are passed over in both
    // directions.
    const quint8 state = head->State() == gcsChecked ? gcsUnchecked : gcsChecked;
    head->SetChecked(state);
    for (int m = row + 1; m < RowCount() && !Row(m)->GroupHead(); ++m) {
        TGridCell* member = GetCell(column, m);
        if (!member || member->Kind() != gckCheckBox || member->State() == gcsLocked)
            continue;
        // A member that started locked and was ticked by hand goes back to locked.
        if (state == gcsUnchecked && member->State() == gcsChecked && member->InitialState() == gcsLocked)
            member->SetChecked(gcsLocked);
        else
            member->SetChecked(state);
    }
}

// ---- geometry

int TGridControl::ControlHeight() const
{
    // The extra row is the header. With row height 18 and 5 rows this gives 18 * 6 + 24 = 132,
    // which leaves 2 pixels below the last row.
    const int h = Expand() ? m_rowHeight * (RowCount() + 1) + 24 : kTitleHeight;
    return std::max(h, 20);
}

void TGridControl::FitColumnWidths()
{
    // Example: width 301, a fixed column of 80 with short texts and two stretch columns. Each
    // stretch column gets 221 / 2 = 110, then the last one is set to 301 - 190 = 111 and so takes
    // up the rounding rest.
    const int count = ColumnCount();
    if (count == 0)
        return;
    const int w = width();
    int stretchCount = 0;
    int fixedSum = 0;
    for (int c = 0; c < count; ++c) {
        TGridColumn* column = Column(c);
        if (column->Stretch()) {
            ++stretchCount;
            continue;
        }
        // The last column also gives up the frame at the right edge.
        const int needed = TextWidth(c) + (c == count - 1 ? 4 : 0);
        // Widths only grow here: a column before the last keeps the room of a long text after the
        // text gets shorter.
        column->SetWidth(std::max(column->Width(), needed));
        fixedSum += column->Width();
    }
    if (stretchCount > 0) {
        const int each = (w - fixedSum) / stretchCount;
        for (int c = 0; c < count; ++c)
            if (Column(c)->Stretch())
                Column(c)->SetWidth(each);
    }
    int before = 0;
    for (int c = 0; c < count - 1; ++c)
        before += Column(c)->Width();
    // The last column takes whatever is left, whether it stretches or not.
    Column(count - 1)->SetWidth(w - before);
}

int TGridControl::TextWidth(int column) const
{
    int widest = 0;
    for (const auto& row : m_rows) {
        // A row may have fewer cells than the grid has columns if a column was added after it.
        const TGridCell* cell = column < row->CellCount() ? row->Cell(column) : nullptr;
        if (!cell || cell->Kind() != gckText || cell->Text().trimmed().isEmpty())
            continue;
        const QFontMetrics metrics(WithFontStyles(font(), cell->FontStyle()));
        // A text of 60 pixels needs 68 with the inset on both sides. Column captions are not
        // measured.
        widest = std::max(widest, metrics.horizontalAdvance(cell->Text().trimmed()) + 2 * kCellInset);
    }
    return widest;
}

int TGridControl::RowAt(int y) const
{
    // The title bar and the header row lie above row 0. The height test also guards the division
    // below.
    if (!Expand() || m_rowHeight <= 0 || y < kTitleHeight + m_rowHeight)
        return -1;
    // With row height 18, y = 40 gives 18 / 18 - 1 = 0 and y = 58 gives row 1.
    const int row = (y - kTitleHeight) / m_rowHeight - 1;
    return row < RowCount() ? row : -1;
}

int TGridControl::ColumnAt(int x) const
{
    for (int c = 0; c < ColumnCount(); ++c) {
        // Row -1 stands for the header row; only the horizontal extent matters here. Columns
        // narrower than 11 pixels cannot be hit.
        const QRect r = CellRect(c, -1);
        if (r.width() >= 11 && x >= r.left() && x <= r.right())
            return c;
    }
    return -1;
}

QRect TGridControl::CellRect(int column, int row) const
{
    int left = 2;
    for (int c = 0; c < column; ++c)
        left += Column(c)->Width();
    const TGridColumn* col = Column(column);
    // Clips at the right frame: in a grid 200 wide, columns of 50 and 150 put the second at 52 to
    // 198, so 146 wide. A column wholly outside gets width 0.
    const int right = col ? std::min(left + col->Width(), width() - 2) : left;
    const int top = kTitleHeight + (row + 1) * m_rowHeight;
    return QRect(left, top, std::max(right - left, 0), m_rowHeight);
}

TGridCell* TGridControl::CellAt(const QPoint& pos) const
{
    const int row = RowAt(pos.y());
    if (row < 0)
        return nullptr;
    // ColumnAt may return -1, which GetCell answers with null.
    return GetCell(ColumnAt(pos.x()), row);
}

// ---- properties

void TGridControl::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TGridControl::SetTimeStamp(const QDateTime& time)
{
    m_timeStamp = time;
    // The time shares the title bar with the button, so a new stamp can shift it.
    PlaceTitleButton();
    update();
}

void TGridControl::SetShowTime(bool on)
{
    if (on == m_showTime)
        return;
    m_showTime = on;
    PlaceTitleButton();
    update();
}

void TGridControl::ExpandChanged()
{
    // A collapsed grid shows no rows, so none may stay marked as hovered.
    if (!Expand())
        m_hoverRow = -1;
}

void TGridControl::SetMouseHover(bool on)
{
    m_mouseHover = on;
    if (!on)
        m_hoverRow = -1;
    update();
}

void TGridControl::SetHeaderFontStyle(PanelFontStyles style)
{
    m_headerFontStyle = style;
    update();
}

void TGridControl::SetCheckBoxStyle(TCheckBoxStyle style)
{
    m_checkBoxStyle = style;
    update();
}

void TGridControl::SetRowHeight(int height)
{
    // At least 1, since RowAt divides by it. The control is redrawn but not resized here.
    m_rowHeight = std::max(height, 1);
    update();
}

void TGridControl::SetLockedBitmap(const QImage& image)
{
    m_lockedBitmap = image;
    update();
}

void TGridControl::SetCheckedBitmap(const QImage& image)
{
    m_checkedBitmap = image;
    update();
}

void TGridControl::SetUncheckedBitmap(const QImage& image)
{
    m_uncheckedBitmap = image;
    update();
}

TGridColors TGridControl::Colors() const
{
    TGridColors colors = m_colors;
    // The button's own values win over m_colors, as they can be changed directly through
    // TitleButton().
    colors.titleButtonStartColor = m_titleButton->StartColor();
    colors.titleButtonEndColor = m_titleButton->EndColor();
    colors.titleButtonStartSelColor = m_titleButton->StartSelColor();
    colors.titleButtonEndSelColor = m_titleButton->EndSelColor();
    colors.titleButtonFrameColor = m_titleButton->FrameColor();
    return colors;
}

void TGridControl::SetColors(const TGridColors& colors)
{
    m_colors = colors;
    m_titleButton->SetStartColor(colors.titleButtonStartColor);
    m_titleButton->SetEndColor(colors.titleButtonEndColor);
    m_titleButton->SetStartSelColor(colors.titleButtonStartSelColor);
    m_titleButton->SetEndSelColor(colors.titleButtonEndSelColor);
    m_titleButton->SetFrameColor(colors.titleButtonFrameColor);
    update();
}

void TGridControl::SetColor(QColor TGridColors::*field, const QColor& color)
{
    // An unchanged colour costs no redraw. The title button's five colours do not come this way
    // but through SetColors.
    if (m_colors.*field == color)
        return;
    m_colors.*field = color;
    update();
}

// ---- title bar

TGridControl::TitleLayout TGridControl::LayoutTitle() const
{
    TitleLayout layout;
    // Fills only the TitleTime part of the layout; with the time switched off an invalid stamp is
    // passed instead.
    static_cast<TitleTime&>(layout) = LayoutTitleTime(m_showTime ? m_timeStamp : QDateTime());
    // isHidden, unlike a test of isVisible, does not count a button whose grid is merely not shown
    // yet.
    if (!m_titleButton->isHidden()) {
        const int bw = m_titleButton->PreferredWidth();
        const int bh = m_titleButton->height();
        // With textEnd 180 and a button of 60 x 16 the rectangle starts at x = 120, y = 2 + 4 / 2
        // = 4, and the caption then ends at 108.
        layout.buttonRect = QRect(layout.textEnd - bw, 2 + (19 - bh + 1) / 2, bw, bh);
        layout.textEnd = layout.buttonRect.left() - 12;
    }
    return layout;
}

int TGridControl::TitleTextEnd() const
{
    return LayoutTitle().textEnd;
}

QString TGridControl::DisplayedCaption() const
{
    return FitCaption(m_caption, TitleTextEnd());
}

void TGridControl::PlaceTitleButton()
{
    // The button's OnSizeChange leads back here; if setGeometry triggers it, the flag stops the
    // recursion.
    if (m_placingButton || m_titleButton->isHidden())
        return;
    m_placingButton = true;
    m_titleButton->setGeometry(LayoutTitle().buttonRect);
    m_placingButton = false;
}

// ---- mouse

void TGridControl::SetHoverCell(TGridCell* cell)
{
    // Moves within one cell stop here, so its tool tip is not hidden at every mouse move.
    if (cell == m_hoverCell)
        return;
    m_hoverCell = cell;
    QToolTip::hideText();
    setToolTip(cell ? cell->Hint() : QString());
}

void TGridControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool overTitle = pos.y() >= 0 && pos.y() <= 19;
    if (overTitle != m_titleHover) {
        m_titleHover = overTitle;
        update(0, 0, width(), kTitleHeight);
    }
    if (m_mouseHover) {
        const int row = RowAt(pos.y());
        // Redraws only when the pointer enters another row, not at every move.
        if (row != m_hoverRow) {
            m_hoverRow = row;
            update();
        }
    }
    SetHoverCell(CellAt(pos));
    QWidget::mouseMoveEvent(event);
}

void TGridControl::leaveEvent(QEvent* event)
{
    m_titleHover = false;
    m_hoverRow = -1;
    SetHoverCell(nullptr);
    update();
    QWidget::leaveEvent(event);
}

void TGridControl::mousePressEvent(QMouseEvent* event)
{
    PressForClick(event);
    Notify(OnMouseDown, event);
    if (event->position().toPoint().y() > 20)
        Notify(OnGridMouseDown, event);
    event->accept();
}

void TGridControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken before the handlers run; the cell is looked up from the release point alone, wherever
    // the press was.
    const QPoint pos = event->position().toPoint();
    ReleaseForClick(event);
    Notify(OnMouseUp, event);
    if (pos.y() > 20)
        Notify(OnGridMouseUp, event);
    if (event->button() == Qt::LeftButton)
        if (TGridCell* cell = CellAt(pos))
            ClickCheckCell(cell);
}

void TGridControl::BodyClick()
{
    if (OnGridClick)
        OnGridClick(this);
}

void TGridControl::BeforePopup(QMenu* menu)
{
    // The cast fixes the stored type as QObject*, so a menu handler must read the property as that
    // type.
    menu->setProperty("PopupComponent", QVariant::fromValue(static_cast<QObject*>(this)));
}

void TGridControl::resizeEvent(QResizeEvent* event)
{
    // Widths depend on the control's width, so they are fitted again before the next hit test.
    FitColumnWidths();
    PlaceTitleButton();
    QWidget::resizeEvent(event);
}

void TGridControl::showEvent(QShowEvent* event)
{
    PlaceTitleButton();
    QWidget::showEvent(event);
}
