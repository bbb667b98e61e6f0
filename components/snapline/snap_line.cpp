/*
 * A thin bar on one edge of its parent widget that folds the parent down to little more than the
 * bar and opens it again on a click. Whether the parent is folded is not stored but worked out
 * from its current size, so arrows and hints stay right when something else resizes it. An event
 * filter on the parent keeps the bar at its edge, and a change of parent moves the filter along. A
 * click runs OnClick, then the folding, then OnChange.
 */
#include "components/snapline/snap_line.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "components/panels/panel_painting.h"

// ---- TZorvDevSnapLineColors

void TZorvDevSnapLineColors::SetDefaults()
{
    m_startColor = QColor(0xEF, 0xF1, 0xF3);
    m_endColor = QColor(0xBE, 0xC5, 0xCD);
    m_hoverStartColor = QColor(0xDE, 0xE2, 0xE7);
    m_hoverEndColor = QColor(0x8E, 0x98, 0xA6);
    m_arrowColor = QColor(0x5A, 0x5A, 0x5A);
    m_arrowHoverColor = QColor(0x00, 0x00, 0x00);
    m_pointColor = QColor(0x5A, 0x5A, 0x5A);
    m_pointShadowColor = QColor(0xFD, 0xFD, 0xFD);
}

void TZorvDevSnapLineColors::LoadDefaults()
{
    // SetDefaults writes the fields directly, so the eight new colours cause one notification
    // instead of eight.
    SetDefaults();
    if (OnChangeColors)
        OnChangeColors();
}

void TZorvDevSnapLineColors::Set(QColor& field, const QColor& color)
{
    field = color;
    if (OnChangeColors)
        OnChangeColors();
}

// ---- TZorvDevSnapLine

TZorvDevSnapLine::TZorvDevSnapLine(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle first, so Qt need not erase it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_colors.OnChangeColors = [this] { update(); };
    resize(7, 100);
    ApplyThickness();
    setToolTip(m_unSnappedHint);
    WatchParent();
}

