/*
 * Builds the SQL around course assignments and moves a prescription or contract to another course
 * from a given date. MoveAssignmentAtDate does its writing in one transaction: it reads and locks
 * the assignments running today, cuts today out of each, inserts the new assignment and, if that
 * has already begun, rebooks today's visit. The key of an assignment row includes its start date,
 * which dictates the order of the updates. A statement that misses its row throws before the
 * commit.
 */
#include "attendance/courses/assignment_at_date.h"

#include <QStringList>

#include "attendance/courses/course_attendance_rules.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"
#include "shell/session/session_context.h"

namespace {

// Lists the customers assigned to the series on the day; assignment and series must both cover it,
// with a NULL end counting as open. AW is 0 without attendance, 1 for an attended assignment of a
// single day and 2 for any other attended one. An attended assignment from 1 to 1 May gives 1,
// from 1 to 31 May gives 2, and an open end also gives 2, because comparing with NULL is not true.
// The table name goes into the SQL unescaped, so pass only fixed names.
QString participantsOf(const QString& table, int standort, const QString& serienId, const QDate& day)
{
    const QString d = sqlfDate(true, day);
    const QString attended =
        QStringLiteral("EXISTS(SELECT 1 FROM tab_besuchsverlauf v INNER JOIN tab_besuchsverlauf_details vd ON "
                       "vd.Verlauf_ID=v.Verlauf_ID AND vd.Standort_ID=v.StandortID WHERE v.RKV_ID=kuzu.RKV_ID AND "
                       "v.StandortID=kuzu.Standort_ID AND ") +
        SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(" AND vd.Serien_ID=kuzu.Serien_ID AND v.Datum BETWEEN ") +
        sqlfDateRange(day, day) + QLatin1Char(')');
    // In Kunde an empty Namenszusatz becomes NULL, which CONCAT_WS skips, so no trailing blank is
    // left behind the name.
    QStringList l;
    l << QStringLiteral("SELECT k.Kunden_ID,k.StandortID")
      << QStringLiteral(",CONCAT_WS(\", \",k.Name_2,CONCAT_WS(\" \",k.Name_1,NULLIF(k.Namenszusatz,\"\"))) Kunde")
      << QStringLiteral(",kuzu.GueltigAb,kuzu.GueltigBis")
      << QStringLiteral(",CAST(IF(") + attended +
             QStringLiteral(",IF(kuzu.GueltigAb=kuzu.GueltigBis,1,2),0) AS SIGNED) AW")
      << QStringLiteral("FROM ") + table + QStringLiteral(" r")
      << QStringLiteral("INNER JOIN tab_kurse_zuordnungen kuzu ON kuzu.RKV_ID=r.Rezept_ID AND "
                        "kuzu.Standort_ID=r.StandortID")
      << QStringLiteral(
             "INNER JOIN tab_kurs_serien ks ON ks.Serien_ID=kuzu.Serien_ID AND ks.Standort_ID=kuzu.Standort_ID")
      << QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID")
      << QStringLiteral("WHERE kuzu.Serien_ID=") + sqlfString(serienId, true)
      << QStringLiteral("AND kuzu.Standort_ID=") + QString::number(standort)
      << QStringLiteral("AND kuzu.GueltigAb<=") + d +
             QStringLiteral(" AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=") + d + QLatin1Char(')')
      << QStringLiteral("AND ks.GueltigAb<=") + d + QStringLiteral(" AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=") +
             d + QLatin1Char(')');
    return l.join(kSqlLineBreak);
}

// Starts with a blank so that it can be appended directly to a statement. GueltigAb is part of the
// key, so the text stops matching once a row's start has been changed.
QString keyWhere(const QString& rkvId, int standort, const QString& serienId, const QDate& gueltigAb)
{
    return QStringLiteral(" WHERE RKV_ID=") + sqlfString(rkvId, true) + QStringLiteral(" AND Standort_ID=") +
           QString::number(standort) + QStringLiteral(" AND Serien_ID=") + sqlfString(serienId, true) +
           QStringLiteral(" AND GueltigAb=") + sqlfDate(true, gueltigAb);
}

QString insertAssignment(const QString& rkvId, int standort, const QString& serienId, const QDate& from,
                         const QDate& to)
{
    return QStringLiteral("INSERT INTO tab_kurse_zuordnungen(RKV_ID,Standort_ID,GueltigAb,GueltigBis,Serien_ID) "
                          "VALUES(") +
           sqlfString(rkvId, true) + QLatin1Char(',') + QString::number(standort) + QLatin1Char(',') +
           sqlfDate(true, from) + QLatin1Char(',') + sqlfDate(true, to) + QLatin1Char(',') +
           sqlfString(serienId, true) + QLatin1Char(')');
}

// Every statement must change the row it names.
void expectOne(qint64 affected, const QString& what)
{
    if (affected < 1)
        throw DataError(what);
}

} // namespace

