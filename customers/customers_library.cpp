#include "customers/customers_library.h"

#include "customers/card/customer_card.h"
#include "customers/catalogues/catalogues_library.h"
#include "customers/customer_privacy_services.h"
#include "customers/documents/documents_overview.h"
#include "customers/labels/labels_frame.h"
#include "customers/list/customer_list.h"
#include "customers/masterdata/masterdata_library.h"
#include "customers/overview/services_overview_frame.h"
#include "customers/tasks/staff_tasks_frame.h"
#include "shell/frames/frame_registry.h"

void RegisterCustomersLibrary()
{
    RegisterFrameClass<TFRAME_Kundenstammdaten_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Kundenuebersicht>();
    RegisterFrameClass<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_MA_Aufgaben>();
    RegisterFrameClass<TFRAME_Dokumentenuebersicht>();
    RegisterFrameClass<TFRAME_Etiketten>();
    // The customer list's "DSGVO" entries.
    SetCustomerDataExportService(&CustomerPrivacyServices());
    SetCustomerErasureService(&CustomerPrivacyServices());

    // ---- master data: places, locations, staff, doctors
    RegisterMasterdataFrames();
    // ---- catalogues: insurers, remedies catalogue, rehabilitation fees
    RegisterCatalogueFrames();
}
