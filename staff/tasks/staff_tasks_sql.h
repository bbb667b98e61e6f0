#pragma once

#include <QString>
#include <QStringList>

#include "staff/tasks/staff_tasks_rules.h"

// The statement of the staff task list.

// "in Feld:" of the search.
enum class TaskSearchField { Kunde = 0, Bemerkung = 1, AlleFelder = 2 };

struct StaffTaskFilter {
    // The user's location ids; the single entry "-1" stands for every location, none for no task.
    QStringList standorte;
    bool withDone = false;
    QString search;
    TaskSearchField searchField = TaskSearchField::Bemerkung;
    TaskDateRange range;
    // Only the tasks of this user, never those of a group.
    bool ownOnly = true;
    int benutzerId = 0;
};

// The remarks of customers as tasks, with the customer's name, address and location.
QStringList SqlStaffTasks(const StaffTaskFilter& filter);
