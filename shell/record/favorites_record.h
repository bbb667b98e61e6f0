#pragma once

#include <QString>

#include <optional>

class DbConnection;

// The favourites document of a user: one row of systab_benutzer_fav (Fav_Data).

// The stored text; nullopt unless the user has exactly one row.
std::optional<QString> StoredUserFavorites(DbConnection& db, int userId);
void DeleteUserFavorites(DbConnection& db, int userId);
// Adds the user's row when there is none and changes a stored row only when its text differs.
void WriteUserFavorites(DbConnection& db, int userId, const QString& text);
