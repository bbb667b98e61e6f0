#pragma once

#include <QString>

#include "billing/centres/centre_settings.h"

class QDomDocument;
class QWidget;

struct CentreLoginResult {
    bool ok = false;
    QString customerNo; // trimmed, as it names the customer's folder on the server
    bool transferPrescriptions = false;
};

// The login of an SFTP channel: the login dialog (its prescriptions box ticked when the run has
// scanned prescriptions), then the typed customer number and code compared with the centre's login
// file for the run's IK only. Without a login file no dialog shows. A customer number that could not
// name a folder is refused like a wrong code; nothing typed is shown or logged.
CentreLoginResult CheckCentreLogin(QWidget* parent, const QDomDocument* loginData, SftpCentre centre,
                                   const QString& billingIk, int scannedCaseCount);
