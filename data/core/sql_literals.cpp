/*
 * Turns C++ values into pieces of SQL text. Text gets its backslashes and quotes doubled, dates
 * run through sqlfDateTimeFmt, where an invalid value becomes NULL, and floating-point numbers are
 * checked for being finite before they are formatted. The QDate and QTime overloads build a
 * QDateTime and hand it to the overload for that type, so the rule for empty dates sits in one
 * place. The functions keep no state.
 */
#include "data/core/sql_literals.h"

#include <cmath>

#include "data/core/db_error.h"
#include "data/core/format_mask.h"

namespace {
QString doubleBackslashes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return out;
}

QString quoteIf(bool quote, const QString& text)
{
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

} // namespace

bool IsZeroDateTime(const QDateTime& value)
{
    return value.date() == QDate(1899, 12, 30) && value.time() == QTime(0, 0);
}

QString SqlGeneralFloat(double value)
{
    // Rounds to 15 significant digits, which hides binary remainders: 0.1 + 0.2 gives 0.3.
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E20, 1e-05 -> 1E-5
        const QString mantissa = s.left(e);
        // toInt() drops the plus sign and leading zeros of the exponent.
        int exponent = s.mid(e + 1).toInt();
        s = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return s;
}

QString sqlfString(const QString& text, bool quote)
{
    // Without quotes the backslashes are still doubled but double quotes stay as they are; the
    // caller puts the text between its own delimiters.
    if (!quote)
        return doubleBackslashes(text);
    QString inner = doubleBackslashes(text);
    // A quote inside the text is doubled so that it does not end the literal: a"b\c becomes
    // "a""b\\c".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString sqlfStringOrNull(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : sqlfString(text, true);
}

QString sqlfQuoted(const QString& text, bool quote)
{
    // Differs from sqlfString: without quotes the text is returned untouched, backslashes
    // included.
    if (!quote)
        return text;
    QString inner = doubleBackslashes(text);
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString sqlfLikeString(const QString& pattern, bool quote)
{
    // A backslash is read twice, by the string literal and by LIKE, so it is doubled here and
    // again in sqlfString. From a\b comes a\\\\b in the statement, LIKE receives a\\b and matches
    // a\b.
    return sqlfString(doubleBackslashes(pattern), quote);
}

QString sqlfLikeQuoted(const QString& pattern, bool quote)
{
    return sqlfQuoted(doubleBackslashes(pattern), quote);
}

QString sqlfDateTimeFmt(const QString& format, bool quote, const QDateTime& value)
{
    // Returned before quoting, as "NULL" in quotes would be a text and not an empty value.
    if (!value.isValid())
        return QStringLiteral("NULL");
    return quoteIf(quote, FormatDateTimeMask(value, format));
}

QString sqlfDateTime(bool quote, const QDateTime& value)
{
    return sqlfDateTimeFmt(QStringLiteral("yyyy-mm-dd hh:nn:ss"), quote, value);
}

QString sqlfDayStart(bool quote, const QDateTime& value)
{
    return sqlfDateTimeFmt(QStringLiteral("yyyy-mm-dd 00:00:00"), quote, value);
}

QString sqlfDayStart(bool quote, const QDate& value)
{
    // An invalid date is passed on as an invalid QDateTime and so ends as NULL.
    return sqlfDayStart(quote, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

QString sqlfDayEnd(bool quote, const QDateTime& value)
{
    return sqlfDateTimeFmt(QStringLiteral("yyyy-mm-dd 23:59:59"), quote, value);
}

QString sqlfDayEnd(bool quote, const QDate& value)
{
    return sqlfDayEnd(quote, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

QString sqlfDateRange(const QDate& from, const QDate& to)
{
    // Both days count in full, and the caller writes BETWEEN in front. March 2024 gives
    // "2024-03-01 00:00:00" AND "2024-03-31 23:59:59". If a date is invalid its end is NULL, and
    // the comparison is then true for no row.
    return sqlfDayStart(true, from) + QStringLiteral(" AND ") + sqlfDayEnd(true, to);
}

QString sqlfDate(bool quote, const QDateTime& value)
{
    return sqlfDateTimeFmt(QStringLiteral("yyyy-mm-dd"), quote, value);
}

QString sqlfDate(bool quote, const QDate& value)
{
    return sqlfDate(quote, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

QString sqlfTime(bool quote, const QDateTime& value)
{
    return sqlfDateTimeFmt(QStringLiteral("hh:nn:ss"), quote, value);
}

QString sqlfTime(bool quote, const QTime& value)
{
    // The date only carries the time into a valid QDateTime; the mask for times leaves it out.
    return sqlfTime(quote, value.isValid() ? QDateTime(QDate(1899, 12, 30), value) : QDateTime());
}

QString sqlfTodayBetween()
{
    // CURDATE() makes the server decide what today is, not the clock of this workstation.
    return QStringLiteral("BETWEEN CONCAT(CURDATE(),\" 00:00:00\") AND CONCAT(CURDATE(),\" 23:59:59\")");
}

QString sqlfInteger(qint32 value, bool quote)
{
    return quoteIf(quote, QString::number(value));
}

void RequireFiniteNumber(double value, const QString& what)
{
    if (std::isfinite(value))
        return;
    throw DataError(what + QStringLiteral(": Der Zahlenwert ") +
                    (std::isnan(value) ? QStringLiteral("ist keine Zahl (NaN)") : QStringLiteral("ist unendlich")) +
                    QStringLiteral(" und kann nicht gespeichert werden."));
}

QString sqlfFloat(double value, bool quote)
{
    RequireFiniteNumber(value, QStringLiteral("sqlfFloat"));
    // Point and comma are passed explicitly, so the locale cannot put a decimal comma into the
    // statement.
    return quoteIf(quote, FormatFloatMask(value, QStringLiteral("0.0#########"), u'.', u','));
}

QString sqlfByte(quint8 value, bool quote)
{
    return quoteIf(quote, QString::number(value));
}

QString sqlfMoney(Money value, bool quote)
{
    return quoteIf(quote, value.toDecimalText());
}

QString SqlColumnAlias(const QString& expression, const QString& alias)
{
    // Begins with a comma and therefore has to follow another item of the select list.
    return QStringLiteral(",(") + expression + QStringLiteral(") ") + alias;
}

QString JoinSqlLines(const QStringList& lines)
{
    return lines.join(kSqlLineBreak);
}
