/*
 * Runs the generated course statements on a test database and compares the rows with what the
 * series rule demands. Tests insert courses, series, assignments and single dates through the
 * fixture's helpers, select with the statement under test and reduce the rows to sets or lists.
 * For series dates the expected set comes from a day-by-day calculation in C++ that shares no code
 * with the SQL; the other tests spell their results out. The tables are emptied before each test
 * because the same ids are used again and again.
 */
#include <QSet>

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/domain/course_dates_sql.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// One repeating appointment of a course. The same value is written to the database by addSeries
// and evaluated by referenceDates, so both sides of a comparison start from identical data.
struct Series {
    const char* id;
    QDate first;
    // A code, not a number of days: 2 means every 7 days and 3 every 14. A code outside 1 to 4
    // produces no dates.
    int interval;
    QDate end; // invalid: open
    // Minutes after midnight, here 17:00. addSeries lets the appointment end 45 minutes later.
    int startMinutes = 17 * 60;
};

// A course with its series and cancellations. Both ends of the validity count as valid days. A
// cancellation names a step number and not a date, so moving a series' first date would move its
// cancelled days too.
struct Course {
    QDate from;
    QDate to; // invalid: open
    std::vector<Series> series;
    std::set<std::pair<std::string, int>> cancelled; // (series id, position)
};

// (series id, day, position)
using DateRow = std::tuple<QString, QDate, int>;

// The series rule as the course screens describe it: a series starts on its first date and
// repeats every 1, 7, 14 or 28 days; a day counts while series and course are valid; the
// position is the number of steps from the first date; cancelled positions are dropped;
// daily series only with the flag.
std::set<DateRow> referenceDates(const Course& course, const QDate& from, const QDate& to, bool includeDaily)
{
    // Maps the interval code to its step in days. Codes missing here are skipped below, as the
    // statement is expected to do.
    const std::map<int, int> steps{{1, 1}, {2, 7}, {3, 14}, {4, 28}};
    std::set<DateRow> dates;
    // Both ends of the period are included; a period whose end lies before its start runs no round
    // and gives an empty set.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        for (const Series& s : course.series) {
            const auto step = steps.find(s.interval);
            if (step == steps.end() || (s.interval == 1 && !includeDaily))
                continue;
            // For a weekly series from 6 May, 20 May has a difference of 14: divisible by 7, so it
            // is a date, at position 2. The sign is tested first because a day 7 before the start
            // would also divide evenly.
            const qint64 diff = s.first.daysTo(day);
            if (diff < 0 || diff % step->second != 0)
                continue;
            // The end days themselves still count: a series ending on 10 June keeps a date on 10
            // June.
            if ((s.end.isValid() && day > s.end) || day < course.from || (course.to.isValid() && day > course.to))
                continue;
            // Counted from the series' own first date, whatever the course or the period cuts off.
            // If the course starts on 10 May and the weekly series on 6 May, the first row is 13
            // May at position 1, not 0.
            const int pos = static_cast<int>(diff / step->second);
            if (course.cancelled.count({s.id, pos}))
                continue;
            dates.insert({QString::fromLatin1(s.id), day, pos});
        }
    }
    return dates;
}
} // namespace

