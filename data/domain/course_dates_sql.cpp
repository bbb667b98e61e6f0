/*
 * Builds the text of MySQL statements about courses and runs none of them. SqlCourseDates turns
 * its options into a CourseDatesScope, takes one block that joins the series to an inline table of
 * days, optionally adds a second block for the single dates, and wraps both when an order is asked
 * for. The two blocks are joined by UNION ALL, which matches columns by position, so a column
 * added to one must be added to the other at the same place. The preset functions just fill
 * options for that builder, while the pick list and the customer's assignments are separate
 * statements.
 */
#include "data/domain/course_dates_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

namespace {
// The last line gets a break too, so a caller can append further SQL without gluing two words
// together.
QString joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// One row per day of the period, column D; an empty period gives a table without rows.
QStringList dayTable(const QDate& from, const QDate& to)
{
    QStringList lines;
    // The typed NULL under WHERE 0 still supplies a column D, so the join on AK.D stays valid SQL
    // and simply finds no days.
    if (!from.isValid() || !to.isValid() || to < from) {
        lines << QStringLiteral("SELECT CAST(NULL AS DATE) D FROM DUAL WHERE 0");
        return lines;
    }
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // A union takes its column names from its first SELECT, so naming D once is enough. A
        // period of three days gives one SELECT and two UNION SELECT lines; the statement
        // therefore grows by a line per day.
        if (day == from)
            lines << QStringLiteral("SELECT ") + sqlfDate(true, day) + QStringLiteral(" D");
        else
            lines << QStringLiteral("UNION SELECT ") + sqlfDate(true, day) + QStringLiteral(" ");
    }
    return lines;
}

// What both kinds of dates are restricted to.
struct CourseDatesScope {
    // Holds the location number as text, ready to be appended. The flags below say whether a
    // condition is written at all; the values compared are still read from the options.
    QString location;
    bool oneCourse = false;
    bool byPlace = false;
    bool byLeader = false;
};

