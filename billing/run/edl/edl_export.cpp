/*
 * Carries out a billing run for one XML channel, from the first checks to the closing message.
 * What can fail early, such as the QR library or the server connection, comes first; then
 * BillNewRun is given callbacks that stage the file, add the cases and put the result in place.
 * The callbacks share one output object and the locals of ExportXmlChannel. The RBP channel takes
 * the same path without a file, and the data centres get their upload after the run is closed.
 */
#include "billing/run/edl/edl_export.h"

#include <QDir>

#include <memory>
#include <optional>

#include "billing/cases/case_data.h"
#include "billing/cases/case_reads.h"
#include "billing/centres/prescription_pdfs.h"
#include "billing/confirmation/attendance_confirmation.h"
#include "billing/confirmation/confirmation_qr.h"
#include "billing/run/billing_run.h"
#include "billing/run/edl/edl_document.h"
#include "billing/run/edl/edl_sftp_delivery.h"
#include "billing/run/edl/edl_work_folder.h"
#include "billing/run/new_run.h"
#include "billing/run/staged_output.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/user_only_file.h"
#include "data/core/widget_helpers.h"
#include "data/domain/receipt_number.h"
#include "shell/session/session_context.h"

namespace {
const QString kAdhCentre = QStringLiteral("ADH-Papenburg");

// The output of one XML channel while the run prepares it.
struct EdlRunOutput {
    // The pointers stay null until the begin step, and throughout for RBP, so steps that also run
    // for RBP must test `staged` first.
    std::unique_ptr<StagedOutput> staged;
    std::unique_ptr<EdlDocument> document;
    std::unique_ptr<AttendanceConfirmation> confirmation;
    std::unique_ptr<EdlCaseReads> reads;
    QString prefix;
    // The data centre takes the scanned prescriptions along.
    bool prescriptionsAlong = false;
};

// One case: its element and its attendance confirmation; gives its invoice number.
QString AddEdlPrescription(BillingRun& run, const BillingRun::TakenCase& taken, EdlRunOutput& out)
{
    // CaseIndex counts from 1 and the reads from 0, so the first case is at(0). The reads were
    // made from the run's own case list and depend on its order.
    const EdlCaseReads::Case& read = out.reads->at(static_cast<size_t>(run.CaseIndex - 1));
    const SqlRows& insured = read.insured;
    // Only exactly one row counts as found. With none or several the case is still written with
    // its visits, but with empty personal attributes.
    const bool found = insured.rows.size() == 1;
    const auto value = [&insured](const char* column) { return insured.value(0, QLatin1String(column)); };
    EdlPrescription element;
    element.receiptNumber = BuildBelegnummer(run.data().billingIk, taken.rezeptId, taken.standort);
    element.insuredFound = found;
    if (found) {
        element.insuranceNo = value("VersichertenNr").toString();
        element.lastName = value("Nachname").toString();
        element.firstName = value("Vorname").toString();
        // Trimming comes after joining, so "1" with a blank supplement gives "1".
        element.status =
            QString(value("Versichertenstatus").toString() + value("Statusergaenzung").toString()).trimmed();
        element.street = value("Strasse").toString();
        element.postalCode = value("PLZ").toString();
        element.city = value("Ortsname").toString();
        element.birthDate = value("Geburtsdatum").toDate();
        element.bsnr = value("BSNR").toString();
        element.doctorNo = value("VertragsarztNr").toString();
        element.insurerIk = value("KK_IK").toString();
        element.issued = value("Ausstellungsdatum").toDate();
        element.positionNumber = value("RehaPosNr").toString();
        element.gkz = value("GKZ").toString();
        element.approved = value("Genehmigungsdatum").toDate();
        // Zero unless the scans travel with the file, so that "VO" announces none that are not
        // sent.
        element.prescriptionUploads = out.prescriptionsAlong ? value("VOUpload").toInt() : 0;
    }
    const CaseVisits& visits = read.visits;
    element.grossTotal = visits.grossTotal;
    element.tariffArea = visits.tariffArea;
    // The columns are looked up once for all rows. Prices stay whole cents, and a NULL in DSExist
    // converts to 0 and so counts as unsigned.
    const int dateColumn = visits.rows.columnIndex(QStringLiteral("Datum"));
    const int centsColumn = visits.rows.columnIndex(QStringLiteral("WertInCent"));
    const int signedColumn = visits.rows.columnIndex(QStringLiteral("DSExist"));
    for (const QVariantList& row : visits.rows.rows)
        element.visits.push_back({row.value(dateColumn).toDate(), Money::fromCents(row.value(centsColumn).toLongLong()),
                                  row.value(signedColumn).toInt() == 1});
    // Throws for a case the file cannot hold, and does so before a confirmation is made for it.
    out.document->add(element);

    // The return value is dropped on purpose: a QR failure reported here becomes a hint and the
    // case is billed all the same.
    QString qrFailure;
    (void)out.confirmation->Make({run.data().billingIk, taken.rezeptId, taken.standort, run.data().runTime, &insured,
                                  &visits, &read.confirmation},
                                 out.staged->pathOf({}), &qrFailure);
    if (!qrFailure.isEmpty())
        run.AddHint(qrFailure + QStringLiteral("\r\n"));
    // Cases of one insurer share a number: prefix "AZH20240315" and IK "123456789" give
    // "AZH20240315123456789". Without insured data the prefix stands alone.
    return found ? out.prefix + element.insurerIk : out.prefix;
}

void WriteEdlFile(const QString& path, const QByteArray& bytes)
{
    // A failed write has to throw, or the run would go on to close its cases without a file.
    QString error;
    if (!WriteUserOnlyFile(path, bytes, &error))
        throw DataError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2")
                            .arg(QDir::toNativeSeparators(path), error));
}
} // namespace

