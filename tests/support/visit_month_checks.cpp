/*
 * Compares stored month counts with the visit rows they stand for. Visits grouped by day and the
 * stored day columns both become lists of 31 running totals under the same text key, then the two
 * maps are compared key by key. The other functions supply a turnover query to compare against and
 * flatten results into text lines.
 */
#include "support/visit_month_checks.h"

#include <QMap>

#include <algorithm>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/kept_state.h"

namespace {

using MonthDays = QList<int>; // the visits up to and including each day of the month

QString MonthKey(const QVariant& rkvId, const QVariant& standort, const QString& monat)
{
    return rkvId.toString() + u'/' + standort.toString() + u' ' + monat;
}

QString DaysText(const MonthDays& days)
{
    QStringList values;
    for (const int n : days)
        values << QString::number(n);
    return values.join(u',');
}

} // namespace

QStringList VisitMonthCountsDiffer(DbConnection& db)
{
    QMap<QString, MonthDays> counted;
    const SqlRows visits = db.select(QStringLiteral(
        "SELECT RKV_ID,StandortID,DATE_FORMAT(Datum,'%Y-%m'),DAYOFMONTH(Datum),COUNT(*) FROM tab_besuchsverlauf "
        "GROUP BY 1,2,3,4"));
    for (const QVariantList& row : visits.rows) {
        MonthDays& days = counted[MonthKey(row.value(0), row.value(1), row.value(2).toString())];
        if (days.isEmpty())
            days.fill(0, 31);
        // A day's count goes into that day and all later ones, so the rows may come in any order.
        // Two visits on day 3 and one on day 10 give 0,0,2 and so on up to day 9, then 3 from day
        // 10 to 31, in shorter months too.
        for (int day = row.value(3).toInt(); day <= 31; ++day)
            days[day - 1] += row.value(4).toInt();
    }
    QMap<QString, MonthDays> kept;
    const SqlRows months = db.select(QStringLiteral("SELECT * FROM tab_besuchsverlauf_monate"));
    for (size_t i = 0; i < months.rows.size(); ++i) {
        MonthDays days;
        // Day 3 is padded to BisTag03.
        for (int day = 1; day <= 31; ++day)
            days << months.value(i, QStringLiteral("BisTag%1").arg(day, 2, 10, QLatin1Char('0'))).toInt();
        // A month without visits has no counted entry, so a row of zeros kept here would show up
        // as a difference.
        if (std::any_of(days.begin(), days.end(), [](int n) { return n != 0; }))
            kept[MonthKey(months.value(i, QStringLiteral("RKV_ID")), months.value(i, QStringLiteral("StandortID")),
                          months.value(i, QStringLiteral("Monat")).toDate().toString(QStringLiteral("yyyy-MM")))] =
                days;
    }
    QStringList differences;
    QStringList keys = counted.keys() + kept.keys();
    keys.sort();
    keys.removeDuplicates();
    for (const QString& key : keys) {
        // A key missing on one side yields an empty list, which differs from the 31 values of the
        // other.
        if (kept.value(key) != counted.value(key))
            differences << key + QStringLiteral(": kept ") + DaysText(kept.value(key)) + QStringLiteral(" counted ") +
                               DaysText(counted.value(key));
    }
    return differences;
}

// LEAD makes the start of a prescription's next fee the excluded end of the one before; NULL
// leaves the last one open. With fees from the 1st and the 10th, a visit on the 9th gets the first
// and one on the 10th the second, so the change of fee counts no visit twice. DATE() drops the
// time of day for this.
QString SqlTurnoverOfVisits(const QDate& von, const QDate& bis)
{
    return JoinSqlLines({
        QStringLiteral("SELECT k.Kunden_ID Kundennummer,k.Name_2 Nachname,k.Name_1 Vorname,u.Rezept_ID,u.Betrag,u.ATN"),
        QStringLiteral("FROM (SELECT p.Rezept_ID,p.StandortID,p.Kunden_ID,SUM(TRUNCATE(p.WertInCent/100,2)) Betrag,"
                       "COUNT(*) ATN"),
        QStringLiteral("FROM tab_besuchsverlauf b STRAIGHT_JOIN (SELECT r.Rezept_ID,r.StandortID,r.Kunden_ID,"
                       "h.GueltigAb,LEAD(h.GueltigAb) OVER (PARTITION BY r.Rezept_ID,r.StandortID ORDER BY "
                       "h.GueltigAb) GueltigBis,h.WertInCent"),
        QStringLiteral("FROM tab_rezepte r JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND "
                       "h.RehaPosNr=r.RehaPosNr) p"),
        QStringLiteral("ON p.Rezept_ID=b.RKV_ID AND p.StandortID=b.StandortID AND p.GueltigAb<=DATE(b.Datum) AND "
                       "(p.GueltigBis IS NULL OR DATE(b.Datum)<p.GueltigBis)"),
        QStringLiteral("WHERE b.Datum BETWEEN ") + sqlfDateRange(von, bis),
        QStringLiteral("GROUP BY p.Rezept_ID,p.StandortID) u"),
        QStringLiteral("STRAIGHT_JOIN tab_kunden k ON k.Kunden_ID=u.Kunden_ID AND k.StandortID=u.StandortID"),
        QStringLiteral("ORDER BY Nachname"),
    });
}

QStringList SortedRows(DbConnection& db, const QString& sql)
{
    const SqlRows rows = db.select(sql);
    QStringList lines;
    for (const QVariantList& row : rows.rows) {
        QStringList values;
        // NULL is spelled out so that it does not compare equal to an empty text.
        for (const QVariant& value : row)
            values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        lines << values.join(u'|');
    }
    lines.sort();
    return lines;
}

QStringList KeptStateDiffers(DbConnection& db)
{
    QStringList lines;
    for (const KeptDifference& difference : KeptStateDifferences(db))
        lines << difference.text();
    return lines;
}
