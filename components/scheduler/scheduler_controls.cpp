/*
 * Implements the painting and input handling of the scheduler's building blocks: title, days bar,
 * scroll box, info panel and stash button. They know nothing of each other or of the scheduler;
 * they report through std::function members, which are tested before each call and may stay unset.
 * Setters store a value and request a repaint with update(), and paintEvent draws from the stored
 * state. In the scroll box, wheel and keys only set scroll bar values, and the bars' valueChanged
 * signal then leads to OnScroll.
 */
#include "components/scheduler/scheduler_controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <array>

#include "components/scheduler/scheduler_paint.h"

// ---- title

TZorvDevSchedulerTitle::TZorvDevSchedulerTitle(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must cover the whole widget. It fills 20
    // px of height, so the title must not be made taller.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(605, 20);
}

void TZorvDevSchedulerTitle::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void TZorvDevSchedulerTitle::SetFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

void TZorvDevSchedulerTitle::SetColors(const QColor& back1, const QColor& back2, const QColor& focus1,
                                       const QColor& focus2, const QColor& line, const QColor& font)
{
    m_back1 = back1;
    m_back2 = back2;
    m_focus1 = focus1;
    m_focus2 = focus2;
    m_line = line;
    m_font = font;
    update();
}

void TZorvDevSchedulerTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect all(0, 0, width(), 20);
    FillGradient(p, all, m_focused ? m_focus1 : m_back1, m_focused ? m_focus2 : m_back2, true);
    QFont font = p.font(); // the face follows the toolkit's default; size and weight are ours
    font.setPointSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(m_font);
    const QFontMetrics metrics(font);
    // Centres by hand: a 105 px caption in a 605 px bar starts at 302 - 52 = 250. A caption wider
    // than the bar gives a negative x and is cut off at both ends.
    const int x = width() / 2 - metrics.horizontalAdvance(m_caption) / 2;
    p.drawText(QRect(x, 2, width() - x, 18), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
}

// ---- days bar

TZorvDevSchedulerDaysBar::TZorvDevSchedulerDaysBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(600, 50);
}

void TZorvDevSchedulerDaysBar::SetBitmap(const QImage& bitmap)
{
    // A null image is ignored, so the last rendered bar stays visible instead of going blank.
    if (bitmap.isNull())
        return;
    m_bitmap = bitmap;
    update();
}

void TZorvDevSchedulerDaysBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Needed because the background is not cleared: the image may be missing or smaller than the
    // widget.
    p.fillRect(rect(), palette().window());
    if (!m_bitmap.isNull())
        p.drawImage(0, 0, m_bitmap);
}

void TZorvDevSchedulerDaysBar::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->position().toPoint());
}

void TZorvDevSchedulerDaysBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the release inside the bar, so dragging off cancels it. The button is not
    // checked here; OnMouseDown is the one that tells which it was.
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

// ---- scroll box

TZorvDevSchedulerBox::TZorvDevSchedulerBox(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The content keeps its own size, from which the scroll ranges result; resizable content would
    // be fitted to the viewport instead.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resize(600, 450);
    // Fires for wheel, keys, dragging and setValue from code alike, but not when the value stays
    // the same.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (OnScroll)
            OnScroll();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (OnScroll)
            OnScroll();
    });
}

void TZorvDevSchedulerBox::ShowOnlyBar(Qt::Orientation orientation, bool shown)
{
    // The bar across the given orientation is switched off in any case, so shown = false leaves
    // the box without bars, and HasVerticalBar and HasHorizontalBar both report false.
    const Qt::ScrollBarPolicy on = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    setVerticalScrollBarPolicy(orientation == Qt::Vertical ? on : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(orientation == Qt::Horizontal ? on : Qt::ScrollBarAlwaysOff);
}

int TZorvDevSchedulerBox::BarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TZorvDevSchedulerBox::wheelEvent(QWheelEvent* event)
{
    // The horizontal delta counts only when there is no vertical one. Only its sign matters below:
    // each event moves one step, however large the delta.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    QScrollBar* bar = HasVerticalBar() ? verticalScrollBar() : horizontalScrollBar();
    // Stops at 0: with a step of 15, value 40 goes to 25 and value 10 to 0. At the other end the
    // scroll bar limits the value itself.
    if (delta > 0)
        bar->setValue(bar->value() > m_scrollStep ? bar->value() - m_scrollStep : 0);
    else if (delta < 0)
        bar->setValue(bar->value() + m_scrollStep);
    // Accepted even at the end of the range, so that a surrounding scroll area does not start to
    // move.
    event->accept();
}

void TZorvDevSchedulerBox::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Home and End follow the bar that is switched on; the other keys name their bar directly.
    QScrollBar* ends = HasVerticalBar() ? vertical : horizontal;
    switch (event->key()) {
    case Qt::Key_PageUp:
        // A page is the height of the whole box: at 450 px, value 500 goes to 50 and value 300 to
        // 0.
        vertical->setValue(qMax(0, vertical->value() - height()));
        break;
    case Qt::Key_PageDown:
        vertical->setValue(qMin(vertical->maximum(), vertical->value() + height()));
        break;
    case Qt::Key_End:
        ends->setValue(ends->maximum());
        break;
    case Qt::Key_Home:
        ends->setValue(0);
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - m_scrollStep);
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + m_scrollStep);
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - m_scrollStep);
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + m_scrollStep);
        break;
    default:
        // Keys not handled here pass on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}

