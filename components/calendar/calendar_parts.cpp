/*
 * Draws the small controls of a calendar and turns mouse events into clicks. CalendarClickable
 * keeps the hover and pressed flags and calls a hook after each change; the hooks ask for a
 * repaint where the look depends on the flag, and paintEvent then picks colours and font from the
 * current state. The setters follow the same path: store the value, then call update(). The arrow
 * button, the today link and the day cell add only their own state and drawing, and whoever owns
 * them reacts to OnClick.
 */
#include "components/calendar/calendar_parts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/german_dates.h"

// Rounds to the nearest whole pixel: 8 points are 10.67 pixels and give 804 / 72 = 11, 9 points
// give exactly 12.
QFont CalendarFont(int pointSize, bool bold, bool underline)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Pixel size as on a 96-dpi desk, so the fixed cell grid holds its text on every screen.
    font.setPixelSize((pointSize * 96 + 36) / 72);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// ---------------------------------------------------------------- clickable

void CalendarClickable::enterEvent(QEnterEvent* event)
{
    // The flag is set before the hook runs, so an override that reads hovered() sees the new
    // state.
    m_hover = true;
    hoverChanged();
    QWidget::enterEvent(event);
}

void CalendarClickable::leaveEvent(QEvent* event)
{
    m_hover = false;
    hoverChanged();
    QWidget::leaveEvent(event);
}

void CalendarClickable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        pressedChanged();
    }
    // Accepted for the other buttons too, or Qt would pass the press on to the parent widget.
    event->accept();
}

void CalendarClickable::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button while the left one is held leaves the press standing; a left
    // release without a press here is no click.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->accept();
        return;
    }
    // The press ends, and the control is told to redraw, even if the mouse was dragged off; only a
    // release inside the control counts as a click.
    m_pressed = false;
    pressedChanged();
    event->accept();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT OnClick(); // last: a handler may hide or rebuild this control
}

// ---------------------------------------------------------------- arrow button

TCalendarButton::TCalendarButton(TZorvDevMonthCalendarButtonMode mode, QWidget* parent)
    : CalendarClickable(parent), m_buttonColor(ColorFromBgr(0xB98255)), m_buttonSelColor(ColorFromBgr(0x8B5938)),
      m_mode(mode)
{
    setFixedSize(16, 16);
    updateHint();
}

// The tooltip depends on the mode, so this has to run after every change of m_mode.
void TCalendarButton::updateHint()
{
    setToolTip(m_mode == TZorvDevMonthCalendarButtonMode::bmCalBack ? QStringLiteral("Einen Monat zurück")
                                                                    : QStringLiteral("Einen Monat vor"));
}

void TCalendarButton::SetButtonColor(const QColor& color)
{
    if (m_buttonColor == color)
        return;
    m_buttonColor = color;
    update();
}

void TCalendarButton::SetButtonSelColor(const QColor& color)
{
    if (m_buttonSelColor == color)
        return;
    m_buttonSelColor = color;
    update();
}

void TCalendarButton::SetButtonMode(TZorvDevMonthCalendarButtonMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    updateHint();
    update();
}

void TCalendarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // The hover colour gives way to the normal one while the button is held down, which is the
    // visible sign of the press.
    p.setBrush(hovered() && !m_pressed ? m_buttonSelColor : m_buttonColor);
    if (m_mode == TZorvDevMonthCalendarButtonMode::bmCalBack) {
        // The tip of the triangle is at x = 4 and points left; in the other branch it is at x = 12
        // and points right.
        const QPoint points[3] = {{12, 4}, {4, 8}, {12, 12}};
        p.drawPolygon(points, 3);
    } else {
        const QPoint points[3] = {{4, 4}, {4, 12}, {12, 8}};
        p.drawPolygon(points, 3);
    }
}

// ---------------------------------------------------------------- today link

