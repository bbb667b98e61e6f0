/*
 * Builds the query for a contract's current run-time row and runs it when just the row's number is
 * wanted, so both answers follow the same condition and order.
 */
#include "contracts/record/laufzeit_record.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

QString SqlCurrentLaufzeit(const QString& vertragId, int standortId)
{
    // Sorting downwards with LIMIT 1 picks the highest number: of rows -2, 0, 1 and 3 it is row 3.
    return QStringLiteral("SELECT * FROM tab_vertraege_laufzeit WHERE Vertrag_ID=") + sqlfString(vertragId, true) +
           QStringLiteral(" AND Standort_ID=") + sqlfInteger(standortId) + QStringLiteral(" AND ") +
           kCurrentLaufzeitCondition + QStringLiteral(" ORDER BY Laufzeit_ID DESC LIMIT 1");
}

std::optional<int> CurrentLaufzeitId(DbConnection& connection, const QString& vertragId, int standortId)
{
    const SqlRows rows = connection.select(SqlCurrentLaufzeit(vertragId, standortId));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, QStringLiteral("Laufzeit_ID")).toInt();
}
