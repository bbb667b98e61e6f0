/*
 * Writes calendars, their grants, appointments and repeating series to the database with
 * hand-built SQL. A series is one or more segments under a shared Serien_ID, each with its own
 * master appointment, and single occurrences that were changed or removed are kept as exception
 * rows. Functions that draw a new id do so before their transaction opens and give the reservation
 * back after it ends. Saves lock and check the rows they depend on first, then write, and commit
 * last. Rows are locked in the order calendar, series, appointment, so that two desks wait for
 * each other.
 */
#include "staff/record/calendar_record.h"

#include <algorithm>

#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/session/helper_class.h"
#include "shell/session/session_context.h"

namespace {

// Also the name under which SaveCalendar draws and releases record ids, so the table name and the
// reservation have to stay the same text.
const QString kCalendarTable = QStringLiteral("tab_mitarbeiter_kalender");
const QString kGrantsTable = QStringLiteral("tab_mitarbeiter_kalender_berechtigungen");

// The calendar an appointment is written into (or moved into) is still there. Its row is held,
// shared, until the transaction ends: a deletion of the calendar at another desk, which takes that
// row first, waits for the save, or the save for the deletion and then finds the calendar gone.
bool calendarStands(DbConnection& db, const QString& kalenderId)
{
    // An empty id is refused without a query, so an appointment without a calendar counts as one
    // whose calendar is gone.
    return !kalenderId.isEmpty() && !db.select(QStringLiteral("SELECT Kalender_ID FROM ") + kCalendarTable +
                                               QStringLiteral(" WHERE Kalender_ID=") + sqlfString(kalenderId) +
                                               QStringLiteral(" LOCK IN SHARE MODE"))
                                         .isEmpty();
}

// Only the changed columns, and only while the row still holds them as shown (letter case counts).
// The row is held until the transaction ends, so the grants are written under it as well.
bool updateCalendarRow(DbConnection& db, const CalendarRecord& shown, const CalendarRecord& calendar)
{
    // The key comes from the row as shown. The same condition serves the locking SELECT and the
    // UPDATE, so both meet the same row.
    const QString key = QStringLiteral(" WHERE Kalender_ID=") + sqlfString(shown.kalenderId);
    if (db.select(QStringLiteral("SELECT Kalender_ID FROM ") + kCalendarTable + key + QStringLiteral(" FOR UPDATE"))
            .isEmpty())
        return false;
    // The two lists grow in step: each changed column adds its new value to sets and its old value
    // to held. A title changed from "A" to "B" is therefore written only while the table still has
    // "A".
    QStringList sets;
    QStringList held;
    // The new value comes in ready as SQL, because Beschreibung may be written as NULL while the
    // other columns are not. In the condition IFNULL makes a NULL column equal to an empty shown
    // text, which the dialog side cannot tell apart.
    const auto text = [&](const QString& column, const QString& before, const QString& after, const QString& value) {
        if (before == after)
            return;
        sets << column + QLatin1Char('=') + value;
        held << QStringLiteral("BINARY IFNULL(") + column + QStringLiteral(",'')=") + sqlfString(before);
    };
    text(QStringLiteral("Mitarbeiter_ID"), shown.mitarbeiterId, calendar.mitarbeiterId,
         sqlfString(calendar.mitarbeiterId));
    text(QStringLiteral("Titel"), shown.titel, calendar.titel, sqlfString(calendar.titel));
    text(QStringLiteral("Beschreibung"), shown.beschreibung, calendar.beschreibung,
         sqlfStringOrNull(calendar.beschreibung));
    // The colour is a number, so it is compared directly, without the text conversion above.
    if (shown.farbe != calendar.farbe) {
        sets << QStringLiteral("Farbe=") + sqlfInteger(calendar.farbe);
        held << QStringLiteral("Farbe=") + sqlfInteger(shown.farbe);
    }
    // With no changed column there is nothing to update, yet the result is true, so that a save
    // which changes only grants goes on to write them.
    if (sets.isEmpty())
        return true;
    // The conditions on the old values decide the row count: if another desk changed one of these
    // columns, no row matches and the save is refused.
    return db.execute(QStringLiteral("UPDATE ") + kCalendarTable + QStringLiteral(" SET ") + sets.join(u',') + key +
                      QStringLiteral(" AND ") + held.join(QStringLiteral(" AND "))) == 1;
}

// Linear search for the first grant of an employee. The pointer refers into the given vector and
// is valid only as long as that vector is not changed; null means the employee has no grant there.
const CalendarGrant* grantOf(const std::vector<CalendarGrant>& grants, const QString& mitarbeiterId)
{
    for (const CalendarGrant& grant : grants) {
        if (grant.berechtigterMitarbeiter == mitarbeiterId)
            return &grant;
    }
    return nullptr;
}

// The grants added, changed or removed, each only while the table holds what was shown of that
// employee.
bool writeGrantChanges(DbConnection& db, const QString& kalenderId, const std::vector<CalendarGrant>& shown,
                       const std::vector<CalendarGrant>& grants)
{
    const auto grantee = [&](const QString& mitarbeiterId) -> QString {
        return QStringLiteral(" WHERE Kalender_ID=") + sqlfString(kalenderId) +
               QStringLiteral(" AND Berechtigter_Mitarbeiter=") + sqlfString(mitarbeiterId);
    };
    // First pass, over what was shown: a grant missing from the new list is deleted, one with
    // another value is updated. With A=1 and B=1 shown and A=2 and C=1 wanted, this pass updates A
    // and deletes B; the second pass inserts C.
    for (const CalendarGrant& before : shown) {
        const CalendarGrant* after = grantOf(grants, before.berechtigterMitarbeiter);
        if (after && after->berechtigungen == before.berechtigungen)
            continue;
        // The old value is part of the condition, so a grant that another desk changed or removed
        // matches no row and stops the save.
        const QString where = grantee(before.berechtigterMitarbeiter) + QStringLiteral(" AND Berechtigungen=") +
                              sqlfInteger(before.berechtigungen);
        const QString sql =
            after ? QString(QStringLiteral("UPDATE ") + kGrantsTable + QStringLiteral(" SET Berechtigungen=") +
                            sqlfInteger(after->berechtigungen) + where)
                  : QString(QStringLiteral("DELETE FROM ") + kGrantsTable + where);
        if (db.execute(sql) != 1)
            return false;
    }
    // Second pass, for employees who had no grant when the list was shown; the others were settled
    // above.
    for (const CalendarGrant& after : grants) {
        if (grantOf(shown, after.berechtigterMitarbeiter))
            continue;
        // The NOT EXISTS part makes the insert write no row if the employee has a grant by now.
        // That count of 0 ends the save, as does the same new employee listed twice.
        if (db.execute(QStringLiteral("INSERT INTO ") + kGrantsTable +
                       QStringLiteral(" (Kalender_ID,Berechtigter_Mitarbeiter,Berechtigungen) SELECT ") +
                       sqlfString(kalenderId) + QLatin1Char(',') + sqlfString(after.berechtigterMitarbeiter) +
                       QLatin1Char(',') + sqlfInteger(after.berechtigungen) +
                       QStringLiteral(" FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ") + kGrantsTable +
                       grantee(after.berechtigterMitarbeiter) + QLatin1Char(')')) != 1)
            return false;
    }
    return true;
}

} // namespace

