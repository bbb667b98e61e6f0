#include "attendance/attendance_library.h"

#include "attendance/courses/course_screens.h"
#include "attendance/remarks/remarks_service.h"
#include "customers/interfaces/remarks.h"

void RegisterAttendanceLibrary()
{
    // Each screen of the library registers its frame classes here.
    RegisterCourseScreens();

    // ---- remarks and the day list
    SetCustomerRemarksService(&AttendanceRemarks());
}
