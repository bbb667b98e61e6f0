/*
 * Connects the favourites to the main window: an action that adds the current frame, a drop-down
 * menu that triggers the stored favourites, and the dialog for managing them. The list in memory
 * is loaded when the window is shown and after a change of user, and the menu is built from it.
 * Adding and managing change the list first and then call save, which writes it and rebuilds the
 * menu. Menu entries hold action names, which are resolved through the window again each time the
 * menu opens.
 */
#include "shell/favourites/favorites_menu.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/session/login_check.h"
#include "shell/favourites/favorites_dialog.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/screen_boundary.h"
#include "shell/window/main_window_host.h"

TFavouritesMenu::TFavouritesMenu(MainWindowHost& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("Favourites"));
    QAction* add = m_window.action("Action_AddFavNodeAction");
    add->setText(QStringLiteral("Zu Favoriten hinzufügen..."));
    add->setToolTip(QStringLiteral("Aktuelles Formular zu Favoriten hinzufügen"));
    add->setVisible(true);
    add->setEnabled(true);
    connect(add, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { AddCurrentFrame(); }); });

    m_manage = new QAction(QStringLiteral("Favoriten verwalten"), &m_window);
    m_manage->setObjectName(QStringLiteral("Action_Favoritenverwaltung"));
    m_window.addAction(m_manage);
    // The action belongs to the window and not to the menu, so it survives the clear() in
    // BuildFavouritesMenu and can be added again after each rebuild.
    connect(m_manage, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { ManageFavorites(); }); });

    m_menu = new QMenu(&m_window);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Favoriten"));
    // Actions can be enabled or hidden between two openings, so the entries are checked just
    // before the menu shows.
    connect(m_menu, &QMenu::aboutToShow, this, &TFavouritesMenu::updateEntries);
    add->setMenu(m_menu);
    // Splits the button: a click adds the current frame, the arrow opens the menu. Only toolbars
    // that already contain the action are reached, so it must be on its toolbar before this object
    // is created.
    for (QToolBar* bar : m_window.findChildren<QToolBar*>()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(add)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }

    connect(&m_window, &MainWindowHost::formShown, this,
            [this] { RunAtScreenBoundary([this] { BuildFavouritesMenu(); }); });
    // The list has to be cleared before loading, because LoadUserFavorites leaves it as it is for
    // a user without a stored document, and the previous user's entries would remain.
    connect(&m_window, &MainWindowHost::userSwitched, this, [this] {
        // The next save must write the new user's own favourites.
        m_favorites.Clear();
        RunAtScreenBoundary([this] { BuildFavouritesMenu(); });
    });
}

TFavouritesMenu::~TFavouritesMenu() = default;

QObject* TFavouritesMenu::component(const QString& name) const
{
    // The temporary Latin-1 bytes live until the call returns. Action names must therefore consist
    // of Latin-1 characters to be found.
    return name.isEmpty() ? nullptr : m_window.action(name.toLatin1().constData());
}

bool TFavouritesMenu::MainFormHasComponent(const QString& name) const
{
    return component(name) != nullptr;
}

void TFavouritesMenu::BuildFavouritesMenu()
{
    // Reads the database on each call, including the one from save, so the menu shows what is
    // stored for the current user.
    LoadUserFavorites(m_favorites, DbConnection::mainOrThrow(), m_window.Benutzer().Benutzer_ID,
                      [this](const QString& name) { return component(name); });
    // Deletes the entries the menu created itself, together with their connections, so a rebuild
    // leaves no old ones behind.
    m_menu->clear();
    for (int i = 0; i < m_favorites.Count(); ++i) {
        const TZorvDevMovantaFav& favorite = *m_favorites.Items(i);
        auto* target = qobject_cast<QAction*>(component(favorite.ActionName));
        if (!target)
            continue;
        QAction* entry = m_menu->addAction(favorite.DisplayText);
        // updateEntries finds the target through this name, so an entry without it would be
        // hidden.
        entry->setData(favorite.ActionName);
        // The guarded pointer turns null when the action is destroyed, so a click on an entry left
        // over then does nothing.
        connect(entry, &QAction::triggered, this, [target = QPointer<QAction>(target)] {
            if (target)
                RunAtScreenBoundary([target] { target->trigger(); });
        });
    }
    m_menu->addSeparator();
    m_menu->addAction(m_manage);
    updateEntries();
}

void TFavouritesMenu::updateEntries()
{
    for (QAction* entry : m_menu->actions()) {
        // The separator and the manage action carry no action name and would otherwise be hidden,
        // leaving no way into the dialog from an empty menu.
        if (entry->isSeparator() || entry == m_manage)
            continue;
        const auto* action = qobject_cast<const QAction*>(component(entry->data().toString()));
        // An entry is hidden, not removed, so it comes back at the next opening once its action is
        // visible and enabled again.
        entry->setVisible(action && action->isVisible() && action->isEnabled());
    }
}

void TFavouritesMenu::save()
{
    // Writes under the user logged in now, so the list must already belong to that user.
    SaveUserFavorites(m_favorites, DbConnection::mainOrThrow(), m_window.Benutzer().Benutzer_ID);
    BuildFavouritesMenu();
}

void TFavouritesMenu::AddCurrentFrame()
{
    TFRAME_DEFAULT* frame = m_window.CurrentFrame();
    if (!frame) {
        ShowInfo(QStringLiteral("Für die Favoritenfunktion muss ein Formular geöffnet sein"));
        return;
    }
    const char* actionName = FavoriteActionOfFrameClass(frame->ClassName());
    // Two cases lead to the same message: the frame class is not in the table, or the window has
    // no action of that name.
    QAction* action = actionName ? m_window.action(actionName) : nullptr;
    if (!action) {
        ShowInfo(QStringLiteral("Favoritenfunktion steht für dieses Formular nicht zur Verfügung"));
        return;
    }
    // Checked before the question, so that a frame already in the list is not offered a second
    // time.
    if (IsFavoriteAction(m_favorites, action)) {
        ShowInfo(QStringLiteral("Formular ") + action->text() +
                 QStringLiteral(" befindet sich schon in der Favoritenliste"));
        return;
    }
    if (Dialogs().message(DlgType::Confirmation, QString(),
                          QStringLiteral("Wollen Sie das Formular\n\r\n\r") + action->text() + QStringLiteral("\n\r") +
                              QStringLiteral("\n\r") + QStringLiteral("den Favoriten hinzufügen"),
                          DlgButton::Yes | DlgButton::No) != DlgButton::Yes)
        return;
    // Stored as a personal favourite, with group 0, under the action's current text; a later
    // change of that text does not reach the stored entry.
    AddFavorite(m_favorites, action->text(), action, 0, false);
    save();
}

void TFavouritesMenu::ManageFavorites()
{
    // The dialog gets the same name lookup as the menu, so both agree on which actions exist.
    TForm_DLG_Favoritenverwaltung dialog([this](const QString& name) { return component(name); }, &m_window);
    if (!dialog.SetFavorites(m_favorites))
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Runs only after the dialog was accepted, and the list is written once all rows were taken
    // over. If the user deleted every row, the list is empty and save removes the stored document.
    if (dialog.ApplyToList(m_favorites))
        save();
}
