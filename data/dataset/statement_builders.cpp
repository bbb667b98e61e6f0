/*
 * Turns field values into SQL literals and joins them into INSERT, UPDATE and WHERE text.
 * sqlfValue picks the literal by the field's type; sqlfField feeds it the field's current value,
 * and the INSERT and UPDATE builders go through that. BuildKeyWhere quotes the key fields' text
 * itself. BuildUpdateSql ends after its SET list, so the caller has to add the WHERE part.
 */
#include "data/dataset/statement_builders.h"

#include "data/core/format_mask.h"
#include "data/core/money.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QString sqlfFieldDate(const Field& field, const QString& format)
{
    if (field.isNull())
        return QStringLiteral("NULL");
    QDateTime value;
    // A bare time needs some day to form a QDateTime; that day shows up if the caller's format has
    // date parts.
    if (field.dataType() == FieldType::Time) {
        // Midnight is a time like any other, not an empty one.
        value = QDateTime(QDate(1899, 12, 30), field.asTime());
    } else {
        value = field.asDateTime();
        if (!value.isValid() || IsZeroDateTime(value))
            return QStringLiteral("NULL");
    }
    return sqlfQuoted(FormatDateTimeMask(value, format), true);
}

QString sqlfValue(const Field& field, const QVariant& value)
{
    // NaN and infinity have no SQL literal, so they are stopped here with the field's name in the
    // message. Null passes, as it becomes 0 below.
    if (field.dataType() == FieldType::Float && !IsNullValue(value))
        RequireFiniteNumber(value.toDouble(), QStringLiteral("sqlfField ") + field.fieldName());
    // Null does not mean NULL for all types: numbers and booleans give 0, text is quoted as an
    // empty string, and dates, times and blobs give NULL.
    switch (field.dataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return IsNullValue(value) ? QStringLiteral("0") : QString::number(value.toLongLong());
    case FieldType::Float:
        return IsNullValue(value) ? QStringLiteral("0") : SqlGeneralFloat(value.toDouble());
    case FieldType::Currency:
    case FieldType::Bcd:
        // Key values may come from a caller as they are: through the field's own conversion.
        return IsNullValue(value) ? QStringLiteral("0")
                                  : sqlfMoney(NormalizeFieldValue(field.dataType(), value).value<Money>());
    case FieldType::Boolean:
        return IsNullValue(value) ? QStringLiteral("0") : (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case FieldType::String:
    case FieldType::WideString:
        return sqlfString(IsNullValue(value) ? QString() : value.toString(), true);
    case FieldType::Memo:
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
            dt =
                value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
            // A value that does not convert to a date ends up as NULL too, without an error.
            if (!dt.isValid() || IsZeroDateTime(dt))
                return QStringLiteral("NULL");
            // 5 March 2024, 14:30 gives 2024-03-05 in a Date field and 2024-03-05 14:30:00 in a
            // DateTime field.
            format = field.dataType() == FieldType::Date ? QStringLiteral("yyyy-mm-dd")
                                                         : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        }
        return sqlfQuoted(FormatDateTimeMask(dt, format), true);
    }
    case FieldType::Blob:
        if (IsNullValue(value))
            return QStringLiteral("NULL");
        // Empty content needs its own literal, since 0x without digits is not one. The bytes 01 FF
        // give 0x01ff.
        return value.toByteArray().isEmpty() ? QStringLiteral("''")
                                             : QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    }
    return QStringLiteral("NULL");
}

QString sqlfField(const Field& field)
{
    return sqlfValue(field, field.value());
}

QString BuildInsertSql(const QString& table, const Dataset* dataset, const QStringList& fields)
{
    if (table.isEmpty() || !dataset || fields.isEmpty())
        return {};
    QString names, values;
    // Both texts grow in the same pass, so the nth name belongs to the nth value. Column order is
    // that of the dataset; the list merely filters, and a name in it that the dataset lacks is
    // skipped silently.
    for (Field* field : dataset->fields()) {
        if (!field->isDataField() || !fields.contains(field->fieldName(), Qt::CaseInsensitive))
            continue;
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
    // The opening brackets are already in both texts; the closing ones are added here.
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
        // Unchanged fields are left out, except in an inserted record, where an equal old value
        // says nothing about what the table holds.
        if (FieldValuesEqual(oldValue, field->value()) && dataset->updateStatus() != UpdateStatus::Inserted)
            continue;
        if (!fields.contains(field->fieldName(), Qt::CaseInsensitive))
            continue;
        // The first column written brings the UPDATE head, later ones a comma, so skipped fields
        // leave no stray separator.
        sql += sql.isEmpty() ? QString(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + kCrLf)
                             : QString(QStringLiteral(" , ") + kCrLf);
        sql += field->fieldName() + QStringLiteral(" =") + sqlfField(*field) + QLatin1Char(' ') + kCrLf;
    }
    // Still empty when no field qualified; check for that before appending a WHERE.
    return sql;
}

QString BuildKeyWhere(int flags, const Dataset* dataset)
{
    if (!dataset || flags == 0)
        return {};
    // The constant condition lets each following line start with AND, whichever flags are set.
    QString sql = QStringLiteral("WHERE 1=1 ") + kCrLf;
    auto keyLine = [&](const char* column) {
        // The value comes from the current record as text and is quoted even for numeric columns.
        // Flags 5 (1 + 4) give a Kunden_ID line and then a StandortID line.
        sql += QStringLiteral("AND ") + QLatin1String(column) + QStringLiteral(" = ") +
               sqlfQuoted(dataset->fieldByName(QLatin1String(column)).asString(), true) + QLatin1Char(' ') + kCrLf;
    };
    if (flags & kwKunden_ID)
        keyLine("Kunden_ID");
    if (flags & kwStandortID)
        keyLine("StandortID");
    if (flags & kwStandort_ID)
        keyLine("Standort_ID");
    if (flags & kwRezept_ID)
        keyLine("Rezept_ID");
    // Compares with a fixed 0; the record's own IstArchiv is not read.
    if (flags & kwIstArchiv)
        sql += QStringLiteral("AND IstArchiv = 0") + kCrLf;
    return sql;
}
