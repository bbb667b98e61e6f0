/*
 * Holds the program's single set of links, empty until installed.
 */
#include "attendance/courses/course_links.h"

CourseScreenLinks& CourseLinks()
{
    static CourseScreenLinks links;
    return links;
}
