/*
 * Updates a place under its existing number or inserts it under the next one, and returns the
 * number used.
 */
#include "masterdata/record/place_record.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

int WritePlace(DbConnection& db, int ortId, const QString& plz, const QString& ort)
{
    if (ortId != 0) {
        db.execute(QStringLiteral("UPDATE tab_orte SET PLZ = ") + sqlfString(plz) + QStringLiteral(", Ort = ") +
                   sqlfString(ort) + QStringLiteral(" WHERE Ort_ID = ") + sqlfInteger(ortId));
        return ortId;
    }
    // The 100000 counts only for an empty table, which gives 100001; a highest number of 100250
    // gives 100251.
    const int id = db.scalar(QStringLiteral("SELECT IFNULL(MAX(Ort_ID), 100000) + 1 FROM tab_orte")).toInt();
    db.execute(QStringLiteral("INSERT INTO tab_orte (Ort_ID, PLZ, Ort) VALUES (") + sqlfInteger(id) +
               QStringLiteral(", ") + sqlfString(plz) + QStringLiteral(", ") + sqlfString(ort) + u')');
    return id;
}
