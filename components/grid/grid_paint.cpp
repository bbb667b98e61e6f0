// How the data grid paints its cells, titles, indicator column and top-left cell.
#include <QApplication>
#include <QPainter>
#include <QPolygon>

#include "components/grid/db_grid.h"
#include "components/grid/grid_headers.h"
#include "components/grid/grid_model.h"
#include "components/grid/index_format.h"
#include "components/panels/panel_painting.h"
#include "data/dataset/dataset.h"

namespace {
using Opt = TZorvDevDbGridDesignerOption;

void fillTriangle(QPainter& p, const QPolygon& triangle, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Outline and filling share one colour, so the corner points belong to the shape; width 0
    // keeps the outline one pixel wide under any scaling.
    p.setPen(QPen(color, 0));
    p.setBrush(color);
    p.drawPolygon(triangle);
    p.restore();
}

// A one-pixel edge: light top and left, shadow bottom and right (or the other way round).
void drawInnerEdge(QPainter& p, const QRect& r, bool raised)
{
    // With less than two pixels the light and the shadow line would fall on the same place.
    if (r.width() < 2 || r.height() < 2)
        return;
    const QColor light = SystemColor(SysColor::BtnHighlight);
    const QColor shadow = SystemColor(SysColor::BtnShadow);
    const QColor& tl = raised ? light : shadow;
    const QColor& br = raised ? shadow : light;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
    // Drawn after the top and left lines, so the top right and bottom left corner pixels take this
    // colour.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
}

// A system-style check box, recoloured: black parts take the font colour and white parts let
// the cell colour through. State 1 checked, 2 greyed (inactive).
void drawCheckBox(QPainter& p, const QRect& cell, int state, bool flat, const QColor& fontColor, const QColor& brush)
{
    // The box leaves one pixel above and below: a cell 17 high and 40 wide gets a box of 15,
    // starting 12 pixels in. Cells less than 6 high get none.
    const int side = cell.height() - 2;
    if (side < 4)
        return;
    const QRect box(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
    const QColor face = SystemColor(SysColor::BtnFace);
    const QColor shadow(128, 128, 128);
    const QColor light(192, 192, 192);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QRect inner = box.adjusted(2, 2, -2, -2);
    if (flat) {
        // The flat box's outline is painted over in the cell colour; a thin frame stays.
        p.fillRect(box, brush);
        DrawOutline(p, box.adjusted(1, 1, -1, -1), shadow, false);
        inner = box.adjusted(2, 2, -2, -2);
    } else {
        // The sunken frame has an outer ring on top and left and a full inner ring. The outer
        // right and bottom edges are not drawn, so the cell colour shows there.
        p.fillRect(QRect(box.left(), box.top(), side, 1), shadow);
        p.fillRect(QRect(box.left(), box.top(), 1, side), shadow);
        p.fillRect(QRect(box.left() + 1, box.top() + 1, side - 2, 1), fontColor);
        p.fillRect(QRect(box.left() + 1, box.top() + 1, 1, side - 2), fontColor);
        p.fillRect(QRect(box.left() + 1, box.bottom() - 1, side - 2, 1), light);
        p.fillRect(QRect(box.right() - 1, box.top() + 1, 1, side - 2), light);
    }
    // State 0 matches neither branch and leaves the inside in the cell colour.
    if (state == 2)
        p.fillRect(inner, face);
    if (state == 1 && inner.width() >= 3) {
        // The tick: down to the lower third, then up to the top right.
        const qreal w = inner.width(), h = inner.height();
        const QPointF a(inner.left() + w * 0.15, inner.top() + h * 0.50);
        const QPointF b(inner.left() + w * 0.40, inner.top() + h * 0.78);
        const QPointF c(inner.left() + w * 0.88, inner.top() + h * 0.20);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The stroke grows with the box but stays at least 1.5 wide: an inside of 12 pixels gives
        // 2, one of 6 gives 1.5 instead of 1.
        p.setPen(QPen(fontColor, std::max<qreal>(1.5, w / 6.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(QPolygonF{a, b, c});
    }
    p.restore();
}

// The 8 x 9 glyph of the top-left cell: four bars of 6 pixels on rows 2, 4, 6 and 8.
void drawTopLeftGlyph(QPainter& p, const QRect& r, const QColor& color)
{
    const int x = r.left() + (r.width() - 8) / 2;
    const int y = r.top() + (r.height() - 9) / 2;
    // Counted from 0 the bars lie at offsets 1, 3, 5 and 7, each starting one pixel in from the
    // left.
    for (int bar = 0; bar < 4; ++bar)
        p.fillRect(QRect(x + 1, y + 1 + 2 * bar, 6, 1), color);
}
} // namespace

// ---------------------------------------------------------------- colours

QColor TZorvDevDbGrid::cellLineColor() const
{
    return m_designer ? m_designer->RowColors().GridlineColorCells() : QColor(192, 192, 192);
}

QColor TZorvDevDbGrid::fixedLineColor() const
{
    return m_designer ? m_designer->RowColors().GridlineColorFixed() : QColor(0, 0, 0);
}

TZorvDevDbGrid::FixedColors TZorvDevDbGrid::fixedColors() const
{
    FixedColors c;
    // A designer alone is not enough: unless doShowRowColors is on, the grid's own fixed colours
    // apply.
    if (m_designer && m_designer->HasOption(Opt::doShowRowColors)) {
        c.back = m_designer->RowColors().FixedCellColor();
        c.text = m_designer->RowColors().FixedCellTextColor();
    } else {
        c.back = m_fixedColor;
        c.text = m_titleFontColor;
    }
    // The tone between background and text serves the pressed outline and the sort rank.
    c.mid = BlendColors(c.back, c.text);
    return c;
}

// An open cell editor takes the focus away from the grid itself. Asking for hasFocus() alone would
// drop the highlight as soon as the user starts to type.
bool TZorvDevDbGrid::gridFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return hasFocus() || (focus && isAncestorOf(focus));
}

bool TZorvDevDbGrid::rowIsOdd(int row) const
{
    // m_drawRow already includes the title line, so with titles shown the first row is odd here as
    // well.
    if (!DataLinkActive())
        return m_drawRow % 2 == 1;
    const DatasetState state = m_dataset->state();
    // While a record is edited or inserted the stripes count from the top visible row: with row 3
    // at the top, row 3 is odd, although it is even otherwise. rowAt() gives -1 where there is no
    // row, hence the lower limit of 0.
    if (state == DatasetState::Edit || state == DatasetState::Insert) {
        const int top = std::max(rowAt(0), 0);
        return (row - top) % 2 == 0;
    }
    return (row + 1) % 2 == 1;
}

bool TZorvDevDbGrid::activeRow(int row) const
{
    // The current row counts while the grid has the focus or always shows its selection. Rows
    // picked by multi-selection count below regardless of the focus.
    if ((gridFocused() || HasOption(TDBGridOption::dgAlwaysShowSelection)) && currentIndex().isValid() &&
        row == currentIndex().row())
        return true;
    return HasOption(TDBGridOption::dgMultiSelect) && selectionModel() && selectionModel()->isRowSelected(row, {});
}

// ---------------------------------------------------------------- data cells

void TZorvDevDbGrid::paintCell(QPainter& p, const QRect& rect, const QModelIndex& index)
{
    const int row = index.row();
    const int col = index.column();
    TZorvDevColumn* column = m_columns.Items(col);
    // The title line counts as row 0 here: with titles shown, model row 4 is stored as 5.
    // DrawingRow() takes the offset off again, and the colour choice and DrawingValue() rely on
    // it, so this must be set before any of them runs.
    m_drawRow = row + (HasOption(TDBGridOption::dgTitles) ? 1 : 0);

    const int lw = lineWidth(), rw = rowLineWidth();
    if (lw)
        p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), cellLineColor());
    if (rw)
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), cellLineColor());
    // Leaves the grid lines outside, so neither the background nor a drawing handler covers them.
    const QRect cell = rect.adjusted(0, 0, -lw, -rw);

    const QModelIndex current = currentIndex();
    const bool selected =
        current.isValid() && current.row() == row && (current.column() == col || HasOption(TDBGridOption::dgRowSelect));
    const bool focused = gridFocused();
    TGridDrawState drawState;
    if (selected)
        drawState |= TGridDrawStateFlag::gdSelected;
    if (selected && focused)
        drawState |= TGridDrawStateFlag::gdFocused;

    // The prepared colours: the column's, or the highlight of a highlighted cell.
    const QPalette pal = palette();
    // Needs m_drawRow of this very cell, because multi-selection is judged by DrawingRow().
    const bool highlight = HighlightCell(drawState);
    // The canvas carries painter, font and colours to the drawing methods. PaintDataCell() may
    // still replace the colours before anything is drawn with them.
    m_canvas.Painter = &p;
    m_canvas.Font = font();
    if (highlight) {
        m_canvas.Brush = pal.color(QPalette::Active, QPalette::Highlight);
        m_canvas.FontColor = pal.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        m_canvas.Brush =
            column && column->Color().isValid() ? column->Color() : pal.color(QPalette::Active, QPalette::Base);
        m_canvas.FontColor = pal.color(QPalette::Active, QPalette::Text);
    }
    // Comes after both branches, so a disabled grid shows grey text in highlighted cells too.
    if (!isEnabled())
        m_canvas.FontColor = SystemColor(SysColor::GrayText);

    p.save();
    // Holds default drawing and host handlers within the cell. The restore also takes back any
    // pen, font or clip they leave behind.
    p.setClipRect(cell);
    PaintDataCell(cell, col, column, drawState);
    p.restore();

    const bool indexFixed = ShownDrawStyle(column) == TZorvColumnDrawStyle::cdsIndexFixed;
    const bool flatTitles = m_designer && m_designer->HasOption(Opt::doFlatTitles);
    // This outline runs one pixel outside the cell, on the grid lines, and would be cut off if
    // drawn before the clip is lifted.
    if (indexFixed)
        DrawOutline(p, cell.adjusted(-1, -1, 1, 1), fixedLineColor(), false);
    // Asks hasFocus() besides focused, so the frame disappears while a child such as the editor
    // has the focus. In a raised index cell it moves in by one pixel to spare the edge.
    if (m_defaultDrawing && selected && (focused || HasOption(TDBGridOption::dgAlwaysShowSelection)) &&
        !HasOption(TDBGridOption::dgRowSelect) && hasFocus() && state() != QAbstractItemView::EditingState)
        DrawFocusRect(p, indexFixed && !flatTitles ? Shrink(cell, 1) : cell);
    // The painter belongs to this call; cleared, it makes a later DefaultDrawColumnCell() return
    // instead of drawing through a stale pointer.
    m_canvas.Painter = nullptr;
}

