/*
 * Draws a small gradient button and turns mouse events into an OnClick call. Setters store a value
 * and repaint only when it differs, and those that affect the width also report through
 * SizeChanged. The button does not resize itself for a new caption: the owner hears OnSizeChange
 * and can ask PreferredWidth. Blinking has no timer here; the phase is switched from outside
 * through SetBlinkPhase.
 */
#include "components/gridcollection/grid_title_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "components/panels/panel_fonts.h"

namespace {
// Luminance steps of the 0..240 scale as thousandths of the range.
constexpr int kTopCornerLuma = 60 * 1000 / 240;
// Whole-number division gives 250 for the top step and 166 for this one.
constexpr int kBottomCornerLuma = 40 * 1000 / 240;
const QColor kBlinkCaptionColor(138, 150, 158);
} // namespace

TGridTitleButton::TGridTitleButton(QWidget* parent) : QWidget(parent)
{
    setFont(FormFont(QStringLiteral("Tahoma"), 8));
    setCursor(Qt::ArrowCursor);
    resize(100, 18);
    // An explicitly hidden child stays hidden when its parent is shown, until it is shown itself.
    hide();
}

void TGridTitleButton::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    // Stored before SizeChanged, so that a handler asking for PreferredWidth measures the new
    // text.
    m_caption = caption;
    update();
    SizeChanged();
}

void TGridTitleButton::SetAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    SizeChanged();
}

int TGridTitleButton::PreferredWidth() const
{
    if (!m_autoSize)
        return width();
    // Uses the same styled font as paintEvent; a caption 42 pixels wide gives 50.
    return QFontMetrics(WithFontStyles(font(), m_fontStyle)).horizontalAdvance(m_caption) + 8;
}

void TGridTitleButton::SetBlinkMode(bool on)
{
    if (on == m_blinkMode)
        return;
    m_blinkMode = on;
    update();
}

void TGridTitleButton::SetBlinkPhase(bool on)
{
    if (on == m_blinkPhase)
        return;
    m_blinkPhase = on;
    update();
}

void TGridTitleButton::SetFontStyle(PanelFontStyles style)
{
    if (style == m_fontStyle)
        return;
    m_fontStyle = style;
    update();
    SizeChanged();
}

QColor TGridTitleButton::CaptionColor() const
{
    // Both flags must be set, so a phase left on has no effect once blink mode is off.
    return m_blinkMode && m_blinkPhase ? kBlinkCaptionColor : m_fontColor;
}

void TGridTitleButton::SetColor(QColor& field, const QColor& color)
{
    if (field == color)
        return;
    field = color;
    update();
}

// A handler that resizes the visible button comes back here through resizeEvent. This ends once
// the size stays the same, as Qt then sends no resize event.
void TGridTitleButton::SizeChanged()
{
    if (OnSizeChange)
        OnSizeChange(this);
}

void TGridTitleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // While pressed, the button falls back to its normal colours, which serves as the pressed
    // look.
    const bool selected = m_hover && !m_pressed;
    FillGradient(p, r, selected ? m_startSelColor : m_startColor, selected ? m_endSelColor : m_endColor, Qt::Vertical);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(m_frameColor, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), 2, 2, Qt::AbsoluteSize);
    // Softened corners: a lighter pixel where the rounding meets the gradient.
    p.setPen(ColorAdjustLuma(m_frameColor, kTopCornerLuma));
    p.drawPoint(r.left(), r.top());
    p.drawPoint(r.right(), r.top());
    p.setPen(ColorAdjustLuma(m_frameColor, kBottomCornerLuma));
    p.drawPoint(r.left(), r.bottom());
    p.drawPoint(r.right(), r.bottom());
    p.setFont(WithFontStyles(font(), m_fontStyle));
    p.setPen(CaptionColor());
    // Taking two pixels off the bottom moves the centred caption up by one.
    p.drawText(r.adjusted(0, 0, 0, -2), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void TGridTitleButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void TGridTitleButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void TGridTitleButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    event->accept();
}

void TGridTitleButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A click needs a left press that began on the button.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // Qt delivers the release here even when the mouse was dragged off, so letting go outside
    // cancels the click.
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TGridTitleButton::resizeEvent(QResizeEvent*)
{
    SizeChanged();
}

// Showing and hiding count as size changes too, so the owner can rearrange what stands beside the
// button.
void TGridTitleButton::showEvent(QShowEvent*)
{
    SizeChanged();
}

void TGridTitleButton::hideEvent(QHideEvent*)
{
    SizeChanged();
}
