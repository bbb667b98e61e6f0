/*
 * Puts the rights entry into the popup menus of a form or frame and runs the editor behind it.
 * Each entry is a separate action that copies its state from the shared source action and
 * remembers its own owner, which the shared action could not do. Choosing it leads to
 * ShowObjectRightsDialog with that owner.
 */
#include "shell/navigation/rights_menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "data/session/secure_objects.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"

namespace {
const QString kItemName = QStringLiteral("MenuItem_DLG_Rechte");

// The form or frame a menu belongs to: the nearest of its ancestors with a rights object.
QWidget* rightsOwnerOf(const QMenu* menu)
{
    for (QObject* p = menu->parent(); p; p = p->parent()) {
        auto* widget = qobject_cast<QWidget*>(p);
        if (widget && widget->findChild<TZorvDevSecureObjects*>(QString(), Qt::FindDirectChildrenOnly))
            return widget;
        // The search ends at the window, so a menu is not credited to a form further up.
        if (widget && widget->isWindow())
            return widget;
    }
    return nullptr;
}

void mirror(QAction* item, const QAction* source)
{
    item->setText(source->text());
    item->setEnabled(source->isEnabled());
    item->setVisible(source->isVisible());
}

void addItem(QMenu* menu, QWidget* owner, QAction* source)
{
    // The object name marks a menu already served, which makes repeated calls harmless.
    if (menu->findChild<QAction*>(kItemName, Qt::FindDirectChildrenOnly))
        return;
    auto* item = new QAction(menu);
    item->setObjectName(kItemName);
    mirror(item, source);
    // The item is the context object, so the connection ends when the menu deletes it.
    QObject::connect(source, &QAction::changed, item, [item, source] { mirror(item, source); });
    // The owner may be gone when the entry is chosen; the pointer is then null and the dialog call
    // returns.
    QPointer<QWidget> target(owner);
    QObject::connect(item, &QAction::triggered, item, [target] { ShowObjectRightsDialog(target); });
    // value(0) is nullptr for an empty menu, and insertAction then appends.
    menu->insertAction(menu->actions().value(0), item);
}
} // namespace

void AddRightsMenuItems(QWidget* formOrFrame, QAction* source)
{
    if (!formOrFrame || !source)
        return;
    QList<QMenu*> menus;
    // findChildren searches all levels and so also finds menus of nested frames, hence the owner
    // test.
    for (QMenu* menu : formOrFrame->findChildren<QMenu*>()) {
        // Sub-menus hang below their menu's entries; menus of nested frames belong to those.
        if (!qobject_cast<QMenu*>(menu->parent()) && rightsOwnerOf(menu) == formOrFrame)
            menus << menu;
    }
    if (menus.isEmpty()) {
        auto* menu = new QMenu(formOrFrame);
        menu->setObjectName(QStringLiteral("PopupMenu_Rechte"));
        formOrFrame->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(formOrFrame, &QWidget::customContextMenuRequested, menu,
                         [menu, formOrFrame](const QPoint& pos) {
                             // Nothing to offer (not an administrator): no empty menu.
                             const QList<QAction*> items = menu->actions();
                             if (std::any_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible(); }))
                                 menu->popup(formOrFrame->mapToGlobal(pos));
                         });
        menus << menu;
    }
    for (QMenu* menu : menus)
        addItem(menu, formOrFrame, source);
}

void ShowObjectRightsDialog(QWidget* owner)
{
    ObjectRightsEditor* editor = InstalledObjectRightsEditor();
    if (!owner || !editor)
        return;
    RunAtScreenBoundary([owner, editor] {
        // The refresh runs just when the editor returns true.
        if (!editor->EditObjectRights(owner))
            return;
        if (auto* refresh = owner->findChild<QAction*>(QStringLiteral("Action_RefreshAfterRights")))
            refresh->trigger();
    });
}
