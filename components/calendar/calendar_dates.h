#pragma once

#include <QDate>
#include <QList>
#include <QString>

// German public holidays and memorial days, Easter and the month lengths the calendars need.
// Region codes: 0 no regional holidays, 1 to 16 one federal state's set each, 17 all of them;
// any other value counts as 0.

inline constexpr int HolidayRegionMax = 17;

// Easter Sunday by Gauss's rule (constants for 1900 to 2099, applied to every year);
// an invalid date when the day cannot be encoded.
QDate EasterSunday(int year);

// The holiday or memorial day on the date for the region, or the empty text.
QString GetHolidayName(int region, const QDate& date);

bool IsLeapYear(int year);

// Month 1 to 12; 0 for any other month.
int DaysOfMonth(int year, int month);

// The ISO 8601 week number of every calendar row of the month (rows run Monday to Sunday;
// a row begins only while the month goes on): January 2016 gives 53, 1, 2, 3, 4.
QList<int> MonthWeekNumbers(int year, int month);

// Builds a date; throws std::invalid_argument for a month or day that does not exist.
QDate EncodeDate(int year, int month, int day);