// Saves a new or changed calendar together with its grants and returns its id. An empty shown id
// marks a new calendar. For an existing one the shown values are compared with the table, and an
// empty result says that something no longer matched, in which case the function leaves before the
// commit.
QString SaveCalendar(const SessionContext& context, const CalendarChange& change)
{
    DbConnection& db = context.connection();
    CalendarRecord calendar = change.calendar;
    const bool isNew = change.shown.kalenderId.isEmpty();
    QString reserved;
    if (isNew)
        reserved = context.nextRecordId(kCalendarTable, QStringLiteral("KA"));
    // An existing calendar keeps the id it was shown with, whatever id the changed record carries.
    calendar.kalenderId = isNew ? reserved : change.shown.kalenderId;
    // The reservation stays until the row is in the table, so that no other desk draws the id.
    const ScopeGuard release([&] { context.unlockRecord(kCalendarTable, reserved); });
    // Declared after the guard and therefore destroyed before it: the reservation is given back
    // only when the transaction has ended, on the early returns as well.
    Transaction transaction(db);
    if (isNew) {
        db.execute(QStringLiteral("INSERT INTO tab_mitarbeiter_kalender (Kalender_ID,Mitarbeiter_ID,Titel,Farbe,"
                                  "Beschreibung) VALUES (") +
                   sqlfString(calendar.kalenderId) + QLatin1Char(',') + sqlfString(calendar.mitarbeiterId) +
                   QLatin1Char(',') + sqlfString(calendar.titel) + QLatin1Char(',') + sqlfInteger(calendar.farbe) +
                   QLatin1Char(',') + sqlfStringOrNull(calendar.beschreibung) + QLatin1Char(')'));
    } else if (!updateCalendarRow(db, change.shown, calendar)) {
        return {};
    }
    // Runs for new calendars too, under the id just inserted, and in the same transaction, so the
    // calendar and its grants are committed together.
    if (!writeGrantChanges(db, calendar.kalenderId, change.shownGrants, change.grants))
        return {};
    transaction.commit();
    return calendar.kalenderId;
}

// One statement removes the calendar's appointments with their grants, series and exception rows.
// The joins are LEFT JOINs so that an appointment without a series is deleted too. Everything
// hangs on the rows of tab_kalender_termine: for a calendar without appointments nothing is
// matched, not even its grants, which is why DeleteCalendar deletes those by itself. It opens no
// transaction of its own.
void DeleteCalendarTermine(DbConnection& db, const QString& kalenderId)
{
    db.execute(JoinSqlLines(
        {QStringLiteral("DELETE kt,tt,kb,ts,ex FROM tab_kalender_termine kt"),
         QStringLiteral("LEFT JOIN tab_termine tt ON(tt.Termin_ID=kt.Termin_ID)"),
         QStringLiteral("LEFT JOIN tab_mitarbeiter_kalender_berechtigungen kb ON(kb.Kalender_ID=kt.Kalender_ID)"),
         QStringLiteral("LEFT JOIN tab_termine_serien ts ON(ts.Termin_ID=tt.Termin_ID)"),
         QStringLiteral("LEFT JOIN tab_termine_serienex ex ON(ex.Termin_ID=tt.Termin_ID OR ex.Serien_ID=ts.Serien_ID)"),
         QStringLiteral("WHERE kt.Kalender_ID=") + sqlfString(kalenderId)}));
}

// Only the calendar id of the appointment rows changes; series and exceptions refer to appointment
// ids and need no update. The result is false for empty or equal ids and also when no row was
// moved.
bool MoveCalendarTermine(DbConnection& db, const QString& fromKalenderId, const QString& toKalenderId)
{
    if (fromKalenderId.isEmpty() || toKalenderId.isEmpty() || fromKalenderId == toKalenderId)
        return false;
    return db.execute(QStringLiteral("UPDATE tab_kalender_termine SET Kalender_ID=") + sqlfString(toKalenderId) +
                      QStringLiteral(" WHERE Kalender_ID=") + sqlfString(fromKalenderId)) > 0;
}

