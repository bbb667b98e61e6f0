/*
 * Runs the registration functions of the administration, the news page and the business libraries
 * one after the other, so that a caller needs none of their headers.
 */
#include "shell/program_frames.h"

#include "attendance/attendance_library.h"
#include "billing/billing_library.h"
#include "contracts/contracts_library.h"
#include "customers/customers_library.h"
#include "masterdata/masterdata_library.h"
#include "prescriptions/prescriptions_library.h"
#include "shell/admin/admin_library.h"
#include "shell/news/news_frame.h"
#include "staff/staff_library.h"

// A further library needs its header included above and its call added here.
void RegisterProgramFrames()
{
    RegisterAdministrationFrames();
    RegisterNewsFrame();
    RegisterMasterdataLibrary();
    RegisterCustomersLibrary();
    RegisterPrescriptionsLibrary();
    RegisterBillingLibrary();
    RegisterAttendanceLibrary();
    RegisterStaffLibrary();
    RegisterContractsLibrary();
}
