/*
 * Makes the staff frames known to the frame registry as classes, not instances, then hands over
 * the address of the staff services object.
 */
#include "staff/staff_library.h"

#include "shell/frames/frame_registry.h"
#include "staff/calendar/calendar_frame.h"
#include "staff/tasks/staff_tasks_frame.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/staff_services.h"

void RegisterStaffLibrary()
{
    RegisterFrameClass<TFRAME_MA_Aufgaben>();
    RegisterFrameClass<TFRAME_Kalender_MA>();
    // ---- working-time records: the frame and the main window's "Arbeitszeitnachweis"
    RegisterFrameClass<TFRAME_AZN_HF>();
    SetStaffServices(&TheStaffServices());
}
