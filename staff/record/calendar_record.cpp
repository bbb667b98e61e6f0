#include "staff/record/calendar_record.h"

#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "shell/session/session_context.h"

namespace {

const QString kCalendarTable = QStringLiteral("tab_mitarbeiter_kalender");

void writeGrants(DbConnection& db, const QString& kalenderId, const std::vector<CalendarGrant>& grants)
{
    db.execute(QStringLiteral("DELETE FROM tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID=") +
               sqlfString(kalenderId));
    for (const CalendarGrant& grant : grants) {
        db.execute(QStringLiteral("INSERT INTO tab_mitarbeiter_kalender_berechtigungen "
                                  "(Kalender_ID,Berechtigter_Mitarbeiter,Berechtigungen) VALUES (") +
                   sqlfString(kalenderId) + QLatin1Char(',') + sqlfString(grant.berechtigterMitarbeiter) +
                   QLatin1Char(',') + sqlfInteger(grant.berechtigungen) + QLatin1Char(')'));
    }
}

} // namespace

QString SaveCalendar(const SessionContext& context, CalendarRecord calendar,
                     const std::optional<std::vector<CalendarGrant>>& grants)
{
    DbConnection& db = context.connection();
    const bool isNew = calendar.kalenderId.isEmpty();
    QString reserved;
    if (isNew) {
        reserved = context.nextRecordId(kCalendarTable, QStringLiteral("KA"));
        calendar.kalenderId = reserved;
    }
    // The reservation stays until the row is in the table, so that no other desk draws the id.
    const ScopeGuard release([&] { context.releaseRecordId(kCalendarTable, reserved); });
    Transaction transaction(db);
    const QString values = sqlfString(calendar.mitarbeiterId) + QLatin1Char(',') + sqlfString(calendar.titel) +
                           QLatin1Char(',') + sqlfInteger(calendar.farbe) + QLatin1Char(',') +
                           sqlfStringOrNull(calendar.beschreibung);
    if (isNew) {
        db.execute(QStringLiteral("INSERT INTO tab_mitarbeiter_kalender (Kalender_ID,Mitarbeiter_ID,Titel,Farbe,"
                                  "Beschreibung) VALUES (") +
                   sqlfString(calendar.kalenderId) + QLatin1Char(',') + values + QLatin1Char(')'));
    } else {
        db.execute(QStringLiteral("UPDATE tab_mitarbeiter_kalender SET Mitarbeiter_ID=") +
                   sqlfString(calendar.mitarbeiterId) + QStringLiteral(",Titel=") + sqlfString(calendar.titel) +
                   QStringLiteral(",Farbe=") + sqlfInteger(calendar.farbe) + QStringLiteral(",Beschreibung=") +
                   sqlfStringOrNull(calendar.beschreibung) + QStringLiteral(" WHERE Kalender_ID=") +
                   sqlfString(calendar.kalenderId));
    }
    if (grants)
        writeGrants(db, calendar.kalenderId, *grants);
    transaction.commit();
    return calendar.kalenderId;
}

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

bool MoveCalendarTermine(DbConnection& db, const QString& fromKalenderId, const QString& toKalenderId)
{
    if (fromKalenderId.isEmpty() || toKalenderId.isEmpty() || fromKalenderId == toKalenderId)
        return false;
    return db.execute(QStringLiteral("UPDATE tab_kalender_termine SET Kalender_ID=") + sqlfString(toKalenderId) +
                      QStringLiteral(" WHERE Kalender_ID=") + sqlfString(fromKalenderId)) > 0;
}

bool DeleteCalendar(DbConnection& db, const QString& kalenderId, CalendarDeleteMode mode,
                    const QString& targetKalenderId)
{
    if (kalenderId.isEmpty())
        return false;
    Transaction transaction(db);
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
