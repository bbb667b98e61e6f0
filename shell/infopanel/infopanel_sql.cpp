#include "shell/infopanel/infopanel_sql.h"

#include "data/core/sql_literals.h"

QStringList SqlBirthdayList(int standortId, int rangeDays)
{
    // y: the years from the birth to this year; d0: the days since this year's birthday (the
    // server shifts 29 February to 28 February in common years). More than half a year away,
    // the birthday of the year before or after is the nearer one.
    return {
        QStringLiteral("SELECT * FROM("),
        QStringLiteral("SELECT td, Kunden_ID, Kunde, Geburtsdatum,"),
        QStringLiteral("CAST(CASE WHEN d0 > 182 THEN DATEDIFF(td, DATE_ADD(Geburtsdatum, INTERVAL y + 1 YEAR))"),
        QStringLiteral("WHEN d0 < -182 THEN DATEDIFF(td, DATE_ADD(Geburtsdatum, INTERVAL y - 1 YEAR))"),
        QStringLiteral("ELSE d0 END AS SIGNED) DateDiff"),
        QStringLiteral("FROM ("),
        QStringLiteral("SELECT CURDATE() td,d.Kunden_ID, CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde, k.Geburtsdatum,"),
        QStringLiteral("YEAR(CURDATE()) - YEAR(k.Geburtsdatum) y,"),
        QStringLiteral("DATEDIFF(CURDATE(), DATE_ADD(k.Geburtsdatum, INTERVAL YEAR(CURDATE()) - YEAR(k.Geburtsdatum) "
                       "YEAR)) d0"),
        QStringLiteral("FROM tab_kunden_details d"),
        QStringLiteral("LEFT JOIN tab_kunden k ON (k.Kunden_ID = d.Kunden_ID AND k.StandortID = d.StandortID AND "
                       "k.IstArchiv = 0 AND d.IstArchiv =0)"),
        QStringLiteral("WHERE 1"),
        QStringLiteral("AND"),
        QStringLiteral("d.StandortID = ") + sqlfInteger(standortId),
        QStringLiteral("AND"),
        QStringLiteral("k.Geburtsdatum IS NOT NULL"),
        QStringLiteral(") b"),
        QStringLiteral(") x"),
        QStringLiteral("WHERE DateDiff BETWEEN -") + sqlfInteger(rangeDays) + QStringLiteral(" AND +") +
            sqlfInteger(rangeDays),
    };
}

QString SqlServerToday()
{
    return QStringLiteral("SELECT CURDATE()");
}
