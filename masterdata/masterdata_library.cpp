/*
 * Makes the master-data frame classes and the catalogue frames known to the shell's frame
 * registry, then hands over the dialogs object for the main window. Nothing is opened here.
 */
#include "masterdata/masterdata_library.h"

#include "masterdata/catalogues/catalogues_library.h"
#include "masterdata/doctors/doctor_frame.h"
#include "masterdata/doctors/doctors_list.h"
#include "masterdata/locations/location_frame.h"
#include "masterdata/locations/locations_list.h"
#include "masterdata/masterdata_dialogs.h"
#include "masterdata/staff/staff_form.h"
#include "masterdata/staff/staff_list.h"
#include "shell/frames/frame_registry.h"

// The templates need the complete frame types, which is why the frame headers are included here
// while the header declares only this function.
void RegisterMasterdataLibrary()
{
    RegisterFrameClass<TFRAME_AerzteStammdaten_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Aerzte_Uebersicht_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_DEFAULT_MITARBEITER_FORM>();
    RegisterFrameClass<TFRAME_DEFAULT_MITARBEITER_LIST>();
    RegisterFrameClass<TFRAME_Standort_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Standorteliste>();
    // ---- catalogues: insurers, remedies catalogue, rehabilitation fees
    RegisterCatalogueFrames();
    // The main window's places dialog and remedies template.
    SetMasterdataDialogs(&TheMasterdataDialogs());
}
