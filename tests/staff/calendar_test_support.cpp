/*
 * Fills the calendar tables with rows for the tests, turns listings into short comparable text and
 * plays a second desk that writes to the same database. The fixture starts from emptied tables and
 * a signed-in user, whose data is held in user, context and window and must agree in all three.
 * For the second desk, runOtherDesk() starts another process with the database name and an action;
 * the role registered here opens its own session, carries the action out and answers with an exit
 * code, which the test checks.
 */
#include "calendar_test_support.h"

#include <QLineEdit>
#include <QTest>

#include "data/core/db_connection.h"
#include "staff/record/calendar_record.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

void CalendarRows::calendar(const QString& kalenderId, const QString& mitarbeiterId, const QString& titel,
                            int farbe) const
{
    Rows(*m_db)
        .row(S("tab_mitarbeiter_kalender"))
        .set({{"Kalender_ID", kalenderId}, {"Mitarbeiter_ID", mitarbeiterId}, {"Titel", titel}, {"Farbe", farbe}})
        .insert();
}

// The rights are a bit set: 1 is reading alone, 15 has all four bits.
void CalendarRows::grant(const QString& kalenderId, const QString& mitarbeiterId, int berechtigungen) const
{
    Rows(*m_db)
        .row(S("tab_mitarbeiter_kalender_berechtigungen"))
        .set({{"Kalender_ID", kalenderId},
              {"Berechtigter_Mitarbeiter", mitarbeiterId},
              {"Berechtigungen", berechtigungen}})
        .insert();
}

// An appointment takes two rows under one Termin_ID: the first holds day, times and source, the
// second ties it to a calendar and gives it a title. Times are minutes after midnight, so 600 is
// 10:00.
void CalendarRows::termin(const QString& terminId, const QString& kalenderId, const QDate& datum, int start, int ende,
                          const QString& bezeichnung, const QString& sourceId) const
{
    const Rows rows(*m_db);
    rows.row(S("tab_termine"))
        .set({{"Termin_ID", terminId},
              {"Source_ID", sourceId},
              {"Datum", datum},
              {"Zeit_Start", start},
              {"Zeit_Ende", ende}})
        .insert();
    rows.row(S("tab_kalender_termine"))
        .set({{"Termin_ID", terminId}, {"Kalender_ID", kalenderId}, {"Bezeichnung", bezeichnung}})
        .insert();
}

// Stores one segment of a series. The master is an ordinary appointment on the first day with
// source ST, and the series row adds the rule under the same Termin_ID. Calling it twice with one
// Serien_ID and different Termin_IDs gives a split series.
void CalendarRows::series(const QString& terminId, const QString& serienId, const QString& kalenderId, int intervall,
                          const QDate& gueltigAb, int start, int ende, const QDate& gueltigBis,
                          const QString& bezeichnung) const
{
    termin(terminId, kalenderId, gueltigAb, start, ende, bezeichnung, S("ST"));
    Rows(*m_db)
        .row(S("tab_termine_serien"))
        .set({{"Termin_ID", terminId},
              {"Serien_ID", serienId},
              {"GueltigAb", gueltigAb},
              {"GueltigBis", gueltigBis},
              {"SerieIntervall", intervall}})
        .insert();
}

// With the id of an existing appointment the position is replaced by it; with an id that no
// appointment has, the position is removed. serieTerminId names the master of the segment, because
// positions start at 0 in each one.
void CalendarRows::exception(const QString& terminId, const QString& serienId, int seriePos,
                             const QString& serieTerminId) const
{
    Rows(*m_db)
        .row(S("tab_termine_serienex"))
        .set({{"Termin_ID", terminId},
              {"Serien_ID", serienId},
              {"SeriePos", seriePos},
              {"SerieTermin_ID", serieTerminId}})
        .insert();
}

// The course and its time are separate rows, linked by the course id and written for the same
// location. The duration is in minutes.
void CalendarRows::course(const QString& kursId, int standort, const QString& bezeichnung, const QString& kursleiterId,
                          const QDateTime& start, int intervall, int dauer) const
{
    const Rows rows(*m_db);
    rows.row(S("tab_kursliste"), S("StandortID"))
        .at(standort)
        .set({{"Kurs_ID", kursId}, {"Kursbezeichnung", bezeichnung}, {"KursleiterID", kursleiterId}})
        .insert();
    rows.row(S("tab_kurs_zeiten"), S("StandortID"))
        .at(standort)
        .set({{"Kurslisten_ID", kursId}, {"StartDatumZeit", start}, {"KursInterval", intervall}, {"Kursdauer", dauer}})
        .insert();
}

