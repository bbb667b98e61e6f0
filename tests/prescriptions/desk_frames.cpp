/*
 * Registers the master data, customers and prescriptions libraries, in that order, for the test
 * program.
 */
#include "customers/customers_library.h"
#include "masterdata/masterdata_library.h"
#include "prescriptions/prescriptions_library.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterMasterdataLibrary();
    RegisterCustomersLibrary();
    RegisterPrescriptionsLibrary();
}
