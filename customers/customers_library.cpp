#include "customers/customers_library.h"

#include "customers/card/customer_card.h"
#include "customers/catalogues/catalogues_library.h"
#include "customers/list/customer_list.h"
#include "customers/masterdata/masterdata_library.h"
#include "shell/frames/frame_registry.h"

void RegisterCustomersLibrary()
{
    RegisterFrameClass<TFRAME_Kundenstammdaten_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Kundenuebersicht>();

    // ---- master data: places, locations, staff, doctors
    RegisterMasterdataFrames();
    // ---- catalogues: insurers, remedies catalogue, rehabilitation fees
    RegisterCatalogueFrames();
}
