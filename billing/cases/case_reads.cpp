/*
 * Reads billing cases ahead in batches and hands them out one at a time. EdlCaseReads::at answers
 * from the held batch or replaces it: a few statements cover all keys of the new batch,
 * RowsOfCases splits their rows by case, and a second round fetches provider names and offers for
 * cases with signed visits. Going through the run in ascending order gets the most from each
 * batch.
 */
#include "billing/cases/case_reads.h"

#include <algorithm>

#include "billing/cases/case_data_sql.h"

namespace {
using EdlCaseKey = std::pair<QString, int>;

// The rows of a statement over several cases by case, without the two key columns at its end.
struct RowsOfCases {
    explicit RowsOfCases(SqlRows all)
    {
        // Everything from this column on is cut off, so the key has to close the column list.
        const int keyId = all.columnIndex(QStringLiteral("CaseRezeptID"));
        const int keyStandort = all.columnIndex(QStringLiteral("CaseStandortID"));
        none.columns = all.columns.mid(0, keyId);
        for (QVariantList& row : all.rows) {
            // The key must be taken before the resize below removes it from the row.
            const EdlCaseKey key{row.value(keyId).toString(), row.value(keyStandort).toInt()};
            row.resize(keyId);
            auto [it, added] = byCase.try_emplace(key, none);
            it->second.rows.push_back(std::move(row));
        }
    }
    // A case without rows keeps the columns, as its own statement would give them.
    const SqlRows& of(const EdlCaseKey& key) const
    {
        const auto found = byCase.find(key);
        return found != byCase.end() ? found->second : none;
    }

    SqlRows none;
    std::map<EdlCaseKey, SqlRows> byCase;
};
} // namespace

// Connection and case list are held by reference and have to outlive this object. `batchSize` must
// be at least 1, or no key would be gathered in at().
EdlCaseReads::EdlCaseReads(DbConnection& db, const std::vector<BillingCase>& cases, bool signaturesOn, size_t batchSize)
    : m_db(db), m_cases(cases), m_signaturesOn(signaturesOn), m_batchSize(batchSize),
      m_nextBatchSize(std::min(batchSize, kSignedBatchSize))
{
}

const EdlCaseReads::Case& EdlCaseReads::at(size_t index)
{
    // An index past the end throws std::out_of_range. The returned reference holds only until a
    // call that reads a new batch.
    const BillingCase& wanted = m_cases.at(index);
    const EdlCaseKey key{wanted.rezeptId, wanted.standort};
    if (const auto held = m_batch.find(key); held != m_batch.end())
        return held->second;
    std::vector<EdlCaseKey> keys;
    for (size_t i = index; i < m_cases.size() && keys.size() < m_nextBatchSize; ++i) {
        const EdlCaseKey next{m_cases[i].rezeptId, m_cases[i].standort};
        // Repeated cases are taken once, since a double key would double their rows: A, A, B asks
        // for A and B.
        if (std::find(keys.begin(), keys.end(), next) == keys.end())
            keys.push_back(next);
    }
    // Stamp and mark come before the visits. A visit entered in between then makes the mark differ
    // at closing; read afterwards, the mark would include a visit the output lacks.
    const RowsOfCases provided(m_db.select(SqlProvidedAtOfCases(keys)));
    const RowsOfCases insured(m_db.select(SqlInsuredDataOfCases(keys)));
    const RowsOfCases visits(m_db.select(SqlCaseVisitsOfCases(keys, m_signaturesOn)));
    // Cleared only after the three reads, so an error in one of them leaves the old batch in
    // place.
    m_batch.clear();
    std::vector<EdlCaseKey> confirmed;
    for (const EdlCaseKey& k : keys) {
        // Two provided stages give no stamp: such a case is never closed.
        const SqlRows& stamp = provided.of(k);
        const bool one = stamp.rows.size() == 1;
        const QDateTime providedAt = one ? stamp.rows.front().value(0).toDateTime() : QDateTime();
        const QString mark = one ? stamp.rows.front().value(1).toString() : QString();
        const Case& read =
            m_batch.try_emplace(k, Case{insured.of(k), CaseVisitsOf(visits.of(k)), providedAt, mark, {}}).first->second;
        if (read.visits.signedCount > 0)
            confirmed.push_back(k);
    }
    // With the default sizes, one signed case in this batch makes the next 16 cases, none makes it
    // 250.
    m_nextBatchSize = confirmed.empty() ? m_batchSize : std::min(m_batchSize, kSignedBatchSize);
    if (!confirmed.empty()) {
        const RowsOfCases names(m_db.select(SqlProviderNamesOfCases(confirmed)));
        const RowsOfCases offers(m_db.select(SqlCertifiedOffersOfCases(confirmed)));
        for (const EdlCaseKey& k : confirmed) {
            const SqlRows& name = names.of(k);
            m_batch.at(k).confirmation = {name.isEmpty() ? QString() : name.rows.front().value(0).toString(),
                                          CertifiedOffersTextOf(offers.of(k))};
        }
    }
    return m_batch.at(key);
}

OutputVisits CarriedVisits(const EdlCaseReads::Case& read)
{
    return {read.visitsMark, read.visits.count, read.visits.grossTotal.cents()};
}
