/*
 * Keeps a panel either open at a remembered height or reduced to its title bar. SetExpanded,
 * Toggle and the mouse all go through Expand and Collapse, which change the state in DoExpand or
 * DoCollapse and then call the handlers. Derived classes measure their title in MeasureTitle and
 * report it through SetTitleMetrics, which sets the size limits. m_expanded decides whether a
 * resize counts as a new expand height, so the order in which flag and limits change matters
 * throughout.
 */
#include "components/panels/collapsible_panel.h"

#include <QEnterEvent>
#include <QLayout>
#include <QMouseEvent>

#include <algorithm>

#include "components/panels/caption_accelerator.h"

CollapsiblePanel::CollapsiblePanel(QWidget* parent, int defaultSize)
    : QWidget(parent), m_defaultWidth(defaultSize), m_expandHeight(defaultSize)
{
    // Without tracking, move events would arrive only while a button is held, and the title could
    // not react to hovering.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_accelerator = std::make_unique<CaptionAccelerator>(this, [this] { Toggle(); });
}

CollapsiblePanel::~CollapsiblePanel() = default;

void CollapsiblePanel::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // The accelerator gets the raw caption, because it needs the & mark to find its key.
    m_accelerator->SetCaption(caption);
    MeasureTitle();
    InvalidateTitle();
}

QRect CollapsiblePanel::GetTitleRect() const
{
    return QRect(0, 0, width(), m_titleHeight);
}

void CollapsiblePanel::SetExpanded(bool expanded)
{
    if (expanded)
        Expand();
    else
        Collapse();
}

void CollapsiblePanel::SetExpandHeight(int height)
{
    if (height == ExpandHeight())
        return;
    // The stored height never goes below the title height.
    m_expandHeight = std::max(height, m_titleHeight);
    // ApplyExpanded is called directly, since DoExpand would first overwrite the new height with
    // the result of ExpandHeight. No handler is called on this path.
    if (m_expanded)
        ApplyExpanded();
    else
        DoCollapse();
}

// The handler runs last, when size, margins and children already have their expanded state.
void CollapsiblePanel::Expand()
{
    DoExpand();
    if (OnExpand)
        OnExpand(this);
}

void CollapsiblePanel::Collapse()
{
    DoCollapse();
    if (OnCollapse)
        OnCollapse(this);
}

// The common path for title click, accelerator and derived key handling, so OnTitleClick is called
// for all of them. Opening moves the focus to the panel, or to its first usable child if the panel
// already had it; closing leaves the focus alone.
void CollapsiblePanel::Toggle()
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

void CollapsiblePanel::DoExpand()
{
    // Keeps the height an expanded panel was given (also while it is hidden and gets no resize events).
    m_expandHeight = ExpandHeight();
    ApplyExpanded();
}

void CollapsiblePanel::ApplyExpanded()
{
    // The flag follows the resize, so the resize is not taken for a new ExpandHeight.
    ApplyConstraints(true);
    // Works only after ApplyConstraints has lifted the fixed height; before that, Qt would clamp
    // the resize to the title.
    resize(width(), m_expandHeight);
    m_expanded = true;
    UpdateClientArea();
    ShowChildren(true);
    updateGeometry();
    Invalidate();
}

void CollapsiblePanel::DoCollapse()
{
    m_expandHeight = ExpandHeight();
    // Cleared before the limits shrink the panel. Otherwise resizeEvent would store the title
    // height as the expand height, and a panel of 180 with a title of 21 would reopen at 21.
    m_expanded = false;
    ApplyConstraints(false);
    UpdateClientArea();
    ShowChildren(false);
    updateGeometry();
    Invalidate();
}

// Touches direct children only, as their own children follow them. Child windows such as dialogs
// are left alone.
void CollapsiblePanel::ShowChildren(bool show)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->setVisible(show);
    }
    if (show && layout())
        layout()->activate();
}

void CollapsiblePanel::ApplyConstraints(bool expanded)
{
    // Qt clamps every resize to these, which gives the size rules of the panel: never narrower
    // than MinWidth, never lower than the title (expanded: than its own layout needs), and collapsed
    // exactly the title.
    setMinimumWidth(m_minWidth);
    if (expanded) {
        // With a title of 21 and a layout needing 140 the minimum is 140; without a layout it is
        // 21.
        setMinimumHeight(std::max(m_titleHeight, LayoutHeight(&QLayout::totalMinimumSize)));
        // Undoes the maximum that setFixedHeight left behind from the collapsed state.
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(m_titleHeight);
    }
}

// Stores the new metrics before anything uses them: the limits first, then the margins, then the
// height of an expanded panel that has become too low for its title.
void CollapsiblePanel::SetTitleMetrics(int titleHeight, int minWidth)
{
    m_titleHeight = titleHeight;
    m_minWidth = minWidth;
    m_expandHeight = std::max(m_expandHeight, m_titleHeight);
    ApplyConstraints(m_expanded);
    UpdateClientArea();
    if (m_expanded && height() < m_titleHeight)
        resize(width(), m_titleHeight);
    updateGeometry();
    Invalidate();
}

