#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

#include "billing/run/billing_run.h"

class AttendanceConfirmation;
class EdlCaseReads;
class DbConnection;
class QWidget;
struct CaseVisits;
struct SqlRows;
struct SrzhCentreCase;

// The names of the run's locations that have no tariff area, in location order; a location
// unknown to the database is named by its number.
QStringList LocationsWithoutTariffArea(DbConnection& db, const std::vector<BillingCase>& cases);

// True when every location of the run has a tariff area; otherwise shows the missing ones.
bool CheckTariffAreas(DbConnection& db, const std::vector<BillingCase>& cases);

// "SRZH" and the run's time as day, month, four-digit year, hour, minute, second.
QString SrzhInvoiceNumber(const QDateTime& runTime);
// The run's folder of attendance confirmations: "SRZH/<yyyy-MM-dd-HH-mm-ss>" in the work folder.
QString SrzhDocumentFolder(const QDateTime& runTime);

// What the centre receives of a case as the program read it: its case data (exactly one row) and
// its billable visits with their signatures. receiptNumber: the run's running number of the case.
SrzhCentreCase SrzhCaseOf(const BillingRun& run, const BillingRun::TakenCase& taken, qint64 receiptNumber,
                          const SqlRows& caseData, const CaseVisits& visits);

// What the cases of one transfer share.
struct SrzhTransferContext {
    DbConnection* centre = nullptr;
    qint64 transfer = 0;       // the centre's number of this transfer
    qint64 receiptBase = 0;    // ReceiptNumberBase
    QString documentFolder;    // SrzhDocumentFolder
    bool legacyTotals = false; // "opt_FixLegacyARFields", read once per transfer
    const AttendanceConfirmation* confirmation = nullptr;
    EdlCaseReads* reads = nullptr; // the cases' insured data and visits, read in batches
};

// Transfers the case at CaseIndex (advancing it): its rows go to the centre in one transaction that
// commits just before the case is closed here. Answers true when the case was transferred and
// closed. A case without case data is skipped and named in the hints, one without billable visits
// writes nothing; both stay open. Database failures raise.
bool TransferSrzhPrescription(BillingRun& run, const SrzhTransferContext& context);

// The transfer once the centre's connection stands: under the run's lock of the IK and with its
// receipt numbers, the transfer row (with the customer number as typed) and every case in turn.
// A failure goes to the hints and raises; cases closed before stay closed.
void TransferSrzhCases(BillingRun& run, DbConnection& centre, const QString& customerNo);

// The SRZH channel of a run: the tariff areas, the login to the centre (over the run dialog), the
// transfer row and every case, then the offer of the receipt-number print when any case went.
// Answers true only when every case went; false when it stopped before anything was written
// (missing tariff area, login cancelled) or the centre refused a case. A failure of the transfer
// goes to the hints and raises; cases closed stay closed.
bool TransferSrzh(BillingRun& run, DbConnection& centre, QWidget* runDialog = nullptr);
