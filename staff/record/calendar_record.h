#pragma once

#include <QString>

#include <optional>
#include <vector>

class DbConnection;
struct SessionContext;

// Writes of the calendar settings: a calendar with its grants, and the removal of a calendar with
// its appointments or their move into another calendar. Each runs in one transaction.

struct CalendarRecord {
    QString kalenderId; // empty: a new calendar
    QString mitarbeiterId;
    QString titel;
    int farbe = 0; // 0x00BBGGRR
    QString beschreibung;
};

struct CalendarGrant {
    QString berechtigterMitarbeiter;
    int berechtigungen = 1;
};

// Stores the calendar and, when given, makes its grants exactly the list. A new calendar gets a
// "KA" id reserved before the transaction (the lock row must be seen by other desks at once) and
// released after it, whether the post succeeded or not. Answers the calendar's id.
QString SaveCalendar(const SessionContext& context, CalendarRecord calendar,
                     const std::optional<std::vector<CalendarGrant>>& grants);

// The appointments of the calendar, their series and exceptions, and its grants, in one statement.
void DeleteCalendarTermine(DbConnection& db, const QString& kalenderId);
// All appointments of one calendar into another; false when either id is empty, both are equal or
// no row moved.
[[nodiscard]] bool MoveCalendarTermine(DbConnection& db, const QString& fromKalenderId, const QString& toKalenderId);

enum class CalendarDeleteMode { Plain, DeleteTermine, MoveTermine };
// The calendar's appointments (deleted or moved to target), its grants and its row, in one
// transaction; false when the move was refused (nothing changed then).
[[nodiscard]] bool DeleteCalendar(DbConnection& db, const QString& kalenderId, CalendarDeleteMode mode,
                                  const QString& targetKalenderId = {});
