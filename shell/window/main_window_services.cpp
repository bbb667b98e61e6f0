#include "shell/window/main_window_services.h"

#include "data/core/db_error.h"

namespace {
MainWindowServices* g_mainWindow = nullptr;
} // namespace

MainWindowServices* MainWindow()
{
    return g_mainWindow;
}

void SetMainWindow(MainWindowServices* window)
{
    g_mainWindow = window;
}

MainWindowServices& RequireMainWindow()
{
    MainWindowServices* window = MainWindow();
    if (!window)
        throw DataError(QStringLiteral("Das Hauptfenster ist nicht geöffnet."));
    return *window;
}
