#include "attendance/attendance_library.h"

#include "attendance/courses/course_screens.h"

void RegisterAttendanceLibrary()
{
    // Each screen of the library registers its frame classes here.
    RegisterCourseScreens();
}
