#include "attendance/record/assignment_cut.h"

AssignmentCut CutOutDay(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& day)
{
    AssignmentCut cut;
    const bool open = !gueltigBis.isValid();
    if (gueltigAb > day || (!open && gueltigBis < day))
        return cut; // not running on the day
    if (gueltigAb == day && gueltigBis == day) {
        cut.remove = true;
    } else if (gueltigAb == day) {
        // It began on the day: it keeps the rest from the next day on.
        cut.newStart = day.addDays(1);
    } else if (gueltigBis == day) {
        cut.newEnd = day.addDays(-1);
    } else {
        cut.newEnd = day.addDays(-1);
        cut.copyStart = day.addDays(1);
        cut.copyEnd = gueltigBis;
    }
    return cut;
}
