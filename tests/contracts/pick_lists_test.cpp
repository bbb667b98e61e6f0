// The provider and staff lists of the contract screens as a mouse user meets them: a click on the
// arrow opens the entries, a click on an entry picks it.
#include <QComboBox>

#include <gtest/gtest.h>

#include "contracts/invoices/invoices_frame.h"
#include "contracts/models/contract_models_frame.h"
#include "contracts/newcontract/new_contract_dialog.h"
#include "contracts_desk_test.h"
#include "support/drop_downs.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// The window is shown in the fixture because these tests click with the mouse, which needs widgets
// that are laid out and visible.
class PickListsTest : public ContractsDeskTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the next line already uses its desk. A fatal failure
        // in SetUp keeps the test body from running.
        ContractsDeskTest::SetUp();
        ASSERT_TRUE(ShowSettled(desk->window()));
    }
};

TEST_F(PickListsTest, NewContractTakesProviderAndStaffFromTheMouse)
{
    TFORM_DLG_NEW_VERTRAG dialog(&desk->window());
    dialog.InitNewVertrag(S("KN00000003"), S("1"));
    ASSERT_TRUE(ShowSettled(dialog));
    ExpectDropDownsOpen(&dialog, {"DBLookupComboBox_Anbieter", "DBLookupComboBox_Mitarbeiter"});

    ASSERT_TRUE(PickFromDropDown(dialog.findChild<QComboBox*>(S("DBLookupComboBox_Anbieter")), S("Aqua Vital")));
    // The list shows names while the record keeps the key, so picking "Aqua Vital" has to store
    // DL00000261.
    EXPECT_EQ(dialog.ClientDataSet_Vertrag_Neu().fieldByName(S("Dienstleister_ID")).asString(), S("DL00000261"));
    EXPECT_EQ(dialog.ClientDataSet_Vertrag_Neu_Vertragsmodelle().recordCount(), 2) << "the provider's models follow";
    ASSERT_TRUE(PickFromDropDown(dialog.findChild<QComboBox*>(S("DBLookupComboBox_Mitarbeiter")), S("Krüger, Sabine")));
    EXPECT_EQ(dialog.ClientDataSet_Vertrag_Neu().fieldByName(S("Erfass_ID")).asString(), S("MA00000002"));
}

TEST_F(PickListsTest, BillingAndModelsTakeTheProviderFromTheMouse)
{
    auto* invoices = desk->open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen"));
    // A fatal check, as the following lines dereference the frame.
    ASSERT_TRUE(invoices);
    ExpectDropDownsOpen(invoices, {"DBLookupComboBoxDienstleister"});
    ASSERT_TRUE(PickFromDropDown(invoices->DBLookupComboBoxDienstleister(), S("Aqua Vital")));
    EXPECT_EQ(invoices->DienstleisterName(), S("Aqua Vital"));

    auto* models = desk->open<TFRAME_Vertragsmodelle_ZorvDevCtrl>(S("FRAME_Vertragsmodelle"));
    ASSERT_TRUE(models);
    ExpectDropDownsOpen(models, {"DBLookupComboBox_Dienstleister"});
    ASSERT_TRUE(PickFromDropDown(models->DBLookupComboBox_Dienstleister(), S("Aqua Vital")));
    // The expected number is counted in the database instead of being written down, so it follows
    // the seeded models. DL00000261 is the key that the test above gets for "Aqua Vital"; if that
    // provider's key changes, both places have to change.
    EXPECT_EQ(models->ADOQuery_Vertragsmodelle().recordCount(),
              db().scalar(S("SELECT COUNT(*) FROM tab_vertragsmodelle WHERE Dienstleister_ID='DL00000261'")).toInt());
}

} // namespace
