#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Dataset;
class Field;

// Literal routines: every value enters SQL text through these. They rely on the sql_mode
// that DbConnection pins (double quotes delimit strings, the backslash escapes).
// An invalid QDateTime/QDate/QTime is the empty date and becomes unquoted NULL.

QString sqlfString(const QString& text, bool quote = true);
QString sqlfStringOrNull(const QString& text);
QString sqlfQuoted(const QString& text, bool quote = true);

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
QString sqlfFloat(double value, bool quote = false);
QString sqlfByte(quint8 value, bool quote = false);

QString sqlfFieldDate(const Field& field, const QString& format);
QString sqlfField(const Field& field);
// The literal of a value as a field of that type would give it (used for key conditions).
QString sqlfValue(const Field& field, const QVariant& value);

// Statement builders; each returns lines ended by CR LF, or empty text.
QString BuildInsertSql(const QString& table, const Dataset* dataset, const QStringList& fields);
QString BuildUpdateSql(const QString& table, const Dataset* dataset, const QStringList& fields);
enum KeyWhereFlag {
    kwKunden_ID = 1,
    kwStandort_ID = 2,
    kwStandortID = 4,
    kwIstArchiv = 8,
    kwRezept_ID = 16,
};
QString BuildKeyWhere(int flags, const Dataset* dataset);

// ",(" + expression + ") " + alias for computed select-list items.
QString SqlColumnAlias(const QString& expression, const QString& alias);
