/*
 * Answers the course screens' questions about location, user, rights and server date by asking the
 * main window anew on each call, so none of these answers is cached here. Without a main window
 * the id and right queries fall back to 0 or false, while the helper, and the server date read
 * through it, throw DataError. The state kept here is the screen links and the dialog runner, both
 * shared program-wide.
 */
#include "attendance/courses/course_session.h"

#include <QDialog>

#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "shell/mainwindow/main_window_services.h"

namespace {

MainWindowServices& courseWindow()
{
    MainWindowServices* services = MainWindow();
    if (!services)
        throw DataError(QStringLiteral("Kein Hauptfenster vorhanden."));
    return *services;
}

} // namespace

int CurrentStandortId()
{
    return MainWindow() ? MainWindow()->ZorvDevStandorte().CurrentStandortID() : 0;
}

int LoginStandortId()
{
    if (!MainWindow())
        return 0;
    const auto opened = MainWindow()->ZorvDevStandorte().Standorte();
    return opened.empty() ? 0 : opened.front()->StandortID();
}

int CurrentBenutzerId()
{
    return MainWindow() ? MainWindow()->GetBenutzerID() : 0;
}

QDate ServerToday()
{
    return CourseHelper().ServerDate();
}

TZorvHelperClass& CourseHelper()
{
    return courseWindow().ZorvHelper();
}

bool MayDeleteCourseAssignments()
{
    if (!MainWindow())
        return false;
    const TZorvBenutzerClass& user = MainWindow()->Benutzer();
    return user.IstAdmin || user.LoeschKurszuordnungen;
}

CourseScreenLinks& CourseLinks()
{
    static CourseScreenLinks links;
    return links;
}

namespace {
std::function<int(QDialog&)>& courseDialogRunner()
{
    static std::function<int(QDialog&)> runner;
    return runner;
}
} // namespace

int RunCourseDialog(QDialog& dialog)
{
    // An empty runner means exec(), so setting an empty function restores the normal modal
    // display.
    return courseDialogRunner() ? courseDialogRunner()(dialog) : dialog.exec();
}

void SetCourseDialogRunner(std::function<int(QDialog& dialog)> runner)
{
    courseDialogRunner() = std::move(runner);
}
