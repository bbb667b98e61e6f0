#include "staff/staff_library.h"

#include "shell/frames/frame_registry.h"
#include "staff/tasks/staff_tasks_frame.h"

void RegisterStaffLibrary()
{
    RegisterFrameClass<TFRAME_MA_Aufgaben>();
}
