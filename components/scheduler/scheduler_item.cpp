/*
 * Runs one appointment box from its setters to its picture. DrawTermin fixes the colour and asks
 * the page for a repaint, and Paint later draws with that stored colour. A press arms a drag or a
 * stretch, the moves go through setGeometry, which reports the old and the new area to the page,
 * and the release ends it and tells the owner. A callback may destroy the box, so the handlers
 * that go on after one keep a QPointer to themselves and test it first.
 */
#include "components/scheduler/scheduler_item.h"

#include <QPainter>

#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler_marks.h"
#include "components/scheduler/scheduler_page.h"
#include "components/scheduler/scheduler_paint.h"
#include "components/scheduler/scheduler_popup_menus.h"

namespace {
// The fonts are built at the first call and not at program start, because Qt wants its application
// object to exist before a font.
const QFont& boxFont(bool bold)
{
    static const QFont regular = SchedulerFont(QStringLiteral("Tahoma"), 8);
    static const QFont heavy = SchedulerFont(QStringLiteral("Tahoma"), 8, true);
    return bold ? heavy : regular;
}
} // namespace

// m_data starts as an empty record and SetTerminData refuses null, so painting may use it without
// a check. Without a page the box still keeps its geometry but reports nothing.
TZorvDevSchedulerItem::TZorvDevSchedulerItem(TZorvDevSchedulerPage* page)
    : m_page(page), m_data(std::make_unique<TZorvDevTerminData>())
{
    if (m_page)
        m_page->AddItem(this);
}

TZorvDevSchedulerItem::~TZorvDevSchedulerItem()
{
    // m_page is a plain pointer: it must be null or point to a living page here.
    if (m_page)
        m_page->RemoveItem(this);
}

void TZorvDevSchedulerItem::SetEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    DrawTermin();
}

void TZorvDevSchedulerItem::SetIsItemIndex(bool on)
{
    if (m_isItemIndex == on)
        return;
    m_isItemIndex = on;
    DrawTermin();
}

void TZorvDevSchedulerItem::SetLocked(bool on)
{
    if (m_locked == on)
        return;
    m_locked = on;
    DrawTermin();
}

void TZorvDevSchedulerItem::SetTerminData(std::unique_ptr<TZorvDevTerminData> data)
{
    if (!data)
        return;
    // Destroys the previous record, so pointers fetched earlier through TerminData() must not be
    // used after this.
    m_data = std::move(data);
    DrawTermin();
}

void TZorvDevSchedulerItem::SetColorMode(TZorvDevTerminColorMode mode)
{
    if (m_colorMode == mode)
        return;
    m_colorMode = mode;
    DrawTermin();
}

void TZorvDevSchedulerItem::SetCustomColor(const QColor& c)
{
    if (m_customColor == c)
        return;
    m_customColor = c;
    DrawTermin();
}

void TZorvDevSchedulerItem::SetGradientMode(bool on)
{
    if (m_gradientMode == on)
        return;
    m_gradientMode = on;
    DrawTermin();
}

void TZorvDevSchedulerItem::SetResizeEnabled(bool on)
{
    m_resizeEnabled = on;
    update();
}

void TZorvDevSchedulerItem::SetResizeOrientation(TZorvDevTerminOrientation orientation)
{
    // Change this only between stretches: m_resizeLast holds a coordinate of the old axis, and the
    // next HandleMoved would compare it with one of the new axis.
    m_orientation = orientation;
}

void TZorvDevSchedulerItem::SetIsSerieEx(bool on)
{
    if (m_isSerieEx == on)
        return;
    m_isSerieEx = on;
    DrawTermin();
}

void TZorvDevSchedulerItem::UpdateColors()
{
    // The setters for the past, running and future colours only store their value; this call makes
    // them show, and also catches up with the clock.
    DrawTermin();
}

void TZorvDevSchedulerItem::SetItemFocused(bool focused)
{
    if (m_hasFocus == focused)
        return;
    m_hasFocus = focused;
    // Also when the focus leaves: the last focused box stays the current one until the owner
    // marks another.
    m_isItemIndex = true;
    DrawTermin();
}

// ---- geometry

void TZorvDevSchedulerItem::setGeometry(const QRect& rect)
{
    const QRect r(rect.topLeft(), QSize(qMax(0, rect.width()), qMax(0, rect.height())));
    if (r == m_geometry)
        return;
    const bool resized = r.size() != m_geometry.size();
    // The old area has to be reported before m_geometry is overwritten, or the picture of the box
    // would stay behind at its former place.
    if (m_page && !m_hidden)
        m_page->ItemChanged(m_geometry);
    m_geometry = r;
    if (resized)
        DrawTermin(); // re-renders on every size change
    else
        update();
}