// Deletes a calendar in one of three ways: only if it has no appointments, together with them, or
// after moving them to another calendar. Each false comes before the commit.
bool DeleteCalendar(DbConnection& db, const QString& kalenderId, CalendarDeleteMode mode,
                    const QString& targetKalenderId)
{
    if (kalenderId.isEmpty())
        return false;
    Transaction transaction(db);
    // The calendar's row first, as a save of an appointment into it takes it: the two wait for
    // each other instead of crossing, and neither writes into a calendar that is gone.
    const QString key = QStringLiteral(" WHERE Kalender_ID=") + sqlfString(kalenderId);
    if (db.select(QStringLiteral("SELECT Kalender_ID FROM ") + kCalendarTable + key + QStringLiteral(" FOR UPDATE"))
            .isEmpty())
        return false;
    // Asked without appointments: one another desk saved meanwhile is not deleted unasked.
    if (mode == CalendarDeleteMode::Plain &&
        !db.select(QStringLiteral("SELECT Termin_ID FROM tab_kalender_termine") + key + QStringLiteral(" LIMIT 1"))
             .isEmpty())
        return false;
    // The target is checked and held before the move, so that it cannot be deleted at another desk
    // while the appointments are on their way into it.
    if (mode == CalendarDeleteMode::MoveTermine && !calendarStands(db, targetKalenderId))
        return false;
    // The appointments are dealt with before the calendar row goes. If source and target are the
    // same calendar, MoveCalendarTermine returns false and the deletion stops here, instead of
    // leaving appointments under a deleted id.
    if (mode == CalendarDeleteMode::DeleteTermine)
        DeleteCalendarTermine(db, kalenderId);
    else if (mode == CalendarDeleteMode::MoveTermine && !MoveCalendarTermine(db, kalenderId, targetKalenderId))
        return false;
    db.execute(QStringLiteral("DELETE FROM tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID=") +
               sqlfString(kalenderId));
    db.execute(QStringLiteral("DELETE FROM tab_mitarbeiter_kalender WHERE Kalender_ID=") + sqlfString(kalenderId));
    transaction.commit();
    return true;
}

