/*
 * Builds the query that reads a position's price row, as lines to be joined with white space.
 */
#include "masterdata/catalogues/positions/positions_sql.h"

#include "data/core/sql_literals.h"

QStringList SqlCategoryPosition(int positionsnummer, const QString& akId)
{
    QStringList sql{QStringLiteral("SELECT * FROM tab_hmk_abrechnungskatalog"),
                    QStringLiteral("WHERE Positionsnummer = ") + sqlfInteger(positionsnummer)};
    // Without this condition, several categories may match.
    if (akId != QLatin1String("0"))
        sql << QStringLiteral("AND Abrechnungskategorie_ID = ") + sqlfString(akId);
    return sql;
}