class CourseDates : public DbTest {
public:
    // Hides the base class's static function of the same name, so that one must be called here,
    // and first: the statement below needs the connection.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        // The scripts' "SET NAMES utf8mb4" leave the session at the character set's default
        // collation; the program's sessions compare in utf8mb4_unicode_ci like the tables.
        db().execute(S("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }

protected:
    void SetUp() override
    {
        truncate({S("tab_kurse"), S("tab_kurs_serien"), S("tab_kurse_serienex"), S("tab_kurse_termine"),
                  S("tab_kurse_zuordnungen"), S("tab_rezepte"), S("tab_rezepte_pt"), S("tab_vertraege"),
                  S("tab_besuchsverlauf")});
        // The clock is also set back at the end of the test that fixes it, so a fixed time does
        // not reach the tests that follow.
        SetServerClock(db(), QDateTime());
    }

    // An invalid end date stands for an open course. The 12 places are what the test of the row
    // values expects as MaxTeilnehmer.
    static void addCourse(const char* kursId, int standort, const char* name, const QDate& from, const QDate& to,
                          int aktiv = 1)
    {
        Rows(db())
            .course(kursId, name, from)
            .at(standort)
            .set("Beschreibung", "Kursbeschreibung")
            .until(to)
            .active(aktiv)
            .places(12)
            .insert();
    }

    // The 45 minutes and the leader MA00000001 are expected again in the test of the row values;
    // change them together.
    static void addSeries(const char* kursId, int standort, const Series& s, const char* name = "")
    {
        Rows(db())
            .series(s.id, kursId, s.first)
            .at(standort)
            .until(s.end)
            .times(s.startMinutes, s.startMinutes + 45)
            .interval(s.interval)
            .set("Bezeichnung", name)
            .held(2, "MA00000001")
            .insert();
    }

    // Writes a case of the comparison test, at location 1 and under the fixed id KL00000001. One
    // case at a time fits into the tables, because the next one uses the same ids.
    static void addCourse(const Course& course)
    {
        addCourse("KL00000001", 1, "Rücken", course.from, course.to);
        for (const Series& s : course.series)
            addSeries("KL00000001", 1, s);
        for (const auto& [id, pos] : course.cancelled) {
            Rows(db()).cancelledDate(QString::fromStdString(id), pos).insert();
        }
    }

    // The defaults select one course and real rows; the last two flags widen the result to the
    // location's other courses or empty it.
    static SqlRows courseDates(int standort, const char* kursId, bool includeDaily, const QDate& from, const QDate& to,
                               bool allCourses = false, bool noRows = false)
    {
        return db().select(SqlCourseDates(standort, S(kursId), includeDaily, from, to, allCourses, noRows));
    }

    // Brings the rows into the form referenceDates returns. Single dates have interval 0 and are
    // left out, as the reference knows series only. Because the result is a set, neither the order
    // of the rows nor a repeated row affects the comparison.
    static std::set<DateRow> seriesRows(const SqlRows& rows)
    {
        std::set<DateRow> dates;
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            if (rows.value(i, S("SerieIntervall")).toInt() == 0)
                continue;
            dates.insert({rows.value(i, S("Serien_ID")).toString(), rows.value(i, S("Beginn")).toDateTime().date(),
                          rows.value(i, S("SeriePos")).toInt()});
        }
        return dates;
    }
};

TEST_F(CourseDates, SeriesDatesFollowTheSeriesRule)
{
    // A default QDate is invalid, which means no end.
    const QDate open;
    // The case with an ended series: from 4 March every 14 days, position 5 is 13 May, 6 is 27 May
    // (cancelled), 7 is 10 June, exactly the end day, and 8 would be 24 June, after it. 13 May and
    // 10 June remain. In the daily case with the flag, 6 to 31 May are 26 days, less position 3 (9
    // May).
    const struct {
        const char* name;
        Course course;
        QDate from, to;
        bool includeDaily;
    } cases[] = {
        {"weekly",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 2, open}}, {}},
         D("2024-05-01"),
         D("2024-05-31"),
         false},
        {"weekly, position 2 cancelled",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 2, open}}, {{"TM00000001", 2}}},
         D("2024-05-01"),
         D("2024-05-31"),
         false},
        {"two-weekly",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 3, open}}, {}},
         D("2024-05-01"),
         D("2024-05-31"),
         false},
        {"four-weekly",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 4, open}}, {}},
         D("2024-05-01"),
         D("2024-06-30"),
         false},
        {"daily without the flag",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 1, open}}, {}},
         D("2024-05-01"),
         D("2024-05-31"),
         false},
        {"daily with the flag",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 1, open}}, {{"TM00000001", 3}}},
         D("2024-05-01"),
         D("2024-05-31"),
         true},
        {"course ends on 15 May",
         {D("2024-01-01"), D("2024-05-15"), {{"TM00000001", D("2024-05-06"), 2, open}}, {}},
         D("2024-05-01"),
         D("2024-05-31"),
         false},
        {"course starts after the series",
         {D("2024-05-10"), open, {{"TM00000001", D("2024-05-06"), 2, open}}, {}},
         D("2024-05-01"),
         D("2024-05-31"),
         false},
        {"series ends, series started before the period",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-03-04"), 3, D("2024-06-10")}}, {{"TM00000001", 6}}},
         D("2024-05-01"),
         D("2024-06-30"),
         false},
        {"two series, unknown interval code",
         {D("2024-01-01"),
          open,
          {{"TM00000001", D("2024-05-06"), 2, open},
           {"TM00000002", D("2024-05-09"), 3, open, 18 * 60 + 30},
           {"TM00000003", D("2024-05-07"), 7, open}},
          {}},
         D("2024-05-01"),
         D("2024-05-31"),
         true},
        {"period before the first date",
         {D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 2, open}}, {}},
         D("2024-04-01"),
         D("2024-05-05"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not per case. Without this call the rows of the
        // case before would still be there under the same ids.
        SetUp();
        addCourse(c.course);
        const SqlRows rows = courseDates(1, "KL00000001", c.includeDaily, c.from, c.to);
        EXPECT_EQ(seriesRows(rows), referenceDates(c.course, c.from, c.to, c.includeDaily));
    }

    // The reference itself, for the plainest case.
    const Course weekly{D("2024-01-01"), open, {{"TM00000001", D("2024-05-06"), 2, open}}, {}};
    // Written out by hand, because the comparison above would also pass if the reference and the
    // statement made the same mistake. Position 3 is 6 May plus 21 days; the next date, 3 June, is
    // outside the period.
    const std::set<DateRow> expected{{S("TM00000001"), D("2024-05-06"), 0},
                                     {S("TM00000001"), D("2024-05-13"), 1},
                                     {S("TM00000001"), D("2024-05-20"), 2},
                                     {S("TM00000001"), D("2024-05-27"), 3}};
    EXPECT_EQ(referenceDates(weekly, D("2024-05-01"), D("2024-05-31"), false), expected);
}

