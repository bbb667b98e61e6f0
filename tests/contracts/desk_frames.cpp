#include "contracts/contracts_library.h"
#include "customers/customers_library.h"
#include "masterdata/masterdata_library.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    // The customer card shows the contract counters and opens the new-contract dialog.
    RegisterMasterdataLibrary();
    RegisterCustomersLibrary();
    RegisterContractsLibrary();
}
