#include "shell/startup.h"

#include <QApplication>

#include "data/dialogs.h"

int RunMovanta(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Movanta"));
    app.setOrganizationName(QStringLiteral("ZorvDevelop"));
    ShowInfo(QStringLiteral("Movanta ist gestartet."));
    return 0;
}
