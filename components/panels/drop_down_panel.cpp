#include "components/panels/drop_down_panel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include "components/panels/caption_accelerator.h"
#include "components/panels/panel_focus.h"
#include "components/panels/panel_painting.h"

TZorvDevCustomDropDownPanel::TZorvDevCustomDropDownPanel(QWidget* parent)
    : QWidget(parent), m_titleColor(SystemColor(SysColor::ActiveCaption))
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_accelerator = std::make_unique<CaptionAccelerator>(this, [this] { Toggle(); });
    MeasureTitle();
    resize(192, 192); // collapsed, this gives 192 x TitleHeight
}

TZorvDevCustomDropDownPanel::~TZorvDevCustomDropDownPanel() = default;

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

void TZorvDevCustomDropDownPanel::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    m_accelerator->SetCaption(caption);
    MeasureTitle();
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

void TZorvDevCustomDropDownPanel::SetExpanded(bool expanded)
{
    if (expanded)
        Expand();
    else
        Collapse();
}

void TZorvDevCustomDropDownPanel::SetExpandHeight(int height)
{
    if (height == ExpandHeight())
        return;
    m_expandHeight = std::max(height, m_titleHeight);
    if (m_expanded)
        ApplyExpanded();
    else
        DoCollapse();
}

void TZorvDevCustomDropDownPanel::SetOnDrawTitleImage(TDrawTitleImageEvent handler)
{
    const bool hadBox = static_cast<bool>(m_onDrawTitleImage);
    m_onDrawTitleImage = std::move(handler);
    if (hadBox != static_cast<bool>(m_onDrawTitleImage))
        MeasureTitle();
    InvalidateTitle();
}

QRect TZorvDevCustomDropDownPanel::GetTitleRect() const
{
    return QRect(0, 0, width(), m_titleHeight);
}

void TZorvDevCustomDropDownPanel::Expand()
{
    DoExpand();
    if (OnExpand)
        OnExpand(this);
}

void TZorvDevCustomDropDownPanel::Collapse()
{
    DoCollapse();
    if (OnCollapse)
        OnCollapse(this);
}

void TZorvDevCustomDropDownPanel::DoUserSymbolClick()
{
    if (OnUserSymbolClick)
        OnUserSymbolClick(this);
}

void TZorvDevCustomDropDownPanel::Toggle()
{
    if (m_expanded) {
        Collapse();
    } else {
        Expand();
        if (CanFocus()) {
            if (hasFocus())
                FocusFirstChild();
            else
                setFocus(Qt::OtherFocusReason);
        }
    }
    if (OnTitleClick)
        OnTitleClick(this);
}

void TZorvDevCustomDropDownPanel::SyncExpandHeight()
{
    m_expandHeight = ExpandHeight();
}

void TZorvDevCustomDropDownPanel::DoExpand()
{
    SyncExpandHeight();
    ApplyExpanded();
}

void TZorvDevCustomDropDownPanel::ApplyExpanded()
{
    // The flag follows the resize, so the resize is not taken for a new ExpandHeight.
    ApplyConstraints(true);
    resize(width(), m_expandHeight);
    m_expanded = true;
    ShowChildren(true);
    updateGeometry();
    Invalidate();
}

void TZorvDevCustomDropDownPanel::DoCollapse()
{
    SyncExpandHeight();
    m_expanded = false;
    ApplyConstraints(false);
    ShowChildren(false);
    updateGeometry();
    Invalidate();
}

void TZorvDevCustomDropDownPanel::ShowChildren(bool show)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->setVisible(show);
    }
    if (show && layout())
        layout()->activate();
}

