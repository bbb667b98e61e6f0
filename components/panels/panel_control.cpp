/*
 * Keeps a list of pages with at most one active, works out where the header, footer and their
 * buttons go, and turns mouse clicks into page switches. Switch requests from code and from footer
 * clicks meet in UpdatePanels, which normalises the index, asks CanChangePanel and swaps the
 * pages. Geometry comes in two steps: CalcMetrics derives the bar heights from font and images,
 * then LayoutRects places rectangles from those heights, so the order matters. Mouse handlers test
 * these stored rectangles against the last press and pointer positions. Adding, removing or moving
 * a page keeps the active index on the same page object.
 */
#include "components/panels/panel_control.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolTip>

#include <algorithm>

#include "components/panels/panel_image_list.h"
#include "components/panels/panel_painting.h"

namespace {

// Left, top, right (exclusive), bottom (exclusive), as the layout rules count.
QRect Ltrb(int left, int top, int right, int bottom)
{
    // QRect built from two points includes the second one, hence the minus one. With bottom equal
    // to top the result is empty, which is how a hidden header or footer drops out of the layout.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// isVisible also needs every ancestor to be shown, so a page in a container that is not yet on
// screen gets no focus.
bool CanTakeFocus(const QWidget* w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

TZorvDevPanelControl::TZorvDevPanelControl(QWidget* parent) : QWidget(parent)
{
    // Hover states and footer hints need move events while no button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    m_headerOptions.SetOnChange([this] { Relayout(); });
    m_footerOptions.SetOnChange([this] { Relayout(); });
    // The minimum sizes must be known before resize uses them as lower bounds.
    CalcMetrics();
    resize(std::max(m_minWidth, 185), std::max(m_minHeight, 41));
}

TZorvDevPanelControl::~TZorvDevPanelControl()
{
    // The pages die with their parent after this; they must not call back into us.
    for (TZorvDevPCPanel* panel : std::as_const(m_panels))
        panel->m_panelControl = nullptr;
    m_panels.clear();
}

void TZorvDevPanelControl::SetActiveIndex(int index)
{
    UpdatePanels(index);
}

// Returns null for an index out of range, so an active index of -1 yields a null ActivePanel
// without a special case.
TZorvDevPCPanel* TZorvDevPanelControl::GetPanel(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels.at(index) : nullptr;
}

void TZorvDevPanelControl::SelectPanel(int direction)
{
    const int count = PanelCount();
    int index = m_activeIndex;
    switch (direction) {
    case 0:
        index = -1;
        break;
    case 1:
        index = 0;
        break;
    case 2:
        // Adding count keeps the step back from page 0 non-negative: with 5 pages, 5 + 0 - 1 = 4,
        // the last one. The wrap of case 3 comes from the modulo in UpdatePanels, where 5 becomes
        // 0.
        index = count + m_activeIndex - 1;
        break;
    case 3:
        index = m_activeIndex + 1;
        break;
    case 4:
        index = count - 1;
        break;
    default:
        return;
    }
    SetActiveIndex(index);
}

void TZorvDevPanelControl::SetImages(PanelImageList* images)
{
    if (FollowImageList(
            this, m_images, images, [this] { Relayout(); },
            [this] {
                // Cleared before Relayout, because CalcMetrics reads the image size through this
                // pointer.
                m_images = nullptr;
                Relayout();
            }))
        Relayout();
}

void TZorvDevPanelControl::SetTabStop(bool on)
{
    if (m_tabStop == on)
        return;
    m_tabStop = on;
    // ClickFocus leaves a page reachable by mouse while the Tab key skips it.
    for (TZorvDevPCPanel* panel : std::as_const(m_panels))
        panel->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    Relayout();
}

void TZorvDevPanelControl::SetCaption(const QString& caption)
{
    m_caption = caption;
    // The caption's text does not influence any rectangle, so repainting the header is enough.
    update(m_headerRect);
}

void TZorvDevPanelControl::SetHint(const QString& hint)
{
    m_hint = hint;
    setToolTip(hint);
}

void TZorvDevPanelControl::UpdatePanels(int index)
{
    // Showing, hiding and focusing pages can run code that asks for another switch; such a nested
    // request is dropped.
    if (m_switching)
        return;
    bool switched = false;
    {
        m_switching = true;
        const auto guard = qScopeGuard([this] { m_switching = false; });

        const int count = PanelCount();
        // With 5 pages, 7 becomes 2; a negative index or an empty list becomes -1, meaning no
        // page.
        index = (count == 0 || index < 0) ? -1 : index % count;

        bool pageHadFocus = false;
        for (TZorvDevPCPanel* panel : std::as_const(m_panels)) {
            panel->setFocusPolicy(m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            // Read before the swap, since hiding a page takes its focus away. Focus on a child of
            // the page does not count here.
            pageHadFocus = pageHadFocus || panel->hasFocus();
        }

        if (CanChangePanel(index)) {
            TZorvDevPCPanel* previous = ActivePanel();
            TZorvDevPCPanel* next = GetPanel(index);
            // A page that is already shown under the same index is no change worth reporting.
            switched = index != m_activeIndex || (next && next->isHidden());
            if (next) {
                // The next page is shown and enabled before the focus moves, as CanTakeFocus
                // requires both. The previous page is hidden last, so focus has already left it
                // and Qt need not look for another widget.
                next->SetShown(true);
                next->setEnabled(true);
                next->setGeometry(ClientRect());
                if (pageHadFocus && CanTakeFocus(next))
                    next->setFocus(Qt::OtherFocusReason);
            }
            if (previous && previous != next) {
                previous->SetShown(false);
                previous->setEnabled(false);
            }
            m_activeIndex = index;
        }
        // Done even when the switch was refused, so a call with the current index still refreshes
        // the layout.
        CalcMetrics();
        LayoutRects();
        update();
    }
    // Outside the guard, so that a handler may switch again.
    if (switched && OnPanelChange)
        OnPanelChange(this);
}

// Decides whether UpdatePanels may swap. With no visible active page the host is not asked; a
// request for the page already shown is refused, also without asking. Otherwise the answer stays
// true unless OnPanelChanging clears it, and closing the page is offered to the handler as index
// -1.
bool TZorvDevPanelControl::CanChangePanel(int index)
{
    const TZorvDevPCPanel* active = ActivePanel();
    if (!active || active->isHidden())
        return true;
    if (index == m_activeIndex)
        return false;
    bool allow = true;
    if (OnPanelChanging)
        OnPanelChanging(this, index, allow);
    return allow;
}

void TZorvDevPanelControl::Relayout()
{
    CalcMetrics();
    LayoutRects();
    update();
}

// Appends the page hidden and disabled, so existing indexes stay valid and the active page does
// not change. The first page is not activated automatically.
void TZorvDevPanelControl::AddPanel(TZorvDevPCPanel* panel)
{
    if (m_panels.contains(panel))
        return;
    panel->m_panelControl = this;
    panel->SetShown(false);
    m_panels.append(panel);
    panel->setEnabled(false);
    panel->setFocusPolicy(m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (m_panels.size() > 1)
        setTabOrder(m_panels.at(m_panels.size() - 2), panel);
    Relayout();
}

void TZorvDevPanelControl::RemovePanel(TZorvDevPCPanel* panel)
{
    const int index = static_cast<int>(m_panels.indexOf(panel));
    if (index < 0)
        return;
    TZorvDevPCPanel* active = ActivePanel();
    panel->SetShown(false);
    panel->m_panelControl = nullptr;
    // LayoutRects resets button rectangles just for listed pages, so this one has to be cleared by
    // hand.
    panel->m_buttonRect = QRect();
    m_panels.removeAt(index);
    // Looks the active page up again because indexes shift: if page 3 is active and page 1 goes,
    // it becomes 2. Removing the active page leaves none active, and no change event is raised.
    m_activeIndex = active == panel ? -1 : static_cast<int>(m_panels.indexOf(active));
    if (m_hotButton >= PanelCount())
        m_hotButton = -1;
    Relayout();
}

void TZorvDevPanelControl::MovePanel(TZorvDevPCPanel* panel, int newIndex)
{
    const int count = PanelCount();
    const int index = static_cast<int>(m_panels.indexOf(panel));
    if (index < 0)
        return;
    // Wraps in both directions: with 5 pages, -1 gives 4 and 5 gives 0. A listed page was found
    // above, so count is not zero.
    newIndex = ((newIndex % count) + count) % count;
    TZorvDevPCPanel* active = ActivePanel();
    m_panels.move(index, newIndex);
    m_activeIndex = active ? static_cast<int>(m_panels.indexOf(active)) : -1;
    // Tab order follows the list; setTabOrder keeps the focus where it is.
    for (int i = 1; i < count; ++i)
        setTabOrder(m_panels.at(i - 1), m_panels.at(i));
    Relayout();
}

QSize TZorvDevPanelControl::minimumSizeHint() const
{
    return QSize(m_minWidth, m_minHeight);
}

QSize TZorvDevPanelControl::sizeHint() const
{
    return QSize(std::max(m_minWidth, 185), std::max(m_minHeight, 41));
}

QRect TZorvDevPanelControl::ClientRect() const
{
    // The height stops at 0 when the widget is shorter than its two bars.
    return QRect(0, m_headerHeight, width(), std::max(0, height() - m_headerHeight - m_footerHeight));
}

QRect TZorvDevPanelControl::PanelButtonRect(int index) const
{
    const TZorvDevPCPanel* panel = GetPanel(index);
    return panel ? panel->m_buttonRect : QRect();
}

// Derives bar heights and minimum size, independent of the widget's current size. For a font
// height of 16 and no images, t is 20, s is 20 and a is 16, giving a header of 24, a footer of 26,
// and a minimum height of 70. With three header buttons the minimum width is the larger of 62 and
// 24 + 72 = 96.
void TZorvDevPanelControl::CalcMetrics()
{
    int imageWidth = 16;
    int imageHeight = 16;
    if (m_images) {
        imageWidth = m_images->Width();
        imageHeight = m_images->Height();
    }
    int s = std::clamp(std::max(imageHeight, imageWidth), 16, 64);
    const int t = std::max(QFontMetrics(font()).height() + 4, 20);
    s = std::max(s, t);
    const int a = std::clamp((s + 2) / 2, 16, 32);
    m_headerHeight = m_headerOptions.Visible() ? t + 4 : 0;
    m_footerHeight = m_footerOptions.Visible() ? s + 6 : 0;
    m_minHeight = t + m_headerHeight + m_footerHeight;
    const int buttons = static_cast<int>(m_headerOptions.Buttons().size());
    m_minWidth = std::max(s + 2 * a + 10, m_headerHeight * (m_images ? 2 : 1) + m_headerHeight * buttons);
    // A hint for layouts, so that a size the form sets is not overwritten.
    updateGeometry();
}

void TZorvDevPanelControl::LayoutRects()
{
    const int w = width();
    const int h = height();

    // Header: window-style buttons from the right, the rest is the caption.
    m_headerRect = Ltrb(0, 0, w, m_headerHeight);
    m_captionRect = QRect();
    // Cleared first, because an empty rectangle contains no point and so a button that is not
    // placed cannot be hit.
    for (QRect& r : m_buttonRects)
        r = QRect();
    if (!m_headerRect.isEmpty()) {
        int left = 1, top = 1, right = w - 1, bottom = m_headerHeight - 1;
        const int side = bottom - top;
        // The list runs from the right edge inwards, so the close button is outermost and is the
        // last to be lost when width runs short.
        for (TZorvDevPCHButton button : {hbsClose, hbsRestore, hbsMaximize, hbsMinimize, hbsHelp}) {
            if (!m_headerOptions.Buttons().count(button) || right - left < side)
                continue;
            m_buttonRects[button] = Shrink(Ltrb(right - side, top, right, bottom), 1);
            right -= side;
        }
        m_captionRect = Shrink(Ltrb(left, top, right, bottom), 1);
    }

    // Footer: arrows at both ends, then as many page buttons as fit, around the active page.
    m_footerRect = Ltrb(0, h - m_footerHeight, w, h);
    m_leftArrowRect = QRect();
    m_rightArrowRect = QRect();
    for (TZorvDevPCPanel* panel : std::as_const(m_panels))
        panel->m_buttonRect = QRect();
    const int count = PanelCount();
    int left = 1, top = h - m_footerHeight + 1, right = w - 1, bottom = h - 1;
    // Below the minimum width the footer gets neither arrows nor page buttons.
    if (count > 0 && !m_footerRect.isEmpty() && right - left >= m_minWidth - 2) {
        const int side = bottom - top;
        int start = 0;
        // Arrows appear when the buttons do not all fit. At width 185 and side 24, 183 / 24 = 7,
        // so an eighth page brings them in.
        if ((side > 0 && (right - left) / side < count) || m_footerOptions.AlwaysArrows()) {
            const int arrow = std::clamp(side / 2, 16, 32);
            m_leftArrowRect = Shrink(Ltrb(left, top, left + arrow, bottom), 1);
            left += arrow;
            m_rightArrowRect = Shrink(Ltrb(right - arrow, top, right, bottom), 1);
            right -= arrow;
            if (m_activeIndex >= 0)
                start = m_activeIndex;
        }
        const int room = right - left;
        if (side > 0 && room >= side) {
            const int n = std::min(room / side, count);
            // Shifts the window of n buttons in proportion to the active index, so that it
            // contains the active page. With 8 pages, n = 6 and page 5 active, 5 * 6 / 8 = 3 and
            // the window starts at (5 + 8 - 3) % 8 = 2, showing pages 2 to 7. If all pages fit,
            // the result is 0.
            start = (start + count - start * n / count) % count;
            // Half the leftover width: for 151 pixels and six buttons of 24 it is 3. Left or right
            // alignment takes both halves from one side.
            const int spare = (room - n * side) / 2;
            const Qt::Alignment align = m_footerOptions.Alignment() & Qt::AlignHorizontal_Mask;
            if (align & Qt::AlignLeft)
                right -= 2 * spare;
            else if (align & Qt::AlignRight)
                left += 2 * spare;
            else {
                left += spare;
                right -= spare;
            }
        }
        for (int i = 0; i < count && side > 0; ++i) {
            if (right - left < side)
                break;
            m_panels.at((start + i) % count)->m_buttonRect = Shrink(Ltrb(left, top, left + side, bottom), 1);
            left += side;
        }
    }

    const QRect client = ClientRect();
    // Hidden pages are sized too, so they already have the right geometry when shown.
    for (TZorvDevPCPanel* panel : std::as_const(m_panels))
        panel->setGeometry(client);
}

// A click counts only if the press and the current position lie in the same rectangle; dragging
// off a button cancels it.
bool TZorvDevPanelControl::Pressed(const QRect& r) const
{
    return m_mouseDown && r.contains(m_downPos) && r.contains(m_mousePos);
}

int TZorvDevPanelControl::PanelButtonAt(const QPoint& pos) const
{
    for (int i = 0; i < PanelCount(); ++i)
        if (m_panels.at(i)->m_buttonRect.contains(pos))
            return i;
    return -1;
}

void TZorvDevPanelControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Metrics do not depend on the size, so CalcMetrics is not needed here.
    LayoutRects();
}

void TZorvDevPanelControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        Relayout();
        break;
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

void TZorvDevPanelControl::mouseMoveEvent(QMouseEvent* event)
{
    m_mousePos = event->position().toPoint();
    const bool overHeader = m_headerRect.contains(m_mousePos);
    const bool overFooter = m_footerRect.contains(m_mousePos);
    const int hot = PanelButtonAt(m_mousePos);
    // Buttons under the pointer and pressed states may have changed in both areas.
    if (overHeader != m_overHeader || overHeader || m_mouseDown)
        update(m_headerRect);
    if (overFooter != m_overFooter || hot != m_hotButton || overFooter || m_mouseDown)
        update(m_footerRect);
    m_overHeader = overHeader;
    m_overFooter = overFooter;
    m_hotButton = hot;
    // Must follow the update of m_hotButton, which selects the text.
    UpdateFooterHint();
    QWidget::mouseMoveEvent(event);
}

void TZorvDevPanelControl::UpdateFooterHint()
{
    if (!m_footerOptions.ShowHints())
        return;
    const QString text = m_hotButton >= 0 ? m_panels.at(m_hotButton)->Hint2() : m_hint;
    // Remembering the last text avoids showing the same tip again at each mouse move.
    if (text == m_shownHint)
        return;
    m_shownHint = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(m_mousePos), text, this);
}

void TZorvDevPanelControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mouseDown = true;
    m_downPos = m_mousePos = event->position().toPoint();
    update();
}

void TZorvDevPanelControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseDown) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_mousePos = event->position().toPoint();
    if (rect().contains(m_mousePos)) {
        // The footer comes first, so its buttons work with no active page. Header buttons are
        // reached only while a page is active; without one, the click goes to OnClick.
        if (Pressed(m_footerRect))
            FooterClick();
        else if (!ActivePanel()) {
            if (OnClick)
                OnClick(this);
        } else if (Pressed(m_headerRect))
            HeaderClick();
    }
    // Reset after the dispatch, because Pressed needs the button state and press position.
    m_mouseDown = false;
    m_downPos = QPoint(-1, -1);
    update();
}

