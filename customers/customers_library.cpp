#include "customers/customers_library.h"

#include "customers/card/customer_card.h"
#include "customers/catalogues/catalogues_library.h"
#include "customers/masterdata/masterdata_library.h"
#include "customers/overview/services_overview_frame.h"
#include "customers/tasks/staff_tasks_frame.h"
#include "shell/frames/frame_registry.h"

void RegisterCustomersLibrary()
{
    RegisterFrameClass<TFRAME_Kundenstammdaten_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_MA_Aufgaben>();

    // ---- master data: places, locations, staff, doctors
    RegisterMasterdataFrames();
    // ---- catalogues: insurers, remedies catalogue, rehabilitation fees
    RegisterCatalogueFrames();
}
