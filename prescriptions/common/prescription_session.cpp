/*
 * Answers each question by asking the main window afresh, so nothing is cached here. Without a
 * main window the user id is 0 and the rights and signature switch are false, while the clock goes
 * through RequireMainWindow.
 */
#include "prescriptions/common/prescription_session.h"

#include "customers/masterdata/common/main_window_access.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "shell/mainwindow/main_window_services.h"

namespace PrescriptionSession {

int BenutzerId()
{
    return MainWindow() ? MainWindow()->GetBenutzerID() : 0;
}

QDateTime ServerNow()
{
    return RequireMainWindow().ZorvHelper().ServerNow();
}

QDate ServerToday()
{
    return ServerNow().date();
}

bool SignaturesOn()
{
    return MainWindow() && MainWindow()->DigitalSignaturesOn();
}

bool MayChangeBilling()
{
    return MainWindow() && MainWindow()->Benutzer().AendAbrechnungsmanagement;
}

bool MayDeleteVisits()
{
    if (!MainWindow())
        return false;
    const TZorvBenutzerClass& user = MainWindow()->Benutzer();
    // Either one is enough.
    return user.IstAdmin || user.LoeschBesuche;
}

} // namespace PrescriptionSession
