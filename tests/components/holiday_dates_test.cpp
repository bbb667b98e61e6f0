/*
 * Checks the calendar functions against fixed tables, against a second Easter formula and against
 * weekday rules that must hold year after year. Easter comes first because the holiday lookup is
 * then tested at day offsets from it. Regional holidays go through a table of region number, date
 * and expected name, where an empty name means an ordinary day. The remaining tests cover month
 * lengths, the week numbers of a month's calendar rows and German date texts. The tests share no
 * state, so they can run in any order.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "components/calendar/calendar_dates.h"
#include "components/calendar/german_dates.h"

namespace {

// Easter by the Meeus/Jones/Butcher rule, independent of the Gauss rule under test.
QDate referenceEaster(int y)
{
    // Every value here feeds a later one, so the order of the declarations matters. For 2026: a =
    // 12, b = 20, c = 26, d = 5, e = 0, f = 1, g = 6.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    // For 2026 h = 252 % 30 = 12 and l = 30 % 7 = 2. The 32 keeps the dividend of l from going
    // below zero, as h is at most 29 and k at most 3; a negative dividend would give a negative
    // remainder in C++.
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // 114 is 3 * 31 + 21, so the quotient is the month and the remainder a day counted from zero,
    // hence the + 1. For 2026 the sum is 12 + 2 + 114 = 128, which gives month 4 and day 4 + 1: 5
    // April. A sum of 114 gives 22 March, the earliest possible Easter.
    return QDate(y, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1);
}

} // namespace

TEST(EasterSunday, KnownDates)
{
    // The plain Gauss formula lands on 25 April for 1954 and 2049 and on 26 April for 1981 and
    // 2076; its two exceptions move these a week earlier. 2038 must stay on 25 April, so the first
    // exception may not catch every year with that result.
    const struct {
        int year;
        QDate easter;
    } cases[] = {
        {1900, {1900, 4, 15}}, {1913, {1913, 3, 23}}, {1954, {1954, 4, 18}}, // 25 April rule
        {1961, {1961, 4, 2}},  {1981, {1981, 4, 19}},                        // 26 April rule
        {2000, {2000, 4, 23}}, {2008, {2008, 3, 23}}, {2011, {2011, 4, 24}}, {2019, {2019, 4, 21}},
        {2024, {2024, 3, 31}}, {2025, {2025, 4, 20}}, {2026, {2026, 4, 5}},  {2038, {2038, 4, 25}},
        {2049, {2049, 4, 18}}, {2076, {2076, 4, 19}}, {2099, {2099, 4, 12}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EasterSunday(c.year), c.easter) << c.year;
}

// ASSERT stops at the first bad year instead of reporting up to 200 of them. The weekday check
// depends on neither formula, so it would also notice an error that both had in common.
TEST(EasterSunday, MatchesAnIndependentRuleForTheWholeRange)
{
    for (int year = 1900; year <= 2099; ++year) {
        const QDate easter = EasterSunday(year);
        ASSERT_EQ(easter, referenceEaster(year)) << year;
        ASSERT_EQ(easter.dayOfWeek(), Qt::Sunday) << year;
    }
}

TEST(EasterSunday, YearThatCannotBeEncodedGivesNoDate)
{
    // QDate has no year 0, so the result must be an invalid date and not an exception. Year 1 is
    // the first one after it, and a holiday with a fixed date must still be found there.
    EXPECT_FALSE(EasterSunday(0).isValid());
    EXPECT_EQ(GetHolidayName(17, QDate(1, 1, 1)), QStringLiteral("Neujahr"));
}

TEST(HolidayName, TableOfDatesAndRegions)
{
    // The movable days of 2026 follow from Easter on 5 April: -2 days is Good Friday, +1 Easter
    // Monday, +39 is 14 May, +49 and +50 are Whitsun, +60 is 4 June. In 2008 and 1913 Easter was
    // 23 March, so +39 falls on 1 May and two names compete for one date. Region 0 stands for a
    // lookup without regional days, while 17 is given regional days that other regions lack.
    const struct {
        int region;
        QDate date;
        const char* name;
    } cases[] = {
        {0, {2026, 4, 3}, "Karfreitag"},
        {0, {2026, 4, 5}, "Ostersonntag"},
        {0, {2026, 4, 6}, "Ostermontag"},
        {0, {2026, 5, 14}, "Christi Himmelfahrt"},
        {0, {2026, 5, 24}, "Pfingstsonntag"},
        {0, {2026, 5, 25}, "Pfingstmontag"},
        {0, {2026, 1, 1}, "Neujahr"},
        {0, {2026, 5, 1}, "Maifeiertag"},
        {0, {2026, 10, 3}, "Tag der Deutschen Einheit"},
        {0, {2026, 12, 25}, "1. Weihnachtsfeiertag"},
        {0, {2026, 12, 26}, "2. Weihnachtsfeiertag"},
        {0, {2026, 12, 24}, ""},
        {17, {2026, 12, 24}, ""},
        // Ascension Day on 1 May comes first in the list.
        {0, {2008, 5, 1}, "Christi Himmelfahrt"},
        {0, {1913, 5, 1}, "Christi Himmelfahrt"},
        // Memorial Sundays counted back from Christmas (2022: Christmas on a Sunday).
        {0, {2026, 11, 15}, "Volkstrauertag"},
        {0, {2026, 11, 22}, "Totensonntag"},
        {0, {2026, 11, 18}, ""},
        {13, {2026, 11, 18}, "Buß- und Bettag"},
        {17, {2026, 11, 18}, "Buß- und Bettag"},
        {1, {2026, 11, 18}, ""},
        {0, {2022, 11, 13}, "Volkstrauertag"},
        {17, {2022, 11, 16}, "Buß- und Bettag"},
        {0, {2022, 11, 20}, "Totensonntag"},
        // Regional days.
        {0, {2027, 11, 1}, ""},
        {1, {2027, 11, 1}, "Allerheiligen"},
        {17, {2027, 11, 1}, "Allerheiligen"},
        {18, {2027, 11, 1}, ""}, // unknown regions have no regional days
        {-1, {2027, 11, 1}, ""},
        {10, {2026, 6, 4}, "Fronleichnam"},
        {1, {2026, 6, 4}, ""},
        {14, {2026, 1, 6}, "Heilige 3 Könige"},
        {3, {2026, 1, 6}, ""},
        {12, {2026, 8, 15}, "Mariä Himmelfahrt"},
        {13, {2026, 8, 15}, ""},
        {4, {2026, 10, 31}, "Reformationstag"},
        {0, {2026, 10, 31}, ""},
    };
    for (const auto& c : cases) {
        // The names contain umlauts, so the bytes are read as UTF-8 before the comparison.
        EXPECT_EQ(GetHolidayName(c.region, c.date), QString::fromUtf8(c.name))
            << c.date.toString(Qt::ISODate).toStdString() << " region " << c.region;
    }
}

TEST(HolidayName, MovableDaysFallOnTheirWeekdaysEveryYear)
{
    for (int year = 1950; year <= 2060; ++year) {
        // Offsets are taken from EasterSunday itself, so this test shows that the two functions
        // agree; whether Easter is right is settled by the tests above.
        const QDate easter = EasterSunday(year);
        EXPECT_EQ(GetHolidayName(0, easter.addDays(-2)), QStringLiteral("Karfreitag")) << year;
        EXPECT_EQ(GetHolidayName(0, easter.addDays(50)), QStringLiteral("Pfingstmontag")) << year;

        // Totensonntag: the last Sunday before the first of Advent (20 to 26 November).
        QDate totensonntag;
        // Seven consecutive days contain exactly one Sunday, so the search covers each possible
        // date once. The date stays invalid if the name turns up on none of them.
        for (int day = 20; day <= 26; ++day) {
            if (GetHolidayName(0, QDate(year, 11, day)) == QStringLiteral("Totensonntag"))
                totensonntag = QDate(year, 11, day);
        }
        // The checks below count from this date, so there is no point in going on without it.
        ASSERT_TRUE(totensonntag.isValid()) << year;
        EXPECT_EQ(totensonntag.dayOfWeek(), Qt::Sunday) << year;
        const QDate advent1 = totensonntag.addDays(7);
        EXPECT_TRUE(advent1 >= QDate(year, 11, 27) && advent1 <= QDate(year, 12, 3)) << year;
        EXPECT_EQ(GetHolidayName(0, totensonntag.addDays(-7)), QStringLiteral("Volkstrauertag")) << year;
        // Region 17 is needed here because region 0 has no name for this day. Four days before a
        // Sunday is a Wednesday: in 2026, 22 November leads to 18 November.
        EXPECT_EQ(GetHolidayName(17, totensonntag.addDays(-4)), QStringLiteral("Buß- und Bettag")) << year;
        EXPECT_EQ(totensonntag.addDays(-4).dayOfWeek(), Qt::Wednesday) << year;
    }
}

TEST(CalendarDates, LeapYearsAndMonthLengths)
{
    // Century years are leap years only when 400 divides them, which is why 1900 and 2100 differ
    // from 2000 and 2400.
    const struct {
        int year;
        bool leap;
    } years[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
    for (const auto& y : years) {
        EXPECT_EQ(IsLeapYear(y.year), y.leap) << y.year;
        EXPECT_EQ(DaysOfMonth(y.year, 2), y.leap ? 29 : 28) << y.year;
    }
    // The list starts at index 0 and months at 1. 2023 is a common year, so February has 28 days.
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(DaysOfMonth(2023, month), lengths[month - 1]) << month;
    // A bad date must throw here, whereas the QDate constructor would quietly return an invalid
    // date. 29 February is refused for 2023 and accepted for 2024.
    EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeDate(2023, 13, 1), std::invalid_argument);
    EXPECT_THROW(EncodeDate(2023, 1, 0), std::invalid_argument);
    EXPECT_EQ(EncodeDate(2024, 2, 29), QDate(2024, 2, 29));
}

TEST(CalendarDates, WeekNumbersAroundNewYear)
{
    // One number is expected per calendar row, with rows running from Monday to Sunday. A week
    // belongs to the year that holds its Thursday: 29 December 2014 is a Monday whose Thursday is
    // 1 January 2015, so that row is week 1. January 2023 has one day in its first row and 30 more
    // after it, which makes six rows.
    const struct {
        int year, month;
        QList<int> weeks;
    } cases[] = {
        {2016, 1, {53, 1, 2, 3, 4}},      // 1 January on a Friday
        {2014, 12, {49, 50, 51, 52, 1}},  // 29 to 31 December belong to week 1
        {2026, 12, {49, 50, 51, 52, 53}}, // a year with 53 weeks
        {2027, 1, {53, 1, 2, 3, 4}},
        {2023, 1, {52, 1, 2, 3, 4, 5}}, // 1 January on a Sunday: six rows
        {2024, 12, {48, 49, 50, 51, 52, 1}},
        {2009, 6, {23, 24, 25, 26, 27}}, // begins on a Monday
        {2021, 2, {5, 6, 7, 8}},         // four full weeks
        {2022, 1, {52, 1, 2, 3, 4, 5}},  // 31 days from a Saturday
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonthWeekNumbers(c.year, c.month), c.weeks) << c.year << "-" << c.month;
}

TEST(GermanDates, NamesComeFromOwnTables)
{
    // Day, month, hour, minute and second are all single digits, so a missing or unwanted leading
    // zero shows up in the results.
    const QDateTime moment(QDate(2026, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(FormatGermanDate(moment, QStringLiteral("dd. mmmm yyyy")), QStringLiteral("05. März 2026"));
    EXPECT_EQ(FormatGermanDate(moment, QStringLiteral("dddd, dd. mmmm yyyy")),
              QStringLiteral("Donnerstag, 05. März 2026"));
    EXPECT_EQ(FormatGermanDate(moment, QStringLiteral("ddd d.m.yy mmm")), QStringLiteral("Do 5.3.26 Mrz"));
    // Without separators the pattern has to be split where the letter changes.
    EXPECT_EQ(FormatGermanDate(moment, QStringLiteral("yyyymmdd")), QStringLiteral("20260305"));
    // Minutes are written nn, because mm already means the month.
    EXPECT_EQ(FormatGermanDate(moment, QStringLiteral("dd.mm.yyyy hh:nn:ss")), QStringLiteral("05.03.2026 07:08:09"));
    EXPECT_EQ(FormatGermanDate(moment, QStringLiteral("'Tag' d")), QStringLiteral("Tag 5"));
    // Days count from Monday as 1, so Sunday is 7.
    EXPECT_EQ(GermanShortDayName(7), QStringLiteral("So"));
    EXPECT_EQ(GermanShortMonthName(3), QStringLiteral("Mrz"));
    EXPECT_EQ(GermanMonthName(12), QStringLiteral("Dezember"));
}
