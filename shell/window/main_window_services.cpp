/*
 * Holds the one pointer through which screens reach the main window and reads the task controls
 * into plain values. Callers that can do without a window use MainWindow(), the others
 * RequireMainWindow().
 */
#include "shell/window/main_window_services.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>

#include "data/core/db_error.h"

namespace {
MainWindowServices* g_mainWindow = nullptr;

// Keeps a missing box (empty) apart from an unticked one (false).
std::optional<bool> tickedIn(const QCheckBox* box)
{
    return box ? std::optional<bool>(box->isChecked()) : std::nullopt;
}
} // namespace

WorkplaceTaskChoices MainWindowServices::WorkplaceTasks() const
{
    WorkplaceTaskChoices choices;
    // Without the box the period stays -1 and the count 0.
    if (const QComboBox* periods = ComboBox_Aufgaben_MA_Zeitraum()) {
        choices.period = periods->currentIndex();
        choices.periods = periods->count();
    }
    if (const QCalendarWidget* calendar = MonthCalendar_Aufgaben_MA())
        choices.day = calendar->selectedDate();
    choices.overdue = tickedIn(CheckBox_ueberfaellige());
    choices.ownOnly = tickedIn(CheckBox_nur_eigene_Aufgaben());
    choices.withDone = tickedIn(CheckBox_Erledigte_Abrufen());
    return choices;
}

MainWindowServices* MainWindow()
{
    return g_mainWindow;
}

void SetMainWindow(MainWindowServices* window)
{
    // Only the pointer is stored; ownership stays with the caller.
    g_mainWindow = window;
}

MainWindowServices& RequireMainWindow()
{
    MainWindowServices* window = MainWindow();
    if (!window)
        throw DataError(QStringLiteral("Das Hauptfenster ist nicht geöffnet."));
    return *window;
}
