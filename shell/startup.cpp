#include "shell/startup.h"

#include <QApplication>

#include "data/login_dialog.h"
#include "data/login_services.h"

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
    services.showMainWindow();
    const int code = app.exec();
    SetLoginServices(nullptr);
    return code;
}
