/*
 * Builds the record lookup of the frame bases as statement lines, turning the key into a text
 * literal.
 */
#include "shell/frames/frames_sql.h"

#include "data/core/sql_literals.h"

QStringList SqlRecordByKey(const QString& table, const QString& keyColumn, const QString& key, bool onlyCurrent)
{
    QStringList lines{QStringLiteral("SELECT * FROM ") + table,
                      QStringLiteral("WHERE ") + keyColumn + QStringLiteral(" = ") + sqlfString(key, true)};
    // Comes last, since it extends the WHERE line.
    if (onlyCurrent)
        lines << QStringLiteral("AND istArchiv = 0");
    return lines;
}
