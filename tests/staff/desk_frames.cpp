/*
 * Registers the masterdata and staff libraries in turn for the desk window.
 */
#include "masterdata/masterdata_library.h"
#include "staff/staff_library.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterMasterdataLibrary();
    RegisterStaffLibrary();
}
