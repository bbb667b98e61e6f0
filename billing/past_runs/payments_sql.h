#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One billed stage in the payments of an invoice. A remark is kept under all but the run.
struct BilledStageKey {
    QString rezeptId;
    int standort = 0;
    QDate arBis;
    QString stufe;
    QDateTime arDatum; // the run
};

// The billed stages of one invoice of a run, with their value AR_Wert (euros), payment, remark and
// key, and the payment and remark as read (the *_Alt columns) to tell what changed.
QString SqlBuildPayments(const QString& ikNummer, const QDateTime& runTime, const QString& rn);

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