TCalendarTodayLink::TCalendarTodayLink(QWidget* parent)
    : CalendarClickable(parent), m_backColor(ColorFromBgr(0xF9F9F9)), m_color(ColorFromBgr(0xB98255)),
      m_selColor(ColorFromBgr(0x8B5938))
{
    resize(100, 14);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Zum aktuellen Datum wechseln"));
    // The date is written into the caption once, here. When the day changes, the owner has to pass
    // a new text to SetCaption.
    m_caption = QStringLiteral("Heute: ") + FormatGermanDate(CalendarNow(), QStringLiteral("dd. mmmm yyyy"));
}

void TCalendarTodayLink::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TCalendarTodayLink::SetLinkBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void TCalendarTodayLink::SetLinkColor(const QColor& color)
{
    m_color = color;
    update();
}

void TCalendarTodayLink::SetLinkSelColor(const QColor& color)
{
    m_selColor = color;
    update();
}

void TCalendarTodayLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Covers the whole control first, so nothing of an older caption or of the hover underline
    // remains.
    p.fillRect(rect(), m_backColor);
    p.setFont(CalendarFont(8, false, hovered()));
    p.setPen(hovered() ? m_selColor : m_color);
    p.drawText(QRect(0, 0, width(), height()), Qt::AlignHCenter | Qt::AlignTop, m_caption);
}

// ---------------------------------------------------------------- day cell

TCalendarItem::TCalendarItem(int tag, QWidget* parent) : CalendarClickable(parent), m_tag(tag)
{
    setFixedSize(18, 16);
    setCursor(Qt::PointingHandCursor);
    setColors(MonthCalendarPalette::defaults());
}

void TCalendarItem::SetCaption(const QString& caption)
{
    // Trimmed before the comparison, so a padded " 5" counts as the "5" already shown and causes
    // no repaint.
    const QString trimmed = caption.trimmed();
    if (m_caption == trimmed)
        return;
    m_caption = trimmed;
    update();
}

// The reference must name a member of this cell. An unchanged value returns early, so a calendar
// can set the state of its cells again without repainting those that stay the same.
void TCalendarItem::setFlag(bool& flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    update();
}

void TCalendarItem::setColor(QColor& member, const QColor& value)
{
    if (member == value)
        return;
    member = value;
    update();
}

void TCalendarItem::setColors(const MonthCalendarPalette& palette)
{
    SetBackColor(palette.back);
    SetTextColor(palette.text);
    SetDateBackColor(palette.dateBack);
    SetDateTextColor(palette.dateText);
    SetSundayColor(palette.sunday);
    SetNowFrameColor(palette.nowFrame);
}

// A chosen date, single or one of several, outranks the normal look here, in the text colour and
// in the weight. A chosen Sunday is therefore drawn in the date text colour, not in the Sunday
// colour.
QColor TCalendarItem::currentBackColor() const
{
    return m_isCalDate || m_multiDate ? m_dateBack : m_back;
}

QColor TCalendarItem::currentTextColor() const
{
    if (m_isCalDate || m_multiDate)
        return m_dateText;
    return m_sunday ? m_sundayColor : m_text;
}

bool TCalendarItem::currentBold() const
{
    return hovered() || m_isCalDate || m_multiDate;
}

void TCalendarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The background goes first because it covers everything; the frames and the number are drawn
    // over it.
    p.fillRect(rect(), currentBackColor());
    if (m_isToday) {
        p.setPen(m_nowFrame);
        p.setBrush(Qt::NoBrush);
        // With a one-pixel pen this covers x 0 to 17 and y 1 to 15 of the 18 x 16 cell.
        p.drawRect(0, 1, w - 1, h - 2);
    }
    const QFont font = CalendarFont(8, currentBold());
    p.setFont(font);
    p.setPen(currentTextColor());
    const QFontMetrics fm(font);
    // Measured with the font just chosen, since bold digits may be wider. The number ends 2 pixels
    // before the right edge, which lines up the last digits of one- and two-digit days.
    const int textWidth = fm.horizontalAdvance(m_caption);
    const int y = h / 2 - fm.height() / 2;
    p.drawText(QRect(w - 2 - textWidth, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, m_caption);
    if (m_selected) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // One pixel inside the today frame on each side, so a cell that is both selected and today
        // shows both.
        p.drawRect(1, 2, w - 3, h - 4);
    }
}
