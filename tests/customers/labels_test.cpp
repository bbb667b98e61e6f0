/*
 * Tests customer labels from the rules for creating them to the two screens that use them: the
 * customer card, which ticks labels for one customer, and the labels frame, which creates labels
 * and categories and links them. In both screens a tick first changes only a dataset in memory,
 * and a separate save brings the link table in line with it. The tests therefore read the tables
 * directly, before and after saving. Input answers are queued before the action that asks for them
 * is triggered.
 */
#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

#include "customers/card/customer_card.h"
#include "customers/card/labels_sheet.h"
#include "customers/customers_library.h"
#include "customers/labels/labels_frame.h"
#include "customers/record/label_store.h"
#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/session/login_check.h"
#include "shell/frames/frame_manager.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/shell/test_main_window.h"

namespace {

// Two customer categories, one of another area; "Rollstuhl" sits in two categories and
// "Ohne Kategorie" in none.
class LabelsTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        // The tests count labels and categories exactly, so rows from elsewhere must not remain in
        // these tables.
        truncate({S("tab_etk"), S("tab_etk_kategorien"), S("tab_etk_zu_kat"), S("tab_etk_zuordnungen")});
        const Rows rows(db());
        rows.labelCategory("KT00000001", 1, "Mobilität").insert();
        rows.labelCategory("KT00000002", 1, "Hinweise").insert();
        // Belongs to area 2, so it must not appear on the customer card, yet its name still blocks
        // a new category in area 1.
        rows.labelCategory("KT00000003", 2, "Fremd").insert();
        rows.label("ET00000001", 1, "Rollstuhl").insert();
        rows.label("ET00000002", 1, "Rollator").insert();
        rows.label("ET00000003", 1, "Ohne Kategorie").insert();
        rows.labelInCategory("ET00000001", "KT00000001").insert();
        rows.labelInCategory("ET00000002", "KT00000001").insert();
        rows.labelInCategory("ET00000001", "KT00000002").insert();
        rows.customer("KN00000001", "Erika", "Muster").insert();
        rows.customerDetails("KN00000001").insert();
        RegisterCustomersLibrary();
        manager.SetDefaultParent(&area);
    }
    // Reads the saved links from the table and not from the card's dataset, so ticks not yet saved
    // do not appear. The sorting makes the list comparable with a literal one.
    QStringList carried()
    {
        QStringList ids;
        for (const QVariantList& row :
             db().select(S("SELECT Etk_ID FROM tab_etk_zuordnungen WHERE FK_ID = 'KN00000001' AND Standort_ID = 1 "
                           "ORDER BY Etk_ID"))
                 .rows)
            ids << row.value(0).toString();
        return ids;
    }
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card()
    {
        TFRAME_Kundenstammdaten_ZorvDevCtrl* frame = nullptr;
        EXPECT_TRUE(manager.OpenFrame(frame, S("FRAME_KundenstammdatenEx_KN00000001"), nullptr, true));
        EXPECT_TRUE(frame->LoadKunde(S("KN00000001")));
        // Comes after LoadKunde, because the ticks shown are those of the loaded customer.
        frame->LabelsSheet().LoadEtikettKategorien(true);
        return frame;
    }
    // The category has to be located first: the label dataset holds just the labels of the current
    // category, so a label of another one would not be found.
    static void chooseLabel(CustomerLabelsSheet& sheet, const char* katId, const char* etkId)
    {
        ASSERT_TRUE(sheet.ClientDataSet_EtkKategorien().locate(S("Kat_ID"), S(katId)));
        ASSERT_TRUE(sheet.ClientDataSet_Etiketten().locate(S("Etk_ID"), S(etkId)));
    }

    PresetDialogs dialogs;
    QWidget area;
    // Members are destroyed in reverse order, so the manager goes while its parent widget and the
    // dialogs still exist.
    TZorvDevFrameManager manager;
};

