/*
 * Turns values, fields and dataset rows into SQL text. The sqlf routines for single values format
 * one literal each; sqlfValue picks the form by the field's type, and sqlfField hands it the
 * field's current value. The insert and update builders walk the dataset's fields and take each
 * literal from sqlfField, while BuildKeyWhere writes a condition from key columns. The update text
 * carries no condition of its own, so a caller must append one, or the statement would change
 * every row of the table.
 */
#include "data/sql_literals.h"

#include <cmath>

#include "data/dataset.h"
#include "data/format_mask.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString doubleBackslashes(const QString& text)
{
    QString out = text;
    // The server reads a backslash as an escape character, so a single one would swallow the
    // character after it.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return out;
}

QString quoteIf(bool quote, const QString& text)
{
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}


// The zero date-time of the old databases (30.12.1899 00:00) is an empty date.
bool isZeroDateTime(const QDateTime& value)
{
    // Both parts must match: 30.12.1899 08:00 is not empty.
    return value.date() == QDate(1899, 12, 30) && value.time() == QTime(0, 0);
}

QString generalFloat(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E20, 1e-05 -> 1E-5
        const QString mantissa = s.left(e);
        // Going through an integer drops the plus sign and the leading zeros.
        int exponent = s.mid(e + 1).toInt();
        s = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return s;
}
} // namespace

QString sqlfString(const QString& text, bool quote)
{
    if (!quote)
        return doubleBackslashes(text);
    QString inner = doubleBackslashes(text);
    // A quote inside the text is doubled so that it doesn't end the literal: a\b"c becomes
    // "a\\b""c".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString sqlfStringOrNull(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : sqlfString(text, true);
}

