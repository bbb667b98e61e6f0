// The appointment writes on a weekly series: moves, removals, cuts and whole deletions against the
// occurrences the list shows afterwards, the transaction of a new appointment, and the lock seen
// from another desk.
#include <functional>
#include <gtest/gtest.h>

#include "calendar_test_support.h"
#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "staff/record/calendar_record.h"
#include "support/qstring_print.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/workstation_processes.h"

namespace {

// The marker ids expected further down reuse these digits: removing an occurrence of TM00000001 is
// stored under XX00000001.
const QString kTeamCalendar = QStringLiteral("KA00000001");
const QString kTeamMaster = QStringLiteral("TM00000001");
const QString kTeamSerie = QStringLiteral("ST00000001");

// Weekly from Wed 05.03.2025 10:00–11:00: positions 0 05.03., 1 12.03., 2 19.03., 3 26.03.
SerieLink position(int seriePos, const QString& master = kTeamMaster)
{
    // Positions count from 0 inside one segment, so after a split the same number occurs once per
    // segment and only the master id tells them apart. The default addresses the first segment.
    return {kTeamSerie, seriePos, master};
}

MovedTermin moved(const QString& terminId, int seriePos, const char* datum, int startHour)
{
    // `terminId` is the master for a generated occurrence or the replacement's own id once it was
    // moved, while the link keeps naming the master and the original position. The end is one hour
    // later, so `startHour` must stay below 23: QTime(24, 0) is invalid.
    return {terminId, S("ST"), position(seriePos), D(datum), QTime(startHour, 0), QTime(startHour + 1, 0), {}};
}

TerminValues teamAt(const char* datum, int hour)
{
    return {S("ST"), kTeamCalendar, S("Team"), {}, {}, D(datum), QTime(hour, 0), QTime(hour + 1, 0), {}};
}

class TerminRecordTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        rows.calendar(kTeamCalendar, S("MA00000001"), S("Arbeit"));
        rows.calendar(S("KA00000002"), S("MA00000003"), S("Fremd"));
        // Interval 2 is weekly, and 600 and 660 are minutes after midnight, so 10:00 to 11:00. The
        // empty end leaves the series open, which the cut tests rely on.
        rows.series(kTeamMaster, kTeamSerie, kTeamCalendar, 2, D("2025-03-05"), 600, 660, {}, S("Team"));
    }

    // The dialog's row of the occurrence at the position, saved with the answer of the series
    // question, over the series as stored now.
    TerminEdit occurrenceEdit(int seriePos, const char* datum, int hour, bool isSerie, SerieChoice choice) const
    {
        // The leading false marks an appointment that already exists. The segments are read when
        // this is called, so call it after the moves of a case; built earlier, the edit would
        // carry the series as it was before them.
        return {false,
                kTeamMaster,
                S("ST"),
                position(seriePos),
                teamAt(datum, hour),
                isSerie,
                2,
                {},
                choice,
                ReadSerieSegments(db(), kTeamSerie)};
    }
    // The March days of the calendar without the ids: "dd.MM. hh:mm #pos".
    QStringList march() const
    {
        QStringList days;
        // section() from 0 to -2 keeps everything but the last space-separated field, so a line
        // ending in an id, such as "12.03. 10:00 #1 <id>", becomes "12.03. 10:00 #1".
        for (const QString& line : listed({kTeamCalendar, S("KA00000002")}, D("2025-03-01"), D("2025-03-31")))
            days << line.section(u' ', 0, -2);
        return days;
    }
    QString moveOccurrence(int seriePos, const char* datum, int startHour)
    {
        // This starts from the master, so it is meant for an occurrence that is still generated.
        // To move the same occurrence again, pass the returned replacement id to SaveMovedTermin()
        // directly, as the first case of the table does.
        const MovedTerminResult result = SaveMovedTermin(context, moved(kTeamMaster, seriePos, datum, startHour));
        EXPECT_TRUE(result.isSerieEx);
        EXPECT_FALSE(result.singleUpdated);
        return result.terminId;
    }
    void removeOccurrence(const QString& terminId, int seriePos)
    {
        // The id decides what is removed: the master for a generated occurrence, the replacement's
        // id for one already moved. The link names the master's position in both cases.
        EXPECT_TRUE(DeleteSerieOccurrence(db(), terminId, {terminId, S("ST"), position(seriePos), {}}));
    }
    QString markers() const
    {
        // Each exception becomes "id#position", joined by commas in position order. Without rows
        // GROUP_CONCAT yields NULL, which arrives here as an empty string.
        return db()
            .scalar(S("SELECT GROUP_CONCAT(CONCAT(Termin_ID,'#',SeriePos) ORDER BY SeriePos) "
                      "FROM tab_termine_serienex"))
            .toString();
    }
};

