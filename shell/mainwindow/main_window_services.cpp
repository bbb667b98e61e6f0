/*
 * Keeps one program-wide pointer to the main window's services, unowned and null until set.
 */
#include "shell/mainwindow/main_window_services.h"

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