void TZorvDevDbGrid::PaintDataCell(const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state)
{
    const int row = DrawingRow();
    if (DataLinkActive()) {
        const bool odd = rowIsOdd(row);
        const bool active = activeRow(row);
        if (m_designer) {
            const TZorvDevRowColors& rc = m_designer->RowColors();
            const bool showActive = active && m_designer->HasOption(Opt::doShowActiveRow);
            QColor back, text;
            // Row colours apply in this order: highlighted selected cell, active row, odd row,
            // even row. A cell highlighted through multi-selection alone is not gdSelected, so it
            // gets the active row's colours or its stripe.
            if (m_designer->HasOption(Opt::doShowRowColors)) {
                if (state.testFlag(TGridDrawStateFlag::gdSelected) && HighlightCell(state)) {
                    back = rc.ActiveCellColor();
                    text = rc.ActiveCellTextColor();
                } else if (showActive) {
                    back = rc.ActiveRowColor();
                    text = rc.ActiveRowTextColor();
                } else if (odd) {
                    back = rc.OddRowColor();
                    text = rc.OddRowTextColor();
                } else {
                    back = rc.EvenRowColor();
                    text = rc.EvenRowTextColor();
                }
            } else if (showActive) {
                back = palette().color(QPalette::Active, QPalette::Highlight);
                text = palette().color(QPalette::Active, QPalette::HighlightedText);
            }
            // An invalid colour means no rule applied, and the colours prepared by paintCell()
            // stay.
            if (back.isValid()) {
                m_canvas.Brush = back;
                // The grey text of a disabled grid must survive the row colours.
                if (isEnabled())
                    m_canvas.FontColor = text;
            }
        }
    }
    // Default drawing comes first, so the handlers below paint over a finished cell. With it
    // switched off, they find no background filled in.
    if (m_defaultDrawing)
        DefaultDrawColumnCell(rect, dataCol, column, state);
    // OnDrawDataCell is left out once the columns are customized, while OnDrawColumnCell is raised
    // in both cases.
    if (!m_columns.Customized())
        DoDrawDataCell(rect, column ? column->GetField() : nullptr, state);
    DoDrawColumnCell(rect, dataCol, column, state);
}