TZorvDevSnapLine::~TZorvDevSnapLine()
{
    // Keeps a colour change during destruction from calling update() on this widget.
    m_colors.OnChangeColors = nullptr;
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void TZorvDevSnapLine::SetAlignSnap(TSnapAlign align)
{
    // Any other value counts as Left, matching the default branches in ArrowDirection and
    // PlaceAtEdge.
    if (align != TSnapAlign::Top && align != TSnapAlign::Bottom && align != TSnapAlign::Right)
        align = TSnapAlign::Left;
    m_alignSnap = align;
    ApplyThickness();
    update();
}

void TZorvDevSnapLine::SetSnapSize(int size)
{
    if (size == m_snapSize)
        return;
    // Sizes below 6 become 6, so the bar stays wide enough to hit.
    m_snapSize = std::max(size, 6);
    ApplyThickness();
    update();
}

void TZorvDevSnapLine::SetHoverEffect(bool on)
{
    m_hoverEffect = on;
    update();
}

void TZorvDevSnapLine::SetPointSize(int size)
{
    m_pointSize = size < 1 ? 3 : size;
    update();
}

void TZorvDevSnapLine::SetShowArrows(bool on)
{
    m_showArrows = on;
    update();
}

void TZorvDevSnapLine::SetSnappedHint(const QString& hint)
{
    m_snappedHint = hint;
    UpdateHint();
}

void TZorvDevSnapLine::SetUnSnappedHint(const QString& hint)
{
    m_unSnappedHint = hint;
    UpdateHint();
}

void TZorvDevSnapLine::UpdateHint()
{
    // Without a parent IsExpanded() is false, yet nothing is folded, so the unsnapped hint is
    // used.
    setToolTip(parentWidget() && !IsExpanded() ? m_snappedHint : m_unSnappedHint);
}

int TZorvDevSnapLine::ParentExtent() const
{
    const QWidget* p = parentWidget();
    if (!p)
        return 0;
    return Vertical() ? p->width() : p->height();
}

bool TZorvDevSnapLine::IsExpanded() const
{
    // The comparison must be strict: folding sets the parent to exactly this sum, which then has
    // to count as folded. With 7 + 2, an extent of 200 is expanded and 9 is folded.
    return m_snapSize + m_edgeSize < ParentExtent();
}

TSnapArrow TZorvDevSnapLine::ArrowDirection() const
{
    // The arrow shows where the next click moves things: away from the bar's edge while expanded,
    // towards it when folded.
    const bool expanded = IsExpanded();
    switch (m_alignSnap) {
    case TSnapAlign::Top:
        return expanded ? TSnapArrow::Down : TSnapArrow::Up;
    case TSnapAlign::Bottom:
        return expanded ? TSnapArrow::Up : TSnapArrow::Down;
    case TSnapAlign::Right:
        return expanded ? TSnapArrow::Left : TSnapArrow::Right;
    default:
        return expanded ? TSnapArrow::Right : TSnapArrow::Left;
    }
}

// Folding saves the parent's own size limits once, since a second save would record the pinned
// size as the limit. Opening puts them back before resizing, because resize() is bounded by the
// limits and would otherwise stay at the folded size. The caller makes sure there is a parent.
void TZorvDevSnapLine::SetParentExtent(int size, bool folding)
{
    QWidget* p = parentWidget();
    if (folding) {
        // Pinned while folded, so a layout cannot widen the panel again.
        if (!m_parentLimits)
            m_parentLimits = Vertical() ? std::make_pair(p->minimumWidth(), p->maximumWidth())
                                        : std::make_pair(p->minimumHeight(), p->maximumHeight());
        if (Vertical())
            p->setFixedWidth(size);
        else
            p->setFixedHeight(size);
        return;
    }
    if (m_parentLimits) {
        const auto [low, high] = *m_parentLimits;
        m_parentLimits.reset();
        if (Vertical()) {
            p->setMinimumWidth(low);
            p->setMaximumWidth(high);
        } else {
            p->setMinimumHeight(low);
            p->setMaximumHeight(high);
        }
    }
    if (Vertical())
        p->resize(size, p->height());
    else
        p->resize(p->width(), size);
}

void TZorvDevSnapLine::Snap()
{
    if (!parentWidget())
        return;
    const int extent = ParentExtent();
    if (m_snapSize + m_edgeSize < extent) {
        // Remembered before shrinking; this is the size the next click restores.
        m_expandedSize = extent;
        SetParentExtent(m_snapSize + m_edgeSize, true);
        setToolTip(m_snappedHint);
    } else {
        SetParentExtent(m_expandedSize, false);
        setToolTip(m_unSnappedHint);
    }
    update();
    // Comes last, so the host sees the new size limits and hint.
    if (OnChange)
        OnChange(this);
}

void TZorvDevSnapLine::ApplyThickness()
{
    if (Vertical()) {
        // Releases the length first: after a change from Left to Top the old fixed width would
        // otherwise remain, and the bar could not span the parent.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(m_snapSize);
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(m_snapSize);
    }
    PlaceAtEdge();
}

void TZorvDevSnapLine::PlaceAtEdge()
{
    QWidget* p = parentWidget();
    // A layout that holds the bar decides its position, and setting the geometry here would work
    // against it.
    if (!p || (p->layout() && p->layout()->indexOf(this) >= 0))
        return;
    const int s = m_snapSize;
    switch (m_alignSnap) {
    case TSnapAlign::Top:
        setGeometry(0, 0, p->width(), s);
        break;
    case TSnapAlign::Bottom:
        // In a parent 300 high, a bar of 7 starts at y 293.
        setGeometry(0, p->height() - s, p->width(), s);
        break;
    case TSnapAlign::Right:
        setGeometry(p->width() - s, 0, s, p->height());
        break;
    default:
        setGeometry(0, 0, s, p->height());
        break;
    }
}

void TZorvDevSnapLine::WatchParent()
{
    // Guards against installing the filter again when the parent is unchanged.
    if (m_watched == parentWidget())
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
    PlaceAtEdge();
    UpdateHint();
}

bool TZorvDevSnapLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize) {
        // The parent already has its new size when this event arrives. The event is passed on, so
        // the parent still handles it.
        PlaceAtEdge();
        UpdateHint();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void TZorvDevSnapLine::changeEvent(QEvent* event)
{
    // Qt sends this after the change, so parentWidget() is already the new parent.
    if (event->type() == QEvent::ParentChange)
        WatchParent();
    QWidget::changeEvent(event);
}

void TZorvDevSnapLine::resizeEvent(QResizeEvent* event)
{
    update();
    QWidget::resizeEvent(event);
}

void TZorvDevSnapLine::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void TZorvDevSnapLine::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

void TZorvDevSnapLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    // Accepted for every button, so the press does not go on to the parent.
    event->accept();
}