// The dates the series generate over the day table of the period.
QStringList seriesDateLines(const CourseDatesOptions& options, const CourseDatesScope& scope, const QDate& from,
                            const QDate& to)
{
    QStringList l;
    // NULLIF turns an empty series text into NULL so that IFNULL can fall back to the course's
    // text. Beginn and Ende add minutes to midnight of the day: 1080 gives 18:00. AnzTN is
    // evaluated per series and day and counts the assignments valid on that day, with both ends
    // inclusive and a NULL end meaning open. SeriePos numbers the dates from 0 at the series'
    // first date.
    l << QStringLiteral("SELECT") << QStringLiteral("ku.Standort_ID") << QStringLiteral(",ku.Kurs_ID")
      << QStringLiteral(",ks.Serien_ID") << QStringLiteral(",ks.SerieIntervall")
      << QStringLiteral(",CAST(IFNULL(NULLIF(ks.Bezeichnung,\"\"),ku.Bezeichnung) AS CHAR) Bezeichnung")
      << QStringLiteral(",MaxTeilnehmer")
      << QStringLiteral(",CAST(IFNULL(NULLIF(ks.Beschreibung,\"\"),ku.Beschreibung) AS CHAR) Beschreibung")
      << QStringLiteral(",Kursleiter_ID") << QStringLiteral(",Kursort_ID")
      << QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,Zeit_Start,AK.D) AS DATETIME) Beginn")
      << QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,Zeit_Ende,AK.D) AS DATETIME) Ende") << QStringLiteral(",(")
      << QStringLiteral("SELECT COUNT(*) FROM tab_kurse_zuordnungen kuzu")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks2 USING(Serien_ID,Standort_ID)")
      << QStringLiteral("WHERE (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis >= AK.D)")
      << QStringLiteral("AND ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID")
      << QStringLiteral("AND kuzu.GueltigAb <= AK.D AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=AK.D)")
      << QStringLiteral("AND ks2.Serien_ID = ks.Serien_ID AND ks2.Standort_ID = ks.Standort_ID")
      << QStringLiteral("AND ks.GueltigAb<=AK.D AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=AK.D)")
      << QStringLiteral(") AnzTN") << QStringLiteral(",CASE SerieIntervall");
    // Must switch together with the daily branch of the join condition below. Here the position is
    // the plain number of days since the first date, as there is one date per day.
    if (options.includeDaily)
        l << QStringLiteral("WHEN 1 THEN DATEDIFF(AK.D,ks.GueltigAb)");
    // Integer division gives the position: with interval code 3, the day 28 days after the first
    // date has position 28 div 14 = 2. The divisors must stay equal to the moduli in the join
    // condition, or cancelled positions would hit the wrong dates.
    l << QStringLiteral("WHEN 2 THEN DATEDIFF(AK.D,ks.GueltigAb) div 7")
      << QStringLiteral("WHEN 3 THEN DATEDIFF(AK.D,ks.GueltigAb) div 14")
      << QStringLiteral("WHEN 4 THEN DATEDIFF(AK.D,ks.GueltigAb) div 28") << QStringLiteral("ELSE 0 END SeriePos");
    if (options.validityColumns) {
        l << QStringLiteral(",IFNULL(ks.GueltigAb,ku.GueltigAb) GueltigAb")
          << QStringLiteral(",IFNULL(ks.GueltigBis,ku.GueltigBis) GueltigBis");
    }
    l << QStringLiteral("FROM tab_kurse ku")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Kurs_ID,Standort_ID)") << QStringLiteral("INNER JOIN (");
    l << dayTable(from, to);
    l << QStringLiteral(") AK") << QStringLiteral("ON") << QStringLiteral("CASE ks.SerieIntervall");
    // Without this branch a daily series reaches ELSE 0 and joins to no day at all.
    if (options.includeDaily)
        l << QStringLiteral("WHEN 1 THEN 1");
    // The difference is negative for days after the start, but only a remainder of zero matters:
    // 14 days later gives -14, which fits codes 2 and 3 and not 4. Days before the start fit as
    // well, so the validity conditions further down are needed to remove them.
    l << QStringLiteral("WHEN 2 THEN DATEDIFF(ks.GueltigAb,AK.D)%7=0")
      << QStringLiteral("WHEN 3 THEN DATEDIFF(ks.GueltigAb,AK.D)%14=0")
      << QStringLiteral("WHEN 4 THEN DATEDIFF(ks.GueltigAb,AK.D)%28=0") << QStringLiteral("ELSE 0")
      << QStringLiteral("END") << QStringLiteral("WHERE 1") << QStringLiteral("AND ku.Standort_ID =") + scope.location;
    if (scope.oneCourse)
        l << QStringLiteral("AND ku.Kurs_ID = ") + sqlfString(options.kursId, true);
    // The day must lie inside the validity of the series and of the course; whichever ends first
    // stops the dates. The last valid day itself still counts.
    l << QStringLiteral("AND AK.D>=ks.GueltigAb")
      << QStringLiteral("AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=AK.D)")
      << QStringLiteral("AND (ku.GueltigAB <= AK.D)")
      << QStringLiteral("AND (ku.GueltigBis IS NULL OR ku.GueltigBis>=AK.D)");
    // With includeDaily off the join has already refused interval 1; this condition matters when
    // both options are set, and then it wins.
    if (options.seriesAboveDaily)
        l << QStringLiteral("AND ks.SerieIntervall > 1");
    if (scope.byPlace)
        l << QStringLiteral("AND ks.Kursort_ID =") + QString::number(options.kursortId);
    if (scope.byLeader)
        l << QStringLiteral("AND ks.Kursleiter_ID =") + sqlfString(options.kursleiterId, true);
    // SeriePos is a computed column, which WHERE can't see, hence HAVING. If position 2 of a
    // weekly series is cancelled, the date 14 days after its first date disappears and the later
    // ones keep their numbers.
    if (options.dropCancelled) {
        // Series ids are numbered per location: a cancellation holds for its own location only.
        l << QStringLiteral("HAVING SeriePos NOT IN (SELECT SeriePos FROM tab_kurse_serienex tx WHERE "
                            "tx.QuellTermin_ID=ks.Serien_ID AND tx.Standort_ID=ku.Standort_ID)");
    }
    return l;
}