void TZorvDevDbGrid::DoDrawDataCell(const QRect& rect, Field* field, TGridDrawState state)
{
    if (OnDrawDataCell)
        OnDrawDataCell(this, rect, field, state);
}

void TZorvDevDbGrid::DoDrawColumnCell(const QRect& rect, int dataCol, TZorvDevColumn* column, TGridDrawState state)
{
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, rect, dataCol, column, state);
}

bool TZorvDevDbGrid::HighlightCell(TGridDrawState state) const
{
    if (state.testFlag(TGridDrawStateFlag::gdSelected))
        return gridFocused() || HasOption(TDBGridOption::dgAlwaysShowSelection);
    const int row = DrawingRow();
    // Covers the other selected rows. In the current row only the cells marked gdSelected are
    // highlighted, even when the whole row belongs to the selection.
    return HasOption(TDBGridOption::dgMultiSelect) && activeRow(row) && row != currentIndex().row();
}

int TZorvDevDbGrid::DrawingRow() const
{
    return m_drawRow - (HasOption(TDBGridOption::dgTitles) ? 1 : 0);
}

// Lets a drawing handler read another field of the record being painted by its name. A closed link
// or an unknown field gives an invalid value.
QVariant TZorvDevDbGrid::DrawingValue(const QString& fieldName) const
{
    if (!DataLinkActive())
        return {};
    const Field* f = m_dataset->findField(fieldName);
    return f ? m_dataset->rowValue(DrawingRow(), *f) : QVariant();
}

