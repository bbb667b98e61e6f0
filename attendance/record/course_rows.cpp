/*
 * Writes one course or series row by listing the dataset's data fields and letting the statement
 * builders make an INSERT or an UPDATE of what changed. An empty statement means there is nothing
 * to write, and both writers then leave the database alone.
 */
#include "attendance/record/course_rows.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/dataset/field.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/domain_sql.h"

namespace {

const QString kCourseTable = QStringLiteral("tab_kurse");
const QString kSeriesTable = QStringLiteral("tab_kurs_serien");

QStringList storedColumns(const Dataset& dataset, bool withShownTimes)
{
    QStringList columns;
    for (Field* field : dataset.fields()) {
        if (!field->isDataField())
            continue;
        // Beginn and Ende of a series are only shown; for a course they are stored, so
        // WriteCourseRow asks for them.
        if (!withShownTimes &&
            (field->fieldName() == QLatin1String("Beginn") || field->fieldName() == QLatin1String("Ende")))
            continue;
        columns << field->fieldName();
    }
    return columns;
}

QString currentText(const Dataset& row, const char* column)
{
    // This is the value the row has now, not the one it was read with, so Kurs_ID and Serien_ID
    // must stay unchanged while a stored row is edited.
    return sqlfString(row.fieldByName(QLatin1String(column)).asString(), true);
}

} // namespace

void WriteCourseRow(const Dataset& kurs, bool isNew)
{
    const QStringList columns = storedColumns(kurs, true);
    QString sql;
    if (isNew) {
        sql = BuildInsertSql(kCourseTable, &kurs, columns);
    } else {
        const QString set = BuildUpdateSql(kCourseTable, &kurs, columns);
        if (!set.isEmpty())
            sql = set + BuildKeyWhere(kwStandort_ID, &kurs) + QStringLiteral("AND Kurs_ID =") +
                  currentText(kurs, "Kurs_ID");
    }
    if (!sql.isEmpty())
        ExecSql(sql);
}

void WriteSeriesRow(const Dataset& serie, UpdateKind kind)
{
    QString sql;
    switch (kind) {
    case UpdateKind::Insert:
        sql = BuildInsertSql(kSeriesTable, &serie, storedColumns(serie, false));
        break;
    case UpdateKind::Modify: {
        const QString set = BuildUpdateSql(kSeriesTable, &serie, storedColumns(serie, false));
        if (!set.isEmpty()) {
            sql = set + BuildKeyWhere(kwStandort_ID, &serie) + QStringLiteral("AND Kurs_ID =") +
                  currentText(serie, "Kurs_ID") + QStringLiteral("AND Serien_ID =") + currentText(serie, "Serien_ID");
        }
        break;
    }
    // The statement stays empty, so a delete passes without effect.
    case UpdateKind::Delete:
        break;
    }
    if (!sql.isEmpty())
        ExecSql(sql);
}