// One write, or a chain of writes, applied to a freshly stored weekly series, with the state
// expected afterwards. `act` may hold expectations of its own about results and intermediate
// states.
struct SeriesWriteCase {
    const char* name;
    std::function<void()> act;
    QStringList march;
    // The same number is expected in tab_kalender_termine, since an appointment and its calendar
    // row are written and deleted together. Generated occurrences have no row; the master counts
    // as one.
    int termine;    // rows of tab_termine afterwards
    // Counts replaced occurrences as well as removed ones, because both are kept as exceptions.
    int exceptions; // rows of tab_termine_serienex afterwards
};

TEST_F(TerminRecordTest, SeriesWritesLeaveTheExpectedOccurrences)
{
    const SeriesWriteCase cases[] = {
        {"a generated occurrence moved twice keeps one replacement",
         [this] {
             // The second move must find the replacement by its id and change it in place. A
             // second copy would show up as three appointments instead of two, the master and one
             // replacement.
             const QString id = moveOccurrence(1, "2025-03-13", 9);
             const MovedTerminResult again = SaveMovedTermin(context, moved(id, 1, "2025-03-14", 8));
             EXPECT_EQ(again.terminId, id);
             EXPECT_FALSE(again.singleUpdated);
         },
         {S("05.03. 10:00 #0"), S("14.03. 08:00 #1"), S("19.03. 10:00 #2"), S("26.03. 10:00 #3")},
         2,
         1},
        {"two removals leave two markers",
         [this] {
             removeOccurrence(kTeamMaster, 1);
             removeOccurrence(kTeamMaster, 2);
             // A removed occurrence needs no appointment of its own, so the master stays the
             // single row. Both markers share the id derived from the master and differ only in
             // position.
             EXPECT_EQ(markers(), S("XX00000001#1,XX00000001#2"));
         },
         {S("05.03. 10:00 #0"), S("26.03. 10:00 #3")},
         1,
         2},
        {"removing a replacement turns its exception into a marker",
         [this] {
             const QString id = moveOccurrence(1, "2025-03-13", 9);
             removeOccurrence(id, 1);
             // mid(2) drops the two-letter prefix, so a replacement TM00000002 would give
             // "XX00000002#1". The marker takes its digits from the replacement, not from the
             // master, and the replacement's own row is gone, leaving one appointment.
             EXPECT_EQ(markers(), S("XX") + id.mid(2) + S("#1"));
         },
         {S("05.03. 10:00 #0"), S("19.03. 10:00 #2"), S("26.03. 10:00 #3")},
         1,
         1},
        {"a cut on the first occurrence deletes the segment",
         [] { EXPECT_TRUE(CutSerie(db(), kTeamSerie, D("2025-03-05"))); },
         {},
         0,
         0},
        {"a later cut ends the segment the day before",
         [] {
             // The cut day is the first day without the series: cutting at 19.03. makes 18.03. the
             // last valid day, so position 2 on 19.03. no longer appears.
             EXPECT_TRUE(CutSerie(db(), kTeamSerie, D("2025-03-19")));
             EXPECT_EQ(GetSerieEnd(db(), kTeamSerie), D("2025-03-18"));
         },
         {S("05.03. 10:00 #0"), S("12.03. 10:00 #1")},
         1,
         0},
        // Replacements go or stay with the day of their occurrence, not the day they were moved to.
        {"a replacement moved past the cut stays with its occurrence before it",
         [this] {
             (void)moveOccurrence(1, "2025-03-20", 10);
             // Position 1 belongs to 12.03., before the cut, so its replacement on 20.03. survives
             // although that day lies after the cut.
             EXPECT_TRUE(CutSerie(db(), kTeamSerie, D("2025-03-19")));
         },
         {S("05.03. 10:00 #0"), S("20.03. 10:00 #1")},
         2,
         1},
        {"a replacement moved before the cut goes with its occurrence after it",
         [this] {
             (void)moveOccurrence(2, "2025-03-11", 10);
             // Position 2 belongs to 19.03., the cut day itself, so the replacement is deleted
             // with its exception even though it was shown on 11.03.
             EXPECT_TRUE(CutSerie(db(), kTeamSerie, D("2025-03-19")));
         },
         {S("05.03. 10:00 #0"), S("12.03. 10:00 #1")},
         1,
         0},
        {"the series changed before a replacement moved before the change shows it once",
         [this] {
             (void)moveOccurrence(2, "2025-03-11", 10);
             (void)SaveTerminEdit(context, occurrenceEdit(1, "2025-03-12", 12, true, SerieChoice::ChangeSeries));
         },
         {S("05.03. 10:00 #0"), S("12.03. 12:00 #0"), S("19.03. 12:00 #1"), S("26.03. 12:00 #2")},
         2,
         0},
        {"the series changed after a replacement moved past the change keeps it",
         [this] {
             (void)moveOccurrence(1, "2025-03-20", 10);
             (void)SaveTerminEdit(context, occurrenceEdit(2, "2025-03-19", 12, true, SerieChoice::ChangeSeries));
         },
         {S("05.03. 10:00 #0"), S("19.03. 12:00 #0"), S("20.03. 10:00 #1"), S("26.03. 12:00 #1")},
         3,
         1},
        {"one occurrence edited becomes its replacement",
         [this] {
             // The first save turns the generated occurrence into an appointment with its own id.
             // The second save goes by that id and must update the same row, so only the hour
             // changes from 11:00 to 12:00 and the counts stay at two appointments and one
             // exception.
             const QString id =
                 SaveTerminEdit(context, occurrenceEdit(2, "2025-03-19", 11, true, SerieChoice::ThisOccurrence))
                     .terminId;
             EXPECT_EQ(SaveTerminEdit(context, {false,
                                                id,
                                                S("ST"),
                                                position(2),
                                                teamAt("2025-03-19", 12),
                                                true,
                                                2,
                                                {},
                                                SerieChoice::ThisOccurrence,
                                                {}})
                           .terminId,
                       id);
         },
         {S("05.03. 10:00 #0"), S("12.03. 10:00 #1"), S("19.03. 12:00 #2"), S("26.03. 10:00 #3")},
         2,
         1},
        {"the series changed from an occurrence on stays open",
         [this] {
             (void)SaveTerminEdit(context, occurrenceEdit(2, "2025-03-19", 12, true, SerieChoice::ChangeSeries));
             // The change ends the old segment and appends a new one that counts from 0 again. The
             // end reported for the series is that of the open new segment, hence invalid, and
             // both segments keep one shared Serien_ID.
             EXPECT_FALSE(GetSerieEnd(db(), kTeamSerie).isValid());
             EXPECT_EQ(count(S("SELECT COUNT(DISTINCT Serien_ID) FROM tab_termine_serien")), 1);
         },
         {S("05.03. 10:00 #0"), S("12.03. 10:00 #1"), S("19.03. 12:00 #0"), S("26.03. 12:00 #1")},
         2,
         0},
        {"repetition switched off deletes the series",
         [this] { (void)SaveTerminEdit(context, occurrenceEdit(1, "2025-03-12", 10, false, SerieChoice::Cancel)); },
         {},
         0,
         0},
        {"the series question cancelled saves nothing",
         [this] {
             // Cancel counts only while the appointment is still marked as a series. In the case
             // before, the same answer comes with repetition switched off, and the series is
             // deleted.
             EXPECT_TRUE(SaveTerminEdit(context, occurrenceEdit(1, "2025-03-12", 8, true, SerieChoice::Cancel))
                             .terminId.isEmpty());
         },
         {S("05.03. 10:00 #0"), S("12.03. 10:00 #1"), S("19.03. 10:00 #2"), S("26.03. 10:00 #3")},
         1,
         0},
        {"a new appointment saved as a series",
         [this] {
             // The end date is inclusive: weekly from 03.03. to 17.03. gives 03.03., 10.03. and
             // 17.03. The fixture's series stays untouched beside it.
             TerminEdit edit{true, {}, S("KA"), {}, teamAt("2025-03-03", 8), true, 2, D("2025-03-17"), {}, {}};
             // teamAt() fills in "ST" as the source, which fits an existing occurrence; a new
             // appointment starts as "KA".
             edit.values.sourceId = S("KA");
             EXPECT_FALSE(SaveTerminEdit(context, edit).terminId.isEmpty());
         },
         {S("03.03. 08:00 #0"), S("05.03. 10:00 #0"), S("10.03. 08:00 #1"), S("12.03. 10:00 #1"), S("17.03. 08:00 #2"),
          S("19.03. 10:00 #2"), S("26.03. 10:00 #3")},
         2,
         0},
        {"a split series is deleted with both segments and their exceptions",
         [this] {
             // The split is built by hand: end the old segment, store a second master, then attach
             // it under the same series id. Each segment then gets an exception, so that
             // DeleteSerie() has to clear both.
             EXPECT_TRUE(CutSerie(db(), kTeamSerie, D("2025-03-19")));
             rows.termin(S("TM00000002"), kTeamCalendar, D("2025-03-19"), 720, 780, S("Team neu"), S("ST"));
             EXPECT_TRUE(InsertSerieSegment(db(), kTeamSerie, S("TM00000002"), D("2025-03-19"), {}, 2));
             EXPECT_FALSE(GetSerieEnd(db(), kTeamSerie).isValid());
             removeOccurrence(kTeamMaster, 1);
             // Position 1 counts from the second segment's start on 19.03., so it is the
             // occurrence of 26.03., and the link must name TM00000002 rather than the default
             // master.
             EXPECT_TRUE(SaveMovedTermin(context, {S("TM00000002"),
                                                   S("ST"),
                                                   position(1, S("TM00000002")),
                                                   D("2025-03-27"),
                                                   QTime(12, 0),
                                                   QTime(13, 0),
                                                   {}})
                             .isSerieEx);
             EXPECT_TRUE(DeleteSerie(db(), kTeamSerie));
         },
         {},
         0,
         0},
    };
    for (const SeriesWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() has already stored a series under these ids, and earlier cases leave their own
        // rows. Emptying the four tables before storing it again makes each case independent of
        // its place in the table.
        truncate({S("tab_termine"), S("tab_kalender_termine"), S("tab_termine_serien"), S("tab_termine_serienex")});
        rows.series(kTeamMaster, kTeamSerie, kTeamCalendar, 2, D("2025-03-05"), 600, 660, {}, S("Team"));
        c.act();
        EXPECT_EQ(march(), c.march);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine")), c.termine);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kalender_termine")), c.termine);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), c.exceptions);
        // No write may leave an entry in the lock table behind, whether it succeeded or, like the
        // cancelled save, wrote nothing.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    }
}

