#include "billing/run/dmrz/dmrz_export.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

#include "billing/run/billing_run.h"
#include "billing/run/dmrz/dmrz_lines.h"
#include "billing/run/record/billing_case_record.h"
#include "data/core/db_connection.h"
#include "data/core/server_lock.h"
#include "data/domain/billing_receipts.h"

namespace {
void RunDmrzChannel(BillingRun& run, bool again)
{
    DbConnection& db = run.connection();
    const BillingRunData& data = run.data();
    const QString fileName = DmrzFileName(data.billingIk, data.runTime);
    const QString path = QDir(data.exportFolder).filePath(fileName);
    run.SetSubCaption(fileName);
    QString caseKey; // of the case being worked on, for the failure text
    try {
        std::optional<ServerLock> runLock;
        std::optional<ReceiptNumbers> numbers;
        if (!again) {
            runLock.emplace(db, QStringLiteral("Abrechnungslauf") + data.billingIk, 0);
            if (!runLock->acquired())
                throw DataError(QString::fromUtf8(kBillingRunLockedText));
            numbers.emplace(db, data.billingIk, data.runTime);
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw DataError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
        std::vector<QDateTime> providedAt;
        std::vector<QStringList> lines;
        while (run.CaseIndex < run.caseCount()) {
            const BillingRun::TakenCase taken = run.NextCase();
            caseKey = run.LastCaseKey();
            const QString bn = again ? QString() : FormatReceiptNumber(numbers->base() + run.CaseIndex);
            QString errorText;
            QDateTime provided;
            if (!BuildDmrzLines(db, lines, {taken.rezeptId, taken.standort, taken.code10, data.runTime, bn}, errorText,
                                true, &provided))
                throw DataError(errorText);
            for (const QStringList& line : lines) {
                if (file.write(DmrzLineBytes(line)) < 0)
                    throw DataError(file.errorString());
            }
            providedAt.push_back(provided);
            run.StepProgress();
        }
        if (again) {
            if (!file.commit())
                throw DataError(file.errorString());
        } else {
            // No question shows from here on: the transaction stays short.
            Transaction transaction(db);
            for (size_t i = 0; i < data.cases.size(); ++i) {
                caseKey = BillingCaseKey(data.cases[i]);
                CloseBillingCase(db, data.cases[i].standort, data.cases[i].rezeptId, data.runTime,
                                 numbers->base() + qint64(i) + 1, {}, data.benutzerId, providedAt[i]);
            }
            if (!file.commit())
                throw DataError(file.errorString());
            try {
                transaction.commit();
            } catch (...) {
                QFile::remove(path);
                throw;
            }
        }
    } catch (const DataError& e) {
        run.AddFailureHint(e, caseKey);
        throw;
    }
    run.CaseIndex = -1;
    run.AddHint(DmrzDoneMessage(again, QDir::toNativeSeparators(path)));
    if (run.jingle)
        run.jingle();
}
} // namespace

void ExportDmrzCsv(BillingRun& run)
{
    RunDmrzChannel(run, false);
}

void ReExportDmrzCsv(BillingRun& run)
{
    RunDmrzChannel(run, true);
}