// Sets up Anna as an ordinary user and Bert, user 8, as an administrator; Carl has no user. A
// derived fixture has to call this before it adds rows, since the tables are emptied here.
void CalendarDbTest::SetUp()
{
    StaffFramesTest::SetUp();
    // Staff and users are emptied as well, because they are inserted below under fixed ids.
    truncate({S("tab_mitarbeiter_kalender"), S("tab_mitarbeiter_kalender_berechtigungen"), S("tab_termine"),
              S("tab_kalender_termine"), S("tab_termine_serien"), S("tab_termine_serienex"), S("tab_kursliste"),
              S("tab_kurs_zeiten"), S("tab_mitarbeiter"), S("systab_benutzer")});
    const Rows base(db());
    base.staff(S("MA00000001"), S("Anna"), S("Arbeit")).insert();
    base.staff(S("MA00000002"), S("Bert"), S("Boss")).insert();
    base.staff(S("MA00000003"), S("Carl"), S("Clever")).insert();
    base.user(7, S("anna"), S("Anna"), S("Arbeit")).set("Mitarbeiter_ID", S("MA00000001")).insert();
    base.user(8, S("bert"), S("Bert"), S("Boss")).set({{"Mitarbeiter_ID", S("MA00000002")}, {"IstAdmin", 1}}).insert();
    user.Mitarbeiter_ID = S("MA00000001");
    user.Vorname = S("Anna");
    user.Nachname = S("Arbeit");
    // Assigned last so that the window gets the fields set above.
    window.user = user;
}

// Switches the signed-in user to Bert for the rest of the test. His database row already exists
// from SetUp; only the values in memory change. The context needs the new id too, as the rights
// check is given nothing else about the user.
void CalendarDbTest::asAdministrator()
{
    user.Benutzer_ID = 8;
    user.Mitarbeiter_ID = S("MA00000002");
    user.IstAdmin = true;
    context.benutzerId = 8;
    window.user = user;
}

// Gives one line per row, such as "05.03. 10:00 #0 TM00000001", or "05.03. 10:00 TM00000001" for
// an appointment outside a series.
QStringList CalendarDbTest::listed(const TerminListRequest& request) const
{
    const QString sql = SqlTerminList(request);
    // An empty statement means there is nothing to list. Adding the ORDER BY to it would send
    // invalid SQL.
    if (sql.isEmpty())
        return {};
    // The id decides between rows with equal day and time, so the lines have a fixed order.
    const SqlRows result = db().select(sql + S(" ORDER BY Datum,Zeit_Start,Termin_ID"));
    QStringList out;
    for (size_t i = 0; i < result.rows.size(); ++i) {
        // Null for single appointments and courses. Position 0 is a real value and must still be
        // printed, hence the test for null.
        const QVariant pos = result.value(i, S("SeriePos"));
        out << result.value(i, S("Datum")).toDate().toString(S("dd.MM.")) + u' ' +
                   result.value(i, S("Zeit_Start")).toTime().toString(S("hh:mm")) +
                   (pos.isNull() ? QString() : S(" #") + pos.toString()) + u' ' +
                   result.value(i, S("Termin_ID")).toString();
    }
    return out;
}

QStringList CalendarDbTest::listed(const QStringList& calendars, const QDate& first, const QDate& last) const
{
    TerminListRequest request;
    request.first = first;
    request.last = last;
    request.calendarIds = calendars;
    return listed(request);
}

// Sends real key events, as a user would. The old text is deleted first, so an empty text leaves
// the field empty.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