void TZorvDevSchedulerItem::setVisible(bool visible)
{
    if (m_hidden == !visible)
        return;
    m_hidden = !visible;
    if (m_page) {
        // Calls the page directly because update() does nothing for a hidden box, and the area
        // must be repainted on hiding too.
        m_page->ItemChanged(m_geometry);
        if (m_hidden)
            m_page->ItemHidden(this);
    }
}

void TZorvDevSchedulerItem::raise()
{
    if (m_page)
        m_page->RaiseItem(this);
}

void TZorvDevSchedulerItem::update()
{
    if (m_page && !m_hidden)
        m_page->ItemChanged(m_geometry);
}

QPoint TZorvDevSchedulerItem::mapToGlobal(const QPoint& local) const
{
    return m_page ? m_page->mapToGlobal(local + pos()) : local + pos();
}

QPoint TZorvDevSchedulerItem::mapFromGlobal(const QPoint& global) const
{
    return m_page ? m_page->mapFromGlobal(global) - pos() : global - pos();
}

bool TZorvDevSchedulerItem::hasFocus() const
{
    // Being the page's focus box is not enough; the page itself must hold the keyboard focus.
    return m_page && m_page->FocusItem() == this && m_page->hasFocus();
}

void TZorvDevSchedulerItem::setFocus()
{
    if (m_page)
        m_page->SetFocusItem(this);
}

QRect TZorvDevSchedulerItem::HandleRect() const
{
    // The default box of 76 by 76 has its vertical handle at y 72 to 75, over the full width.
    if (m_orientation == roVertical)
        return QRect(0, height() - HandleSize, width(), HandleSize);
    return QRect(width() - HandleSize, 0, HandleSize, height());
}

// ---- rendering

QColor TZorvDevSchedulerItem::colorByTime() const
{
    if (m_colorMode == tcCustom)
        return m_customColor;
    const QDateTime now = CalendarNow();
    const QDate today = now.date();
    const QTime time = now.time();
    // An invalid date counts as past. Both limits belong to the running time: today from 9:00 to
    // 10:00 is future at 8:59, running at 9:00 and still at 10:00 sharp, and past after that.
    if (!m_data->Datum.isValid() || today > m_data->Datum || (today == m_data->Datum && time > m_data->ZeitEnde))
        return m_lastColor;
    if (m_data->Datum > today || time < m_data->ZeitStart)
        return m_nextColor;
    return m_nowColor;
}

void TZorvDevSchedulerItem::DrawTermin()
{
    // The colour by time is decided now; nothing re-renders a box only because the clock moved on.
    m_baseColor = colorByTime();
    m_rendered = true;
    update();
}

void TZorvDevSchedulerItem::Paint(QPainter& p)
{
    // Covers a box that no setter has rendered yet. The repaint this requests does not repeat
    // itself, since m_rendered is then set.
    if (!m_rendered)
        DrawTermin();
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    const QColor c = m_baseColor;
    p.fillRect(QRect(0, 0, w, h), c);

    const QFontMetrics metrics(boxFont(true));
    const int textHeight = metrics.height();
    if (m_gradientMode)
        FillGradient(p, QRect(0, 0, w, textHeight + 6), AdjustLuma(c, 10), AdjustLuma(c, -30), true);

    // x is the left edge of the marks drawn so far, and the title gets what is left of it. With w
    // = 100 and two marks 12 px wide, x goes to 84 and then 68; the title is cut to fit 46 px and
    // drawn in a field of 60, which leaves 14 px for the dots.
    int x = w;
    if (m_data->SourceID == QLatin1String("ST")) {
        const QPixmap& mark =
            SchedulerMark(m_isSerieEx ? QStringLiteral("BMP_TERMIN_SERIEX") : QStringLiteral("BMP_TERMIN_SERIE"));
        x = w - mark.width() - 4;
        p.drawPixmap(x, 4, mark);
    }
    if (m_locked) {
        const QPixmap& mark = SchedulerMark(QStringLiteral("BMP_TERMIN_LOCK"));
        x -= mark.width() + 4;
        p.drawPixmap(x, 4, mark);
    }

    const QColor darker = AdjustLuma(c, -120);
    p.setPen(m_hover ? darker : AdjustLuma(c, -80));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 1, 1);

    m_headerText.clear();
    if (x - 9 >= 0) {
        const QString& title = m_data->Bezeichnung;
        const int taken = FitPrefixLength(metrics, title, x - 22);
        m_headerText = taken < title.size() ? title.left(taken) + QStringLiteral("...") : title;
        p.setFont(boxFont(true));
        p.setPen(Qt::white);
        p.drawText(QRect(4, 2, x - 8, textHeight + 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_headerText);
    }

    // Begins 2 px below the gradient band and ends 4 px above the lower edge; in a low box the
    // height turns negative and the text is skipped.
    const QRect body(4, textHeight + 8, w - 8, h - 4 - (textHeight + 8));
    if (!m_data->Beschreibung.isEmpty() && body.width() > 0 && body.height() > 0) {
        p.setFont(boxFont(false));
        p.setPen(darker);
        p.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_data->Beschreibung);
    }

    // Drawn last so that it covers the outline at the right and lower edges. m_isItemIndex keeps
    // the mark after the focus has gone.
    if (m_enabled && ((m_hasFocus && m_tabStop) || m_isItemIndex)) {
        p.fillRect(QRect(w - 2, 1, 2, h - 2), Qt::black);
        p.fillRect(QRect(1, h - 2, w - 2, 2), Qt::black);
    }
}

