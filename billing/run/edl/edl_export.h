#pragma once

#include <QDateTime>
#include <QString>

class BillingRun;

// The XML channels of a billing run (numbers as the run dialog gives them). Built: ADH (the run
// folder in the work folder with the eDl file and the attendance confirmations with QR codes),
// AZH (the eDl file and the confirmations in the export folder) and the invoice printing, which
// only closes the cases with an invoice number.
enum EdlChannel { kEdlAdh = 0, kEdlAzh = 1, kEdlAsBremen = 2, kEdlAsBerlin = 3, kEdlRbp = 4, kEdlArni = 5 };

// "ADH-IK<IK>-<yymmddhhnnss>.xml" and the like; empty for the invoice printing.
QString EdlFileName(int channel, const QString& billingIk, const QDateTime& runTime);
// "ADH" + YYYYMMDD, "AZH" + YYYYMMDD, "RBP" + YYYYMMDD-HHMMSS ...
QString EdlInvoicePrefix(int channel, const QDateTime& runTime);
// The run folder's stamp "YYYY-MM-DD_HH-MM-SS".
QString EdlFolderStamp(const QDateTime& serverNow);

// The channel routine. As every channel that closes cases it prepares the whole output under the
// run lock, closes every case in one short transaction and then puts the files in place; a
// failure or an abort closes nothing and leaves no file or run folder. The failure text goes to
// the run's hints and the exception is raised again. After an invoice-printing run it asks
// whether to go to the invoice printing and, on Yes, calls the run's showInvoicePrint.
void ExportXmlChannel(BillingRun& run, int channel);

// The QR library's refusal of an ADH run.
inline const QString kQrLibraryMissingText =
    QStringLiteral("DLL für QRCode-Generierung nicht vorhanden - kontaktieren Sie den Movanta-Support");
