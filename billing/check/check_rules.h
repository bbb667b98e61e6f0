#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

// The value rules of the pre-billing check, without the database.

// x and y are dates and x <= y.
bool DateNotAfter(const QDate& x, const QDate& y);
// The trimmed text is a whole number of exactly n digits (no leading zero).
bool IsNDigitNumber(const QString& text, int n);
// Upper-cased, only blank, "-", digits, A-Z and the accented capitals of German names; a name
// with "DIPL.", "DR." or "MED." passes as it is.
bool HasValidNameCharacters(const QString& name);
// Each character of the text that a billing file cannot hold, once, in the order met: one outside
// Windows-1252 (the DMRZ file) or one XML 1.0 forbids (the eDl file); empty: none.
QString CharactersBillingFilesCannotHold(const QString& text);
// The index of the first character XML 1.0 cannot hold (a control character other than tab, line
// feed and carriage return, a lone surrogate, U+FFFE, U+FFFF); -1: none.
qsizetype FirstCharacterOutsideXml(QStringView text);
// A whole number, or a letter followed by one (the number of the health card); empty fails.
bool IsValidInsuranceNumber(const QString& number);
// The insurer's billing number: 7 or 9 characters, a whole number from 1 to 999999999.
bool IsValidInsurerNumber(const QString& number);
// The doctor's number (VertragsarztNr): 7 or 9 characters, a whole number above 0.
bool IsValidDoctorNumber(const QString& number);

// Error arguments listing several items in groups of three: each item as a blank and the item,
// joined by a comma and a blank.
QStringList GroupedArguments(const QStringList& items);
// A week of error 15: "week-year" by the ISO week-year, with the calendar year in brackets where
// it differs ("53-2026 (2027)" for 01.01.2027), so that two groups never read the same.
QString VisitWeekText(int isoYear, int week, int calendarYear);