// Takes font and colours from m_canvas, so changes made there before the call show in the cell.
// Index cells of the fixed style are the exception: they use the fixed colour and the title font.
void TZorvDevDbGrid::DefaultDrawColumnCell(const QRect& rect, int, TZorvDevColumn* column, TGridDrawState)
{
    if (!column || !m_canvas.Painter)
        return;
    QPainter& p = *m_canvas.Painter;
    const int row = DrawingRow();
    const TZorvColumnDrawStyle style = ShownDrawStyle(column);
    const Field* field = column->GetField();
    const bool active = DataLinkActive();
    const QVariant value = active && field ? m_dataset->rowValue(row, *field) : QVariant();

    QFont font = m_canvas.Font;
    QColor fontColor = m_canvas.FontColor;
    if (style == TZorvColumnDrawStyle::cdsIndexFixed) {
        p.fillRect(rect, m_fixedColor);
        font = m_titleFont;
        fontColor = m_titleFontColor;
        if (!(m_designer && m_designer->HasOption(Opt::doFlatTitles)))
            drawInnerEdge(p, rect, true);
    } else {
        p.fillRect(rect, m_canvas.Brush);
    }

    QString text;
    switch (style) {
    case TZorvColumnDrawStyle::cdsCheckBox:
        // A cell narrower than it is high has no room for the box and shows the field's text
        // instead. A column without a field gets the greyed box.
        if (rect.width() >= rect.height()) {
            const int state =
                field ? CheckStateOfValue(*field, value, column->ValueChecked(), column->ValueUnchecked()) : 2;
            const bool flat = m_designer && m_designer->HasOption(Opt::doFlatCheckBoxes);
            drawCheckBox(p, rect, state, flat, fontColor, m_canvas.Brush);
            return;
        }
        text = field ? field->displayTextOf(value) : QString();
        break;
    case TZorvColumnDrawStyle::cdsListImage: {
        const QString shown = field ? field->displayTextOf(value) : QString();
        int image = -1;
        // With a pick list the position of the text is the image number: in a list of "offen" and
        // "bezahlt", the text "bezahlt" means image 1. Without one the text itself must be a whole
        // number, blanks around it allowed; otherwise the number is -1.
        if (!column->PickList().isEmpty()) {
            image = static_cast<int>(column->PickList().indexOf(shown));
        } else {
            bool ok = false;
            image = shown.trimmed().toInt(&ok);
            if (!ok)
                image = -1;
        }
        PanelImageList* images = column->ImageList();
        if (images && images->HasImage(image)) {
            const QPixmap pix = images->Image(image);
            // Size in logical pixels: a pixmap of 32 pixels at a device ratio of 2 counts as 16,
            // which keeps it centred on scaled displays.
            const QSize size = pix.deviceIndependentSize().toSize();
            p.drawPixmap(QPoint(rect.left() + (rect.width() - size.width()) / 2,
                                rect.top() + (rect.height() - size.height()) / 2),
                         pix);
        }
        return;
    }
    case TZorvColumnDrawStyle::cdsIndex:
    case TZorvColumnDrawStyle::cdsIndexFixed:
        // Rows count from 0 and record numbers from 1. An empty dataset shows no number, though
        // its cell may still be painted.
        if (active && !m_dataset->isEmpty() && row + 1 > 0)
            text = FormatRecordNumber(column->IndexFormat(), row + 1);
        break;
    default:
        text = field ? field->displayTextOf(value) : QString();
        break;
    }
    p.setFont(font);
    DrawTextLine(p, rect.adjusted(2, 2, -1, -1), text, column->Alignment(), column->TextEllipsis(), fontColor, false);
}

