#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "billing/centres/centre_settings.h"

class BillingRun;

// The XML channels of a billing run (numbers as the run dialog gives them): ADH (the run folder in
// the work folder with the eDl file and the attendance confirmations with QR codes), AZH (the eDl
// file and the confirmations in the export folder), the data centres AS-Bremen, AS-Berlin and ARNI
// (a run folder as ADH's, uploaded by SFTP with the scanned prescriptions on request) and the
// invoice printing, which only closes the cases with an invoice number.
enum EdlChannel { kEdlAdh = 0, kEdlAzh = 1, kEdlAsBremen = 2, kEdlAsBerlin = 3, kEdlRbp = 4, kEdlArni = 5 };

// The data centre an SFTP channel delivers to; nullopt for the other channels.
std::optional<SftpCentre> SftpCentreOfChannel(int channel);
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
// whether to go to the invoice printing and, on Yes, calls the run's showInvoicePrint. A data
// centre's channel logs in before the run and uploads after the closing (EdlSftpDelivery); a failed
// upload leaves a closed run that the runs list can reset.
void ExportXmlChannel(BillingRun& run, int channel);

// The QR library's refusal of an ADH run.
inline const QString kQrLibraryMissingText =
    QStringLiteral("DLL für QRCode-Generierung nicht vorhanden - kontaktieren Sie den Movanta-Support");