// The number of participants belongs to the single day: an assignment counts on a date if it is
// for that series and valid on that day.
TEST_F(CourseDates, RowValuesAndParticipantCounts)
{
    addCourse("KL00000001", 1, "Rücken", D("2024-01-01"), QDate());
    addSeries("KL00000001", 1, {"TM00000001", D("2024-05-06"), 2, QDate(), 17 * 60}, "Rücken am Montag");
    addSeries("KL00000001", 1, {"TM00000002", D("2024-05-09"), 2, QDate(), 9 * 60});
    // Valid on 6 May on; 13 to 20 May only; on another series; one that ended before May.
    const Rows data(db());
    data.assignment("RR00000001", "TM00000001", "2024-05-01").insert();
    data.assignment("RR00000002", "TM00000001", "2024-05-10", "2024-05-20").insert();
    data.assignment("RR00000003", "TM00000002", "2024-05-01").insert();
    data.assignment("RR00000004", "TM00000001", "2024-01-01", "2024-04-30").insert();

    const SqlRows rows = courseDates(1, "KL00000001", false, D("2024-05-01"), D("2024-05-31"));
    // The start can serve as the key because the two series have different times. A missing date
    // reads as count 0 and an empty name, so it fails the comparison instead of stopping the test.
    std::map<QDateTime, std::pair<int, QString>> byStart;
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        byStart[rows.value(i, S("Beginn")).toDateTime()] = {rows.value(i, S("AnzTN")).toInt(),
                                                            rows.value(i, S("Bezeichnung")).toString()};
    }
    const QTime five(17, 0), nine(9, 0);
    // On 6 May only RR00000001 is valid. RR00000002 joins for 13 and 20 May, its last day
    // included, and is gone on the 27th. RR00000004 ended on 30 April and counts nowhere.
    EXPECT_EQ(byStart[QDateTime(D("2024-05-06"), five)], std::make_pair(1, S("Rücken am Montag")));
    EXPECT_EQ(byStart[QDateTime(D("2024-05-13"), five)].first, 2);
    EXPECT_EQ(byStart[QDateTime(D("2024-05-20"), five)].first, 2);
    EXPECT_EQ(byStart[QDateTime(D("2024-05-27"), five)].first, 1);
    // The second series has no name of its own: the course's is shown.
    EXPECT_EQ(byStart[QDateTime(D("2024-05-09"), nine)], std::make_pair(1, S("Rücken")));
    // Whichever series comes first, these three values are the same, so the checks do not depend
    // on the order of the rows.
    EXPECT_EQ(rows.value(0, S("Ende")).toDateTime(), rows.value(0, S("Beginn")).toDateTime().addSecs(45 * 60));
    EXPECT_EQ(rows.value(0, S("Kursleiter_ID")).toString(), S("MA00000001"));
    EXPECT_EQ(rows.value(0, S("MaxTeilnehmer")).toInt(), 12);
}