// ---------------------------------------------------------------- fixed cells

QRect TZorvDevDbGrid::paintFixedFrame(QPainter& p, const QRect& rect, bool pressed, const FixedColors& colors) const
{
    // Lines right and bottom in the fixed line colour, then the cell itself.
    const int lw = lineWidth(), rw = rowLineWidth();
    if (lw)
        p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), fixedLineColor());
    if (rw)
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), fixedLineColor());
    const QRect cell = rect.adjusted(0, 0, -lw, -rw);
    p.fillRect(cell, colors.back);
    QRect content = cell;
    // The raised or pressed look needs both grid lines. With either missing the cell stays plain,
    // and its content takes up the full area.
    if (lw && rw) {
        const bool flat = m_designer && m_designer->HasOption(Opt::doFlatTitles);
        if (flat) {
            // Flat titles show a press by the outline alone; their content does not move.
            if (pressed)
                DrawOutline(p, cell, SystemColor(SysColor::BtnShadow), false);
        } else if (pressed) {
            DrawOutline(p, cell, colors.mid, false);
            // A pressed cell pushes its content one pixel right and down, like a button. The
            // intersection at the end keeps the shifted area inside the cell.
            content.translate(1, 1);
        } else {
            drawInnerEdge(p, cell, true);
        }
        content = Shrink(content, 1);
    }
    return content & cell;
}

void TZorvDevDbGrid::paintTitleCell(QPainter& p, const QRect& rect, int col)
{
    const FixedColors colors = fixedColors();
    const TZorvDevColumn* column = m_columns.Items(col);
    // The pressed column is stored as a raw number, so the offset is added before comparing.
    const bool pressed = m_titleOptions.testFlag(TZorvDevDbGridTitleOption::dgTitleButtons) &&
                         col + IndicatorOffset() == m_pressedTitleColumn;
    const QRect content = paintFixedFrame(p, rect, pressed, colors);
    if (!column || content.isEmpty())
        return;

    p.save();
    p.setClipRect(content);
    p.setFont(m_titleFont);
    QRect captionRect = content;
    const int h = content.height();
    // The symbol takes a square as high as the content, less 4 pixels on each side. At 10 or less
    // in height hardly anything of the triangle would remain, and a title no wider than high has
    // no place beside it for the caption.
    if (m_sortLayout != TZorvDevSortLayout::slHidden && column->IsSorted() && h > 10 && content.width() > h) {
        // With a height of 18 and a right edge at 99 the square spans 82 to 99, and the triangle's
        // box 86 to 95.
        const QRect square(content.right() - h + 1, content.top(), h, h);
        // Nearer to the background than the rank's colour, so the number drawn on top stays
        // readable.
        const QColor symbol = BlendColors(colors.back, colors.mid);
        const QRect box = square.adjusted(4, 4, -4, -4);
        QPolygon triangle;
        const bool ascending = column->SortState() == TZorvDevSorting::ssAscending;
        const int cx = box.left() + box.width() / 2;
        if (ascending)
            triangle << QPoint(box.left(), box.bottom()) << QPoint(box.right(), box.bottom()) << QPoint(cx, box.top());
        else
            triangle << QPoint(box.left(), box.top()) << QPoint(box.right(), box.top()) << QPoint(cx, box.bottom());
        fillTriangle(p, triangle, symbol);
        if (m_sortLayout == TZorvDevSortLayout::slSymbolAndIndex) {
            QFont rankFont = m_titleFont;
            // QFontInfo reports pixels even for a font set in points, where QFont::pixelSize()
            // gives -1. The rank is three pixels smaller, but at least 4: a size of 12 becomes 9,
            // a size of 6 becomes 4.
            rankFont.setPixelSize(std::max(QFontInfo(m_titleFont).pixelSize() - 3, 4));
            p.setFont(rankFont);
            // The rank sits at the triangle's broad side, which is the bottom when ascending and
            // the top when descending.
            const QRect rankRect = ascending ? square.adjusted(0, 0, 0, -1) : square.adjusted(0, 1, 0, 0);
            const QString rank = QFontMetrics(rankFont).elidedText(QString::number(column->SortIndex() + 1),
                                                                   Qt::ElideRight, rankRect.width());
            p.setPen(colors.mid);
            p.drawText(rankRect, Qt::AlignHCenter | Qt::TextSingleLine | (ascending ? Qt::AlignBottom : Qt::AlignTop),
                       rank);
            p.setFont(m_titleFont);
        }
        captionRect.setRight(square.left() - 1);
        // The caption keeps at least 11 pixels, even across the symbol: content 20 wide and 15
        // high leaves 5, which become 11. It is drawn after the symbol and so lies on top.
        if (captionRect.width() < 11)
            captionRect.setWidth(std::min(11, content.width()));
    }
    DrawTextLine(p, captionRect.adjusted(2, 0, 0, 0), column->TitleCaption(), column->Title().Alignment,
                 m_titleOptions.testFlag(TZorvDevDbGridTitleOption::dgTitleEllipsis), colors.text, false);
    p.restore();
}

