#include "billing/run/record/billing_case_record.h"

#include <QMultiHash>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "billing/run/billing_run.h"
#include "billing/run/billing_run_sql.h"
#include "data/core/db_connection.h"
#include "data/core/server_lock.h"
#include "data/domain/billing_receipts.h"
#include "data/domain/billing_state.h"
#include "data/domain/check_ar.h"
#include "data/domain/course_assignment_trim.h"

ReceiptNumbers::ReceiptNumbers(DbConnection& db, const QString& billingIk, const QDateTime& runTime)
{
    const SqlRows rows = db.select(SqlIkIdOfBillingIk(billingIk));
    if (rows.isEmpty())
        throw DataError(QStringLiteral("IK-ID nicht gefunden"));
    const QVariant ikId = rows.rows[0].value(0);
    bool ok = true;
    // No IK_ID: the series of IK_ID 0, so that a run goes on where the last one stopped.
    m_ikId = ikId.isNull() ? 0 : ikId.toString().toInt(&ok);
    if (!ok || m_ikId < 0 || m_ikId > 99)
        throw DataError(QStringLiteral("Fehler bei Erstellung der Belegnummer"));
    m_lock = std::make_unique<ServerLock>(db, QStringLiteral("Belegnummern%1").arg(m_ikId), 0);
    // Held by a run of another IK with the same IK_ID: that run, not a fault, keeps this one out.
    if (!m_lock->acquired())
        throw DataError(QStringLiteral("Zur Zeit läuft eine andere Abrechnung dieses IK (IK-ID %1). Bitte versuchen "
                                       "Sie es später noch einmal.")
                            .arg(m_ikId));
    const qint64 candidate = qint64(m_ikId) * 1000000;
    const qint64 highest = db.scalar(SqlHighestReceiptNumber(m_ikId, runTime.date().year())).toLongLong();
    m_base = std::max(candidate, highest);
}

ReceiptNumbers::~ReceiptNumbers() = default;

void RaiseUpdateFailed()
{
    throw DataError(QStringLiteral("Die Verordnung konnte nicht aktualisiert werden"));
}

void RaiseInvalidKind()
{
    throw DataError(QStringLiteral("Ungültige Rezeptart"));
}

VisitsChangedSinceOutput::VisitsChangedSinceOutput()
    : DataError(QStringLiteral("Die Besuche der Verordnung wurden an einem anderen Arbeitsplatz geändert, nachdem "
                               "die Abrechnungsdaten erstellt wurden: sie wurde nicht abgerechnet und bleibt "
                               "bereitgestellt."))
{
}

namespace {
// The cases among `cases` whose provided stage is still the one the run read, in their order.
std::vector<size_t> StillProvided(DbConnection& db, std::span<const BillingCase> cases,
                                  std::span<const QDateTime> providedAt)
{
    std::map<std::pair<QString, int>, QDateTime> stamps;
    for (const QVariantList& row : db.select(SqlProvidedStamps(cases)).rows)
        stamps[{row.value(0).toString(), row.value(1).toInt()}] = row.value(2).toDateTime();
    std::vector<size_t> still;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto it = stamps.find({cases[i].rezeptId, cases[i].standort});
        if (it != stamps.end() && it->second == providedAt[i])
            still.push_back(i);
    }
    return still;
}
} // namespace

void CloseBillingCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime, qint64 n,
                      const QString& rn, int benutzerId, const QDateTime& providedAt)
{
    CloseBillingCase(db, standort, rezeptId, runTime, FormatReceiptNumber(n), rn, benutzerId, providedAt);
}

namespace {
// legacyTotals unset: read the flag.
void CloseCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime, const QString& bn,
               const QString& rn, int benutzerId, const QDateTime& providedAt, const QDate& prevEnd,
               std::optional<bool> legacyTotals, const OutputVisits& visits = {})
{
    // Only the stage the output was made from: without its stamp nothing is closed.
    if (!providedAt.isValid())
        RaiseUpdateFailed();
    Transaction transaction(db, TransactionReads::Committed);
    // The prescription's row before its stages, as every writer of stages takes them: a desk that
    // holds the row and goes on to the stages meets no deadlock with this closing.
    if (!LockPrescriptionOfStages(db, rezeptId, standort))
        RaiseUpdateFailed();
    qint64 closed = 0;
    try {
        closed = db.execute(SqlCloseBillingCase(rezeptId, standort, runTime, bn, rn, prevEnd, providedAt, visits));
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw;
        RaiseUpdateFailed();
    }
    if (closed != 1 && !visits.mark.isEmpty()) {
        const BillingCase key{rezeptId, standort, 0};
        if (!StillProvided(db, std::span(&key, 1), std::span(&providedAt, 1)).empty())
            throw VisitsChangedSinceOutput();
    }
    if (closed != 1)
        RaiseUpdateFailed();
    RefreshBillingState(db, standort, rezeptId);
    TCheckAr check(standort, rezeptId, benutzerId, &db);
    if (!(legacyTotals ? check.UpdatePrescriptionTotals(*legacyTotals) : check.UpdatePrescriptionTotals()))
        RaiseUpdateFailed();
    transaction.commit();
}
} // namespace

void CloseBillingCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime,
                      const QString& bn, const QString& rn, int benutzerId, const QDateTime& providedAt)
{
    Transaction transaction(db, TransactionReads::Committed);
    const QDate prevEnd = db.scalar(SqlLastBilledUntilOf(rezeptId, standort)).toDate();
    CloseCase(db, standort, rezeptId, runTime, bn, rn, benutzerId, providedAt, prevEnd, std::nullopt);
    transaction.commit();
}

void CloseBillingCase(DbConnection& db, int standort, const QString& rezeptId, const QDateTime& runTime,
                      const QString& bn, const QString& rn, int benutzerId, const QDateTime& providedAt,
                      const CaseClosingReads& reads)
{
    CloseCase(db, standort, rezeptId, runTime, bn, rn, benutzerId, providedAt, reads.billedUntil, reads.legacyTotals,
              reads.visits);
}

namespace {
// The totals of the closed cases copied back into their prescriptions as TCheckAr copies those of
// one, with the same statements for any number of cases: their billed stages read together, the
// prescription rows written together, the course assignments of the finished ones trimmed together.
void CopyTotalsBack(DbConnection& db, std::span<const CaseClosing> cases, std::span<const BillingCase> keys)
{
    try {
        const SqlRows billed = db.select(SqlBilledStagesOfCases(keys));
        std::map<std::pair<QString, int>, std::vector<const QVariantList*>> stagesOf;
        for (const QVariantList& row : billed.rows)
            stagesOf[{row.value(0).toString(), row.value(1).toInt()}].push_back(&row);
        std::vector<CaseTotals> totals;
        std::vector<std::pair<QString, int>> finished;
        totals.reserve(cases.size());
        for (const CaseClosing& c : cases) {
            const std::pair<QString, int> key{c.rezeptId, c.standort};
            totals.push_back({c.rezeptId, c.standort, PrescriptionTotalsOf(stagesOf[key], 2)});
            if (totals.back().totals.final())
                finished.push_back(key);
        }
        db.execute(SqlPrescriptionTotals(totals));
        TrimKursZuordnungenOf(finished, db);
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw;
        RaiseUpdateFailed();
    }
}
} // namespace

void CloseBillingCases(DbConnection& db, std::span<const CaseClosing> cases, const QDateTime& runTime,
                       bool legacyTotals, size_t& current)
{
    if (cases.empty())
        return;
    std::vector<BillingCase> keys;
    keys.reserve(cases.size());
    for (const CaseClosing& c : cases)
        keys.push_back({c.rezeptId, c.standort, 0});
    const SqlRows provided = db.select(SqlProvidedStagesToClose(keys));
    QMultiHash<QString, const QVariantList*> stagesOfId;
    for (const QVariantList& row : provided.rows)
        stagesOfId.insert(row.value(0).toString(), &row);
    // Exactly one provided stage per case, and the one the run read when it was given.
    std::vector<StageToClose> stages;
    stages.reserve(cases.size());
    for (current = 0; current < cases.size(); ++current) {
        const CaseClosing& c = cases[current];
        int found = 0;
        for (auto it = stagesOfId.constFind(c.rezeptId); it != stagesOfId.cend() && it.key() == c.rezeptId; ++it) {
            const QVariantList& row = **it;
            if (row.value(1).toInt() != c.standort)
                continue;
            const QDateTime at = row.value(2).toDateTime();
            // Only the stage the run's output was made from: a case without its stamp is closed never.
            if (!c.providedAt.isValid() || at != c.providedAt)
                continue;
            if (++found == 1)
                stages.push_back({c.rezeptId, c.standort, at, row.value(3).toDate(), c.bn, c.rn, c.visits});
        }
        if (found != 1)
            RaiseUpdateFailed();
    }
    current = 0;
    qint64 closed = 0;
    try {
        closed = db.execute(SqlCloseBillingCases(stages, runTime));
    } catch (const DbError& e) {
        if (e.isConnectionLost())
            throw;
        RaiseUpdateFailed();
    }
    if (closed != qint64(stages.size())) {
        // Every stage was there and locked: a case still provided is one whose visits changed.
        std::vector<QDateTime> stamps;
        for (const CaseClosing& c : cases)
            stamps.push_back(c.providedAt);
        const std::vector<size_t> still = StillProvided(db, keys, stamps);
        if (still.empty())
            RaiseUpdateFailed();
        current = still.front();
        throw VisitsChangedSinceOutput();
    }
    db.execute(SqlRefreshBillingStates(
        QStringLiteral(" AND ") + SqlCasesAre(QStringLiteral("r.Rezept_ID"), QStringLiteral("r.StandortID"), keys)));
    if (legacyTotals)
        CopyTotalsBack(db, cases, keys);
}