// An empty result means no upload. It covers ADH, AZH and RBP but unknown channels too, so it
// cannot serve as a check of the channel; EdlChannelQr does that.
std::optional<SftpCentre> SftpCentreOfChannel(int channel)
{
    switch (channel) {
    case kEdlAsBremen:
        return SftpCentre::AsBremen;
    case kEdlAsBerlin:
        return SftpCentre::AsBerlin;
    case kEdlArni:
        return SftpCentre::Arni;
    default:
        return std::nullopt;
    }
}

QString EdlFileName(int channel, const QString& billingIk, const QDateTime& runTime)
{
    // RBP has no pattern and gets an empty name. The time has two-digit parts, so 5 March 2024,
    // 14:07:09 becomes 240305140709.
    const QString pattern = channel == kEdlAdh                                   ? QStringLiteral("ADH-IK%1-%2.xml")
                            : channel == kEdlAzh                                 ? QStringLiteral("AZH-IK%1-%2.xml")
                            : channel == kEdlAsBremen || channel == kEdlAsBerlin ? QStringLiteral("ASB-IK%1-%2.xml")
                            : channel == kEdlArni                                ? QStringLiteral("ARNI-IK%1-%2.xml")
                                                                                 : QString();
    return pattern.isEmpty() ? QString() : pattern.arg(billingIk, runTime.toString(QStringLiteral("yyMMddHHmmss")));
}

QString EdlInvoicePrefix(int channel, const QDateTime& runTime)
{
    const QString day = runTime.toString(QStringLiteral("yyyyMMdd"));
    // RBP numbers carry the time because no insurer IK is added to them; the day alone would give
    // two runs of one day the same number. The default serves both AS centres and would also take
    // an unknown channel, which EdlChannelQr has refused by then.
    switch (channel) {
    case kEdlAdh:
        return QStringLiteral("ADH") + day;
    case kEdlAzh:
        return QStringLiteral("AZH") + day;
    case kEdlRbp:
        return QStringLiteral("RBP") + runTime.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    case kEdlArni:
        return QStringLiteral("ARNI") + day;
    default:
        return QStringLiteral("ASB") + day;
    }
}

