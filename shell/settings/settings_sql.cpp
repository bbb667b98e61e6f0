/*
 * Builds the statements that read and update one systab_ini row. The read takes the location's
 * lowest Terminal_ID, the update names that terminal again.
 */
#include "shell/settings/settings_sql.h"

#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"

QStringList SqlConfigRow(int standortId)
{
    return {QStringLiteral("SELECT * FROM systab_ini"),
            QStringLiteral("WHERE Standort_ID=") + QString::number(standortId),
            QStringLiteral("ORDER BY Terminal_ID LIMIT 1")};
}

QString SqlConfigRowUpdate(const Dataset& row)
{
    QString sql = BuildUpdateSql(QStringLiteral("systab_ini"), &row, row.fieldNames());
    // Without a changed column no key is appended, so the caller can test for empty.
    if (!sql.isEmpty())
        sql += BuildKeyWhere(kwStandort_ID, &row) + QStringLiteral("AND Terminal_ID =") +
               sqlfField(row.fieldByName(QStringLiteral("Terminal_ID")));
    return sql;
}
