/*
 * Builds the MySQL statements behind the calendar views, the appointment dialog and the calendar
 * settings; nothing here runs a query. SqlTerminList is the largest: it stacks stored
 * appointments, computed series occurrences and, on request, course times with UNION ALL, and
 * TerminListColumns names the result in the same order. The other functions each return one
 * statement, and those that serve a particular user compare ownership and the bits of
 * Berechtigungen, unless the user is an administrator. No state is kept apart from constant texts
 * and column lists. String literals stand in double quotes, so the session must not use
 * ANSI_QUOTES.
 */
#include "staff/calendar/calendar_sql.h"

#include "data/core/sql_literals.h"

namespace {

// CONCAT_WS skips NULL parts, so an employee with only one name gets no stray comma, and a LEFT
// JOIN without a match gives an empty text instead of NULL. The expression needs tab_mitarbeiter
// joined under the alias tm.
const QString kDisplayName = QStringLiteral("CONCAT_WS(\", \", tm.Name_2, tm.Name_1)");

// Builds the inside of an IN (...) list. An empty list gives an empty text, and MySQL rejects IN
// (), so there must be at least one value; SqlTerminList and BuildCourseTimesSql return before
// calling it otherwise.
QString quotedList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& value : values)
        quoted << sqlfString(value);
    return quoted.join(u',');
}

// The times are stored as minutes since midnight: 570 added to the day and cast to TIME gives
// 09:30:00. The cast drops the date, so 1440 comes out as 00:00:00, not as 24:00:00.
QString timeOfDay(const QString& minutes, const QString& day, const QString& alias)
{
    return QStringLiteral("CAST(TIMESTAMPADD(MINUTE,%1,%2) AS TIME) %3").arg(minutes, day, alias);
}

// Part A: single appointments and the replacements of changed occurrences.
QStringList storedPart(const TerminListRequest& request, const QString& ids)
{
    // The final ts.Termin_ID IS NULL drops the rows that define a series, because occurrencePart
    // expands those; without it their first day would appear twice. What remains is single
    // appointments, with ex columns NULL, and replacements, which carry the series and position
    // they stand for in ex. The date condition on tt also discards calendar entries without a
    // tab_termine row, despite the LEFT JOIN.
    return {QStringLiteral("SELECT kt.Termin_ID,kt.Kalender_ID,kt.Bezeichnung,kt.Beschreibung,kt.Ort,tt.Source_ID,"
                           "tt.Datum"),
            QLatin1Char(',') +
                timeOfDay(QStringLiteral("tt.Zeit_Start"), QStringLiteral("tt.Datum"), QStringLiteral("Zeit_Start")),
            QLatin1Char(',') +
                timeOfDay(QStringLiteral("tt.Zeit_Ende"), QStringLiteral("tt.Datum"), QStringLiteral("Zeit_Ende")),
            QStringLiteral(",tt.NextRemember,IFNULL(ts.Serien_ID,ex.Serien_ID) Serien_ID,ex.Serien_ID SerienEx_ID,"
                           "ts.SerieIntervall,ex.SeriePos,ex.SerieTermin_ID,ts.GueltigAb,ts.GueltigBis"),
            QStringLiteral(",mk.Titel,mk.Farbe,mk.Mitarbeiter_ID,") + kDisplayName + QStringLiteral(" Mitarbeiter"),
            QStringLiteral("FROM tab_kalender_termine kt"),
            QStringLiteral("LEFT JOIN tab_termine tt ON(tt.Termin_ID=kt.Termin_ID)"),
            QStringLiteral("LEFT JOIN tab_termine_serienex ex ON(ex.Termin_ID=kt.Termin_ID)"),
            QStringLiteral("LEFT JOIN tab_termine_serien ts ON(ts.Termin_ID=kt.Termin_ID)"),
            QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender mk ON(mk.Kalender_ID=kt.Kalender_ID)"),
            QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=mk.Mitarbeiter_ID)"),
            QStringLiteral("WHERE kt.Kalender_ID IN (") + ids + QLatin1Char(')'),
            QStringLiteral("AND tt.Datum BETWEEN ") + sqlfDateRange(request.first, request.last),
            QStringLiteral("AND ts.Termin_ID IS NULL")};
}

