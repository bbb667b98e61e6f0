/*
 * Gives screens access to the main window, either as a requirement that raises an error or as a
 * quiet release of a record lock.
 */
#include "customers/masterdata/common/main_window_access.h"

#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "shell/mainwindow/main_window_services.h"

MainWindowServices& RequireMainWindow()
{
    MainWindowServices* window = MainWindow();
    if (!window)
        throw DataError(QStringLiteral("Das Hauptfenster ist nicht geöffnet."));
    return *window;
}

void ReleaseQuietly(const QString& table, const QString& id, int standort)
{
    MainWindowServices* window = MainWindow();
    if (!window || id.isEmpty())
        return;
    // Only DataError is swallowed; an exception of another type still reaches the caller.
    try {
        (void)window->ZorvHelper().UnlockRecord(table, id, false, window->GetBenutzerID(), standort);
    } catch (const DataError&) {
    }
}
