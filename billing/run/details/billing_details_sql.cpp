/*
 * Builds the query that counts the billable visits of each selected case per fee row. Each visit
 * is joined to the fee valid on its own day, so a price change within a stage splits the case into
 * two rows.
 */
#include "billing/run/details/billing_details_sql.h"

#include "billing/cases/case_data_sql.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"

// The visits start after the last billed day, or on the issue date when nothing was billed: issued
// on 1 March, the bound is one second before that day, so a visit at midnight still counts. They
// end with the day of AR_Datum or an earlier cancellation. The AR text is "EA" for a final stage,
// else the number of the case's stages: two billed and one provided give "3.AR". Customer and
// location are left joins, so a missing row there doesn't lose the case.
QString SqlBillingDetails(const std::vector<std::pair<QString, int>>& cases)
{
    return QStringLiteral(
               "SELECT STRAIGHT_JOIN r.Rezept_ID,r.StandortID,r.Kunden_ID,r.Ausstellungsdatum,h.GueltigAb gueltigAb,"
               "CONCAT(k.Name_2,\", \",k.Name_1) Kunde,s.Bezeichnung Standort,h.WertInCent,COUNT(*) TN,"
               "IF(a.Stufe=\"bereitEA\",\"EA\",CONCAT((SELECT COUNT(*) FROM tab_rezepte_ar c WHERE "
               "c.Rezept_ID=r.Rezept_ID AND c.Standort_ID=r.StandortID AND c.Stufe IN(\"bereitTA\",\"bereitEA\","
               "\"TA\",\"EA\")),\".AR\")) AR FROM (") +
           SelectedCasesTable(cases) +
           QStringLiteral(
               ") sel JOIN tab_rezepte r ON r.Rezept_ID=sel.Rezept_ID AND r.StandortID=sel.StandortID JOIN "
               "tab_rezepte_ar a ON a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID LEFT JOIN tab_kunden k ON "
               "k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID LEFT JOIN tab_standorte s ON "
               "s.Standort_ID=r.StandortID JOIN tab_besuchsverlauf v ON v.RKV_ID=r.Rezept_ID AND "
               "v.StandortID=r.StandortID JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND "
               "h.RehaPosNr=r.RehaPosNr AND ") +
           SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)")) + QStringLiteral(" WHERE ") +
           SqlStageIsProvided(QStringLiteral("a")) + QStringLiteral(" AND ") + SqlUsedUnit(QStringLiteral("v")) +
           QStringLiteral(" AND v.Datum>IFNULL(CONCAT(") + SqlLastBilledUntil(QStringLiteral("a")) +
           QStringLiteral(",\" 23:59:59\"),r.Ausstellungsdatum-INTERVAL 1 SECOND) AND v.Datum<=CONCAT(LEAST("
                          "IFNULL(r.AbgebrochenAm,\"2999-12-31\"),DATE(a.AR_Datum)),\" 23:59:59\") GROUP BY "
                          "r.Rezept_ID,r.StandortID,h.GueltigAb ORDER BY Kunde,r.Rezept_ID,r.StandortID,h.GueltigAb");
}
