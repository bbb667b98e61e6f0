// Painting of the page container's header and footer.
#include <QPainter>

#include "components/panels/panel_control.h"
#include "components/panels/panel_image_list.h"
#include "components/panels/panel_painting.h"

namespace {

// The switch has no default, so a compiler can warn about an enumerator left out; the last return
// only serves values outside the enum.
FrameGlyph GlyphOf(TZorvDevPCHButton button)
{
    switch (button) {
    case hbsHelp:
        return FrameGlyph::Help;
    case hbsClose:
        return FrameGlyph::Close;
    case hbsMinimize:
        return FrameGlyph::Minimize;
    case hbsMaximize:
        return FrameGlyph::Maximize;
    case hbsRestore:
        return FrameGlyph::Restore;
    }
    return FrameGlyph::Close;
}

} // namespace

// A disabled control averages its text with mid grey: black text becomes 0x40 per channel, (0 +
// 0x80) / 2.
QColor TZorvDevPanelControl::TextColor() const
{
    const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
    return isEnabled() ? text : BlendColors(text, QColor(0x80, 0x80, 0x80));
}

// The active page brings its own header colour; without a page the footer colour stands in, so the
// two bars match. Hot tracking then moves the result halfway to the highlight colour.
QColor TZorvDevPanelControl::HeaderColor() const
{
    const TZorvDevPCPanel* page = ActivePanel();
    QColor color = page ? page->HeaderColor() : m_footerOptions.Color();
    if (m_headerOptions.HotTrack() && m_overHeader)
        color = BlendColors(color, SystemColor(SysColor::Highlight));
    return color;
}

QColor TZorvDevPanelControl::FooterColor() const
{
    QColor color = m_footerOptions.Color();
    if (m_footerOptions.HotTrack() && m_overFooter)
        color = BlendColors(color, SystemColor(SysColor::Highlight));
    return color;
}

// FillGradient puts its first colour at the top or left. The bottom-up and right-to-left cases
// therefore pass the window colour first, which leaves `area` at the side where the named
// direction starts.
void TZorvDevPanelControl::PaintBackground(QPainter& p, const QRect& r, const TZorvDevBarOptions& o,
                                           const QColor& area) const
{
    const QColor control = palette().color(QPalette::Window);
    switch (o.Gradient()) {
    case grdNone:
        p.fillRect(r, area);
        break;
    case grdTopDown:
        FillGradient(p, r, area, control, Qt::Vertical);
        break;
    case grdBottomUp:
        FillGradient(p, r, control, area, Qt::Vertical);
        break;
    case grdLeftToRight:
        FillGradient(p, r, area, control, Qt::Horizontal);
        break;
    case grdRightToLeft:
        FillGradient(p, r, control, area, Qt::Horizontal);
        break;
    }
}

void TZorvDevPanelControl::PaintAreaFrame(QPainter& p, const QRect& r, const TZorvDevBarOptions& o,
                                          const QColor& area) const
{
    // With neither option set the outline is still drawn, but in the colour of the area. For an
    // area of 200, text of 0 and a window of 240 per channel, framed and shaded gives 100, framed
    // alone 0, shaded alone 220.
    QColor color = area;
    if (o.Framed() && o.Shaded())
        color = BlendColors(area, TextColor());
    else if (o.Framed())
        color = TextColor();
    else if (o.Shaded())
        color = BlendColors(area, palette().color(QPalette::Window));
    DrawOutline(p, r, color, o.Rounded());
}

void TZorvDevPanelControl::PaintButtonState(QPainter& p, const QRect& r, bool hover, bool pressed,
                                            const TZorvDevBarOptions& o, const QColor& area,
                                            const QColor& pressedFill) const
{
    // A button at rest gets nothing, so the bar's background shows through. Pressed wins over
    // hover, because its fill comes with the same outline.
    if (!hover && !pressed)
        return;
    const QColor outline =
        o.Framed() ? BlendColors(area, TextColor()) : BlendColors(area, palette().color(QPalette::Window));
    if (pressed)
        FillOutlined(p, r, outline, pressedFill, o.BtnRounded());
    else
        DrawOutline(p, r, outline, o.BtnRounded());
}

void TZorvDevPanelControl::paintEvent(QPaintEvent*)
{
    // Qt composes the picture in the backing store and shows it in one step.
    QPainter p(this);
    // An empty rectangle means that the bar takes no space, so its painting is skipped.
    if (!m_headerRect.isEmpty())
        PaintHeader(p);
    if (!m_footerRect.isEmpty())
        PaintFooter(p);
}

