#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/core/money.h"

// Literal routines: every value enters SQL text through these. They rely on the sql_mode
// that DbConnection pins (double quotes delimit strings, the backslash escapes).
// An invalid QDateTime/QDate/QTime is the empty date and becomes unquoted NULL.

QString sqlfString(const QString& text, bool quote = true);
QString sqlfStringOrNull(const QString& text);
QString sqlfQuoted(const QString& text, bool quote = true);
// A LIKE pattern from typed text, as sqlfString/sqlfQuoted quote it: % and _ stay wildcards,
// a backslash matches itself instead of escaping the next character.
QString sqlfLikeString(const QString& pattern, bool quote = true);
QString sqlfLikeQuoted(const QString& pattern, bool quote = true);

// format in the mask tokens of FormatDateTimeMask ("yyyy-mm-dd hh:nn:ss").
QString sqlfDateTimeFmt(const QString& format, bool quote, const QDateTime& value);
QString sqlfDateTime(bool quote, const QDateTime& value);
QString sqlfDayStart(bool quote, const QDateTime& value);
QString sqlfDayStart(bool quote, const QDate& value);
QString sqlfDayEnd(bool quote, const QDateTime& value);
QString sqlfDayEnd(bool quote, const QDate& value);
QString sqlfDateRange(const QDate& from, const QDate& to);
QString sqlfDate(bool quote, const QDateTime& value);
QString sqlfDate(bool quote, const QDate& value);
QString sqlfTime(bool quote, const QDateTime& value);
QString sqlfTime(bool quote, const QTime& value);
QString sqlfTodayBetween();
QString sqlfInteger(qint32 value, bool quote = false);
// Throws DataError for NaN and ±infinity, which have no SQL form.
QString sqlfFloat(double value, bool quote = false);
QString sqlfByte(quint8 value, bool quote = false);
// "1234.56": exact, with "." whatever the locale.
QString sqlfMoney(Money value, bool quote = false);

// Statement texts are lines joined with CR LF, as the system's string lists join them.
inline const QString kSqlLineBreak = QStringLiteral("\r\n");
QString JoinSqlLines(const QStringList& lines);

// The zero date-time value that stored databases hold (30.12.1899 00:00) is an empty date.
bool IsZeroDateTime(const QDateTime& value);
// A double as the server reads it back exactly enough: 15 significant digits, "1E20".
QString SqlGeneralFloat(double value);
// Throws DataError "<what>: ..." when the value is NaN or ±infinity: no SQL literal stands for it.
void RequireFiniteNumber(double value, const QString& what);

// ",(" + expression + ") " + alias for computed select-list items.
QString SqlColumnAlias(const QString& expression, const QString& alias);
