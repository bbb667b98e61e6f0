/*
 * Only builds the text of an SQL condition; the caller puts it into its own query, where both
 * aliases must be known.
 */
#include "data/domain/service_period.h"

#include "data/domain/visit_week.h"

QString SqlVisitInServicePeriod(const QString& visit, const QString& service, const QString& day)
{
    // A Leistung of 5 has bits 0 and 2 set, so Leistung_ID 2 gives (5>>2)&1 = 1.
    const QString datum = visit + QStringLiteral(".Datum");
    return QStringLiteral("(") + visit + QStringLiteral(".Leistung>>") + service +
           QStringLiteral(".Leistung_ID)&1 AND CASE ") + service +
           QStringLiteral(".DPZ_Art WHEN \"Einheiten\" THEN 1 WHEN \"Tag\" THEN DATE(") + datum +
           QStringLiteral(")=DATE(") + day + QStringLiteral(") WHEN \"Woche\" THEN ") + SqlSameVisitWeek(datum, day) +
           QStringLiteral(" WHEN \"Monat\" THEN YEAR(") + datum + QStringLiteral(")=YEAR(") + day +
           QStringLiteral(") AND MONTH(") + datum + QStringLiteral(")=MONTH(") + day + QStringLiteral(") ELSE 0 END");
}
