/*
 * Draws and measures the title bar of a collapsible container, and adds a variant that can lock
 * its state, show list images and be dragged by the title. MeasureTitle turns font, caption, style
 * and symbols into a title height and minimum width for CollapsiblePanel. LayoutTitle cuts the
 * title rectangle into boxes that painting, DisplayedCaption and UserSymbolRect share. A setter
 * that changes the room the title needs runs MeasureTitle first; one that changes only its look
 * just repaints.
 */
#include "components/panels/drop_down_panel.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include "components/panels/panel_painting.h"

TZorvDevCustomDropDownPanel::TZorvDevCustomDropDownPanel(QWidget* parent)
    : CollapsiblePanel(parent, 192), m_titleColor(SystemColor(SysColor::ActiveCaption))
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    MeasureTitle();
    resize(192, 192); // collapsed, this gives 192 x TitleHeight
}

void TZorvDevCustomDropDownPanel::SetAlignment(Qt::Alignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::SetTitleColor(const QColor& color)
{
    if (m_titleColor == color)
        return;
    m_titleColor = color;
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::SetTitleStyle(const ZorvDevDDPTitleStyles& style)
{
    if (m_titleStyle == style)
        return;
    m_titleStyle = style;
    // Bold titles and the ellipsis change what the title needs.
    MeasureTitle();
    Invalidate();
}

void TZorvDevCustomDropDownPanel::SetTitleGradient(ZorvDevDDPTitleGradient gradient)
{
    if (m_titleGradient == gradient)
        return;
    m_titleGradient = gradient;
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::SetExpandSymbol(ZorvDevDDPExpandSymbol symbol)
{
    if (m_expandSymbol == symbol)
        return;
    m_expandSymbol = symbol;
    MeasureTitle();
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::SetUserSymbol(ZorvDevDDPUserSymbol symbol)
{
    if (m_userSymbol == symbol)
        return;
    m_userSymbol = symbol;
    MeasureTitle();
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::SetImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    InvalidateTitle();
}

QColor TZorvDevCustomDropDownPanel::Color() const
{
    return palette().color(QPalette::Window);
}

void TZorvDevCustomDropDownPanel::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void TZorvDevCustomDropDownPanel::SetTabStop(bool on)
{
    m_tabStop = on;
    // Without a tab stop the panel still takes the focus by a click.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

// Handlers cannot be compared, so only a change between set and empty re-measures, as the image
// box then appears or goes. Swapping one handler for another just repaints.
void TZorvDevCustomDropDownPanel::SetOnDrawTitleImage(TDrawTitleImageEvent handler)
{
    const bool hadBox = static_cast<bool>(m_onDrawTitleImage);
    m_onDrawTitleImage = std::move(handler);
    if (hadBox != static_cast<bool>(m_onDrawTitleImage))
        MeasureTitle();
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::DoUserSymbolClick()
{
    if (OnUserSymbolClick)
        OnUserSymbolClick(this);
}

// Bold is used even while collapsed, so the measured title has room for the bold caption and keeps
// its size when the panel expands. The drawn font is bold only when expanded.
QFont TZorvDevCustomDropDownPanel::TitleFont() const
{
    QFont f = font();
    if (HasStyle(tsExpandBold))
        f.setBold(true);
    return f;
}

// The image box and each symbol are squares of side t. A font height of 15 gives t = 20 and a
// title height of 24; a plain caption 50 wide with an expand symbol gives 50 + 4 + 20 = 74, so a
// minimum width of 78.
void TZorvDevCustomDropDownPanel::MeasureTitle()
{
    const QFontMetrics fm(TitleFont());
    const int t = std::max(fm.height() + 4, 20);
    QString plain = Caption();
    plain.remove(QLatin1Char('&'));
    int m = (HasStyle(tsEllipsis) ? fm.horizontalAdvance(QStringLiteral("X...")) : fm.horizontalAdvance(plain)) + 4;
    if (m_onDrawTitleImage)
        m += t;
    if (m_expandSymbol != esNone)
        m += t;
    if (m_userSymbol != usNone)
        m += t;
    setContentsMargins(0, t + 4, 0, 0);
    SetTitleMetrics(t + 4, m + 4);
}

// Boxes are cut off in a fixed order: user symbol at the far right, expand symbol beside it, image
// box at the left; the caption gets the rest. With an inner rectangle from x = 2 to 197 and 20
// high, the symbols take 178 to 197 and 158 to 177, the image 2 to 21, leaving 22 to 157. A part
// that is not shown keeps an empty QRect, which callers test.
TZorvDevCustomDropDownPanel::TitleLayout TZorvDevCustomDropDownPanel::LayoutTitle() const
{
    TitleLayout l;
    QRect inner = Shrink(GetTitleRect(), 2);
    const int s = inner.height();
    if (m_userSymbol != usNone) {
        l.userSymbol = QRect(inner.right() - s + 1, inner.top(), s, s);
        inner.setRight(l.userSymbol.left() - 1);
    }
    if (m_expandSymbol != esNone) {
        l.expandSymbol = QRect(inner.right() - s + 1, inner.top(), s, s);
        inner.setRight(l.expandSymbol.left() - 1);
    }
    if (m_onDrawTitleImage) {
        l.imageBox = QRect(inner.left(), inner.top(), s, s);
        inner.setLeft(l.imageBox.right() + 1);
    }
    l.caption = Shrink(inner, 2);
    return l;
}

QRect TZorvDevCustomDropDownPanel::UserSymbolRect() const
{
    return LayoutTitle().userSymbol;
}

QString TZorvDevCustomDropDownPanel::DisplayedCaption() const
{
    QFont f = font();
    f.setBold(Expanded() && HasStyle(tsExpandBold));
    QString plain = Caption();
    plain.remove(QLatin1Char('&'));
    const int width = LayoutTitle().caption.width();
    return HasStyle(tsEllipsis) ? ElideText(QFontMetrics(f), plain, width) : plain;
}

void TZorvDevCustomDropDownPanel::resizeEvent(QResizeEvent* event)
{
    CollapsiblePanel::resizeEvent(event);
    Invalidate();
}

// Toggle is virtual, so a derived class's rules hold for the keyboard too. Accepting the key keeps
// it from travelling on to the parent widget.
void TZorvDevCustomDropDownPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (event->modifiers() & Qt::ControlModifier)
            DoUserSymbolClick();
        else
            Toggle();
        event->accept();
        return;
    }
    CollapsiblePanel::keyPressEvent(event);
}

void TZorvDevCustomDropDownPanel::paintEvent(QPaintEvent*)
{
    // The body is filled with Color by Qt; the title is painted over it.
    QPainter p(this);
    PaintTitle(p);
}

// Paints from back to front, so the frame and the focus rectangle end up on top of the gradient,
// symbols and caption.
void TZorvDevCustomDropDownPanel::PaintTitle(QPainter& p)
{
    const QRect title = GetTitleRect();
    if (title.isEmpty())
        return;
    // Hot tracking needs a tab stop, for the mouse as well as for the focus; after
    // SetTabStop(false) the title keeps its plain colour.
    const bool focused = CanFocus() && m_tabStop && hasFocus();
    QColor cT = m_titleColor;
    if (HasStyle(tsHotTrack) && (focused || (TitleHovered() && CanFocus() && m_tabStop)))
        cT = BlendColors(cT, SystemColor(SysColor::Highlight));
    const QColor cB = Color();
    const QColor cX =
        isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText) : SystemColor(SysColor::GrayText);

    // The outer pixel is left for the frame drawn at the end. The second half takes the odd pixel,
    // so a width of 197 splits into 98 and 99 without a gap.
    const QRect r = Shrink(title, 1);
    const int halfW = r.width() / 2;
    const int halfH = r.height() / 2;
    const QRect left(r.left(), r.top(), halfW, r.height());
    const QRect right(r.left() + halfW, r.top(), r.width() - halfW, r.height());
    const QRect upper(r.left(), r.top(), r.width(), halfH);
    const QRect lower(r.left(), r.top() + halfH, r.width(), r.height() - halfH);
    switch (m_titleGradient) {
    case tgNone:
        p.fillRect(r, cT);
        break;
    case tgLeftToRight:
        FillGradient(p, r, cT, cB, Qt::Horizontal);
        break;
    case tgRightToLeft:
        FillGradient(p, r, cB, cT, Qt::Horizontal);
        break;
    case tgFromCenterHorz:
        FillGradient(p, left, cB, cT, Qt::Horizontal);
        FillGradient(p, right, cT, cB, Qt::Horizontal);
        break;
    case tgInToCenterHorz:
        FillGradient(p, left, cT, cB, Qt::Horizontal);
        FillGradient(p, right, cB, cT, Qt::Horizontal);
        break;
    case tgTopDown:
        FillGradient(p, r, cT, cB, Qt::Vertical);
        break;
    case tgBottomUp:
        FillGradient(p, r, cB, cT, Qt::Vertical);
        break;
    case tgFromCenterVert:
        FillGradient(p, upper, cB, cT, Qt::Vertical);
        FillGradient(p, lower, cT, cB, Qt::Vertical);
        break;
    case tgIntoCenterVert:
        FillGradient(p, upper, cT, cB, Qt::Vertical);
        FillGradient(p, lower, cB, cT, Qt::Vertical);
        break;
    }

    const TitleLayout l = LayoutTitle();
    if (!l.userSymbol.isEmpty()) {
        if (SymbolHovered() && (SymbolPressed() || HasStyle(tsBtnHover))) {
            const QColor outline = HasStyle(tsFramed) ? BlendColors(cT, cX) : BlendColors(cT, cB);
            if (SymbolPressed())
                FillOutlined(p, l.userSymbol, outline, BlendColors(cT, BlendColors(cT, cB)), HasStyle(tsBtnRounded));
            else
                DrawOutline(p, l.userSymbol, outline, HasStyle(tsBtnRounded));
        }
        if (m_userSymbol == usClose)
            DrawFrameGlyph(p, Shrink(l.userSymbol, 1), FrameGlyph::Close, cX);
        else
            DrawFrameGlyph(p, Shrink(l.userSymbol, 2), FrameGlyph::Help, cX);
    }
    if (!l.expandSymbol.isEmpty()) {
        const FrameGlyph glyph = m_expandSymbol == esArrows
                                     ? (Expanded() ? FrameGlyph::ScrollUp : FrameGlyph::ScrollDown)
                                     : (Expanded() ? FrameGlyph::Minimize : FrameGlyph::Maximize);
        DrawFrameGlyph(p, Shrink(l.expandSymbol, 1), glyph, cX);
    }
    if (!l.imageBox.isEmpty() && m_imageIndex >= 0 && m_onDrawTitleImage) {
        const QRect box = Shrink(l.imageBox, -1);
        QPixmap bitmap(box.size());
        bitmap.fill(Qt::transparent); // the title shows through
        m_onDrawTitleImage(this, bitmap, m_imageIndex);
        p.drawPixmap(box.topLeft(), bitmap);
    }

    QFont f = font();
    f.setBold(Expanded() && HasStyle(tsExpandBold));
    p.setFont(f);
    // Only the horizontal part of the alignment counts. In a right-to-left layout left and right
    // swap, so the default AlignLeft is drawn as AlignRight, while centred text stays centred.
    Qt::Alignment align = m_alignment & Qt::AlignHorizontal_Mask;
    if (layoutDirection() == Qt::RightToLeft && !(align & Qt::AlignHCenter))
        align = (align & Qt::AlignRight) ? Qt::AlignLeft : Qt::AlignRight;
    DrawTextLine(p, l.caption, Caption(), align, HasStyle(tsEllipsis), cX);

    // Without framing or shading the outline is drawn in cT, covering the outer pixel that the
    // fill left free.
    QColor frame = cT;
    if (HasStyle(tsFramed) && HasStyle(tsShaded))
        frame = BlendColors(cT, cX);
    else if (HasStyle(tsFramed))
        frame = cX;
    else if (HasStyle(tsShaded))
        frame = BlendColors(cT, cB);
    DrawOutline(p, title, frame, HasStyle(tsRounded));
    if (hasFocus() && HasStyle(tsFocusRect))
        DrawFocusRect(p, Shrink(title, 2));
}

// ---- TZorvDevDropDownPanel

TZorvDevDropDownPanel::TZorvDevDropDownPanel(QWidget* parent) : TZorvDevCustomDropDownPanel(parent)
{
    SetTabStop(false);
    DoExpand();
}

void TZorvDevDropDownPanel::SetImages(PanelImageList* images)
{
    if (FollowImageList(
            this, m_images, images, [this] { ImagesChanged(); }, [this] { SetImages(nullptr); }))
        ImagesChanged();
}

// A list installs a drawing handler and so makes room for the image box; without one both go. The
// lambda tests m_images again because a QPointer turns null when its object is destroyed.
void TZorvDevDropDownPanel::ImagesChanged()
{
    if (m_images)
        SetOnDrawTitleImage([this](QObject* sender, QPixmap& bitmap, int index) {
            if (sender == this && m_images)
                m_images->DrawInto(bitmap, index);
        });
    else
        SetOnDrawTitleImage(nullptr);
}

// The lock stops Expand and Collapse but not DoExpand and DoCollapse, which bypass these
// overrides.
void TZorvDevDropDownPanel::Expand()
{
    if (!m_expandLock)
        TZorvDevCustomDropDownPanel::Expand();
}

void TZorvDevDropDownPanel::Collapse()
{
    if (!m_expandLock)
        TZorvDevCustomDropDownPanel::Collapse();
}

void TZorvDevDropDownPanel::Toggle()
{
    // The release that ends a drag is no click on the title.
    if (!m_dragging)
        TZorvDevCustomDropDownPanel::Toggle();
}

bool TZorvDevDropDownPanel::IsDocked() const
{
    const QWidget* parent = parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<TZorvDevDropDownPanel*>(this)) >= 0;
}

// Does nothing when the panel is itself the window. The screen position and size are taken first,
// since a new parent changes the coordinate system, and show() is needed because setParent hides
// the widget.
void TZorvDevDropDownPanel::Undock()
{
    QWidget* form = window();
    if (!form || form == this)
        return;
    const QPoint screenPos = mapToGlobal(QPoint(0, 0));
    const QSize size = this->size();
    hide();
    if (QWidget* parent = parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(this);
    setParent(form);
    setGeometry(QRect(form->mapFromGlobal(screenPos), size));
    show();
    raise();
}

// A drag lasts while the left button is down and the pointer stays on the pressed title. On a
// movable panel the first such move undocks it if docked, otherwise it records the starting point.
void TZorvDevDropDownPanel::mouseMoveEvent(QMouseEvent* event)
{
    TZorvDevCustomDropDownPanel::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    if (!(GetTitleRect().contains(pos) && TitlePressed() && (event->buttons() & Qt::LeftButton))) {
        m_dragging = false;
        return;
    }
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Parent coordinates are used because the panel's own ones move with it. When the pointer goes
    // from (50, 40) to (57, 42), a panel at (20, 30) moves to (27, 32).
    const QPoint p = mapToParent(pos);
    if (m_dragging) {
        // Outside the parent neither the panel nor the last point changes, so a return within the
        // same drag makes up the whole distance.
        if (parent->rect().contains(p)) {
            move(this->pos() + p - m_lastDragPoint);
            m_lastDragPoint = p;
            raise();
            update();
        }
    } else if (m_movable) {
        if (IsDocked()) {
            Undock();
        } else {
            m_dragging = true;
            m_lastDragPoint = p;
        }
    }
}

void TZorvDevDropDownPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handles the release while m_dragging is still set, so a Toggle it runs is ignored;
    // clearing the flag earlier would let the end of a drag count as a click.
    TZorvDevCustomDropDownPanel::mouseReleaseEvent(event);
    m_dragging = false;
}
