#include "prescriptions/common/prescription_session.h"

#include <QDialog>

#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "shell/mainwindow/main_window_services.h"

namespace {

MainWindowServices& window()
{
    MainWindowServices* services = MainWindow();
    if (!services)
        throw DataError(QStringLiteral("Kein Hauptfenster vorhanden."));
    return *services;
}

std::function<int(QDialog&)>& runner()
{
    static std::function<int(QDialog&)> installed;
    return installed;
}

} // namespace

namespace PrescriptionSession {

int BenutzerId()
{
    return MainWindow() ? MainWindow()->GetBenutzerID() : 0;
}

QDateTime ServerNow()
{
    return window().ZorvHelper().ServerNow();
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
    return user.IstAdmin || user.LoeschBesuche;
}

void UnlockRecord(const QString& table, const QString& id, int standort)
{
    if (!MainWindow())
        return;
    try {
        (void)window().ZorvHelper().UnlockRecord(table, id, false, BenutzerId(), standort);
    } catch (const DataError&) {
        // The save itself went through; a lock left behind only keeps others out of this record.
    }
}

int RunDialog(QDialog& dialog)
{
    return runner() ? runner()(dialog) : dialog.exec();
}

void SetDialogRunner(std::function<int(QDialog&)> installed)
{
    runner() = std::move(installed);
}

} // namespace PrescriptionSession
