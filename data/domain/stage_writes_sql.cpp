/*
 * Builds the SQL text for locking, changing and resetting billing stages, with values written in
 * as literals; nothing is run here. The locking reads end in FOR UPDATE, so they hold their rows
 * only inside a transaction of the caller, which must also contain the writes that rely on them.
 * Remarks and payments find their row through one shared key condition, the two resets through
 * another built on the run's time.
 */
#include "data/domain/stage_writes_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"

namespace {

// "(Rezept_ID=… AND <location column>=…) OR …" of the prescriptions.
QString PrescriptionKeys(std::span<const std::pair<QString, int>> prescriptions, const QString& locationColumn)
{
    // An empty span would give "()", which is no valid condition, so callers need at least one
    // prescription.
    QStringList keys;
    for (const auto& [rezeptId, standort] : prescriptions)
        keys << QStringLiteral("(Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND ") + locationColumn +
                    QLatin1Char('=') + sqlfInteger(standort) + QLatin1Char(')');
    // The outer brackets keep the OR chain together when another condition is joined to it with
    // AND.
    return QLatin1Char('(') + keys.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Limits reads and writes to stages not yet billed: a stage that has become "TA" or "EA" meanwhile
// no longer matches.
const QString kProvidedStages = QStringLiteral("Stufe IN(\"bereitTA\",\"bereitEA\")");

// The column names carry no alias, so the condition fits both the remarks table and
// tab_rezepte_ar. It leaves out the run, which SqlUpdateStagePayment adds itself.
QString StageRemarkKey(const BilledStageKey& key)
{
    return QStringLiteral(" WHERE Rezept_ID=") + sqlfString(key.rezeptId) + QStringLiteral(" AND Standort_ID=") +
           sqlfInteger(key.standort) + QStringLiteral(" AND Stufe=") + sqlfString(key.stufe) +
           QStringLiteral(" AND AR_Bis=") + sqlfDate(true, key.arBis);
}

} // namespace

QString SqlLockPrescriptionsOfStages(std::span<const std::pair<QString, int>> prescriptions)
{
    // By the primary key: the rows alone are locked, never a gap beside them.
    return QStringLiteral("SELECT Rezept_ID,StandortID FROM tab_rezepte WHERE ") +
           PrescriptionKeys(prescriptions, QStringLiteral("StandortID")) + QStringLiteral(" FOR UPDATE");
}

// A prescription whose stages are all billed gives no row here.
QString SqlLockedProvidedStages(std::span<const std::pair<QString, int>> prescriptions)
{
    return QStringLiteral("SELECT Rezept_ID,Standort_ID,AR_ID,Stufe,AR_Datum,IK_lfd FROM tab_rezepte_ar WHERE ") +
           kProvidedStages + QStringLiteral(" AND ") + PrescriptionKeys(prescriptions, QStringLiteral("Standort_ID")) +
           QStringLiteral(" FOR UPDATE");
}

// The column goes into the text unquoted, so it must be a fixed column name. At least one AR_ID is
// needed, as "IN()" is a syntax error.
QString SqlAttachSignature(const QString& column, const QString& signaturId, std::span<const int> arIds)
{
    QStringList ids;
    for (const int arId : arIds)
        ids << sqlfInteger(arId);
    return QStringLiteral("UPDATE tab_rezepte_ar SET ") + column + QStringLiteral("=") + sqlfString(signaturId) +
           QStringLiteral(" WHERE ") + kProvidedStages + QStringLiteral(" AND AR_ID IN(") + ids.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

QString SqlInsertStageRemark(const BilledStageKey& key, const QString& text, int benutzerId)
{
    return QStringLiteral("INSERT INTO tab_rezepte_ar_bemerkungen (Rezept_ID,Standort_ID,AR_Bis,Stufe,Bemerkung,"
                          "Benutzer_ID) VALUES (") +
           sqlfString(key.rezeptId) + u',' + sqlfInteger(key.standort) + u',' + sqlfDate(true, key.arBis) + u',' +
           sqlfString(key.stufe) + u',' + sqlfString(text) + u',' + sqlfInteger(benutzerId) +
           QStringLiteral(") ON DUPLICATE KEY UPDATE Bemerkung=VALUES(Bemerkung),Benutzer_ID=VALUES(Benutzer_ID)");
}

// Changes an existing row only; without one, nothing is stored.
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

// Tests whether an amount is there, not its value: 0 cents writes 0, 1650 cents writes 1650.
QString PaymentAmountAssignment(const std::optional<qint64>& cents)
{
    return QStringLiteral("Zahlung_Betrag=") + (cents ? QString::number(*cents) : QStringLiteral("NULL"));
}

// Needs at least one assignment. With AR_Datum in the condition, a stage since reset or billed in
// another run stays untouched.
QString SqlUpdateStagePayment(const BilledStageKey& key, const QStringList& assignments)
{
    return QStringLiteral("UPDATE tab_rezepte_ar SET ") + assignments.join(QStringLiteral(", ")) + StageRemarkKey(key) +
           QStringLiteral(" AND AR_Datum=") + sqlfDateTime(true, key.arDatum);
}

QString SqlLockedStagePayment(const BilledStageKey& key)
{
    // Both tables have the key columns, so each needs its alias and StageRemarkKey cannot be used
    // here.
    return QStringLiteral("SELECT a.Zahlung_Am,a.Zahlung_Betrag,b.Bemerkung FROM tab_rezepte_ar a "
                          "LEFT JOIN tab_rezepte_ar_bemerkungen b ON b.Rezept_ID=a.Rezept_ID AND "
                          "b.Standort_ID=a.Standort_ID AND b.AR_Bis=a.AR_Bis AND b.Stufe=a.Stufe WHERE a.Rezept_ID=") +
           sqlfString(key.rezeptId) + QStringLiteral(" AND a.Standort_ID=") + sqlfInteger(key.standort) +
           QStringLiteral(" AND a.Stufe=") + sqlfString(key.stufe) + QStringLiteral(" AND a.AR_Bis=") +
           sqlfDate(true, key.arBis) + QStringLiteral(" AND a.AR_Datum=") + sqlfDateTime(true, key.arDatum) +
           QStringLiteral(" FOR UPDATE");
}

namespace {
// Ends in an open AND: the caller must append its condition on Stufe.
QString RunStageOf(const QString& rezeptId, int standort, const QDateTime& runTime)
{
    return QStringLiteral(" WHERE Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND AR_Datum=") + sqlfDateTime(true, runTime) +
           QStringLiteral(" AND ");
}
} // namespace

// The flag only picks the stage written; the condition accepts "TA" and "EA" alike. Afterwards
// AR_Datum no longer holds the run's time, so statements that look for the stage by its run must
// come before.
QString SqlResetRunStage(const QString& rezeptId, int standort, const QDateTime& runTime, bool final)
{
    // Assigned left to right: AR_Datum takes AR_Bis before AR_Bis is opened again.
    return QStringLiteral("UPDATE tab_rezepte_ar SET Stufe=") +
           sqlfString(final ? QStringLiteral("bereitEA") : QStringLiteral("bereitTA")) +
           QStringLiteral(",AR_Datum=AR_Bis,AR_Bis=\"2999-12-31\",ATN=NULL,EP=NULL,BN=NULL,RN=NULL") +
           RunStageOf(rezeptId, standort, runTime) + QStringLiteral("tab_rezepte_ar.Stufe IN(\"TA\",\"EA\")");
}

// Changes Stufe alone, so the stage keeps its run and billing values and can still be found by
// them.
QString SqlResetFinalStage(const QString& rezeptId, int standort, const QDateTime& runTime)
{
    return QStringLiteral("UPDATE tab_rezepte_ar SET Stufe=\"TA\"") + RunStageOf(rezeptId, standort, runTime) +
           QStringLiteral("Stufe=\"EA\"");
}

QString SqlReopenPrescription(const QString& rezeptId, int standort)
{
    // The location column is StandortID in this table, but Standort_ID in the stage tables.
    return QStringLiteral("UPDATE tab_rezepte SET istFertig=0 WHERE Rezept_ID=") + sqlfString(rezeptId) +
           QStringLiteral(" AND StandortID=") + sqlfInteger(standort);
}
