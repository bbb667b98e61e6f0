/*
 * Holds the one set of screen links, created on first use.
 */
#include "attendance/common/attendance_links.h"

AttendanceScreenLinks& AttendanceLinks()
{
    static AttendanceScreenLinks links;
    return links;
}
