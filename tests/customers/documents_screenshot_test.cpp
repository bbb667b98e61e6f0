// The labels, documents, anamnesis and erasure screens on the demo database, in the main window.
// With MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept in docs/ (docs/customers.md shows them).
#include <QCheckBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "customers/card/customer_card.h"
#include "customers/documents/document_add_dialog.h"
#include "customers/documents/documents_overview.h"
#include "customers/erasure/erasure_dialog.h"
#include "customers/labels/labels_frame.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "data/session/main_data_module.h"
#include "shell/login/login_dialog.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"
#include "support/text.h"

namespace {

class DocumentsScreenshots : public MasterdataScreenshotTest {
protected:
    void SetUp() override
    {
        MasterdataScreenshotTest::SetUp();
        // What the login dialog reads: the table list (the document overview looks for its tables)
        // and the lookups (label categories, document types).
        TestLoginServices services;
        TFORM_LOGIN login(&services);
        ASSERT_TRUE(TDM::instance()->LoadTableList(&login));
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(lookup->LoadAll()) << lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        MasterdataScreenshotTest::TearDown();
        lookup.reset();
    }

    PresetDialogs dialogs; // a message box would wait for nobody
    std::unique_ptr<TDM_GlobalLookup> lookup;
};

TEST_F(DocumentsScreenshots, LabelsAdministration)
{
    auto* frame = desk->open<TFRAME_Etiketten>(S("FRAME_Etiketten"));
    ASSERT_TRUE(frame);
    frame->RefreshBereiche();
    frame->SetBereich(1);
    ASSERT_TRUE(frame->ADOQuery_Etiketten().locate(S("Bezeichnung"), S("Rollstuhlfahrer")));
    keep(window(), "labels-admin.png");
}

TEST_F(DocumentsScreenshots, CardSheets)
{
    desk->window().ShowKunde(S("KN00000001"));
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(card);
    auto* pages = card->findChild<QTabWidget*>(S("PageControl_Kunde"));
    for (const auto& [sheet, picture] :
         {std::pair{"Etiketten", "customer-card-labels.png"}, std::pair{"Dokumente", "customer-card-documents.png"},
          std::pair{"Anamnese", "customer-card-anamnesis.png"}}) {
        QWidget* page = card->Sheet(S(sheet));
        ASSERT_TRUE(page) << sheet;
        pages->setCurrentWidget(page);
        // Archived documents (grey) and the therapy goals belong in the pictures.
        for (const char* box : {"CheckBox_Archiv", "CheckBox_Therapieziele"}) {
            if (auto* tick = page->findChild<QCheckBox*>(S(box)))
                tick->setChecked(true);
        }
        keep(window(), picture);
    }
}

TEST_F(DocumentsScreenshots, DocumentDialogAndOverview)
{
    auto* overview = desk->open<TFRAME_Dokumentenuebersicht>(S("FRAME_Dokumentenuebersicht"));
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->ADOQuery_Dokumente().recordCount(), 5);
    keep(window(), "documents-overview.png");
    auto dialog =
        TForm_DLG_Dokument_Add::CreateForEdit(&desk->window(), S("Müller, Anna"), S("DM00000001"), 1, S("KN00000001"));
    keep(withDialog(*dialog), "document-dialog.png");
}

TEST_F(DocumentsScreenshots, ErasureDialog)
{
    auto dialog = TForm_DLG_Kunde_Loeschen::CreateForKunde(&desk->window(), S("KN00000003"), 1);
    dialog->SetPauseMs(0);
    dialog->RunChecks();
    EXPECT_FALSE(dialog->Passed()[1]);
    keep(withDialog(*dialog), "customer-erasure.png");
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
