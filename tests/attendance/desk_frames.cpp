/*
 * Supplies the desk window with the frames of the attendance library.
 */
#include "attendance/attendance_library.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterAttendanceLibrary();
}