// Part B: the occurrences of the series on the shown days.
QStringList occurrencePart(const TerminListRequest& request, const QString& ids)
{
    // SeriePos counts occurrences from 0 at GueltigAb. For interval 2, a day 14 days after the
    // start gives 14 div 7 = 2, the third occurrence. Interval 5 counts months across years: from
    // November to the next February is 12*1+(2-11) = 3. Date and times are built from AK.D, the
    // shown day, since tab_termine holds only the day of the series itself. The column order must
    // stay that of storedPart, because UNION ALL matches by position.
    QStringList l{
        QStringLiteral("SELECT tt.Termin_ID,kt.Kalender_ID,kt.Bezeichnung,kt.Beschreibung,kt.Ort,\"ST\" Source_ID,"
                       "CAST(AK.D AS DATE) Datum"),
        QLatin1Char(',') +
            timeOfDay(QStringLiteral("tt.Zeit_Start"), QStringLiteral("AK.D"), QStringLiteral("Zeit_Start")),
        QLatin1Char(',') +
            timeOfDay(QStringLiteral("tt.Zeit_Ende"), QStringLiteral("AK.D"), QStringLiteral("Zeit_Ende")),
        QStringLiteral(",NULL NextRemember,ts.Serien_ID,NULL SerienEx_ID,ts.SerieIntervall"),
        QStringLiteral(",CASE SerieIntervall"),
        QStringLiteral("WHEN 1 THEN DATEDIFF(AK.D,GueltigAb)"),
        QStringLiteral("WHEN 2 THEN DATEDIFF(AK.D,GueltigAb)div 7"),
        QStringLiteral("WHEN 3 THEN DATEDIFF(AK.D,GueltigAb)div 14"),
        QStringLiteral("WHEN 4 THEN DATEDIFF(AK.D,GueltigAb)div 28"),
        QStringLiteral("WHEN 5 THEN 12*(YEAR(AK.D)-YEAR(GueltigAb))+(MONTH(AK.D)-MONTH(GueltigAb))"),
        QStringLiteral("ELSE 0 END SeriePos"),
        QStringLiteral(",tt.Termin_ID SerieTermin_ID,ts.GueltigAb,ts.GueltigBis"),
        QStringLiteral(",mk.Titel,mk.Farbe,mk.Mitarbeiter_ID,") + kDisplayName + QStringLiteral(" Mitarbeiter"),
        QStringLiteral("FROM tab_termine tt"),
        QStringLiteral("INNER JOIN tab_termine_serien ts ON(ts.Termin_ID=tt.Termin_ID)"),
        QStringLiteral("INNER JOIN"),
        QStringLiteral("("),
    };
    // One row per shown day, placed between the bracket opened above and the ") AK" below. Joining
    // the series to these days turns one stored series row into one row per occurrence.
    l << TerminDayTableLines(request.first, request.last);
    // The CASE decides on which days a series falls, with the same steps as the SeriePos divisions
    // above, so the division leaves no remainder on a matching day; change both together. Interval
    // 5 needs the same day of the month, so a start on the 31st matches nothing in a 30-day month.
    // HAVING is used because SeriePos is a computed alias that WHERE can't see. It removes
    // positions that have a replacement: if position 2 was moved, it vanishes here and storedPart
    // delivers the replacement on its own date.
    l << QStringLiteral(") AK") << QStringLiteral("ON(") << QStringLiteral("CASE SerieIntervall")
      << QStringLiteral("WHEN 1 THEN 1") << QStringLiteral("WHEN 2 THEN DATEDIFF(AK.D,GueltigAb)%7=0")
      << QStringLiteral("WHEN 3 THEN DATEDIFF(AK.D,GueltigAb)%14=0")
      << QStringLiteral("WHEN 4 THEN DATEDIFF(AK.D,GueltigAb)%28=0")
      << QStringLiteral("WHEN 5 THEN DAYOFMONTH(AK.D)=DAYOFMONTH(GueltigAb)") << QStringLiteral("ELSE 0")
      << QStringLiteral("END") << QStringLiteral(")")
      << QStringLiteral("INNER JOIN tab_kalender_termine kt ON(kt.Termin_ID=tt.Termin_ID)")
      << QStringLiteral("INNER JOIN tab_mitarbeiter_kalender mk ON(mk.Kalender_ID=kt.Kalender_ID)")
      << QStringLiteral("INNER JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=mk.Mitarbeiter_ID)")
      << QStringLiteral("WHERE kt.Kalender_ID IN (") + ids + QLatin1Char(')')
      << QStringLiteral("AND AK.D>=GueltigAb AND (AK.D<=ts.GueltigBis OR ts.GueltigBis IS NULL)")
      << QStringLiteral("HAVING SeriePos NOT IN (SELECT SeriePos FROM tab_termine_serienex tx WHERE "
                        "tx.SerieTermin_ID=ts.Termin_ID)");
    return l;
}

} // namespace