void TZorvDevPanelControl::PaintHeader(QPainter& p)
{
    const TZorvDevHeaderOptions& o = m_headerOptions;
    const QColor area = HeaderColor();
    const QColor text = TextColor();
    const QColor control = palette().color(QPalette::Window);
    // The nested blend goes only a quarter of the way to the window colour: area 100 and window
    // 200 give 125, where the footer's single blend gives 150.
    const QColor pressedFill = BlendColors(area, BlendColors(area, control));
    const bool hoverOn = o.BtnHover() && m_overHeader;

    PaintBackground(p, m_headerRect, o, area);
    // The rectangles decide which buttons appear, not the Buttons() option, which is not read
    // here; a button without a rectangle is passed over.
    for (TZorvDevPCHButton button : {hbsHelp, hbsClose, hbsMinimize, hbsMaximize, hbsRestore}) {
        const QRect r = m_buttonRects[button];
        if (r.isEmpty())
            continue;
        PaintButtonState(p, r, hoverOn && r.contains(m_mousePos), Pressed(r), o, area, pressedFill);
        DrawFrameGlyph(p, r, GlyphOf(button), text);
    }

    // A copy, because its left edge moves past the image below while the focus rectangle still
    // needs the full m_captionRect.
    QRect caption = m_captionRect;
    if (o.ShowTextClick() && Pressed(caption))
        PaintButtonState(p, caption, false, true, o, area, pressedFill);
    const TZorvDevPCPanel* page = ActivePanel();
    if (m_images && !caption.isEmpty()) {
        // The square is set aside as soon as there is an image list, even if this page has no
        // image, so captions start at the same place on every page.
        const QRect square(caption.left(), caption.top(), caption.height(), caption.height());
        if (page && m_images->HasImage(page->ImageIndex())) {
            const QPixmap image = m_images->Image(page->ImageIndex());
            QSize size = image.size();
            // Only larger images are scaled, keeping their proportions: 32 x 16 in a square of 20
            // becomes 20 x 10. Smaller ones keep their size and are centred.
            if (size.width() > square.width() || size.height() > square.height())
                size.scale(square.size(), Qt::KeepAspectRatio);
            QRect placed(QPoint(), size);
            placed.moveCenter(square.center());
            p.drawPixmap(placed, image);
        }
        caption.setLeft(square.right() + 1);
    }
    p.setFont(font());
    DrawTextLine(p, Shrink(caption, 2), page ? page->Caption() : m_caption, o.Alignment(), o.Ellipsis(), text);

    // The frame follows the background and the buttons, which would otherwise paint over it.
    PaintAreaFrame(p, m_headerRect, o, area);
    if (o.FocusRect() && page && page->hasFocus())
        DrawFocusRect(p, m_captionRect);
}

void TZorvDevPanelControl::PaintFooter(QPainter& p)
{
    const TZorvDevFooterOptions& o = m_footerOptions;
    const QColor area = FooterColor();
    const QColor text = TextColor();
    const QColor control = palette().color(QPalette::Window);
    const QColor highlight = SystemColor(SysColor::Highlight);
    const QColor pressedFill = BlendColors(area, control);
    const bool hoverOn = o.BtnHover() && m_overFooter;

    PaintBackground(p, m_footerRect, o, area);
    // Both arrows use the same hover and press rules as the page buttons below; an arrow with an
    // empty rectangle is left out.
    const auto arrow = [&](const QRect& r, FrameGlyph glyph) {
        if (r.isEmpty())
            return;
        PaintButtonState(p, r, hoverOn && r.contains(m_mousePos), Pressed(r), o, area, pressedFill);
        DrawFrameGlyph(p, r, glyph, text);
    };
    arrow(m_leftArrowRect, FrameGlyph::ScrollLeft);
    arrow(m_rightArrowRect, FrameGlyph::ScrollRight);

    p.setFont(font());
    for (int i = 0; i < PanelCount(); ++i) {
        const TZorvDevPCPanel* page = m_panels.at(i);
        const QRect r = page->m_buttonRect;
        if (r.isEmpty())
            continue;
        // The active fill goes first so that the state can lie on top: a press covers it, while
        // hovering only replaces its outline.
        if (i == m_activeIndex)
            FillOutlined(p, r, BlendColors(highlight, BlendColors(text, area)),
                         BlendColors(highlight, BlendColors(control, area)), o.BtnRounded());
        PaintButtonState(p, r, hoverOn && r.contains(m_mousePos), Pressed(r), o, area, pressedFill);
        // An image takes the place of the numbered box, hence the continue. It is centred at its
        // own size and, unlike in the header, not scaled down.
        if (m_images && m_images->HasImage(page->ImageIndex())) {
            const QPixmap image = m_images->Image(page->ImageIndex());
            QRect placed(QPoint(), image.size());
            placed.moveCenter(r.center());
            p.drawPixmap(placed, image);
            continue;
        }
        const QRect inner = Shrink(r, 2);
        // Half of the fill is the page's header colour, a quarter each the bar and the window:
        // area 100, window 200 and header 50 give (150 + 50) / 2 = 100.
        const QColor fill = BlendColors(BlendColors(area, control), page->HeaderColor());
        FillOutlined(p, inner, BlendColors(text, fill), fill, o.BtnRounded());
        // Page numbers start at 1 while the index starts at 0.
        DrawTextLine(p, inner, QString::number(i + 1), Qt::AlignHCenter, false, text, false);
    }

    PaintAreaFrame(p, m_footerRect, o, area);
}