namespace {

// The record locks use this name as well: ReservedId, LockTermin, UnlockTermin and TerminLocked
// have to agree on it to mean the same lock.
const QString kTermineTable = QStringLiteral("tab_termine");
const QString kSerienTable = QStringLiteral("tab_termine_serien");

// Takes the column as a parameter because statements with joins need it qualified, as in
// tt.Termin_ID. The text begins with a space and can follow a statement directly.
QString terminIdIs(const QString& column, const QString& terminId)
{
    return QStringLiteral(" WHERE ") + column + QLatin1Char('=') + sqlfString(terminId);
}

// An invalid moment stands for no reminder and is written as NULL, so saving without one clears a
// reminder stored earlier.
QString reminderLiteral(const QDateTime& nextRemember)
{
    return nextRemember.isValid() ? sqlfDateTime(true, nextRemember) : QStringLiteral("NULL");
}

// The day, times and reminder of tab_termine (Prioritaet is always 0).
QString terminTimesSet(const QString& sourceId, const QDate& datum, const QTime& start, const QTime& ende,
                       const QDateTime& nextRemember)
{
    // Only the assignments, without SET or WHERE, so that UpdateTermin and SaveMovedTermin write
    // the same columns in the same form. Times go in as minutes of the day: 09:15 becomes 555.
    return QStringLiteral("Source_ID=") + sqlfString(sourceId) + QStringLiteral(",Datum=") + sqlfDate(true, datum) +
           QStringLiteral(",Zeit_Start=") + sqlfInteger(TerminMinutes(start)) + QStringLiteral(",Zeit_Ende=") +
           sqlfInteger(TerminMinutes(ende)) + QStringLiteral(",Prioritaet=0,NextRemember=") +
           reminderLiteral(nextRemember);
}

// An id (none for an empty prefix) drawn before a flow's transaction (its lock row must be seen by other desks at once)
// and given back after it, whether the flow wrote it or not.
class ReservedId {
public:
    // Declare it before the Transaction of the same function: objects are destroyed in reverse
    // order, so the id is released after the transaction has ended. The context is kept by
    // reference and has to outlive this object.
    ReservedId(const SessionContext& context, const QString& table, const QString& prefix)
        : m_context(context), m_table(table), m_id(prefix.isEmpty() ? QString() : context.nextRecordId(table, prefix))
    {
    }
    ~ReservedId() { m_context.unlockRecord(m_table, m_id); }
    // A copy would release the same id a second time, perhaps while the first object still needs
    // it reserved.
    ReservedId(const ReservedId&) = delete;
    ReservedId& operator=(const ReservedId&) = delete;
    const QString& id() const { return m_id; }

private:
    const SessionContext& m_context;
    QString m_table;
    QString m_id;
};

// Both rows of a new appointment under an id already reserved; the second only after the first.
bool insertTerminRows(DbConnection& db, const QString& terminId, const TerminValues& values)
{
    const qint64 written =
        db.execute(QStringLiteral("INSERT INTO tab_termine "
                                  "(Termin_ID,Source_ID,Datum,Zeit_Start,Zeit_Ende,Prioritaet,NextRemember) VALUES (") +
                   sqlfString(terminId) + QLatin1Char(',') + sqlfString(values.sourceId) + QLatin1Char(',') +
                   sqlfDate(true, values.datum) + QLatin1Char(',') + sqlfInteger(TerminMinutes(values.start)) +
                   QLatin1Char(',') + sqlfInteger(TerminMinutes(values.ende)) + QStringLiteral(",0,") +
                   reminderLiteral(values.nextRemember) + QLatin1Char(')'));
    if (written != 1)
        return false;
    return db.execute(QStringLiteral("INSERT INTO tab_kalender_termine"
                                     "(Termin_ID,Kalender_ID,Bezeichnung,Beschreibung,Ort) VALUES (") +
                      sqlfString(terminId) + QLatin1Char(',') + sqlfString(values.kalenderId) + QLatin1Char(',') +
                      sqlfString(values.bezeichnung) + QLatin1Char(',') + sqlfStringOrNull(values.beschreibung) +
                      QLatin1Char(',') + sqlfStringOrNull(values.ort) + QLatin1Char(')')) == 1;
}

// Calendar, title, description and place of an appointment's own calendar row.
void readCalendarRow(DbConnection& db, const QString& terminId, TerminValues& values)
{
    const SqlRows rows = db.select(QStringLiteral("SELECT Kalender_ID,Bezeichnung,Beschreibung,Ort "
                                                  "FROM tab_kalender_termine") +
                                   terminIdIs(QStringLiteral("Termin_ID"), terminId));
    // Without a calendar row the values stay as the caller passed them.
    if (rows.isEmpty())
        return;
    values.kalenderId = rows.value(0, QStringLiteral("Kalender_ID")).toString();
    values.bezeichnung = rows.value(0, QStringLiteral("Bezeichnung")).toString();
    values.beschreibung = rows.value(0, QStringLiteral("Beschreibung")).toString();
    values.ort = rows.value(0, QStringLiteral("Ort")).toString();
}

// Adds one segment. Serien_ID may repeat over several rows, since the segments of a series share
// it, while the Termin_ID names the master of this segment alone.
bool insertSegmentRow(DbConnection& db, const QString& serienId, const QString& masterTerminId, const QDate& gueltigAb,
                      const QDate& gueltigBis, int serieIntervall)
{
    return db.execute(QStringLiteral("INSERT INTO tab_termine_serien "
                                     "(Serien_ID,Termin_ID,GueltigAb,GueltigBis,SerieIntervall) VALUES (") +
                      sqlfString(serienId) + QLatin1Char(',') + sqlfString(masterTerminId) + QLatin1Char(',') +
                      sqlfDate(true, gueltigAb) + QLatin1Char(',') + sqlfDate(true, gueltigBis) + QLatin1Char(',') +
                      sqlfInteger(serieIntervall) + QLatin1Char(')')) == 1;
}

// A replacing appointment goes, its exception row stays as the removal marker of its position.
bool replaceByMarker(DbConnection& db, const QString& replacementId)
{
    // DeleteSingleTermin leaves the exception row alone, so the update below still finds it under
    // the old id. The replacement TM00000042 leaves the marker XX00000042 behind, and its position
    // stays taken instead of falling back to the generated occurrence.
    if (!DeleteSingleTermin(db, replacementId))
        return false;
    return db.execute(QStringLiteral("UPDATE tab_termine_serienex SET Termin_ID=") +
                      sqlfString(SerieRemovalMarker(replacementId)) +
                      terminIdIs(QStringLiteral("Termin_ID"), replacementId)) == 1;
}

// A replacing appointment with its calendar and exception rows.
void deleteReplacement(DbConnection& db, const QString& replacementId)
{
    // Unlike replaceByMarker this leaves no marker. CutSerie uses it for positions that the series
    // no longer reaches.
    db.execute(JoinSqlLines({QStringLiteral("DELETE tt, kt, ex FROM tab_termine tt"),
                             QStringLiteral("LEFT JOIN tab_kalender_termine kt ON(tt.Termin_ID=kt.Termin_ID)"),
                             QStringLiteral("LEFT JOIN tab_termine_serienex ex ON(tt.Termin_ID=ex.Termin_ID)"),
                             QStringLiteral("WHERE tt.Termin_ID=") + sqlfString(replacementId)}));
}

// Shared by the locking and the plain read, so that SaveTerminEdit can compare the segments of
// both for equality.
const QString kSegmentColumns = QStringLiteral("SELECT Termin_ID,GueltigAb,GueltigBis,SerieIntervall FROM "
                                               "tab_termine_serien WHERE Serien_ID=");

// Keeps the order of the rows. A GueltigBis of NULL becomes an invalid date, which the other
// functions read as a segment without end.
std::vector<SerieSegment> segmentsOf(const SqlRows& rows)
{
    std::vector<SerieSegment> segments;
    segments.reserve(rows.rows.size());
    for (size_t row = 0; row < rows.rows.size(); ++row)
        segments.push_back({rows.value(row, QStringLiteral("Termin_ID")).toString(),
                            rows.value(row, QStringLiteral("GueltigAb")).toDate(),
                            rows.value(row, QStringLiteral("GueltigBis")).toDate(),
                            rows.value(row, QStringLiteral("SerieIntervall")).toInt()});
    return segments;
}

// The segment rows of the series, held until the transaction ends: a cut and a save of one of its
// occurrences at another desk wait for each other instead of crossing.
std::vector<SerieSegment> lockSegments(DbConnection& db, const QString& serienId)
{
    // The sort order has to match ReadSerieSegments. SaveTerminEdit compares the two lists element
    // by element, and another order would look like a change made at another desk.
    return segmentsOf(
        db.select(kSegmentColumns + sqlfString(serienId) + QStringLiteral(" ORDER BY GueltigAb,Termin_ID FOR UPDATE")));
}

// The edited appointment is still there; its row is held until the transaction ends.
bool terminStands(DbConnection& db, const QString& terminId)
{
    return !db.select(QStringLiteral("SELECT Termin_ID FROM tab_termine WHERE Termin_ID=") + sqlfString(terminId) +
                      QStringLiteral(" FOR UPDATE"))
                .isEmpty();
}

// The occurrence as the dialog showed it: its day still inside its segment, and its exception row
// still the one it had (none for a generated occurrence, whose id is its master's; else its
// replacement).
bool occurrenceStands(DbConnection& db, const QString& terminId, const SerieLink& link,
                      const std::vector<SerieSegment>& segments)
{
    // Searches for the segment by its master's id. If none has it, the segment was deleted
    // meanwhile and the occurrence is gone.
    for (const SerieSegment& segment : segments) {
        if (segment.terminId != link.serieTerminId)
            continue;
        // The day is worked out anew from the position. In a weekly segment from 1 March position
        // 3 is 22 March; if the segment has since been ended on 21 March, the occurrence no longer
        // stands. An invalid GueltigBis sets no upper limit.
        const QDate day = SerieOccurrenceDay(segment.gueltigAb, segment.serieIntervall, link.seriePos);
        if (!day.isValid() || day < segment.gueltigAb || (segment.gueltigBis.isValid() && day > segment.gueltigBis))
            return false;
        // One comparison covers both kinds. A generated occurrence expects no exception, so a
        // replacement or a removal marker written meanwhile makes it fail; a replacement expects
        // its own id and fails once a marker has taken its place.
        return FindSerieException(db, link) == (terminId == link.serieTerminId ? QString() : terminId);
    }
    return false;
}

} // namespace