// Must list the columns in the order of the SELECT in storedPart, whose names the whole union
// takes. A column added here has to be added at the same place in storedPart, occurrencePart and
// BuildCourseTimesSql.
const QStringList& TerminListColumns()
{
    static const QStringList columns{QStringLiteral("Termin_ID"),
                                     QStringLiteral("Kalender_ID"),
                                     QStringLiteral("Bezeichnung"),
                                     QStringLiteral("Beschreibung"),
                                     QStringLiteral("Ort"),
                                     QStringLiteral("Source_ID"),
                                     QStringLiteral("Datum"),
                                     QStringLiteral("Zeit_Start"),
                                     QStringLiteral("Zeit_Ende"),
                                     QStringLiteral("NextRemember"),
                                     QStringLiteral("Serien_ID"),
                                     QStringLiteral("SerienEx_ID"),
                                     QStringLiteral("SerieIntervall"),
                                     QStringLiteral("SeriePos"),
                                     QStringLiteral("SerieTermin_ID"),
                                     QStringLiteral("GueltigAb"),
                                     QStringLiteral("GueltigBis"),
                                     QStringLiteral("Titel"),
                                     QStringLiteral("Farbe"),
                                     QStringLiteral("Mitarbeiter_ID"),
                                     QStringLiteral("Mitarbeiter")};
    return columns;
}

// Builds a small table of days with the single column D, which the first SELECT names for the
// whole union. The first day is written before the loop, so a range with last before first still
// gives one row. Each further day adds one SELECT: 42 shown days make 42 of them.
QStringList TerminDayTableLines(const QDate& first, const QDate& last)
{
    QStringList l{QStringLiteral("SELECT ") + sqlfDate(true, first), QStringLiteral("D")};
    for (QDate day = first.addDays(1); day <= last; day = day.addDays(1))
        l << QStringLiteral("UNION SELECT ") + sqlfDate(true, day);
    return l;
}