TEST_F(LabelsTest, NamesNeedFiveCharactersAnAreaAndNoTwin)
{
    // Length is counted without surrounding blanks: "Knie!" has five characters and passes, while
    // " Knie " has six as typed but four that count. The second argument chooses the word used in
    // the message.
    EXPECT_EQ(EtikettNameProblem(S("Knie!"), false), QString());
    EXPECT_EQ(EtikettNameProblem(S(" Knie "), false), S("Etikette muss mindestens 5 Zeichen lang sein!"));
    EXPECT_EQ(EtikettNameProblem(S("Knie"), true), S("Kategorie muss mindestens 5 Zeichen lang sein!"));

    // Turns a refusal into its message so that it can be compared; an empty result means that
    // nothing was refused. Exceptions other than DataError pass through and fail the test.
    const auto refused = [](const std::function<void()>& create) -> QString {
        try {
            create();
        } catch (const DataError& error) {
            return error.message();
        }
        return {};
    };
    EXPECT_EQ(refused([this] { CreateEtikett(context, 0, S("Schwimmer")); }),
              S("Bitte zuerst einen Bereich auswählen."));
    // Names are compared without regard to case: "rollator" clashes with the existing "Rollator".
    EXPECT_EQ(refused([this] { CreateEtikett(context, 1, S("rollator")); }), S("Diese Etikette existiert bereits!"));
    // The trailing blank does not make the name new, and neither does the other area: "Fremd"
    // exists in area 2 and is refused in area 1.
    EXPECT_EQ(refused([this] { CreateEtkKategorie(context, 1, S("Fremd ")); }),
              S("Diese Kategorie existiert bereits!"));
    const QString id = CreateEtikett(context, 1, S(" Schwimmer "));
    // The name is stored without its surrounding blanks.
    EXPECT_EQ(db().scalar(S("SELECT Bezeichnung FROM tab_etk WHERE Etk_ID = '%1'").arg(id)).toString(), S("Schwimmer"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0) << "the reservation is released";
}

TEST_F(LabelsTest, TheCardListsLabelsOfCustomerCategoriesAndWritesOnlyTheFinalTicks)
{
    // Inserted before the card is opened, so the link has to show up as a tick when the labels are
    // loaded.
    Rows(db()).labelOf("KN00000001", "ET00000002").insert();
    auto* frame = card();
    CustomerLabelsSheet& sheet = frame->LabelsSheet();
    // The customer area's categories only, by name; a label without category is nowhere.
    ASSERT_EQ(sheet.ClientDataSet_EtkKategorien().recordCount(), 2);
    Dataset& labels = sheet.ClientDataSet_Etiketten();
    ASSERT_TRUE(sheet.ClientDataSet_EtkKategorien().locate(S("Kat_ID"), S("KT00000001")));
    EXPECT_EQ(labels.recordCount(), 2);
    EXPECT_FALSE(labels.locate(S("Etk_ID"), S("ET00000003")));
    EXPECT_EQ(labels.lookup(S("Etk_ID"), {S("ET00000002")}, S("SEL")).toInt(), 1);

    chooseLabel(sheet, "KT00000001", "ET00000002");
    // Two toggles cancel each other out, so ET00000002 ends as it began, ticked. With the single
    // toggle of ET00000001 below, the final state is both labels ticked.
    sheet.ToggleEtikett();
    sheet.ToggleEtikett();
    chooseLabel(sheet, "KT00000001", "ET00000001");
    sheet.ToggleEtikett();
    EXPECT_TRUE(frame->DataChanged());
    // The same label under the other category shows the tick as well.
    chooseLabel(sheet, "KT00000002", "ET00000001");
    EXPECT_EQ(labels.fieldByName(S("SEL")).asInteger(), 1);
    EXPECT_EQ(carried(), QStringList{S("ET00000002")}) << "nothing is written before saving";

    ASSERT_TRUE(frame->SaveKundeMasterDetailData());
    EXPECT_EQ(carried(), (QStringList{S("ET00000001"), S("ET00000002")}));
    EXPECT_FALSE(frame->DataChanged());

    // Unticking and saving deletes the row; the cancel chain drops a tick not saved.
    chooseLabel(sheet, "KT00000001", "ET00000002");
    sheet.ToggleEtikett();
    ASSERT_TRUE(frame->SaveKundeMasterDetailData());
    EXPECT_EQ(carried(), QStringList{S("ET00000001")});
    // The label was just unticked and saved, so this toggle sets a tick that exists only in
    // memory. Cancelling must bring it back to the saved 0.
    chooseLabel(sheet, "KT00000001", "ET00000002");
    sheet.ToggleEtikett();
    frame->CancelKundeMasterDetailData();
    EXPECT_EQ(labels.lookup(S("Etk_ID"), {S("ET00000002")}, S("SEL")).toInt(), 0);
    EXPECT_EQ(carried(), QStringList{S("ET00000001")});
}

TEST_F(LabelsTest, ANewCustomerTicksNothing)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* frame = nullptr;
    ASSERT_TRUE(manager.OpenFrame(frame, S("FRAME_KundenstammdatenEx_0"), nullptr, true));
    // The id "0" stands for a customer not stored yet. The labels are still listed and can be
    // located, but the toggle has no effect.
    ASSERT_TRUE(frame->LoadKunde(S("0")));
    frame->LabelsSheet().LoadEtikettKategorien(false);
    chooseLabel(frame->LabelsSheet(), "KT00000001", "ET00000001");
    frame->LabelsSheet().ToggleEtikett();
    EXPECT_EQ(frame->LabelsSheet().ClientDataSet_Etiketten().fieldByName(S("SEL")).asInteger(), 0);
}

