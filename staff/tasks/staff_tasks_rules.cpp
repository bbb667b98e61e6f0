/*
 * Maps a period index to a range of due dates, with the display texts listed in the order the
 * switch expects.
 */
#include "staff/tasks/staff_tasks_rules.h"

QStringList TaskPeriodTexts()
{
    return {QStringLiteral("am ausgewählten Tag"),      QStringLiteral("am heutigen Tag"),
            QStringLiteral("in den nächsten 7 Tagen"),  QStringLiteral("in den nächsten 14 Tagen"),
            QStringLiteral("in den nächsten 31 Tagen"), QStringLiteral("ohne zeitliche Beschränkung")};
}

TaskDateRange TaskPeriodRange(int period, const QDate& today, const QDate& selectedDay, bool overdue)
{
    // Period 1 and any unlisted index keep this value, today alone.
    TaskDateRange range{today, today};
    switch (period) {
    case 0:
        range = {selectedDay, selectedDay};
        break;
    case 2:
        range.to = today.addDays(7);
        break;
    case 3:
        range.to = today.addDays(14);
        break;
    case 4:
        range.to = today.addDays(31);
        break;
    case kTaskPeriodUnrestricted:
        range.unrestricted = true;
        break;
    default:
        break;
    }
    // Applies to each period: with period 0 the range runs from the zero date to the selected day.
    if (overdue)
        range.from = QDate(1899, 12, 30);
    return range;
}