// The extra single dates of the period.
QStringList singleDateLines(const CourseDatesOptions& options, const CourseDatesScope& scope, const QDate& from,
                            const QDate& to)
{
    QStringList l;
    // Termin_ID stands where the first block has Serien_ID and comes out under that name. Interval
    // 0 marks a single date, since the join of the series block accepts no interval of 0. AnzTN
    // counts visits on that day, not assignments: the condition on v.Datum also discards the rows
    // the LEFT JOIN would keep without a visit.
    l << QStringLiteral("SELECT") << QStringLiteral("ku.Standort_ID") << QStringLiteral(",ku.Kurs_ID")
      << QStringLiteral(",Termin_ID") << QStringLiteral(",0 SerieIntervall")
      << QStringLiteral(",CAST(IFNULL(NULLIF(kt.Bezeichnung,\"\"),ku.Bezeichnung) AS CHAR) Bezeichnung")
      << QStringLiteral(",MaxTeilnehmer")
      << QStringLiteral(",CAST(IFNULL(NULLIF(kt.Beschreibung,\"\"),ku.Beschreibung) AS CHAR) Beschreibung")
      << QStringLiteral(",Kursleiter_ID") << QStringLiteral(",Kursort_ID")
      << QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,Zeit_Start,Datum) AS DATETIME) Beginn")
      << QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,Zeit_Ende,Datum) AS DATETIME) Ende") << QStringLiteral(",(")
      << QStringLiteral("SELECT COUNT(*) FROM tab_rezepte r")
      << QStringLiteral(
             "INNER JOIN tab_kurse_zuordnungen kuzu ON r.Rezept_ID=kuzu.RKV_ID AND r.StandortID=kuzu.Standort_ID")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)")
      << QStringLiteral("LEFT JOIN tab_besuchsverlauf v ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID")
      << QStringLiteral("WHERE ku.Kurs_ID=ks.Kurs_ID AND ku.Standort_ID=ks.Standort_ID AND v.Datum BETWEEN "
                        "CONCAT(kt.Datum,\" 00:00:00\") AND CONCAT(kt.Datum,\" 23:59:59\") AND ") +
             SqlUsedUnit();
    // Both conditions must be added before the bracket of the count closes. The alias ks exists
    // only inside it; the outer query knows just ku and kt.
    if (scope.byPlace)
        l << QStringLiteral("AND ks.Kursort_ID =") + QString::number(options.kursortId);
    if (scope.byLeader)
        l << QStringLiteral("AND ks.Kursleiter_ID =") + sqlfString(options.kursleiterId, true);
    l << QStringLiteral(") AnzTN") << QStringLiteral(",0 SeriePos");
    // The day of the date serves as both ends, which keeps the column count equal to that of the
    // series block.
    if (options.validityColumns)
        l << QStringLiteral(",kt.Datum GueltigAb") << QStringLiteral(",kt.Datum GueltigBis");
    l << QStringLiteral("FROM tab_kurse ku") << QStringLiteral("INNER JOIN tab_kurse_termine kt USING(Kurs_ID)")
      << QStringLiteral("WHERE kt.Datum")
      << QStringLiteral("BETWEEN ") + sqlfDateRange(from, to)
      // A single date belongs to its own course at its own location, like the series dates.
      << QStringLiteral("AND kt.Standort_ID=ku.Standort_ID") << QStringLiteral("AND ku.Standort_ID =") + scope.location;
    if (scope.oneCourse)
        l << QStringLiteral("AND ku.Kurs_ID = ") + sqlfString(options.kursId, true);
    return l;
}
} // namespace