TEST_F(CourseDates, DatesBelongToTheirOwnLocationAndCourse)
{
    // Course and series ids are numbered per location: the same ids live at location 2.
    addCourse("KL00000001", 1, "Rücken", D("2024-01-01"), QDate());
    // A second course at location 1, to tell the result for one course from the result for the
    // whole location.
    addCourse("KL00000002", 1, "Wasser", D("2024-01-01"), QDate());
    addCourse("KL00000001", 2, "Nord", D("2024-01-01"), QDate());
    addSeries("KL00000001", 1, {"TM00000001", D("2024-05-06"), 2, QDate()});
    addSeries("KL00000001", 2, {"TM00000001", D("2024-05-06"), 2, QDate()});
    // A cancellation at location 2 must not cancel location 1's date of the same series id.
    const Rows data(db());
    // Position 1 is 13 May, the date that has to be absent from location 2's list and present in
    // location 1's.
    data.cancelledDate("TM00000001", 1).at(2).insert();
    // The times are minutes after midnight: 600 to 660 is 10:00 to 11:00. Of the four single
    // dates, one is at location 2, one belongs to the other course and one, on 1 June, lies after
    // the period.
    data.courseDate("KT00000001", "KL00000001", "2024-05-08", 600, 660).set("Bezeichnung", "").insert();
    data.courseDate("KT00000002", "KL00000001", "2024-05-09", 600, 660).at(2).set("Bezeichnung", "Nord extra").insert();
    data.courseDate("KT00000003", "KL00000002", "2024-05-10", 600, 660).set("Bezeichnung", "Wasser extra").insert();
    data.courseDate("KT00000004", "KL00000001", "2024-06-01", 600, 660).set("Bezeichnung", "").insert();
    // Attendances on the single date by a prescription assigned to the course: one counts.
    data.prescription("RR00000001", "KN00000001").insert();
    data.assignment("RR00000001", "TM00000001", "2024-05-01").insert();
    // Two visits on the day of the single date, both for the same prescription, while AnzTN is
    // expected to be 1 below.
    data.visit("BV00000001", "RR00000001", "2024-05-08 10:02:00").leistung(2).insert();
    data.visit("BV00000002", "RR00000001", "2024-05-08 18:00:00").leistung(1).insert();

    // Reduces a row to its id and day, for example TM00000001@05-06. Sorting makes the lists
    // independent of the order the database returns and puts KT ids before TM ids.
    const auto ids = [](const SqlRows& rows) {
        QStringList list;
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            list << rows.value(i, S("Serien_ID")).toString() + u'@' +
                        rows.value(i, S("Beginn")).toDateTime().toString(S("MM-dd"));
        }
        list.sort();
        return list;
    };
    const QDate from = D("2024-05-01"), to = D("2024-05-31");
    EXPECT_EQ(ids(courseDates(1, "KL00000001", false, from, to)),
              QStringList({S("KT00000001@05-08"), S("TM00000001@05-06"), S("TM00000001@05-13"), S("TM00000001@05-20"),
                           S("TM00000001@05-27")}));
    // The course id is still passed, but with the flag it no longer restricts the result: the
    // single date of KL00000002 is added.
    EXPECT_EQ(ids(courseDates(1, "KL00000001", false, from, to, true)),
              QStringList({S("KT00000001@05-08"), S("KT00000003@05-10"), S("TM00000001@05-06"), S("TM00000001@05-13"),
                           S("TM00000001@05-20"), S("TM00000001@05-27")}));
    EXPECT_EQ(ids(courseDates(2, "", false, from, to)), QStringList({S("KT00000002@05-09"), S("TM00000001@05-06"),
                                                                     S("TM00000001@05-20"), S("TM00000001@05-27")}));

    // Selecting from the statement as a derived table shows that it can be embedded in another
    // one, which a closing semicolon would prevent. MySQL demands the alias d.
    const SqlRows single =
        db().select(S("SELECT * FROM (") + SqlCourseDates(1, S("KL00000001"), false, from, to, false, false) +
                    S(") d WHERE Serien_ID='KT00000001'"));
    ASSERT_EQ(single.rows.size(), 1u);
    EXPECT_EQ(single.value(0, S("Bezeichnung")).toString(), S("Rücken"));
    // Interval 0 marks a single date; seriesRows relies on it to leave such rows out.
    EXPECT_EQ(single.value(0, S("SerieIntervall")).toInt(), 0);
    EXPECT_EQ(single.value(0, S("SeriePos")).toInt(), 0);
    EXPECT_EQ(single.value(0, S("AnzTN")).toInt(), 1);
    EXPECT_EQ(single.value(0, S("Beginn")).toDateTime(), QDateTime(D("2024-05-08"), QTime(10, 0)));
}

