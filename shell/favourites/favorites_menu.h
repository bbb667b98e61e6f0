#pragma once

#include <QObject>
#include <QPointer>

#include "shell/favourites/favorites.h"

class MainWindowHost;
class QAction;
class QMenu;

// The main window's favourites: the drop-down of the favourites button with one entry per
// favourite and "Favoriten verwalten", "Zu Favoriten hinzufügen..." (toolbar and the trees' popup
// menu) and the dialog. A favourite whose action the user's rights disable is not offered.
class TFavouritesMenu : public QObject {
    Q_OBJECT
public:
    explicit TFavouritesMenu(MainWindowHost& window);
    ~TFavouritesMenu() override;

    TZorvDevMovantaFavorites& Favorites() { return m_favorites; }
    // Loads the current user's favourites and rebuilds the drop-down.
    void BuildFavouritesMenu();
    // "Zu Favoriten hinzufügen...": the screen in front, after a question.
    void AddCurrentFrame();
    // "Favoriten verwalten".
    void ManageFavorites();
    // The main window owns a component of that name.
    bool MainFormHasComponent(const QString& name) const;

    QMenu* Menu() const { return m_menu; }

private:
    QObject* component(const QString& name) const;
    void save();
    // Entries follow their actions: one the rights disable or a missing library hides is left out.
    void updateEntries();

    MainWindowHost& m_window;
    TZorvDevMovantaFavorites m_favorites;
    QMenu* m_menu;
    QAction* m_manage;
};
