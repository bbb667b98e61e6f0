/*
 * Answers the attendance screens' questions about location, user, rights and server time by asking
 * the main window afresh on each call. Without a main window the simple queries fall back to 0 or
 * false, while the clock throws, since no date could stand in for the server's. Dialogs go through
 * a replaceable runner kept in a function-local static.
 */
#include "attendance/common/attendance_session.h"

#include <QDialog>

#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "shell/mainwindow/main_window_services.h"

namespace {

// For callers that have no sensible fallback value; the others test MainWindow() themselves.
MainWindowServices& attendanceWindow()
{
    MainWindowServices* services = MainWindow();
    if (!services)
        throw DataError(QStringLiteral("Kein Hauptfenster vorhanden."));
    return *services;
}

// Returned by reference so that SetDialogRunner can replace the stored function. It starts empty.
std::function<int(QDialog&)>& attendanceDialogRunner()
{
    static std::function<int(QDialog&)> runner;
    return runner;
}

} // namespace

namespace AttendanceSession {

int StandortId()
{
    return MainWindow() ? MainWindow()->ZorvDevStandorte().CurrentStandortID() : 0;
}

int BenutzerId()
{
    return MainWindow() ? MainWindow()->GetBenutzerID() : 0;
}

QDateTime ServerNow()
{
    return attendanceWindow().ZorvHelper().ServerNow();
}

QDate ServerToday()
{
    return ServerNow().date();
}

bool SignaturesOn()
{
    return MainWindow() && MainWindow()->DigitalSignaturesOn();
}

bool MayDeleteVisits()
{
    if (!MainWindow())
        return false;
    const TZorvBenutzerClass& user = MainWindow()->Benutzer();
    return user.IstAdmin || user.LoeschBesuche;
}

bool MayDeleteRemarks()
{
    if (!MainWindow())
        return false;
    const TZorvBenutzerClass& user = MainWindow()->Benutzer();
    return user.IstAdmin || user.LoeschBemerkungen;
}

// With no runner installed the dialog's own exec() is used, so installing an empty function
// restores the normal behaviour.
int RunDialog(QDialog& dialog)
{
    return attendanceDialogRunner() ? attendanceDialogRunner()(dialog) : dialog.exec();
}

void SetDialogRunner(std::function<int(QDialog& dialog)> runner)
{
    attendanceDialogRunner() = std::move(runner);
}

} // namespace AttendanceSession

AttendanceScreenLinks& AttendanceLinks()
{
    static AttendanceScreenLinks links;
    return links;
}
