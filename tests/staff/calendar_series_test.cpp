// The occurrences the server makes for the shown days, against dates worked out by hand.
#include <QColor>

#include <gtest/gtest.h>

#include "calendar_test_support.h"
#include "components/calendar/month_calendar_colors.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

const QString kCal = QStringLiteral("KA00000001");

// A null gueltigBis means the series has no end day. The listing runs from first to last, and both
// days count as shown.
struct ExpansionCase {
    const char* name;
    // The rows below show what each code yields: 1 every day, 2 every 7 days, 3 every 14, 4 every
    // 28, 5 the same day of each month, and 9 nothing.
    int intervall;
    const char* gueltigAb;
    int start; // minutes after midnight
    const char* gueltigBis;
    const char* first;
    const char* last;
    // Positions count from 0 at gueltigAb, not from the first shown day. The Termin_ID is left out
    // here and added in the loop.
    QStringList expected; // "dd.MM. hh:mm #pos"
};

class CalendarSeriesTest : public CalendarDbTest {};

// Each case stores one series and compares the listing of a short range with dates from the table.
// The ranges often begin long after gueltigAb, so the position has to be derived from the distance
// to the start and not from the rows listed.
TEST_F(CalendarSeriesTest, SeriesExpandOnTheShownDays)
{
    // Positions advance even where a month lacks the day. From 29.01.2024 the 29.03.2025 is 14
    // months on and has #14, although February 2025 shows nothing. From 31.01.2025, March is #2
    // and February stays empty. Daily from 29.03. to 26.10. is 2+30+31+30+31+31+30+26 = 211 days,
    // hence #211. The clock changes on 30.03. and 26.10. neither shift 02:30 nor drop or double a
    // day.
    const ExpansionCase cases[] = {
        {"weekly from a Wednesday, first week",
         2,
         "2025-03-05",
         600,
         nullptr,
         "2025-03-03",
         "2025-03-09",
         {S("05.03. 10:00 #0")}},
        {"weekly, fifth occurrence", 2, "2025-03-05", 600, nullptr, "2025-03-31", "2025-04-06", {S("02.04. 10:00 #4")}},
        {"weekly, the week before the start", 2, "2025-03-05", 600, nullptr, "2025-02-24", "2025-03-02", {}},
        {"weekly from a Sunday into summer time",
         2,
         "2025-03-23",
         600,
         nullptr,
         "2025-03-24",
         "2025-03-30",
         {S("30.03. 10:00 #1")}},
        {"daily 02:30 over the spring clock change",
         1,
         "2025-03-29",
         150,
         nullptr,
         "2025-03-29",
         "2025-03-31",
         {S("29.03. 02:30 #0"), S("30.03. 02:30 #1"), S("31.03. 02:30 #2")}},
        {"daily 02:30 on the autumn clock change",
         1,
         "2025-03-29",
         150,
         nullptr,
         "2025-10-26",
         "2025-10-26",
         {S("26.10. 02:30 #211")}},
        {"fortnightly over a leap day",
         3,
         "2024-02-15",
         480,
         nullptr,
         "2024-02-01",
         "2024-02-29",
         {S("15.02. 08:00 #0"), S("29.02. 08:00 #1")}},
        {"every 28 days, February",
         4,
         "2024-02-01",
         480,
         nullptr,
         "2024-02-01",
         "2024-02-29",
         {S("01.02. 08:00 #0"), S("29.02. 08:00 #1")}},
        {"every 28 days, March", 4, "2024-02-01", 480, nullptr, "2024-03-01", "2024-03-31", {S("28.03. 08:00 #2")}},
        {"monthly on the 29th, leap February",
         5,
         "2024-01-29",
         540,
         nullptr,
         "2024-02-01",
         "2024-02-29",
         {S("29.02. 09:00 #1")}},
        {"monthly on the 29th, common February", 5, "2024-01-29", 540, nullptr, "2025-02-01", "2025-02-28", {}},
        {"monthly on the 29th, March a year later",
         5,
         "2024-01-29",
         540,
         nullptr,
         "2025-03-01",
         "2025-03-31",
         {S("29.03. 09:00 #14")}},
        {"monthly on the 31st, March",
         5,
         "2025-01-31",
         540,
         nullptr,
         "2025-03-01",
         "2025-03-31",
         {S("31.03. 09:00 #2")}},
        {"monthly on the 31st, February", 5, "2025-01-31", 540, nullptr, "2025-02-01", "2025-02-28", {}},
        {"monthly on the 31st, April", 5, "2025-01-31", 540, nullptr, "2025-04-01", "2025-04-30", {}},
        {"weekly, the end day is shown",
         2,
         "2025-03-05",
         600,
         "2025-03-12",
         "2025-03-03",
         "2025-03-23",
         {S("05.03. 10:00 #0"), S("12.03. 10:00 #1")}},
        {"daily, nothing after the end day",
         1,
         "2025-03-05",
         600,
         "2025-03-06",
         "2025-03-06",
         "2025-03-08",
         {S("06.03. 10:00 #1")}},
        {"unknown kind never occurs", 9, "2025-03-05", 600, nullptr, "2025-03-03", "2025-03-09", {}},
    };
    // Inserted once, because the truncation inside the loop leaves the calendar table alone.
    rows.calendar(kCal, S("MA00000001"), S("Team"));
    for (const ExpansionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same Termin_ID and Serien_ID, so the rows of the previous case
        // have to go first.
        truncate({S("tab_termine"), S("tab_kalender_termine"), S("tab_termine_serien")});
        // The appointment lasts 60 minutes. A missing end day is passed as a null QDate.
        rows.series(S("TM00000001"), S("ST00000001"), kCal, c.intervall, D(c.gueltigAb), c.start, c.start + 60,
                    c.gueltigBis ? D(c.gueltigBis) : QDate());
        QStringList expected;
        for (const QString& line : c.expected)
            expected << line + S(" TM00000001");
        EXPECT_EQ(listed({kCal}, D(c.first), D(c.last)), expected);
    }
}

