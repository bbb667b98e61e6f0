#pragma once

#include <QString>

class BillingRun;

// The run's channel for providers whose IK sends the billing to an outside service: each case goes
// into tab_ars_verordnungen and tab_ars_leistungen, which that service reads, and is closed with
// a placeholder receipt number; invoice number and billing date are left to the service.
inline const QString kChannelExternal = QStringLiteral("Bereitstellen zur externen Abrechnung");

// Under the run lock of the IK and the receipt-number series, provides every case of the run, each
// with its rows and its closing in one transaction: a failing case leaves nothing behind, the
// cases before it stay provided. The failure text (with the key of the case) goes to the run's
// hints, and the exception is raised again.
void ProvideExternal(BillingRun& run);

// The client id the service knows the provider by: the first 10 characters of the global value
// "Mandant_ID"; valid when exactly 10 characters, "MV" and 8 digits.
bool IsValidMandantId(const QString& mandantId);
// Every run of characters of code 32 or below as one blank, cut to 255 characters.
QString CollapseBlanks(const QString& text);
// The placeholder receipt number of the closed cases: the IK_ID part of the series' base
// (base / 1000000) with eight digits, also when it is 0.
QString ExternalPlaceholderReceipt(qint64 receiptNumberBase);
