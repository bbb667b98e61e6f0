#include "shell/startup.h"

#include <QApplication>

#include "data/connection_profiles.h"
#include "data/dialogs.h"
#include "data/main_data_module.h"

int RunMovanta(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Movanta"));
    app.setOrganizationName(QStringLiteral("ZorvDevelop"));

    TDBConnectionDataArray profiles;
    ReadConnectionProfiles(profiles);
    const TDBConnectionData* chosen = nullptr;
    for (const auto& p : profiles) {
        if (p->IsDefault || !chosen)
            chosen = p.get();
        if (p->IsDefault)
            break;
    }
    if (!chosen) {
        ShowError(QStringLiteral("Es ist kein Verbindungsprofil eingerichtet."));
        return 1;
    }
    BuildDBConnection(chosen);
    try {
        ConnectDatabase(ActiveConnection());
    } catch (const DbError& e) {
        ShowError(QStringLiteral("Die Verbindung zur Datenbank ist fehlgeschlagen:\n\n") + e.message());
        return 1;
    }
    ShowInfo(QStringLiteral("Verbindung zur Datenbank \"%1\" auf %2 hergestellt.")
                 .arg(ActiveConnection().Database, ActiveConnection().Server));
    return 0;
}
