/*
 * Builds and runs the INSERTs for new rows of a kind's prescription table and answers three small
 * lookups. Both insert functions fill two parallel lists, column names and finished SQL literals,
 * and hand them to insertRow, which pairs them by position. insertRow runs the INSERT and, for the
 * rehabilitation table, the upkeep of the visits' month rows in one transaction. The lookups for
 * IK and BSNR answer 0 or an empty text unless exactly one row matches, and InsertNewPrescription
 * leaves a column out for just these values.
 */
#include "prescriptions/record/new_prescriptions.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/format_mask.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/billing_state.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"
#include "shell/session/session_context.h"

namespace {

bool isDateColumn(const Field& field)
{
    return field.dataType() == FieldType::Date || field.dataType() == FieldType::DateTime;
}

// The row and, for a rehabilitation prescription, the visits' month rows its id may already have.
qint64 insertRow(const QString& table, const QStringList& columns, const QStringList& values, const QString& rezeptId,
                 int standort)
{
    // Both steps share this transaction, and commit is reached only after both have returned, so a
    // new row is not committed without its month rows.
    DbConnection& db = Session().connection();
    Transaction transaction(db);
    const qint64 inserted = db.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                       columns.join(u',') + QStringLiteral(") VALUES (") + values.join(u',') + u')');
    // The table name decides here, not the kind, because InsertPrescriptionCopy knows only the
    // table it writes to.
    if (table == PrescriptionTable(raRehasport))
        KeepPrescriptionInVisitMonths(db, rezeptId, standort);
    transaction.commit();
    return inserted;
}

} // namespace

int GetDefaultIKlfd(int rezeptArtId, int location)
{
    const SqlRows rows = Session().connection().select(
        QStringLiteral("SELECT IK_lfd FROM tab_iknummern WHERE 1 AND istAktiv = 1 AND RezeptArtID = ") +
        sqlfInteger(rezeptArtId) + QStringLiteral(" AND Standort_ID = ") + sqlfInteger(location));
    // Two active rows count as no answer, so an ambiguous IK is never picked by chance.
    return rows.rows.size() == 1 ? rows.value(0, QStringLiteral("IK_lfd")).toInt() : 0;
}

QString GetArztBSNR(const QString& arztId)
{
    const SqlRows rows = Session().connection().select(
        QStringLiteral("SELECT BSNR FROM tab_aerzte_bts WHERE 1 AND Arzt_ID = ") + sqlfString(arztId));
    return rows.rows.size() == 1 ? rows.value(0, QStringLiteral("BSNR")).toString() : QString();
}

int UsedVisits(const QString& rezeptId, int location)
{
    return Session()
        .connection()
        .scalar(QStringLiteral("SELECT COUNT(*) AS TN FROM tab_besuchsverlauf bv WHERE 1 AND StandortID = ") +
                sqlfInteger(location) + QStringLiteral(" AND RKV_ID = ") + sqlfString(rezeptId) +
                QStringLiteral(" AND ") + SqlUsedUnit())
        .toInt();
}

qint64 InsertNewPrescription(const NewPrescriptionRow& row)
{
    // The n-th value belongs to the n-th column; whoever adds a column here must add its literal
    // at the same place below. The creation column's name depends on the kind.
    QStringList columns{QStringLiteral("Rezept_ID"),        QStringLiteral("StandortID"),
                        QStringLiteral("RezeptArtID"),      QStringLiteral("Kunden_ID"),
                        QStringLiteral("Arzt_ID"),          CreationColumn(row.rezeptArtId),
                        QStringLiteral("Ausstellungsdatum")};
    QStringList values{sqlfString(row.rezeptId),
                       sqlfString(QString::number(row.standort)),
                       sqlfString(QString::number(row.rezeptArtId)),
                       sqlfString(row.kundenId),
                       sqlfString(row.arztId),
                       sqlfString(row.erfasst),
                       sqlfString(row.ausstellungsdatum.toString(QStringLiteral("yyyy-MM-dd")))};
    // A form version set for a kind that is not a rehabilitation kind is dropped silently.
    if (IsRehaKind(row.rezeptArtId) && row.formVersion > 0) {
        columns << QStringLiteral("FormVersion");
        values << sqlfString(QString::number(row.formVersion));
    }
    if (row.ikLfd > 0) {
        columns << QStringLiteral("IK_lfd");
        values << sqlfString(QString::number(row.ikLfd));
    }
    if (!row.bsnr.isEmpty()) {
        columns << QStringLiteral("BSNR");
        values << sqlfString(row.bsnr);
    }
    return insertRow(PrescriptionTable(row.rezeptArtId), columns, values, row.rezeptId, row.standort);
}

qint64 InsertPrescriptionCopy(const QString& table, const Dataset& copy)
{
    // What the source's visits and billing stages made of its row is none of the copy's.
    const QStringList kept = VisitSummaryColumns() + BillingStateColumns();
    QStringList columns;
    QStringList values;
    for (const Field* field : copy.fields()) {
        // Null fields are skipped so that the table's defaults apply to them. Fields that are no
        // data fields have no column to go to.
        if (!field->isDataField() || field->isNull() || kept.contains(field->fieldName(), Qt::CaseInsensitive))
            continue;
        columns << field->fieldName();
        // Dates and floats get their own literals. The float mask writes one to ten decimals, so 3
        // becomes 3.0, and the number goes into the statement unquoted.
        if (isDateColumn(*field))
            values << sqlfDate(true, field->asDate());
        else if (field->dataType() == FieldType::Float)
            values << FormatFloatMask(field->asFloat(), QStringLiteral("0.0#########"));
        else
            values << sqlfValue(*field, field->value());
    }
    // The id is read from the dataset and none is assigned here, so the caller must have put the
    // copy's own Rezept_ID and StandortID into it beforehand.
    return insertRow(table, columns, values, copy.fieldByName(QStringLiteral("Rezept_ID")).asString(),
                     copy.fieldByName(QStringLiteral("StandortID")).asInteger());
}