class LabelsFrameTest : public LabelsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it fills the tables and prepares the manager. User and
        // main window are then set before the frame is opened, so the frame already finds an
        // administrator.
        LabelsTest::SetUp();
        window.Benutzer().IstAdmin = true;
        context.user = &window.user;
        SetMainWindow(&window);
        ASSERT_TRUE(manager.OpenFrame(frame, S("FRAME_Etiketten"), nullptr, true));
        frame->RefreshBereiche();
    }
    void TearDown() override
    {
        // The window is a member and is destroyed after this method, so the global pointer has to
        // be reset here or it would outlive the window.
        SetMainWindow(nullptr);
        LabelsTest::TearDown();
    }
    // Gives the categories saved for a label, so it shows whether a tick has reached the database.
    QStringList links(const char* etkId)
    {
        QStringList ids;
        for (const QVariantList& row :
             db().select(S("SELECT Kat_ID FROM tab_etk_zu_kat WHERE Etk_ID = '%1' ORDER BY Kat_ID").arg(S(etkId))).rows)
            ids << row.value(0).toString();
        return ids;
    }

    TestMainWindow window;
    TFRAME_Etiketten* frame = nullptr;
};

TEST_F(LabelsFrameTest, WithoutAnAreaNothingCanBeCreated)
{
    EXPECT_EQ(frame->Bereich(), 0);
    // Called by hand so that the enabled states checked next match the area of 0, which means none
    // is selected.
    frame->UpdateActions();
    EXPECT_FALSE(frame->Action_Neu_Etikette()->isEnabled());
    EXPECT_FALSE(frame->Action_Neu_Kategorie()->isEnabled());
    // Triggering a disabled action does nothing in Qt, so no input dialog may appear.
    frame->Action_Neu_Etikette()->trigger();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(frame->ADOQuery_Etiketten().active());
}

TEST_F(LabelsFrameTest, NewLabelsAndCategoriesAndTheirTicks)
{
    frame->SetBereich(1);
    // The label without a category counts here too: this list goes by area, while the customer
    // card goes by category.
    EXPECT_EQ(frame->ADOQuery_Etiketten().recordCount(), 3);
    // One answer for each trigger: "Knie" is one character short and refused, and "Kniee" has the
    // required five.
    dialogs.answerInput(S("Knie")).answerInput(S("Kniee"));
    frame->Action_Neu_Etikette()->trigger();
    EXPECT_TRUE(dialogs.wasShown(S("Etikette muss mindestens 5 Zeichen lang sein!")));
    frame->Action_Neu_Etikette()->trigger();
    ASSERT_EQ(frame->ADOQuery_Etiketten().recordCount(), 4);
    EXPECT_EQ(frame->ADOQuery_Etiketten().fieldByName(S("Bezeichnung")).asString(), S("Kniee"));
    // Relies on the new label being the current row after its creation, which the line above
    // checks.
    const QString etkId = frame->ADOQuery_Etiketten().fieldByName(S("Etk_ID")).asString();
    EXPECT_EQ(db().scalar(S("SELECT Bearb_ID FROM tab_etk WHERE Etk_ID = '%1'").arg(etkId)).toInt(), 7);

    // A tick waits for saving; a new category keeps it and comes unticked.
    Dataset& categories = frame->ClientDataSet_Kategorien();
    ASSERT_TRUE(categories.locate(S("Kat_ID"), S("KT00000002")));
    frame->ToggleKategorie();
    dialogs.answerInput(S("Sportgruppe"));
    frame->Action_Neu_Kategorie()->trigger();
    // Creating a category makes it the current row, so the tick of KT00000002 is read through
    // lookup, which leaves the position alone.
    EXPECT_EQ(categories.fieldByName(S("Kategorie")).asString(), S("Sportgruppe"));
    EXPECT_EQ(categories.fieldByName(S("SEL")).asInteger(), 0);
    EXPECT_EQ(categories.lookup(S("Kat_ID"), {S("KT00000002")}, S("SEL")).toInt(), 1);
    EXPECT_TRUE(links(etkId.toLatin1().constData()).isEmpty());
    frame->Action_Save_Kategorie_Etk()->trigger();
    EXPECT_EQ(links(etkId.toLatin1().constData()), QStringList{S("KT00000002")});

    // Ticking twice writes nothing; unticking removes the link.
    ASSERT_TRUE(frame->ADOQuery_Etiketten().locate(S("Etk_ID"), S("ET00000001")));
    ASSERT_TRUE(categories.locate(S("Kat_ID"), S("KT00000001")));
    // ET00000001 starts in both categories. The double toggle leaves KT00000001 linked and the
    // single one below unlinks KT00000002, so one link remains after saving.
    frame->ToggleKategorie();
    frame->ToggleKategorie();
    ASSERT_TRUE(categories.locate(S("Kat_ID"), S("KT00000002")));
    frame->ToggleKategorie();
    frame->SaveKategorien();
    EXPECT_EQ(links("ET00000001"), QStringList{S("KT00000001")});
}

} // namespace
