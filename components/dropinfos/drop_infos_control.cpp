/*
 * Receives notices as posted events or through AddInfo, wraps each in an item and keeps the items
 * stacked. AddItem wires the item's handlers back to the control, so clicks, expanding and closing
 * arrive here and are passed on to the control's own handlers. Every change to the list or to an
 * item's height has to end in ArrangeItems. m_items runs from oldest to newest; the widgets
 * themselves are children of the content widget, so the list only refers to them.
 */
#include "components/dropinfos/drop_infos_control.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>

namespace {
// The window typing should go back to: the program's main window when there is one.
QWidget* ApplicationMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

TZorvDevDropInfosControl::TZorvDevDropInfosControl(QWidget* parent) : StackArea(parent)
{
    m_popupMenu = new TZorvDevDropInfosPopupMenu(this);
    // Takes the same way as the close cross, so OnBeforeCloseInfo can refuse here too.
    connect(m_popupMenu->RemoveAction(), &QAction::triggered, this, [this] {
        if (TZorvDevDropInfoItem* item = m_popupMenu->PopupItem())
            CloseInfo(item);
    });
    connect(m_popupMenu->CopyAction(), &QAction::triggered, this, [this] {
        if (TZorvDevDropInfoItem* item = m_popupMenu->PopupItem())
            item->CopyToClipboard();
    });
    connect(m_popupMenu->CollapseAllAction(), &QAction::triggered, this, &TZorvDevDropInfosControl::CollapseAll);

    m_colors.OnChangeColors = [this] { ColorsChanged(); };
    m_colors.LoadDefaults();
    resize(200, 300);
}

TZorvDevDropInfosControl::~TZorvDevDropInfosControl()
{
    // The items are child widgets and go only after this destructor body, while their handlers
    // capture the control. Unhook clears those of StackItem; the two set below belong to the
    // drop-info item and are cleared separately.
    m_colors.OnChangeColors = nullptr;
    for (TZorvDevDropInfoItem* item : std::as_const(m_items)) {
        item->Unhook();
        item->OnTextClick = nullptr;
        item->OnBeforePopup = nullptr;
    }
    m_items.clear();
}

bool TZorvDevDropInfosControl::event(QEvent* event)
{
    if (event->type() == TInfoPanelMsgEvent::EventType()) {
        // An event without a message carries nothing to show.
        (void)AddInfo(static_cast<TInfoPanelMsgEvent*>(event)->TakeMessage());
        return true;
    }
    return StackArea::event(event);
}

bool TZorvDevDropInfosControl::AddInfo(std::unique_ptr<TInfoPanelMsg> message)
{
    if (!message)
        return false;
    QWidget* typingWindow = m_focusBackMainForm ? ApplicationMainWindow() : nullptr;
    ShowAndFocus();
    // Showing the notice may have taken the focus, so the main window is activated after it and
    // typing goes on there.
    if (typingWindow)
        typingWindow->activateWindow();
    AddItem(std::move(message));
    return true;
}

void TZorvDevDropInfosControl::ShowAndFocus()
{
    // Each parent up to the window is shown and raised, as a visible child in a hidden parent
    // stays unseen. The walk stops at the window and leaves that window's own parent alone.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        w->show();
        w->raise();
        if (w->isWindow())
            break;
    }
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

void TZorvDevDropInfosControl::AddItem(std::unique_ptr<TInfoPanelMsg> message)
{
    auto* item = new TZorvDevDropInfoItem(Content());
    item->SetColors(m_colors.Colors());
    item->SetShowTime(m_showTime);
    item->SetInfoPanelMsg(std::move(message));
    item->SetPopupMenu(m_popupMenu);
    item->OnExpandChange = [this](QObject*) { ItemExpandChanged(); };
    item->OnExpanded = RelayTo(OnExpandedInfo);
    item->OnCollapsed = RelayTo(OnCollapsedInfo);
    item->OnCloseClick = [this](QObject* sender) { CloseInfo(static_cast<TZorvDevDropInfoItem*>(sender)); };
    item->OnTextClick = [this](QObject* sender) {
        if (OnTextClick)
            OnTextClick(static_cast<TZorvDevDropInfoItem*>(sender)->InfoPanelMsg());
    };
    // Wired to the item's OnMouseDown and not to its OnTextMouseDown, so presses on the title bar
    // are reported as well.
    item->OnMouseDown = RelayTo(OnTextMouseDown);
    item->OnMouseUp = RelayTo(OnTextMouseUp);
    item->OnBeforePopup = [this](QObject* sender) { PreparePopup(static_cast<TZorvDevDropInfoItem*>(sender)); };
    // Appended before the limit is applied: DropOldest takes from the front, so the new item is
    // never the one to go.
    m_items.append(item);
    (void)DropOldest();
    ArrangeItems();
    if (OnChange)
        OnChange(this);
}

TZorvDevDropInfoItem* TZorvDevDropInfosControl::Item(int index) const
{
    return index >= 0 && index < ItemCount() ? m_items.at(index) : nullptr;
}

void TZorvDevDropInfosControl::ArrangeItems()
{
    if (!m_collapsingAll)
        ArrangeStack(m_items, m_margin, m_space,
                     [](TZorvDevDropInfoItem* item, int width) { return item->ContentHeight(width); });
}

void TZorvDevDropInfosControl::ItemExpandChanged()
{
    ArrangeItems();
    for (TZorvDevDropInfoItem* item : std::as_const(m_items))
        item->update();
}

void TZorvDevDropInfosControl::CloseInfo(TZorvDevDropInfoItem* item)
{
    // A removed item lives on until the event loop frees it; a second close in that time ends
    // here.
    if (!item || !m_items.contains(item))
        return;
    bool allow = true;
    if (OnBeforeCloseInfo)
        OnBeforeCloseInfo(item, allow);
    if (!allow)
        return;
    // The handler above may have removed the item itself. RemoveInfo looks again, and
    // OnAfterCloseInfo fires only if it took the item out.
    if (RemoveInfo(item) && OnAfterCloseInfo)
        OnAfterCloseInfo(this);
}

bool TZorvDevDropInfosControl::RemoveInfo(TZorvDevDropInfoItem* item)
{
    if (!item || !m_items.contains(item))
        return false;
    m_items.removeOne(item);
    Discard(item);
    ArrangeItems();
    if (OnChange)
        OnChange(this);
    return true;
}

void TZorvDevDropInfosControl::Discard(TZorvDevDropInfoItem* item)
{
    // Hidden at once, since the deletion comes later and the item would stay visible until then.
    item->hide();
    // The item may be inside its own click handler: it goes (with its message) when control
    // returns to the event loop.
    item->deleteLater();
}

void TZorvDevDropInfosControl::SetMaxInfos(int count)
{
    // Negative counts become 0, which means no limit.
    m_maxInfos = std::max(count, 0);
    if (DropOldest()) {
        ArrangeItems();
        if (OnChange)
            OnChange(this);
    }
}

bool TZorvDevDropInfosControl::DropOldest()
{
    bool dropped = false;
    // With a limit of 3 and 5 items, the first two go and the newest three stay.
    while (m_maxInfos > 0 && m_items.size() > m_maxInfos) {
        Discard(m_items.takeFirst());
        dropped = true;
    }
    return dropped;
}

void TZorvDevDropInfosControl::CollapseAll()
{
    // Each collapsing item reports back through ItemExpandChanged. The flag holds ArrangeItems off
    // meanwhile, so the stack is placed once at the end and not once per item.
    m_collapsingAll = true;
    for (TZorvDevDropInfoItem* item : std::as_const(m_items))
        if (item->Expand())
            item->SetExpand(false);
    m_collapsingAll = false;
    ArrangeItems();
}

void TZorvDevDropInfosControl::PreparePopup(TZorvDevDropInfoItem* item)
{
    m_popupMenu->PrepareFor(item);
}

void TZorvDevDropInfosControl::SetSpace(int space)
{
    m_space = std::max(space, 0);
    ArrangeItems();
}

void TZorvDevDropInfosControl::SetMargin(int margin)
{
    m_margin = std::max(margin, 0);
    ArrangeItems();
}

void TZorvDevDropInfosControl::ColorsChanged()
{
    for (TZorvDevDropInfoItem* item : std::as_const(m_items))
        item->SetColors(m_colors.Colors());
}

void TZorvDevDropInfosControl::resizeEvent(QResizeEvent* event)
{
    StackArea::resizeEvent(event);
    // A new width wraps the texts differently, so the heights have to be worked out again.
    ArrangeItems();
}
