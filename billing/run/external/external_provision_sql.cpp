#include "billing/run/external/external_provision_sql.h"

#include "data/core/sql_literals.h"

namespace {
QString ArsKeyValues(const ArsKey& key)
{
    return sqlfString(key.mandantId) + QLatin1Char(',') + sqlfString(key.rezeptId) + QLatin1Char(',') +
           sqlfInteger(key.standort) + QLatin1Char(',') + sqlfDateTime(true, key.providedAt);
}
} // namespace

QString ArsPrescriptionInsertSql(const ArsKey& key, const ArsPrescription& row)
{
    QStringList texts{row.billingIk,   row.receiptNumber, row.verordnetAm, row.genehmigtAm, row.genehmigtAm, QString(),
                      row.lastName,    row.firstName,     row.birthDate,   row.street,      row.postalCode,  row.city,
                      row.insuranceNo, row.status,        row.insurerIk,   row.doctorNo,    row.bsnr};
    QString values;
    for (const QString& text : texts)
        values += QLatin1Char(',') + sqlfString(text);
    return QStringLiteral("INSERT INTO tab_ars_verordnungen (Mandant_ID,Rezept_ID,Standort_ID,Bereitstellung_Datum,"
                          "Abrechnung_IK,Abrechnung_BN,VerordnetAm,GenehmigtAM,GenehmigtAZ,GenehmigtAP,Nachname,"
                          "Vorname,GebDatum,Strasse,PLZ,Ort,VersNr,VersStatus,VersKasse,ArztNr,ArztBSNR,"
                          "UnfallKennzeichen,VerordnungsArt,Indikation,TarifKennzeichen,RezeptGebuehr,Status,"
                          "Status_Datum,Abrechnung_Datum,Abrechnung_RN) VALUES (") +
           ArsKeyValues(key) + values + QStringLiteral(",\"\",\"\",\"\",") + sqlfString(row.tariffCode) +
           QStringLiteral(",0.0,1,") + sqlfString(key.providedAt.date().toString(Qt::ISODate)) +
           QStringLiteral(",NULL,NULL)");
}

QString ArsVisitInsertSql(const ArsKey& key, const ArsVisit& row)
{
    return QStringLiteral("INSERT INTO tab_ars_leistungen (Mandant_ID,Rezept_ID,Standort_ID,Bereitstellung_Datum,"
                          "LfdNr,Leistung_Datum,Leistung_PosNr,Bezeichnung,Menge,EinzelPreis) VALUES (") +
           ArsKeyValues(key) + QLatin1Char(',') + sqlfInteger(row.lfdNr) + QLatin1Char(',') +
           sqlfString(row.day.toString(Qt::ISODate)) + QLatin1Char(',') + sqlfString(row.position) + QLatin1Char(',') +
           sqlfString(row.description) + QStringLiteral(",\"1.00\",") + sqlfString(row.price) + QLatin1Char(')');
}
