/*
 * Deletes the catalogue row matching both category and position number; if none matches, the table
 * stays as it is.
 */
#include "masterdata/record/position_record.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

void DeleteCategoryPosition(DbConnection& db, const QString& akId, int positionsnummer)
{
    db.execute(QStringLiteral("DELETE FROM tab_hmk_abrechnungskatalog\r\nWHERE Abrechnungskategorie_ID = ") +
               sqlfString(akId) + QStringLiteral("\r\nAND Positionsnummer = ") + sqlfInteger(positionsnummer));
}
