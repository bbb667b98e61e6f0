#include "contracts/contracts_library.h"

#include "contracts/controlling/controlling_frame.h"
#include "contracts/details/contract_details_frame.h"
#include "contracts/editor/contract_editor_frame.h"
#include "contracts/invoices/invoices_frame.h"
#include "contracts/models/contract_models_frame.h"
#include "contracts/newcontract/new_contract_dialog.h"
#include "contracts/overview/vertraege_frame.h"
#include "contracts/terms/daily_contract_checks.h"
#include "contracts/terms/term_service.h"
#include "shell/frames/frame_registry.h"

void RegisterContractsLibrary()
{
    // "Vertragsmodelle" of the navigation.
    RegisterFrameClass<TFRAME_Vertragsmodelle_ZorvDevCtrl>();
    // "Verträge abrechnen" of the navigation.
    RegisterFrameClass<TFRAME_VERTRAEGE_RECHNUNGEN>();
    // The daily checks of the first login of a day.
    SetContractMaintenance(&TPruefeVertraege::instance());
    // "Laufzeit" of the customer card, the services overview and the contracts overview.
    ContractTermService::Install(&TVertragLaufzeitService::instance());
    // The contract tabs of the customer card.
    ContractFrameFactory::Install(&VertragFrameFactory::instance());
    // "Übersicht Controlling" of the main menu.
    RegisterFrameClass<TFRAME_CONTROLLING>();
    // "Übersicht der Verträge" of the navigation.
    RegisterFrameClass<TFRAME_Vertraege>();
    // "Neuen Vertrag erfassen" of the customer card; enabled once contracts open as tabs too.
    NewContractDialog::Install(&TNewVertragService::instance());
    // The services with their counters under the card's list of current contracts.
    ContractDetailsService::Install(&TVertragDetailsService::instance());
}
