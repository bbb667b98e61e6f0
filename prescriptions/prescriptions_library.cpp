#include "prescriptions/prescriptions_library.h"

#include "customers/interfaces/prescription_tabs.h"
#include "data/domain/prescription_kinds.h"
#include "prescriptions/dialogs/prescription_dialog_services.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/editor/rezept_frame_factory.h"
#include "prescriptions/lists/rezepte_statistik_frame.h"
#include "prescriptions/lists/verordnungen_frame.h"
#include "prescriptions/physio/rezept_frame_ergo_physio.h"
#include "prescriptions/reha/rezept_frame_reha_funktion.h"
#include "shell/frames/frame_registry.h"

void RegisterPrescriptionsLibrary()
{
    // The editor frames of the customer card's prescription tabs, by kind and form version.
    RegisterRezeptFrameClass<TFRAME_Rezept_REHA_FUNKTION>(raRehasport, 1);
    RegisterRezeptFrameClass<TFRAME_Rezept_REHA_FUNKTION>(raFunktionstraining, 1);
    RegisterRezeptFrameClass<TFRAME_Rezept_REHA_FUNKTION_2011>(raRehasport, 2);
    RegisterRezeptFrameClass<TFRAME_Rezept_REHA_FUNKTION_2011>(raFunktionstraining, 2);
    RegisterRezeptFrameClass<TFRAME_Rezept_ERGO_PHYSIO>(raPhysiotherapie, 0);
    RegisterRezeptFrameClass<TFRAME_Rezept_ERGO_PHYSIO>(raErgotherapie, 0);
    PrescriptionFrameFactory::Install(&TRezeptFrameFactory::instance());
    // New and duplicated prescriptions and the receipt number print for the customer screens.
    PrescriptionDialogs::Install(&TPrescriptionDialogs::instance());
    ReceiptNumberPrintDialog::Install(&TReceiptNumberPrintDialog::instance());

    // The overview and the statistics of the navigation.
    RegisterFrameClass<TFRAME_Verordnungen>();
    RegisterFrameClass<TFRAME_Rezepte_Statistik>();
}
