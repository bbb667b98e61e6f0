#include "billing/run/new_run.h"

#include <optional>

#include "billing/run/billing_run_sql.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/record/billing_case_record.h"
#include "data/core/db_connection.h"
#include "data/core/server_lock.h"
#include "data/domain/billing_receipts.h"
#include "data/session/global_db_values.h"

void BillNewRun(BillingRun& run, const NewRunSteps& steps)
{
    DbConnection& db = run.connection();
    const BillingRunData& data = run.data();
    QString caseKey; // of the case being worked on, for the failure text
    try {
        const ServerLock runLock(db, QStringLiteral("Abrechnungslauf") + data.billingIk, 0);
        if (!runLock.acquired())
            throw DataError(QString::fromUtf8(kBillingRunLockedText));
        const ReceiptNumbers numbers(db, data.billingIk, data.runTime);
        if (steps.begin)
            steps.begin();
        std::vector<PreparedClosing> closings;
        closings.reserve(data.cases.size());
        while (run.CaseIndex < run.caseCount()) {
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
        for (size_t i = 0; i < data.cases.size(); ++i) {
            const BillingCase& billed = data.cases[i];
            caseKey = BillingCaseKey(billed);
            const CaseClosingReads reads{db.scalar(LastBilledUntilSql(billed.rezeptId, billed.standort)).toDate(),
                                         legacyTotals};
            CloseBillingCase(db, billed.standort, billed.rezeptId, data.runTime,
                             FormatReceiptNumber(numbers.base() + qint64(i) + 1), closings[i].rn, data.benutzerId,
                             closings[i].providedAt, reads);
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
