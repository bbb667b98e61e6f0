/*
 * Supplies the colours and drawing steps from which the panels paint their bars, buttons, edges
 * and text. The functions keep no state between calls and work on the caller's painter. Where they
 * change its pen, brush, clip or hints, they do so between save and restore, so the caller's
 * settings come back. Larger shapes are built from smaller ones: FillOutlined ends in DrawOutline,
 * and DrawFrameGlyph uses both DrawOutline and FillTriangle.
 */
#include "components/panels/panel_painting.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>

QColor SystemColor(SysColor which)
{
    // Read afresh on each call, so a changed application palette shows at the next paint.
    const QPalette pal = QApplication::palette();
    switch (which) {
    case SysColor::ActiveCaption:
        // No palette role carries a caption colour; this is the usual desktop value.
        return QColor(0x99, 0xB4, 0xD1);
    case SysColor::Highlight:
        return pal.color(QPalette::Active, QPalette::Highlight);
    case SysColor::BtnFace:
        return pal.color(QPalette::Active, QPalette::Button);
    case SysColor::BtnText:
        return pal.color(QPalette::Active, QPalette::ButtonText);
    case SysColor::BtnHighlight:
        return pal.color(QPalette::Active, QPalette::Light);
    case SysColor::BtnShadow:
        return pal.color(QPalette::Active, QPalette::Mid);
    case SysColor::GrayText:
        return pal.color(QPalette::Disabled, QPalette::WindowText);
    case SysColor::WindowText:
        return pal.color(QPalette::Active, QPalette::WindowText);
    }
    return Qt::black;
}

QColor BlendColors(const QColor& a, const QColor& b)
{
    // 0 and 255 give 127. The alpha of both colours is dropped and the result is opaque.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QColor ColorAdjustLuma(const QColor& color, int perThousand)
{
    float h = 0, s = 0, l = 0, alpha = 0;
    color.toHsl().getHslF(&h, &s, &l, &alpha);
    // An adjustment of 200 lifts a luminance of 0.5 to 0.7; 0.9 would pass the end of the range
    // and is held at 1.0.
    l = std::clamp(l + perThousand / 1000.0f, 0.0f, 1.0f);
    // Greys report a hue of -1. They have no saturation, so putting 0 in its place leaves the
    // colour as it is.
    return QColor::fromHslF(h < 0 ? 0 : h, s, l).toRgb();
}

void FillGradient(QPainter& p, const QRect& r, const QColor& from, const QColor& to, Qt::Orientation orientation)
{
    if (r.isEmpty())
        return;
    // The end lies one past the last pixel, since QRect::bottom() is top + height - 1: top 10 and
    // height 20 end at 30, not 29.
    const QPointF end =
        orientation == Qt::Vertical ? QPointF(r.left(), r.top() + r.height()) : QPointF(r.left() + r.width(), r.top());
    QLinearGradient gradient(r.topLeft(), end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(r, gradient);
}

void DrawOutline(QPainter& p, const QRect& r, const QColor& pen, bool rounded)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    p.save();
    // Width 0 makes the pen cosmetic: one pixel wide whatever the painter's scale.
    p.setPen(QPen(pen, 0));
    p.setBrush(Qt::NoBrush);
    // An aliased cosmetic rectangle covers width + 1 pixels; take one off to stay inside.
    const QRect inner = r.adjusted(0, 0, -1, -1);
    if (rounded)
        p.drawRoundedRect(inner, 3, 3);
    else
        p.drawRect(inner);
    p.restore();
}

void FillOutlined(QPainter& p, const QRect& r, const QColor& pen, const QColor& fill, bool rounded)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    p.save();
    // The rounded fill needs a brush, since fillRect would also colour the corners outside the
    // curve. The outline comes last in both cases, because the fill reaches under it.
    if (rounded) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
    } else {
        p.fillRect(r, fill);
    }
    p.restore();
    DrawOutline(p, r, pen, rounded);
}

namespace {

void FillTriangle(QPainter& p, const QPolygon& triangle, const QColor& color)
{
    p.save();
    // The pen has the colour of the fill, so the edge pixels belong to the triangle too.
    p.setPen(QPen(color, 0));
    p.setBrush(color);
    p.drawPolygon(triangle);
    p.restore();
}

} // namespace