// The column list is compared with its order, so adding, renaming or moving a column of the
// statement fails here.
TEST_F(CourseDates, NoRowsKeepsTheColumnsAndAnEmptyPeriodYieldsNothing)
{
    addCourse("KL00000001", 1, "Rücken", D("2024-01-01"), QDate());
    addSeries("KL00000001", 1, {"TM00000001", D("2024-05-06"), 2, QDate()});
    // The period contains dates of the series, so it is the last flag that empties the result.
    const SqlRows none = courseDates(1, "KL00000001", true, D("2024-05-01"), D("2024-05-31"), false, true);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.columns, QStringList({S("Standort_ID"), S("Kurs_ID"), S("Serien_ID"), S("SerieIntervall"),
                                         S("Bezeichnung"), S("MaxTeilnehmer"), S("Beschreibung"), S("Kursleiter_ID"),
                                         S("Kursort_ID"), S("Beginn"), S("Ende"), S("AnzTN"), S("SeriePos")}));
    // A period that ends before it starts must still give a statement the server accepts, just
    // without rows.
    EXPECT_TRUE(courseDates(1, "KL00000001", true, D("2024-05-31"), D("2024-05-01")).isEmpty());
    // One line per line of the statement, each ended.
    const QString sql = SqlCourseDates(1, S("KL00000001"), false, D("2024-05-06"), D("2024-05-07"), false, false);
    EXPECT_TRUE(sql.endsWith(S("\r\n")));
    // The period is written into the statement as a list of days, one SELECT per day. The first
    // names the column D, and the following parts of a UNION take over that name. Two days keep
    // the expected text short.
    EXPECT_TRUE(sql.contains(S("\r\nSELECT \"2024-05-06\" D\r\nUNION SELECT \"2024-05-07\" \r\n) AK\r\n")));
}