// Resolves the options once so that both blocks get the same restrictions. allCourses wins over a
// given kursId, and a leader id of blanks counts as no leader.
QString SqlCourseDates(int standort, const CourseDatesOptions& options, const QDate& from, const QDate& to)
{
    CourseDatesScope scope;
    scope.location = QString::number(standort);
    scope.oneCourse = !options.kursId.isEmpty() && !options.allCourses;
    scope.byPlace = options.kursortId != 0;
    scope.byLeader = !options.kursleiterId.trimmed().isEmpty();
    QStringList l;
    // Opens the derived table that the last condition of this method closes; both must test the
    // same option or the brackets won't match.
    if (!options.orderBy.isEmpty())
        l << QStringLiteral("SELECT * FROM (");
    l << seriesDateLines(options, scope, from, to);
    if (options.singleDates) {
        // UNION ALL keeps every row, whereas a plain UNION would compare rows and merge equal
        // ones.
        l << QStringLiteral("UNION ALL");
        l << singleDateLines(options, scope, from, to);
    }
    // Placed after the last block, the limit holds for the whole union, and it must come before
    // the derived table is closed. The result keeps its columns but has no rows.
    if (options.noRows)
        l << QStringLiteral("LIMIT 0");
    // orderBy goes into the statement as it stands, so it has to consist of column names of the
    // result.
    if (!options.orderBy.isEmpty())
        l << QStringLiteral(") Kurstermine") << QStringLiteral("ORDER BY ") + options.orderBy;
    return joinLines(l);
}

// Yields 1 or 0 for use as a condition. It uses the same codes and moduli as the join in
// seriesDateLines, and the two must change together. For code 4 a day 14 days after the start
// gives -14%28 = -14 and doesn't match. Days before the first date can match too.
QString SqlSeriesOnLookupDate(const QString& seriesAlias, const QString& dayAlias)
{
    const QString diff = QStringLiteral("DATEDIFF(") + seriesAlias + QStringLiteral(".GueltigAb,") + dayAlias +
                         QStringLiteral(".Datum)");
    return QStringLiteral("CASE ") + seriesAlias + QStringLiteral(".SerieIntervall WHEN 2 THEN ") + diff +
           QStringLiteral("%7=0 WHEN 3 THEN ") + diff + QStringLiteral("%14=0 WHEN 4 THEN ") + diff +
           QStringLiteral("%28=0 ELSE 0 END");
}

// orderBy stays empty here, so the union is returned without an ORDER BY and the order of its rows
// is not defined.
QString SqlCourseDates(int standort, const QString& kursId, bool includeDaily, const QDate& from, const QDate& to,
                       bool allCourses, bool noRows)
{
    CourseDatesOptions options;
    options.kursId = kursId;
    options.allCourses = allCourses;
    options.includeDaily = includeDaily;
    options.noRows = noRows;
    return SqlCourseDates(standort, options, from, to);
}

// kursId stays empty, which is what selects every course. Cancelled dates are dropped and single
// dates appended through the defaults.
CourseDatesOptions CoursePlanDates(int kursortId, const QString& kursleiterId)
{
    CourseDatesOptions options;
    options.includeDaily = true;
    options.kursortId = kursortId;
    options.kursleiterId = kursleiterId;
    options.orderBy = QStringLiteral("Beginn");
    return options;
}

// An empty kursId doesn't give an empty list: it lifts the restriction and lists the series of
// every course of the location.
CourseDatesOptions ParticipantAssignmentDates(const QString& kursId)
{
    CourseDatesOptions options;
    options.kursId = kursId;
    options.dropCancelled = false;
    options.singleDates = false;
    options.seriesAboveDaily = true;
    options.orderBy = QStringLiteral("Beginn");
    return options;
}

// Bezeichnung settles the order of dates that begin at the same time.
CourseDatesOptions ServiceAssignmentDates()
{
    CourseDatesOptions options;
    options.seriesAboveDaily = true;
    options.validityColumns = true;
    options.orderBy = QStringLiteral("Beginn, Bezeichnung");
    return options;
}

