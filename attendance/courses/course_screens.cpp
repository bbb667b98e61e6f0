/*
 * Registers the two course frames with the frame registry and installs the service through which
 * other screens assign a prescription or contract to courses.
 */
#include "attendance/courses/course_screens.h"

#include "attendance/courses/course_assignment_dialog.h"
#include "attendance/courses/course_attendance_frame.h"
#include "attendance/courses/course_plan_frame.h"
#include "customers/interfaces/course_assignment.h"
#include "data/core/dialogs.h"
#include "shell/frames/frame_registry.h"

namespace {

class KurszuweisungService : public CourseAssignmentService {
public:
    bool ShowKurszuweisung(QWidget* owner, const QString& rkvId, const QString& kundenId, const QString& standortId,
                           const QString& rezeptArtId) override
    {
        TFORM_DLG_KURSZUWEISUNG dialog(owner);
        // When the service cannot be loaded, no dialog appears and the caller gets false.
        if (!dialog.LoadRKV(rkvId, kundenId, standortId, rezeptArtId))
            return false;
        RunModal(dialog);
        return true;
    }
};

} // namespace

void RegisterCourseScreens()
{
    RegisterFrameClass<TFRAME_KURSUEBERSICHT_ZORVDEVCtrl>();
    RegisterFrameClass<TFRAME_Kursanwesenheit>();
    // Static because Install receives only the address, which has to stay valid after this
    // function returns.
    static KurszuweisungService service;
    CourseAssignmentService::Install(&service);
}
