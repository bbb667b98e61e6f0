// Drawing of the grid control, straight into the widget: Qt composes the picture in the
// window's backing store and shows it in one step, so nothing flickers.
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include "components/gridcollection/grid_control.h"

// FitColumnWidths runs before the painter opens, so whatever it changes is in place when Render
// and its helpers ask CellRect for geometry. All drawing then goes through this one painter, from
// the background up to the cells.
void TGridControl::paintEvent(QPaintEvent*)
{
    FitColumnWidths();
    QPainter p(this);
    Render(p);
}

// Paints from back to front: background, outer frame, title bar, then header and rows. A collapsed
// grid stops after the title bar, and its frame encloses the title alone.
void TGridControl::Render(QPainter& p)
{
    const int w = width();
    const QRect frame = Expand() ? rect() : QRect(0, 0, w, kTitleHeight);
    p.fillRect(rect(), m_colors.gridBackColor);
    p.setPen(QPen(m_colors.frameColor, 0));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle in each direction, so
    // right and bottom are pulled in by one to stay inside the widget.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    DrawTitleBar(p, m_colors.titleStartColor, m_colors.titleEndColor,
                 m_titleHover ? m_colors.titleFocusText : m_colors.titleTextColor, LayoutTitle(), DisplayedCaption(),
                 QFontMetrics(TitleFont()).height());
    if (!Expand())
        return;
    DrawHeader(p);
    DrawRows(p);
}

// Draws the vertical lines for one horizontal band. Just the x positions of CellRect are used, so
// the header geometry (row -1) serves for each row and the caller supplies top and bottom.
void TGridControl::DrawColumnLines(QPainter& p, int top, int bottom)
{
    p.setPen(QPen(m_colors.gridLineColor, 0));
    for (int c = 0; c < ColumnCount(); ++c) {
        const QRect r = CellRect(c, -1);
        if (r.width() < 11)
            continue;
        // Each column draws its right edge, which also separates it from the next one, so the
        // first column alone needs a left line.
        if (c == 0)
            p.drawLine(r.left(), top, r.left(), bottom);
        p.drawLine(r.right(), top, r.right(), bottom);
    }
}

// The fill comes first, because it would cover the lines and captions. Both corner points belong
// to the filled rectangle, so x runs from 2 to w - 3 and two pixels stay free at either side for
// the frame.
void TGridControl::DrawHeader(QPainter& p)
{
    const int w = width();
    const int top = kTitleHeight;
    const int bottom = top + m_rowHeight;
    p.fillRect(QRect(QPoint(2, top), QPoint(w - 3, bottom)), m_colors.gridHeaderColor);
    p.setPen(QPen(m_colors.gridLineColor, 0));
    p.drawLine(2, top, w - 3, top);
    DrawColumnLines(p, top, bottom);
    p.setFont(WithFontStyles(font(), m_headerFontStyle));
    p.setPen(m_colors.gridHeaderTextColor);
    for (int c = 0; c < ColumnCount(); ++c) {
        const QRect r = CellRect(c, -1);
        if (r.width() < 11)
            continue;
        const quint8 alignment = Column(c)->Alignment();
        const Qt::Alignment h =
            alignment == gcaRight ? Qt::AlignRight : (alignment == gcaCenter ? Qt::AlignHCenter : Qt::AlignLeft);
        const QRect text = r.adjusted(4, 2, -4, -2);
        // The clip cuts a long caption at its column. Without the save and restore it would stay
        // in force and cut off the columns after it.
        p.save();
        p.setClipRect(text);
        p.drawText(text, h | Qt::AlignTop | Qt::TextSingleLine, Column(c)->Caption());
        p.restore();
    }
    // The caption colour is still in the pen here, so the line colour has to be set again.
    p.setPen(QPen(m_colors.gridLineColor, 0));
    p.drawLine(2, bottom, w - 3, bottom);
}