void TZorvDevSchedulerBox::enterEvent(QEnterEvent* event)
{
    QScrollArea::enterEvent(event);
    // Taking the focus on entry lets the keys work without a click. This can call FocusChange at
    // once, while MouseInside still reports false.
    if (m_autoFocused && !hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::MouseFocusReason);
    m_mouseInside = true;
    if (OnMouseEnter)
        OnMouseEnter();
}

void TZorvDevSchedulerBox::leaveEvent(QEvent* event)
{
    QScrollArea::leaveEvent(event);
    m_mouseInside = false;
    if (OnMouseLeave)
        OnMouseLeave();
}

void TZorvDevSchedulerBox::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    // The same callback serves gaining and losing the focus, so the receiver has to ask hasFocus()
    // which it was.
    if (FocusChange)
        FocusChange();
}

void TZorvDevSchedulerBox::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    if (FocusChange)
        FocusChange();
}

void TZorvDevSchedulerBox::resizeEvent(QResizeEvent* event)
{
    // The base class adapts the scroll ranges first, so OnResize already finds the new ones.
    QScrollArea::resizeEvent(event);
    if (OnResize)
        OnResize();
}

// ---- info panel

namespace {
QFont infoFont()
{
    return SchedulerFont(QStringLiteral("Tahoma"), 8);
}

void drawRoundFrame(QPainter& p, const QRect& rect, const QColor& color, qreal radius)
{
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    // A 1 px outline reaches one pixel beyond the rectangle's width and height, so without the
    // reduction the right and bottom edges would fall outside the widget.
    p.drawRoundedRect(rect.adjusted(0, 0, -1, -1), radius, radius);
}
} // namespace

TSchedulerInfoPanel::TSchedulerInfoPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(200, 20);
    hide();
}

void TSchedulerInfoPanel::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // Must follow the assignment, as it measures the stored caption.
    measure();
    update();
}

void TSchedulerInfoPanel::measure()
{
    const QFontMetrics metrics(infoFont());
    // Wraps at 188 px, the width paintEvent also uses; both must change together or lines will
    // break differently from what was measured. The 46 px do not limit the result: the needed
    // height may be larger.
    const QRect text(6, 4, 200 - 12, 46);
    const QRect needed = metrics.boundingRect(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_caption);
    // Text height plus 4 px above and 6 px below, so 26 px of text make a panel 36 px high.
    resize(200, 4 + needed.height() + 6);
}

void TSchedulerInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FillGradient(p, rect(), QColor(0xF0, 0xF0, 0xF0), QColor(0xD6, 0xE2, 0xEB), true);
    p.setFont(infoFont());
    p.setPen(Qt::black);
    p.drawText(QRect(6, 4, width() - 12, height() - 4), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_caption);
    drawRoundFrame(p, rect(), QColor(0x7D, 0x8B, 0x9B), 1);
}

// ---- stash panel

TSchedulerStashPanel::TSchedulerStashPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(20, 20);
    hide();
}

void TSchedulerStashPanel::SetStashMode(TZorvDevSchedulerStashMode mode)
{
    m_mode = mode;
    update();
}

void TSchedulerStashPanel::SetStashType(TZorvDevSchedulerType type)
{
    m_type = type;
    update();
}

void TSchedulerStashPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FillGradient(p, rect(), QColor(0xFD, 0xDF, 0xA5), QColor(0xFD, 0xC5, 0x5D), true);
    using Chevron = std::array<QPoint, 3>;
    // Each chevron is an open line of three points with the tip in the middle, laid out for a 20 x
    // 20 panel. Calendar time runs down, so stmUp has its tips at the top, (10, 5) and (10, 10);
    // otherwise time runs right and stmUp points left, with tips at (5, 10) and (10, 10).
    std::array<Chevron, 2> chevrons{};
    bool draw = true;
    if (m_mode == stmNone)
        draw = false;
    else if (m_type == stCalendar && m_mode == stmUp)
        chevrons = {{{QPoint(5, 10), QPoint(10, 5), QPoint(15, 10)}, {QPoint(5, 15), QPoint(10, 10), QPoint(15, 15)}}};
    else if (m_type == stCalendar)
        chevrons = {{{QPoint(5, 5), QPoint(10, 10), QPoint(15, 5)}, {QPoint(5, 10), QPoint(10, 15), QPoint(15, 10)}}};
    else if (m_mode == stmUp)
        chevrons = {{{QPoint(10, 5), QPoint(5, 10), QPoint(10, 15)}, {QPoint(15, 5), QPoint(10, 10), QPoint(15, 15)}}};
    else
        chevrons = {{{QPoint(5, 5), QPoint(10, 10), QPoint(5, 15)}, {QPoint(10, 5), QPoint(15, 10), QPoint(10, 15)}}};
    // With stmNone only the arrows are left out; background and frame are still painted, since the
    // panel must fill itself.
    if (draw) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0xA5, 0x5E, 0x08), 2));
        for (const Chevron& c : chevrons)
            p.drawPolyline(c.data(), int(c.size()));
        // Smoothing is for the slanted lines only; the frame is drawn without it.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    drawRoundFrame(p, rect(), QColor(0xC0, 0x71, 0x11), 1);
}

void TSchedulerStashPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Passes itself along, so one handler can serve several panels and read the StashTime of the
    // one clicked.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}
