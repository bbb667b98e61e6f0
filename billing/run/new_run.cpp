#include "billing/run/new_run.h"

#include <algorithm>
#include <map>
#include <utility>

#include "billing/run/billing_run_sql.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/record/billing_case_record.h"
#include "data/core/db_connection.h"
#include "data/domain/billing_receipts.h"
#include "data/session/global_db_values.h"

namespace {
// The AR_Datum of each case's provided stage; none (invalid) for a case with two.
std::map<std::pair<QString, int>, QDateTime> ProvidedStamps(DbConnection& db, std::span<const BillingCase> cases)
{
    std::map<std::pair<QString, int>, QDateTime> stamps;
    for (const QVariantList& row : db.select(SqlProvidedStamps(cases)).rows) {
        const auto [it, added] =
            stamps.try_emplace({row.value(0).toString(), row.value(1).toInt()}, row.value(2).toDateTime());
        if (!added)
            it->second = QDateTime();
    }
    return stamps;
}
} // namespace

void BillNewRun(BillingRun& run, const NewRunSteps& steps)
{
    DbConnection& db = run.connection();
    const size_t batchSize = std::max<size_t>(steps.batchSize, 1);
    const BillingRunData& data = run.data();
    QString caseKey; // of the case being worked on, for the failure text
    try {
        const BillingRunLock runLock(db, data.billingIk);
        const ReceiptNumbers numbers(db, data.billingIk, data.runTime);
        if (steps.begin)
            steps.begin();
        std::vector<PreparedClosing> closings;
        closings.reserve(data.cases.size());
        const std::span<const BillingCase> cases(data.cases);
        std::map<std::pair<QString, int>, QDateTime> stamps;
        while (run.CaseIndex < run.caseCount()) {
            const auto index = static_cast<size_t>(run.CaseIndex);
            if (index % batchSize == 0 || closings.empty()) {
                const std::span<const BillingCase> next =
                    cases.subspan(index, std::min(batchSize, cases.size() - index));
                caseKey = BillingCaseKey(cases[index]);
                // The provisions as they stand before the batch's output is read: a case provided
                // anew meanwhile is closed never (CloseBillingCases).
                if (!steps.readsProvisions)
                    stamps = ProvidedStamps(db, next);
                if (steps.prepareBatch)
                    steps.prepareBatch(next);
            }
            const BillingRun::TakenCase taken = run.NextCase();
            caseKey = run.LastCaseKey();
            PreparedClosing closing = steps.prepareCase(taken, numbers.base() + run.CaseIndex);
            if (!closing.providedAt.isValid())
                closing.providedAt = stamps[{cases[index].rezeptId, cases[index].standort}];
            closings.push_back(std::move(closing));
            run.StepProgress();
        }
        if (steps.finish)
            steps.finish();
        // Read once for the run, not once per case inside the closing transaction.
        const bool legacyTotals = TGlobalDbValues(&db).FixLegacyARFields();
        // No question shows from here on: the transaction stays short. It locks the cases'
        // prescriptions and their stages, no gap beside them (LockPrescriptionOfStages).
        Transaction transaction(db, TransactionReads::Committed);
        std::vector<CaseClosing> batch;
        for (size_t first = 0; first < cases.size(); first += batchSize) {
            batch.clear();
            for (size_t i = first; i < std::min(first + batchSize, cases.size()); ++i)
                batch.push_back({cases[i].rezeptId, cases[i].standort,
                                 FormatReceiptNumber(numbers.base() + qint64(i) + 1), closings[i].rn,
                                 closings[i].providedAt, closings[i].visits});
            size_t current = 0;
            try {
                CloseBillingCases(db, batch, data.runTime, legacyTotals, current);
            } catch (const DataError&) {
                caseKey = BillingCaseKey(cases[first + current]);
                throw;
            }
        }
        steps.putInPlace();
        try {
            transaction.commit();
        } catch (...) {
            if (steps.withdraw)
                steps.withdraw();
            throw;
        }
    } catch (const DataError& e) {
        run.AddFailureHint(e, caseKey);
        throw;
    }
}
