/*
 * Keeps the position and the outcome of one billing run. NextCase moves through the case list, the
 * mark methods record in m_done, index by index with the cases, which of them went through, and
 * DoneCount and CasesNotDone read that record. CaseIndex starts at -1 and must be set to 0 before
 * the first NextCase. Dialog hooks may be left unset; their wrappers then do nothing.
 */
#include "billing/run/billing_run.h"

#include <algorithm>

#include "data/domain/billing_receipts.h"
#include "data/domain/prescription_kinds.h"

QString BillingIkOf(const QString& text)
{
    return text.trimmed().left(9);
}

// m_done is sized from m_data, not from the parameter, which is already moved from; this relies on
// m_data being declared first.
BillingRun::BillingRun(DbConnection& db, BillingRunData data)
    : m_db(&db), m_data(std::move(data)), m_done(m_data.cases.size(), false)
{
}

bool BillingRun::HasValidData() const
{
    return !m_data.cases.empty() && m_data.billingDate.isValid() && IsRehaKind(m_data.runKind) &&
           !m_data.billingIk.isEmpty();
}

BillingRun::TakenCase BillingRun::NextCase()
{
    // at() throws for -1 or past the last case, leaving CaseIndex unchanged.
    const BillingCase& next = m_data.cases.at(static_cast<size_t>(CaseIndex));
    // Advanced before the code is built, so if that throws, LastCaseKey already names this case.
    ++CaseIndex;
    return {next.rezeptId, next.standort, PrescriptionCode10(m_data.runKind, next.rezeptId, next.standort)};
}

QString BillingRun::LastCaseKey() const
{
    if (CaseIndex <= 0)
        return {};
    return BillingCaseKey(m_data.cases.at(static_cast<size_t>(CaseIndex - 1)));
}

void BillingRun::MarkLastCaseDone()
{
    // CaseIndex is one ahead of the case being worked on: at 1, entry 0 is marked.
    if (CaseIndex > 0)
        m_done.at(static_cast<size_t>(CaseIndex - 1)) = true;
}

void BillingRun::MarkAllCasesDone()
{
    m_done.assign(m_done.size(), true);
}

int BillingRun::DoneCount() const
{
    return static_cast<int>(std::count(m_done.begin(), m_done.end(), true));
}

QStringList BillingRun::CasesNotDone() const
{
    QStringList keys;
    for (size_t i = 0; i < m_done.size(); ++i) {
        if (!m_done[i])
            keys << BillingCaseKey(m_data.cases[i]);
    }
    return keys;
}

void BillingRun::StepProgress() const
{
    if (stepProgress)
        stepProgress();
}

void BillingRun::SetSubCaption(const QString& text) const
{
    if (setSubCaption)
        setSubCaption(text);
}

void BillingRun::AddHint(const QString& text) const
{
    if (addHint)
        addHint(text);
}

void BillingRun::AddFailureHint(const DataError& failure, const QString& caseKey) const
{
    SetSubCaption({});
    // Tested first because an abort is a DataError too and gets neither the error heading nor a
    // case key.
    if (dynamic_cast<const RunAborted*>(&failure)) {
        AddHint(failure.message() + QStringLiteral("\r\n\r\n"));
        return;
    }
    AddHint(QStringLiteral("Fehler bei der Bearbeitung") +
            (caseKey.isEmpty() ? QString() : QStringLiteral(" (in ") + caseKey + QLatin1Char(')')) +
            QStringLiteral(":\r\n\r\n") + failure.message() + QStringLiteral("\r\n\r\n"));
}

// The IK is part of the lock's name, so runs of different IKs do not block each other. Throwing
// here means that no BillingRunLock exists without its lock.
BillingRunLock::BillingRunLock(DbConnection& db, const QString& billingIk)
    : m_lock(db, QStringLiteral("Abrechnungslauf") + billingIk, 0)
{
    if (!m_lock.acquired())
        throw DataError(QString::fromUtf8(kBillingRunLockedText));
}