TEST_F(TerminRecordTest, AMovedOccurrenceKeepsItsOwnCalendarRow)
{
    // This appointment lies in the other calendar at exactly the day and time of position 1. A
    // replacement that took its calendar data by time instead of from its own series would pick up
    // the wrong calendar and title.
    rows.termin(S("TM00000009"), S("KA00000002"), D("2025-03-12"), 600, 660, S("Fremdtermin"));
    const QString id = moveOccurrence(1, "2025-03-13", 9);
    (void)SaveMovedTermin(context, moved(id, 1, "2025-03-14", 9));
    const SqlRows row =
        db().select(S("SELECT Kalender_ID,Bezeichnung,Source_ID FROM tab_kalender_termine JOIN tab_termine "
                      "USING(Termin_ID) WHERE Termin_ID=") +
                    sqlfString(id));
    EXPECT_EQ(row.value(0, S("Kalender_ID")).toString(), kTeamCalendar);
    EXPECT_EQ(row.value(0, S("Bezeichnung")).toString(), S("Team"));
    EXPECT_EQ(row.value(0, S("Source_ID")).toString(), S("ST"));
}

TEST_F(TerminRecordTest, SingleAppointmentsAreWrittenAndMovedInOneStatement)
{
    // The start carries 40 seconds on purpose: times are stored as whole minutes, so 08:15:40
    // becomes 8 * 60 + 15 = 495.
    TerminValues values{S("KA"),
                        kTeamCalendar,
                        S("Arzt"),
                        S("Kontrolle"),
                        {},
                        D("2025-03-10"),
                        QTime(8, 15, 40),
                        QTime(9, 0),
                        QDateTime(D("2025-03-10"), QTime(7, 45))};
    // An empty id inserts and returns the new id; passing that id again below updates the row and
    // returns the same id.
    const QString id = SaveTerminRecord(context, {}, values);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(count(S("SELECT Zeit_Start FROM tab_termine WHERE Termin_ID=") + sqlfString(id)), 495);
    EXPECT_EQ(db().scalar(S("SELECT Ort FROM tab_kalender_termine WHERE Termin_ID=") + sqlfString(id)).toString(),
              QString());
    values.ort = S("Praxis");
    values.nextRemember = {};
    EXPECT_EQ(SaveTerminRecord(context, id, values), id);
    // A cleared reminder has to be stored as NULL, so the 07:45 of the first save must not survive
    // the update.
    EXPECT_TRUE(db().scalar(S("SELECT NextRemember FROM tab_termine WHERE Termin_ID=") + sqlfString(id)).isNull());
    EXPECT_EQ(db().scalar(S("SELECT Ort FROM tab_kalender_termine WHERE Termin_ID=") + sqlfString(id)).toString(),
              S("Praxis"));

    // The counter is read right before the move and compared right after it, because the queries
    // of the later checks would count as well.
    const qint64 before = DbConnection::statementCount();
    EXPECT_TRUE(
        SaveMovedTermin(context, {id, S("KA"), {}, D("2025-03-11"), QTime(10, 0), QTime(11, 0), {}}).singleUpdated);
    EXPECT_EQ(DbConnection::statementCount() - before, 1);
    EXPECT_EQ(db().scalar(S("SELECT Datum FROM tab_termine WHERE Termin_ID=") + sqlfString(id)).toDate(),
              D("2025-03-11"));
    EXPECT_TRUE(TerminExistsIn(db(), TerminTable::Termine, id));
    EXPECT_FALSE(TerminExistsIn(db(), TerminTable::Serien, id));
    // The id is accepted with a leading space, while one that is blank after trimming is refused
    // and deletes nothing. The calendar row goes together with the appointment.
    EXPECT_TRUE(DeleteSingleTermin(db(), S(" ") + id));
    EXPECT_FALSE(DeleteSingleTermin(db(), S(" ")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kalender_termine WHERE Termin_ID=") + sqlfString(id)), 0);
}

TEST_F(TerminRecordTest, SaveSerieChangesTheRowItHasOrAddsOne)
{
    // The master already has a series row, so interval and end change in place and ST00000001 is
    // kept. CONCAT gives NULL if a part is NULL, so a missing end date would also fail this check.
    EXPECT_TRUE(SaveSerie(context, kTeamMaster, 3, D("2025-03-05"), D("2025-03-31")));
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(Serien_ID,' ',SerieIntervall,' ',GueltigBis) FROM tab_termine_serien "
                            "WHERE Termin_ID='TM00000001'"))
                  .toString(),
              S("ST00000001 3 2025-03-31"));
    rows.termin(S("TM00000002"), kTeamCalendar, D("2025-03-07"), 600, 660, S("Neu"), S("ST"));
    // This appointment has no series row yet, so it gets one with a newly drawn series id instead
    // of joining the existing series.
    EXPECT_TRUE(SaveSerie(context, S("TM00000002"), 5, D("2025-03-07"), {}));
    const QString serienId =
        db().scalar(S("SELECT Serien_ID FROM tab_termine_serien WHERE Termin_ID='TM00000002'")).toString();
    EXPECT_TRUE(serienId.startsWith(S("ST")));
    EXPECT_NE(serienId, kTeamSerie);
    // An empty appointment id and an interval of 0 are both refused by the return value, not by an
    // exception.
    EXPECT_FALSE(SaveSerie(context, {}, 2, D("2025-03-07"), {}));
    EXPECT_FALSE(InsertSerieSegment(db(), kTeamSerie, S("TM00000002"), D("2025-03-07"), {}, 0));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