// Calls may be nested; repaints requested through Invalidate and InvalidateTitle are dropped until
// the matching last EndUpdate.
void CollapsiblePanel::BeginUpdate()
{
    ++m_updateCount;
}

void CollapsiblePanel::EndUpdate()
{
    // Stops at zero, since a negative count would block repainting after one EndUpdate too many.
    m_updateCount = std::max(0, m_updateCount - 1);
    if (m_updateCount == 0 && layout())
        layout()->activate();
    // Repaints the whole panel, because the requests dropped meanwhile were not recorded.
    Invalidate();
}

void CollapsiblePanel::Invalidate()
{
    if (m_updateCount == 0)
        update();
}

void CollapsiblePanel::InvalidateTitle()
{
    if (m_updateCount == 0)
        update(GetTitleRect());
}

QSize CollapsiblePanel::sizeHint() const
{
    const int w = std::max(m_minWidth, layout() ? layout()->sizeHint().width() : m_defaultWidth);
    // A parent layout that once squeezed the panel does not keep it below what its own layout needs.
    return QSize(w, m_expanded ? std::max(m_expandHeight, LayoutHeight(&QLayout::totalSizeHint)) : m_titleHeight);
}

// Takes the layout's measuring function as a parameter, so minimum and preferred height share the
// check for a missing layout, which counts as 0.
int CollapsiblePanel::LayoutHeight(QSize (QLayout::*measure)() const) const
{
    return layout() ? (layout()->*measure)().height() : 0;
}

QSize CollapsiblePanel::minimumSizeHint() const
{
    return QSize(m_minWidth, m_titleHeight);
}

bool CollapsiblePanel::CanFocus() const
{
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
}

void CollapsiblePanel::FocusFirstChild()
{
    // The focus chain is a ring, so the walk ends on leaving the panel's descendants or coming
    // back to the panel. If no child accepts Tab, the focus stays where it is.
    for (QWidget* w = nextInFocusChain(); w && w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The title-height test keeps a smaller size from being remembered, and a collapsed panel never
// changes the stored height here.
void CollapsiblePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // An expanded panel keeps the height it is given (by a layout, a splitter, the user) for the next expand.
    if (m_expanded && event->size() != event->oldSize() && height() != m_expandHeight && height() >= m_titleHeight)
        m_expandHeight = height();
}

bool CollapsiblePanel::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // The own layout has just been re-measured (children shown, added or resized).
    if (event->type() == QEvent::LayoutRequest && m_expanded)
        ApplyConstraints(true);
    return done;
}

void CollapsiblePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        // No separate repaint is needed if the override reports through SetTitleMetrics, which
        // invalidates the panel itself.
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

void CollapsiblePanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    InvalidateTitle();
}

void CollapsiblePanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    InvalidateTitle();
}

// Repaints only when a flag changes, so moving within the same zone costs nothing.
void CollapsiblePanel::UpdateHover(const QPoint& pos)
{
    const bool titleHover = GetTitleRect().contains(pos);
    const bool symbolHover = UserSymbolRect().contains(pos);
    if (titleHover != m_titleHover || symbolHover != m_symbolHover) {
        m_titleHover = titleHover;
        m_symbolHover = symbolHover;
        InvalidateTitle();
    }
}

void CollapsiblePanel::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHover(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CollapsiblePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    UpdateHover(event->position().toPoint());
    // The symbol is tested first and excludes the title, so one press never arms both. The flags
    // remember where the press began, for Click to compare.
    m_symbolPressed = m_symbolHover;
    m_titlePressed = m_titleHover && !m_symbolPressed;
    InvalidateTitle();
}

void CollapsiblePanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Brings the hover flags to the release position before Click reads them; the pressed flags
    // are cleared after it for the same reason.
    UpdateHover(pos);
    if (rect().contains(pos))
        Click();
    m_titlePressed = m_symbolPressed = false;
    InvalidateTitle();
}

// Symbol and title need press and release in the same zone. A press on the title released over the
// body does nothing, while a press that began in the body counts as a click on the panel.
void CollapsiblePanel::Click()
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

void CollapsiblePanel::enterEvent(QEnterEvent* event)
{
    // Starts from a clean state; the next mouse move sets the hover flags again.
    m_titleHover = m_titlePressed = m_symbolHover = m_symbolPressed = false;
    InvalidateTitle();
    QWidget::enterEvent(event);
}

void CollapsiblePanel::leaveEvent(QEvent* event)
{
    // Leaving also drops a pending press, so a later release cannot complete it.
    m_titleHover = m_titlePressed = m_symbolHover = m_symbolPressed = false;
    InvalidateTitle();
    QWidget::leaveEvent(event);
}