// An RKV_ID can point to a prescription or to a contract, hence one half for each table; both
// select the same columns, as UNION requires. No order is set.
QString SqlParticipantList(int standort, const QString& serienId, const QDate& day)
{
    return participantsOf(QStringLiteral("tab_rezepte"), standort, serienId, day) + kSqlLineBreak +
           QStringLiteral("UNION") + kSqlLineBreak +
           participantsOf(QStringLiteral("tab_vertraege"), standort, serienId, day) + kSqlLineBreak;
}

// Names the service behind each visit. For an RKV_ID starting with "VG" it is the contract's own
// Modellname or, if that is empty, the one of its model; otherwise it is the newest catalogue
// entry for the position. If that yields nothing, the prefix decides: "FR" gives
// "Funktionstraining", "RR" gives "Rehasport", and the rest "<unb. Leistung>". The LEFT JOINs keep
// a visit in the result even when its prescription or contract is gone.
QString SqlRowVisits(int standort, const QString& vids)
{
    // Without a usable id list the condition becomes AND 0: the statement stays valid and returns
    // no rows, instead of every visit of the location.
    const std::optional<QString> ids = SqlVisitIdList(vids);
    QStringList l;
    l << QStringLiteral("SELECT v.RKV_ID,v.Verlauf_ID")
      << QStringLiteral(",CAST(COALESCE(NULLIF(IF(LEFT(v.RKV_ID,2)=\"VG\",COALESCE(NULLIF(vg.Modellname,\"\"),"
                        "vm.Modellname),(SELECT rk.Bezeichnung FROM tab_hmk_rehakatalog rk WHERE "
                        "rk.RehaKatNr=r.RehaKatNr AND rk.RehaPosNr=r.RehaPosNr ORDER BY rk.GueltigAb DESC LIMIT 1)),"
                        "\"\"),CASE LEFT(v.RKV_ID,2) WHEN \"FR\" THEN \"Funktionstraining\" WHEN \"RR\" THEN "
                        "\"Rehasport\" ELSE \"<unb. Leistung>\" END) AS CHAR) Leistung")
      << QStringLiteral(",IFNULL(r.GueltigAb,vg.GueltigAb) GueltigAb,IFNULL(r.GueltigBis,vg.GueltigBis) GueltigBis")
      << QStringLiteral("FROM tab_besuchsverlauf v")
      << QStringLiteral("LEFT JOIN tab_rezepte r ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID")
      << QStringLiteral("LEFT JOIN tab_vertraege vg ON vg.Rezept_ID=v.RKV_ID AND vg.StandortID=v.StandortID")
      << QStringLiteral("LEFT JOIN tab_vertragsmodelle vm ON vm.VM_ID=vg.VM_ID")
      << QStringLiteral("WHERE v.StandortID=") + QString::number(standort)
      << (ids ? QStringLiteral("AND v.Verlauf_ID IN(") + *ids + QLatin1Char(')') : QStringLiteral("AND 0"))
      << QStringLiteral("ORDER BY v.Verlauf_ID");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}

// FOR UPDATE holds the rows only until the transaction ends, so run this inside one. The inner
// join needs a row for the day in tab_lookup_date; without it no assignment is found.
// MoveAssignmentAtDate reads the columns by position, so their order matters.
QString SqlAssignmentsOfTheDay(int standort, const QString& rkvId, const QDate& day)
{
    const QString d = sqlfDate(true, day);
    QStringList l;
    l << QStringLiteral("SELECT kuzu.Serien_ID,kuzu.GueltigAb,kuzu.GueltigBis")
      << QStringLiteral("FROM tab_kurse_zuordnungen kuzu")
      << QStringLiteral(
             "INNER JOIN tab_kurs_serien ks ON ks.Serien_ID=kuzu.Serien_ID AND ks.Standort_ID=kuzu.Standort_ID")
      << QStringLiteral("INNER JOIN tab_lookup_date ak ON ak.Datum=") + d + QStringLiteral(" AND ") +
             SqlSeriesOnLookupDate(QStringLiteral("ks"), QStringLiteral("ak"))
      << QStringLiteral("WHERE kuzu.RKV_ID=") + sqlfString(rkvId, true)
      << QStringLiteral("AND kuzu.Standort_ID=") + QString::number(standort)
      << QStringLiteral("AND kuzu.GueltigAb<=") + d +
             QStringLiteral(" AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=") + d + QLatin1Char(')')
      << QStringLiteral("ORDER BY kuzu.Serien_ID,kuzu.GueltigAb") << QStringLiteral("FOR UPDATE");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}