// Each course is one line, with the weekday and start time of its series appended. Every course
// here differs from the first in one property, so a wrong line points to one condition.
TEST_F(CourseDates, PickListOfAWeek)
{
    const QDate open;
    addCourse("KL00000001", 1, "Rücken", D("2024-01-01"), open);
    addSeries("KL00000001", 1, {"TM00000001", D("2024-05-09"), 2, open, 18 * 60 + 30}); // Thursday
    // Two-weekly from 12 May, so its next date is 26 May and none falls into the week asked for.
    // It is listed all the same: the line describes the series, not the dates of that week.
    addSeries("KL00000001", 1, {"TM00000002", D("2024-05-12"), 3, open, 9 * 60});       // Sunday
    addSeries("KL00000001", 1, {"TM00000003", D("2024-05-06"), 2, open, 17 * 60});      // Monday
    addCourse("KL00000002", 1, "Neu ab Dienstag", D("2024-01-01"), open);
    addSeries("KL00000002", 1, {"TM00000004", D("2024-05-14"), 2, open});
    addCourse("KL00000003", 1, "Endet Samstag", D("2024-01-01"), D("2024-05-18"));
    addSeries("KL00000003", 1, {"TM00000005", D("2024-05-06"), 2, open});
    addCourse("KL00000004", 1, "Täglich", D("2024-01-01"), open);
    addSeries("KL00000004", 1, {"TM00000006", D("2024-05-01"), 1, open});
    addCourse("KL00000005", 1, "Ruht", D("2024-01-01"), open, 0);
    addSeries("KL00000005", 1, {"TM00000007", D("2024-05-06"), 2, open});
    addCourse("KL00000006", 1, "Serie endet Freitag", D("2024-01-01"), open);
    addSeries("KL00000006", 1, {"TM00000008", D("2024-05-06"), 2, D("2024-05-17")});
    addCourse("KL00000001", 2, "Nord", D("2024-01-01"), open);
    addSeries("KL00000001", 2, {"TM00000001", D("2024-05-06"), 2, open});

    // The week runs from Monday 13 to Sunday 19 May. A series first held on Tuesday the 14th is
    // too late for it, and a course ending on Saturday or a series ending on Friday does not last
    // through it.
    const QDate wednesday = D("2024-05-15");
    const auto pick = [&](bool choose, bool all, bool daily, bool active, bool ignoreEnd) {
        const SqlRows rows = db().select(SqlCoursePickList(1, choose, all, wednesday, daily, active, ignoreEnd));
        QStringList list;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            list << rows.value(i, S("Kurs_ID")).toString() + u' ' + rows.value(i, S("Bezeichnung")).toString();
        return list;
    };
    // With the flags off, the daily course and those that start or end within the week are
    // missing, while the inactive course is listed. The times are in weekday order, although the
    // Monday series was inserted last.
    EXPECT_EQ(pick(false, false, false, false, false),
              QStringList({S("KL00000001 Rücken Mo 17:00 Do 18:30 So 09:00"), S("KL00000005 Ruht Mo 17:00")}));
    // Now the inactive course drops out, and the daily one and the two that end within the week
    // come in. The course starting on Tuesday stays out: ignoring the end does not ignore the
    // start.
    const QStringList everything = pick(true, true, true, true, true);
    // Two fixed lines and four courses. The indexing and the offset of 2 below need this size,
    // hence ASSERT.
    ASSERT_EQ(everything.size(), 6);
    EXPECT_EQ(everything[0], S("########## --- Kurs auswählen ---"));
    EXPECT_EQ(everything[1], S("0000000000 --- Alle Kurse ---"));
    // The order of the courses among themselves is left open. A repeated line would still be
    // noticed, since four lines must give four different entries. "Mi" for the daily series comes
    // from its first date, 1 May, a Wednesday.
    const QSet<QString> rest(everything.begin() + 2, everything.end());
    EXPECT_EQ(rest,
              QSet<QString>({S("KL00000001 Rücken Mo 17:00 Do 18:30 So 09:00"), S("KL00000003 Endet Samstag Mo 17:00"),
                             S("KL00000004 Täglich Mi 17:00"), S("KL00000006 Serie endet Freitag Mo 17:00")}));
}

