/*
 * Checks template numbers for duplicates and writes one row of the template dataset to
 * tab_hmk_vorlage. The flag columns are gathered into a list of groups first, because the table
 * keeps them together in the single value Leistungserbringer.
 */
#include "masterdata/record/template_record.h"

#include <QList>
#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/dataset/field.h"
#include "data/domain/remedies_catalogue.h"
#include "masterdata/record/templates_sql.h"

bool TemplateNumberTaken(DbConnection& db, const QString& positionsnummer, const QString& hmlId)
{
    // The template's own row is left out, so keeping its number is no conflict.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_hmk_vorlage WHERE Positionsnummer = ") +
                     sqlfString(positionsnummer) + QStringLiteral(" AND HML_ID <> ") + sqlfString(hmlId))
               .toInt() > 0;
}

void WriteTemplateRow(DbConnection& db, const Dataset& row, UpdateKind kind)
{
    QList<int> groups;
    bool groupsChanged = false;
    for (int group = 1; group <= kHmkGroupCount; ++group) {
        const Field& flag = row.fieldByName(TemplateGroupField(group));
        if (flag.asInteger() == 1)
            groups << group;
        // One changed flag is enough, since the groups can only be written together.
        groupsChanged = groupsChanged || (flag.hasNewValue() && !FieldValuesEqual(flag.oldValue(), flag.value()));
    }
    const QString id = row.fieldByName(QStringLiteral("HML_ID")).asString();
    // A new row is written with all its columns, whatever was changed.
    if (kind == UpdateKind::Insert) {
        db.execute(QStringLiteral("INSERT INTO tab_hmk_vorlage (HML_ID, Positionsnummer, Leistungsbezeichnung, "
                                  "Leistungserbringer)\r\nVALUES (") +
                   sqlfString(id) + QStringLiteral(", ") +
                   sqlfString(row.fieldByName(QStringLiteral("Positionsnummer")).asString()) + QStringLiteral(", ") +
                   sqlfString(row.fieldByName(QStringLiteral("Leistungsbezeichnung")).asString()) +
                   QStringLiteral(", ") + sqlfInteger(HmkGroupBits(groups)) + u')');
        return;
    }
    // Other kinds of update, such as a deletion, write nothing here.
    if (kind != UpdateKind::Modify)
        return;
    QStringList sets;
    for (const char* name : {"Positionsnummer", "Leistungsbezeichnung"}) {
        const Field& field = row.fieldByName(QLatin1String(name));
        // A field emptied to null is not written, so the stored value stays.
        if (field.hasNewValue() && !field.isNull() && !FieldValuesEqual(field.oldValue(), field.value()))
            sets << QLatin1String(name) + QStringLiteral(" = ") + sqlfString(field.asString());
    }
    // Uses the full list of groups, so unchanged flags keep their bits in the new value.
    if (groupsChanged)
        sets << QStringLiteral("Leistungserbringer = ") + sqlfInteger(HmkGroupBits(groups));
    // Without a change there is no statement, as an UPDATE with an empty SET list would be
    // invalid.
    if (!sets.isEmpty())
        db.execute(QStringLiteral("UPDATE tab_hmk_vorlage SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral("\r\nWHERE HML_ID = ") + sqlfString(id));
}
