/*
 * Registers the frames for news, master data and customers together in one call.
 */
#include "customers/customers_library.h"
#include "masterdata/masterdata_library.h"
#include "shell/news/news_frame.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterNewsFrame();
    RegisterMasterdataLibrary();
    RegisterCustomersLibrary();
}