// Appends a SELECT for the courses led by the given owners to target, shaped like an appointment
// row with fixed texts for the ids and NULL for the series columns. It adds nothing, not even the
// UNION ALL, for a month view or without owners, so the statement in target stays valid.
void BuildCourseTimesSql(const TerminListRequest& request, bool unionFirst, QStringList& target)
{
    if (request.monthView || request.ownerIds.isEmpty())
        return;
    // The week of the first shown day: a course lies on its start's weekday in that week.
    const QDate monday = request.first.addDays(1 - request.first.dayOfWeek());
    // With unionFirst the text continues a statement already in target; without it the SELECT
    // stands on its own.
    if (unionFirst)
        target << QStringLiteral("UNION ALL");
    // ELT turns MySQL's weekday, where Sunday is 1, into days after Monday: a course that started
    // on a Wednesday has DAYOFWEEK 4, takes the fourth value, 2, and lands on Monday plus 2. A
    // Sunday start takes 6, the end of the week. Each course time thus gets a single date, however
    // many days are shown.
    target << QStringLiteral("SELECT \"KT\" Termin_ID,\"KURSE\" Kalender_ID,k.Kursbezeichnung Bezeichnung,"
                             "k.Beschreibung,\"\" Ort,\"KT\" Source_ID")
           << QStringLiteral(",CAST(DATE_ADD(") + sqlfDate(true, monday) +
                  QStringLiteral(",INTERVAL ELT(DAYOFWEEK(StartDatumZeit),6,0,1,2,3,4,5) DAY) AS DATE) Datum")
           << QStringLiteral(",CAST(z.StartDatumZeit AS TIME) Zeit_Start")
           << QStringLiteral(",CAST(TIMESTAMPADD(MINUTE,z.Kursdauer,z.StartDatumZeit) AS TIME) Zeit_Ende")
           << QStringLiteral(",NULL NextRemember,NULL Serien_ID,NULL SerienEx_ID,NULL SerieIntervall,NULL SeriePos,"
                             "NULL SerieTermin_ID,NULL GueltigAb,NULL GueltigBis")
           << QStringLiteral(",\"Kurse\" Titel,mk.Farbe,k.KursleiterID Mitarbeiter_ID,") + kDisplayName +
                  QStringLiteral(" Mitarbeiter")
           << QStringLiteral("FROM tab_kursliste k")
           << QStringLiteral("INNER JOIN tab_kurs_zeiten z ON(k.Kurs_ID=z.Kurslisten_ID AND k.StandortID=z.StandortID)")
           << QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender mk ON(mk.Mitarbeiter_ID=k.KursleiterID)")
           << QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=k.KursleiterID)")
           << QStringLiteral("WHERE k.KursleiterID IN (") + quotedList(request.ownerIds) + QLatin1Char(')');
    // A negative location means all of them, matching the -1 row that SqlCourseLocations offers.
    if (request.courseLocation >= 0)
        target << QStringLiteral("AND k.StandortID=") + sqlfInteger(request.courseLocation);
    target << QStringLiteral("AND k.IstArchiv=0");
    QStringList days;
    // One condition per shown day: a course counts when the day lies a whole number of its
    // intervals from its start. KursInterval has its own coding, 1 for 7 days, 2 for 14 and 3 for
    // 28, unlike SerieIntervall, where 7 days is 2.
    for (QDate day = request.first; day <= request.last; day = day.addDays(1)) {
        const QString diff = QStringLiteral("DATEDIFF(") + sqlfDate(true, day) + QStringLiteral(",StartDatumZeit)");
        // A single arg() call replaces only the lowest marker, %1, so %7, %14 and %28 survive as
        // SQL modulo. A second arg() on this text would overwrite %7.
        days << QStringLiteral("((KursInterval=1 AND %1%7=0) OR (KursInterval=2 AND %1%14=0) OR "
                               "(KursInterval=3 AND %1%28=0))")
                    .arg(diff);
    }
    // The brackets keep the OR chain together; without them AND would bind tighter and the owner,
    // location and archive filters would hold for the first day only. The grouping folds the
    // duplicates that arise when a course leader has several calendars, since the join to mk gives
    // one row for each.
    target << QStringLiteral("AND (") + days.join(QStringLiteral(" OR ")) + QLatin1Char(')')
           << QStringLiteral("GROUP BY k.Kurs_ID,Datum,Zeit_Start");
}

// Returns an empty text, not a statement, when there are no calendars or the range is invalid or
// reversed; callers must test for that before running it. Course times depend on the same check,
// so they don't appear when no calendar is chosen, even if ownerIds is filled.
QString SqlTerminList(const TerminListRequest& request)
{
    if (request.calendarIds.isEmpty() || !request.first.isValid() || request.last < request.first)
        return {};
    const QString ids = quotedList(request.calendarIds);
    QStringList l{QStringLiteral("SELECT * FROM (")};
    l << storedPart(request, ids) << QStringLiteral("UNION ALL") << occurrencePart(request, ids);
    if (request.courseTimes)
        BuildCourseTimesSql(request, true, l);
    // MySQL demands an alias for a table made from a subquery.
    l << QStringLiteral(") Temp");
    return JoinSqlLines(l);
}