void TZorvDevCustomDropDownPanel::ApplyConstraints(bool expanded)
{
    // Qt clamps every resize to these, which gives the size rules of the panel: never narrower
    // than MinWidth, never lower than the title, and collapsed exactly the title.
    setMinimumWidth(m_minWidth);
    if (expanded) {
        setMinimumHeight(m_titleHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(m_titleHeight);
    }
}

void TZorvDevCustomDropDownPanel::BeginUpdate()
{
    ++m_updateCount;
}

void TZorvDevCustomDropDownPanel::EndUpdate()
{
    m_updateCount = std::max(0, m_updateCount - 1);
    if (m_updateCount == 0 && layout())
        layout()->activate();
    Invalidate();
}

void TZorvDevCustomDropDownPanel::Invalidate()
{
    if (m_updateCount == 0)
        update();
}

void TZorvDevCustomDropDownPanel::InvalidateTitle()
{
    if (m_updateCount == 0)
        update(GetTitleRect());
}

QFont TZorvDevCustomDropDownPanel::TitleFont() const
{
    QFont f = font();
    if (HasStyle(tsExpandBold))
        f.setBold(true);
    return f;
}

void TZorvDevCustomDropDownPanel::MeasureTitle()
{
    const QFontMetrics fm(TitleFont());
    const int t = std::max(fm.height() + 4, 20);
    QString plain = m_caption;
    plain.remove(QLatin1Char('&'));
    int m = (HasStyle(tsEllipsis) ? fm.horizontalAdvance(QStringLiteral("X...")) : fm.horizontalAdvance(plain)) + 4;
    if (m_onDrawTitleImage)
        m += t;
    if (m_expandSymbol != esNone)
        m += t;
    if (m_userSymbol != usNone)
        m += t;
    m_titleHeight = t + 4;
    m_minWidth = m + 4;
    m_expandHeight = std::max(m_expandHeight, m_titleHeight);
    setContentsMargins(0, m_titleHeight, 0, 0);
    ApplyConstraints(m_expanded);
    if (m_expanded && height() < m_titleHeight)
        resize(width(), m_titleHeight);
    updateGeometry();
    Invalidate();
}

QSize TZorvDevCustomDropDownPanel::sizeHint() const
{
    const int w = std::max(m_minWidth, layout() ? layout()->sizeHint().width() : 192);
    return QSize(w, m_expanded ? m_expandHeight : m_titleHeight);
}

QSize TZorvDevCustomDropDownPanel::minimumSizeHint() const
{
    return QSize(m_minWidth, m_titleHeight);
}

bool TZorvDevCustomDropDownPanel::CanFocus() const
{
    return PanelCanFocus(this);
}

void TZorvDevCustomDropDownPanel::FocusFirstChild()
{
    FocusFirstChildOf(this);
}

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
    f.setBold(m_expanded && HasStyle(tsExpandBold));
    QString plain = m_caption;
    plain.remove(QLatin1Char('&'));
    const int width = LayoutTitle().caption.width();
    return HasStyle(tsEllipsis) ? ElideText(QFontMetrics(f), plain, width) : plain;
}

void TZorvDevCustomDropDownPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // An expanded panel keeps the height it is given (by a layout, a splitter, the user).
    if (m_expanded && event->size() != event->oldSize() && height() != m_expandHeight && height() >= m_titleHeight)
        m_expandHeight = height();
    Invalidate();
}

void TZorvDevCustomDropDownPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        MeasureTitle();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        InvalidateTitle();
        break;
    default:
        break;
    }
}

void TZorvDevCustomDropDownPanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::UpdateHover(const QPoint& pos)
{
    const bool titleHover = GetTitleRect().contains(pos);
    const bool symbolHover = m_userSymbol != usNone && UserSymbolRect().contains(pos);
    if (titleHover != m_titleHover || symbolHover != m_symbolHover) {
        m_titleHover = titleHover;
        m_symbolHover = symbolHover;
        InvalidateTitle();
    }
}

void TZorvDevCustomDropDownPanel::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHover(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void TZorvDevCustomDropDownPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    UpdateHover(event->position().toPoint());
    m_symbolPressed = m_symbolHover;
    m_titlePressed = m_titleHover && !m_symbolPressed;
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    UpdateHover(pos);
    if (rect().contains(pos))
        Click();
    m_titlePressed = m_symbolPressed = false;
    InvalidateTitle();
}

