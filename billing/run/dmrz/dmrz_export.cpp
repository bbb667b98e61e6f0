/*
 * Writes the CSV file of a billing run, for a new run or again for a past one. The new run hands
 * its work to BillNewRun as steps that share the open file and the current batch, both local to
 * ExportDmrzCsv. The repeat walks through the cases itself and reads each one alone. Either way
 * the file is committed only after its lines are written, and the closing message follows only on
 * success.
 */
#include "billing/run/dmrz/dmrz_export.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <optional>

#include "billing/run/billing_run.h"
#include "billing/run/dmrz/dmrz_lines.h"
#include "billing/run/new_run.h"
#include "data/core/db_connection.h"
#include "data/core/user_only_file.h"
#include "data/domain/billing_receipts.h"

namespace {
std::unique_ptr<UserOnlyFile> OpenDmrzFile(const QString& path)
{
    // Insured persons' data: the file is its user's only.
    auto file = std::make_unique<UserOnlyFile>(path);
    if (!file->open())
        throw DataError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2")
                            .arg(QDir::toNativeSeparators(path), file->errorString()));
    return file;
}

// The lines of the case into the file, read with the batch of a new run (else alone); the provided
// stage's AR_Datum of a new run and what the lines carry of its visits.
PreparedClosing WriteDmrzCase(BillingRun& run, UserOnlyFile& file, const BillingRun::TakenCase& taken,
                              const QString& bn, const DmrzBatch* batch)
{
    std::vector<QStringList> lines;
    QString errorText;
    PreparedClosing closing;
    const DmrzCaseInput input{taken.rezeptId, taken.standort, taken.code10, run.data().runTime, bn};
    // Both ways fill the same outputs; the single read is told to clear the lines first, as the
    // batch does by itself.
    if (!(batch
              ? batch->lines(lines, input, errorText, &closing.providedAt, &closing.visits)
              : BuildDmrzLines(run.connection(), lines, input, errorText, true, &closing.providedAt, &closing.visits)))
        throw DataError(errorText);
    // Encoding a line can throw too, for a character that Windows-1252 lacks, which ends the
    // export before the commit.
    for (const QStringList& line : lines) {
        if (!file.write(DmrzLineBytes(line)))
            throw DataError(file.errorString());
    }
    return closing;
}

void CommitDmrzFile(UserOnlyFile& file)
{
    if (!file.commit())
        throw DataError(file.errorString());
}

void FinishDmrzChannel(BillingRun& run, bool again, const QString& path)
{
    run.CaseIndex = -1;
    run.MarkAllCasesDone();
    run.AddHint(DmrzDoneMessage(again, QDir::toNativeSeparators(path)));
    if (run.jingle)
        run.jingle();
}

QString DmrzPath(const BillingRun& run)
{
    // The name is built from the run's time and not from the clock, so repeating a past run gives
    // the same file name again.
    const QString fileName = DmrzFileName(run.data().billingIk, run.data().runTime);
    run.SetSubCaption(fileName);
    return QDir(run.data().exportFolder).filePath(fileName);
}
} // namespace

void ExportDmrzCsv(BillingRun& run)
{
    const QString path = DmrzPath(run);
    std::unique_ptr<UserOnlyFile> file;
    std::optional<DmrzBatch> batch;
    NewRunSteps steps;
    steps.begin = [&] { file = OpenDmrzFile(path); };
    steps.prepareBatch = [&](std::span<const BillingCase> cases) {
        // Each batch replaces the one before, so a case has to be prepared while its own batch is
        // the current one.
        batch.reset();
        batch.emplace(run.connection(), cases, run.data().runTime);
    };
    // The stage has no stored receipt number yet, so the planned one is passed along; it also
    // tells the line builder that this is a new run.
    steps.prepareCase = [&](const BillingRun::TakenCase& taken, qint64 n) {
        return WriteDmrzCase(run, *file, taken, FormatReceiptNumber(n), &*batch);
    };
    // Each case's lines bring the stamp of the provision they were read from.
    steps.readsProvisions = true;
    steps.putInPlace = [&] { CommitDmrzFile(*file); };
    // Works on the final path, so it takes back a file that was already put in place.
    steps.withdraw = [&] { QFile::remove(path); };
    BillNewRun(run, steps);
    FinishDmrzChannel(run, false, path);
}

void ReExportDmrzCsv(BillingRun& run)
{
    const QString path = DmrzPath(run);
    try {
        std::unique_ptr<UserOnlyFile> file = OpenDmrzFile(path);
        // An empty receipt number makes the lines use the stored one, and the returned closing
        // data is dropped because no case is closed here.
        while (run.CaseIndex < run.caseCount()) {
            const BillingRun::TakenCase taken = run.NextCase();
            (void)WriteDmrzCase(run, *file, taken, {}, nullptr);
            run.StepProgress();
        }
        // Inside the try block, so a failing commit leaves its hint like a failing case does.
        CommitDmrzFile(*file);
    } catch (const DataError& e) {
        run.AddFailureHint(e, run.LastCaseKey());
        throw;
    }
    FinishDmrzChannel(run, true, path);
}
