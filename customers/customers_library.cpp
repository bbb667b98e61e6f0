/*
 * Makes the customer area known to the shell: frame classes go into its registry, and addresses of
 * the service objects are handed over for later calls.
 */
#include "customers/customers_library.h"

#include "customers/card/customer_card.h"
#include "customers/customer_privacy_services.h"
#include "customers/documents/documents_overview.h"
#include "customers/labels/labels_frame.h"
#include "customers/list/customer_list.h"
#include "customers/overview/services_overview_frame.h"
#include "customers/services/customer_dialogs.h"
#include "shell/frames/frame_registry.h"

void RegisterCustomersLibrary()
{
    RegisterFrameClass<TFRAME_Kundenstammdaten_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Kundenuebersicht>();
    RegisterFrameClass<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Dokumentenuebersicht>();
    RegisterFrameClass<TFRAME_Etiketten>();
    // The customer list's "DSGVO" entries.
    SetCustomerDataExportService(&CustomerPrivacyServices());
    // Both setters get the same object, which implements the export and the erasure interface.
    SetCustomerErasureService(&CustomerPrivacyServices());
    // The main window's document and erasure dialogs.
    SetCustomerDialogs(&CustomerAreaDialogs());
}