void TZorvDevCustomDropDownPanel::Click()
{
    if (m_symbolHover && m_symbolPressed) {
        DoUserSymbolClick();
    } else if (m_titleHover && m_titlePressed) {
        Toggle();
    } else if (!m_titlePressed && !m_symbolPressed) {
        if (OnClick)
            OnClick(this);
        if (CanFocus())
            setFocus(Qt::MouseFocusReason);
    }
}

void TZorvDevCustomDropDownPanel::enterEvent(QEnterEvent* event)
{
    m_titleHover = m_titlePressed = m_symbolHover = m_symbolPressed = false;
    InvalidateTitle();
    QWidget::enterEvent(event);
}

void TZorvDevCustomDropDownPanel::leaveEvent(QEvent* event)
{
    m_titleHover = m_titlePressed = m_symbolHover = m_symbolPressed = false;
    InvalidateTitle();
    QWidget::leaveEvent(event);
}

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
    QWidget::keyPressEvent(event);
}

void TZorvDevCustomDropDownPanel::paintEvent(QPaintEvent*)
{
    // The body is filled with Color by Qt; the title is painted over it.
    QPainter p(this);
    PaintTitle(p);
}

void TZorvDevCustomDropDownPanel::PaintTitle(QPainter& p)
{
    const QRect title = GetTitleRect();
    if (title.isEmpty())
        return;
    const bool focused = CanFocus() && m_tabStop && hasFocus();
    QColor cT = m_titleColor;
    if (HasStyle(tsHotTrack) && (focused || (m_titleHover && CanFocus() && m_tabStop)))
        cT = BlendColors(cT, SystemColor(SysColor::Highlight));
    const QColor cB = Color();
    const QColor cX =
        isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText) : SystemColor(SysColor::GrayText);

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
        if (m_symbolHover && (m_symbolPressed || HasStyle(tsBtnHover))) {
            const QColor outline = HasStyle(tsFramed) ? BlendColors(cT, cX) : BlendColors(cT, cB);
            if (m_symbolPressed)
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
                                     ? (m_expanded ? FrameGlyph::ScrollUp : FrameGlyph::ScrollDown)
                                     : (m_expanded ? FrameGlyph::Minimize : FrameGlyph::Maximize);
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
    f.setBold(m_expanded && HasStyle(tsExpandBold));
    p.setFont(f);
    Qt::Alignment align = m_alignment & Qt::AlignHorizontal_Mask;
    if (layoutDirection() == Qt::RightToLeft && !(align & Qt::AlignHCenter))
        align = (align & Qt::AlignRight) ? Qt::AlignLeft : Qt::AlignRight;
    DrawTextLine(p, l.caption, m_caption, align, HasStyle(tsEllipsis), cX);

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
    if (m_images == images)
        return;
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images) {
        connect(images, &PanelImageList::changed, this, &TZorvDevDropDownPanel::ImagesChanged);
        connect(images, &QObject::destroyed, this, [this] { SetImages(nullptr); });
    }
    ImagesChanged();
}

void TZorvDevDropDownPanel::ImagesChanged()
{
    if (m_images)
        SetOnDrawTitleImage(
            [this](QObject* sender, QPixmap& bitmap, int index) { DrawListImage(sender, bitmap, index); });
    else
        SetOnDrawTitleImage(nullptr);
}

void TZorvDevDropDownPanel::DrawListImage(QObject* sender, QPixmap& bitmap, int imageIndex)
{
    if (sender != this || imageIndex < 0 || bitmap.isNull() || !m_images)
        return;
    const QPixmap image = m_images->Image(imageIndex);
    if (image.isNull())
        return;
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(bitmap.rect(), image);
}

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
    const QPoint p = mapToParent(pos);
    if (m_dragging) {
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
    TZorvDevCustomDropDownPanel::mouseReleaseEvent(event);
    m_dragging = false;
}
