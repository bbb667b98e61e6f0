/*
 * Reads, deletes and writes the favourites text of one user; the reads, the deletion and the
 * update pick their rows through the same WHERE clause.
 */
#include "shell/record/favorites_record.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

namespace {
QString favoritesOfUser(int userId)
{
    return QStringLiteral("WHERE Benutzer_ID = ") + sqlfInteger(userId);
}
} // namespace

std::optional<QString> StoredUserFavorites(DbConnection& db, int userId)
{
    const SqlRows rows = db.select(QStringLiteral("SELECT * FROM systab_benutzer_fav\r\n") + favoritesOfUser(userId));
    // No row and several rows both give nullopt. A single row with an empty text gives an empty
    // string, so a caller can tell an empty list from a missing one.
    if (rows.rows.size() != 1)
        return std::nullopt;
    return rows.value(0, QStringLiteral("Fav_Data")).toString();
}

void DeleteUserFavorites(DbConnection& db, int userId)
{
    db.execute(QStringLiteral("Delete FROM systab_benutzer_fav ") + favoritesOfUser(userId));
}

void WriteUserFavorites(DbConnection& db, int userId, const QString& text)
{
    // The row count picks the action: none inserts, one is updated if its text differs, and with
    // several nothing is written, as none of them could be singled out by the user alone.
    const SqlRows rows = db.select(QStringLiteral("SELECT * FROM systab_benutzer_fav\r\n") + favoritesOfUser(userId));
    if (rows.isEmpty()) {
        // The same user at another workstation may have stored the first list meanwhile; the
        // later save wins as it would with a row already there.
        db.execute(QStringLiteral("INSERT INTO systab_benutzer_fav (Benutzer_ID, Fav_Data) VALUES (?, ?)\r\n"
                                  "ON DUPLICATE KEY UPDATE Fav_Data = VALUES(Fav_Data)"),
                   {userId, text});
    } else if (rows.rows.size() == 1 && rows.value(0, QStringLiteral("Fav_Data")).toString() != text) {
        // The clause names only the user, which is enough here because exactly one row was found.
        db.execute(QStringLiteral("UPDATE systab_benutzer_fav SET Fav_Data = ?\r\n") + favoritesOfUser(userId), {text});
    }
}
