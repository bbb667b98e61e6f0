/*
 * Composes two SQL statements as text and runs neither. One lists the course series of a location
 * for a selection, the other yields the attendance rows of one chosen series in a period. Both
 * collect fragments in a list that is joined with line breaks, so a fragment needs no space at its
 * end. In both, a union is wrapped in an outer SELECT, which sorts the combined rows.
 */
#include "attendance/statistics/course_statistics_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/course_dates_sql.h"

// The placeholder row comes first in the union and so names the columns; both SELECTs must keep
// the same seven in the same order. DAYOFWEEK counts from Sunday = 1, hence the list starting with
// "So", while WEEKDAY counts from Monday = 0 for sorting: a series from 06.01.2025 gets "Mo" and
// Wochentag 0. Zeit_Start is in minutes, 1080 giving 18:00. Without a Kursort the CONCAT is NULL
// and CONCAT_WS leaves that part out.
QString SqlStatisticsSeries(int standort, bool onlyCurrent, const QDate& today)
{
    const QString d = sqlfDate(true, today);
    QStringList l;
    l << QStringLiteral("SELECT * FROM (")
      << QStringLiteral("SELECT 0 Standort_ID,CAST(\"##########\" AS CHAR) Serien_ID,CAST(NULL AS DATE) gueltigAb,"
                        "0 Zeit_Start,CAST(\"--- Kurs auswählen ---\" AS CHAR) Kurs,0 Reihe,0 Wochentag")
      << QStringLiteral("UNION ALL")
      << QStringLiteral("SELECT ks.Standort_ID,ks.Serien_ID,ks.GueltigAb gueltigAb,ks.Zeit_Start")
      << QStringLiteral(",CAST(CONCAT_WS(\" \",ELT(DAYOFWEEK(ks.GueltigAb),\"So\",\"Mo\",\"Di\",\"Mi\",\"Do\",\"Fr\","
                        "\"Sa\"),DATE_FORMAT(TIMESTAMPADD(MINUTE,ks.Zeit_Start,ks.GueltigAb),\"%H:%i\"),"
                        "LEFT(ku.Bezeichnung,50),CONCAT(\"- \",ko.Bezeichnung),CONCAT(\"- ab \","
                        "DATE_FORMAT(ks.GueltigAb,\"%d.%m.%Y\"))) AS CHAR) Kurs")
      << QStringLiteral(",1 Reihe,WEEKDAY(ks.GueltigAb) Wochentag") << QStringLiteral("FROM tab_kurs_serien ks")
      << QStringLiteral("INNER JOIN tab_kurse ku ON ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID")
      << QStringLiteral("LEFT JOIN tab_kursorte ko ON ko.Kursort_ID=ks.Kursort_ID AND ko.Standort_ID=ks.Standort_ID")
      << QStringLiteral("WHERE ks.Standort_ID=") + QString::number(standort);
    // Both ends count as running, and a NULL GueltigBis means no end. The conditions extend the
    // WHERE of the second SELECT only, so the placeholder row stays even if no series matches.
    if (onlyCurrent) {
        l << QStringLiteral("AND ku.GueltigAb<=") + d +
                 QStringLiteral(" AND (ku.GueltigBis IS NULL OR ku.GueltigBis>=") + d + QLatin1Char(')')
          << QStringLiteral("AND ks.GueltigAb<=") + d +
                 QStringLiteral(" AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=") + d + QLatin1Char(')');
    }
    // Reihe 0 keeps the placeholder on top; the series follow from Monday to Sunday, then by start
    // time.
    l << QStringLiteral(") Serien") << QStringLiteral("ORDER BY Reihe,Wochentag,Zeit_Start,Kurs");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}