void TZorvDevDbGrid::paintIndicatorCell(QPainter& p, const QRect& rect, int row)
{
    const FixedColors colors = fixedColors();
    const QRect content = paintFixedFrame(p, rect, false, colors);
    if (!DataLinkActive() || content.isEmpty())
        return;
    const QPoint c = content.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // recNo() counts from 1, rows from 0. The current record's mark tells the dataset's state and
    // takes precedence over the selection dot.
    if (row == m_dataset->recNo() - 1) {
        switch (m_dataset->state()) {
        case DatasetState::Edit: { // an I-beam
            p.fillRect(QRect(c.x(), c.y() - 4, 1, 9), colors.text);
            p.fillRect(QRect(c.x() - 2, c.y() - 4, 5, 1), colors.text);
            p.fillRect(QRect(c.x() - 2, c.y() + 4, 5, 1), colors.text);
            break;
        }
        case DatasetState::Insert: { // an asterisk
            p.setPen(QPen(colors.text, 0));
            p.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
            p.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
            p.drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
            p.drawLine(c.x() - 2, c.y() + 2, c.x() + 2, c.y() - 2);
            break;
        }
        default: { // the arrow of the current record
            QPolygon arrow;
            arrow << QPoint(c.x() - 2, c.y() - 4) << QPoint(c.x() + 2, c.y()) << QPoint(c.x() - 2, c.y() + 4);
            fillTriangle(p, arrow, colors.text);
            break;
        }
        }
    } else if (HasOption(TDBGridOption::dgMultiSelect) && selectionModel() &&
               selectionModel()->isRowSelected(row, {})) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.text);
        // With antialiasing a whole coordinate lies on a pixel's corner; the half pixel moves the
        // dot, 4 pixels across, to the pixel's middle.
        p.drawEllipse(QPointF(c) + QPointF(0.5, 0.5), 2.0, 2.0);
    }
    p.restore();
}

void TZorvDevDbGrid::paintTopLeftCell(QPainter& p, const QRect& rect)
{
    const FixedColors colors = fixedColors();
    // Other code sets raw column 0 on a press whether or not there is a menu; without one the cell
    // keeps its unpressed look.
    const bool pressed = m_titleOptions.testFlag(TZorvDevDbGridTitleOption::dgTitleButtons) &&
                         m_pressedTitleColumn == 0 && m_topLeftMenuEnabled;
    const QRect content = paintFixedFrame(p, rect, pressed, colors);
    if (m_topLeftMenuEnabled && !content.isEmpty())
        drawTopLeftGlyph(p, content, colors.text);
}
