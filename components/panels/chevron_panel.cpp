/*
 * Measures and paints the title bar of a collapsible panel: a chevron button at one end, the
 * caption beside it, and an optional frame around the client area. Expanding, mouse handling and
 * size limits come from CollapsiblePanel, which calls MeasureTitle and UpdateClientArea back when
 * caption, font or state change. MeasureTitle hands its results to SetTitleMetrics, and painting
 * later relies on the title height stored there.
 */
#include "components/panels/chevron_panel.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "components/panels/panel_fonts.h"

TZorvDevCustomChevronPanel::TZorvDevCustomChevronPanel(QWidget* parent)
    : CollapsiblePanel(parent, 180), m_buttonColor(SystemColor(SysColor::BtnFace)),
      m_symbolColor(SystemColor(SysColor::BtnText)), m_hoverColor(SystemColor(SysColor::BtnHighlight)),
      m_fontHoverColor(palette().color(QPalette::WindowText)), m_fontHoverStyle(FontStylesOf(font()))
{
    setFocusPolicy(Qt::ClickFocus);
    // Has to run in this constructor, as a virtual call from the base constructor would not reach
    // this class. It also sets the size limits before the resize below.
    MeasureTitle();
    resize(180, 180);
}

void TZorvDevCustomChevronPanel::SetClientFrame(TZorvDevFrameCut frame)
{
    m_clientFrame = frame;
    UpdateClientArea();
    // The frame lies outside the title, so the whole panel is repainted here and not just the
    // title.
    update();
}

