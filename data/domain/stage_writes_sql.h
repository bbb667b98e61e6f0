#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>

// The statements that write billing stages, their payments and remarks, and the prescription's
// billing columns, for the writers of data/domain/check_ar.h: they run them only while the stages
// hold what was shown (WriteOnBilling, AttachBillingSignature).

// The prescriptions (id, location) locked by their keys, as LockPrescriptionOfStages does for one.
QString SqlLockPrescriptionsOfStages(std::span<const std::pair<QString, int>> prescriptions);
// Their provided stages, locked: Rezept_ID, Standort_ID, AR_ID, Stufe, AR_Datum, IK_lfd.
QString SqlLockedProvidedStages(std::span<const std::pair<QString, int>> prescriptions);
// The signature set in `column` (Signatur_ID_UEL or Signatur_ID_LEB) on the provided stages of
// these AR_IDs.
QString SqlAttachSignature(const QString& column, const QString& signaturId, std::span<const int> arIds);

// One billed stage in the payments of an invoice. A remark is kept under all but the run.
struct BilledStageKey {
    QString rezeptId;
    int standort = 0;
    QDate arBis;
    QString stufe;
    QDateTime arDatum; // the run
};

// The stage's remark: written new (an existing blank row takes the text), changed or removed.
QString SqlInsertStageRemark(const BilledStageKey& key, const QString& text, int benutzerId);
QString SqlUpdateStageRemark(const BilledStageKey& key, const QString& text, int benutzerId);
QString SqlDeleteStageRemark(const BilledStageKey& key);

// "Zahlung_Am=..." and "Zahlung_Betrag=..." (in cents); an invalid date or no amount writes NULL.
QString PaymentDateAssignment(const QDate& paidOn);
QString PaymentAmountAssignment(const std::optional<qint64>& cents);
// The payment columns of the stage of the run set by the assignments above.
QString SqlUpdateStagePayment(const BilledStageKey& key, const QStringList& assignments);

// The stage's payment (Zahlung_Am, Zahlung_Betrag in cents) and remark (Bemerkung, NULL without one)
// as stored, locked with the remark's key until the transaction ends; no row when the billed stage
// of the run is gone.
QString SqlLockedStagePayment(const BilledStageKey& key);

// The billed stage of the run back to provided: "bereitTA" for a partial, "bereitEA" for a final
// billing, its AR_Bis becoming AR_Datum again and the billing values cleared.
QString SqlResetRunStage(const QString& rezeptId, int standort, const QDateTime& runTime, bool final);
// The final stage of the run becomes a partial one.
QString SqlResetFinalStage(const QString& rezeptId, int standort, const QDateTime& runTime);
// The prescription is no longer finished.
QString SqlReopenPrescription(const QString& rezeptId, int standort);