// Joins the optional extra rows and the real courses with UNION, in which the order of the columns
// must agree. A course is listed once, with the weekdays and times of those series that pass the
// conditions.
QString SqlCoursePickList(int standort, bool withChooseRow, bool withAllRow, const QDate& date, bool includeDaily,
                          bool activeOnly, bool ignoreEnd)
{
    QStringList l;
    // Each extra row ends in UNION, so another SELECT has to follow it. When one is present, it
    // also sets the column names of the whole result.
    const auto pseudoRow = [&l](const QString& caption, const QString& kursId) {
        l << QStringLiteral("SELECT") << QStringLiteral("CAST(0 AS SIGNED) Standort_ID")
          << QStringLiteral(",CAST(\"") + caption + QStringLiteral("\" AS CHAR) Bezeichnung")
          << QStringLiteral(",CAST(\"") + kursId + QStringLiteral("\" AS CHAR) Kurs_ID")
          << QStringLiteral(",CAST(NULL AS Date) GueltigVon") << QStringLiteral(",CAST(NULL AS Date) GueltigBis")
          << QStringLiteral("UNION");
    };
    if (withChooseRow)
        pseudoRow(QStringLiteral("--- Kurs auswählen ---"), QStringLiteral("##########"));
    if (withAllRow)
        pseudoRow(QStringLiteral("--- Alle Kurse ---"), QStringLiteral("0000000000"));

    // Weeks run from Monday to Sunday.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    // A Wednesday has dayOfWeek 3, so two days are taken off to reach Monday; a Monday stays
    // itself and a Sunday goes back six.
    const QString mondayText = sqlfDate(true, monday);
    const QString sundayText = sqlfDate(true, monday.addDays(6));

    // Appends weekday and time of each series to the course name, as in "Mo 18:00 Mi 09:30". The
    // weekday comes from the first date, which holds for intervals of whole weeks. DayOfWeek
    // counts Sunday as 1, so the second ELT maps it to 7 and Monday to 1 to sort the week from
    // Monday.
    l << QStringLiteral("SELECT ku.Standort_ID") << QStringLiteral(",CONCAT_WS(\" \",ku.Bezeichnung,")
      << QStringLiteral("GROUP_CONCAT(CONCAT(CAST(ELT(DayofWeek(ks.GueltigAb)")
      << QStringLiteral(",\"So\",\"Mo\",\"Di\",\"Mi\",\"Do\",\"Fr\",\"Sa\") AS CHAR)")
      << QStringLiteral(",\" \",DATE_FORMAT(DATE_ADD(ks.GueltigAb, INTERVAL Zeit_Start MINUTE),\"%H:%i\")")
      << QStringLiteral(")") << QStringLiteral("ORDER BY ELT(DayOfWeek(ks.GueltigAb),7,1,2,3,4,5,6), ks.Zeit_Start")
      << QStringLiteral("SEPARATOR \" \")) Bezeichnung") << QStringLiteral(",ku.Kurs_ID")
      << QStringLiteral(",ks.GueltigAb") << QStringLiteral(",ks.GueltigBis") << QStringLiteral("FROM tab_kurse ku")
      << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Kurs_ID,Standort_ID)") << QStringLiteral("WHERE 1");
    if (!includeDaily)
        l << QStringLiteral("AND ks.SerieIntervall > 1");
    // A series must have started by Monday: one whose first date is the Wednesday of this week is
    // not listed yet.
    l << QStringLiteral("AND Date(ks.GueltigAb) <= Date(") + mondayText + QStringLiteral(")");
    // The end must reach Sunday, so a series that ends on Friday of this week is left out. If the
    // course has an end, course and series are both tested; otherwise the series alone decides,
    // and a NULL end passes.
    if (!ignoreEnd) {
        l << QStringLiteral("AND  IF(ku.GueltigBis IS NULL")
          << QStringLiteral(",IF(ks.GueltigBis IS NULL,1,ks.GueltigBis >= Date(") + sundayText + QStringLiteral("))")
          << QStringLiteral(",(ku.GueltigBis >= Date(") + sundayText +
                 QStringLiteral(")) AND (ks.GueltigBis IS NULL OR ks.GueltigBis >= Date(") + sundayText +
                 QStringLiteral(")))");
    }
    l << QStringLiteral("AND ku.Standort_ID =") + QString::number(standort);
    if (activeOnly)
        l << QStringLiteral("AND ku.istAktiv = 1");
    // Grouping by the course id alone is enough because the location is already fixed above.
    l << QStringLiteral("GROUP BY ku.Kurs_ID");
    return joinLines(l);
}

