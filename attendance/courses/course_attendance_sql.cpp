/*
 * Builds the SQL text for the attendance screen: the course and date lists, the two participant
 * statements, and the reading and replacing of diabetes values. The functions return strings and
 * execute nothing. One participant statement starts from recorded visits, the other from
 * assignments valid on the day; both yield the same column names in the same order, so one row set
 * can hold both results. Their lines are assembled in a fixed order: sharedColumns opens the
 * SELECT, the statement adds its own columns and FROM, and customerJoins then supplies the aliases
 * r, rp, vg and k that the shared columns refer to.
 */
#include "attendance/courses/course_attendance_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_week.h"

namespace {

// The prescription, physiotherapy prescription or contract of the record id with its customer
// (r, rp, vg and k).
QString customerJoins(const QString& rkv, const QString& location)
{
    // The fragment starts with the dot because each join puts its own alias in front. The three
    // record joins are LEFT joins since an id need not be found in each table; COALESCE takes the
    // first customer id found, and the INNER JOIN drops a row for which none of them has one.
    const QString on = QStringLiteral(".Rezept_ID=") + rkv + QStringLiteral(" AND ");
    return QStringLiteral("LEFT JOIN tab_rezepte r ON r") + on + QStringLiteral("r.StandortID=") + location +
           kSqlLineBreak + QStringLiteral("LEFT JOIN tab_rezepte_pt rp ON rp") + on + QStringLiteral("rp.StandortID=") +
           location + kSqlLineBreak + QStringLiteral("LEFT JOIN tab_vertraege vg ON vg") + on +
           QStringLiteral("vg.StandortID=") + location + kSqlLineBreak +
           QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=COALESCE(r.Kunden_ID,rp.Kunden_ID,vg.Kunden_ID) "
                          "AND k.StandortID=") +
           location;
}

// The columns both participant statements share; the corrected prescription is tested on lockDay,
// the billed period (when asked) on the course date's day.
QStringList sharedColumns(const QString& rkv, const QString& location, const QDateTime& beginn, const QString& vm,
                          const QString& lockDay, bool billedColumn)
{
    // The first two characters of the record id tell its kind, and the IF and CASE expressions of
    // both statements branch on them.
    const QString kind = QStringLiteral("LEFT(") + rkv + QStringLiteral(",2)");
    // Left open after "IN ": each user appends its list of stages and the parenthesis that closes
    // the subquery.
    const QString stage = QStringLiteral("FROM tab_rezepte_ar ar WHERE ar.Rezept_ID=") + rkv +
                          QStringLiteral(" AND ar.Standort_ID=") + location + QStringLiteral(" AND ar.Stufe IN ");
    // Without a matching stage row MAX is NULL. For noCIO the comparison is then NULL and IF
    // yields 0; for istAR the date 1000-01-01 steps in, so the period counts as not billed. A
    // missing r row also gives noCIO 0. When billedColumn is false, istAR is still selected as
    // NULL to keep the column list the same.
    return {QStringLiteral("SELECT k.Kunden_ID"),
            QStringLiteral(",IF(") + kind + QStringLiteral(" IN (\"RR\",\"FR\"),r.GueltigBis,NULL) VOGueltigBis"),
            QStringLiteral(",CAST(IF(") + kind + QStringLiteral(" IN (\"RR\",\"FR\"),") +
                SqlUsedUnitCount(QStringLiteral("c"), rkv, location) + QStringLiteral(",0) AS SIGNED) AnzTN"),
            QStringLiteral(",CAST(") + vm + QStringLiteral(" AS SIGNED) VM"),
            QStringLiteral(",CONCAT_WS(\" \",k.Name_2,k.Name_1) Kunde"),
            QStringLiteral(",(SELECT GROUP_CONCAT(b.Bemerkung SEPARATOR \" \") FROM tab_kunden_bemerkungen b WHERE "
                           "b.Kunden_ID=k.Kunden_ID AND b.Standort_ID=k.StandortID AND b.Erledigt=0) BM"),
            QStringLiteral(",IF(r.korrigiert<>0 AND ") + lockDay + QStringLiteral("<=(SELECT DATE(MAX(ar.AR_Datum)) ") +
                stage + QStringLiteral("(\"bereitTA\",\"bereitEA\")),1,0) noCIO"),
            billedColumn ? QStringLiteral(",IF(IFNULL((SELECT MAX(ar.AR_Bis) ") + stage +
                               QStringLiteral("(\"TA\",\"EA\")),\"1000-01-01\")>=") + sqlfDate(true, beginn.date()) +
                               QStringLiteral(",1,0) istAR")
                         : QStringLiteral(",NULL istAR")};
}

