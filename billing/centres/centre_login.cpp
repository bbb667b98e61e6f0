/*
 * Runs the modal login for an SFTP centre and returns ok only when the login data yields a
 * customer number that also passes as a folder name.
 */
#include "billing/centres/centre_login.h"

#include <QCheckBox>
#include <QDomDocument>

#include "billing/centres/centre_login_dialog.h"
#include "billing/centres/sftp_rules.h"
#include "data/core/dialogs.h"
#include "data/core/widget_helpers.h"

CentreLoginResult CheckCentreLogin(QWidget* parent, const QDomDocument* loginData, SftpCentre centre,
                                   const QString& billingIk, int scannedCaseCount)
{
    CentreLoginResult result;
    if (!loginData)
        return result;
    TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN dialog(parent);
    dialog.SetCentre(LoginKindOf(centre));
    dialog.checkBoxTransferVO()->setChecked(scannedCaseCount > 0);
    ProcessMessages();
    if (RunModal(dialog) != QDialog::Accepted)
        return result;
    // Set before the login is checked, so a refused login can carry it as true; callers must look
    // at `ok` first.
    result.transferPrescriptions = dialog.TransferVO();
    const auto customer = FindCentreLogin(*loginData, billingIk, dialog.UserName(), dialog.Password());
    if (customer && IsSafeFolderName(*customer)) {
        result.ok = true;
        result.customerNo = *customer;
    }
    return result;
}