// Rows are stacked below the header, which takes the first slot under the title. With a row height
// of 20, row 0 starts 20 pixels below the title and row 2 starts 60 below it.
void TGridControl::DrawRows(QPainter& p)
{
    const int w = width();
    for (int i = 0; i < RowCount(); ++i) {
        const TGridRow* row = Row(i);
        const int top = kTitleHeight + (i + 1) * m_rowHeight;
        const int bottom = top + m_rowHeight;
        QColor back = m_colors.gridBackColor;
        // A group head keeps its own colour even under the mouse, since the hover test comes
        // second.
        if (row->GroupHead())
            back = m_colors.gridGroupStateColor;
        else if (m_mouseHover && i == m_hoverRow)
            back = m_colors.gridHoverColor;
        // Neighbouring rows share a line: the bottom of one is the top of the next. The fill
        // leaves out both, otherwise it would erase the line drawn by the row above.
        p.fillRect(QRect(QPoint(2, top + 1), QPoint(w - 3, bottom - 1)), back);
        DrawColumnLines(p, top, bottom);
        p.setPen(QPen(m_colors.gridLineColor, 0));
        p.drawLine(2, bottom, w - 3, bottom);

        // A row may hold fewer cells than there are columns; the columns left over get their lines
        // and background but no content.
        for (int c = 0; c < ColumnCount() && c < row->CellCount(); ++c) {
            const QRect cellRect = CellRect(c, i);
            if (cellRect.width() < 11)
                continue;
            const TGridCell* cell = row->Cell(c);
            const QRect inset = cellRect.adjusted(kCellInset, 2, -kCellInset, -2);
            if (cell->Kind() == gckText) {
                const QString text = cell->Text().trimmed();
                if (text.isEmpty())
                    continue;
                p.save();
                p.setClipRect(inset);
                p.setFont(WithFontStyles(font(), cell->FontStyle()));
                p.setPen(cell->FontColor());
                p.drawText(inset, Qt::AlignLeft | Qt::AlignTop, text);
                p.restore();
            } else if (cell->Kind() == gckCheckBox) {
                // The locked picture is centred in the whole cell, the other two states work from
                // the inset rectangle. A state other than these three draws nothing.
                if (cell->State() == gcsLocked)
                    DrawCheckBitmap(p, cellRect, m_lockedBitmap);
                else if (cell->State() == gcsUnchecked || cell->State() == gcsChecked)
                    DrawCheckBox(p, inset, *cell);
            }
        }
    }
}

void TGridControl::DrawCheckBox(QPainter& p, const QRect& r, const TGridCell& cell)
{
    const bool checked = cell.State() == gcsChecked;
    if (m_checkBoxStyle == cbsDEFAULT) {
        // The rectangle grows by the same amount on opposite sides, so the picture keeps its
        // centre.
        DrawCheckBitmap(p, r.adjusted(-4, -2, 4, 2), checked ? m_checkedBitmap : m_uncheckedBitmap);
        return;
    }
    // The box is square inside the inset rectangle, as the system draws it.
    const int side = std::min(r.width(), r.height());
    if (side <= 2)
        return;
    // Centres the square: in an inset of 40 by 16 the side is 16, the left offset 12 and the top
    // offset 0.
    const QRect box(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    if (m_checkBoxStyle == cbsSTANDARD) {
        QStyleOptionButton option;
        // initFrom fills in the rectangle and state of the whole grid, so both are replaced after
        // it. The box therefore looks enabled whatever the state of the grid.
        option.initFrom(this);
        option.rect = box;
        option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
        return;
    }
    // Flat: a white box with a one-pixel frame and the tick drawn by hand.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(box, Qt::white);
    p.setPen(QPen(QColor(128, 128, 128), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        p.setPen(QPen(Qt::black, 2));
        // For a 16-pixel box at 0,0 the inner area runs from 3 to 12, and the tick goes from (3,7)
        // down to (6,12) and up to (12,3).
        const QRect in = box.adjusted(3, 3, -3, -3);
        p.drawPolyline(QPolygon({QPoint(in.left(), in.center().y()), QPoint(in.left() + in.width() / 3, in.bottom()),
                                 QPoint(in.right(), in.top())}));
    }
    p.restore();
}

void TGridControl::DrawCheckBitmap(QPainter& p, const QRect& cellRect, const QImage& image)
{
    // Centres a 16 by 16 area: a cell of 40 by 20 gives offsets of 12 and 2.
    const QRect target(cellRect.left() + (cellRect.width() - 16) / 2, cellRect.top() + (cellRect.height() - 16) / 2, 16,
                       16);
    p.save();
    if (image.isNull()) {
        // No picture: a red cross says something is missing.
        const QPoint c = target.center();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(c.x() - 6, c.y() - 6, c.x() + 6, c.y() + 6);
        p.drawLine(c.x() + 6, c.y() - 6, c.x() - 6, c.y() + 6);
        p.restore();
        return;
    }
    // The colour of the top-left pixel is see-through.
    QImage picture = image.scaled(16, 16).convertToFormat(QImage::Format_ARGB32);
    // The key is read before the loop, because the loop clears that very pixel first.
    // Format_ARGB32 is what allows a scan line to be read as QRgb values, and the default fast
    // scaling mixes no colours, so exact comparison works. The image passed in stays unchanged.
    const QRgb key = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    p.drawImage(target, picture);
    p.restore();
}
