#include "attendance/attendance_library.h"

#include "attendance/checkin/checkin_services.h"
#include "attendance/checkin/message_list_frame.h"
#include "attendance/common/attendance_links.h"
#include "attendance/courses/course_links.h"
#include "attendance/courses/course_screens.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/remarks/remarks_dialog.h"
#include "attendance/remarks/remarks_service.h"
#include "attendance/statistics/course_statistics_frame.h"
#include "data/core/dialogs.h"
#include "shell/frames/frame_registry.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/signatures/signature_viewer.h"
#include "shell/window/main_window_services.h"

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
    CourseLinks().ShowKunde = [](const QString& kundenId, int) {
        if (MainWindowServices* window = MainWindow())
            window->ShowKunde(kundenId);
    };
    AttendanceLinks().ShowVisitSignature = [](const QString& verlaufId, int standort, const QString& kunde) {
        TFORM_DLG_DIGITALE_SIGNATUR_VIEWER viewer;
        if (!ShowVisitSignature(viewer, verlaufId, standort, kunde))
            return false;
        RunModal(viewer);
        return true;
    };
    RegisterFrameClass<TFRAME_TAGESLISTE>();
    RegisterFrameClass<TFRAME_Kursstatistik>();

    // ---- check-in: the engine, the message list and the participant signature dialog
    RegisterFrameClass<TFRAME_AuswahlCheckIN>();
    SetAttendanceServices(&AttendanceServicesOfLibrary());
}
