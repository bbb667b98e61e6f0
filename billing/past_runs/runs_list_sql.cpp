/*
 * Builds the SQL text for the list of past runs, for the cases of one run and for clearing
 * correction marks; nothing is executed here. Both queries start from the same joined stages and
 * share the condition for a billed stage with a receipt number. A row of the runs query supplies
 * the IK number and run time with which the cases query is built.
 */
#include "billing/past_runs/runs_list_sql.h"

#include <algorithm>

#include "billing/cases/billed_stages_sql.h"
#include "billing/cases/case_data_sql.h"
#include "data/core/sql_literals.h"
#include "data/domain/user_locations.h"

namespace {
// Expects the stages under the alias a. A null receipt number and an empty one both count as
// missing.
QString BilledWithReceipt()
{
    return SqlStageIsBilled(QStringLiteral("a")) + QStringLiteral(" AND IFNULL(a.BN,\"\")<>\"\"");
}

// Begins with AND, so it can only be appended to a WHERE that already has a condition.
const QString kWithoutInvoiceNumber = QStringLiteral(" AND IFNULL(a.RN,\"\")=\"\"");

} // namespace

QString BuildRunsSql(const RunsListQuery& query)
{
    // From the stages (STRAIGHT_JOIN): left to itself the server went from the IKs through every
    // prescription of their locations to its stages.
    QString sql = QStringLiteral(
                      "SELECT STRAIGHT_JOIN i.IK_Nummer IKZ,MIN(i.IK_Modus) IKM,MIN(i.Beschreibung) IKB,a.AR_Datum ARD,"
                      "MIN(r.RezeptArtID) RID,MIN(s.Bezeichnung) Standort,COUNT(*) BNC,"
                      "IF(MIN(i.IK_Modus)&1,\"X\",\"\") EXT") +
                  SqlRunStagesFrom() +
                  QStringLiteral("LEFT JOIN tab_standorte s ON s.Standort_ID=a.Standort_ID WHERE ") +
                  BilledWithReceipt() + QStringLiteral(" AND a.AR_Datum>=") + sqlfDayStart(true, query.from) +
                  QStringLiteral(" AND a.AR_Datum<=") + sqlfDayEnd(true, query.to);
    // Applies to stages before grouping, so BNC counts only those still without a number: of 10
    // stages with 4 numbered, 6 are counted, and a fully numbered run disappears from the list.
    if (!query.anyRn)
        sql += kWithoutInvoiceNumber + QStringLiteral(" AND (i.IK_Modus&1)=0");
    sql +=
        SqlAndSeenLocations(QStringLiteral("a.Standort_ID"), LocationsSeen(query.admin, false, query.allowedLocations,
                                                                           EveryLocationFor::Administrators));
    return sql + QStringLiteral(" GROUP BY i.IK_Nummer,a.AR_Datum ORDER BY a.AR_Datum DESC,i.IK_Nummer");
}

// The inner query yields raw values, the outer one the texts. QAR counts the prescription's billed
// stages up to and including this run, so a third billing reads 3. TA for stage TA and 3EAR for
// any other. A value of 12345 cents gives 123.45 in QRW and the text 123,45 in Rezeptwert; a null
// value gives an empty text.
QString BuildCasesSql(const QString& ikNummer, const QDateTime& runTime, bool anyRn)
{
    QString sql =
        QStringLiteral("SELECT 0 SEL,a.Rezept_ID QRI,r.Kunden_ID QKI,a.Standort_ID QSI,a.RN QRN,a.BN QBN,"
                       "k.Familienname QNN,k.Vorname QVN,CONCAT(k.Familienname,\", \",k.Vorname) Kunde,"
                       "r.Ausstellungsdatum QAD,(SELECT COUNT(*) FROM tab_rezepte_ar c WHERE c.Rezept_ID=a.Rezept_ID "
                       "AND c.Standort_ID=a.Standort_ID AND ") +
        SqlStageIsBilled(QStringLiteral("c")) +
        QStringLiteral(" AND c.AR_Datum<=a.AR_Datum) QAR,a.Stufe,r.RezeptArtID QRA,a.AR_Bis,") +
        SqlStageValueInCents() +
        QStringLiteral(" QRWCent,a.EP/100 Einzelpreis,a.Zahlung_Am,a.Zahlung_Betrag/100 Zahlung_Betrag,"
                       "a.Zahlung_Betrag ZahlungCent,IF(a.Zahlung_Betrag IS NULL,1,0) isEmptyZahlungBetrag") +
        SqlRunStagesFrom() +
        QStringLiteral("LEFT JOIN tab_kundendaten_kvk k ON k.KVK_ID=r.KVK_ID AND k.StandortID=r.StandortID WHERE ") +
        BilledWithReceipt() + QStringLiteral(" AND i.IK_Nummer=") + sqlfString(ikNummer) +
        QStringLiteral(" AND a.AR_Datum=") + sqlfDateTime(true, runTime);
    if (!anyRn)
        sql += kWithoutInvoiceNumber;
    // The limit keeps the derived table from being merged: each case's value is summed once, not
    // once for every shown text that uses it.
    sql += QStringLiteral(" LIMIT 1000000000");
    // The shown texts of the grid and the reports, from the values above.
    return QStringLiteral("SELECT q.*,q.Kunde FullName,CONCAT(q.QAR,IF(q.Stufe=\"TA\",\". TA\",\"EAR\")) "
                          "AbrechnungsArt,CASE q.QRA WHEN 1 THEN \"Reha\" WHEN 2 THEN \"FkT\" ELSE \"INV!\" END "
                          "RezeptArt,ROUND(q.QRWCent/100,2) QRW,IF(q.QRWCent IS NULL,\"\",FORMAT(q.QRWCent/100,2,"
                          "\"de_DE\")) Rezeptwert,IF(q.ZahlungCent IS NULL,\"\",FORMAT(q.ZahlungCent/100,2,"
                          "\"de_DE\")) ShowZahlungBetrag FROM (") +
           sql + QStringLiteral(") q ORDER BY q.QBN,q.QNN,q.QVN");
}

// Splits the keys into batches: 120 prescriptions give statements of 50, 50 and 20 keys. An empty
// list gives no statement, so an UPDATE without a key never arises.
QStringList SqlClearCorrected(const std::vector<std::pair<QString, int>>& prescriptions)
{
    constexpr size_t batch = 50;
    QStringList statements;
    for (size_t first = 0; first < prescriptions.size(); first += batch) {
        QStringList keys;
        // The location belongs to the key, so the mark is cleared only for the prescription id at
        // that location. The upper bound stops the last batch at the end of the list.
        for (size_t i = first; i < std::min(prescriptions.size(), first + batch); ++i)
            keys << QStringLiteral("(Rezept_ID=") + sqlfString(prescriptions[i].first) +
                        QStringLiteral(" AND StandortID=") + sqlfInteger(prescriptions[i].second) + QLatin1Char(')');
        statements << QStringLiteral("UPDATE tab_rezepte SET korrigiert=0 WHERE ") + keys.join(QStringLiteral(" OR "));
    }
    return statements;
}
