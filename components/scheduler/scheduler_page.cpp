/*
 * Paints the appointment boxes over a ready-made background and passes mouse, key and focus events
 * on to them. The order of m_items decides both: painting runs from front to back of the list, the
 * hit test from back to front, so the box seen on top is the one that reacts. Three guarded
 * pointers remember the box with the focus, the one under the mouse and the one being pressed. A
 * press binds the mouse to its box until the release, and events on free places go to the
 * callbacks or the page's menu.
 */
#include "components/scheduler/scheduler_page.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

#include "components/scheduler/scheduler_item.h"

TZorvDevSchedulerPage::TZorvDevSchedulerPage(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the area before an opaque paint event, so paintEvent has to cover every
    // dirty pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and hover and cursor would not
    // follow the mouse.
    setMouseTracking(true);
    // The page itself takes the focus only for a box (SetFocusItem); a click on a free place
    // focuses the scroll box.
    setFocusPolicy(Qt::NoFocus);
    resize(500, 500);
}

// QWidget's destructor deletes the children after this body has run, when m_items is already gone;
// a box calling RemoveItem then would touch a dead list.
TZorvDevSchedulerPage::~TZorvDevSchedulerPage()
{
    // The boxes are children of the page and die with it; they must not call back meanwhile.
    for (TZorvDevSchedulerItem* item : m_items)
        item->m_page = nullptr;
}

void TZorvDevSchedulerPage::SetPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

void TZorvDevSchedulerPage::ClearPicture()
{
    m_picture = QImage();
    update();
}

void TZorvDevSchedulerPage::AddItem(TZorvDevSchedulerItem* item)
{
    m_items.push_back(item);
}

void TZorvDevSchedulerPage::RemoveItem(TZorvDevSchedulerItem* item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    if (!item->isHidden())
        ItemChanged(item->geometry());
}

// The box lives on after this call, so the guarded pointers would not clear themselves and are
// reset by hand.
void TZorvDevSchedulerPage::DetachItem(TZorvDevSchedulerItem* item)
{
    RemoveItem(item);
    item->m_page = nullptr;
    if (m_focusItem == item)
        m_focusItem = nullptr;
    if (m_hoverItem == item)
        m_hoverItem = nullptr;
    if (m_pressItem == item)
        m_pressItem = nullptr;
}

// Deletes no box; one full repaint replaces a repaint for each box.
void TZorvDevSchedulerPage::DetachAllItems()
{
    for (TZorvDevSchedulerItem* item : m_items)
        item->m_page = nullptr;
    m_items.clear();
    m_focusItem = nullptr;
    m_hoverItem = nullptr;
    m_pressItem = nullptr;
    update();
}

// The end of the list is the top of the stack. A box already there returns early and costs no
// repaint.
void TZorvDevSchedulerPage::RaiseItem(TZorvDevSchedulerItem* item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end() || it + 1 == m_items.end())
        return;
    m_items.erase(it);
    m_items.push_back(item);
    if (!item->isHidden())
        ItemChanged(item->geometry());
}

// The rectangle is in page coordinates. update only schedules the painting, so several changes in
// a row can end in one paint event.
void TZorvDevSchedulerPage::ItemChanged(const QRect& rect)
{
    if (!rect.isEmpty())
        update(rect);
}

void TZorvDevSchedulerPage::ItemHidden(TZorvDevSchedulerItem* item)
{
    if (m_hoverItem == item) {
        // Cleared before Leave runs, so HoverItem no longer names the box during that call.
        m_hoverItem = nullptr;
        item->Leave();
        unsetCursor();
    }
}

TZorvDevSchedulerItem* TZorvDevSchedulerPage::FocusItem() const
{
    return m_focusItem;
}

TZorvDevSchedulerItem* TZorvDevSchedulerPage::HoverItem() const
{
    return m_hoverItem;
}

TZorvDevSchedulerItem* TZorvDevSchedulerPage::ItemAt(const QPoint& pos) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->geometry().contains(pos))
            return *it;
    return nullptr;
}

void TZorvDevSchedulerPage::SetFocusItem(TZorvDevSchedulerItem* item)
{
    if (m_focusItem == item && hasFocus())
        return;
    // The new box is stored before any notification, because focusInEvent reads m_focusItem. If
    // the page lacks the focus, the old box gets no FocusOut here; focusOutEvent is where it is
    // told.
    const QPointer<TZorvDevSchedulerItem> old = m_focusItem;
    m_focusItem = item;
    if (hasFocus()) {
        if (old)
            old->FocusOut();
        if (item)
            item->FocusIn();
    } else {
        setFocus(Qt::MouseFocusReason); // the focus-in event tells the box
    }
}