// The user's id is tested in the join and not in WHERE, so calendars without a grant stay in the
// result with kb NULL and can still pass as the user's own. Calendars without an owner are left
// out for everyone.
QString SqlCalendarsVisible(bool administrator, const QString& mitarbeiterId)
{
    QStringList l{
        QStringLiteral("SELECT DISTINCT mk.Kalender_ID,mk.Mitarbeiter_ID,mk.Titel,mk.Farbe,") + kDisplayName +
            QStringLiteral(" Mitarbeiter"),
        QStringLiteral("FROM tab_mitarbeiter_kalender mk"),
        QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=mk.Mitarbeiter_ID)"),
        QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender_berechtigungen kb ON(kb.Kalender_ID=mk.Kalender_ID "
                       "AND kb.Berechtigter_Mitarbeiter=") +
            sqlfString(mitarbeiterId) + QLatin1Char(')'),
        QStringLiteral("WHERE IFNULL(mk.Mitarbeiter_ID,\"\")<>\"\"")};
    // Bit 1 makes another owner's calendar visible: Berechtigungen 5 gives 5 & 1 = 1 and passes, 2
    // gives 0 and doesn't. A missing grant gives NULL, which counts as not true, leaving ownership
    // to decide.
    if (!administrator)
        l << QStringLiteral("AND (mk.Mitarbeiter_ID=") + sqlfString(mitarbeiterId) +
                 QStringLiteral(" OR (kb.Berechtigungen & 1)=1)");
    l << QStringLiteral("ORDER BY Mitarbeiter,mk.Mitarbeiter_ID,mk.Titel");
    return JoinSqlLines(l);
}

// Delivers the owner and the user's grant bits without judging them. Berechtigungen is NULL when
// the user has no grant, which is also normal for the owner, so compare Mitarbeiter_ID first.
QString SqlTerminRight(const QString& terminId, const QString& mitarbeiterId)
{
    return JoinSqlLines(
        {QStringLiteral("SELECT mk.Mitarbeiter_ID,kb.Berechtigungen"), QStringLiteral("FROM tab_kalender_termine kt"),
         QStringLiteral("INNER JOIN tab_mitarbeiter_kalender mk ON(mk.Kalender_ID=kt.Kalender_ID)"),
         QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender_berechtigungen kb ON(kb.Kalender_ID=kt.Kalender_ID AND "
                        "kb.Berechtigter_Mitarbeiter=") +
             sqlfString(mitarbeiterId) + QLatin1Char(')'),
         QStringLiteral("WHERE kt.Termin_ID=") + sqlfString(terminId)});
}

// Benutzer_ID is -1 for the placeholder, 0 for an employee without a user account, and otherwise
// the smallest of the employee's accounts; MIN with the grouping keeps one row per employee. ORDER
// BY sorts the whole union, so the placeholder's place depends on how its leading dash sorts.
QString SqlCalendarEmployees()
{
    return JoinSqlLines({QStringLiteral("SELECT \"#\" Mitarbeiter_ID,\"- Auswahl -\" Mitarbeiter,-1 Benutzer_ID"),
                         QStringLiteral("UNION"),
                         QStringLiteral("SELECT tm.Mitarbeiter_ID,") + kDisplayName +
                             QStringLiteral(" Mitarbeiter,IFNULL(MIN(b.Benutzer_ID),0) Benutzer_ID"),
                         QStringLiteral("FROM tab_mitarbeiter tm"),
                         QStringLiteral("LEFT JOIN systab_benutzer b ON(b.Mitarbeiter_ID=tm.Mitarbeiter_ID)"),
                         QStringLiteral("GROUP BY tm.Mitarbeiter_ID"), QStringLiteral("ORDER BY Mitarbeiter")});
}

// There is no ORDER BY, so the order of the rows is not guaranteed.
QString SqlOwnerCalendars(const QString& mitarbeiterId)
{
    return JoinSqlLines({QStringLiteral("SELECT Kalender_ID, Mitarbeiter_ID, Titel, Farbe, Beschreibung"),
                         QStringLiteral("FROM tab_mitarbeiter_kalender"),
                         QStringLiteral("WHERE Mitarbeiter_ID=") + sqlfString(mitarbeiterId)});
}

// The LEFT JOIN keeps grants whose employee record no longer exists; they come with an empty name.
QString SqlCalendarGrants(const QString& kalenderId)
{
    return JoinSqlLines(
        {QStringLiteral("SELECT Kalender_ID,Berechtigter_Mitarbeiter,Berechtigungen,") +
             QStringLiteral("CONCAT_WS(\", \", Name_2, Name_1) Mitarbeiter"),
         QStringLiteral("FROM tab_mitarbeiter_kalender_berechtigungen r"),
         QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=r.Berechtigter_Mitarbeiter)"),
         QStringLiteral("WHERE Kalender_ID=") + sqlfString(kalenderId), QStringLiteral("ORDER BY Mitarbeiter")});
}

