/*
 * Builds the SELECT for a prescription's editor row, writes the changed row back and answers small
 * questions about its visits and billing stages. SqlPrescriptionRow adds two columns that the
 * kind's table lacks, and UpdatePrescriptionRow has to filter them out again before it builds its
 * UPDATE. For rehabilitation kinds a changed customer or reha number is also carried into the
 * visits' month rows within the same transaction. The remaining functions each run one statement
 * by prescription id and location and keep nothing.
 */
#include "prescriptions/record/prescription_store.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field.h"
#include "data/dataset/statement_builders.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_records.h"
#include "data/session/money_data.h"
#include "shell/session/session_context.h"

namespace {

QString prescriptionStoreLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Columns of the row that are no column of the kind's table: the joined contract-doctor number
// and the computed end of the billed period.
bool IsJoinedPrescriptionColumn(const QString& name)
{
    // A column joined in SqlPrescriptionRow must be listed here as well, or the UPDATE could name
    // a column that the table does not have.
    return name.compare(QLatin1String("VertragsarztNr"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("AR_Bis"), Qt::CaseInsensitive) == 0;
}

// The visits' month rows carry these columns of the prescription.
bool MonthRowColumnChanged(const Dataset& rezept)
{
    for (const char* name : {"Kunden_ID", "RehaKatNr", "RehaPosNr"}) {
        const Field* field = rezept.findField(QLatin1String(name));
        // Setting a field to the value it already had does not count as a change, and a column
        // missing from the dataset is passed over.
        if (field && field->hasNewValue() && !FieldValuesEqual(field->oldValue(), field->value()))
            return true;
    }
    return false;
}

} // namespace

QStringList SqlPrescriptionRow(int rezeptArtId, const QString& kundenId, int standort, const QString& rezeptId,
                               bool geld)
{
    QStringList sql{QStringLiteral("SELECT md.VertragsarztNr")};
    // Both branches deliver a column AR_Bis of type DATE, so the row has this column for every
    // kind. For other kinds it is NULL.
    if (IsRehaKind(rezeptArtId))
        sql << QStringLiteral(",CAST((SELECT MAX(AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
                              "a.Standort_ID=r.StandortID AND Stufe IN(\"TA\",\"EA\")) AS DATE) AR_Bis");
    else
        sql << QStringLiteral(",CAST(NULL AS DATE) AR_Bis");
    const QString table = PrescriptionTable(rezeptArtId);
    // The comma continues the select list begun above. The LEFT JOIN keeps the prescription in the
    // result even when its doctor has no row in tab_aerzte; VertragsarztNr is then NULL.
    sql << QLatin1Char(',') + SqlReadableColumns(Session().connection(), table, QStringLiteral("r"), geld)
        << QStringLiteral("FROM ") + table + QStringLiteral(" r")
        << QStringLiteral("LEFT JOIN tab_aerzte md USING(Arzt_ID)") << QStringLiteral("WHERE 1")
        << QStringLiteral("AND Kunden_ID = ") + sqlfString(kundenId, true)
        << QStringLiteral("AND StandortID = ") + sqlfInteger(standort)
        << QStringLiteral("AND Rezept_ID = ") + sqlfString(rezeptId, true);
    return sql;
}

void UpdatePrescriptionRow(int rezeptArtId, const Dataset& rezept)
{
    QStringList columns;
    for (const Field* field : rezept.fields()) {
        if (field->isDataField() && !IsJoinedPrescriptionColumn(field->fieldName()))
            columns << field->fieldName();
    }
    // The statement comes without its WHERE, which is appended only where it is executed. Run
    // alone, it would change every row of the table.
    const QString update = BuildUpdateSql(PrescriptionTable(rezeptArtId), &rezept, columns);
    if (update.isEmpty())
        return;
    DbConnection& db = Session().connection();
    Transaction transaction(db);
    db.execute(update + BuildKeyWhere(kwRezept_ID | kwStandortID, &rezept));
    // The month rows are touched only when a column they carry has changed, and before the commit,
    // so that both tables change together.
    if (IsRehaKind(rezeptArtId) && MonthRowColumnChanged(rezept))
        KeepPrescriptionInVisitMonths(db, rezept.fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                      rezept.fieldByName(QStringLiteral("StandortID")).asInteger());
    transaction.commit();
}

bool PrescriptionFinished(int rezeptArtId, const QString& rezeptId, int standort)
{
    const QVariant fertig = Session().connection().scalar(
        prescriptionStoreLines({QStringLiteral("SELECT istFertig FROM ") + PrescriptionTable(rezeptArtId),
                                QStringLiteral("WHERE Rezept_ID = ") + sqlfString(rezeptId, true),
                                QStringLiteral("AND StandortID = ") + sqlfInteger(standort)}));
    // Only the value rfFertig counts as finished; NULL converts to 0.
    return fertig.toInt() == rfFertig;
}

// Writes straight to tab_rezepte, past the dataset and UpdatePrescriptionRow, and stores the text
// unchecked, so the caller is responsible for the format described at HeartGroupData.
void WriteHeartGroupText(const QString& rezeptId, int standort, const QString& text)
{
    ExecSql(prescriptionStoreLines({QStringLiteral("update tab_rezepte set"),
                                    QStringLiteral("HerzgruppenZusatzAngaben = ") + sqlfString(text),
                                    QStringLiteral("where StandortID = ") + sqlfInteger(standort),
                                    QStringLiteral("and Rezept_ID = ") + sqlfString(rezeptId)}));
}

// MAX over no rows is NULL, which becomes an invalid date. The condition is the one UsedVisits
// counts by, so both agree on which visits matter.
QDate LastUsedVisitDay(const QString& rezeptId, int standort)
{
    return Session()
        .connection()
        .scalar(prescriptionStoreLines({QStringLiteral("SELECT MAX(DATE(Datum)) FROM tab_besuchsverlauf"),
                                        QStringLiteral("WHERE RKV_ID = ") + sqlfString(rezeptId),
                                        QStringLiteral("AND StandortID = ") + sqlfInteger(standort),
                                        QStringLiteral("AND ") + SqlUsedUnit()}))
        .toDate();
}

QDate LastReadyForBillingDate(const QString& rezeptId, int standort)
{
    const QVariant latest = Session().connection().scalar(
        QStringLiteral("SELECT MAX(AR_Datum) d FROM tab_rezepte_ar WHERE Rezept_ID=") + sqlfString(rezeptId, true) +
        QStringLiteral(" AND Standort_ID=") + sqlfInteger(standort) + QStringLiteral(" AND Stufe LIKE \"bereit%\""));
    // The time of day is dropped, and NULL gives an invalid date.
    return latest.toDateTime().date();
}

RemedyVisitCounts ReadRemedyVisitCounts(const QString& rezeptId, int standort)
{
    // Each shift moves one bit of Leistung to the lowest place and masks it, so the sum counts the
    // visits with that bit set. A visit with Leistung 18 (bits 1 and 4) adds one to hm1 and one to
    // hausbesuch1. Unlike LastUsedVisitDay, this does not filter by SqlUsedUnit.
    const SqlRows rows = Session().connection().select(prescriptionStoreLines(
        {QStringLiteral("SELECT SUM(Leistung>>1&1) Count_HM1, SUM(Leistung>>2&1) Count_HM2,"),
         QStringLiteral("SUM(Leistung>>4&1) Count_Hausbesuch1, SUM(Leistung>>5&1) Count_Hausbesuch2"),
         QStringLiteral("FROM tab_besuchsverlauf"), QStringLiteral("WHERE RKV_ID = ") + sqlfString(rezeptId),
         QStringLiteral("AND StandortID = ") + sqlfInteger(standort)}));
    RemedyVisitCounts counts;
    // Without visits the sums are NULL and convert to 0.
    if (!rows.isEmpty()) {
        counts.hm1 = rows.value(0, QStringLiteral("Count_HM1")).toInt();
        counts.hm2 = rows.value(0, QStringLiteral("Count_HM2")).toInt();
        counts.hausbesuch1 = rows.value(0, QStringLiteral("Count_Hausbesuch1")).toInt();
        counts.hausbesuch2 = rows.value(0, QStringLiteral("Count_Hausbesuch2")).toInt();
    }
    return counts;
}
