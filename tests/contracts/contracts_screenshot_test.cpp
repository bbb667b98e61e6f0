// The contract model screens on the demo database, in the main window. With
// MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept in docs/ (docs/contracts.md shows them).
#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "contracts/models/contract_model_dialog.h"
#include "contracts/models/contract_models_frame.h"
#include "contracts_desk_test.h"
#include "support/text.h"

namespace {

TEST_F(ContractsScreenshotTest, ModelsListAndDialogPages)
{
    auto* list = desk->open<TFRAME_Vertragsmodelle_ZorvDevCtrl>(S("FRAME_Vertragsmodelle"));
    ASSERT_TRUE(list);
    list->SelectDienstleister(S("DL00000001"));
    ASSERT_TRUE(list->ADOQuery_Vertragsmodelle().locate(S("VM_ID"), S("VM00000701")));
    keep(window(), "contracts-models.png");

    TFORM_DLG_NEW_VERTRAGSMODELL dialog(&desk->window());
    ASSERT_TRUE(dialog.LoadVertragsmodell(S("VM00000701"), {}, false));
    auto* tabs = dialog.findChild<TZorvDevTabsControl*>(S("TabSet_Vertragsmodell"));
    ASSERT_TRUE(tabs);
    const char* pictures[] = {"contracts-model-services.png", "contracts-model-payment.png",
                              "contracts-model-costs.png"};
    for (int page = 0; page < 3; ++page) {
        tabs->SetTabIndex(page);
        keep(withDialog(dialog), pictures[page]);
    }
}

} // namespace
