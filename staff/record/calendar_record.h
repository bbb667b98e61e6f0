#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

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

// A calendar with its grants as the settings showed them and as they are to be saved.
struct CalendarChange {
    CalendarRecord shown; // empty kalenderId: a new calendar
    CalendarRecord calendar;
    std::vector<CalendarGrant> shownGrants;
    std::vector<CalendarGrant> grants;
};

// Writes what the settings changed: a new calendar, or only the changed columns of the calendar,
// and only the grants added, changed or removed, each while its row still holds what the settings
// showed (another desk's grants of other employees stay). A new calendar gets a "KA" id reserved
// before the transaction (the lock row must be seen by other desks at once) and released after it,
// whether the post succeeded or not. Answers the calendar's id; empty when another desk changed or
// deleted a row the settings showed, and then nothing is written.
[[nodiscard]] QString SaveCalendar(const SessionContext& context, const CalendarChange& change);

// The appointments of the calendar, their series and exceptions, and its grants, in one statement.
void DeleteCalendarTermine(DbConnection& db, const QString& kalenderId);
// All appointments of one calendar into another; false when either id is empty, both are equal or
// no row moved.
[[nodiscard]] bool MoveCalendarTermine(DbConnection& db, const QString& fromKalenderId, const QString& toKalenderId);

enum class CalendarDeleteMode { Plain, DeleteTermine, MoveTermine };
// The calendar's appointments (deleted or moved to target), its grants and its row, in one
// transaction that holds the calendar's row first. False, and nothing changed, when the move was
// refused, when the calendar or the target is gone, or when a plain deletion (asked without
// appointments) finds appointments another desk saved meanwhile.
[[nodiscard]] bool DeleteCalendar(DbConnection& db, const QString& kalenderId, CalendarDeleteMode mode,
                                  const QString& targetKalenderId = {});

// ---- appointments
// Writes of the staff calendar's appointments, series and exceptions. A series is one or more
// segments (tab_termine_serien) under one Serien_ID, each with its master appointment; a changed
// occurrence is a replacing appointment with an exception row, a removed one an exception row
// whose Termin_ID is a marker "XX" + the master's digits. Each flow runs in one transaction; ids
// and locks are taken before it, so that other desks see them at once.

// The values of one appointment as the dialog and the scheduler hand them.
struct TerminValues {
    QString sourceId = QStringLiteral("KA"); // "KA" single, "ST" series member
    QString kalenderId;
    QString bezeichnung;
    QString beschreibung;
    QString ort;
    QDate datum;
    QTime start; // stored as minutes after midnight, seconds dropped
    QTime ende;
    QDateTime nextRemember; // invalid: none
};

// Where a series member stands in its series (empty serienId: a single appointment).
struct SerieLink {
    QString serienId;
    int seriePos = 0;
    QString serieTerminId; // the master of the segment the position counts in
};

// One segment row of a series: its master, first and last day (invalid: open) and kind.
struct SerieSegment {
    QString terminId;
    QDate gueltigAb;
    QDate gueltigBis;
    int serieIntervall = 0;
    bool operator==(const SerieSegment&) const = default;
};

// What the delete flow remembers of the appointment before the scheduler removes it.
struct PendingDelete {
    QString terminId;
    QString sourceId;
    SerieLink serie;
    QDate datum;
};

// A moved or resized item of the scheduler: its id (the master's for a generated occurrence), its
// place in a series and its new day, times and reminder.
struct MovedTermin {
    QString terminId;
    QString sourceId;
    SerieLink serie;
    QDate datum;
    QTime start;
    QTime ende;
    QDateTime nextRemember;
};

// What saving a move did: a single appointment's row changed, or a series member got (or kept) its
// replacing appointment.
struct MovedTerminResult {
    bool singleUpdated = false;
    QString terminId; // the item's id afterwards (a new replacement's id)
    bool isSerieEx = false;
    bool gone = false; // the occurrence is no longer where the scheduler showed it: nothing was written
};

int TerminMinutes(const QTime& time);

// A new appointment with its calendar row; its "TM" id is reserved before and released after the
// transaction. Answers the id, empty when nothing was written (also when the calendar is gone).
QString InsertTermin(const SessionContext& context, const TerminValues& values);
void UpdateTermin(DbConnection& db, const QString& terminId, const TerminValues& values);
// A new (empty terminId) or changed appointment; answers its id.
QString SaveTerminRecord(const SessionContext& context, const QString& terminId, const TerminValues& values);
// Moves or stretches the item. A series member keeps the calendar, title, description and place of
// its own rows: a replacement's, or for a generated occurrence its master's; it is written only
// while the occurrence is still where the scheduler showed it.
MovedTerminResult SaveMovedTermin(const SessionContext& context, const MovedTermin& item);

