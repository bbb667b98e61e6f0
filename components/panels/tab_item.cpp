/*
 * Draws the tabs and arrow buttons of a tab strip and turns mouse input into callbacks. Setters
 * that affect a tab's extent go through UpdateSize, while those for colour and orientation just
 * repaint. Hover and active flags choose a tab's colours from TZorvDevTabColors at paint time.
 * Neither widget moves itself: the owner places it and reacts to OnClick, OnPress and OnRelease.
 */
#include "components/panels/tab_item.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "components/panels/panel_fonts.h"
#include "components/panels/panel_painting.h"

namespace {

QColor Rgb(quint32 rrggbb)
{
    return QColor::fromRgb(rrggbb);
}

} // namespace

// The values follow the order of Role, since Get uses the role as an index: four gradient colours
// per state, then three outlines and three text colours. The fifth value, 0xFFFCD9, is thus
// HoverColor1 with index 4.
TZorvDevTabColors::TZorvDevTabColors()
    : m_colors{Rgb(0xACCCF2), Rgb(0xCCE0F9), Rgb(0xCCDFF9), Rgb(0xDDEAFB), Rgb(0xFFFCD9), Rgb(0xFFE793),
               Rgb(0xFFD649), Rgb(0xFFE282), Rgb(0xFDD5AA), Rgb(0xFAAD60), Rgb(0xF89837), Rgb(0xFACC7D),
               Rgb(0x6F9DD9), Rgb(0xEF9F26), Rgb(0x4B5E7C), Rgb(0x4B5E7C), Rgb(0x132C51), Rgb(0x000000)}
{
}

void TZorvDevTabColors::Set(Role role, const QColor& color)
{
    m_colors[role] = color;
    if (OnChangeColors)
        OnChangeColors();
}

// ---- TZorvDevTabItem

TZorvDevTabItem::TZorvDevTabItem(QWidget* parent) : QWidget(parent), m_color(Rgb(0xBFDBFE)), m_lineColor(Rgb(0x4B5E7C))
{
    setFont(FormFont(QStringLiteral("Tahoma"), 8));
    setMinimumHeight(16);
    setAttribute(Qt::WA_Hover);
    resize(100, 24);
}

void TZorvDevTabItem::SetCaption(const QString& caption)
{
    m_caption = caption.trimmed();
    UpdateSize();
}

// An active tab lies over its neighbours and over the arrow buttons too, so the owner has to raise
// those again afterwards.
void TZorvDevTabItem::SetActive(bool active)
{
    m_active = active;
    if (active)
        raise();
    else
        lower();
    update();
}

void TZorvDevTabItem::SetSymbol(const QPixmap& symbol)
{
    m_symbol = symbol;
    UpdateSize();
}

void TZorvDevTabItem::SetTabWidth(int width)
{
    m_tabWidth = width;
    UpdateSize();
}

void TZorvDevTabItem::SetTabHeight(int height)
{
    m_tabHeight = height;
    UpdateSize();
}

void TZorvDevTabItem::SetOrientation(TTabsOrientation orientation)
{
    m_orientation = orientation;
    update();
}

void TZorvDevTabItem::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void TZorvDevTabItem::SetLineColor(const QColor& color)
{
    m_lineColor = color;
    update();
}

void TZorvDevTabItem::SetTabColors(const TZorvDevTabColors& colors)
{
    m_tabColors.CopyColors(colors);
    update();
}

int TZorvDevTabItem::CaptionWidth() const
{
    // Measured in bold even for an inactive tab, because paintEvent draws the active caption bold;
    // activation then needs no new width.
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(m_caption);
}

int TZorvDevTabItem::LayoutWidth() const
{
    // A caption of 50 pixels without a symbol reserves 50 + 14 = 64 pixels, while UpdateSize makes
    // the tab 68 wide.
    return m_tabWidth != 0 ? m_tabWidth : CaptionWidth() + 14 + m_symbol.width();
}

void TZorvDevTabItem::UpdateSize()
{
    // Automatic tabs are 4 pixels wider than their place, so neighbours overlap.
    const int w = m_tabWidth >= 1 ? m_tabWidth : CaptionWidth() + m_symbol.width() + 18;
    resize(w, std::max(16, m_tabHeight));
    update();
}

void TZorvDevTabItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateSize();
}