void TZorvDevSnapLine::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // Qt delivers the release to the pressed widget even when the pointer has left it; dragging
    // off the bar therefore cancels the click.
    if (!rect().contains(event->position().toPoint()))
        return;
    // Runs before the folding, so the handler still sees the old state. It must not delete the
    // bar, which Snap() uses next.
    if (OnClick)
        OnClick(this);
    Snap();
}

void TZorvDevSnapLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool hovered = m_hover && m_hoverEffect;
    // The gradient runs across the bar's thickness, not along its length.
    FillGradient(p, rect(), hovered ? m_colors.HoverStartColor() : m_colors.StartColor(),
                 hovered ? m_colors.HoverEndColor() : m_colors.EndColor(), Vertical() ? Qt::Horizontal : Qt::Vertical);
    if (!parentWidget())
        return;
    const int w = width();
    const int h = height();
    if (m_showArrows) {
        const QColor color = hovered ? m_colors.ArrowHoverColor() : m_colors.ArrowColor();
        const TSnapArrow arrow = ArrowDirection();
        if (Vertical()) {
            // Both arrows lie 14 to 22 pixels from the middle: at height 100 they cover y 28 to 36
            // and 64 to 72, leaving the centre free for the points.
            DrawArrow(p, w / 2 - 2, h / 2 - 22, arrow, color);
            DrawArrow(p, w / 2 - 2, h / 2 + 14, arrow, color);
        } else {
            DrawArrow(p, w / 2 - 22, h / 2 - 2, arrow, color);
            DrawArrow(p, w / 2 + 14, h / 2 - 2, arrow, color);
        }
    }
    DrawPoints(p);
}

void TZorvDevSnapLine::DrawArrow(QPainter& p, int x, int y, TSnapArrow arrow, const QColor& color)
{
    // x and y are the top left corner of the triangle's box, 4 by 8 for left and right, 8 by 4 for
    // up and down.
    QPolygon triangle;
    switch (arrow) {
    case TSnapArrow::Left:
        triangle << QPoint(x, y + 4) << QPoint(x + 4, y) << QPoint(x + 4, y + 8);
        break;
    case TSnapArrow::Right:
        triangle << QPoint(x, y) << QPoint(x + 4, y + 4) << QPoint(x, y + 8);
        break;
    case TSnapArrow::Up:
        triangle << QPoint(x, y + 4) << QPoint(x + 4, y) << QPoint(x + 8, y + 4);
        break;
    case TSnapArrow::Down:
        triangle << QPoint(x, y) << QPoint(x + 4, y + 4) << QPoint(x + 8, y);
        break;
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(triangle);
    p.restore();
}

void TZorvDevSnapLine::DrawPoints(QPainter& p)
{
    const int size = m_pointSize;
    const int step = size + 4;
    // The second of the three points starts at the middle. With size 3 the step is 7, so at height
    // 100 they start at y 43, 50 and 57, between the arrows.
    int x = Vertical() ? width() / 2 : width() / 2 - size - 4;
    int y = Vertical() ? height() / 2 - size - 4 : height() / 2;
    for (int i = 0; i < 3; ++i) {
        // The shadow goes first; the point covers it one pixel up and left, leaving a light rim at
        // the lower right.
        p.fillRect(QRect(x, y, size, size), m_colors.PointShadowColor());
        p.fillRect(QRect(x - 1, y - 1, size, size), m_colors.PointColor());
        if (Vertical())
            y += step;
        else
            x += step;
    }
}
