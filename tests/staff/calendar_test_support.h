#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "shell/session/session_context.h"
#include "staff/calendar/calendar_sql.h"

class QLineEdit;
#include "staff_test_support.h"

// Rows of the staff calendar: calendars, grants, appointments and series, one call each.
class CalendarRows {
public:
    explicit CalendarRows(DbConnection& db) : m_db(&db) {}

    void calendar(const QString& kalenderId, const QString& mitarbeiterId, const QString& titel,
                  int farbe = 0x009BAA20) const;
    void grant(const QString& kalenderId, const QString& mitarbeiterId, int berechtigungen) const;
    // An appointment with its calendar row; minutes after midnight. sourceId "ST" for series rows.
    void termin(const QString& terminId, const QString& kalenderId, const QDate& datum, int start, int ende,
                const QString& bezeichnung, const QString& sourceId = QStringLiteral("KA")) const;
    // A series segment: its master appointment (first occurrence on gueltigAb) and its series row.
    void series(const QString& terminId, const QString& serienId, const QString& kalenderId, int intervall,
                const QDate& gueltigAb, int start, int ende, const QDate& gueltigBis = {},
                const QString& bezeichnung = QStringLiteral("Serie")) const;
    // A changed (terminId of its replacement) or removed ("XX" + digits) occurrence.
    void exception(const QString& terminId, const QString& serienId, int seriePos, const QString& serieTerminId) const;
    // tab_kursliste and one time of it in tab_kurs_zeiten.
    void course(const QString& kursId, int standort, const QString& bezeichnung, const QString& kursleiterId,
                const QDateTime& start, int intervall, int dauer) const;

private:
    DbConnection* m_db;
};

// The calendar on a fresh database: the employees MA00000001 Anna Arbeit (user 7 "anna", no
// administrator), MA00000002 Bert Boss (user 8 "bert", administrator), MA00000003 Carl Clever (no
// user); the session is Anna at location 1 on 15.06.2024.
class CalendarDbTest : public StaffFramesTest {
protected:
    void SetUp() override;
    void asAdministrator();
    // "dd.MM. hh:mm #pos Termin_ID" for every row of the list over the days, ordered by day and time.
    QStringList listed(const TerminListRequest& request) const;
    QStringList listed(const QStringList& calendars, const QDate& first, const QDate& last) const;
    // Another desk, a process of its own, writes as its screens do and has finished on return:
    // {"cut", Serien_ID, "yyyy-MM-dd"} ends the series before the day, {"delete", Termin_ID} deletes
    // a single appointment, {"settings", Kalender_ID, "Beschreibung=text", "MA00000004=1", ...} saves
    // the calendar's settings with that description and those grants (bits 0 removes the grant),
    // {"delete-calendar", Kalender_ID} deletes the calendar (with its appointments, as the settings
    // ask), {"new-termin", Kalender_ID, "yyyy-MM-dd"} saves a new appointment "Von nebenan" at 15:00
    // into it, and {"change-series", Serien_ID, master, position, "yyyy-MM-dd", "hh:mm", title}
    // changes the series from that occurrence on ("Serie ändern").
    void runOtherDesk(const QStringList& arguments) const;

    CalendarRows rows{db()};
};

// Another desk in a workstation process: user 8 at location 1 on a connection of its own to the
// suite's database.
class OtherDeskSession {
public:
    explicit OtherDeskSession(const QString& database);
    OtherDeskSession(const OtherDeskSession&) = delete;
    OtherDeskSession& operator=(const OtherDeskSession&) = delete;
    const SessionContext& session() const { return m_session; }
    DbConnection& db() const { return m_session.connection(); }

private:
    TDM m_dm{nullptr, false};
    TZorvHelperClass m_helper{&m_dm};
    SessionContext m_session;
};

// Types the text into the edit as the user does (field links take edits, not programmatic texts).
void TypeInto(QLineEdit* edit, const QString& text);

// The ids of a list of choices (employees, calendars) in their order.
template <class Choices> QStringList IdsOf(const Choices& choices)
{
    QStringList ids;
    for (const auto& choice : choices)
        ids << choice.id;
    return ids;
}
