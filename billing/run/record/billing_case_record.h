#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <span>

#include "billing/cases/billing_case.h"
#include "data/core/db_error.h"

class DbConnection;
class ServerLock;

// Numbers and closes the cases of a billing run on the run's own connection.

// The receipt-number base of a run: the n-th case gets base + n. It holds the server lock of the
// IK_ID for as long as it lives, because several IKs may share one IK_ID and so one series.
class ReceiptNumbers {
public:
    // Throws DataError "IK-ID nicht gefunden" for an IK missing from tab_iknummern,
    // "Fehler bei Erstellung der Belegnummer" for an IK_ID outside 0..99, and a text naming the
    // other billing run when another run holds the series. An IK_ID NULL is 0.
    ReceiptNumbers(DbConnection& db, const QString& billingIk, const QDateTime& runTime);
    ~ReceiptNumbers();

    qint64 base() const { return m_base; }
    int ikId() const { return m_ikId; }

private:
    std::unique_ptr<ServerLock> m_lock;
    qint64 m_base = 0;
    int m_ikId = 0;
};

// Closes the provided stage of the case into a billed one with receipt number n and, when not
// empty, invoice number rn, then copies the totals back into the prescription; all in one
// transaction (joining the caller's). providedAt: the stage's AR_Datum as the run read it before
// it made the case's output. Throws DataError "Die Verordnung konnte nicht aktualisiert werden"
// when no stage was closed (no stamp, no provided stage any more, or another provision) or the
// totals failed.
void CloseBillingCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime, qint64 n,
                      const QString& rn, int benutzerId, const QDateTime& providedAt);
// The same with the receipt number as it is stored (a placeholder that is no running number).
void CloseBillingCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime,
                      const QString& bn, const QString& rn, int benutzerId, const QDateTime& providedAt);
// What a run already read of a case, so that closing it costs one statement (and the totals while
// the legacy flag is on).
struct CaseClosingReads {
    QDate billedUntil;         // the greatest AR_Bis of the billed stages; invalid for none
    bool legacyTotals = false; // "opt_FixLegacyARFields", read once per run
    OutputVisits visits;       // what the output carried; no mark: the visits are counted at closing
};
// A case whose visits another desk changed after the output carried them (their mark differs): it
// stays provided, and nothing of it is stored as billed.
class VisitsChangedSinceOutput : public DataError {
public:
    VisitsChangedSinceOutput();
};
void CloseBillingCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime,
                      const QString& bn, const QString& rn, int benutzerId, const QDateTime& providedAt,
                      const CaseClosingReads& reads);
// One case of CloseBillingCases.
struct CaseClosing {
    QString rezeptId;
    int standort = 0;
    QString bn;
    QString rn;           // empty: none
    QDateTime providedAt; // as the run read it; invalid: none read, never closed
    OutputVisits visits;  // what the output carried; no mark: the visits are counted at closing
};
// Closes the cases as CloseBillingCase closes each, inside the caller's transaction, in two
// statements, and copies their totals back in two more (and two for the course assignments of the
// finished ones) while the legacy flag is on. `current` follows the case being worked on, so that
// the failure names it; a statement of the whole batch that fails names its first case. A case
// with a mark is closed with what its output carried, and only while its visits still give the
// mark: else VisitsChangedSinceOutput names it (`current`) and nothing of the batch is closed.
void CloseBillingCases(DbConnection& db, std::span<const CaseClosing> cases, const QDateTime& runTime,
                       bool legacyTotals, size_t& current);
// The message of a failed closing.
[[noreturn]] void RaiseUpdateFailed();
// "Ungültige Rezeptart".
[[noreturn]] void RaiseInvalidKind();
