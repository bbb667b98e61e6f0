#include "shell/startup.h"

#include <QApplication>

#include "components/calendar/calendar_clock.h"
#include "components/calendar/db_date_time_picker.h"
#include "data/session/helper_class.h"
#include "data/session/login_services.h"
#include "shell/login/login_dialog.h"

int RunMovanta(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Movanta"));
    app.setOrganizationName(QStringLiteral("ZorvDevelop"));

    // Until the main window exists, a plain window shows who is logged in where.
    DefaultLoginServices standIn;
    SetLoginServices(&standIn);
    LoginServices& services = GetLoginServices();

    bool loggedIn = false;
    {
        TFORM_LOGIN login(&services);
        login.Timer_ConnectDB().start();
        loggedIn = login.exec() == QDialog::Accepted;
    }
    if (!loggedIn) {
        SetLoginServices(nullptr);
        return 0;
    }
    // "Today" of every calendar and the default of every date picker come from the server.
    TZorvHelperClass* helper = &services.helper();
    SetCalendarClock([helper] { return helper->ServerNow(); });
    TZorvDevDbDateTimePicker::SetServerTimeSource([helper] { return helper->ServerNow(); });
    services.showMainWindow();
    const int code = app.exec();
    SetCalendarClock(nullptr);
    TZorvDevDbDateTimePicker::SetServerTimeSource(nullptr);
    SetLoginServices(nullptr);
    return code;
}