// VM of a functional-training prescription: -1 once the week of the course date holds as many
// used units as it is carried out per week.
QString weekMark(const QString& rkv, const QString& location, const QDateTime& beginn)
{
    // The count runs from Monday to Sunday of the course date's week, not over the last seven
    // days. With DurchfuehrungProWoche 2, one used unit gives 1 and two give -1. If that column is
    // NULL the comparison is NULL too, and the mark stays 1.
    const QDate monday = MondayOf(beginn.date());
    return QStringLiteral("IF(") +
           SqlUsedUnitCount(QStringLiteral("c"), rkv, location,
                            QStringLiteral(" AND c.Datum BETWEEN ") + sqlfDateRange(monday, monday.addDays(6))) +
           QStringLiteral(">=r.DurchfuehrungProWoche,-1,1)");
}

QString joinLines(const QStringList& lines)
{
    return lines.join(kSqlLineBreak) + kSqlLineBreak;
}

} // namespace

QString SqlAttendanceCourses(int standort, const QDate& date)
{
    // The pick list becomes a derived table so that the sort applies to its finished Bezeichnung
    // column; the derived table needs the alias Kurse.
    return QStringLiteral("SELECT * FROM (") + kSqlLineBreak +
           SqlCoursePickList(standort, true, true, date, false, true, false) +
           QStringLiteral(") Kurse ORDER BY Bezeichnung ASC") + kSqlLineBreak;
}

QString SqlAttendanceCourseDates(int standort, const QString& kursId, const QDate& date)
{
    const QDate monday = MondayOf(date);
    // For all courses the id is passed on empty and the flag is set as well, so the placeholder of
    // zeros is not searched for as a real course.
    const bool all = kursId == QLatin1String("0000000000");
    return SqlCourseDates(standort, all ? QString() : kursId, false, monday, monday.addDays(6), all, false) +
           QStringLiteral("ORDER BY Beginn ASC, Bezeichnung ASC") + kSqlLineBreak;
}

QString SqlRecordedParticipants(int standort, const QString& serienId, const QDateTime& beginn)
{
    const QString rkv = QStringLiteral("bv.RKV_ID");
    const QString location = QStringLiteral("bv.StandortID");
    // RR takes the prescribed number, from which the used units are later subtracted; FR takes the
    // week mark; other kinds get 0.
    const QString vm = QStringLiteral("CASE LEFT(bv.RKV_ID,2) WHEN \"RR\" THEN r.Anzahl WHEN \"FR\" THEN ") +
                       weekMark(rkv, location, beginn) + QStringLiteral(" ELSE 0 END");
    // The correction lock is tested against the visit's own day, while the billed test uses the
    // day of beginn.
    QStringList l = sharedColumns(rkv, location, beginn, vm, QStringLiteral("DATE(bv.Datum)"), true);
    // Phys 1 marks these rows as recorded visits, which the save decision may update or delete.
    // "WHERE 1" lets each later condition start with AND.
    l << QStringLiteral(",bv.StandortID Standort_ID,bv.RKV_ID,bv.Verlauf_ID,bvd.Serien_ID")
      << QStringLiteral(",0 SEL,bv.Leistung,1 Phys,bv.Bemerkung,CAST(NULL AS CHAR) VIDs")
      << QStringLiteral("FROM tab_besuchsverlauf_details bvd")
      << QStringLiteral("INNER JOIN tab_besuchsverlauf bv ON bv.Verlauf_ID=bvd.Verlauf_ID AND "
                        "bv.StandortID=bvd.Standort_ID")
      << QStringLiteral(
             "INNER JOIN tab_kurs_serien ks ON ks.Serien_ID=bvd.Serien_ID AND ks.Standort_ID=bvd.Standort_ID")
      << customerJoins(rkv, location) << QStringLiteral("WHERE 1") << QStringLiteral("AND ks.SerieIntervall > 1")
      << QStringLiteral("AND bvd.Standort_ID=") + QString::number(standort)
      << QStringLiteral("AND bvd.Serien_ID=") + sqlfString(serienId, true)
      << QStringLiteral("AND bv.Datum BETWEEN ") + sqlfDateRange(beginn.date(), beginn.date());
    return joinLines(l);
}

