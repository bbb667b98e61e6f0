/*
 * Builds the query that tells which of the given locations have a tariff area; ids 1 and 3 become
 * IN (1,3), and the list must not be empty.
 */
#include "billing/run/srzh/srzh_sql.h"

#include <QStringList>

QString SqlTariffAreas(const std::vector<int>& locations)
{
    QStringList ids;
    for (const int location : locations)
        ids << QString::number(location);
    return QStringLiteral("SELECT s.Standort_ID, s.Bezeichnung, EXISTS(SELECT 1 FROM systab_global_values g WHERE "
                          "UPPER(g.name)=\"TARIFBEREICH\" AND g.Standort_ID=s.Standort_ID) Vorhanden "
                          "FROM tab_standorte s WHERE s.Standort_ID IN (%1) ORDER BY s.Standort_ID")
        .arg(ids.join(QLatin1Char(',')));
}
