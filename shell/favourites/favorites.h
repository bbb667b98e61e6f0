#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DbConnection;
class QObject;

// One favourite: a main-window action with the text its menu item shows.
class TZorvDevMovantaFav {
public:
    // The group the favourite belongs to (0: a personal favourite); carried through load and save.
    int UserGroup_ID = 0;
    bool IsUserGroup_Fav = false;
    QString DisplayText;
    bool Visible = true;
    // The component name of the action.
    QString ActionName;
};

// The favourites of the user in menu order; it owns its entries.
class TZorvDevMovantaFavorites {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    TZorvDevMovantaFav* Items(int index) const { return m_items.at(index).get(); }
    TZorvDevMovantaFav* Add(std::unique_ptr<TZorvDevMovantaFav> favorite);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TZorvDevMovantaFav>> m_items;
};

// Finds a component of the main window by its name (nullptr when it has none).
using TMainFormComponents = std::function<QObject*(const QString& name)>;

// Appends a favourite of the component; nullptr (nothing added) without a component or text.
TZorvDevMovantaFav* AddFavorite(TZorvDevMovantaFavorites& list, const QString& displayText, const QObject* component,
                                int groupId, bool groupFlag);
// Some favourite names this action; false for anything that is not an action.
bool IsFavoriteAction(const TZorvDevMovantaFavorites& list, const QObject* action);

// The favourites document: "UserFav" with one "Fav" per entry, attributes in a fixed order, so
// the same favourites always give the same text.
QString FavoritesDocumentText(const TZorvDevMovantaFavorites& list);

// Reads the user's stored document into the list (a stored empty text or no row leaves the list
// as it is). Entries naming a component the main window lacks are dropped. A damaged document
// is reported and its row deleted. Database errors raise.
void LoadUserFavorites(TZorvDevMovantaFavorites& list, DbConnection& db, int userId,
                       const TMainFormComponents& components);
// Writes the user's document: deletes the row of an empty list, adds a missing row, and changes a
// stored row only when its text differs.
void SaveUserFavorites(const TZorvDevMovantaFavorites& list, DbConnection& db, int userId);

// The action that opens the frame class (exactly that class); nullptr when favourites are not
// offered for it.
const char* FavoriteActionOfFrameClass(const QString& className);