QString SqlAssignedParticipants(int standort, const QString& serienId, const QDateTime& beginn,
                                const QStringList& exceptKunden)
{
    const QString rkv = QStringLiteral("kuzu.RKV_ID");
    const QString location = QStringLiteral("kuzu.Standort_ID");
    // The additional mark -2 stands for an FR prescription that ended before the course date. With
    // GueltigBis 10 March and a date on 12 March the row gets -2 and the HAVING below removes it,
    // whereas -1 for a reached week quota stays in the list.
    const QString vm = QStringLiteral("CASE LEFT(kuzu.RKV_ID,2) WHEN \"RR\" THEN r.Anzahl WHEN \"FR\" THEN "
                                      "IF(r.GueltigBis<ak.Datum,-2,") +
                       weekMark(rkv, location, beginn) + QStringLiteral(") ELSE 0 END");
    // There is no recorded visit that could lie in a billed period, so istAR is left NULL here.
    QStringList l = sharedColumns(rkv, location, beginn, vm, QStringLiteral("ak.Datum"), false);
    // The 256 has to stay equal to AttendanceNoVisit, and Phys NULL marks the row as not recorded.
    // In VIDs the mask 129 rejects K (1), E (128) and U (129) but lets A (2) through. The LEFT
    // JOIN with "d.Verlauf_ID IS NULL" keeps visits without a details row. An assignment without
    // GueltigBis is treated as running until 2999-12-31.
    l << QStringLiteral(",kuzu.Standort_ID,kuzu.RKV_ID,CAST(NULL AS CHAR) Verlauf_ID,kuzu.Serien_ID")
      << QStringLiteral(",0 SEL,256 Leistung,NULL Phys,CAST(NULL AS CHAR) Bemerkung")
      // Attended visits of the record that day that belong to no series.
      << QStringLiteral(",(SELECT GROUP_CONCAT(v.Verlauf_ID ORDER BY v.Verlauf_ID) FROM tab_besuchsverlauf v "
                        "LEFT JOIN tab_besuchsverlauf_details d ON d.Verlauf_ID=v.Verlauf_ID AND "
                        "d.Standort_ID=v.StandortID WHERE v.RKV_ID=kuzu.RKV_ID AND v.StandortID=kuzu.Standort_ID AND "
                        "v.Datum BETWEEN ") +
             sqlfDateRange(beginn.date(), beginn.date()) + QStringLiteral(" AND ") + SqlUsedUnit(QStringLiteral("v")) +
             QStringLiteral(" AND (v.Leistung&129)=0 AND d.Verlauf_ID IS NULL) VIDs")
      << QStringLiteral("FROM tab_kurse_zuordnungen kuzu")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)")
      << QStringLiteral("INNER JOIN tab_lookup_date ak ON ak.Datum=") + sqlfDate(true, beginn.date()) +
             QStringLiteral(" AND ak.Datum>=kuzu.GueltigAb AND ak.Datum<=IFNULL(kuzu.GueltigBis,\"2999-12-31\") AND ") +
             SqlSeriesOnLookupDate(QStringLiteral("ks"), QStringLiteral("ak"))
      << customerJoins(rkv, location) << QStringLiteral("WHERE 1")
      << QStringLiteral("AND kuzu.Standort_ID=") + QString::number(standort)
      << QStringLiteral("AND kuzu.Serien_ID=") + sqlfString(serienId, true);
    // An empty list must add no condition, because "NOT IN()" is a syntax error in MySQL.
    if (!exceptKunden.isEmpty()) {
        QStringList ids;
        for (const QString& id : exceptKunden)
            ids << sqlfString(id, true);
        l << QStringLiteral("AND k.Kunden_ID NOT IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // HAVING is used because AnzTN and VM are column aliases, which WHERE cannot see. An RR
    // prescription of 50 units is listed with 49 used and drops out at 50. VG rows stay regardless
    // of units, and kinds other than RR, VG and FR are removed.
    l << QStringLiteral("HAVING (LEFT(RKV_ID,2)=\"RR\" AND AnzTN<VM) OR LEFT(RKV_ID,2)=\"VG\" OR "
                        "(LEFT(RKV_ID,2)=\"FR\" AND VM<>-2)");
    return joinLines(l);
}

// The inner query collects the records assigned to the series on that day, grouped so that several
// assignments of one record give one row. The outer query joins the visits: a record without a
// visit that day is missing, and one with two visits appears twice. The values are LEFT joined, so
// a visit without any still shows up for entry.
QString SqlDiabetesGroup(int standort, const QString& serienId, const QDate& day)
{
    QStringList l;
    l << QStringLiteral("SELECT TMP.Kunde,TMP.Standort_ID,TMP.Serien_ID,TMP.RKV_ID,TMP.Geburtsdatum,TMP.Geschlecht")
      << QStringLiteral(",bv.Verlauf_ID");
    // Both %1 are filled with the same name, giving for example ",NULLIF(bdw.BZ_1,0) BZ_1". A
    // stored 0 is thus read as NULL, the same as a missing row.
    for (const char* column : {"BZ_1", "ZS_1", "KM_1", "BZ_2", "ZS_2", "BZ_3", "DT"})
        l << QStringLiteral(",NULLIF(bdw.%1,0) %1").arg(QLatin1String(column));
    l << QStringLiteral("FROM (")
      << QStringLiteral("SELECT ak.Datum,kuzu.Serien_ID,kuzu.RKV_ID,CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde,"
                        "k.Anrede_ID,IF(k.Anrede_ID=1,\"M\",\"W\") Geschlecht,k.Geburtsdatum,kuzu.Standort_ID")
      << QStringLiteral("FROM tab_kurse_zuordnungen kuzu")
      << QStringLiteral("LEFT JOIN tab_rezepte r ON r.Rezept_ID=kuzu.RKV_ID AND r.StandortID=kuzu.Standort_ID")
      << QStringLiteral("LEFT JOIN tab_vertraege v ON v.Rezept_ID=kuzu.RKV_ID AND v.StandortID=kuzu.Standort_ID")
      << QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=IFNULL(r.Kunden_ID,v.Kunden_ID) AND "
                        "k.StandortID=kuzu.Standort_ID")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)")
      << QStringLiteral("INNER JOIN tab_lookup_date ak ON ak.Datum=") + sqlfDate(true, day) + QStringLiteral(" AND ") +
             SqlSeriesOnLookupDate(QStringLiteral("ks"), QStringLiteral("ak"))
      << QStringLiteral("WHERE kuzu.GueltigAb<=ak.Datum AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=ak.Datum)")
      << QStringLiteral("AND kuzu.Serien_ID=") + sqlfString(serienId, true)
      << QStringLiteral("AND kuzu.Standort_ID=") + QString::number(standort)
      << QStringLiteral("GROUP BY kuzu.RKV_ID,kuzu.Serien_ID") << QStringLiteral(") TMP")
      << QStringLiteral("INNER JOIN tab_besuchsverlauf bv ON bv.RKV_ID=TMP.RKV_ID AND bv.StandortID=TMP.Standort_ID "
                        "AND bv.Datum BETWEEN ") +
             sqlfDateRange(day, day)
      << QStringLiteral("INNER JOIN tab_besuchsverlauf_details bvd ON bvd.Verlauf_ID=bv.Verlauf_ID AND "
                        "bvd.Standort_ID=bv.StandortID")
      << QStringLiteral("LEFT JOIN tab_besuchsverlauf_diabwerte bdw ON bdw.Verlauf_ID=bv.Verlauf_ID AND "
                        "bdw.Standort_ID=bv.StandortID")
      << QStringLiteral("ORDER BY TMP.Serien_ID,TMP.Kunde,bv.Verlauf_ID");
    return joinLines(l);
}

// REPLACE removes an existing row with the same key before inserting, so values must carry the
// complete set and not just the changed ones. The list needs seven entries in the order of the
// columns after Verlauf_ID. They are joined in as they are, so each must already be an SQL
// literal, with NULL written out for an empty one.
QString SqlReplaceDiabetesValues(int standort, const QString& verlaufId, const QStringList& values)
{
    return QStringLiteral("REPLACE INTO tab_besuchsverlauf_diabwerte") + kSqlLineBreak +
           QStringLiteral("(Standort_ID,Verlauf_ID,BZ_1,ZS_1,KM_1,BZ_2,ZS_2,BZ_3,DT)") + kSqlLineBreak +
           QStringLiteral("VALUES (") + QString::number(standort) + QLatin1Char(',') + sqlfString(verlaufId, true) +
           QLatin1Char(',') + values.join(QLatin1Char(',')) + QLatin1Char(')');
}
