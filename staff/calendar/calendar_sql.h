#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of the staff calendar: the calendars a user sees, the rights on an appointment,
// the appointment list with its series occurrences made by the server for the shown days, the
// course-times overlay, and the calendar settings' reads. Values enter as literals of
// data/core/sql_literals.h.

// Which days the list covers and what it shows.
struct TerminListRequest {
    QDate first;
    QDate last;
    QStringList calendarIds;
    // The owners of the chosen calendars: the course leaders of the overlay.
    QStringList ownerIds;
    // The overlay is built only when asked for and never in the month view.
    bool courseTimes = false;
    bool monthView = false;
    // -1: every location.
    int courseLocation = -1;
};

// The 21 columns of every part of the list, in their order.
const QStringList& TerminListColumns();
// "SELECT * FROM (" part A "UNION ALL" part B [part C] ") Temp"; empty without a chosen calendar.
QString SqlTerminList(const TerminListRequest& request);
// One row per day from first to last in the column D: "SELECT <first>" "D" "UNION SELECT <d>" ...
QStringList TerminDayTableLines(const QDate& first, const QDate& last);
// The course-times part for the leaders (appended to target), led by "UNION ALL" when asked for.
// Nothing in the month view or without leaders.
void BuildCourseTimesSql(const TerminListRequest& request, bool unionFirst, QStringList& target);

// Calendars the user sees: an administrator all with an owner, others their own and those with a
// Lesen grant; sorted by the owner's display name.
QString SqlCalendarsVisible(bool administrator, const QString& mitarbeiterId);
// The owner of the appointment's calendar and the employee's grant on it (NULL without one).
QString SqlTerminRight(const QString& terminId, const QString& mitarbeiterId);

// ---- calendar settings
// "- Auswahl -" and every employee with the user id that belongs to it, sorted by name.
QString SqlCalendarEmployees();
QString SqlOwnerCalendars(const QString& mitarbeiterId);
QString SqlCalendarGrants(const QString& kalenderId);
QString SqlCalendarTermineCount(const QString& kalenderId);
// The employees whose calendars a user may choose (TFORM_KALENDER_OPEN), and their calendars.
QString SqlChoosableOwners(bool administrator, const QString& mitarbeiterId, bool onlyCreateGrants);
QString SqlChoosableCalendars(bool administrator, const QString& mitarbeiterId, const QString& ownerId,
                              bool onlyCreateGrants, const QString& excludeKalenderId);
// Locations of the course times: "Alle Standorte" (-1) and every location.
QString SqlCourseLocations();
// The appointment tables the calendar needs, in the order they are checked.
const QStringList& TerminTables();
// Which of the tables exist in the database ("TABLE_NAME").
QString SqlExistingTables(const QStringList& tables);

// ---- appointment dialog
// The owners whose calendars the user may put an appointment into, after "- Auswahl -" (id -1):
// an administrator every owner; anyone else himself, the owners of calendars he holds Erstellen
// on and, when editing (editKalenderId given), the owner of the appointment's calendar when he
// holds Bearbeiten on it.
QString SqlTerminEmployees(bool administrator, const QString& mitarbeiterId, const QString& editKalenderId);
// The calendars of the owner by the same rule; the user's own are all his.
QString SqlTerminCalendars(bool administrator, const QString& mitarbeiterId, const QString& ownerId,
                           const QString& editKalenderId);
// The appointment as the dialog edits it, with the occurrence's place in its series given; no row
// for a new one (empty terminId).
struct TerminDialogKey {
    QString terminId;
    QString sourceId;
    QString serienId;
    int seriePos = 0;
    QString serieTerminId;
};
QString SqlTerminDialog(const TerminDialogKey& key);
// The calendar an appointment stands in.
QString SqlTerminCalendar(const QString& terminId);
// The 19 columns of the dialog's row, in their order.
const QStringList& TerminDialogColumns();
