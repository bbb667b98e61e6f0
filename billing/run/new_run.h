#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <span>

#include "billing/cases/billing_case.h"
#include "billing/run/billing_run.h"

// What closing one prepared case needs.
struct PreparedClosing {
    QString rn; // invoice number; empty: none
    // The stage's AR_Datum as the channel read it with the case's output; invalid: the one the run
    // read before it prepared the case's batch.
    QDateTime providedAt;
    // What the output carried of the case's visits; no mark: the closing counts them itself.
    OutputVisits visits;
};

// The cases a new run reads and closes together: a few statements per batch instead of some per
// case, while the batch's rows stay small in memory.
inline constexpr size_t kNewRunBatchSize = 500;

// The steps of a new run that closes its cases.
struct NewRunSteps {
    // After the run lock and the receipt numbers are taken, before the first case.
    std::function<void()> begin;
    // Before the cases of the next batch (up to batchSize, in run order) are prepared one by one:
    // reads what they need together. Optional.
    std::function<void(std::span<const BillingCase> batch)> prepareBatch;
    size_t batchSize = kNewRunBatchSize;
    // Makes the whole output of the case taken (receipt number n); nothing is in place yet.
    std::function<PreparedClosing(const BillingRun::TakenCase& taken, qint64 n)> prepareCase;
    // prepareCase reads each case's provision stamp with its output: the run reads none ahead.
    bool readsProvisions = false;
    // After the last case, before any is closed.
    std::function<void()> finish;
    // Puts the prepared files in place (inside the closing transaction); throws DataError.
    std::function<void()> putInPlace;
    // Takes them back when the transaction fails after all.
    std::function<void()> withdraw;
};

// A new run as every channel that closes cases makes it: under the run's server lock of the IK and
// with its receipt numbers, the output is prepared completely case by case, then every case is
// closed in one short transaction in which no question shows (two statements per batch, and two
// more for the totals while the legacy flag is on), and the files are put in place.
// A failure or an abort closes nothing and leaves no file. The failure text (with the key of the
// case) goes to the run's hints, and the exception is raised again.
void BillNewRun(BillingRun& run, const NewRunSteps& steps);
