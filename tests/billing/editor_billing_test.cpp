#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "billing/billing_library.h"
#include "billing/check/errors_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "prescriptions/billing/provision_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/prescriptions_test_support.h"
#include "prescriptions/services/billing_check.h"

// The editor's "Abrechnung" with the billing library's check installed, on the prescription
// fixture's RR00000001.
class EditorBilling : public PrescriptionTest {
protected:
    void SetUp() override
    {
        PrescriptionTest::SetUp();
        RegisterBillingLibrary();
        // The fixture's partial billing has its invoice number, so the prescription is not in billing.
        exec(S("UPDATE tab_rezepte_ar SET RN='R2024-0001' WHERE Rezept_ID='RR00000001'"));
        // The dialog provides a partial billing when it is reached at all.
        PresetModal<TFORM_Dlg_VO_Bereitstellung>([this](TFORM_Dlg_VO_Bereitstellung& dialog) {
            provisionAsked = true;
            dialog.findChild<QRadioButton*>(S("RadioButton_ArArt_0"))->setChecked(true);
            dialog.Button_BereitstellenClick();
            return dialog.result();
        });
        PresetModal<TForm_Errors>([this](TForm_Errors& list) {
            listed.clear();
            for (int c = 0; c < list.Errors().CategoryCount(); ++c)
                for (int e = 0; e < list.Errors().Category(c).ErrorCount(); ++e)
                    listed << list.Errors().Category(c).Error(e).Text();
            return list.Button_OK()->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        PrescriptionBillingCheck::Install(nullptr);
        PrescriptionTest::TearDown();
    }
    int provided() { return count(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Stufe='bereitTA'")); }

    bool provisionAsked = false;
    QStringList listed;
};

TEST_F(EditorBilling, BlockedWarnedAndCleanPrescriptions)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    // The archived card has no status supplement and its insurer no billing number.
    frame->ProvideRezeptForBilling();
    EXPECT_TRUE(listed.contains(S("Der Versichertenstatus ist ungültig"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(S("Der Kostenträger wurde nicht gefunden")));
    EXPECT_FALSE(provisionAsked);
    EXPECT_EQ(provided(), 0);

    // The current card, whose validity has ended: a notice the user goes on with.
    exec(S("UPDATE tab_rezepte SET KVK_ID='KV00000002' WHERE Rezept_ID='RR00000001'"));
    exec(S("UPDATE tab_krankenkassen_daten SET KassenNrAR='109519005' WHERE KassenNr='1000001'"));
    exec(S("UPDATE tab_kundendaten_kvk SET Gueltigkeit='0524' WHERE KVK_ID='KV00000002'"));
    frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    frame->ProvideRezeptForBilling();
    EXPECT_EQ(listed, QStringList{S("Die Versichertendaten sind abgelaufen ")});
    EXPECT_TRUE(provisionAsked);
    EXPECT_EQ(provided(), 1);
    EXPECT_FALSE(PrescriptionBillingCheck::Installed()->HasErrorList()) << "the list goes after use";

    // Clean: no list at all.
    exec(S("DELETE FROM tab_rezepte_ar WHERE Stufe='bereitTA'"));
    exec(S("UPDATE tab_kundendaten_kvk SET Gueltigkeit='1229' WHERE KVK_ID='KV00000002'"));
    listed.clear();
    provisionAsked = false;
    frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    frame->ProvideRezeptForBilling();
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_TRUE(provisionAsked);
    EXPECT_EQ(provided(), 1);
}