QString sqlfQuoted(const QString& text, bool quote)
{
    // Without quoting the text passes through unescaped, unlike sqlfString, which still doubles
    // backslashes.
    if (!quote)
        return text;
    QString inner = doubleBackslashes(text);
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString sqlfDateTimeFmt(const QString& format, bool quote, const QDateTime& value)
{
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
    // The mask has fixed digits in place of time tokens, so the value's own time drops out: 14:20
    // on a day still gives 00:00:00.
    return sqlfDateTimeFmt(QStringLiteral("yyyy-mm-dd 00:00:00"), quote, value);
}

QString sqlfDayStart(bool quote, const QDate& value)
{
    return sqlfDayStart(quote, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

QString sqlfDayEnd(bool quote, const QDateTime& value)
{
    return sqlfDateTimeFmt(QStringLiteral("yyyy-mm-dd 23:59:59"), quote, value);
}

QString sqlfDayEnd(bool quote, const QDate& value)
{
    // Midnight only completes the QDateTime; the mask supplies 23:59:59.
    return sqlfDayEnd(quote, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

QString sqlfDateRange(const QDate& from, const QDate& to)
{
    // Gives just the two bounds, so the caller writes BETWEEN in front. An invalid date turns its
    // bound into NULL, and the range then matches no row.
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
    // The date is a mere carrier, as the mask prints the time alone. Midnight stays 00:00:00 here;
    // only an invalid time becomes NULL.
    return sqlfTime(quote, value.isValid() ? QDateTime(QDate(1899, 12, 30), value) : QDateTime());
}

QString sqlfTodayBetween()
{
    // CURDATE() lets the server decide which day it is, whatever the client's clock says. Unlike
    // sqlfDateRange, the text includes BETWEEN.
    return QStringLiteral("BETWEEN CONCAT(CURDATE(),\" 00:00:00\") AND CONCAT(CURDATE(),\" 23:59:59\")");
}

QString sqlfInteger(qint32 value, bool quote)
{
    return quoteIf(quote, QString::number(value));
}

QString sqlfFloat(double value, bool quote)
{
    // The separators are passed in explicitly because SQL needs a decimal point, also where the
    // user's locale writes a comma.
    return quoteIf(quote, FormatFloatMask(value, QStringLiteral("0.0#########"), u'.', u','));
}

QString sqlfByte(quint8 value, bool quote)
{
    return quoteIf(quote, QString::number(value));
}

QString sqlfFieldDate(const Field& field, const QString& format)
{
    if (field.isNull())
        return QStringLiteral("NULL");
    QDateTime value;
    if (field.dataType() == FieldType::Time) {
        // Midnight is a time like any other, not an empty one.
        value = QDateTime(QDate(1899, 12, 30), field.asTime());
    } else {
        value = field.asDateTime();
        if (!value.isValid() || isZeroDateTime(value))
            return QStringLiteral("NULL");
    }
    return sqlfQuoted(FormatDateTimeMask(value, format), true);
}

QString sqlfValue(const Field& field, const QVariant& value)
{
    switch (field.dataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // A null number is written as 0, as are null booleans below, and null text becomes an
        // empty string; only dates, times and blobs keep NULL.
        return IsNullValue(value) ? QStringLiteral("0") : QString::number(value.toLongLong());
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return IsNullValue(value) ? QStringLiteral("0") : generalFloat(value.toDouble());
    case FieldType::Boolean:
        return IsNullValue(value) ? QStringLiteral("0") : (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case FieldType::String:
    case FieldType::WideString:
        return sqlfString(IsNullValue(value) ? QString() : value.toString(), true);
    case FieldType::Memo:
        // Memo text gets single quotes, with inner ones doubled; the string types above use double
        // quotes.
        return sqlfQuoted(IsNullValue(value) ? QString() : value.toString(), true);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        if (IsNullValue(value))
            return QStringLiteral("NULL");
        QDateTime dt;
        QString format;
        if (field.dataType() == FieldType::Time) {
            dt = QDateTime(QDate(1899, 12, 30), value.toTime());
            format = QStringLiteral("hh:nn:ss");
        } else {
            // A plain QDate is given midnight explicitly; other variants convert directly, and a
            // failed conversion ends as NULL below.
            dt = value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
            if (!dt.isValid() || isZeroDateTime(dt))
                return QStringLiteral("NULL");
            format = field.dataType() == FieldType::Date ? QStringLiteral("yyyy-mm-dd")
                                                         : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        }
        return sqlfQuoted(FormatDateTimeMask(dt, format), true);
    }
    case FieldType::Blob:
        if (IsNullValue(value))
            return QStringLiteral("NULL");
        // 0x without digits is no valid literal, so an empty blob needs its own form. The bytes 01
        // FF give 0x01ff.
        return value.toByteArray().isEmpty() ? QStringLiteral("''")
                                             : QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    }
    return QStringLiteral("NULL");
}

QString sqlfField(const Field& field)
{
    // Uses the current value, so pending edits are what reaches the statement.
    return sqlfValue(field, field.value());
}

QString BuildInsertSql(const QString& table, const Dataset* dataset, const QStringList& fields)
{
    // Empty text means there is nothing to insert; callers have to check for it before executing.
    if (table.isEmpty() || !dataset || fields.isEmpty())
        return {};
    QString names, values;
    for (Field* field : dataset->fields()) {
        // Columns follow the dataset's field order, not that of the list, which acts only as a
        // filter.
        if (!field->isDataField() || !fields.contains(field->fieldName(), Qt::CaseInsensitive))
            continue;
        // Names and values grow in the same pass, so each column stays paired with its value: Name
        // = x and Zahl = 5 give (Name,Zahl and VALUES("x",5, and the return closes both brackets.
        if (names.isEmpty()) {
            names = QLatin1Char('(') + field->fieldName();
            values = QStringLiteral("VALUES(") + sqlfField(*field);
        } else {
            names += QLatin1Char(',') + field->fieldName();
            values += QLatin1Char(',') + sqlfField(*field);
        }
    }
    if (names.isEmpty())
        return {};
    return QStringLiteral("INSERT INTO ") + table + QLatin1Char(' ') + kCrLf + names + QStringLiteral(") ") + kCrLf +
           values + QStringLiteral(") ") + kCrLf;
}

QString BuildUpdateSql(const QString& table, const Dataset* dataset, const QStringList& fields)
{
    if (table.isEmpty() || !dataset || fields.isEmpty())
        return {};
    QString sql;
    for (Field* field : dataset->fields()) {
        if (!field->isDataField() || !field->hasNewValue())
            continue;
        const QVariant oldValue = field->oldValue();
        // Unchanged fields are left out, except on an inserted row, where equality with the old
        // value doesn't count.
        if (FieldValuesEqual(oldValue, field->value()) && dataset->updateStatus() != UpdateStatus::Inserted)
            continue;
        if (!fields.contains(field->fieldName(), Qt::CaseInsensitive))
            continue;
        // The first accepted field writes the UPDATE head, later ones a comma. With no accepted
        // field the result stays empty, which tells the caller that nothing changed.
        sql += sql.isEmpty() ? QString(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + kCrLf)
                             : QString(QStringLiteral(" , ") + kCrLf);
        sql += field->fieldName() + QStringLiteral(" =") + sqlfField(*field) + QLatin1Char(' ') + kCrLf;
    }
    return sql;
}

QString BuildKeyWhere(int flags, const Dataset* dataset)
{
    // No flags give empty text, which restricts nothing when appended to a statement.
    if (!dataset || flags == 0)
        return {};
    // The always-true start lets every condition begin with AND, whichever flags are set.
    QString sql = QStringLiteral("WHERE 1=1 ") + kCrLf;
    auto keyLine = [&](const char* column) {
        sql += QStringLiteral("AND ") + QLatin1String(column) + QStringLiteral(" = ") +
               sqlfQuoted(dataset->fieldByName(QLatin1String(column)).asString(), true) + QLatin1Char(' ') + kCrLf;
    };
    if (flags & kwKunden_ID)
        keyLine("Kunden_ID");
    // StandortID and Standort_ID are separate columns with separate flags; the one to pass depends
    // on the table's spelling.
    if (flags & kwStandortID)
        keyLine("StandortID");
    if (flags & kwStandort_ID)
        keyLine("Standort_ID");
    if (flags & kwRezept_ID)
        keyLine("Rezept_ID");
    // Compares with a fixed 0 instead of reading the dataset, so archived rows are left out.
    if (flags & kwIstArchiv)
        sql += QStringLiteral("AND IstArchiv = 0") + kCrLf;
    return sql;
}

QString SqlColumnAlias(const QString& expression, const QString& alias)
{
    // The leading comma means that another select item must come before it.
    return QStringLiteral(",(") + expression + QStringLiteral(") ") + alias;
}
