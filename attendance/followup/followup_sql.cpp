/*
 * Builds one SELECT that finds who can go on to another course on the same day. The WHERE part
 * keeps assignments that are valid that day and whose record already has a visit then. The select
 * list works out units left, start time and the series already visited, and HAVING filters on
 * those aliases. The helpers supply correlated subquery text that relies on the outer alias kuzu,
 * so renaming it means changing them too.
 */
#include "attendance/followup/followup_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_week.h"

namespace {

// The visits of the assignment's record on the day.
QString visitsOfTheDay(const QDate& day)
{
    // Needs the aliases v and kuzu in the surrounding SQL. Both the list of visited series and the
    // EXISTS test use it, which keeps them looking at the same visits.
    return QStringLiteral("v.RKV_ID=kuzu.RKV_ID AND v.StandortID=kuzu.Standort_ID AND v.Datum BETWEEN ") +
           sqlfDateRange(day, day);
}

// The customer's name ("Name_2, Name_1") of the assignment's record in the table.
QString customerNameOf(const QString& table)
{
    // CONCAT_WS skips NULL parts, so a customer with just one of the two names gets no stray
    // comma. The caller picks the table because contracts and prescriptions are stored apart.
    return QStringLiteral("(SELECT CONCAT_WS(\", \",k.Name_2,k.Name_1) FROM ") + table +
           QStringLiteral(" r INNER JOIN tab_kunden k ON k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID WHERE "
                          "r.Rezept_ID=kuzu.RKV_ID AND r.StandortID=kuzu.Standort_ID)");
}

} // namespace

QString SqlFollowUpCourses(int standort, const QTime& after, const QDate& day)
{
    // Ends with the bracket that closes the "(SELECT ..." opened where it is appended, so it must
    // stay the last piece of each subquery.
    const QString prescription =
        QStringLiteral(" FROM tab_rezepte r WHERE r.Rezept_ID=kuzu.RKV_ID AND r.StandortID=kuzu.Standort_ID)");
    // A functional-training prescription counts its visits per week against the weekly count it
    // is carried out with.
    const QString thisWeek =
        QStringLiteral(" AND ") + SqlSameVisitWeek(QStringLiteral("vc.Datum"), QStringLiteral("ak.Datum"));
    const QString usedUnits =
        SqlUsedUnitCount(QStringLiteral("vc"), QStringLiteral("r.Rezept_ID"), QStringLiteral("r.StandortID"));
    const QString usedUnitsThisWeek =
        SqlUsedUnitCount(QStringLiteral("vc"), QStringLiteral("r.Rezept_ID"), QStringLiteral("r.StandortID"), thisWeek);
    // Seconds are dropped and the comparison is strict: 09:30:45 gives 570, so a course at 09:30
    // is left out and one at 09:31 is kept. An invalid time gives 0, which means the start of the
    // day.
    const int minutes = after.isValid() ? after.hour() * 60 + after.minute() : 0;
    // Each entry becomes a line and the join supplies the whitespace between them; pieces glued
    // with + need their own blanks. Other RKV_ID prefixes get VRE 0 and drop out at VRE>0, as does
    // a NULL from a record that is not found. FIND_IN_SET yields NULL when the day's visits have
    // no detail rows, which removes the assignment as well. An "RR" record also needs ANZPW above
    // 1, so one recommended for a single visit per week is not offered.
    QStringList l;
    l << QStringLiteral("SELECT 1 SEL,kuzu.RKV_ID,")
      << QStringLiteral("CAST(CASE LEFT(kuzu.RKV_ID,2) WHEN \"VG\" THEN 1")
      << QStringLiteral("WHEN \"RR\" THEN (SELECT r.Anzahl-") + usedUnits + prescription
      << QStringLiteral("WHEN \"FR\" THEN (SELECT r.DurchfuehrungProWoche-") + usedUnitsThisWeek + prescription
      << QStringLiteral("ELSE 0 END AS SIGNED) VRE,")
      << QStringLiteral("CASE LEFT(kuzu.RKV_ID,2) WHEN \"RR\" THEN (SELECT r.EmpfAnzProWoche") + prescription +
             QStringLiteral(" WHEN \"FR\" THEN (SELECT r.DurchfuehrungProWoche") + prescription +
             QStringLiteral(" ELSE 0 END ANZPW,")
      << QStringLiteral("ks.Serien_ID,CAST(TIMESTAMPADD(MINUTE,ks.Zeit_Start,ak.Datum) AS DATETIME) Kursbeginn,")
      << QStringLiteral("(SELECT GROUP_CONCAT(d.Serien_ID) FROM tab_besuchsverlauf v INNER JOIN "
                        "tab_besuchsverlauf_details d ON d.Verlauf_ID=v.Verlauf_ID AND d.Standort_ID=v.StandortID "
                        "WHERE ") +
             visitsOfTheDay(day) + QStringLiteral(") ExclSerien_ID,")
      << QStringLiteral("CAST(IF(LEFT(kuzu.RKV_ID,2)=\"VG\",") + customerNameOf(QStringLiteral("tab_vertraege")) +
             QLatin1Char(',') + customerNameOf(QStringLiteral("tab_rezepte")) + QStringLiteral(") AS CHAR) Kunde,")
      << QStringLiteral("kuzu.Standort_ID,ak.Datum Kursdatum") << QStringLiteral("FROM tab_kurse_zuordnungen kuzu")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)")
      << QStringLiteral("INNER JOIN tab_kurse ku ON ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID")
      << QStringLiteral("INNER JOIN tab_lookup_date ak ON ak.Datum=") + sqlfDate(true, day) + QStringLiteral(" AND ") +
             SqlSeriesOnLookupDate(QStringLiteral("ks"), QStringLiteral("ak"))
      << QStringLiteral("WHERE kuzu.Standort_ID=") + QString::number(standort)
      // Only real dates of the series, for assignments running that day.
      << QStringLiteral("AND ks.GueltigAb<=ak.Datum AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=ak.Datum)")
      << QStringLiteral("AND ku.GueltigAb<=ak.Datum AND (ku.GueltigBis IS NULL OR ku.GueltigBis>=ak.Datum)")
      << QStringLiteral("AND kuzu.GueltigAb<=ak.Datum AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=ak.Datum)")
      << QStringLiteral("AND EXISTS(SELECT 1 FROM tab_besuchsverlauf v WHERE ") + visitsOfTheDay(day) + QLatin1Char(')')
      << QStringLiteral("HAVING FIND_IN_SET(Serien_ID,ExclSerien_ID)=0 AND VRE>0")
      << QStringLiteral("AND Kursbeginn>TIMESTAMPADD(MINUTE,") + QString::number(minutes) + QLatin1Char(',') +
             sqlfDate(true, day) + QLatin1Char(')')
      << QStringLiteral("AND (LEFT(RKV_ID,2)<>\"RR\" OR ANZPW>1)")
      << QStringLiteral("ORDER BY Kursbeginn,Kunde,RKV_ID");
    return l.join(kSqlLineBreak);
}
