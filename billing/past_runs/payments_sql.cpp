/*
 * Builds the query text behind the payments list: the billed stages of one invoice, picked by run
 * time, invoice number and IK number. The stage value, joins and billed condition come from shared
 * SQL helpers, and the three arguments enter through the literal helpers.
 */
#include "billing/past_runs/payments_sql.h"

#include "billing/cases/billed_stages_sql.h"
#include "billing/cases/case_data_sql.h"
#include "data/core/sql_literals.h"

QString SqlBuildPayments(const QString& ikNummer, const QDateTime& runTime, const QString& rn)
{
    // Cents become euros here, so 12345 reads as 123.45. A missing stage value counts as 0, but an
    // unpaid Zahlung_Betrag stays NULL and sets isEmptyZahlungBetrag to 1, which keeps it apart
    // from a payment of 0.00. Zahlung_Cent_Alt stays in cents.
    return QStringLiteral("SELECT 0 SEL,CONCAT(IFNULL(k.Familienname,\"\"),\", \",IFNULL(k.Vorname,\"\")) Kunde,"
                          "CAST(IFNULL(") +
           SqlStageValueInCents() +
           QStringLiteral(",0)/100 AS DECIMAL(12,2)) AR_Wert,a.Zahlung_Am,"
                          "CAST(a.Zahlung_Betrag/100 AS DECIMAL(12,2)) Zahlung_Betrag,"
                          "IF(a.Zahlung_Betrag IS NULL,1,0) isEmptyZahlungBetrag,a.BN,b.Bemerkung,a.Rezept_ID,"
                          "a.Standort_ID,a.AR_Bis AR_bis,a.Stufe,b.Bemerkung Bemerkung_Alt,a.Zahlung_Am Zahlung_Am_Alt,"
                          "a.Zahlung_Betrag Zahlung_Cent_Alt") +
           SqlRunStagesFrom() +
           QStringLiteral("LEFT JOIN tab_kundendaten_kvk k ON k.KVK_ID=r.KVK_ID AND k.StandortID=r.StandortID "
                          "LEFT JOIN tab_rezepte_ar_bemerkungen b ON b.Rezept_ID=a.Rezept_ID AND "
                          "b.Standort_ID=a.Standort_ID AND b.AR_Bis=a.AR_Bis AND b.Stufe=a.Stufe WHERE ") +
           SqlStageIsBilled(QStringLiteral("a")) + QStringLiteral(" AND a.AR_Datum=") + sqlfDateTime(true, runTime) +
           QStringLiteral(" AND a.RN=") + sqlfString(rn) + QStringLiteral(" AND i.IK_Nummer=") + sqlfString(ikNummer) +
           QStringLiteral(" ORDER BY Kunde");
}