void DrawFrameGlyph(QPainter& p, const QRect& r, FrameGlyph glyph, const QColor& color)
{
    const int side = std::min(r.width(), r.height());
    if (side < 4)
        return;
    // The glyph takes about half of the box, centred, with a stroke that grows with it.
    int g = std::max(5, side / 2);
    // An odd size has a true middle pixel, which keeps the arrows symmetrical. A box of 16 gives 8
    // and then 7, a box of 20 gives 10 and then 9; the lower limit of 5 can exceed a box of 4.
    if (g % 2 == 0)
        --g;
    const int x = r.left() + (r.width() - g) / 2;
    const int y = r.top() + (r.height() - g) / 2;
    const int stroke = side >= 18 ? 2 : 1;
    const QRect box(x, y, g, g);
    const QPoint c = box.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (glyph) {
    case FrameGlyph::Close: {
        // The cross is made of diagonals, which would look stepped without antialiasing.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(color, stroke * 0.9, Qt::SolidLine, Qt::FlatCap));
        const QRectF f = QRectF(box).adjusted(0.5, 0.5, 0.5, 0.5);
        p.drawLine(f.topLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomLeft());
        break;
    }
    case FrameGlyph::Help: {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(std::max(8, g + 3));
        p.setFont(font);
        p.setPen(color);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case FrameGlyph::Minimize:
        p.fillRect(QRect(box.left(), box.bottom() - stroke + 1, g, stroke), color);
        break;
    case FrameGlyph::Maximize:
        p.fillRect(QRect(box.left(), box.top(), g, stroke + 1), color);
        DrawOutline(p, box, color, false);
        break;
    case FrameGlyph::Restore: {
        // Each window takes about two thirds of the glyph: for g = 9 both are 7 wide, and the back
        // one sits 2 pixels further right and higher.
        const int w = g * 2 / 3 + 1;
        const QRect back(box.right() - w + 1, box.top(), w, w);
        const QRect front(box.left(), box.bottom() - w + 1, w, w);
        // The front window hides the part of the back one it covers.
        p.save();
        p.setClipRegion(QRegion(r).subtracted(QRegion(front)), Qt::IntersectClip);
        p.fillRect(QRect(back.left(), back.top(), w, 2), color);
        DrawOutline(p, back, color, false);
        // The clip must go before the front window is drawn, as it excludes exactly that area.
        p.restore();
        p.fillRect(QRect(front.left(), front.top(), w, 2), color);
        DrawOutline(p, front, color, false);
        break;
    }
    case FrameGlyph::ScrollLeft:
    case FrameGlyph::ScrollRight:
    case FrameGlyph::ScrollUp:
    case FrameGlyph::ScrollDown: {
        // A solid triangle, half as deep as it is long.
        const int h = (g + 1) / 2;
        // The depth runs from -d to +d around the centre: g = 7 gives h = 4 and d = 2, a triangle
        // 9 pixels long and 5 deep.
        const int d = (h + 1) / 2;
        QPolygon triangle;
        if (glyph == FrameGlyph::ScrollLeft)
            triangle << QPoint(c.x() - d, c.y()) << QPoint(c.x() + d, c.y() - h) << QPoint(c.x() + d, c.y() + h);
        else if (glyph == FrameGlyph::ScrollRight)
            triangle << QPoint(c.x() + d, c.y()) << QPoint(c.x() - d, c.y() - h) << QPoint(c.x() - d, c.y() + h);
        else if (glyph == FrameGlyph::ScrollUp)
            triangle << QPoint(c.x(), c.y() - d) << QPoint(c.x() - h, c.y() + d) << QPoint(c.x() + h, c.y() + d);
        else
            triangle << QPoint(c.x(), c.y() + d) << QPoint(c.x() - h, c.y() - d) << QPoint(c.x() + h, c.y() - d);
        FillTriangle(p, triangle, color);
        break;
    }
    }
    p.restore();
}

// Drops one character at a time from the end until the rest fits with the dots. Trimming closes
// the gap before them, so "Page one" cut after the space becomes "Page...". If nothing fits, the
// bare dots come back even when they are wider than `width`, so a caller has to clip.
QString ElideText(const QFontMetrics& fm, const QString& text, int width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty()) {
        cut.chop(1);
        const QString candidate = cut.trimmed() + dots;
        if (fm.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return dots;
}

void DrawTextLine(QPainter& p, const QRect& r, const QString& text, Qt::Alignment horizontal, bool ellipsis,
                  const QColor& color, bool mnemonic)
{
    if (text.isEmpty() || r.width() <= 0)
        return;
    const QFontMetrics fm(p.font());
    QString shown = text;
    // Only the horizontal part of the caller's alignment counts; a vertical flag in it is masked
    // out.
    int flags = Qt::TextSingleLine | Qt::AlignVCenter | int(horizontal & Qt::AlignHorizontal_Mask);
    if (mnemonic) {
        // "&&" is a literal ampersand, "&x" underlines x.
        QString plain = text;
        // Double ampersands are parked as a control character so that removing the single ones
        // spares them: "A && &B" is measured as "A & B".
        plain.replace(QLatin1String("&&"), QString(QChar(0x1)));
        plain.remove(QLatin1Char('&'));
        plain.replace(QChar(0x1), QLatin1Char('&'));
        if (ellipsis && fm.horizontalAdvance(plain) > r.width()) {
            // The shortened text has lost its markers, so it is drawn without the mnemonic flag;
            // otherwise a literal ampersand in it would be taken for a marker.
            shown = ElideText(fm, plain, r.width());
        } else {
            // Here the original text with its markers is drawn, and Qt resolves them.
            flags |= Qt::TextShowMnemonic;
        }
    } else if (ellipsis) {
        shown = ElideText(fm, text, r.width());
    }
    p.save();
    p.setPen(color);
    // Text without ellipsis, or the bare dots, can be wider than the rectangle. Intersecting keeps
    // a clip that the caller has set.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, flags, shown);
    p.restore();
}

void DrawFocusRect(QPainter& p, const QRect& r)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    p.save();
    QPen pen(SystemColor(SysColor::WindowText), 0, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void DrawEdge(QPainter& p, const QRect& r, EdgeKind kind)
{
    // Two nested bevels need two pixels on each side, hence at least four.
    if (r.width() < 4 || r.height() < 4)
        return;
    const QColor light = SystemColor(SysColor::BtnHighlight);
    const QColor face = BlendColors(SystemColor(SysColor::BtnFace), light);
    const QColor shadow = SystemColor(SysColor::BtnShadow);
    const QColor dark = shadow.darker(150);
    const bool raised = kind == EdgeKind::Raised;
    // The second colour is drawn later and so owns the bottom-left and top-right corners, where
    // the lines meet.
    auto bevel = [&p](const QRect& b, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(QPen(topLeft, 0));
        p.drawLine(b.left(), b.bottom(), b.left(), b.top());
        p.drawLine(b.left(), b.top(), b.right(), b.top());
        p.setPen(QPen(bottomRight, 0));
        p.drawLine(b.left(), b.bottom(), b.right(), b.bottom());
        p.drawLine(b.right(), b.bottom(), b.right(), b.top());
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect outer = r.adjusted(0, 0, -1, -1);
    // Raised has the lighter pair at the top left and the darker at the bottom right; sunken turns
    // this round, which makes the light seem to come from the top left in both.
    if (raised) {
        bevel(outer, face, dark);
        bevel(Shrink(outer, 1), light, shadow);
    } else {
        bevel(outer, shadow, light);
        bevel(Shrink(outer, 1), dark, face);
    }
    p.restore();
}

PanelFontStyles FontStylesOf(const QFont& font)
{
    PanelFontStyles styles;
    // QFont counts every weight above Medium as bold, so a DemiBold font passed through here and
    // WithFontStyles comes back as Bold.
    if (font.bold())
        styles |= PanelFontStyle::Bold;
    if (font.italic())
        styles |= PanelFontStyle::Italic;
    if (font.underline())
        styles |= PanelFontStyle::Underline;
    if (font.strikeOut())
        styles |= PanelFontStyle::StrikeOut;
    return styles;
}

// Works on its own copy of the font. Styles missing from the set are switched off, not left as
// they were, while family and size stay.
QFont WithFontStyles(QFont font, PanelFontStyles styles)
{
    font.setBold(styles.testFlag(PanelFontStyle::Bold));
    font.setItalic(styles.testFlag(PanelFontStyle::Italic));
    font.setUnderline(styles.testFlag(PanelFontStyle::Underline));
    font.setStrikeOut(styles.testFlag(PanelFontStyle::StrikeOut));
    return font;
}
