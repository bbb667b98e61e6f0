#include "billing/past_runs/payments_sql.h"

#include "billing/cases/billed_stages_sql.h"
#include "billing/cases/case_data_sql.h"
#include "data/core/sql_literals.h"

namespace {
QString StageRemarkKey(const BilledStageKey& key)
{
    return QStringLiteral(" WHERE Rezept_ID=") + sqlfString(key.rezeptId) + QStringLiteral(" AND Standort_ID=") +
           sqlfInteger(key.standort) + QStringLiteral(" AND Stufe=") + sqlfString(key.stufe) +
           QStringLiteral(" AND AR_Bis=") + sqlfDate(true, key.arBis);
}
} // namespace

QString SqlBuildPayments(const QString& ikNummer, const QDateTime& runTime, const QString& rn)
{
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

QString SqlInsertStageRemark(const BilledStageKey& key, const QString& text, int benutzerId)
{
    return QStringLiteral("INSERT INTO tab_rezepte_ar_bemerkungen (Rezept_ID,Standort_ID,AR_Bis,Stufe,Bemerkung,"
                          "Benutzer_ID) VALUES (") +
           sqlfString(key.rezeptId) + u',' + sqlfInteger(key.standort) + u',' + sqlfDate(true, key.arBis) + u',' +
           sqlfString(key.stufe) + u',' + sqlfString(text) + u',' + sqlfInteger(benutzerId) +
           QStringLiteral(") ON DUPLICATE KEY UPDATE Bemerkung=VALUES(Bemerkung),Benutzer_ID=VALUES(Benutzer_ID)");
}

QString SqlUpdateStageRemark(const BilledStageKey& key, const QString& text, int benutzerId)
{
    return QStringLiteral("UPDATE tab_rezepte_ar_bemerkungen SET Bemerkung=") + sqlfString(text) +
           QStringLiteral(",Benutzer_ID=") + sqlfInteger(benutzerId) + StageRemarkKey(key);
}

QString SqlDeleteStageRemark(const BilledStageKey& key)
{
    return QStringLiteral("DELETE FROM tab_rezepte_ar_bemerkungen") + StageRemarkKey(key);
}

QString PaymentDateAssignment(const QDate& paidOn)
{
    return QStringLiteral("Zahlung_Am=") + (paidOn.isValid() ? sqlfDate(true, paidOn) : QStringLiteral("NULL"));
}

QString PaymentAmountAssignment(const std::optional<qint64>& cents)
{
    return QStringLiteral("Zahlung_Betrag=") + (cents ? QString::number(*cents) : QStringLiteral("NULL"));
}

QString SqlUpdateStagePayment(const BilledStageKey& key, const QStringList& assignments)
{
    return QStringLiteral("UPDATE tab_rezepte_ar SET ") + assignments.join(QStringLiteral(", ")) + StageRemarkKey(key) +
           QStringLiteral(" AND AR_Datum=") + sqlfDateTime(true, key.arDatum);
}

QString SqlLockedStagePayment(const BilledStageKey& key)
{
    return QStringLiteral("SELECT a.Zahlung_Am,a.Zahlung_Betrag,b.Bemerkung FROM tab_rezepte_ar a "
                          "LEFT JOIN tab_rezepte_ar_bemerkungen b ON b.Rezept_ID=a.Rezept_ID AND "
                          "b.Standort_ID=a.Standort_ID AND b.AR_Bis=a.AR_Bis AND b.Stufe=a.Stufe WHERE a.Rezept_ID=") +
           sqlfString(key.rezeptId) + QStringLiteral(" AND a.Standort_ID=") + sqlfInteger(key.standort) +
           QStringLiteral(" AND a.Stufe=") + sqlfString(key.stufe) + QStringLiteral(" AND a.AR_Bis=") +
           sqlfDate(true, key.arBis) + QStringLiteral(" AND a.AR_Datum=") + sqlfDateTime(true, key.arDatum) +
           QStringLiteral(" FOR UPDATE");
}
