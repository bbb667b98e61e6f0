/*
 * Sends the cases of a billing run to the centre's database and closes each one in the program's
 * own database. TransferSrzh checks the tariff areas and has the user log in; TransferSrzhCases
 * then takes the lock and the receipt numbers, inserts the transfer row and loops;
 * TransferSrzhPrescription handles one case. Two connections are in play, and the two transactions
 * of a case are nested so that the centre commits first and the own database right after. The
 * run's CaseIndex drives the loop, and SrzhTransferContext carries what the cases share.
 */
#include "billing/run/srzh/srzh_transfer.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <set>

#include "billing/cases/case_data.h"
#include "billing/cases/case_data_sql.h"
#include "billing/cases/case_reads.h"
#include "billing/centres/centre_login_dialog.h"
#include "billing/confirmation/attendance_confirmation.h"
#include "billing/run/billing_run_sql.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/edl/edl_work_folder.h"
#include "billing/run/record/billing_case_record.h"
#include "billing/run/srzh/record/srzh_centre_record.h"
#include "billing/run/srzh/srzh_sql.h"
#include "billing/run/staged_output.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/domain/billing_receipts.h"
#include "data/domain/receipt_number.h"
#include "data/session/global_db_values.h"

QStringList LocationsWithoutTariffArea(DbConnection& db, const std::vector<BillingCase>& cases)
{
    // The set removes duplicates and sorts: cases at locations 3, 1, 3 are checked as 1, 3, which
    // also fixes the order of the answer.
    std::set<int> locations;
    for (const BillingCase& c : cases)
        locations.insert(c.standort);
    // Without cases the query would contain an empty IN list.
    if (locations.empty())
        return {};
    const SqlRows rows = db.select(SqlTariffAreas({locations.begin(), locations.end()}));
    QStringList missing;
    for (const int location : locations) {
        // Rows are matched by id, not by position, because a location the database does not know
        // yields no row at all.
        const auto row = std::find_if(rows.rows.begin(), rows.rows.end(),
                                      [&](const QVariantList& r) { return r.value(0).toInt() == location; });
        if (row == rows.rows.end())
            missing << QString::number(location);
        else if (!row->value(2).toBool())
            missing << row->value(1).toString();
    }
    return missing;
}

// A run without cases passes as well, since nothing can be missing then.
bool CheckTariffAreas(DbConnection& db, const std::vector<BillingCase>& cases)
{
    const QStringList missing = LocationsWithoutTariffArea(db, cases);
    if (missing.isEmpty())
        return true;
    ShowError(QStringLiteral("Ergänzen Sie den Tarifbereich für:\n\n") + missing.join(QLatin1Char('\n')));
    return false;
}