QString EdlFolderStamp(const QDateTime& serverNow)
{
    // Hyphens replace the colons, which Windows does not allow in folder names, and the order from
    // year to second makes names sort by time.
    return serverNow.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

namespace {

// The QR library of the ADH confirmations (nullptr for the other channels); an unknown channel or a
// missing library ends the run before anything is written, with its hint.
const ConfirmationQr* EdlChannelQr(BillingRun& run, int channel, bool centre)
{
    // `centre` stands for all SFTP channels. A new channel without a centre must be added to this
    // condition, or its run ends here.
    if (channel != kEdlAdh && channel != kEdlAzh && channel != kEdlRbp && !centre) {
        const DataError unknown(QStringLiteral("Unbekanntes Exportformat"));
        run.AddFailureHint(unknown, {});
        throw unknown;
    }
    if (channel != kEdlAdh)
        return nullptr;
    const ConfirmationQr* qr = InstalledConfirmationQr();
    // Checked before the first case, since a library missing halfway would stop a run already in
    // progress.
    if (!qr || !qr->Usable()) {
        ShowError(kQrLibraryMissingText);
        const DataError missing(kQrLibraryMissingText);
        run.AddFailureHint(missing, {});
        throw missing;
    }
    return qr;
}

// The end of a run that uploads nothing: RBP offers the invoice print, the others name the file.
void TellEdlRunEnd(BillingRun& run, int channel, const QString& prefix, const QString& file)
{
    // Only the prefix is named, as it is the whole invoice number of each RBP case. `file` has no
    // meaning for this channel and is not read.
    if (channel == kEdlRbp) {
        run.AddHint(
            QStringLiteral("Die Verordnungen wurden mit der Rechnungsnummer \"%1\" abgerechnet.\r\n").arg(prefix));
        if (Dialogs().message(DlgType::Confirmation, QString(),
                              QStringLiteral("Wollen Sie zum Rechnungsdruck wechseln?"),
                              DlgButton::Yes | DlgButton::No) == DlgButton::Yes &&
            run.showInvoicePrint)
            run.showInvoicePrint(run.data().runTime);
        return;
    }
    run.AddHint(
        QStringLiteral("Die Abrechnungsdaten wurden erstellt:\r\n\r\n \"%1\"\r\n").arg(QDir::toNativeSeparators(file)));
}

} // namespace

// The order matters: checks, connection and server folder come before BillNewRun, so a failure
// there leaves no case billed, and the upload comes after it, so only a finished run is sent.
void ExportXmlChannel(BillingRun& run, int channel)
{
    const std::optional<SftpCentre> centre = SftpCentreOfChannel(channel);
    const ConfirmationQr* qr = EdlChannelQr(run, channel, centre.has_value());
    const BillingRunData& data = run.data();
    // The data centres: connection, login and the run folder on the server before any case.
    std::unique_ptr<EdlSftpDelivery> sftp;
    if (centre) {
        sftp = std::make_unique<EdlSftpDelivery>(run, *centre);
        if (!sftp->Connect()) {
            // Retry: the channel once more from its beginning, and this attempt ends here.
            sftp.reset();
            // The old delivery is destroyed before the new attempt builds its own. The return is
            // essential, because the inner call has done the whole run and going on would bill the
            // cases again.
            ExportXmlChannel(run, channel);
            return;
        }
    }
    const bool ownRunFolder = channel == kEdlAdh || centre;
    const QString fileName = EdlFileName(channel, data.billingIk, data.runTime);
    QString target; // the run folder (ADH, data centres) or the export folder (AZH)
    if (ownRunFolder) {
        // The folder is stamped with the current session time, the file name with the run's time,
        // so the two can differ.
        const QDateTime now = Session().now();
        target =
            QDir(BillingWorkFolder())
                .filePath((centre ? SftpCentreName(*centre) : kAdhCentre) + QLatin1Char('/') + EdlFolderStamp(now));
        if (sftp)
            sftp->CreateRunFolder(target);
    } else if (channel == kEdlAzh) {
        // RBP meets neither branch and keeps an empty target, which its steps never use.
        target = data.exportFolder;
    }
    run.SetSubCaption(fileName);
    ProcessMessages();

    EdlRunOutput out;
    out.prefix = EdlInvoicePrefix(channel, data.runTime);
    NewRunSteps steps;
    // The callbacks hold references to `out`, `target` and the other locals, so they may run only
    // while this function does; BillNewRun is called before it returns.
    steps.begin = [&] {
        if (channel == kEdlRbp)
            return;
        // Made only for channels with a run folder of their own; AZH writes to the export folder
        // and leaves the work folder alone.
        if (ownRunFolder)
            MakeOwnerOnlyFolder(BillingWorkFolder());
        out.staged = std::make_unique<StagedOutput>(target, ownRunFolder);
        // The data centre attributes go in exactly when there is a delivery to a centre.
        out.document = std::make_unique<EdlDocument>(sftp != nullptr);
        out.prescriptionsAlong = sftp && sftp->TransferPrescriptions();
        out.confirmation = std::make_unique<AttendanceConfirmation>(run.connection(), qr);
        // A run treats signatures as on.
        out.reads = std::make_unique<EdlCaseReads>(run.connection(), data.cases, true);
    };
    // The file's cases are closed by the provision stamps read with them; the run without a file
    // (RBP) closes by those the run reads ahead of each batch.
    steps.readsProvisions = channel != kEdlRbp;
    steps.prepareCase = [&](const BillingRun::TakenCase& taken, qint64) {
        ProcessMessages();
        // The empty stamp and visits fit readsProvisions being off: the run then closes by what it
        // has read itself.
        if (channel == kEdlRbp)
            return PreparedClosing{out.prefix, {}, {}};
        const QString rn = AddEdlPrescription(run, taken, out);
        // The same index as in AddEdlPrescription, so the closing covers the visits that went into
        // the file and not ones entered since.
        const EdlCaseReads::Case& read = out.reads->at(static_cast<size_t>(run.CaseIndex - 1));
        return PreparedClosing{rn, read.providedAt, CarriedVisits(read)};
    };
    steps.finish = [&] {
        // The document is completed only here, after the last case, and written to the staged
        // path, so the target shows no unfinished file.
        if (out.staged)
            WriteEdlFile(out.staged->pathOf(fileName), out.document->finish());
        if (out.prescriptionsAlong) {
            const QString folder = out.staged->pathOf(kEdlPrescriptionFolder);
            MakeOwnerOnlyFolder(folder);
            // The scans are staged beside the file and move into place with it. The error names
            // the folder under the target, the one the user knows, and not the staging path.
            if (!ExportPrescriptionPdfs(run.connection(), data.cases, data.billingIk, folder,
                                        [&run](const QString& text) { run.AddHint(text + QStringLiteral("\r\n")); }))
                throw DataError(QStringLiteral("Die Verordnungen können nicht nach \"%1\" geschrieben werden")
                                    .arg(QDir::toNativeSeparators(QDir(target).filePath(kEdlPrescriptionFolder))));
        }
    };
    steps.putInPlace = [&] {
        if (out.staged)
            out.staged->putInPlace();
    };
    // The counterpart of putInPlace for a run that fails; without a staged output there is nothing
    // to take back.
    steps.withdraw = [&] {
        if (out.staged)
            out.staged->withdraw();
    };
    BillNewRun(run, steps);
    if (sftp) {
        // From here on a failure leaves a closed run, which the runs list can reset.
        sftp->Upload(target, fileName);
        // -1 points to no case, as counting starts at 1. Both lines follow the upload, so if that
        // throws the cases are not marked done.
        run.CaseIndex = -1;
        run.MarkAllCasesDone();
        return;
    }
    run.CaseIndex = -1;
    run.MarkAllCasesDone();
    // For RBP the path is built from empty parts, which does no harm because TellEdlRunEnd returns
    // before using it.
    TellEdlRunEnd(run, channel, out.prefix, QDir(target).filePath(fileName));
}
