/*
 * Keeps fixed entries for every notice and puts the entries of the current message above their
 * separator. PrepareFor has to run before each opening: it drops the former message's actions and
 * remembers the item the fixed entries will act on.
 */
#include "components/dropinfos/drop_infos_popup_menu.h"

TZorvDevDropInfosPopupMenu::TZorvDevDropInfosPopupMenu(QWidget* parent) : QMenu(parent)
{
    m_separator = addSeparator();
    m_remove = addAction(QStringLiteral("Hinweis entfernen"));
    m_copy = addAction(QStringLiteral("Hinweis in die Zwischenablage"));
    m_collapseAll = addAction(QStringLiteral("Alle Hinweise einklappen"));
}

TZorvDevDropInfosPopupMenu::~TZorvDevDropInfosPopupMenu()
{
    m_messageActions.clear();
}

void TZorvDevDropInfosPopupMenu::PrepareFor(TZorvDevDropInfoItem* item)
{
    // Deleting a QAction also takes it out of the menu.
    m_messageActions.clear();
    // Set before the early return, so the fixed entries follow the item even if it has no message.
    m_item = item;
    if (!item || !item->InfoPanelMsg())
        return;
    for (const TInfoPanelMsgMenuEntry& entry : item->InfoPanelMsg()->MenuEntries()) {
        if (entry.caption.isEmpty())
            continue;
        auto action = std::make_unique<QAction>(entry.caption);
        action->setObjectName(QStringLiteral("PopItemEx%1").arg(m_nextNumber++));
        action->setEnabled(true);
        action->setCheckable(false);
        if (entry.item && entry.item->Action()) {
            const TInfoMenuItem::TInfoMenuAction run = entry.item->Action();
            // The item may be gone when the action fires; the QPointer is null then and nothing
            // runs.
            QPointer<TZorvDevDropInfoItem> target(item);
            connect(action.get(), &QAction::triggered, this, [run, target] {
                if (target && target->InfoPanelMsg())
                    run(target->InfoPanelMsg());
            });
        }
        insertAction(actions().constFirst(), action.get());
        m_messageActions.push_back(std::move(action));
    }
}
