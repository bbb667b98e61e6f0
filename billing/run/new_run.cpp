#include "billing/run/new_run.h"

#include <algorithm>

#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/record/billing_case_record.h"
#include "data/core/db_connection.h"
#include "data/domain/billing_receipts.h"
#include "data/session/global_db_values.h"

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
        while (run.CaseIndex < run.caseCount()) {
            const auto index = static_cast<size_t>(run.CaseIndex);
            if (steps.prepareBatch && index % batchSize == 0) {
                caseKey = BillingCaseKey(cases[index]);
                steps.prepareBatch(cases.subspan(index, std::min(batchSize, cases.size() - index)));
            }
            const BillingRun::TakenCase taken = run.NextCase();
            caseKey = run.LastCaseKey();
            closings.push_back(steps.prepareCase(taken, numbers.base() + run.CaseIndex));
            run.StepProgress();
        }
        if (steps.finish)
            steps.finish();
        // Read once for the run, not once per case inside the closing transaction.
        const bool legacyTotals = TGlobalDbValues(&db).FixLegacyARFields();
        // No question shows from here on: the transaction stays short.
        Transaction transaction(db);
        std::vector<CaseClosing> batch;
        for (size_t first = 0; first < cases.size(); first += batchSize) {
            batch.clear();
            for (size_t i = first; i < std::min(first + batchSize, cases.size()); ++i)
                batch.push_back({cases[i].rezeptId, cases[i].standort,
                                 FormatReceiptNumber(numbers.base() + qint64(i) + 1), closings[i].rn,
                                 closings[i].providedAt});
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
