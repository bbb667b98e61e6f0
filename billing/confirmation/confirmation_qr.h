#pragma once

#include <QDate>
#include <QImage>
#include <QString>

#include <vector>

#include "data/core/money.h"

// The prescription a confirmation's QR code carries.
struct ConfirmationQrInput {
    QString positionNumber;          // RehaPosNr as displayed
    std::vector<QDate> therapyDates; // the signed visits in date order
    QDate issued;
    QDate validFrom;
    QDate validTo;
    QString insurerIk;
    QString lastName;
    QString firstName;
    QString insuranceNo;
    QDate birthDate;
    QString doctorNo;
    QString bsnr; // "999999999" when the prescription has none
    Money grossTotal;
    QString billingIk;
    QString actId; // Rezept_ID followed by the run time "YYYYMMDDHHMMSS"
};

// Where the confirmations of a run take their QR codes from (the ADH channel).
class ConfirmationQr {
public:
    virtual ~ConfirmationQr() = default;
    // False when codes cannot be made at all (no encoder): the channel then refuses to start.
    virtual bool Usable() const = 0;
    // The code's picture; a null image with the reason when this prescription gets none.
    virtual QImage Make(const ConfirmationQrInput& input, QString& failure) const = 0;
};

// The codes of the confirmations: the program's QR encoder unless another is installed.
ConfirmationQr* InstalledConfirmationQr();
// nullptr puts the program's encoder back (tests install their own).
void InstallConfirmationQr(ConfirmationQr* qr);

// The message of a case without a QR code.
inline const QString kConfirmationQrFailedText =
    QStringLiteral("Fehler bei der Generierung des QR-Codes der RehasportVO");