// The answer of the series question when a series member was edited.
enum class SerieChoice { Cancel, ThisOccurrence, ChangeSeries };

// What the appointment dialog hands back to be saved.
struct TerminEdit {
    bool isNew = true;
    QString terminId; // the item's id (the master's for a generated occurrence)
    QString sourceId; // the row's Source_ID before the dialog
    SerieLink serie;  // of a series member
    TerminValues values;
    bool isSerie = false; // repetition on when saved
    int serieIntervall = 1;
    QDate gueltigBis;
    SerieChoice choice = SerieChoice::Cancel; // only asked for a series member with repetition on
    std::vector<SerieSegment> segments;       // of a series member: the series' segments the dialog read
};

// What a save of the dialog's row came to.
struct TerminEditResult {
    QString terminId;  // the saved id, empty when nothing was saved
    bool gone = false; // the appointment or occurrence the dialog showed is gone: nothing was written
};

// Saves the dialog's row as the new and edit flow does, in one transaction: a new or single
// appointment (made a series when repetition is on); one occurrence as its replacement; the series
// changed from the occurrence's day on as a new segment; or, repetition switched off, the row and
// then the whole series deleted. The calendar saved into must still be there, an edited row too, and
// an occurrence still where the dialog found it (its day inside its segment, its replacement the
// same); a change of the whole series needs its segments as the dialog read them: another desk may
// have deleted the calendar or the appointment, or ended or changed the series meanwhile.
[[nodiscard]] TerminEditResult SaveTerminEdit(const SessionContext& context, const TerminEdit& edit);

bool DeleteSingleTermin(DbConnection& db, const QString& terminId);
// Every segment of the series with its masters, replacements and exceptions.
bool DeleteSerie(DbConnection& db, const QString& serienId);
// Ends the series on the day before cutDay: segments from that day on go, the running one ends.
// Replacements go or stay by the day of the occurrence they replace, not by the day they were moved
// to, so that no occurrence shows twice or vanishes with a new segment.
bool CutSerie(DbConnection& db, const QString& serienId, const QDate& cutDay);

// The Termin_ID of the exception row of the position, empty when none.
QString FindSerieException(DbConnection& db, const SerieLink& link);
bool SaveSerieException(DbConnection& db, const QString& terminId, const SerieLink& link);
// Creates or updates the series row of the master; a new one gets a reserved "ST" id.
bool SaveSerie(const SessionContext& context, const QString& masterTerminId, int serieIntervall, const QDate& gueltigAb,
               const QDate& gueltigBis);
bool InsertSerieSegment(DbConnection& db, const QString& serienId, const QString& masterTerminId,
                        const QDate& gueltigAb, const QDate& gueltigBis, int serieIntervall);
// Removes one occurrence: a marker row for a generated one; a replacement is deleted and its
// exception row becomes the marker.
bool DeleteSerieOccurrence(DbConnection& db, const QString& terminId, const PendingDelete& pending);
// The marker of a removed occurrence: "XX" + the digits of the id.
QString SerieRemovalMarker(const QString& terminId);

// The last day of the series; invalid while any segment is open.
QDate GetSerieEnd(DbConnection& db, const QString& serienId);
// The occurrence day of a position in a segment; invalid when that month lacks the day.
QDate SerieOccurrenceDay(const QDate& gueltigAb, int serieIntervall, int seriePos);

// The segment rows of the series by their first day; none for an empty id.
std::vector<SerieSegment> ReadSerieSegments(DbConnection& db, const QString& serienId);
// The last day of the segments; invalid while any of them is open.
QDate SerieEnd(const std::vector<SerieSegment>& segments);

enum class TerminTable { Termine, Serien, SerienEx };
bool TerminExistsIn(DbConnection& db, TerminTable table, const QString& terminId);

// The lock of the appointment for the user, with the lock message when another user holds it.
bool LockTermin(const SessionContext& context, const QString& terminId);
void UnlockTermin(const SessionContext& context, const QString& terminId);
// A lock of this or another user (another one is named in the lock message): a move waits.
bool TerminLocked(const SessionContext& context, const QString& terminId);
