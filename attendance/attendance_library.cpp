#include "attendance/attendance_library.h"

void RegisterAttendanceLibrary()
{
    // Each screen of the library registers its frame classes here.
}
