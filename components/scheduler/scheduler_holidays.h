#pragma once

#include <QDate>
#include <QString>

// Days the days bar names besides the public holidays (which come from GetHolidayName):
// Valentinstag, the carnival days, Palm Sunday, Maundy Thursday, Mother's Day, harvest
// festival, the four Advent Sundays, Christmas Eve and New Year's Eve. Independent of the region.
QString GetSpecialDayName(const QDate& date);

// The last Sunday before 25 December (18 December when the 25th is a Sunday).
QDate FourthAdvent(int year);