// Today is cut out of the running assignments even when move.from lies in the future; only the
// visit depends on that date.
void MoveAssignmentAtDate(const AssignmentMove& move, const QDate& today)
{
    DbConnection& db = Session().connection();
    Transaction transaction(db);

    // Today leaves the record's assignments to the courses running today, last row first.
    const SqlRows rows = db.select(SqlAssignmentsOfTheDay(move.standort, move.rkvId, today));
    // The rows were fetched in full above, so the changes made in this loop do not disturb it.
    for (auto row = rows.rows.rbegin(); row != rows.rows.rend(); ++row) {
        const QString serienId = row->value(0).toString();
        const QDate gueltigAb = row->value(1).toDate();
        // A NULL end means open and is passed on as an invalid QDate.
        const QDate gueltigBis = row->value(2).isNull() ? QDate() : row->value(2).toDate();
        const AssignmentCut cut = CutOutDay(gueltigAb, gueltigBis, today);
        const QString where = keyWhere(move.rkvId, move.standort, serienId, gueltigAb);
        const QString failed = QStringLiteral("Die Kurszuordnung ab ") +
                               gueltigAb.toString(QStringLiteral("dd.MM.yyyy")) +
                               QStringLiteral(" konnte nicht angepasst werden.");
        // After the delete nothing matches where any more, so a cut that removes the row must not
        // also carry a new end or start: expectOne would throw.
        if (cut.remove)
            expectOne(db.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen") + where), failed);
        // A second row for the same series, with its own start as key; the original row is
        // adjusted separately below.
        if (cut.copyStart)
            expectOne(db.execute(insertAssignment(move.rkvId, move.standort, serienId, *cut.copyStart, cut.copyEnd)),
                      failed);
        if (cut.newEnd) {
            expectOne(db.execute(QStringLiteral("UPDATE tab_kurse_zuordnungen SET GueltigBis=") +
                                 sqlfDate(true, *cut.newEnd) + where),
                      failed);
        }
        // Must stay the last change to the row: it alters GueltigAb, which where still names with
        // the old value, so an update of the end after it would find nothing.
        if (cut.newStart) {
            expectOne(db.execute(QStringLiteral("UPDATE tab_kurse_zuordnungen SET GueltigAb=") +
                                 sqlfDate(true, *cut.newStart) + where),
                      failed);
        }
    }

    // The new assignment.
    expectOne(db.execute(insertAssignment(move.rkvId, move.standort, move.serienId, move.from, move.to)),
              QStringLiteral("Die neue Kurszuordnung konnte nicht geschrieben werden."));

    // The visit of today becomes the attendance of the target course.
    if (move.from <= today) {
        // Reached only when the new assignment has begun: with today 10 May, a start on 11 May
        // leaves the visit as it is, while 10 May or earlier rebooks it.
        const QString visit = QStringLiteral(" WHERE Verlauf_ID=") + sqlfString(move.verlaufId, true) +
                              QStringLiteral(" AND StandortID=") + QString::number(move.standort);
        // Checks and locks the visit before it is changed. If it is gone, the exception also keeps
        // the assignment changes above from being committed.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_besuchsverlauf") + visit + QStringLiteral(" FOR UPDATE"))
                .toInt() != 1)
            throw DataError(QStringLiteral("Der Besuch ist nicht mehr vorhanden."));
        // A visit without a details row gets one; where the key already exists, just its series is
        // replaced.
        db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_details (Verlauf_ID,Standort_ID,Serien_ID) VALUES(") +
                   sqlfString(move.verlaufId, true) + QLatin1Char(',') + QString::number(move.standort) +
                   QLatin1Char(',') + sqlfString(move.serienId, true) +
                   QStringLiteral(") ON DUPLICATE KEY UPDATE Serien_ID=VALUES(Serien_ID)"));
        // The affected count is not checked here, as the count above has already settled that the
        // visit exists.
        db.execute(QStringLiteral("UPDATE tab_besuchsverlauf SET Datum=") + sqlfDateTime(true, move.beginn) + visit);
        // Runs after both visit writes, so that the summaries are built from the new series and
        // time, and before the commit, so that they take effect together with them.
        RefreshVisitSummaries(db, move.standort, {move.rkvId});
    }
    transaction.commit();
}