void TZorvDevPanelControl::enterEvent(QEnterEvent* event)
{
    // The widget's own tooltip covers the default hint, so the first move over no page button does
    // not pop it up again.
    m_shownHint = m_hint;
    setToolTip(m_hint);
    QWidget::enterEvent(event);
}

void TZorvDevPanelControl::leaveEvent(QEvent* event)
{
    m_overHeader = m_overFooter = false;
    m_hotButton = -1;
    // A point outside the widget, so no rectangle counts as hovered or pressed.
    m_mousePos = QPoint(-1, -1);
    if (m_footerOptions.ShowHints()) {
        m_shownHint.clear();
        QToolTip::hideText();
    }
    update();
    QWidget::leaveEvent(event);
}

void TZorvDevPanelControl::FooterClick()
{
    const int count = PanelCount();
    if (count == 0)
        return;
    if (Pressed(m_leftArrowRect)) {
        // Clicking the left arrow on page 0 of 5 gives (5 + 0 - 1) % 5 = 4.
        SetActiveIndex((count + m_activeIndex - 1) % count);
        return;
    }
    if (Pressed(m_rightArrowRect)) {
        SetActiveIndex((count + m_activeIndex + 1) % count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (Pressed(m_panels.at(i)->m_buttonRect)) {
            SetActiveIndex(i);
            return;
        }
    }
}

void TZorvDevPanelControl::HeaderClick()
{
    for (TZorvDevPCHButton button : {hbsClose, hbsHelp, hbsMinimize, hbsMaximize, hbsRestore}) {
        if (Pressed(m_buttonRects[button])) {
            if (OnHeaderButtonClick)
                OnHeaderButtonClick(this, button);
            return;
        }
    }
    // A press on the header outside its buttons counts as a click on the active page.
    if (TZorvDevPCPanel* page = ActivePanel())
        page->Click();
}
