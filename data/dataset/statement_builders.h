#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;
class Field;

// Literals of field values and the statements built from a dataset's fields.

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