void TZorvDevTabItem::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void TZorvDevTabItem::leaveEvent(QEvent* event)
{
    m_hover = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void TZorvDevTabItem::mousePressEvent(QMouseEvent* event)
{
    // The base class isn't called, so the event stays accepted and doesn't reach the strip's own
    // click handling.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void TZorvDevTabItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press on this tab and a left release inside it. The release of any
    // button ends the press.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && OnClick)
        OnClick(this);
}

void TZorvDevTabItem::paintEvent(QPaintEvent*)
{
    const int W = width();
    const int H = height();
    using R = TZorvDevTabColors::Role;
    R c1 = R::Color1, frame = R::FrameColor, text = R::FontColor;
    if (m_active) {
        c1 = R::ActiveColor1;
        frame = R::FrameActiveColor;
        text = R::FontActiveColor;
    } else if (m_hover) {
        c1 = R::HoverColor1;
        frame = R::FrameHoverColor;
        text = R::FontHoverColor;
    }
    // Works because the four gradient roles of a state are consecutive: with c1 at HoverColor1
    // (4), n = 2 gives HoverColor3 (6).
    const auto color = [this, c1](int n) { return m_tabColors.Get(static_cast<R>(c1 + n)); };

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    // This outer save limits the mirroring to the shape. It is restored before the symbol and
    // caption, which would otherwise be drawn upside down.
    p.save();
    if (m_orientation == foBottom) {
        // The bottom strip shows the same tab mirrored top to bottom.
        p.translate(0, H);
        p.scale(1, -1);
    }
    const QPolygon shape({QPoint(0, H), QPoint(3, H - 3), QPoint(3, 3), QPoint(6, 0), QPoint(W - 6, 0),
                          QPoint(W - 3, 3), QPoint(W - 3, H - 3), QPoint(W, H)});
    QPainterPath clip;
    clip.addPolygon(shape);
    clip.closeSubpath();
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    // At a height of 24 the colour break lies at 16 for a normal tab and at 8 for a hovered or
    // active one.
    const int split = (m_hover || m_active) ? H / 3 : H - H / 3;
    FillGradient(p, QRect(0, 0, W, split), color(0), color(1), Qt::Vertical);
    FillGradient(p, QRect(0, split, W, H - split), color(2), color(3), Qt::Vertical);
    p.restore();

    p.setPen(QPen(m_tabColors.Get(frame), 0));
    p.drawPolyline(QPolygon({QPoint(0, H - 1), QPoint(3, H - 4), QPoint(3, 3), QPoint(6, 0), QPoint(W - 7, 0),
                             QPoint(W - 4, 3), QPoint(W - 4, H - 4), QPoint(W - 1, H - 1)}));
    // The active tab gets a second line one pixel to the right of its outline and no line along
    // its base, so it looks open there; the others are closed off with m_lineColor.
    if (m_active) {
        p.setPen(QPen(ColorAdjustLuma(m_color, -40), 0));
        p.drawPolyline(QPolygon({QPoint(W - 6, 0), QPoint(W - 3, 3), QPoint(W - 3, H - 4), QPoint(W, H - 1)}));
    } else {
        p.setPen(QPen(m_lineColor, 0));
        p.drawLine(0, H - 1, W, H - 1);
    }
    p.restore();

    if (!m_symbol.isNull())
        p.drawPixmap(6, (H - m_symbol.height()) / 2, m_symbol);
    if (!m_caption.isEmpty()) {
        QFont f = font();
        f.setBold(m_active);
        p.setFont(f);
        // The symbol starts at 6, so one of 16 pixels ends at 22 and the caption starts at 26.
        // Without a symbol the caption starts at 10.
        const int x = m_symbol.width() + 10;
        DrawTextLine(p, QRect(x, 0, W - x, H), m_caption, Qt::AlignLeft, false, m_tabColors.Get(text), false);
    }
}

// ---- TZorvDevScrollButton

TZorvDevScrollButton::TZorvDevScrollButton(TScrollButtonStyle style, QWidget* parent) : QWidget(parent), m_style(style)
{
    resize(12, 23);
    // Keeps the button out of sight when the strip is shown, until ScrollTimer finds that tabs run
    // past an edge.
    hide();
}

void TZorvDevScrollButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void TZorvDevScrollButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void TZorvDevScrollButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
    if (OnPress)
        OnPress();
}

void TZorvDevScrollButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A held button keeps m_pressed when the mouse leaves, and Qt sends it the release even from
    // outside, so there is no check of the position here.
    m_pressed = false;
    update();
    if (OnRelease)
        OnRelease();
}

void TZorvDevScrollButton::paintEvent(QPaintEvent*)
{
    QColor top1 = Rgb(0xEAEEEE), top2 = Rgb(0xCBD7D9), bottom1 = Rgb(0xBFCED1), bottom2 = Rgb(0xDEE5E6);
    QColor outline = Rgb(0x6F8484);
    if (m_pressed && m_hover) {
        top1 = Rgb(0x9FB4BB), top2 = Rgb(0xBBC9CE), bottom1 = Rgb(0xBFCDD1), bottom2 = Rgb(0xDDE5E7);
    } else if (m_hover) {
        top1 = Rgb(0xEFF2F2), top2 = Rgb(0xDBE3E4), bottom1 = Rgb(0xCFDADD), bottom2 = Rgb(0xEAEEEF);
        outline = Rgb(0x7A8F8F);
    }
    const int W = width();
    const int H = height();
    QPainter p(this);
    FillGradient(p, QRect(0, 0, W, H / 2), top1, top2, Qt::Vertical);
    // The lower half takes the odd row: a height of 23 gives 11 rows above and 12 below.
    FillGradient(p, QRect(0, H / 2, W, H - H / 2), bottom1, bottom2, Qt::Vertical);
    p.setPen(QPen(outline, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(0, 0, W - 1, H - 1), 1, 1);

    const QColor arrow = (m_hover && !m_pressed) ? Rgb(0x4A565D) : Rgb(0x5D6A72);
    const int cx = W / 2;
    const int cy = H / 2;
    const QPolygon triangle = m_style == sbsLeft
                                  ? QPolygon({QPoint(cx + 2, cy - 4), QPoint(cx - 2, cy), QPoint(cx + 2, cy + 4)})
                                  : QPolygon({QPoint(cx - 2, cy - 4), QPoint(cx - 2, cy + 4), QPoint(cx + 2, cy)});
    p.setPen(QPen(arrow, 0));
    p.setBrush(arrow);
    p.drawPolygon(triangle);
}
