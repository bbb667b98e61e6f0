/*
 * Composes the texts of the provision's one query and two inserts without running them.
 * ProvideExternalCase runs the query, turns its rows into ArsPrescription and ArsVisit values and
 * passes these back for the inserts. Both inserts take their leading columns from ArsKeyValues, so
 * a case's prescription and visits carry the same key.
 */
#include "billing/run/external/external_provision_sql.h"

#include "billing/cases/case_data_sql.h"
#include "data/core/sql_literals.h"
#include "data/domain/rehab_fees.h"

namespace {
// The order must match the first four columns of both inserts. No comma stands at the end, so
// whatever follows brings its own.
QString ArsKeyValues(const ArsKey& key)
{
    return sqlfString(key.mandantId) + QLatin1Char(',') + sqlfString(key.rezeptId) + QLatin1Char(',') +
           sqlfInteger(key.standort) + QLatin1Char(',') + sqlfDateTime(true, key.providedAt);
}
} // namespace

QString SqlExternalCase(const QString& rezeptId, int standort)
{
    const QString dayAfterBilled = QStringLiteral("x.BilledUntil+INTERVAL 1 DAY");
    // GREATEST is NULL as soon as one argument is, and COALESCE then takes whichever date exists.
    // Issued 2024-03-01 and billed until 2024-03-31 gives 2024-04-01; never billed gives
    // 2024-03-01; without an issue date it is 2024-04-01 again. With neither, the date of 1899
    // stands in as a lower bound.
    const QString firstDay = QStringLiteral("COALESCE(GREATEST(r.Ausstellungsdatum,%1),r.Ausstellungsdatum,%1,"
                                            "DATE\"1899-12-31\")")
                                 .arg(dayAfterBilled);
    // The visit conditions belong in the ON clause: in the WHERE they would drop a case without
    // visits, and the caller could not tell it from a missing case. The subquery x is an aggregate
    // without grouping, so it gives exactly one row, with BilledUntil NULL for a case never
    // billed, and its join loses nothing. Verlauf_ID settles the order of visits with the same
    // Datum, and with it their running numbers.
    return QStringLiteral("SELECT a.AR_Datum,r.RezeptArtID,r.Ausstellungsdatum,r.GueltigAb,r.RehaPosNr,r.RehaKatNr,"
                          "r.BSNR,i.IK_Nummer IK,d.VertragsArztNr VertragsarztNr,") +
           InsuranceCardColumns(QStringLiteral("k")) + QStringLiteral(",x.BilledUntil,") +
           SqlStageVisitsMark(QStringLiteral("a.Rezept_ID"), QStringLiteral("a.Standort_ID"),
                              QStringLiteral("a.AR_Datum")) +
           QStringLiteral(" VisitsMark,v.Datum VisitDay,h.WertInCent,h.Bezeichnung FROM tab_rezepte_ar a JOIN "
                          "tab_rezepte r ON r.Rezept_ID=a.Rezept_ID AND r.StandortID=a.Standort_ID LEFT JOIN "
                          "tab_aerzte d ON d.Arzt_ID=r.Arzt_ID LEFT JOIN tab_iknummern i ON i.IK_lfd=r.IK_lfd AND "
                          "i.Standort_ID=r.StandortID LEFT JOIN tab_kundendaten_kvk k ON k.KVK_ID=r.KVK_ID AND "
                          "k.StandortID=a.Standort_ID JOIN (SELECT MAX(b.AR_Bis) BilledUntil FROM tab_rezepte_ar b "
                          "WHERE b.Rezept_ID=") +
           sqlfString(rezeptId) + QStringLiteral(" AND b.Standort_ID=") + sqlfInteger(standort) +
           QStringLiteral(" AND ") + SqlStageIsBilled(QStringLiteral("b")) +
           QStringLiteral(") x LEFT JOIN tab_besuchsverlauf v ON v.RKV_ID=a.Rezept_ID AND v.StandortID=a.Standort_ID "
                          "AND (v.Leistung&2)<>0 AND v.Datum>=") +
           firstDay +
           QStringLiteral(" AND v.Datum<=CONCAT(DATE(a.AR_Datum),\" 23:59:59\") LEFT JOIN tab_hmk_rehakatalog h ON "
                          "h.RehaKatNr=r.RehaKatNr AND h.RehaPosNr=r.RehaPosNr AND ") +
           SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)")) +
           PreparedCaseCondition(rezeptId, standort) + QStringLiteral(" ORDER BY v.Datum,v.Verlauf_ID");
}

QString SqlArsPrescriptionInsert(const ArsKey& key, const ArsPrescription& row)
{
    // These 17 texts fill the columns from Abrechnung_IK to ArztBSNR in exactly this order. The
    // approval date goes in twice, for GenehmigtAM and GenehmigtAZ, and the empty text after it is
    // GenehmigtAP.
    QStringList texts{row.billingIk,   row.receiptNumber, row.verordnetAm, row.genehmigtAm, row.genehmigtAm, QString(),
                      row.lastName,    row.firstName,     row.birthDate,   row.street,      row.postalCode,  row.city,
                      row.insuranceNo, row.status,        row.insurerIk,   row.doctorNo,    row.bsnr};
    QString values;
    for (const QString& text : texts)
        values += QLatin1Char(',') + sqlfString(text);
    // After the texts come fixed values: three empty texts, then behind the tariff code a fee of
    // 0.0, status 1 with the run's day, and NULL for billing date and invoice number.
    return QStringLiteral("INSERT INTO tab_ars_verordnungen (Mandant_ID,Rezept_ID,Standort_ID,Bereitstellung_Datum,"
                          "Abrechnung_IK,Abrechnung_BN,VerordnetAm,GenehmigtAM,GenehmigtAZ,GenehmigtAP,Nachname,"
                          "Vorname,GebDatum,Strasse,PLZ,Ort,VersNr,VersStatus,VersKasse,ArztNr,ArztBSNR,"
                          "UnfallKennzeichen,VerordnungsArt,Indikation,TarifKennzeichen,RezeptGebuehr,Status,"
                          "Status_Datum,Abrechnung_Datum,Abrechnung_RN) VALUES (") +
           ArsKeyValues(key) + values + QStringLiteral(",\"\",\"\",\"\",") + sqlfString(row.tariffCode) +
           QStringLiteral(",0.0,1,") + sqlfString(key.providedAt.date().toString(Qt::ISODate)) +
           QStringLiteral(",NULL,NULL)");
}

QString SqlArsVisitsInsert(const ArsKey& key, std::span<const ArsVisit> rows)
{
    QString sql =
        QStringLiteral("INSERT INTO tab_ars_leistungen (Mandant_ID,Rezept_ID,Standort_ID,Bereitstellung_Datum,"
                       "LfdNr,Leistung_Datum,Leistung_PosNr,Bezeichnung,Menge,EinzelPreis) VALUES ");
    const QString keyValues = ArsKeyValues(key);
    for (const ArsVisit& row : rows) {
        // The first row is recognised by its address, which works only while the loop takes the
        // rows by reference. With copies the list would start with a comma.
        if (&row != rows.data())
            sql += QLatin1Char(',');
        sql += QLatin1Char('(') + keyValues + QLatin1Char(',') + sqlfInteger(row.lfdNr) + QLatin1Char(',') +
               sqlfString(row.day.toString(Qt::ISODate)) + QLatin1Char(',') + sqlfString(row.position) +
               QLatin1Char(',') + sqlfString(row.description) + QStringLiteral(",\"1.00\",") + sqlfString(row.price) +
               QLatin1Char(')');
    }
    return sql;
}