// ---- mouse, keys and focus as the page hands them on

bool TZorvDevSchedulerItem::canTakeFocus() const
{
    return m_enabled && m_tabStop && !m_hidden && m_page && m_page->isEnabled() && m_page->isVisible();
}

void TZorvDevSchedulerItem::takeFocus()
{
    if (!hasFocus() && canTakeFocus())
        setFocus();
}

void TZorvDevSchedulerItem::MousePressed(Qt::MouseButton button, const QPoint& global)
{
    const QPointer<TZorvDevSchedulerItem> alive(this);
    m_lastCursor = global;
    if (OnExMouseDown)
        OnExMouseDown(this);
    if (!alive)
        return;
    takeFocus();
    if (!alive || button == Qt::RightButton || !m_enabled || m_dblClick)
        return;
    raise();
    // Set before the drag checks, so that a box with dragging switched off can still be clicked.
    m_mouseDown = true;
    if (!m_dragEnabled || m_locked)
        return;
    bool allow = true;
    if (OnBeforeDrag)
        OnBeforeDrag(this, allow);
    if (!alive || !allow)
        return;
    m_dragStartPos = pos();
    m_dragStartGlobal = mapToGlobal(QPoint(0, 0));
    m_dragStartCursor = m_lastCursor;
    m_dragging = true;
}

void TZorvDevSchedulerItem::MouseMoved(const QPoint& global)
{
    m_lastCursor = global;
    if (!m_dragging || m_locked)
        return;
    // The box stays under the cursor on the screen, also when the page scrolls meanwhile.
    const QPoint screenTarget = m_dragStartGlobal + (m_lastCursor - m_dragStartCursor);
    // A box at 300,200 on the screen, grabbed at 310,205, goes to 340,220 when the cursor reaches
    // 350,225. Only the left and upper page edges limit it below.
    QPoint target = m_page ? m_page->mapFromGlobal(screenTarget) : screenTarget;
    target.setX(qMax(0, target.x()));
    target.setY(qMax(0, target.y()));
    if (target == pos())
        return;
    move(target);
    if (OnDragging)
        OnDragging(this);
}

void TZorvDevSchedulerItem::MouseReleased(Qt::MouseButton button, const QPoint& global)
{
    if (button == Qt::RightButton)
        return;
    const QPointer<TZorvDevSchedulerItem> alive(this);
    m_lastCursor = global;
    const bool wasDown = m_mouseDown;
    m_mouseDown = false;
    m_dblClick = false;
    if (m_enabled && !m_locked && m_dragEnabled && m_dragging) {
        // Cleared before OnAfterDrag, so the owner sees Dragging() as false there.
        m_dragging = false;
        move(qMax(0, x()), qMax(0, y()));
        // A box brought back to its starting place has not been dragged; it falls through to the
        // click test below.
        if (m_lastCursor != m_dragStartCursor && pos() != m_dragStartPos) {
            if (OnAfterDrag)
                OnAfterDrag(this);
            // The handler may have changed the times, so the colour is chosen anew.
            if (alive)
                DrawTermin();
            return;
        }
    }
    m_dragging = false;
    // A press and release on the box without movement is a click.
    if (wasDown && rect().contains(mapFromGlobal(global)) && canTakeFocus()) {
        takeFocus();
        if (!alive)
            return;
        update();
        if (!m_locked && OnClick)
            OnClick(this);
    }
}