// Runs the same SELECT against each of the three owner tables, because an assignment's RKV_ID may
// point into any of them. The blocks must keep identical columns for the UNION.
QString SqlCustomerCourseAssignments(const QString& kundenId, int standort, bool includeEnded)
{
    const QString owners[] = {QStringLiteral("tab_rezepte"), QStringLiteral("tab_rezepte_pt"),
                              QStringLiteral("tab_vertraege")};
    QStringList l;
    for (const QString& owner : owners) {
        if (owner != owners[0])
            l << QStringLiteral("UNION");
        l << QStringLiteral("SELECT") << QStringLiteral("r.Kunden_ID") << QStringLiteral(",kuzu.Standort_ID")
          << QStringLiteral(",kuzu.RKV_ID") << QStringLiteral(",kuzu.Serien_ID") << QStringLiteral(",kuzu.GueltigAb")
          << QStringLiteral(",k.GueltigBis Kursende") << QStringLiteral(",kuzu.GueltigBis KuzuEnde")
          << QStringLiteral(",ks.GueltigBis KSEnde") << QStringLiteral(",ks.Zeit_Start");
        // Physiotherapy prescriptions have no end of their own.
        l << (owner == QLatin1String("tab_rezepte_pt") ? QStringLiteral(",CAST(NULL AS DATETIME) VOEnde")
                                                       : QStringLiteral(",r.GueltigBis VOEnde"));
        // The conditions on r in WHERE discard assignments without a match in this owner table,
        // although it is joined by LEFT JOIN. Series and course remain optional: if they are not
        // found, their columns are NULL and the assignment is still listed.
        l << QStringLiteral(",CAST(DATE_ADD(ks.GueltigAb, INTERVAL ks.Zeit_Start MINUTE) AS DATETIME) Kurstag")
          << QStringLiteral(",CAST(IFNULL(NULLIF(ks.Bezeichnung,\"\"), k.Bezeichnung) AS CHAR) Bezeichnung")
          << QStringLiteral("FROM tab_kurse_zuordnungen kuzu")
          << QStringLiteral("LEFT JOIN ") + owner +
                 QStringLiteral(" r ON (kuzu.RKV_ID = r.Rezept_ID AND kuzu.Standort_ID = r.StandortID)")
          << QStringLiteral("LEFT JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)")
          << QStringLiteral("LEFT JOIN tab_kurse k ON (ks.Kurs_ID = k.Kurs_ID AND ks.Standort_ID = k.Standort_ID)")
          << QStringLiteral("WHERE 1")
          << QStringLiteral("AND r.StandortID = ") + sqlfString(QString::number(standort), true)
          << QStringLiteral("AND r.Kunden_ID = ") + sqlfString(kundenId, true);
        // LEAST returns NULL as soon as one argument is NULL, so open ends are replaced by a far
        // date first. The earliest of the three ends decides: an open assignment in an open course
        // whose series ends today is still listed today and gone tomorrow. The end of the
        // prescription or contract plays no part.
        if (!includeEnded) {
            l << QStringLiteral("AND IFNULL(CAST(NULLIF(LEAST(IFNULL(kuzu.GueltigBis,\"9999-12-31\"), "
                                "IFNULL(ks.GueltigBis,\"9999-12-31\"), IFNULL(k.GueltigBis,\"9999-12-31\")),"
                                "\"9999-12-31\") AS DATETIME),\"9999-12-31\") >= CURDATE()");
        }
    }
    return joinLines(l);
}