// Visits show what took place, assignments what was planned; the union needs both, as a visit may
// lack an assignment (Kuzu 0) and a planned date may lack a visit (Leistung NULL). Both parts
// compute Datum as day plus the series' start, so a visit at 18:07 of a series with Zeit_Start
// 1080 falls on 18:00 like its planned date.
QString SqlCourseAttendanceInPeriod(int standort, const QString& serienId, const QDate& from, const QDate& to)
{
    const QString location = QString::number(standort);
    const QString series = sqlfString(serienId, true);
    // Stands directly behind BETWEEN, so it has to bring both bounds and the AND between them.
    const QString period = sqlfDateRange(from, to);
    // The visits of the series in the period.
    const QString visitsFrom = QStringLiteral("FROM tab_besuchsverlauf v INNER JOIN tab_besuchsverlauf_details d ON "
                                              "d.Verlauf_ID=v.Verlauf_ID AND d.Standort_ID=v.StandortID");
    // Shared by part A and the grouped subquery of part B, so both read the same visits; the
    // aliases v and d must stay the same in both places.
    const QString visitsWhere = QStringLiteral("WHERE v.StandortID=") + location + QStringLiteral(" AND d.Serien_ID=") +
                                series + QStringLiteral(" AND v.Datum BETWEEN ") + period;
    QStringList l;
    // UNION drops equal rows: a single visit "A" with Kuzu 1 on a planned date comes from both
    // parts but appears once. Two visits "A" and "E" give two rows from part A and "A,E" from part
    // B. The first two characters of RKV_ID decide whether the customer comes from a prescription
    // or a contract; the INNER JOIN drops records that find neither. Sorting by Datum first
    // matters because the pivot takes its columns in row order, and descending Leistung puts a
    // NULL behind the recorded values.
    l << QStringLiteral("SELECT x.Datum,x.RKV_ID,x.Leistung,x.Kuzu,k.Kunden_ID,k.StandortID Standort_ID")
      << QStringLiteral(",CAST(CONCAT_WS(\", \",k.Name_2,k.Name_1) AS CHAR) Kunde")
      << QStringLiteral("FROM (")
      // Part A: every visit, with the number of assignments of its record (or of a contract bound
      // to its prescription) to the series on that day.
      << QStringLiteral("SELECT CAST(TIMESTAMPADD(MINUTE,IFNULL(ks.Zeit_Start,0),DATE(v.Datum)) AS DATETIME) Datum,"
                        "v.RKV_ID,CAST(v.Leistung AS CHAR(100)) Leistung")
      << QStringLiteral(",(SELECT COUNT(*) FROM tab_kurse_zuordnungen z WHERE z.Standort_ID=") + location +
             QStringLiteral(" AND z.Serien_ID=") + series +
             QStringLiteral(" AND z.GueltigAb<=DATE(v.Datum) AND (z.GueltigBis IS NULL OR z.GueltigBis>=DATE(v.Datum))"
                            " AND (z.RKV_ID=v.RKV_ID OR z.RKV_ID IN (SELECT vg.Rezept_ID FROM tab_vertraege vg WHERE "
                            "vg.Verordnung_ID=v.RKV_ID AND vg.StandortID=v.StandortID))) Kuzu")
      << visitsFrom
      << QStringLiteral("LEFT JOIN tab_kurs_serien ks ON ks.Serien_ID=d.Serien_ID AND ks.Standort_ID=d.Standort_ID")
      << visitsWhere
      << QStringLiteral("UNION")
      // Part B: every planned date of every assignment, with the values of that day's visits.
      << QStringLiteral("SELECT CAST(TIMESTAMPADD(MINUTE,ks.Zeit_Start,ak.Datum) AS DATETIME) Datum,z.RKV_ID,"
                        "sv.Leistung,1 Kuzu")
      << QStringLiteral("FROM tab_kurse_zuordnungen z")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks ON ks.Serien_ID=z.Serien_ID AND ks.Standort_ID=z.Standort_ID")
      << QStringLiteral("INNER JOIN tab_lookup_date ak ON ak.Datum BETWEEN ") + sqlfDate(true, from) +
             QStringLiteral(" AND ") + sqlfDate(true, to) + QStringLiteral(" AND ") +
             SqlSeriesOnLookupDate(QStringLiteral("ks"), QStringLiteral("ak"))
      // A short text keeps the union's temporary table in memory.
      << QStringLiteral("LEFT JOIN (SELECT v.RKV_ID,DATE(v.Datum) Tag,CAST(GROUP_CONCAT(v.Leistung ORDER BY "
                        "v.Verlauf_ID) AS CHAR(100)) Leistung ") +
             visitsFrom + QLatin1Char(' ') + visitsWhere +
             QStringLiteral(" GROUP BY v.RKV_ID,DATE(v.Datum)) sv ON sv.RKV_ID=z.RKV_ID AND sv.Tag=ak.Datum")
      << QStringLiteral("WHERE z.Standort_ID=") + location + QStringLiteral(" AND z.Serien_ID=") + series
      << QStringLiteral("AND ak.Datum>=ks.GueltigAb AND ak.Datum>=z.GueltigAb AND (z.GueltigBis IS NULL OR "
                        "ak.Datum<=z.GueltigBis)")
      << QStringLiteral(") x")
      // Prescriptions of rehabilitation sport and functional training, and contracts.
      << QStringLiteral("LEFT JOIN tab_rezepte r ON r.Rezept_ID=x.RKV_ID AND r.StandortID=") + location +
             QStringLiteral(" AND LEFT(x.RKV_ID,2) IN (\"RR\",\"FR\")")
      << QStringLiteral("LEFT JOIN tab_vertraege vg ON vg.Rezept_ID=x.RKV_ID AND vg.StandortID=") + location +
             QStringLiteral(" AND LEFT(x.RKV_ID,2)=\"VG\"")
      << QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=IFNULL(r.Kunden_ID,vg.Kunden_ID) AND k.StandortID=") +
             location
      << QStringLiteral("ORDER BY x.Datum,Kunde,x.Leistung DESC");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}
