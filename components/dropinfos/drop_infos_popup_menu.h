#pragma once

#include <QMenu>
#include <QPointer>

#include <memory>
#include <vector>

#include "components/dropinfos/drop_info_item.h"

// The notices' menu: the fixed entries below a separator, and above it, while the menu is open
// on an item, the extra entries of that item's message.
class TZorvDevDropInfosPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TZorvDevDropInfosPopupMenu(QWidget* parent = nullptr);
    ~TZorvDevDropInfosPopupMenu() override;

    // Replaces the message entries by those of the item's message (the last one ends up first).
    void PrepareFor(TZorvDevDropInfoItem* item);
    TZorvDevDropInfoItem* PopupItem() const { return m_item; }

    QAction* RemoveAction() const { return m_remove; }
    QAction* CopyAction() const { return m_copy; }
    QAction* CollapseAllAction() const { return m_collapseAll; }

private:
    QAction* m_separator = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_collapseAll = nullptr;
    std::vector<std::unique_ptr<QAction>> m_messageActions;
    QPointer<TZorvDevDropInfoItem> m_item;
    int m_nextNumber = 1;
};
