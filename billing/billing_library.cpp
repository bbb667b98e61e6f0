#include "billing/billing_library.h"

#include "billing/check/prebilling_check.h"
#include "billing/past_runs/runs_list_frame.h"
#include "billing/prepared/prepared_cases_frame.h"
#include "billing/provision/auto_provision_frame.h"
#include "billing/run/billing_run_follow_up.h"
#include "shell/frames/frame_registry.h"

void RegisterBillingLibrary()
{
    // The editor's "Abrechnung" checks a prescription before providing it.
    PrescriptionBillingCheck::Install(&PreBillingCheck());
    // "Automatische Bereitstellung" of the navigation.
    RegisterFrameClass<TAutoBereitstellungAR>();
    // "Abrechnung von Verordnungen" of the navigation.
    RegisterFrameClass<TFRAME_Verordnungsabrechnungen_Liste>();
    // "Bisherige Abrechnungen" of the navigation.
    RegisterFrameClass<TFRAME_VerordnungenRechnungsnummern_Liste>();
    // The run dialog's jumps to the invoice and receipt-number prints land in that list.
    BillingRunFollowUp::Install(&RunsListFollowUp());
}
