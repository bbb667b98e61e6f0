#include "contracts/contracts_library.h"
#include "support/shell/desk_window.h"

void RegisterDeskFrames()
{
    RegisterContractsLibrary();
}
