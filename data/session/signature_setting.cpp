/*
 * Looks up one location's signature setting in systab_global_values, taking the lowest GV_ID when
 * several names match.
 */
#include "data/session/signature_setting.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

std::optional<QString> LoadLocationSignatureSetting(DbConnection& db, int standort)
{
    const SqlRows rows = db.select(QStringLiteral("SELECT value FROM systab_global_values\r\n"
                                                  "WHERE name LIKE 'SIG%'\r\n"
                                                  "AND Standort_ID = ") +
                                   sqlfInteger(standort) + QStringLiteral("\r\nORDER BY GV_ID"));
    // No row gives nullopt; a row with an empty value still gives a string, so callers can tell
    // them apart.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.rows.front().value(0).toString();
}
