#include <gtest/gtest.h>

#include "billing/billing_library.h"
#include "billing/run/billing_run_follow_up.h"
#include "prescriptions/services/billing_check.h"
#include "shell/frames/frame_registry.h"

// The navigation's "Automatische Bereitstellung", "Abrechnung von Verordnungen" and "Bisherige
// Abrechnungen" open these classes; the editor's "Abrechnung" runs the installed check, and a run
// goes on to its prints in the runs list.
TEST(BillingLibrary, RegistersItsFramesAndInstallsTheCheck)
{
    PrescriptionBillingCheck::Install(nullptr);
    BillingRunFollowUp::Install(nullptr);
    RegisterBillingLibrary();
    EXPECT_TRUE(FrameRegistry::instance().contains(QStringLiteral("TAutoBereitstellungAR")));
    EXPECT_TRUE(FrameRegistry::instance().contains(QStringLiteral("TFRAME_Verordnungsabrechnungen_Liste")));
    EXPECT_TRUE(FrameRegistry::instance().contains(QStringLiteral("TFRAME_VerordnungenRechnungsnummern_Liste")));
    EXPECT_NE(PrescriptionBillingCheck::Installed(), nullptr);
    EXPECT_NE(BillingRunFollowUp::Installed(), nullptr);
    PrescriptionBillingCheck::Install(nullptr);
    BillingRunFollowUp::Install(nullptr);
}