// An exception is found by its position in the series and not by a date, so a moved occurrence
// keeps the number of the place it came from.
TEST_F(CalendarSeriesTest, ExceptionsReplaceOrRemoveTheirPositionOnly)
{
    rows.calendar(kCal, S("MA00000001"), S("Team"));
    // Weekly from Wed 05.03.2025; position 1 moved to Thursday 14:00, position 2 removed.
    rows.series(S("TM00000001"), S("ST00000001"), kCal, 2, D("2025-03-05"), 600, 660);
    // The replacement is a complete appointment of its own. Position 1 would fall on Wednesday
    // 12.03. at 10:00; this row puts it on 13.03. at 840 minutes, which is 14:00.
    rows.termin(S("TM00000002"), kCal, D("2025-03-13"), 840, 900, S("Verschoben"), S("ST"));
    rows.exception(S("TM00000002"), S("ST00000001"), 1, S("TM00000001"));
    // No appointment has the id XX00000001, so position 2 on 19.03. is taken out and nothing
    // appears in its place. Position 3 on 26.03. keeps its number.
    rows.exception(S("XX00000001"), S("ST00000001"), 2, S("TM00000001"));
    EXPECT_EQ(listed({kCal}, D("2025-03-03"), D("2025-03-30")),
              (QStringList{S("05.03. 10:00 #0 TM00000001"), S("13.03. 14:00 #1 TM00000002"),
                           S("26.03. 10:00 #3 TM00000001")}));
    // The replacement carries its series; only it has an exception id.
    const SqlRows replacement =
        db().select(SqlTerminList({D("2025-03-10"), D("2025-03-16"), {kCal}, {}, false, false, -1}));
    // Stops the test here if the row is missing, since the checks below read row 0.
    ASSERT_EQ(replacement.rows.size(), 1u);
    EXPECT_EQ(replacement.value(0, S("Serien_ID")).toString(), S("ST00000001"));
    EXPECT_EQ(replacement.value(0, S("SerienEx_ID")).toString(), S("ST00000001"));
    EXPECT_EQ(replacement.value(0, S("Source_ID")).toString(), S("ST"));
    EXPECT_EQ(replacement.columns, TerminListColumns());
}

// Both segments share one Serien_ID but have their own Termin_ID, and each counts its positions
// from 0 again. The second starts on 19.03., the day after the first ends.
TEST_F(CalendarSeriesTest, ASplitSeriesKeepsItsSecondSegmentsPositions)
{
    rows.calendar(kCal, S("MA00000001"), S("Team"));
    rows.series(S("TM00000001"), S("ST00000001"), kCal, 2, D("2025-03-05"), 600, 660, D("2025-03-18"));
    rows.series(S("TM00000003"), S("ST00000001"), kCal, 2, D("2025-03-19"), 720, 780);
    // Positions 0 and 2 of the first segment are removed; the second's 0 and 2 stay.
    rows.exception(S("XX00000001"), S("ST00000001"), 0, S("TM00000001"));
    // Position 2 of the first segment would be 19.03., already past its end day 18.03. The row can
    // therefore only do harm if exceptions were matched without SerieTermin_ID: it would then
    // remove 02.04., position 2 of the second segment.
    rows.exception(S("XX00000001"), S("ST00000001"), 2, S("TM00000001"));
    EXPECT_EQ(listed({kCal}, D("2025-03-03"), D("2025-04-06")),
              (QStringList{S("12.03. 10:00 #1 TM00000001"), S("19.03. 12:00 #0 TM00000003"),
                           S("26.03. 12:00 #1 TM00000003"), S("02.04. 12:00 #2 TM00000003")}));
}

