#include "components/panels/chevron_panel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include "components/panels/caption_accelerator.h"
#include "components/panels/panel_focus.h"
#include "components/panels/panel_fonts.h"

TZorvDevCustomChevronPanel::TZorvDevCustomChevronPanel(QWidget* parent)
    : QWidget(parent), m_buttonColor(SystemColor(SysColor::BtnFace)), m_symbolColor(SystemColor(SysColor::BtnText)),
      m_hoverColor(SystemColor(SysColor::BtnHighlight)), m_fontHoverColor(palette().color(QPalette::WindowText)),
      m_fontHoverStyle(FontStylesOf(font()))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_accelerator = std::make_unique<CaptionAccelerator>(this, [this] { Toggle(); });
    MeasureTitle();
    resize(180, 180);
}

TZorvDevCustomChevronPanel::~TZorvDevCustomChevronPanel() = default;

void TZorvDevCustomChevronPanel::SetClientFrame(TZorvDevFrameCut frame)
{
    m_clientFrame = frame;
    UpdateClientArea();
    update();
}

void TZorvDevCustomChevronPanel::SetChevronStyle(TZorvDevChevronStyle style)
{
    m_chevronStyle = style;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetChevronButtonColor(const QColor& color)
{
    m_buttonColor = color;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetChevronSymbolColor(const QColor& color)
{
    m_symbolColor = color;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetChevronHoverColor(const QColor& color)
{
    m_hoverColor = color;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetFontHoverColor(const QColor& color)
{
    m_fontHoverColor = color;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetFontHoverStyle(PanelFontStyles styles)
{
    m_fontHoverStyle = styles;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetTitleEllipsis(bool on)
{
    m_titleEllipsis = on;
    MeasureTitle();
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetTitleFocusRect(bool on)
{
    m_titleFocusRect = on;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    m_accelerator->SetCaption(caption);
    MeasureTitle();
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TZorvDevCustomChevronPanel::Expand()
{
    DoExpand();
    if (OnExpand)
        OnExpand(this);
}

void TZorvDevCustomChevronPanel::Collapse()
{
    DoCollapse();
    if (OnCollapse)
        OnCollapse(this);
}

void TZorvDevCustomChevronPanel::Toggle()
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

void TZorvDevCustomChevronPanel::DoExpand()
{
    m_expandHeight = ExpandHeight();
    ApplyExpanded();
}

void TZorvDevCustomChevronPanel::ApplyExpanded()
{
    // The flag follows the resize, so the resize is not taken for a new ExpandHeight.
    ApplyConstraints(true);
    resize(width(), m_expandHeight);
    m_expanded = true;
    UpdateClientArea();
    ShowChildren(true);
    updateGeometry();
    update();
}

void TZorvDevCustomChevronPanel::DoCollapse()
{
    m_expandHeight = ExpandHeight();
    m_expanded = false;
    ApplyConstraints(false);
    UpdateClientArea();
    ShowChildren(false);
    updateGeometry();
    update();
}

void TZorvDevCustomChevronPanel::StoreExpandHeight(int height)
{
    m_expandHeight = std::max(height, m_titleHeight);
}

void TZorvDevCustomChevronPanel::ShowChildren(bool show)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->setVisible(show);
    }
    if (show && layout())
        layout()->activate();
}

void TZorvDevCustomChevronPanel::ApplyConstraints(bool expanded)
{
    // Qt clamps every resize to these: never narrower than the minimum width, never lower than
    // the title, and collapsed exactly the title.
    setMinimumWidth(m_minWidth);
    if (expanded) {
        setMinimumHeight(m_titleHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(m_titleHeight);
    }
}

void TZorvDevCustomChevronPanel::UpdateClientArea()
{
    const int frame = m_clientFrame == bvNone ? 0 : 2;
    setContentsMargins(frame, m_titleHeight + (m_expanded ? 1 : 0) + frame, frame, frame);
}

void TZorvDevCustomChevronPanel::MeasureTitle()
{
    const QFontMetrics fm(font());
    QString plain = m_caption;
    plain.remove(QLatin1Char('&'));
    m_titleHeight = std::max(fm.height() + 8, 21);
    m_minWidth = (m_titleEllipsis ? fm.horizontalAdvance(QStringLiteral("X...")) : fm.horizontalAdvance(plain)) + 8 +
                 m_titleHeight;
    m_expandHeight = std::max(m_expandHeight, m_titleHeight);
    ApplyConstraints(m_expanded);
    UpdateClientArea();
    if (m_expanded && height() < m_titleHeight)
        resize(width(), m_titleHeight);
    updateGeometry();
    update();
}

QSize TZorvDevCustomChevronPanel::sizeHint() const
{
    const int w = std::max(m_minWidth, layout() ? layout()->sizeHint().width() : 180);
    return QSize(w, m_expanded ? m_expandHeight : m_titleHeight);
}

QSize TZorvDevCustomChevronPanel::minimumSizeHint() const
{
    return QSize(m_minWidth, m_titleHeight);
}

bool TZorvDevCustomChevronPanel::CanFocus() const
{
    return PanelCanFocus(this);
}

void TZorvDevCustomChevronPanel::FocusFirstChild()
{
    FocusFirstChildOf(this);
}

void TZorvDevCustomChevronPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizing an expanded panel (by its layout, a splitter) sets the height the next expand restores.
    if (m_expanded && event->size() != event->oldSize() && height() != m_expandHeight && height() >= m_titleHeight)
        m_expandHeight = height();
}

void TZorvDevCustomChevronPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        MeasureTitle();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        update(TitleRect());
        break;
    default:
        break;
    }
}

void TZorvDevCustomChevronPanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::SetHover(bool hover)
{
    if (hover == m_hover)
        return;
    m_hover = hover;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::mouseMoveEvent(QMouseEvent* event)
{
    SetHover(TitleRect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TZorvDevCustomChevronPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    SetHover(TitleRect().contains(event->position().toPoint()));
    m_pressed = m_hover;
    m_downPos = event->position().toPoint();
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    SetHover(TitleRect().contains(pos));
    if (rect().contains(pos)) {
        if (m_hover && m_pressed) {
            Toggle();
        } else if (!m_pressed) {
            if (OnClick)
                OnClick(this);
            if (CanFocus())
                setFocus(Qt::MouseFocusReason);
        }
    }
    m_pressed = false;
    update(TitleRect());
}

void TZorvDevCustomChevronPanel::enterEvent(QEnterEvent* event)
{
    m_hover = m_pressed = false;
    update(TitleRect());
    QWidget::enterEvent(event);
}

void TZorvDevCustomChevronPanel::leaveEvent(QEvent* event)
{
    m_hover = m_pressed = false;
    update(TitleRect());
    QWidget::leaveEvent(event);
}

void TZorvDevCustomChevronPanel::keyPressEvent(QKeyEvent* event)
{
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
    if (m_hover) {
        button = BlendColors(button, m_hoverColor);
        if (m_chevronStyle == cstSimple)
            symbol = BlendColors(symbol, m_hoverColor);
        text = m_fontHoverColor;
        textFont = WithFontStyles(textFont, m_fontHoverStyle);
    }
    if (!isEnabled()) {
        const QColor gray(192, 192, 192);
        symbol = BlendColors(symbol, gray);
        button = BlendColors(button, gray);
        text = SystemColor(SysColor::GrayText);
    }

    // The title shows what lies behind it; only the caption and the button are drawn.
    const int th = m_titleHeight;
    const bool buttonLeft = !(m_alignment & Qt::AlignLeft);
    const QRect square = buttonLeft ? QRect(0, 0, th, th) : QRect(width() - th, 0, th, th);
    const QRect caption = Shrink(buttonLeft ? QRect(th, 0, width() - th, th) : QRect(0, 0, width() - th, th), 4);

    p.setFont(textFont);
    DrawTextLine(p, caption, m_caption, buttonLeft ? Qt::AlignLeft : Qt::AlignRight, m_titleEllipsis, text);
    if (hasFocus() && m_titleFocusRect)
        DrawFocusRect(p, Shrink(caption, -2));

    if (m_chevronStyle == cstSimple) {
        QFont glyphFont = FormFont(QStringLiteral("Tahoma"), 8);
        glyphFont.setPixelSize(square.width() + 1);
        p.save();
        p.setFont(glyphFont);
        p.setPen(symbol);
        p.translate(QRectF(square).center());
        p.rotate(-90); // the glyph stands upright, pointing up when expanded
        const QRectF box(-square.width(), -square.height(), 2.0 * square.width(), 2.0 * square.height());
        p.drawText(box, Qt::AlignCenter, m_expanded ? QStringLiteral("\u00BB") : QStringLiteral("\u00AB"));
        p.restore();
    } else {
        PaintChevronIcon(p, square, background, symbol, button);
    }

    if (m_expanded && m_clientFrame != bvNone)
        DrawEdge(p, QRect(0, th + 1, width(), height() - th - 1),
                 m_clientFrame == bvRaised ? EdgeKind::Raised : EdgeKind::Sunken);
}

void TZorvDevCustomChevronPanel::PaintChevronIcon(QPainter& p, const QRect& square, const QColor& background,
                                                  const QColor& symbol, const QColor& button) const
{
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
    for (const auto& ring : rings) {
        const QRectF r = QRectF(Shrink(square, -ring.grow)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ring.pen, 1));
        p.setBrush(ring.fill);
        p.drawEllipse(r);
    }
    const int h = square.height();
    const int w = square.width();
    const int mx = square.left() + w / 2;
    const int y1 = square.top() + h / 2 - h / 6 + 1;
    const int y2 = square.top() + h / 2 + h / 6 - 1;
    p.setPen(QPen(symbol, 2, Qt::SolidLine, Qt::RoundCap));
    if (m_expanded) {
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
    DoExpand();
}

void TZorvDevChevronPanel::SetExpanded(bool expanded)
{
    if (expanded)
        Expand();
    else
        Collapse();
}

void TZorvDevChevronPanel::SetExpandHeight(int height)
{
    if (height == ExpandHeight())
        return;
    StoreExpandHeight(height);
    if (Expanded())
        ApplyExpanded();
    else
        DoCollapse();
}
