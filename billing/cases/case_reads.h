#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <utility>
#include <vector>

#include "billing/cases/billing_case.h"
#include "billing/cases/case_data.h"
#include "data/core/db_connection.h"

// What the confirmation reads of its case itself unless the channel read it for many cases at once.
struct ConfirmationReads {
    QString providerName; // SqlProviderName
    QString offers;       // CertifiedOffersText
};

// What the XML channels read of each case, read ahead for a batch of cases per statement: one
// statement a case made the run's time the server's round trips.
class EdlCaseReads {
public:
    struct Case {
        SqlRows insured; // InsuredDataSql of the case
        CaseVisits visits;
        // The provided stage's AR_Datum, read before the rest: the closing takes no other stage.
        QDateTime providedAt;
        QString visitsMark;             // SqlStageVisitsMark, read with the stamp
        ConfirmationReads confirmation; // read for the cases with a signed visit only
    };

    static constexpr size_t kBatchSize = 250;
    // Cases with signed visits bring their signatures' texts: a batch after one of them (and the
    // first) holds fewer cases, so the window does not wait long while it is read.
    static constexpr size_t kSignedBatchSize = 16;

    EdlCaseReads(DbConnection& db, const std::vector<BillingCase>& cases, bool signaturesOn,
                 size_t batchSize = kBatchSize);
    // The reads of the run's case at `index`; the batch from it on (up to batchSize cases) is read
    // when it is not held.
    const Case& at(size_t index);

private:
    DbConnection& m_db;
    const std::vector<BillingCase>& m_cases;
    bool m_signaturesOn;
    size_t m_batchSize;
    size_t m_nextBatchSize;
    std::map<std::pair<QString, int>, Case> m_batch;
};

// What an XML channel's output carries of the case read: every visit read, with its mark.
OutputVisits CarriedVisits(const EdlCaseReads::Case& read);