// Depends on the run time alone, so every case closed in one run gets the same number. The day
// comes first, so these numbers do not sort by time.
QString SrzhInvoiceNumber(const QDateTime& runTime)
{
    return QStringLiteral("SRZH") + runTime.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

// Here the year comes first, so the folders of several runs sort by time. In both formats MM is
// the month and mm the minute; swapping them would still give a plausible name.
QString SrzhDocumentFolder(const QDateTime& runTime)
{
    return QDir(BillingWorkFolder())
        .filePath(QStringLiteral("SRZH/") + runTime.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")));
}

// Maps one case to the centre's fields without touching a database. It reads only row 0 of
// caseData, so the caller has to make sure that there is exactly one row.
SrzhCentreCase SrzhCaseOf(const BillingRun& run, const BillingRun::TakenCase& taken, qint64 receiptNumber,
                          const SqlRows& caseData, const CaseVisits& visits)
{
    const auto value = [&caseData](const char* column) { return caseData.value(0, QLatin1String(column)); };
    SrzhCentreCase c;
    c.belegnummer = QString::number(receiptNumber);
    c.belegnummerdruck = BuildBelegnummer(run.data().billingIk, taken.rezeptId, taken.standort);
    c.name = value("Nachname").toString();
    c.vorname = value("Vorname").toString();
    c.plz = value("PLZ").toString();
    c.ort = value("Ortsname").toString();
    c.strasse = value("Strasse").toString();
    c.geburtsdatum = value("Geburtsdatum").toDate();
    c.versnr = value("VersichertenNr").toString();
    c.verschreibungsdatum = value("Ausstellungsdatum").toDate();
    c.genehmigungsdatum = value("Genehmigungsdatum").toDate();
    c.genehmigungskennzeichen = value("GKZ").toString();
    c.betriebsstaettennummer = value("BSNR").toString();
    c.lebenslangearztnummer = value("VertragsarztNr").toString();
    c.kassenik = value("KK_IK").toString();
    // Decided by the prefix of the prescription id alone: "RR…" gives 61, anything else 62.
    c.abrechnungscode = taken.rezeptId.startsWith(QLatin1String("RR")) ? QStringLiteral("61") : QStringLiteral("62");
    // Taken over from the visits' total, not added up from the rows copied below.
    c.bruttogesamt = visits.grossTotal;
    c.status = value("Versichertenstatus").toString().trimmed() + value("Statusergaenzung").toString().trimmed();
    // An empty Erstteilnahme gives 1, any value in it gives 2.
    c.verordnungsart = value("Erstteilnahme").isNull() ? 1 : 2;
    c.bundesland = visits.tariffArea ? QString::number(*visits.tariffArea) : QString();
    // By signed visits: none gives 2, all give 1, some give 3. Of 10 visits, 0 signed is 2, 10
    // signed is 1 and 4 signed is 3. The test for none comes first, so a case with 0 visits gets 2
    // and not 1.
    c.ideinlieferungsart = visits.signedCount == 0 ? 2 : visits.signedCount == visits.count ? 1 : 3;
    c.idabrechnungsart = value("SRZHARCOUNT").toInt() > 0 ? 2 : 1;
    c.positionsnummer = value("RehaPosNr").toString();
    c.bezeichnung = SrzhPositionName(c.positionsnummer);
    const int dateColumn = visits.rows.columnIndex(QStringLiteral("Datum"));
    const int centsColumn = visits.rows.columnIndex(QStringLiteral("WertInCent"));
    // This column may be absent from the rows; every visit then counts as unsigned.
    const int signedColumn = visits.rows.columnIndex(QStringLiteral("DSExist"));
    for (const QVariantList& row : visits.rows.rows)
        c.visits.push_back({row.value(dateColumn).toDate(), Money::fromCents(row.value(centsColumn).toLongLong()),
                            signedColumn >= 0 && row.value(signedColumn).toInt() == 1});
    return c;
}

// Order matters here: the document is made first, then the rows go to the centre, then the case is
// closed here, then both sides commit. Each return of false leaves the case open and lets the loop
// go on, while an exception ends the transfer.
bool TransferSrzhPrescription(BillingRun& run, const SrzhTransferContext& context)
{
    DbConnection& db = run.connection();
    const BillingRunData& data = run.data();
    const BillingRun::TakenCase taken = run.NextCase();
    // NextCase has already advanced CaseIndex, so it now counts from 1: with a base of 1000 the
    // first case gets 1001 and its data is entry 0 of the reads. A skipped case keeps its number,
    // which leaves a gap in this run.
    const qint64 receiptNumber = context.receiptBase + run.CaseIndex;
    const EdlCaseReads::Case& read = context.reads->at(static_cast<size_t>(run.CaseIndex - 1));
    const CaseVisits& visits = read.visits;
    const SqlRows& caseData = read.insured;
    if (caseData.rows.size() != 1) {
        run.AddHint(QStringLiteral("Keine Falldaten zu %1 - nicht übertragen\r\n").arg(run.LastCaseKey()));
        return false;
    }
    SrzhCentreCase centreCase = SrzhCaseOf(run, taken, receiptNumber, caseData, visits);
    // Without a signed visit no confirmation is made, and dokument stays empty, which means none.
    if (context.confirmation && !taken.rezeptId.isEmpty() && taken.standort != 0 && visits.signedCount > 0) {
        // Holds pointers to the case data and visits rather than its own data, so these must stay
        // alive until Make returns.
        ConfirmationCase confirmationCase{data.billingIk, taken.rezeptId, taken.standort,     data.runTime,
                                          &caseData,      &visits,        &read.confirmation, QSize(440, 110)};
        confirmationCase.refuseUnreadableSignatures = true;
        bool made = false;
        try {
            made = context.confirmation->Make(confirmationCase, context.documentFolder, nullptr);
        } catch (const UnreadableSignature& e) {
            // Nothing of the case is at the centre yet; the transfer stops here.
            ShowError(e.message());
            throw;
        }
        if (made) {
            // The file is found again by the name derived from the printed receipt number, so that
            // number has to be set before this step.
            QFile pdf(QDir(context.documentFolder).filePath(ConfirmationFileName(centreCase.belegnummerdruck)));
            if (!pdf.open(QIODevice::ReadOnly))
                throw DataError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                    .arg(QDir::toNativeSeparators(pdf.fileName()), pdf.errorString()));
            centreCase.dokument = pdf.readAll();
        }
    }
    // The closing runs inside the centre's transaction: a case this database refuses leaves nothing
    // at the centre, and the centre's rows commit just before the case is closed here.
    Transaction closing(db, TransactionReads::Committed);
    // Tells the two databases apart when a DbError arrives: it is true only while the callback
    // works on the program's own database.
    bool closingFailed = false;
    bool written = false;
    try {
        written = WriteSrzhCase(*context.centre, context.transfer, centreCase, [&] {
            // Set before the first read, so that a failure of this query also counts as a failure
            // here and not as a refusal by the centre.
            closingFailed = true;
            const CaseClosingReads reads{db.scalar(SqlLastBilledUntilOf(taken.rezeptId, taken.standort)).toDate(),
                                         context.legacyTotals, CarriedVisits(read)};
            // The receipt number is the one sent as belegnummer, so both databases can be matched
            // by it.
            CloseBillingCase(db, taken.standort, taken.rezeptId, data.runTime, FormatReceiptNumber(receiptNumber),
                             SrzhInvoiceNumber(data.runTime), data.benutzerId, read.providedAt, reads);
            closingFailed = false;
        });
    } catch (const VisitsChangedSinceOutput& e) {
        // Rolled back at the centre too: the case waits for the next transfer.
        run.AddHint(QStringLiteral("%1 wurde nicht übertragen:\r\n%2\r\n").arg(run.LastCaseKey(), e.message()));
        return false;
    } catch (const DbError& e) {
        // Only a refusal by the centre concerns this case alone. A failure of the own database or
        // a lost connection would hit the following cases too, so it ends the transfer.
        if (closingFailed || e.isConnectionLost())
            throw;
        // The centre refused a row of this case: it stays open and the next case goes on.
        run.AddHint(QStringLiteral("%1 wurde nicht übertragen:\r\n%2\r\n").arg(run.LastCaseKey(), e.message()));
        return false;
    }
    // Nothing was written at the centre, for example because the case has no visits, so it must
    // not be closed here either.
    if (!written)
        return false;
    // Reached only after the centre has committed; until then the closing is pending in this
    // transaction.
    closing.commit();
    return true;
}

void TransferSrzhCases(BillingRun& run, DbConnection& centre, const QString& customerNo)
{
    DbConnection& db = run.connection();
    const BillingRunData& data = run.data();
    QString caseKey; // of the case being worked on, for the failure text
    try {
        // The lock comes before the receipt numbers, so their base is determined while it is held.
        // Both objects live until the try block ends, whether normally or by an exception.
        const BillingRunLock runLock(db, data.billingIk);
        const ReceiptNumbers numbers(db, data.billingIk, data.runTime);
        SrzhTransferContext context;
        context.centre = &centre;
        context.receiptBase = numbers.base();
        context.documentFolder = SrzhDocumentFolder(data.runTime);
        context.legacyTotals = TGlobalDbValues(&db).FixLegacyARFields();
        // The folder is made before the transfer row is inserted, so a failure here leaves nothing
        // at the centre. The user sees the message at once, and the new exception reaches the
        // outer handler, which adds it to the hints.
        try {
            MakeOwnerOnlyFolder(context.documentFolder);
        } catch (const DataError&) {
            const QString text = QStringLiteral("Das Abrechnungsverzeichnis kann nicht erstellt werden!");
            ShowError(text);
            throw DataError(text);
        }
        const AttendanceConfirmation confirmation(db, nullptr);
        // The context only borrows confirmation and reads; both are locals that outlive the loop.
        context.confirmation = &confirmation;
        // A run treats signatures as on.
        EdlCaseReads reads(db, data.cases, true);
        context.reads = &reads;
        run.AddHint(QStringLiteral("Datentransfer an das Rechenzentrum der SRZH GmbH wird vorbereitet...\r\n"));
        context.transfer = InsertSrzhTransfer(centre, data.billingIk, customerNo);
        run.AddHint(QStringLiteral("Datenübertragung an die SRZH GmbH läuft - bitte warten...\r\n"));
        // TransferSrzhPrescription advances CaseIndex through NextCase, also for cases it skips,
        // which is what ends this loop.
        while (run.CaseIndex < run.caseCount()) {
            // Read before the call, while CaseIndex still points at the coming case counted from
            // 0. A failure before the first case is reported with an empty key.
            caseKey = BillingCaseKey(data.cases.at(size_t(run.CaseIndex)));
            if (TransferSrzhPrescription(run, context))
                run.MarkLastCaseDone();
            // Also after a case that stayed open: the window stays responsive and an abort is heard.
            run.StepProgress();
        }
    } catch (const DataError& e) {
        run.AddFailureHint(e, caseKey);
        throw;
    }
}

bool TransferSrzh(BillingRun& run, DbConnection& centre, QWidget* runDialog)
{
    DbConnection& db = run.connection();
    const BillingRunData& data = run.data();
    // Closed first, so that isOpen() after the dialog tells whether this login succeeded and not
    // an earlier one.
    centre.close();
    if (!CheckTariffAreas(db, data.cases))
        return false;
    // The login shows over the run dialog: hiding a dialog that runs modally would end it.
    TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN login(runDialog);
    login.SetCentre(CentreKind::Srzh);
    login.SetCentreConnection(&centre);
    const int answer = RunModal(login);
    // Accepting the dialog is not enough; the connection must really be open.
    if (answer != QDialog::Accepted || !centre.isOpen()) {
        run.AddHint(QStringLiteral("Übertragung an die SRZH GmbH abgebrochen...\r\n"));
        return false;
    }
    TransferSrzhCases(run, centre, login.UserName());
    run.CaseIndex = -1;
    run.AddHint(QStringLiteral("Datenübertragung an die SRZH GmbH abgeschlossen...\r\n"));
    // Receipt numbers exist only for the cases that went.
    if (run.DoneCount() > 0 &&
        Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Zum Belegnummerdruck wechseln?"),
                          DlgButton::Yes | DlgButton::No) == DlgButton::Yes) {
        run.AddHint(QStringLiteral("Belegnummerndruck wird initialisert...\r\n"));
        // The callback is optional; when it is not set, no print window opens.
        if (run.showReceiptPrint)
            run.showReceiptPrint(data.runTime);
    }
    // Refused cases stay on screen until the user closes the dialog.
    return run.DoneCount() == run.caseCount();
}