TEST_F(TerminRecordTest, AFailedSecondInsertLeavesNoRow)
{
    // The trigger lets the insert into tab_termine through and fails the one into
    // tab_kalender_termine, so the first row must be rolled back. It is created after SetUp(),
    // whose own rows need that table.
    db().execute(S("CREATE TRIGGER refuse_calendar_row BEFORE INSERT ON tab_kalender_termine FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'"));
    const TerminValues values{S("KA"), kTeamCalendar, S("Arzt"), {}, {}, D("2025-03-10"), QTime(8, 0), QTime(9, 0), {}};
    EXPECT_THROW((void)InsertTermin(context, values), DataError);
    // EXPECT_THROW does not end the test on failure, so the trigger is dropped either way and
    // cannot block later inserts.
    db().execute(S("DROP TRIGGER refuse_calendar_row"));
    // The one remaining row is the series master from SetUp().
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

TEST(SerieOccurrenceDayTest, PositionsGiveTheirDays)
{
    // From 01.01.: interval 1 steps by one day, 2 by 7, 3 by 14 and 4 by 28 days, so position 1 of
    // interval 4 is 29.01. Interval 5 steps by months from 31.01.: position 2 is 31.03., while
    // position 1 has no day in February and gives a null date rather than 28.02.
    const struct {
        int intervall;
        int pos;
        const char* day; // nullptr: the month lacks the day
    } cases[] = {{1, 3, "2025-01-04"}, {2, 2, "2025-01-15"}, {3, 1, "2025-01-15"},
                 {4, 1, "2025-01-29"}, {5, 2, "2025-03-31"}, {5, 1, nullptr}};
    for (const auto& c : cases) {
        // The trace number combines both inputs: 502 means interval 5, position 2.
        SCOPED_TRACE(c.intervall * 100 + c.pos);
        const QDate day = SerieOccurrenceDay(D(c.intervall == 5 ? "2025-01-31" : "2025-01-01"), c.intervall, c.pos);
        EXPECT_EQ(day, c.day ? D(c.day) : QDate());
    }
}

// Another desk tries the appointment the test holds: it reports whether a move may start, whether
// it got the lock for editing, and the messages it saw.
const bool g_otherDesk = RegisterWorkstationRole("termin-other-desk", [](const WorkstationContext& desk) {
    // The first argument is the database name the test passes, so both processes work on the same
    // tables.
    const OtherDeskSession other(desk.arguments.value(0));
    const SessionContext& session = other.session();
    PresetDialogs dialogs;
    desk.ready();
    // The check itself shows a message when the appointment is locked, and so does the failed
    // LockTermin() below. That is why the test expects the same text twice.
    desk.report(TerminLocked(session, kTeamMaster) ? S("move refused") : S("move free"));
    const bool locked = LockTermin(session, kTeamMaster);
    desk.report(locked ? S("locked") : S("refused"));
    for (const QString& text : dialogs.texts())
        desk.report(text);
    // Only a lock this desk obtained is given back; the test counts the lock table at the end and
    // expects it empty.
    if (locked)
        UnlockTermin(session, kTeamMaster);
    return 0;
});

TEST_F(TerminRecordTest, AnotherDeskIsRefusedWhileOneEdits)
{
    ASSERT_TRUE(LockTermin(context, kTeamMaster));
    auto runs = RunWorkstationProcesses(S("termin-other-desk"), 1, {databaseName()});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    const QString message = S("Der Benutzer Anna Arbeit bearbeitet derzeit den Datensatz.");
    // The lines come in the order the role reports them: the move check, the lock attempt, then
    // the collected messages.
    EXPECT_EQ(ReportedLines(runs), (QStringList{S("move refused"), S("refused"), message, message}));
    UnlockTermin(context, kTeamMaster);
    runs = RunWorkstationProcesses(S("termin-other-desk"), 1, {databaseName()});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(ReportedLines(runs), (QStringList{S("move free"), S("locked")}));
    // Locking again from the first desk succeeds only because the other process released its own
    // lock before it ended.
    EXPECT_TRUE(LockTermin(context, kTeamMaster));
    UnlockTermin(context, kTeamMaster);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

} // namespace
