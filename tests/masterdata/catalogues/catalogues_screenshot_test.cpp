// The catalogue screens on the demo database, in the main window. With MOVANTA_WRITE_SCREENSHOTS=1
// each picture is kept in docs/ (docs/catalogues.md shows them).

#include <gtest/gtest.h>

#include "masterdata/catalogues/categories/assignment_dialog.h"
#include "masterdata/catalogues/categories/categories_list.h"
#include "masterdata/catalogues/fees/fee_dialog.h"
#include "masterdata/catalogues/fees/fees_list.h"
#include "masterdata/catalogues/insurers/insurers_list.h"
#include "masterdata/catalogues/positions/positions_list.h"
#include "masterdata/catalogues/templates/template_dialog.h"
#include "masterdata/catalogues/templates/templates_list.h"
#include "support/shell/desk_window.h"
#include "support/text.h"

namespace {

using CatalogueScreenshots = MasterdataScreenshotTest;

TEST_F(CatalogueScreenshots, Insurers)
{
    auto* list = desk->open<TFRAME_KKListe>(S("FRAME_KKListe_Neu"));
    ASSERT_TRUE(list);
    // ASSERT ends the test when a demo row is missing, so no picture of the wrong row is kept.
    ASSERT_TRUE(list->ADOQuery_Liste().locate(S("KassenNr"), S("1575519")));
    ASSERT_TRUE(list->ADOQuery_Details().locate(S("Name_2"), S("Lehmann")));
    keep(window(), "catalogues-insurers.png");
}

TEST_F(CatalogueScreenshots, TemplatesWithTheDialog)
{
    auto* list = desk->open<TFRAME_Heilmittelkatalog_LKListe>(S("FRAME_Heilmittelkatalog_LKListe"));
    ASSERT_TRUE(list);
    // The dialog lives on the stack although it has a parent: it is destroyed at the end of the
    // test and removes itself from the window's children, so it is not deleted twice.
    TForm_Heilmittelkatalog_Edit_Leistung dialog(&desk->window());
    // Only loaded, not executed, so no modal loop holds up the test before the picture.
    ASSERT_TRUE(dialog.LoadLeistung(S("HM00000001"), 0));
    keep(withDialog(dialog), "catalogues-templates.png");
}

TEST_F(CatalogueScreenshots, CategoriesWithTheAssignmentDialog)
{
    auto* list = desk->open<TFRAME_Heilmittelkatalog_KKListe>(S("FRAME_Heilmittelkatalog_KKListe"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->ADOQuery_Liste().locate(S("AK_ID"), S("AK00000003")));
    // Taken before the dialog is created, so the list is pictured on its own.
    keep(window(), "catalogues-categories.png");
    TFORM_DLG_KRANKENKASSEN_KATEGORIE dialog(&desk->window());
    ASSERT_TRUE(dialog.LoadAssignments(S("AK00000003"), S("Ersatzkassen Physiotherapie")));
    ASSERT_TRUE(dialog.ClientDataSet_Pool().locate(S("KassenNr"), S("0602360")));
    dialog.ClientDataSet_Pool().edit();
    dialog.ClientDataSet_Pool().fieldByName(S("SEL")).setValue(1);
    // Posting completes the edit, so the picture shows the mark as part of the row.
    dialog.ClientDataSet_Pool().post();
    keep(withDialog(dialog), "catalogues-assignments.png");
}

TEST_F(CatalogueScreenshots, Positions)
{
    desk->window().ShowHMKKategorie(S("AK00000002"), S("AOK Nordost Physiotherapie 2025"));
    desk->window().ShowHMKKategorie(S("AK00000002"), S("AOK Nordost Physiotherapie 2025"));
    // The cast gives null both for no frame and for a frame of another class, so it also proves
    // which screen is pictured.
    ASSERT_TRUE(qobject_cast<TFRAME_Heilmittelkatalog_KategorieListe*>(desk->manager().CurrentFrame()));
    keep(window(), "catalogues-positions.png");
}

TEST_F(CatalogueScreenshots, FeesWithTheDialog)
{
    auto* list = desk->open<TFRAME_HMK_REHA_FKT_UDF>(S("FRAME_HMK_REHA_FKT_UDF"));
    ASSERT_TRUE(list);
    // The search is triggered as a user would do it, before the position is looked for among its
    // results.
    list->Action_Search()->trigger();
    ASSERT_TRUE(list->ADOQuery_HMK_Reha_Fkt().locate(S("RehaPosNr"), 604506));
    keep(window(), "catalogues-fees.png");
    TForm_DLG_HMK_Reha_Fkt dialog(&desk->window());
    // The same position as the one located in the list, so both pictures belong together.
    ASSERT_TRUE(dialog.LoadEntry(2, 604506, true, false, QDate(2024, 7, 1)));
    keep(withDialog(dialog), "catalogues-fee-dialog.png");
}

} // namespace
