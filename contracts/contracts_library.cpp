#include "contracts/contracts_library.h"

#include "contracts/invoices/invoices_frame.h"
#include "contracts/models/contract_models_frame.h"
#include "shell/frames/frame_registry.h"

void RegisterContractsLibrary()
{
    // "Vertragsmodelle" of the navigation.
    RegisterFrameClass<TFRAME_Vertragsmodelle_ZorvDevCtrl>();
    // "Verträge abrechnen" of the navigation.
    RegisterFrameClass<TFRAME_VERTRAEGE_RECHNUNGEN>();
}