void TZorvDevCustomChevronPanel::SetChevronStyle(TZorvDevChevronStyle style)
{
    m_chevronStyle = style;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetChevronButtonColor(const QColor& color)
{
    m_buttonColor = color;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetChevronSymbolColor(const QColor& color)
{
    m_symbolColor = color;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetChevronHoverColor(const QColor& color)
{
    m_hoverColor = color;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetFontHoverColor(const QColor& color)
{
    m_fontHoverColor = color;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetFontHoverStyle(PanelFontStyles styles)
{
    m_fontHoverStyle = styles;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetTitleEllipsis(bool on)
{
    m_titleEllipsis = on;
    // The ellipsis setting decides the minimum width, so the title is measured again before it is
    // redrawn.
    MeasureTitle();
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetTitleFocusRect(bool on)
{
    m_titleFocusRect = on;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    InvalidateTitle();
}

void TZorvDevCustomChevronPanel::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // Makes Qt fill the panel with the Window colour before paintEvent, which draws no background
    // of its own.
    setAutoFillBackground(true);
}

void TZorvDevCustomChevronPanel::UpdateClientArea()
{
    const int frame = m_clientFrame == bvNone ? 0 : 2;
    // The margins keep a layout clear of title and frame. With a title of 21 and a frame, the
    // expanded top margin is 21 + 1 + 2 = 24 and the other sides get 2. The single pixel is the
    // gap between title and frame that paintEvent leaves as well.
    setContentsMargins(frame, TitleHeight() + (Expanded() ? 1 : 0) + frame, frame, frame);
}

void TZorvDevCustomChevronPanel::MeasureTitle()
{
    const QFontMetrics fm(font());
    QString plain = Caption();
    plain.remove(QLatin1Char('&'));
    // A font height of 16 gives 24; a height of 12 would give 20 and is raised to 21.
    const int titleHeight = std::max(fm.height() + 8, 21);
    // With the ellipsis on, the panel may shrink until one letter and the dots are left; otherwise
    // the whole caption must fit.
    const int captionWidth =
        m_titleEllipsis ? fm.horizontalAdvance(QStringLiteral("X...")) : fm.horizontalAdvance(plain);
    // The minimum width is the caption, 4 pixels on each side of it, and a square button as wide
    // as the title is high: 60 + 8 + 24 = 92.
    SetTitleMetrics(titleHeight, captionWidth + 8 + titleHeight);
}

void TZorvDevCustomChevronPanel::keyPressEvent(QKeyEvent* event)
{
    // Space toggles only without Shift, Ctrl, Alt or the like; the keypad flag is tolerated. Other
    // keys go on to the base class.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        Toggle();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TZorvDevCustomChevronPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor background = palette().color(QPalette::Window);
    QColor symbol = m_symbolColor;
    QColor button = m_buttonColor;
    QColor text = palette().color(QPalette::WindowText);
    QFont textFont = font();
    if (TitleHovered()) {
        button = BlendColors(button, m_hoverColor);
        if (m_chevronStyle == cstSimple)
            symbol = BlendColors(symbol, m_hoverColor);
        text = m_fontHoverColor;
        textFont = WithFontStyles(textFont, m_fontHoverStyle);
    }
    // Comes after the hover colours, so a disabled panel ends up with grey text even under the
    // mouse.
    if (!isEnabled()) {
        const QColor gray(192, 192, 192);
        symbol = BlendColors(symbol, gray);
        button = BlendColors(button, gray);
        text = SystemColor(SysColor::GrayText);
    }

    // The title shows what lies behind it; only the caption and the button are drawn.
    const int th = TitleHeight();
    // Anything other than AlignLeft, centring included, puts the button at the left edge.
    const bool buttonLeft = !(m_alignment & Qt::AlignLeft);
    const QRect square = buttonLeft ? QRect(0, 0, th, th) : QRect(width() - th, 0, th, th);
    const QRect caption = Shrink(buttonLeft ? QRect(th, 0, width() - th, th) : QRect(0, 0, width() - th, th), 4);

    p.setFont(textFont);
    DrawTextLine(p, caption, Caption(), buttonLeft ? Qt::AlignLeft : Qt::AlignRight, m_titleEllipsis, text);
    if (hasFocus() && m_titleFocusRect)
        DrawFocusRect(p, Shrink(caption, -2));

    if (m_chevronStyle == cstSimple) {
        QFont glyphFont = FormFont(QStringLiteral("Tahoma"), 8);
        // The glyph scales with the title height instead of keeping the 8-point size of the font.
        glyphFont.setPixelSize(square.width() + 1);
        p.save();
        p.setFont(glyphFont);
        p.setPen(symbol);
        // The origin moves to the middle of the button, so the rotation turns the glyph in place.
        p.translate(QRectF(square).center());
        p.rotate(-90); // the glyph stands upright, pointing up when expanded
        // Twice the size of the button and centred on the origin, which leaves the glyph room
        // while AlignCenter keeps it in the middle.
        const QRectF box(-square.width(), -square.height(), 2.0 * square.width(), 2.0 * square.height());
        // Turned a quarter counterclockwise, the right-pointing sign points up and the
        // left-pointing one down.
        p.drawText(box, Qt::AlignCenter, Expanded() ? QStringLiteral("\u00BB") : QStringLiteral("\u00AB"));
        p.restore();
    } else {
        PaintChevronIcon(p, square, background, symbol, button);
    }

    if (Expanded() && m_clientFrame != bvNone)
        DrawEdge(p, QRect(0, th + 1, width(), height() - th - 1),
                 m_clientFrame == bvRaised ? EdgeKind::Raised : EdgeKind::Sunken);
}

void TZorvDevCustomChevronPanel::PaintChevronIcon(QPainter& p, const QRect& square, const QColor& background,
                                                  const QColor& symbol, const QColor& button) const
{
    // The three shades build on each other: c mixes the symbol colour into the background, d mixes
    // c into it again, and g mixes c into the button colour.
    const QColor c = BlendColors(background, BlendColors(background, symbol));
    const QColor d = BlendColors(background, BlendColors(background, c));
    const QColor g = BlendColors(button, BlendColors(button, c));
    const struct {
        int grow;
        QColor pen;
        QColor fill;
    } rings[] = {
        {1, BlendColors(background, d), d},
        {0, BlendColors(d, c), c},
        {-1, BlendColors(c, g), g},
        {-2, BlendColors(g, button), button},
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The discs go from largest to smallest, each covering the middle of the one before, so just a
    // thin ring of the outer ones remains. Another order would hide the smaller discs.
    for (const auto& ring : rings) {
        // The half pixel puts the one-pixel outline on pixel centres, where antialiasing keeps it
        // sharp.
        const QRectF r = QRectF(Shrink(square, -ring.grow)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ring.pen, 1));
        p.setBrush(ring.fill);
        p.drawEllipse(r);
    }
    const int h = square.height();
    const int w = square.width();
    const int mx = square.left() + w / 2;
    // For a 24-pixel button at 0,0 this gives mx = 12, y1 = 9 and y2 = 15, with the arms reaching
    // out to x = 7 and x = 17. Expanded, the tip is at y1 and points up; collapsed, it is at y2
    // and points down.
    const int y1 = square.top() + h / 2 - h / 6 + 1;
    const int y2 = square.top() + h / 2 + h / 6 - 1;
    p.setPen(QPen(symbol, 2, Qt::SolidLine, Qt::RoundCap));
    if (Expanded()) {
        p.drawLine(mx - w / 6 - 1, y2, mx, y1);
        p.drawLine(mx + w / 6 + 1, y2, mx, y1);
    } else {
        p.drawLine(mx - w / 6 - 1, y1, mx, y2);
        p.drawLine(mx + w / 6 + 1, y1, mx, y2);
    }
    p.restore();
}

// ---- TZorvDevChevronPanel

TZorvDevChevronPanel::TZorvDevChevronPanel(QWidget* parent) : TZorvDevCustomChevronPanel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // DoExpand sets the state without calling OnExpand. The base constructor has measured the
    // title by now, which the size limits depend on.
    DoExpand();
}