// Yields exactly one row, holding 0 for a calendar without appointments.
QString SqlCalendarTermineCount(const QString& kalenderId)
{
    return QStringLiteral("SELECT COUNT(*) Anz FROM tab_kalender_termine WHERE Kalender_ID=") + sqlfString(kalenderId);
}

// DISTINCT is needed because the rows start from calendars: an owner with three calendars would be
// listed three times. A user without a calendar of their own isn't listed as an owner.
QString SqlChoosableOwners(bool administrator, const QString& mitarbeiterId, bool onlyCreateGrants)
{
    QStringList l{QStringLiteral("SELECT DISTINCT mk.Mitarbeiter_ID,") + kDisplayName + QStringLiteral(" Mitarbeiter"),
                  QStringLiteral("FROM tab_mitarbeiter_kalender mk"),
                  QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=mk.Mitarbeiter_ID)")};
    if (administrator) {
        l << QStringLiteral("WHERE IFNULL(mk.Mitarbeiter_ID,\"\")<>\"\"");
    } else {
        // With onlyCreateGrants a grant needs bit 4; otherwise the mere existence of a grant row
        // is enough, whatever its bits. The OR stands without brackets because it is the whole
        // WHERE; any condition added with AND needs them.
        l << QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender_berechtigungen kb ON(kb.Kalender_ID=mk.Kalender_ID "
                            "AND kb.Berechtigter_Mitarbeiter=") +
                 sqlfString(mitarbeiterId) + QLatin1Char(')')
          << QStringLiteral("WHERE mk.Mitarbeiter_ID=") + sqlfString(mitarbeiterId) +
                 (onlyCreateGrants ? QStringLiteral(" OR (kb.Berechtigungen & 4)=4")
                                   : QStringLiteral(" OR kb.Berechtigungen IS NOT NULL"));
    }
    l << QStringLiteral("ORDER BY Mitarbeiter");
    return JoinSqlLines(l);
}

QString SqlChoosableCalendars(bool administrator, const QString& mitarbeiterId, const QString& ownerId,
                              bool onlyCreateGrants, const QString& excludeKalenderId)
{
    QStringList l{QStringLiteral("SELECT DISTINCT mk.Kalender_ID,mk.Titel,mk.Farbe"),
                  QStringLiteral("FROM tab_mitarbeiter_kalender mk")};
    // For another owner's calendars the INNER JOIN itself is the filter: no grant, no row.
    // Administrators and owners skip it, since an owner normally has no grant on their own
    // calendar.
    if (!administrator && ownerId != mitarbeiterId) {
        l << QStringLiteral("INNER JOIN tab_mitarbeiter_kalender_berechtigungen kb ON(kb.Kalender_ID=mk.Kalender_ID "
                            "AND kb.Berechtigter_Mitarbeiter=") +
                 sqlfString(mitarbeiterId) + QLatin1Char(')');
    }
    l << QStringLiteral("WHERE mk.Mitarbeiter_ID=") + sqlfString(ownerId);
    // Repeats the test of the join above because kb exists in the statement only then.
    if (!administrator && ownerId != mitarbeiterId && onlyCreateGrants)
        l << QStringLiteral("AND (kb.Berechtigungen & 4)=4");
    // The calendar being deleted is no target of its own appointments, whoever moves them.
    if (!excludeKalenderId.isEmpty())
        l << QStringLiteral("AND mk.Kalender_ID<>") + sqlfString(excludeKalenderId);
    l << QStringLiteral("ORDER BY mk.Titel");
    return JoinSqlLines(l);
}

QString SqlCourseLocations()
{
    return JoinSqlLines({QStringLiteral("SELECT -1 Standort_ID, \"Alle Standorte\" Bezeichnung"),
                         QStringLiteral("UNION"), QStringLiteral("SELECT Standort_ID"), QStringLiteral(",Bezeichnung"),
                         QStringLiteral("FROM tab_standorte")});
}

