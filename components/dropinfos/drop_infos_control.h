#pragma once

#include <QVector>

#include <functional>
#include <memory>

#include "components/common/stack_area.h"
#include "components/dropinfos/drop_info_item.h"
#include "components/dropinfos/drop_infos_colors.h"
#include "components/dropinfos/drop_infos_popup_menu.h"
#include "components/dropinfos/info_panel_msg.h"
#include "components/panels/panel_events.h"

// allow is true beforehand; false keeps the item.
using TDropInfoBeforeCloseEvent = std::function<void(QObject* item, bool& allow)>;
using TDropInfoTextClickEvent = std::function<void(TInfoPanelMsg* message)>;

// The info panel's stack of notices, newest on top. Producers hand a message over with
// PostInfoPanelMsg; the control takes it when the event arrives, shows itself and its window,
// and owns the message until its item is closed.
class TZorvDevDropInfosControl : public StackArea {
    Q_OBJECT
public:
    explicit TZorvDevDropInfosControl(QWidget* parent = nullptr);
    ~TZorvDevDropInfosControl() override;

    // Shows the message as a new item; false without a message.
    bool AddInfo(std::unique_ptr<TInfoPanelMsg> message);
    // Asks OnBeforeCloseInfo, then removes the item and fires OnAfterCloseInfo.
    void CloseInfo(TZorvDevDropInfoItem* item);
    // Removes and frees the item with its message; false for no item or one not shown here.
    bool RemoveInfo(TZorvDevDropInfoItem* item);
    void CollapseAll();
    void ArrangeItems();
    // Fills the popup menu with the entries of the item's message.
    void PreparePopup(TZorvDevDropInfoItem* item);

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    // At most this many items stay: a new one beyond drops the oldest with its message, unasked.
    // 0 (the default): no limit.
    int MaxInfos() const { return m_maxInfos; }
    void SetMaxInfos(int count);
    // In the order added.
    TZorvDevDropInfoItem* Item(int index) const;

    TZorvDevDropInfosColors& DropInfosColors() { return m_colors; }
    bool ShowTime() const { return m_showTime; }
    void SetShowTime(bool on) { m_showTime = on; }
    int Space() const { return m_space; }
    void SetSpace(int space);
    int Margin() const { return m_margin; }
    void SetMargin(int margin);
    bool FocusBackMainForm() const { return m_focusBackMainForm; }
    void SetFocusBackMainForm(bool on) { m_focusBackMainForm = on; }
    TZorvDevDropInfosPopupMenu* PopupMenu() const { return m_popupMenu; }

    PanelNotifyEvent OnChange;
    TDropInfoTextClickEvent OnTextClick;
    TDropInfoMouseEvent OnTextMouseDown; // every press on an item; sender: the item
    TDropInfoMouseEvent OnTextMouseUp;
    PanelNotifyEvent OnExpandedInfo; // sender: the item
    PanelNotifyEvent OnCollapsedInfo;
    TDropInfoBeforeCloseEvent OnBeforeCloseInfo;
    PanelNotifyEvent OnAfterCloseInfo; // sender: the control

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowAndFocus();
    void AddItem(std::unique_ptr<TInfoPanelMsg> message);
    // Takes the oldest items out while there are more than MaxInfos; true when one went.
    bool DropOldest();
    void Discard(TZorvDevDropInfoItem* item);
    void ItemExpandChanged();
    void ColorsChanged();

    QVector<TZorvDevDropInfoItem*> m_items;
    TZorvDevDropInfosColors m_colors;
    TZorvDevDropInfosPopupMenu* m_popupMenu = nullptr;
    bool m_showTime = true;
    int m_space = 4;
    int m_margin = 4;
    int m_maxInfos = 0;
    bool m_focusBackMainForm = true;
    bool m_collapsingAll = false;
};
