#pragma once

#include <QDateTime>
#include <QString>

// German month and weekday names from our own tables, so the calendars read the same on
// every workstation whatever its locale data holds.

QString GermanMonthName(int month);        // 1 to 12: "Januar" ... "Dezember"
QString GermanShortMonthName(int month);   // "Jan", "Feb", "Mrz" ...
QString GermanDayName(int dayOfWeek);      // 1 Monday to 7 Sunday: "Montag" ...
QString GermanShortDayName(int dayOfWeek); // "Mo" ... "So"

// Date mask with the tokens dddd, ddd, dd, d, mmmm, mmm, mm, m, yyyy, yy, hh, h, nn, n, ss, s
// ("dd. mmmm yyyy", "dddd, dd. mmmm yyyy", "yyyymmdd"); text in quotes and any other
// character is copied.
QString FormatGermanDate(const QDateTime& value, const QString& mask);
QString FormatGermanDate(const QDate& value, const QString& mask);