const QStringList& TerminTables()
{
    static const QStringList tables{QStringLiteral("tab_termine"), QStringLiteral("tab_kalender_termine"),
                                    QStringLiteral("tab_termine_serien"), QStringLiteral("tab_termine_serienex")};
    return tables;
}

// Returns the names of those tables that exist in the current database; a missing one is simply
// absent, so callers compare the result with the list they passed. The list must not be empty.
QString SqlExistingTables(const QStringList& tables)
{
    return QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                          "TABLE_NAME IN (") +
           quotedList(tables) + QLatin1Char(')');
}

namespace {

// The grant bits an appointment's owner list and calendar list accept for a user who is not the
// owner: Erstellen anywhere, Bearbeiten on the edited appointment's calendar.
QString terminGrantCondition(const QString& editKalenderId)
{
    QString condition = QStringLiteral("(kb.Berechtigungen & 4)=4");
    // The calendar an appointment already lies in stays choosable with bit 2 alone: Berechtigungen
    // 2 fails on any other calendar, as 2 & 4 = 0, but passes here. The outer brackets make the OR
    // a single term, since SqlTerminCalendars puts AND directly before it.
    if (!editKalenderId.isEmpty())
        condition = QStringLiteral("(") + condition + QStringLiteral(" OR (mk.Kalender_ID=") +
                    sqlfString(editKalenderId) + QStringLiteral(" AND (kb.Berechtigungen & 2)=2))");
    return condition;
}

// Supplies the alias kb that terminGrantCondition reads, and must come after mk in the FROM part.
QString terminGrantJoin(const QString& mitarbeiterId)
{
    return QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender_berechtigungen kb ON(kb.Kalender_ID=mk.Kalender_ID "
                          "AND kb.Berechtigter_Mitarbeiter=") +
           sqlfString(mitarbeiterId) + QLatin1Char(')');
}

} // namespace

// The name comes first and the id second, in both halves of the union. The placeholder's id is
// "-1" here, but "#" in SqlCalendarEmployees.
QString SqlTerminEmployees(bool administrator, const QString& mitarbeiterId, const QString& editKalenderId)
{
    QStringList l{QStringLiteral("SELECT \"- Auswahl -\" Mitarbeiter,\"-1\" Mitarbeiter_ID"),
                  QStringLiteral("UNION"),
                  QStringLiteral("SELECT DISTINCT ") + kDisplayName + QStringLiteral(" Mitarbeiter,mk.Mitarbeiter_ID"),
                  QStringLiteral("FROM tab_mitarbeiter_kalender mk"),
                  terminGrantJoin(mitarbeiterId),
                  QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=mk.Mitarbeiter_ID)"),
                  QStringLiteral("WHERE IFNULL(mk.Mitarbeiter_ID,\"\")<>\"\"")};
    if (!administrator)
        l << QStringLiteral("AND (mk.Mitarbeiter_ID=") + sqlfString(mitarbeiterId) + QStringLiteral(" OR ") +
                 terminGrantCondition(editKalenderId) + QLatin1Char(')');
    l << QStringLiteral("ORDER BY Mitarbeiter ASC");
    return JoinSqlLines(l);
}

QString SqlTerminCalendars(bool administrator, const QString& mitarbeiterId, const QString& ownerId,
                           const QString& editKalenderId)
{
    QStringList l{QStringLiteral("SELECT DISTINCT mk.Kalender_ID,mk.Mitarbeiter_ID,mk.Titel,mk.Farbe,") + kDisplayName +
                      QStringLiteral(" Mitarbeiter"),
                  QStringLiteral("FROM tab_mitarbeiter_kalender mk"), terminGrantJoin(mitarbeiterId),
                  QStringLiteral("LEFT JOIN tab_mitarbeiter tm ON(tm.Mitarbeiter_ID=mk.Mitarbeiter_ID)"),
                  QStringLiteral("WHERE mk.Mitarbeiter_ID=") + sqlfString(ownerId)};
    // The join stays for everyone, but only a user looking at another owner's calendars is
    // filtered by it; own calendars need no grant.
    if (!administrator && ownerId != mitarbeiterId)
        l << QStringLiteral("AND ") + terminGrantCondition(editKalenderId);
    l << QStringLiteral("ORDER BY mk.Titel");
    return JoinSqlLines(l);
}

