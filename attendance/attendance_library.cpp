#include "attendance/attendance_library.h"

#include "attendance/courses/course_screens.h"
#include "attendance/courses/course_session.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/remarks/remarks_dialog.h"
#include "attendance/remarks/remarks_service.h"
#include "customers/interfaces/remarks.h"
#include "shell/frames/frame_registry.h"

void RegisterAttendanceLibrary()
{
    // Each screen of the library registers its frame classes here.
    RegisterCourseScreens();

    // ---- remarks and the day list
    SetCustomerRemarksService(&AttendanceRemarks());
    // The course plan's participants open their remarks here too.
    CourseLinks().ShowKundenBemerkungen = [](const QString& kundenId, int standort) {
        (void)ShowKundenBemerkungen(kundenId, standort);
    };
    RegisterFrameClass<TFRAME_TAGESLISTE>();
}
