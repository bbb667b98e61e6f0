#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The staff task list without windows: the period of the main window's controls as dates.

// The entries of the main window's period combo box, in this order; "am heutigen Tag" at the start.
QStringList TaskPeriodTexts();
inline constexpr int kTaskPeriodToday = 1;
inline constexpr int kTaskPeriodUnrestricted = 5;

struct TaskDateRange {
    QDate from;
    QDate to;
    // "ohne zeitliche Beschränkung": due dates do not count.
    bool unrestricted = false;
};

// The due dates a period shows: the selected day, today, or today to today plus 7, 14 or 31
// days; overdue tasks move the start back to the zero date (30 December 1899).
TaskDateRange TaskPeriodRange(int period, const QDate& today, const QDate& selectedDay, bool overdue);