// Minutes since midnight, the form in which the table holds times: 14:30 gives 870. Seconds are
// dropped, and an invalid time gives 0, the same as midnight.
int TerminMinutes(const QTime& time)
{
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

// Writes both rows of a new appointment and returns its id. An empty result means that no id could
// be drawn, the calendar is gone or a row was not written; each of these returns before the
// commit.
QString InsertTermin(const SessionContext& context, const TerminValues& values)
{
    const ReservedId terminId(context, kTermineTable, QStringLiteral("TM"));
    if (terminId.id().isEmpty())
        return {};
    Transaction transaction(context.connection());
    if (!calendarStands(context.connection(), values.kalenderId) ||
        !insertTerminRows(context.connection(), terminId.id(), values))
        return {};
    transaction.commit();
    return terminId.id();
}

// Overwrites both rows without comparing old values and reports nothing if the id does not exist.
// SaveTerminEdit calls it with its own transaction already open and checks the row beforehand.
void UpdateTermin(DbConnection& db, const QString& terminId, const TerminValues& values)
{
    Transaction transaction(db);
    db.execute(QStringLiteral("UPDATE tab_termine SET ") +
               terminTimesSet(values.sourceId, values.datum, values.start, values.ende, values.nextRemember) +
               terminIdIs(QStringLiteral("Termin_ID"), terminId));
    db.execute(QStringLiteral("UPDATE tab_kalender_termine SET Kalender_ID=") + sqlfString(values.kalenderId) +
               QStringLiteral(",Bezeichnung=") + sqlfString(values.bezeichnung) + QStringLiteral(",Beschreibung=") +
               sqlfStringOrNull(values.beschreibung) + QStringLiteral(",Ort=") + sqlfStringOrNull(values.ort) +
               terminIdIs(QStringLiteral("Termin_ID"), terminId));
    transaction.commit();
}

// An empty id means a new appointment. An empty result can only come from that insert, since the
// update returns the id it was given.
QString SaveTerminRecord(const SessionContext& context, const QString& terminId, const TerminValues& values)
{
    if (terminId.isEmpty())
        return InsertTermin(context, values);
    UpdateTermin(context.connection(), terminId, values);
    return terminId;
}

// Stores an appointment that was given another day or other times, in one of three ways. One
// outside a series is updated in place, and so is a replacement that already has its own row. A
// generated occurrence has no row of its own, so it gets a new appointment and an exception row
// that ties it to its position; the result then carries the new id.
MovedTerminResult SaveMovedTermin(const SessionContext& context, const MovedTermin& item)
{
    DbConnection& db = context.connection();
    MovedTerminResult result;
    result.terminId = item.terminId;
    // Without a series id one UPDATE is enough, so this way needs neither a reserved id nor an
    // explicit transaction.
    if (item.serie.serienId.isEmpty()) {
        result.singleUpdated =
            db.execute(QStringLiteral("UPDATE tab_termine SET ") +
                       terminTimesSet(item.sourceId, item.datum, item.start, item.ende, item.nextRemember) +
                       terminIdIs(QStringLiteral("Termin_ID"), item.terminId)) == 1;
        return result;
    }
    // A generated occurrence carries its master's id; a replacement its own.
    const bool replacement = item.terminId != item.serie.serieTerminId;
    // An empty prefix draws no id, as a replacement keeps its own. The id has to be drawn here,
    // before the transaction, although it is not yet known whether the occurrence still stands.
    const ReservedId terminId(context, kTermineTable, replacement ? QString() : QStringLiteral("TM"));
    if (!replacement && terminId.id().isEmpty())
        return result;
    Transaction transaction(db);
    // Another desk may have ended the series before it, or moved or removed it meanwhile.
    if (!occurrenceStands(db, item.terminId, item.serie, lockSegments(db, item.serie.serienId))) {
        result.gone = true;
        return result;
    }
    if (replacement) {
        // Only its day and times change, its calendar row is its own already.
        db.execute(QStringLiteral("UPDATE tab_termine SET ") +
                   terminTimesSet(item.sourceId, item.datum, item.start, item.ende, item.nextRemember) +
                   terminIdIs(QStringLiteral("Termin_ID"), item.terminId));
        transaction.commit();
        result.isSerieEx = true;
        return result;
    }
    // A generated occurrence becomes a replacing appointment with the master's calendar row.
    TerminValues values;
    // The master supplies calendar, title, description and place; the moved item supplies the day,
    // times and reminder set below.
    readCalendarRow(db, item.serie.serieTerminId, values);
    values.sourceId = item.sourceId.isEmpty() ? QStringLiteral("ST") : item.sourceId;
    values.datum = item.datum;
    values.start = item.start;
    values.ende = item.ende;
    values.nextRemember = item.nextRemember;
    // Both belong together: without the exception row the new appointment would appear beside the
    // generated occurrence instead of in its place. On a failure the result still carries the old
    // id.
    if (!insertTerminRows(db, terminId.id(), values) || !SaveSerieException(db, terminId.id(), item.serie))
        return result;
    transaction.commit();
    result.terminId = terminId.id();
    result.isSerieEx = true;
    return result;
}

// Removes the appointment and its calendar row but no series or exception rows, which is what
// replaceByMarker relies on. True means that the id was not empty, not that a row was found.
bool DeleteSingleTermin(DbConnection& db, const QString& terminId)
{
    const QString id = terminId.trimmed();
    if (id.isEmpty())
        return false;
    db.execute(QStringLiteral("DELETE tt, kt FROM tab_termine tt "
                              "LEFT JOIN tab_kalender_termine kt ON(tt.Termin_ID=kt.Termin_ID)") +
               terminIdIs(QStringLiteral("tt.Termin_ID"), id));
    return true;
}

bool DeleteSerie(DbConnection& db, const QString& serienId)
{
    if (serienId.isEmpty())
        return false;
    // Masters are found through their series row, replacements through their exception row.
    // Removal markers have no appointment of their own, so they are reached from a master through
    // the shared Serien_ID.
    db.execute(JoinSqlLines(
        {QStringLiteral("DELETE tt, kt, ts, ex FROM tab_termine tt"),
         QStringLiteral("LEFT JOIN tab_kalender_termine kt ON(tt.Termin_ID=kt.Termin_ID)"),
         QStringLiteral("LEFT JOIN tab_termine_serien ts ON(tt.Termin_ID=ts.Termin_ID)"),
         QStringLiteral("LEFT JOIN tab_termine_serienex ex ON(tt.Termin_ID=ex.Termin_ID OR ts.Serien_ID=ex.Serien_ID)"),
         QStringLiteral("WHERE ts.Serien_ID=") + sqlfString(serienId) + QStringLiteral(" OR ex.Serien_ID=") +
             sqlfString(serienId)}));
    return true;
}

// Ends a series on the day before cutDay and removes what lies from that day on. SaveTerminEdit
// uses it to make room for a new segment. The replacements come first, because finding their place
// needs the exception and series rows that the next statement deletes.
bool CutSerie(DbConnection& db, const QString& serienId, const QDate& cutDay)
{
    if (serienId.isEmpty())
        return false;
    const QString s = sqlfString(serienId);
    const QString x = sqlfDate(true, cutDay);
    Transaction transaction(db);
    (void)lockSegments(db, serienId);
    // A replacement belongs where its occurrence lies in the series, whatever day it was moved to:
    // one of an occurrence on or after the cut goes with its exception row, the others stay.
    const SqlRows replacements = db.select(JoinSqlLines(
        {QStringLiteral("SELECT ex.Termin_ID,ex.SeriePos,ts.GueltigAb,ts.SerieIntervall FROM tab_termine_serienex ex"),
         QStringLiteral("INNER JOIN tab_termine tt ON(tt.Termin_ID=ex.Termin_ID)"),
         QStringLiteral("INNER JOIN tab_termine_serien ts ON(ts.Termin_ID=ex.SerieTermin_ID)"),
         QStringLiteral("WHERE ex.Serien_ID=") + s}));
    for (size_t row = 0; row < replacements.rows.size(); ++row) {
        // The place comes from segment start, interval and position, not from the appointment's
        // own day. With a weekly segment from 1 March and a cut on 22 March, position 3 goes even
        // if it was moved to 10 March, and position 2 (15 March) stays even if it was moved to 30
        // March.
        const QDate place = SerieOccurrenceDay(replacements.value(row, QStringLiteral("GueltigAb")).toDate(),
                                               replacements.value(row, QStringLiteral("SerieIntervall")).toInt(),
                                               replacements.value(row, QStringLiteral("SeriePos")).toInt());
        // A position without a valid day, such as the 31st in a short month, cannot be placed
        // before the cut and is removed as well.
        if (!place.isValid() || place >= cutDay)
            deleteReplacement(db, replacements.value(row, QStringLiteral("Termin_ID")).toString());
    }
    // Segments from the cut on go whole: master, calendar row, series row and their exception rows.
    db.execute(JoinSqlLines({QStringLiteral("DELETE tt, kt, ts, ex FROM tab_termine tt"),
                             QStringLiteral("LEFT JOIN tab_kalender_termine kt ON(tt.Termin_ID=kt.Termin_ID)"),
                             QStringLiteral("INNER JOIN tab_termine_serien ts ON(tt.Termin_ID=ts.Termin_ID)"),
                             QStringLiteral("LEFT JOIN tab_termine_serienex ex ON(ts.Termin_ID=ex.SerieTermin_ID)"),
                             QStringLiteral("WHERE ts.Serien_ID=") + s + QStringLiteral(" AND ts.GueltigAb>=") + x}));
    // The segments left now all began before the cut. Those that reach it or have no end are
    // closed on the day before, so a cut on 22 March gives 21 March; segments that ended earlier
    // keep their end.
    db.execute(QStringLiteral("UPDATE tab_termine_serien SET GueltigBis=") + sqlfDate(true, cutDay.addDays(-1)) +
               QStringLiteral(" WHERE Serien_ID=") + s + QStringLiteral(" AND (GueltigBis>=") + x +
               QStringLiteral(" OR GueltigBis IS NULL)"));
    transaction.commit();
    return true;
}

// The exception at one position of one segment: the id of a replacing appointment, or a removal
// marker if the occurrence was deleted. Empty means that the occurrence is still the generated
// one. The master's id is part of the key because positions count from the start of each segment.
QString FindSerieException(DbConnection& db, const SerieLink& link)
{
    if (link.serienId.isEmpty())
        return {};
    return db
        .scalar(QStringLiteral("SELECT Termin_ID FROM tab_termine_serienex WHERE Serien_ID=") +
                sqlfString(link.serienId) + QStringLiteral(" AND SeriePos=") + sqlfInteger(link.seriePos) +
                QStringLiteral(" AND SerieTermin_ID=") + sqlfString(link.serieTerminId) + QStringLiteral(" LIMIT 1"))
        .toString();
}

// Ties a replacing appointment to its position. The insert is skipped if the same row exists, so
// saving a replacement again adds no duplicate; the result is true in that case too and false only
// for an empty id.
bool SaveSerieException(DbConnection& db, const QString& terminId, const SerieLink& link)
{
    if (terminId.isEmpty() || link.serienId.isEmpty() || link.serieTerminId.isEmpty())
        return false;
    const QString values = sqlfString(terminId) + QLatin1Char(',') + sqlfString(link.serienId) + QLatin1Char(',') +
                           sqlfInteger(link.seriePos) + QLatin1Char(',') + sqlfString(link.serieTerminId);
    db.execute(QStringLiteral("INSERT INTO tab_termine_serienex (Termin_ID,Serien_ID,SeriePos,SerieTermin_ID) "
                              "SELECT ") +
               values +
               QStringLiteral(" FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM tab_termine_serienex WHERE Termin_ID=") +
               sqlfString(terminId) + QStringLiteral(" AND Serien_ID=") + sqlfString(link.serienId) +
               QStringLiteral(" AND SeriePos=") + sqlfInteger(link.seriePos) + QStringLiteral(" AND SerieTermin_ID=") +
               sqlfString(link.serieTerminId) + QLatin1Char(')'));
    return true;
}

// Makes an appointment the master of a series or changes the segment it already leads. The
// master's id decides which: if tab_termine_serien has it, that row is updated and keeps its
// Serien_ID, otherwise a new series id is drawn.
bool SaveSerie(const SessionContext& context, const QString& masterTerminId, int serieIntervall, const QDate& gueltigAb,
               const QDate& gueltigBis)
{
    if (masterTerminId.isEmpty())
        return false;
    DbConnection& db = context.connection();
    if (TerminExistsIn(db, TerminTable::Serien, masterTerminId)) {
        return db.execute(QStringLiteral("UPDATE tab_termine_serien SET GueltigAb=") + sqlfDate(true, gueltigAb) +
                          QStringLiteral(",GueltigBis=") + sqlfDate(true, gueltigBis) +
                          QStringLiteral(",SerieIntervall=") + sqlfInteger(serieIntervall) +
                          terminIdIs(QStringLiteral("Termin_ID"), masterTerminId)) == 1;
    }
    const ReservedId serienId(context, kSerienTable, QStringLiteral("ST"));
    return !serienId.id().isEmpty() &&
           insertSegmentRow(db, serienId.id(), masterTerminId, gueltigAb, gueltigBis, serieIntervall);
}

// Adds a further segment to an existing series. An interval of 0 is refused, since
// SerieOccurrenceDay would put every position of such a segment on its first day.
bool InsertSerieSegment(DbConnection& db, const QString& serienId, const QString& masterTerminId,
                        const QDate& gueltigAb, const QDate& gueltigBis, int serieIntervall)
{
    if (serienId.isEmpty() || masterTerminId.isEmpty() || serieIntervall == 0)
        return false;
    return insertSegmentRow(db, serienId, masterTerminId, gueltigAb, gueltigBis, serieIntervall);
}

// Replaces the first two characters by XX and keeps the next eight: TM00000042 becomes XX00000042.
// The marker is ten characters long in either case, a shorter id giving ten times X.
QString SerieRemovalMarker(const QString& terminId)
{
    if (terminId.size() < 10)
        return QString(10, QLatin1Char('X'));
    return QStringLiteral("XX") + terminId.mid(2, 8);
}

// Removes one occurrence and leaves the rest of the series as it is. Whether it is a replacement
// is asked of the exception table: if so, its appointment is deleted and the exception row turned
// into a marker, otherwise a marker row is inserted.
bool DeleteSerieOccurrence(DbConnection& db, const QString& terminId, const PendingDelete& pending)
{
    if (pending.serie.serienId.isEmpty())
        return false;
    const bool replacement =
        !db.select(QStringLiteral("SELECT ex.Termin_ID FROM tab_termine_serienex ex") +
                   terminIdIs(QStringLiteral("ex.Termin_ID"), terminId) + QStringLiteral(" LIMIT 1"))
             .isEmpty();
    if (!replacement) {
        // A generated occurrence carries its master's id, so several removals in one segment have
        // the same marker and differ only in SeriePos.
        return db.execute(QStringLiteral("INSERT INTO tab_termine_serienex (Termin_ID,Serien_ID,SeriePos,"
                                         "SerieTermin_ID) VALUES (") +
                          sqlfString(SerieRemovalMarker(terminId)) + QLatin1Char(',') +
                          sqlfString(pending.serie.serienId) + QLatin1Char(',') + sqlfInteger(pending.serie.seriePos) +
                          QLatin1Char(',') + sqlfString(pending.serie.serieTerminId) + QLatin1Char(')')) == 1;
    }
    Transaction transaction(db);
    if (!replaceByMarker(db, terminId))
        return false;
    transaction.commit();
    return true;
}

// Reads without a lock, for showing the series. SaveTerminEdit later compares such a list with the
// locked rows to notice changes made in between.
std::vector<SerieSegment> ReadSerieSegments(DbConnection& db, const QString& serienId)
{
    if (serienId.isEmpty())
        return {};
    return segmentsOf(
        db.select(kSegmentColumns + sqlfString(serienId) + QStringLiteral(" ORDER BY GueltigAb,Termin_ID")));
}

QDate SerieEnd(const std::vector<SerieSegment>& segments)
{
    QDate end;
    for (const SerieSegment& segment : segments) {
        // One segment without an end makes the whole series endless, so the search stops with an
        // invalid date.
        if (!segment.gueltigBis.isValid())
            return {};
        // An invalid date sorts before every valid one, so the first segment's end replaces the
        // initial value. Ends of 31 March and 30 June give 30 June; an empty list gives an invalid
        // date.
        end = std::max(end, segment.gueltigBis);
    }
    return end;
}

// The same rule as SerieEnd, worked out by the database. MAX alone would skip NULL and report an
// end for a series with an open segment, so the NULLs are counted first. An unknown series gives
// an invalid date as well.
QDate GetSerieEnd(DbConnection& db, const QString& serienId)
{
    return db
        .scalar(QStringLiteral("SELECT IF(SUM(GueltigBis IS NULL)>0,NULL,MAX(GueltigBis)) FROM tab_termine_serien "
                               "WHERE Serien_ID=") +
                sqlfString(serienId))
        .toDate();
}

// The day of a position counted from the segment's start, which is position 0. Intervals 1 to 4
// are steps of 1, 7, 14 and 28 days, 5 is monthly. From 1 March position 2 is 15 March with
// interval 2 and 26 April with interval 4.
QDate SerieOccurrenceDay(const QDate& gueltigAb, int serieIntervall, int seriePos)
{
    switch (serieIntervall) {
    case 1:
        return gueltigAb.addDays(seriePos);
    case 2:
        // The long long factor makes the multiplication 64 bits wide, so a large position does not
        // overflow an int.
        return gueltigAb.addDays(7LL * seriePos);
    case 3:
        return gueltigAb.addDays(14LL * seriePos);
    case 4:
        return gueltigAb.addDays(28LL * seriePos);
    case 5: {
        // addMonths moves a missing day back to the end of the month, so the day is set again from
        // the start. From 31 January position 1 would be 31 February, which gives an invalid date,
        // and position 2 is 31 March. Callers have to check for the invalid date.
        const QDate month = gueltigAb.addMonths(seriePos);
        return QDate(month.year(), month.month(), gueltigAb.day());
    }
    default:
        return gueltigAb;
    }
}

bool TerminExistsIn(DbConnection& db, TerminTable table, const QString& terminId)
{
    if (terminId.isEmpty())
        return false;
    // Any value other than Serien and SerienEx means tab_termine. In the exception table the id
    // looked up is that of the replacement or marker, not of the master.
    const QString from = table == TerminTable::Serien     ? kSerienTable
                         : table == TerminTable::SerienEx ? QStringLiteral("tab_termine_serienex")
                                                          : kTermineTable;
    return !db.scalar(QStringLiteral("SELECT Termin_ID FROM ") + from +
                      terminIdIs(QStringLiteral("Termin_ID"), terminId))
                .toString()
                .isEmpty();
}

// An appointment not yet saved has no id and cannot be locked, so the result is false for an empty
// one.
bool LockTermin(const SessionContext& context, const QString& terminId)
{
    if (terminId.isEmpty())
        return false;
    return context.lockRecord(kTermineTable, terminId);
}

void UnlockTermin(const SessionContext& context, const QString& terminId)
{
    if (!terminId.isEmpty())
        context.unlockRecord(kTermineTable, terminId);
}

// A check result of 1 counts as free, any other value as locked. An empty id is never locked.
bool TerminLocked(const SessionContext& context, const QString& terminId)
{
    return !terminId.isEmpty() && context.ids().CheckRecordLock(kTermineTable, terminId, true) != 1;
}

// Saves what the dialog edited, and the choice between four ways rests on the row as it was and on
// the repetition now wanted. A plain row is saved and may become a series; a series row may lose
// its repetition, change one occurrence, or change from its day on. All checks come before the
// first write, and gone reports that one of them failed.
TerminEditResult SaveTerminEdit(const SessionContext& context, const TerminEdit& edit)
{
    DbConnection& db = context.connection();
    // Whether the row belonged to a series is read from its stored source, while edit.isSerie says
    // whether it shall repeat from now on.
    const bool seriesRow = !edit.isNew && edit.sourceId == QLatin1String("ST");
    // Left before an id is drawn or a transaction opened. The result is the default one, with no
    // id and gone not set.
    if (seriesRow && edit.isSerie && edit.choice == SerieChoice::Cancel)
        return {};
    // An id is also drawn for a series row that stays in its series, because a single occurrence
    // or a new segment may need its own appointment. If an existing replacement is updated
    // instead, the id is released unused.
    const bool newRow = edit.isNew || edit.terminId.isEmpty() || (seriesRow && edit.isSerie);
    const ReservedId terminId(context, kTermineTable, newRow ? QStringLiteral("TM") : QString());
    // Only a row that was not in a series yet needs a series id; a series row keeps the one it has
    // through every change.
    const bool newSerie = !seriesRow && edit.isSerie;
    const ReservedId serienId(context, kSerienTable, newSerie ? QStringLiteral("ST") : QString());
    TerminValues values = edit.values;
    // Updates the row with the given id, or inserts one under the reserved id if it is empty. It
    // takes values by reference, so each branch below has to set sourceId before calling it. An
    // empty result means that the insert did not succeed.
    const auto post = [&](const QString& id) {
        if (!id.isEmpty()) {
            UpdateTermin(db, id, values);
            return id;
        }
        return !terminId.id().isEmpty() && insertTerminRows(db, terminId.id(), values) ? terminId.id() : QString();
    };
    Transaction transaction(db);
    TerminEditResult result;
    // The calendar first, as its deletion takes it, then the series, as a cut takes it: two desks
    // then wait for each other instead of crossing.
    const bool calendar = calendarStands(db, values.kalenderId);
    const std::vector<SerieSegment> segments =
        seriesRow ? lockSegments(db, edit.serie.serienId) : std::vector<SerieSegment>();
    // A change of the whole series (from the day on, or its end) only over the segments the dialog
    // read: another desk's newer change of a later day is not silently replaced.
    const bool wholeSeries = seriesRow && (!edit.isSerie || edit.choice == SerieChoice::ChangeSeries);
    // The checks differ by case: the occurrence has to stand while the repetition stays on, the
    // segment list has to be unchanged when the whole series is affected, and the edited row
    // itself has to exist unless it is new.
    if (!calendar || (seriesRow && edit.isSerie && !occurrenceStands(db, edit.terminId, edit.serie, segments)) ||
        (wholeSeries && segments != edit.segments) ||
        (!edit.isNew && !edit.terminId.isEmpty() && !terminStands(db, edit.terminId))) {
        result.gone = true;
        return result;
    }
    QString& saved = result.terminId;
    if (!seriesRow) {
        values.sourceId = edit.isSerie ? QStringLiteral("ST") : edit.sourceId;
        saved = post(edit.isNew ? QString() : edit.terminId);
        if (edit.isSerie && !saved.isEmpty()) {
            // A row that already leads a segment has it updated. Otherwise the segment goes in
            // under the series id drawn before the transaction, which SaveSerie would draw only
            // now, inside it.
            if (TerminExistsIn(db, TerminTable::Serien, saved))
                (void)SaveSerie(context, saved, edit.serieIntervall, values.datum, edit.gueltigBis);
            else
                (void)insertSegmentRow(db, serienId.id(), saved, values.datum, edit.gueltigBis, edit.serieIntervall);
        }
    } else if (!edit.isSerie) {
        // Repetition switched off: the whole series goes, the row just saved with it.
        values.sourceId = QStringLiteral("KA");
        saved = post(edit.terminId);
        DeleteSerie(db, edit.serie.serienId);
    } else if (edit.choice == SerieChoice::ThisOccurrence) {
        values.sourceId = QStringLiteral("ST");
        // An occurrence already replaced has its replacement updated, any other gets a new
        // appointment. A removal marker cannot turn up here, because occurrenceStands accepts only
        // no exception or the edited row's own id.
        saved = post(FindSerieException(db, edit.serie));
        (void)SaveSerieException(db, saved, edit.serie);
    } else {
        values.sourceId = QStringLiteral("ST");
        // The cut has to come before the new segment is written: that segment starts on the cut
        // day and would be deleted by it. For a change from 22 March the old segment ends on 21
        // March and the new one begins on the 22nd under the same Serien_ID, with a new master.
        CutSerie(db, edit.serie.serienId, values.datum);
        saved = post({});
        (void)InsertSerieSegment(db, edit.serie.serienId, saved, values.datum, edit.gueltigBis, edit.serieIntervall);
    }
    transaction.commit();
    return result;
}