void TZorvDevSchedulerPage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    if (m_picture.isNull()) {
        p.fillRect(dirty, Qt::white);
    } else {
        // Source and target use the same coordinates, so the picture lies unscaled at 0,0. With a
        // picture 400 high, a dirty strip from y 350 to 449 takes its first 50 rows from the
        // picture and the rest is filled white.
        p.drawImage(dirty.topLeft(), m_picture, dirty);
        const QRect covered(QPoint(0, 0), m_picture.size());
        if (!covered.contains(dirty)) {
            const QRegion rest = QRegion(dirty).subtracted(covered);
            for (const QRect& r : rest)
                p.fillRect(r, Qt::white);
        }
    }
    for (TZorvDevSchedulerItem* item : m_items) {
        const QRect g = item->geometry();
        if (item->isHidden() || !g.intersects(dirty))
            continue;
        // Each box paints in its own coordinates from 0,0 and is clipped to its size; restore
        // keeps shift and clip from reaching the next box.
        p.save();
        p.translate(g.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), g.size()));
        item->Paint(p);
        p.restore();
    }
}

void TZorvDevSchedulerPage::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    TZorvDevSchedulerItem* item = ItemAt(pos);
    m_pressItem = item;
    if (!item)
        return;
    // HandleRect is in box coordinates: for a box at 100,200 a press at 110,205 is tested as 10,5.
    m_pressOnHandle = item->HandleVisible() && item->HandleRect().contains(pos - item->pos());
    if (m_pressOnHandle)
        item->HandlePressed(global);
    else
        item->MousePressed(event->button(), global);
}

void TZorvDevSchedulerPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (TZorvDevSchedulerItem* item = ItemAt(pos)) {
        // Qt sends the double click in place of a second press, so the box must be bound here for
        // the following release to reach it.
        m_pressItem = item;
        m_pressOnHandle = false;
        item->MouseDoubleClicked(event->button(), event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(pos);
}

void TZorvDevSchedulerPage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    if (m_pressItem) { // the box keeps the mouse from press to release
        if (m_pressOnHandle)
            m_pressItem->HandleMoved(global);
        else
            m_pressItem->MouseMoved(global);
        return;
    }
    // Reached only with no box pressed, so hover and cursor stay unchanged during a drag.
    // updateCursor reads m_hoverItem and has to come after setHoverItem.
    TZorvDevSchedulerItem* item = ItemAt(pos);
    setHoverItem(item, global);
    if (item)
        item->m_lastCursor = global;
    updateCursor(pos);
    if (!item && OnMouseMove)
        OnMouseMove(pos);
}

void TZorvDevSchedulerPage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_pressItem) {
        // The binding ends before the handler runs, so moves arriving while the handler is still
        // busy no longer count as a drag.
        const QPointer<TZorvDevSchedulerItem> item = m_pressItem;
        m_pressItem = nullptr;
        if (m_pressOnHandle)
            item->HandleReleased(global);
        else
            item->MouseReleased(event->button(), global);
        return;
    }
    // Qt delivers the release to the page even when the mouse has left it; only a release inside
    // counts as a click.
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

void TZorvDevSchedulerPage::contextMenuEvent(QContextMenuEvent* event)
{
    if (TZorvDevSchedulerItem* item = ItemAt(event->pos())) {
        item->ContextMenu(event->globalPos());
        return;
    }
    if (m_popupMenu)
        m_popupMenu->popup(event->globalPos());
}

void TZorvDevSchedulerPage::keyPressEvent(QKeyEvent* event)
{
    if (m_focusItem && m_focusItem->KeyPressed(event->key()))
        return;
    QWidget::keyPressEvent(event); // on to the scroll box
}

void TZorvDevSchedulerPage::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // m_focusItem survives a loss of focus, so the same box is told again when the page gets the
    // focus back.
    if (m_focusItem)
        m_focusItem->FocusIn();
}

void TZorvDevSchedulerPage::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_focusItem)
        m_focusItem->FocusOut();
}

void TZorvDevSchedulerPage::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A pressed box keeps its hover state even when the mouse leaves the page.
    if (!m_pressItem)
        setHoverItem(nullptr, QPoint());
}

void TZorvDevSchedulerPage::setHoverItem(TZorvDevSchedulerItem* item, const QPoint& global)
{
    if (m_hoverItem == item)
        return;
    const QPointer<TZorvDevSchedulerItem> old = m_hoverItem;
    m_hoverItem = item;
    if (old)
        old->Leave();
    if (item)
        item->Enter(global);
}

void TZorvDevSchedulerPage::updateCursor(const QPoint& pos)
{
    TZorvDevSchedulerItem* item = m_hoverItem;
    if (item && item->HandleVisible() && item->HandleRect().contains(pos - item->pos()))
        setCursor(item->ResizeOrientation() == roVertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    else
        unsetCursor();
}
