/*
 * Fills the two context menus of the scheduler; no action is connected here, so callers fetch them
 * through the getters and react themselves.
 */
#include "components/scheduler/scheduler_popup_menus.h"

#include "components/scheduler/scheduler_item.h"

// addAction makes each action a child of the menu, so the stored pointers live as long as it does.
TSchedulerPopupMenu::TSchedulerPopupMenu(QWidget* parent) : QMenu(parent)
{
    m_new = addAction(QStringLiteral("Neuer Termin..."));
    addSeparator();
    m_calendar = addAction(QStringLiteral("Kalender"));
    m_planer = addAction(QStringLiteral("Planer"));
    addSeparator();
    m_day = addAction(QStringLiteral("Tagesansicht"));
    m_workWeek = addAction(QStringLiteral("Arbeitswoche"));
    m_completeWeek = addAction(QStringLiteral("Ganze Woche"));
    m_month = addAction(QStringLiteral("Monatsansicht"));
}

TTerminPopupMenu::TTerminPopupMenu(QWidget* parent) : QMenu(parent)
{
    m_new = addAction(QStringLiteral("Neuer Termin..."));
    m_edit = addAction(QStringLiteral("Termin bearbeiten..."));
    addSeparator();
    m_delete = addAction(QStringLiteral("Termin löschen"));
}