// Source, series, position and series appointment are written into the SELECT as constants from
// the key. A computed occurrence has no row of its own, so the database couldn't tell which one
// was opened. Datum and the times are those stored for terminId, for a series therefore the stored
// day and not the occurrence's. The series row is found through sx for a replacement and by the
// appointment's own id for the series itself; a single appointment gets NULL there. An empty
// terminId gives WHERE 0, a valid statement with all columns and no row.
QString SqlTerminDialog(const TerminDialogKey& key)
{
    return JoinSqlLines(
        {QStringLiteral("SELECT DISTINCT tt.Termin_ID,CAST(") + sqlfString(key.sourceId) +
             QStringLiteral(" AS CHAR(2)) Source_ID,tt.Datum"),
         QLatin1Char(',') +
             timeOfDay(QStringLiteral("tt.Zeit_Start"), QStringLiteral("tt.Datum"), QStringLiteral("Zeit_Start")),
         QLatin1Char(',') +
             timeOfDay(QStringLiteral("tt.Zeit_Ende"), QStringLiteral("tt.Datum"), QStringLiteral("Zeit_Ende")),
         QStringLiteral(",tt.Prioritaet,tt.NextRemember,") + sqlfStringOrNull(key.serienId) +
             QStringLiteral(" Serien_ID,NULL SerienEx_ID,") + sqlfInteger(key.seriePos) + QStringLiteral(" SeriePos,") +
             sqlfStringOrNull(key.serieTerminId) + QStringLiteral(" SerieTermin_ID"),
         QStringLiteral(",ts.GueltigAb,ts.GueltigBis,ts.SerieIntervall,kt.Kalender_ID,kt.Bezeichnung,kt.Beschreibung,"
                        "kt.Ort,mk.Mitarbeiter_ID"),
         QStringLiteral("FROM tab_termine tt"),
         QStringLiteral("LEFT JOIN tab_kalender_termine kt ON(kt.Termin_ID=tt.Termin_ID)"),
         QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender mk ON(mk.Kalender_ID=kt.Kalender_ID)"),
         QStringLiteral("LEFT JOIN tab_termine_serienex sx ON(sx.Termin_ID=tt.Termin_ID)"),
         QStringLiteral(
             "LEFT JOIN tab_termine_serien ts ON(ts.Termin_ID=sx.SerieTermin_ID OR ts.Termin_ID=tt.Termin_ID)"),
         key.terminId.isEmpty() ? QStringLiteral("WHERE 0")
                                : QStringLiteral("WHERE tt.Termin_ID=") + sqlfString(key.terminId)});
}

QString SqlTerminCalendar(const QString& terminId)
{
    return QStringLiteral("SELECT Kalender_ID FROM tab_kalender_termine WHERE Termin_ID=") + sqlfString(terminId);
}

// Same order as the SELECT in SqlTerminDialog. It is not the order of TerminListColumns:
// SerieIntervall follows GueltigBis here and precedes SeriePos there, so positions can't be shared
// between the two.
const QStringList& TerminDialogColumns()
{
    static const QStringList columns{
        QStringLiteral("Termin_ID"),     QStringLiteral("Source_ID"),      QStringLiteral("Datum"),
        QStringLiteral("Zeit_Start"),    QStringLiteral("Zeit_Ende"),      QStringLiteral("Prioritaet"),
        QStringLiteral("NextRemember"),  QStringLiteral("Serien_ID"),      QStringLiteral("SerienEx_ID"),
        QStringLiteral("SeriePos"),      QStringLiteral("SerieTermin_ID"), QStringLiteral("GueltigAb"),
        QStringLiteral("GueltigBis"),    QStringLiteral("SerieIntervall"), QStringLiteral("Kalender_ID"),
        QStringLiteral("Bezeichnung"),   QStringLiteral("Beschreibung"),   QStringLiteral("Ort"),
        QStringLiteral("Mitarbeiter_ID")};
    return columns;
}
