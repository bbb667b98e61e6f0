/*
 * Registers six frame classes for doctors, staff and locations with the shell, one template call
 * per class, then passes the shell the address of the shared dialogs object, which serves not only
 * the places but also the remedies template, the document dialog and customer deletion.
 */
#include "customers/masterdata/masterdata_library.h"

#include "customers/masterdata/doctors/doctor_frame.h"
#include "customers/masterdata/doctors/doctors_list.h"
#include "customers/masterdata/locations/location_frame.h"
#include "customers/masterdata/locations/locations_list.h"
#include "customers/masterdata/masterdata_dialogs.h"
#include "customers/masterdata/staff/staff_form.h"
#include "customers/masterdata/staff/staff_list.h"
#include "shell/frames/frame_registry.h"

void RegisterMasterdataFrames()
{
    RegisterFrameClass<TFRAME_AerzteStammdaten_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Aerzte_Uebersicht_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_DEFAULT_MITARBEITER_FORM>();
    RegisterFrameClass<TFRAME_DEFAULT_MITARBEITER_LIST>();
    RegisterFrameClass<TFRAME_Standort_ZorvDevCtrl>();
    RegisterFrameClass<TFRAME_Standorteliste>();
    // The main window's "Orteverwaltung" (Ctrl+O).
    SetCustomerDialogs(&MasterdataDialogs());
}
