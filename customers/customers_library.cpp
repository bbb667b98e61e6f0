#include "customers/customers_library.h"

#include "customers/masterdata/masterdata_library.h"

void RegisterCustomersLibrary()
{
    // Each screen of the library registers its frame classes here.

    // ---- master data: places, locations, staff, doctors
    RegisterMasterdataFrames();
}
