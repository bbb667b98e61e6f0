#include "shell/startup/startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <utility>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/db_date_time_picker.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/session/consent_printer.h"
#include "data/session/helper_class.h"
#include "data/session/login_services.h"
#include "movanta_version.h"
#include "reports/consent/consent_declaration_report.h"
#include "shell/login/login_dialog.h"
#include "shell/mainwindow/main_window.h"
#include "shell/startup/login_check.h"
#include "shell/startup/single_instance.h"
#include "shell/updater/updater.h"

namespace {
constexpr int kRestartWaitMs = 15000;
// The exit code of a start that found the program running or could not claim it.
constexpr int kNotStarted = 1;
} // namespace

int StartMovanta(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Movanta"));
    app.setOrganizationName(QStringLiteral("ZorvDevelop"));
    app.setApplicationVersion(QStringLiteral(MOVANTA_VERSION));

    // scripts/run --check: the login as a user makes it, up to the shown main window.
    std::optional<LoginCheck> check;
    if (auto request = LoginCheck::FromArguments(app.arguments()))
        check.emplace(std::move(*request));

    if (!CheckDisplayDpi())
        return check ? check->finish(1) : 0;
    // A second start on the same display brings the running program to the front and ends.
    SingleInstance instance;
    // Started again by an update: the predecessor is still ending.
    const bool restarted = qEnvironmentVariableIsSet(kRestartedAfterUpdate);
    qunsetenv(kRestartedAfterUpdate);
    if (!instance.claim(restarted ? kRestartWaitMs : 0)) {
        if (check) {
            check->fail(instance.refusal());
            return check->finish(kNotStarted);
        }
        // Said twice: a start from a menu shows no terminal, a start from a script reads no box.
        std::fputs((instance.refusal() + u'\n').toLocal8Bit().constData(), stderr);
        (void)Dialogs().message(DlgType::Information, QStringLiteral("Movanta"), instance.refusal(), DlgButton::Ok);
        return kNotStarted;
    }

    // The data module prints consent declarations through it; it outlives the main window.
    ConsentDeclarationReport consentReport;
    // Created hidden and disabled; it exists before the login, so a second start can reach it.
    TFORM_HF mainWindow;
    SetLoginServices(&mainWindow);
    SetMainWindow(&mainWindow);
    SetConsentPrinter(&consentReport);
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainWindow, &TFORM_HF::BringToFront);

    bool loggedIn = false;
    {
        TFORM_LOGIN login(&mainWindow);
        mainWindow.SetLoginDialog(&login);
        login.Timer_ConnectDB().start();
        if (check)
            check->start(login, mainWindow);
        loggedIn = login.exec() == QDialog::Accepted && !(check && check->failed());
    }
    int code = 0;
    if (loggedIn) {
        // "Today" of every calendar and the default of every date picker come from the server.
        TZorvHelperClass* helper = &mainWindow.helper();
        SetCalendarClock([helper] { return helper->ServerNow(); });
        TZorvDevDbDateTimePicker::SetServerTimeSource([helper] { return helper->ServerNow(); });
        // Shown from inside the loop: whatever the first show processes (a request to end the
        // program among it) finds the loop running.
        QTimer::singleShot(0, &mainWindow, &TFORM_HF::showMainWindow);
        code = app.exec();
        SetCalendarClock(nullptr);
        TZorvDevDbDateTimePicker::SetServerTimeSource(nullptr);
    }
    SetConsentPrinter(nullptr);
    SetMainWindow(nullptr);
    SetLoginServices(nullptr);
    return check ? check->finish(code) : code;
}