void TZorvDevSchedulerItem::MouseDoubleClicked(Qt::MouseButton button, const QPoint& global)
{
    const QPointer<TZorvDevSchedulerItem> alive(this);
    // The press that comes with the double click starts no drag.
    m_dblClick = true;
    if (m_enabled && !m_locked && OnDblClick)
        OnDblClick(this);
    // With m_dblClick set, MousePressed reports the press and takes the focus but returns before
    // m_mouseDown, so the release that follows does not count as another click.
    if (alive)
        MousePressed(button, global);
}

void TZorvDevSchedulerItem::ContextMenu(const QPoint& global)
{
    if (!m_popupMenu)
        return;
    // The menu must know its box before it opens, because popup() returns without waiting for a
    // choice.
    if (auto* menu = qobject_cast<TTerminPopupMenu*>(m_popupMenu.data()))
        menu->SetPopupComponent(this);
    m_popupMenu->popup(global);
}

bool TZorvDevSchedulerItem::KeyPressed(int key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_locked) {
        if (m_enabled && OnDblClick)
            OnDblClick(this);
    } else if (key == Qt::Key_Delete && OnDelete && !m_locked) {
        // No member is touched after this call, so the handler may delete the box.
        OnDelete(this);
    }
    return false; // every key goes on to the default handling
}

void TZorvDevSchedulerItem::FocusIn()
{
    if (!m_enabled)
        return;
    // Comes before OnSelected so that the handler already finds this box marked as the current
    // one.
    SetItemFocused(true);
    if (OnSelected)
        OnSelected(this);
}

void TZorvDevSchedulerItem::FocusOut()
{
    SetItemFocused(false);
}

void TZorvDevSchedulerItem::Enter(const QPoint& global)
{
    m_lastCursor = global;
    if (!m_hover) {
        m_hover = true;
        DrawTermin();
    }
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TZorvDevSchedulerItem::Leave()
{
    m_hover = false;
    DrawTermin();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

int TZorvDevSchedulerItem::axisCoordinate(const QPoint& global) const
{
    return m_orientation == roVertical ? global.y() : global.x();
}

void TZorvDevSchedulerItem::HandlePressed(const QPoint& global)
{
    const QPointer<TZorvDevSchedulerItem> alive(this);
    m_lastCursor = global;
    takeFocus();
    if (!alive || !m_enabled || !m_resizeEnabled || m_locked)
        return;
    bool allow = true;
    if (OnBeforeResize)
        OnBeforeResize(this, allow);
    if (!alive || !allow)
        return;
    raise();
    // Equal at the start; HandleReleased reports a stretch only if they differ at the end.
    m_resizeStart = m_resizeLast = axisCoordinate(global);
    m_resizing = true;
}

void TZorvDevSchedulerItem::HandleMoved(const QPoint& global)
{
    m_lastCursor = global;
    if (!m_resizing || !m_resizeEnabled || m_locked)
        return;
    const int q = axisCoordinate(global);
    const int l = m_resizeLast;
    if (q == l)
        return;
    const int size = m_orientation == roVertical ? height() : width();
    // Growth stops at 1000 and shrinking at 5: a size of 990 moved by 30 gives 1000, and 10 moved
    // by -20 gives 5. m_resizeLast follows the cursor even past a limit, so turning back changes
    // the size at once.
    const int newSize = q > l ? qMin(size + q - l, 1000) : qMax(size + q - l, 5);
    if (m_orientation == roVertical)
        resize(width(), newSize);
    else
        resize(newSize, height());
    m_resizeLast = q;
    if (OnResized)
        OnResized(this);
}

void TZorvDevSchedulerItem::HandleReleased(const QPoint& global)
{
    m_lastCursor = global;
    if (!m_resizing)
        return;
    const QPointer<TZorvDevSchedulerItem> alive(this);
    m_resizing = false;
    // The owner is told before the minimum height is applied: a box stretched down to 12 px is
    // reported with 12 and only then grows to 19.
    if (m_resizeLast != m_resizeStart && OnAfterResize)
        OnAfterResize(this);
    if (alive && m_orientation == roVertical && height() < MinHeight)
        resize(width(), MinHeight);
}
