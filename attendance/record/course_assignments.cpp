/*
 * Builds and runs the SQL that adds, changes and removes rows of tab_kurse_zuordnungen. The two
 * row writers pick a statement by update kind and find a stored row by its old field values.
 * MoveAssignmentAtDate uses a transaction of its own: it locks the assignments that meet today,
 * lets CutOutDay decide how each one loses the day, inserts the new period and, if that has begun,
 * carries the visit along. An assignment statement without effect raises DataError before the
 * commit.
 */
#include "attendance/record/course_assignments.h"

#include <QStringList>

#include "attendance/record/assignment_cut.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/dataset/field.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/domain_sql.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"
#include "shell/session/session_context.h"

namespace {

// The rows that assign a prescription or contract to a course series; both assignment dialogs
// write them.
const QString kCourseAssignmentTable = QStringLiteral("tab_kurse_zuordnungen");

const QStringList kParticipantColumns{QStringLiteral("RKV_ID"), QStringLiteral("Standort_ID"),
                                      QStringLiteral("GueltigAb"), QStringLiteral("GueltigBis"),
                                      QStringLiteral("Serien_ID")};
const QStringList kServiceColumns{QStringLiteral("Standort_ID"), QStringLiteral("RKV_ID"), QStringLiteral("Serien_ID"),
                                  QStringLiteral("GueltigAb"), QStringLiteral("GueltigBis")};

// Reads the value from before the edit. The current value would name a row that does not exist yet
// once the user has changed a key column.
QString oldText(const Dataset& row, const char* column)
{
    return sqlfString(row.fieldByName(QLatin1String(column)).oldValue().toString(), true);
}

QString oldStart(const Dataset& row)
{
    return sqlfDate(true, row.fieldByName(QStringLiteral("GueltigAb")).oldValue().toDate());
}

// The key of a service's assignment rows: its location, the service and the series.
QString participantServiceKey(const Dataset& row)
{
    // GueltigAb is not part of this condition, so on its own it matches all periods of the service
    // in the series. A change appends the old start to reach one period; a delete uses it as it
    // is.
    return BuildKeyWhere(kwStandort_ID, &row) + QStringLiteral("AND RKV_ID =") + oldText(row, "RKV_ID") +
           QStringLiteral("AND Serien_ID =") + oldText(row, "Serien_ID");
}

QString assignmentKey(const QString& rkvId, int standort, const QString& serienId, const QDate& gueltigAb)
{
    // One record can have several periods in one series, so the start is needed to tell them
    // apart.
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

// The record's assignments at the location that run on the day in a series with a date that day.
QString assignmentsOfTheDay(int standort, const QString& rkvId, const QDate& day)
{
    const QString d = sqlfDate(true, day);
    QStringList l;
    // The join to tab_lookup_date supplies the day that the series condition is tested against, so
    // a series without a date that day drops out even if the period covers it. Both ends of the
    // period count as inside: 1 to 10 March still runs on 10 March.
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
    // FOR UPDATE holds the rows found until the transaction ends, so the caller must have one
    // open; otherwise another session could change a period between reading and cutting it.
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}

// Every statement of a move must change the row it names.
void expectChanged(qint64 affected, const QString& what)
{
    if (affected < 1)
        throw DataError(what);
}

} // namespace

std::optional<qint64> WriteParticipantAssignment(const Dataset& row, UpdateKind kind)
{
    QString sql;
    switch (kind) {
    case UpdateKind::Insert:
        sql = BuildInsertSql(kCourseAssignmentTable, &row, kParticipantColumns);
        break;
    case UpdateKind::Modify: {
        const QString set = BuildUpdateSql(kCourseAssignmentTable, &row, kParticipantColumns);
        // No changed column gives an empty text; nothing is sent, and nullopt tells this apart
        // from a count of 0, where a statement ran without changing a row.
        if (set.isEmpty())
            return std::nullopt;
        sql = set + participantServiceKey(row) + QStringLiteral("AND GueltigAb =") + oldStart(row);
        break;
    }
    case UpdateKind::Delete:
        sql = QStringLiteral("DELETE FROM tab_kurse_zuordnungen\r\n") + participantServiceKey(row);
        break;
    }
    return ExecSql(sql);
}

std::optional<qint64> WriteServiceAssignment(const Dataset& row, UpdateKind kind)
{
    QString sql;
    switch (kind) {
    case UpdateKind::Insert:
        sql = BuildInsertSql(kCourseAssignmentTable, &row, kServiceColumns);
        break;
    case UpdateKind::Modify: {
        const QString set = BuildUpdateSql(kCourseAssignmentTable, &row, kServiceColumns);
        if (set.isEmpty())
            return std::nullopt;
        sql = set + BuildKeyWhere(kwStandort_ID, &row) + QStringLiteral(" AND RKV_ID =") + oldText(row, "RKV_ID") +
              QStringLiteral(" AND Serien_ID =") + oldText(row, "Serien_ID") + QStringLiteral("AND GueltigAb =") +
              oldStart(row);
        break;
    }
    case UpdateKind::Delete:
        return std::nullopt;
    }
    return ExecSql(sql);
}

void DeleteServiceAssignment(int standort, const QString& rkvId, const QString& serienId, const QDate& gueltigAb)
{
    // WHERE 1 is true for every row and lets each real condition begin with AND. The count of
    // deleted rows is dropped, so the caller does not learn whether the period existed.
    ExecSql(QStringLiteral("DELETE FROM tab_kurse_zuordnungen\r\nWHERE 1\r\nAND Standort_ID = ") +
            QString::number(standort) + QStringLiteral("\r\nAND RKV_ID = ") + sqlfString(rkvId) +
            QStringLiteral("\r\nAND Serien_ID = ") + sqlfString(serienId) + QStringLiteral("\r\nAND GueltigAb =") +
            sqlfDate(true, gueltigAb));
}

void MoveAssignmentAtDate(const AssignmentMove& move, const QDate& today)
{
    DbConnection& db = Session().connection();
    Transaction transaction(db);

    // Today leaves the record's assignments to the courses running today, last row first.
    const SqlRows rows = db.select(assignmentsOfTheDay(move.standort, move.rkvId, today));
    for (auto row = rows.rows.rbegin(); row != rows.rows.rend(); ++row) {
        const QString serienId = row->value(0).toString();
        const QDate gueltigAb = row->value(1).toDate();
        const QDate gueltigBis = row->value(2).isNull() ? QDate() : row->value(2).toDate();
        const AssignmentCut cut = CutOutDay(gueltigAb, gueltigBis, today);
        // Built from the start as it was read, so it keeps naming the old row: a copy starts the
        // day after today and cannot match it.
        const QString where = assignmentKey(move.rkvId, move.standort, serienId, gueltigAb);
        const QString failed = QStringLiteral("Die Kurszuordnung ab ") +
                               gueltigAb.toString(QStringLiteral("dd.MM.yyyy")) +
                               QStringLiteral(" konnte nicht angepasst werden.");
        if (cut.remove)
            expectChanged(db.execute(QStringLiteral("DELETE FROM tab_kurse_zuordnungen") + where), failed);
        // Today in the middle splits the period. With 1 to 31 March and today the 10th, the copy
        // runs from the 11th to the 31st and the update below ends the old row on the 9th.
        if (cut.copyStart)
            expectChanged(
                db.execute(insertAssignment(move.rkvId, move.standort, serienId, *cut.copyStart, cut.copyEnd)), failed);
        if (cut.newEnd) {
            expectChanged(db.execute(QStringLiteral("UPDATE tab_kurse_zuordnungen SET GueltigBis=") +
                                     sqlfDate(true, *cut.newEnd) + where),
                          failed);
        }
        // Changes a key column of the row: 10 to 31 March becomes 11 to 31 March. CutOutDay sets
        // this only without a removal, a new end or a copy, so no other step for this row needs
        // the old key.
        if (cut.newStart) {
            expectChanged(db.execute(QStringLiteral("UPDATE tab_kurse_zuordnungen SET GueltigAb=") +
                                     sqlfDate(true, *cut.newStart) + where),
                          failed);
        }
    }

    // The new assignment.
    expectChanged(db.execute(insertAssignment(move.rkvId, move.standort, move.serienId, move.from, move.to)),
                  QStringLiteral("Die neue Kurszuordnung konnte nicht geschrieben werden."));

    // The visit of today becomes the attendance of the target course.
    if (move.from <= today) {
        const QString visit = QStringLiteral(" WHERE Verlauf_ID=") + sqlfString(move.verlaufId, true) +
                              QStringLiteral(" AND StandortID=") + QString::number(move.standort);
        // The writes that follow are not checked for their row count, so this is where a vanished
        // visit stops the move. The lock keeps the visit in place until the commit.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_besuchsverlauf") + visit + QStringLiteral(" FOR UPDATE"))
                .toInt() != 1)
            throw DataError(QStringLiteral("Der Besuch ist nicht mehr vorhanden."));
        // A visit that already has a details row keeps it and only gets the new series.
        db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf_details (Verlauf_ID,Standort_ID,Serien_ID) VALUES(") +
                   sqlfString(move.verlaufId, true) + QLatin1Char(',') + QString::number(move.standort) +
                   QLatin1Char(',') + sqlfString(move.serienId, true) +
                   QStringLiteral(") ON DUPLICATE KEY UPDATE Serien_ID=VALUES(Serien_ID)"));
        // Called while the visit still carries its old Datum; the new one is written in the next
        // statement.
        CountVisitMoved(db, move.verlaufId, move.standort, move.beginn);
        db.execute(QStringLiteral("UPDATE tab_besuchsverlauf SET Datum=") + sqlfDateTime(true, move.beginn) + visit);
        RefreshVisitSummaries(db, move.standort, {move.rkvId});
    }
    transaction.commit();
}