// The two other appointments each miss by one condition: TM00000002 has the right day but the
// wrong calendar, TM00000003 the right calendar but the day after the range.
TEST_F(CalendarSeriesTest, OnlyTheChosenCalendarsAreListed)
{
    rows.calendar(kCal, S("MA00000001"), S("Team"));
    rows.calendar(S("KA00000002"), S("MA00000003"), S("Privat"));
    rows.termin(S("TM00000001"), kCal, D("2025-03-05"), 600, 660, S("Eins"));
    rows.termin(S("TM00000002"), S("KA00000002"), D("2025-03-05"), 600, 660, S("Zwei"));
    rows.termin(S("TM00000003"), kCal, D("2025-03-10"), 600, 660, S("Danach"));
    EXPECT_EQ(listed({kCal}, D("2025-03-03"), D("2025-03-09")), QStringList{S("05.03. 10:00 TM00000001")});
    EXPECT_EQ(listed({}, D("2025-03-03"), D("2025-03-09")), QStringList{});
    // Without calendars the request gives no SQL at all, even when an employee id is passed. The
    // helper listed() relies on this to return early.
    EXPECT_TRUE(SqlTerminList({D("2025-03-03"), D("2025-03-09"), {}, {S("MA00000001")}, true, false, -1}).isEmpty());
}

// Courses come out of the same listing as appointments, with KT as Termin_ID and no position, so
// their text has no "#" part.
TEST_F(CalendarSeriesTest, CoursesOfEveryOtherWeekCountFromTheirFirstStart)
{
    rows.calendar(kCal, S("MA00000001"), S("Team"), 0x0000A967);
    // Tuesdays 09:00 for 45 minutes, every second week from 04.03.2025; archived courses never show.
    rows.course(S("KU00000001"), 1, S("Rückenfit"), S("MA00000001"), QDateTime(D("2025-03-04"), QTime(9, 0)), 2, 45);
    TerminListRequest week{D("2025-03-03"), D("2025-03-09"), {kCal}, {S("MA00000001")}, true, false, -1};
    // Changes the captured request in place, so courseLocation set further down stays in force for
    // later calls. The range is always Monday plus six days.
    const auto courseDays = [&](const QDate& monday, bool monthView) {
        week.first = monday;
        week.last = monday.addDays(6);
        week.monthView = monthView;
        QStringList days;
        for (const QString& line : listed(week))
            days << line;
        return days;
    };
    EXPECT_EQ(courseDays(D("2025-03-03"), false), QStringList{S("04.03. 09:00 KT")});
    // 10.03. to 16.03. is the week between two starts: 04.03. plus 14 days is 18.03.
    EXPECT_EQ(courseDays(D("2025-03-10"), false), QStringList{});
    EXPECT_EQ(courseDays(D("2025-03-17"), false), QStringList{S("18.03. 09:00 KT")});
    // The same week as the line before, but the month view leaves courses out.
    EXPECT_EQ(courseDays(D("2025-03-17"), true), QStringList{});
    // The course was stored at location 1, so asking for location 2 finds nothing.
    week.courseLocation = 2;
    EXPECT_EQ(courseDays(D("2025-03-17"), false), QStringList{});
    const SqlRows course =
        db().select(SqlTerminList({D("2025-03-03"), D("2025-03-09"), {kCal}, {S("MA00000001")}, true, false, 1}));
    ASSERT_EQ(course.rows.size(), 1u);
    // A course belongs to no stored calendar and reports this fixed id instead of kCal.
    EXPECT_EQ(course.value(0, S("Kalender_ID")).toString(), S("KURSE"));
    // The end is worked out from the start and the duration: 09:00 plus 45 minutes.
    EXPECT_EQ(course.value(0, S("Zeit_Ende")).toTime(), QTime(9, 45));
    EXPECT_EQ(course.value(0, S("Mitarbeiter")).toString(), S("Arbeit, Anna"));
}

// The stored number has red in its lowest byte: 0x009BAA20 splits into blue 9B, green AA and red
// 20. Reading it as RGB would swap red and blue.
TEST(CalendarColors, WindowsValuesTurnIntoColoursAndBack)
{
    EXPECT_EQ(ColorFromBgr(0x009BAA20), QColor(0x20, 0xAA, 0x9B));
    EXPECT_EQ(ColorToBgr(QColor(0x20, 0xAA, 0x9B)), 0x009BAA20u);
    EXPECT_EQ(ColorToBgr(ColorFromBgr(0x00A37FEB)), 0x00A37FEBu);
}

} // namespace
