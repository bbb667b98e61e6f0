/*
 * Computes holidays, Easter, month lengths and week rows by plain arithmetic, with no state kept
 * between calls. GetHolidayName builds a table for the year of the given date from two movable
 * anchors, Easter Sunday and the fourth Sunday of Advent, plus the fixed days, and looks the date
 * up in it. EncodeDate and MonthWeekNumbers take the end of the month from DaysOfMonth. Bad input
 * gives an invalid date, an empty text, 0 or an empty list, but EncodeDate throws.
 */
#include "components/calendar/calendar_dates.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

namespace {

// The region list only refers to its array, so an entry must not outlive the table it was written
// in.
struct HolidayEntry {
    const char* name;
    QDate date;
    std::initializer_list<int> regions; // empty: every region
};

bool inRegions(std::initializer_list<int> regions, int region)
{
    for (int r : regions) {
        if (r == region)
            return true;
    }
    return false;
}

} // namespace

QDate EasterSunday(int year)
{
    const int a = (19 * (year % 19) + 24) % 30;
    const int b = (2 * (year % 4) + 4 * (year % 7) + 6 * a + 5) % 7;
    // a is 0 to 29 and b is 0 to 6, so day counts on from 22 March up to 57, which is 26 April.
    // For 2025, a is 23 and b is 6: 51 becomes 20 April.
    int day = 22 + a + b;
    int month = 3;
    if (day > 31) {
        day -= 31;
        month = 4;
    }
    // The two exceptions of the rule: 1981 comes out as 26 April and moves to the 19th; 1954 comes
    // out as 25 April (a 28, b 6, remainder 16) and moves to the 18th.
    if (month == 4 && day == 26)
        day = 19;
    if (month == 4 && day == 25 && a == 28 && b == 6 && year % 19 > 10)
        day = 18;
    // Only years 1 to 9999 are dates here, as in the stored date values.
    if (year < 1 || year > 9999)
        return {};
    return QDate(year, month, day);
}

QString GetHolidayName(int region, const QDate& date)
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    const QDate easter = EasterSunday(year);
    auto fromEaster = [&easter](int days) { return easter.isValid() ? easter.addDays(days) : QDate(); };

    // The fourth Sunday of Advent, counted back from Christmas (a Sunday Christmas counts 7).
    const QDate christmas(year, 12, 25);
    // In 2024 Christmas is a Wednesday (3), so this is 22 December; 28, 35 and 32 days earlier are
    // 24, 17 and 20 November.
    const QDate advent4 = christmas.addDays(-christmas.dayOfWeek());

    // Order matters: the first entry on the date decides (1 May can be Ascension Day).
    const std::array<HolidayEntry, 19> entries{{
        {"Karfreitag", fromEaster(-2), {}},
        {"Ostersonntag", fromEaster(0), {}},
        {"Ostermontag", fromEaster(1), {}},
        {"Christi Himmelfahrt", fromEaster(39), {}},
        {"Pfingstsonntag", fromEaster(49), {}},
        {"Pfingstmontag", fromEaster(50), {}},
        {"Neujahr", QDate(year, 1, 1), {}},
        {"Maifeiertag", QDate(year, 5, 1), {}},
        {"Tag der Deutschen Einheit", QDate(year, 10, 3), {}},
        {"1. Weihnachtsfeiertag", QDate(year, 12, 25), {}},
        {"2. Weihnachtsfeiertag", QDate(year, 12, 26), {}},
        {"Totensonntag", advent4.addDays(-28), {}},
        {"Volkstrauertag", advent4.addDays(-35), {}},
        {"Allerheiligen", QDate(year, 11, 1), {1, 2, 10, 11, 12, 17}},
        {"Buß- und Bettag", advent4.addDays(-32), {13, 17}},
        {"Fronleichnam", fromEaster(60), {3, 10, 13, 16, 17}},
        {"Heilige 3 Könige", QDate(year, 1, 6), {1, 2, 14, 17}},
        {"Mariä Himmelfahrt", QDate(year, 8, 15), {2, 12, 17}},
        {"Reformationstag", QDate(year, 10, 31), {4, 8, 13, 14, 16, 17}},
    }};

    for (const HolidayEntry& entry : entries) {
        if (entry.date != date)
            continue;
        if (entry.regions.size() == 0 || inRegions(entry.regions, region))
            return QString::fromUtf8(entry.name);
        // A regional day outside its region ends the search. The nationwide entries stand before
        // the regional ones, so none of them is missed.
        return {};
    }
    return {};
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysOfMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // The range check above keeps month - 1 inside the table.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

QDate EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysOfMonth(year, month))
        throw std::invalid_argument("Ungültiges Argument zum Codieren eines Datums");
    return QDate(year, month, day);
}

QList<int> MonthWeekNumbers(int year, int month)
{
    QList<int> weeks;
    const int days = DaysOfMonth(year, month);
    if (days == 0)
        return weeks;
    const QDate first(year, month, 1);
    const QDate last(year, month, days);
    // Starts at the Monday on or before the 1st, which may lie in the month before: 1 January 2016
    // is a Friday (5), so the first row begins on 28 December 2015. A month fills four to six
    // rows.
    for (QDate monday = first.addDays(1 - first.dayOfWeek()); monday <= last; monday = monday.addDays(7))
        weeks.append(monday.weekNumber());
    return weeks;
}