TEST_F(CourseDates, CourseAssignmentsOfACustomer)
{
    // The statement gets no date, so what has ended is measured by the server's clock. With the
    // real time, the outcome would depend on the day the test runs.
    SetServerClock(db(), QDateTime(D("2024-05-15"), QTime(10, 0)));
    const QDate open;
    addCourse("KL00000001", 1, "Rücken", D("2024-01-01"), open);
    addSeries("KL00000001", 1, {"TM00000001", D("2024-05-06"), 2, open, 17 * 60});
    addSeries("KL00000001", 1, {"TM00000002", D("2024-01-08"), 2, D("2024-04-29")}, "Alte Serie");
    const Rows data(db());
    // The prescription and the contract get an end of validity and PR00000001 gets none; the check
    // of VOEnde below rests on that.
    data.prescription("RR00000001", "KN00000001").set("GueltigBis", "2024-12-31").insert();
    data.prescription("RR00000002", "KN00000002").insert();
    data.prescription("PR00000001", "KN00000001").insert();
    data.contract("VG00000001", "KN00000001").set("GueltigBis", "2025-01-31").insert();
    data.assignment("RR00000001", "TM00000001", "2024-05-01").insert();
    data.assignment("PR00000001", "TM00000001", "2024-05-01").insert();
    data.assignment("VG00000001", "TM00000001", "2024-02-01", "2024-05-01").insert(); // the assignment ended
    data.assignment("VG00000001", "TM00000002", "2024-02-01").insert();               // the series ended
    data.assignment("RR00000002", "TM00000001", "2024-05-01").insert();               // another customer

    // Gives id/series pairs, sorted, so that an assignment missing or listed twice shows up
    // whatever the row order.
    const auto assignments = [&](bool includeEnded) {
        const SqlRows rows = db().select(SqlCustomerCourseAssignments(S("KN00000001"), 1, includeEnded));
        QStringList list;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            list << rows.value(i, S("RKV_ID")).toString() + u'/' + rows.value(i, S("Serien_ID")).toString();
        list.sort();
        return list;
    };
    // On 15 May two of the customer's assignments are current. One contract row is out because the
    // assignment ended on 1 May, the other because its series ended on 29 April. With ended ones
    // included both appear, but still not the other customer's.
    EXPECT_EQ(assignments(false), QStringList({S("PR00000001/TM00000001"), S("RR00000001/TM00000001")}));
    EXPECT_EQ(assignments(true), QStringList({S("PR00000001/TM00000001"), S("RR00000001/TM00000001"),
                                              S("VG00000001/TM00000001"), S("VG00000001/TM00000002")}));

    const SqlRows rows = db().select(SqlCustomerCourseAssignments(S("KN00000001"), 1, true));
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const QString rkv = rows.value(i, S("RKV_ID")).toString();
        SCOPED_TRACE(rkv.toStdString());
        EXPECT_EQ(rows.value(i, S("VOEnde")).isNull(), rkv.startsWith(S("PR")));
        // Kurstag is the first date of the series with its start time, 6 May at 17:00, and not the
        // next date after the clock's 15 May. It is the same for the three assignments, although
        // the contract's began in February.
        if (rows.value(i, S("Serien_ID")).toString() == S("TM00000001")) {
            EXPECT_EQ(rows.value(i, S("Kurstag")).toDateTime(), QDateTime(D("2024-05-06"), QTime(17, 0)));
            EXPECT_EQ(rows.value(i, S("Bezeichnung")).toString(), S("Rücken"));
        } else {
            // A name of the series' own takes precedence over the course's "Rücken".
            EXPECT_EQ(rows.value(i, S("Bezeichnung")).toString(), S("Alte Serie"));
        }
    }
    SetServerClock(db(), QDateTime());
}
