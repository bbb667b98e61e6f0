#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "billing/cases/billing_case.h"
#include "data/core/db_error.h"
#include "data/core/server_lock.h"

class DbConnection;

// The user stopped the run; shown as it stands, never in a message box.
class RunAborted : public DataError {
public:
    RunAborted() : DataError(QStringLiteral("*** Abbruch durch Benutzer ***")) {}
};

// What the caller of a run gives it.
struct BillingRunData {
    QString billingIk; // 9 characters (SetBillingIK)
    int runKind = 0;   // RezeptArtID of every case: 1 or 2
    int ikModus = 0;   // IK_Modus of the IK; -1 for a re-export
    QDateTime runTime; // AR_Datum of every case closed; a re-export's past run
    QDate billingDate; // the list's end date; a re-export's day
    std::vector<BillingCase> cases;
    QString exportFolder;
    int benutzerId = 0;
    int scannedCaseCount = 0; // cases with a scanned prescription (PDF)
};
// The first 9 characters of the trimmed text.
QString BillingIkOf(const QString& text);

// The state of one run, shared by its channels: the cases taken so far and the hooks of the
// dialog that shows it. The connection is the run's own.
class BillingRun {
public:
    BillingRun(DbConnection& db, BillingRunData data);

    DbConnection& connection() const { return *m_db; }
    const BillingRunData& data() const { return m_data; }
    int caseCount() const { return static_cast<int>(m_data.cases.size()); }
    // Cases taken so far; -1 while no run goes on.
    int CaseIndex = -1;

    // False for an empty case list, no billing date, a kind other than 1 and 2 or an empty IK.
    bool HasValidData() const;

    struct TakenCase {
        QString rezeptId;
        int standort = 0;
        QString code10;
    };
    // The case at CaseIndex with its PrescriptionCode10; advances CaseIndex.
    TakenCase NextCase();
    // The key of the last case taken; empty before the first.
    QString LastCaseKey() const;

    // Cases that reached their output (billed, or written again by a re-export): the end of the
    // run shows how many went and which did not.
    void MarkLastCaseDone();
    void MarkAllCasesDone();
    int DoneCount() const;
    // The keys of the cases that did not go, in run order.
    QStringList CasesNotDone() const;

    // After each case: the dialog shows the progress, lets events run and asks about an abort
    // requested meanwhile (throwing RunAborted on Yes).
    std::function<void()> stepProgress;
    // The output file's name behind the caption (empty: none).
    std::function<void(const QString&)> setSubCaption;
    // A text for the hint memo.
    std::function<void(const QString&)> addHint;
    // Empties the hint memo.
    std::function<void()> clearHints;
    // The sound of a finished file.
    std::function<void()> jingle;
    // After an invoice-printing run: where the user goes on to print (BillingRunFollowUp).
    std::function<void(const QDateTime&)> showInvoicePrint;
    // After a data-centre transfer: where the user goes on to print the receipt numbers.
    std::function<void(const QDateTime&)> showReceiptPrint;

    void StepProgress() const;
    void SetSubCaption(const QString& text) const;
    void AddHint(const QString& text) const;
    // A channel's failure: clears the sub-caption and adds the abort's text, or "Fehler bei der
    // Bearbeitung" with the key of the case being worked on (if any) and the failure's text.
    void AddFailureHint(const DataError& failure, const QString& caseKey) const;

private:
    DbConnection* m_db;
    BillingRunData m_data;
    std::vector<bool> m_done;
};

// The run lock's refusal.
inline constexpr const char* kBillingRunLockedText = "Für das gewählte IK kann zur Zeit nicht abgerechnet werden.";

// The server lock of an IK's billing for the whole run; refused with kBillingRunLockedText while
// another workstation bills the IK.
class BillingRunLock {
public:
    BillingRunLock(DbConnection& db, const QString& billingIk);

private:
    ServerLock m_lock;
};
