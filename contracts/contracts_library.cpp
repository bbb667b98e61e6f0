#include "contracts/contracts_library.h"

#include "contracts/models/contract_models_frame.h"
#include "contracts/terms/daily_contract_checks.h"
#include "shell/frames/frame_registry.h"

void RegisterContractsLibrary()
{
    // "Vertragsmodelle" of the navigation.
    RegisterFrameClass<TFRAME_Vertragsmodelle_ZorvDevCtrl>();
    // The daily checks of the first login of a day.
    SetContractMaintenance(&TPruefeVertraege::instance());
}