namespace {

// What the settings of the other desk show of a calendar, and save with the changes given as
// "Beschreibung=text" and "MA00000004=1" (a grant's bits; 0 removes it).
int saveOtherDeskSettings(const SessionContext& session, const QString& kalenderId, const QStringList& changes)
{
    DbConnection& db = session.connection();
    CalendarChange change;
    const SqlRows calendar =
        db.select(S("SELECT Mitarbeiter_ID,Titel,Farbe,Beschreibung FROM tab_mitarbeiter_kalender WHERE Kalender_ID=?"),
                  {kalenderId});
    change.shown = {kalenderId, calendar.value(0, S("Mitarbeiter_ID")).toString(),
                    calendar.value(0, S("Titel")).toString(), calendar.value(0, S("Farbe")).toInt(),
                    calendar.value(0, S("Beschreibung")).toString()};
    const SqlRows grants = db.select(S("SELECT Berechtigter_Mitarbeiter,Berechtigungen FROM "
                                       "tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID=?"),
                                     {kalenderId});
    for (size_t i = 0; i < grants.rows.size(); ++i)
        change.shownGrants.push_back(
            {grants.value(i, S("Berechtigter_Mitarbeiter")).toString(), grants.value(i, S("Berechtigungen")).toInt()});
    // Begins with the wanted state equal to the shown one, so whatever the changes do not mention
    // is saved as it was loaded.
    change.calendar = change.shown;
    change.grants = change.shownGrants;
    for (const QString& item : changes) {
        const QString name = item.section(u'=', 0, 0);
        // Takes everything after the first equals sign, so a description may contain more of them.
        const QString value = item.section(u'=', 1);
        if (name == S("Beschreibung")) {
            change.calendar.beschreibung = value;
            continue;
        }
        // The old grant goes first, so a new value replaces it and the employee never has two.
        // With "MA00000004=0" nothing is added afterwards and the grant is gone.
        std::erase_if(change.grants, [&](const CalendarGrant& grant) { return grant.berechtigterMitarbeiter == name; });
        if (value.toInt() != 0)
            change.grants.push_back({name, value.toInt()});
    }
    // Success is reported as exit code 0, and an empty id counts as failure.
    return SaveCalendar(session, change).isEmpty() ? 1 : 0;
}

// The settings' deletion: with the appointments when it has any, else plainly.
int deleteOtherDeskCalendar(DbConnection& db, const QString& kalenderId)
{
    // Counted at the moment of deletion, so appointments added by the first desk until then are
    // included.
    const bool termine =
        db.scalar(S("SELECT COUNT(*) FROM tab_kalender_termine WHERE Kalender_ID=?"), {kalenderId}).toInt() > 0;
    return DeleteCalendar(db, kalenderId, termine ? CalendarDeleteMode::DeleteTermine : CalendarDeleteMode::Plain) ? 0
                                                                                                                   : 1;
}

// "Serie ändern" of the occurrence {Serien_ID, master, position, "yyyy-MM-dd", "hh:mm", title} in the
// master's calendar, 30 minutes long, over the segments as stored now.
int changeOtherDeskSeries(const SessionContext& session, const QStringList& args)
{
    DbConnection& db = session.connection();
    TerminEdit edit;
    edit.isNew = false;
    edit.terminId = args.value(1);
    edit.sourceId = S("ST");
    // The order differs from the arguments: series, position, master.
    edit.serie = {args.value(0), args.value(2).toInt(), args.value(1)};
    edit.values.sourceId = S("ST");
    // Calendar and interval are read from the database and not passed in, so the change leaves
    // both as they are stored.
    edit.values.kalenderId =
        db.scalar(S("SELECT Kalender_ID FROM tab_kalender_termine WHERE Termin_ID=?"), {args.value(1)}).toString();
    edit.values.bezeichnung = args.value(5);
    edit.values.datum = QDate::fromString(args.value(3), Qt::ISODate);
    edit.values.start = QTime::fromString(args.value(4), S("hh:mm"));
    edit.values.ende = edit.values.start.addSecs(30 * 60);
    edit.isSerie = true;
    edit.serieIntervall =
        db.scalar(S("SELECT SerieIntervall FROM tab_termine_serien WHERE Termin_ID=?"), {args.value(1)}).toInt();
    edit.choice = SerieChoice::ChangeSeries;
    edit.segments = ReadSerieSegments(db, args.value(0));
    const TerminEditResult result = SaveTerminEdit(session, edit);
    // Fails both when the appointment no longer exists and when no id comes back.
    return result.gone || result.terminId.isEmpty() ? 1 : 0;
}

// Another desk (user 8) writes as its screens do (CalendarDbTest::runOtherDesk).
const bool g_calendarOtherDesk = RegisterWorkstationRole("calendar-other-desk", [](const WorkstationContext& desk) {
    const OtherDeskSession other(desk.arguments.value(0));
    const SessionContext& session = other.session();
    DbConnection& db = other.db();
    // Reported only once the session is connected, so the desk is able to write from here on.
    desk.ready();
    const QString action = desk.arguments.value(1);
    const QString id = desk.arguments.value(2);
    if (action == S("cut"))
        return CutSerie(db, id, QDate::fromString(desk.arguments.value(3), Qt::ISODate)) ? 0 : 1;
    if (action == S("delete"))
        return DeleteSingleTermin(db, id) ? 0 : 1;
    // Skips database, action and id, which leaves the list of changes.
    if (action == S("settings"))
        return saveOtherDeskSettings(session, id, desk.arguments.mid(3));
    if (action == S("delete-calendar"))
        return deleteOtherDeskCalendar(db, id);
    if (action == S("new-termin"))
        return InsertTermin(session, {S("KA"),
                                      id,
                                      S("Von nebenan"),
                                      {},
                                      {},
                                      QDate::fromString(desk.arguments.value(3), Qt::ISODate),
                                      QTime(15, 0),
                                      QTime(16, 0),
                                      {}})
                       .isEmpty()
                   ? 1
                   : 0;
    // Keeps the id, because it is the Serien_ID that the function expects as its first argument.
    if (action == S("change-series"))
        return changeOtherDeskSeries(session, desk.arguments.mid(2));
    // An unknown action gets its own code, to tell a mistyped name from a write that failed with
    // 1.
    return 2;
});

} // namespace

// Builds a session for user 8 at location 1 without any window. The session holds pointers to the
// connection and the helper inside this object, so it must not be used after the object is gone.
OtherDeskSession::OtherDeskSession(const QString& database)
{
    m_dm.connectTo(TestServerParams(database));
    m_helper.setCurrentUser(8);
    m_helper.setStandortSource([] { return 1; });
    m_session = {&m_dm.connection(), 1, 8, &m_helper};
}

// Runs one process and checks its exit code. The database name goes in front, so the first
// argument given here arrives as argument 1 in the role. On failure the message shows the
// arguments.
void CalendarDbTest::runOtherDesk(const QStringList& arguments) const
{
    const std::vector<WorkstationRun> runs =
        RunWorkstationProcesses(S("calendar-other-desk"), 1, QStringList{databaseName()} + arguments);
    EXPECT_TRUE(AllWorkstationsSucceeded(runs)) << arguments.join(u' ').toStdString();
}
