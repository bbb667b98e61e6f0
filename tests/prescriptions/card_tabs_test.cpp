// The customer card with the real editor frames on the demo provider: a prescription opened by
// id lands on its tab, saving the card saves it, closing the tab with changes asks. With
// MOVANTA_WRITE_SCREENSHOTS=1 the card with its tab is kept as docs/customers-card-rezept-tab.png.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/panels/tabs_control.h"
#include "customers/card/card_tab_host.h"
#include "customers/card/customer_card.h"
#include "customers/card/customer_kompakt.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/customers_library.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "prescriptions/dialogs/new_rezept_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/physio/rezept_frame_ergo_physio.h"
#include "prescriptions/reha/rezept_frame_reha_funktion.h"
#include "prescriptions_test_support.h"
#include "shell/frames/frame_manager.h"
#include "support/date_typing.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"

namespace {

class CardTabsTest : public PrescriptionDemoTest {
protected:
    void SetUp() override
    {
        PrescriptionDemoTest::SetUp();
        ASSERT_TRUE(window->lookup->LoadOrte());
        RegisterCustomersLibrary();
        manager.SetDefaultParent(&area);
        area.resize(1200, 860);
    }
    TFRAME_Kundenstammdaten_ZorvDevCtrl* open(const QString& id)
    {
        TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
        EXPECT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_") + id, nullptr, true));
        return card;
    }

    // "Neues Rezept erfassen" on the card: a rehabilitation-sport prescription of 10.06.25, the
    // insurer taken over.
    void newPrescription(TFRAME_Kundenstammdaten_ZorvDevCtrl* card)
    {
        PresetModal<TFORM_DLG_NEW_REZEPT>([](TFORM_DLG_NEW_REZEPT& dialog) {
            dialog.SetRezeptArt(1);
            dialog.DBLookupComboBox_Arzt()->setCurrentIndex(0);
            dialog.DBEdit_Datum()->setText(S("10.06.25"));
            dialog.BitBtn_AnlegenClick();
            return dialog.result();
        });
        dialogs.answer(DlgButton::Yes);
        card->Action(S("Action_Neu_Rezept"))->trigger();
    }

    PresetDialogs dialogs;
    QWidget area;
    TZorvDevFrameManager manager;
};

TEST_F(CardTabsTest, DemoPrescriptionsOpenInTheirEditorFrames)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open(S("KN00000004"));
    ASSERT_TRUE(card->LoadKundeRKV(S("KN00000004"), S("RR00000301")));
    auto* frame = dynamic_cast<TFRAME_Rezept_REHA_FUNKTION_2011*>(card->ActiveRezeptFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget()->parentWidget(), card->findChild<QWidget*>(S("PageControl_Rezepte")));
    EXPECT_EQ(card->RezeptTabs().Caption(1), S("Reharezept - 03.03.2025"));
    EXPECT_EQ(frame->Label_Titel()->text(), S("Antrag auf Kostenübernahme"));
    EXPECT_TRUE(card->KundeKompakt(S("TabSheet_Rezepte"))->Label_Anschrift()->text().endsWith(S("Schulstraße 4")));
    // The card fields come from the customer's insurance-card row of the prescription.
    EXPECT_EQ(frame->ADOQuery_Rezept().fieldByName(S("Nachname")).asString(), S("Arnold"));
    EXPECT_FALSE(frame->ADOQuery_Rezept().fieldByName(S("KassenNummer")).asString().isEmpty());

    card->show();
    QApplication::processEvents();
    const QImage image = area.grab().toImage();
    ASSERT_FALSE(image.isNull());
    KeepScreenshot(image, S("customers-card-rezept-tab.png"));

    // A change in the tab makes the card ask on closing; saving the card saves the tab.
    Dataset& rezept = frame->ADOQuery_Rezept();
    rezept.edit();
    rezept.fieldByName(S("Diagnose3")).setValue(S("Kräftigung der Rumpfmuskulatur"));
    EXPECT_TRUE(card->DataChanged());
    ASSERT_TRUE(card->SaveKundeMasterDetailData());
    EXPECT_EQ(db().scalar(S("SELECT Diagnose3 FROM tab_rezepte WHERE Rezept_ID = 'RR00000301' AND StandortID = 1"))
                  .toString(),
              S("Kräftigung der Rumpfmuskulatur"));
    EXPECT_FALSE(card->DataChanged());

    rezept.edit();
    rezept.fieldByName(S("Diagnose3")).setValue(S("geändert"));
    dialogs.answer(DlgButton::Abort);
    card->CloseActiveRezept();
    EXPECT_EQ(dialogs.texts().back(), S("Änderung der Rezeptdaten Speichern?"));
    EXPECT_EQ(card->RezeptTabs().Count(), 2);
    dialogs.answer(DlgButton::No);
    card->CloseActiveRezept();
    EXPECT_EQ(card->RezeptTabs().Count(), 1);

    // Physiotherapy is never listed on the card, but opens by its id.
    TFRAME_Kundenstammdaten_ZorvDevCtrl* other = open(S("KN00000013"));
    ASSERT_TRUE(other->LoadKundeRKV(S("KN00000013"), S("PR00000384")));
    EXPECT_NE(dynamic_cast<TFRAME_Rezept_ERGO_PHYSIO*>(other->ActiveRezeptFrame()), nullptr);
    EXPECT_EQ(other->RezeptTabs().Caption(1), S("Physiorezept - 26.05.2025"));
}

// The insurer taken over into a new prescription shows in its header before the first save.
TEST_F(CardTabsTest, ANewPrescriptionShowsTheInsurerTakenOver)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open(S("KN00000004"));
    ASSERT_TRUE(card->LoadKunde(S("KN00000004")));
    newPrescription(card);
    ASSERT_TRUE(dialogs.texts().back().startsWith(S("Sollen die Krankenkassendaten:")));
    PrescriptionFrame* frame = card->ActiveRezeptFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->ADOQuery_Rezept().state() != DatasetState::Browse) << "not yet saved";
    const auto shown = [frame](const char* name) {
        const auto* label = frame->FrameWidget()->findChild<QLabel*>(S(name));
        return label ? label->text() : S("fehlt");
    };
    EXPECT_EQ(shown("DBText_Kunde"), S("Arnold, Albert"));
    EXPECT_EQ(shown("DBText_Kassenname"), S("Demo-Ersatzkasse"));
    EXPECT_EQ(shown("DBText_KassenNummer"), S("2000002"));
}

// The dates of the approval ("Kostenübernahme") typed into a new prescription's empty boxes are
// the dates stored when the card is saved, also while the focus is still in the last box.
TEST_F(CardTabsTest, TheApprovalDatesAreStoredAsTyped)
{
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = open(S("KN00000004"));
    ASSERT_TRUE(card->LoadKunde(S("KN00000004")));
    newPrescription(card);
    auto* frame = dynamic_cast<TFRAME_Rezept_REHA_FUNKTION_2011*>(card->ActiveRezeptFrame());
    ASSERT_NE(frame, nullptr);
    const QString id = frame->ADOQuery_Rezept().fieldByName(S("Rezept_ID")).asString();
    frame->TabSet_Rezept()->SetTabIndex(3);
    ASSERT_EQ(frame->TabSet_Rezept()->TabItems().at(3), S("Kostenübernahme"));
    const auto picker = [frame](const char* name) {
        return frame->FrameWidget()->findChild<TZorvDevDbDateTimePicker*>(S(name));
    };
    TZorvDevDbDateTimePicker* vom = picker("DBDateTimePicker_GueltigAb");
    TZorvDevDbDateTimePicker* genehmigt = picker("DBDateTimePicker_Genehmigungsdatum");
    ASSERT_TRUE(vom && genehmigt);
    ASSERT_TRUE(vom->IsEmptyDate() && genehmigt->IsEmptyDate());

    ASSERT_TRUE(TypeIntoDateBox(vom, S("12.06.2025")));
    QTest::keyClick(vom, Qt::Key_Tab);
    ASSERT_TRUE(TypeIntoDateBox(genehmigt, S("11.06.2025")));
    Dataset& listed = card->RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell();
    const QString onRow = listed.fieldByName(S("Rezept_ID")).asString();
    ASSERT_TRUE(card->SaveKundeMasterDetailData());
    const SqlRows rows =
        db().select(S("SELECT GueltigAb, Genehmigungsdatum FROM tab_rezepte WHERE Rezept_ID = ?"), {id});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, S("GueltigAb")).toDate(), QDate(2025, 6, 12));
    EXPECT_EQ(rows.value(0, S("Genehmigungsdatum")).toDate(), QDate(2025, 6, 11));

    // The card's "Rezeptübersicht" shows the saved period at once, on the same row.
    EXPECT_EQ(listed.fieldByName(S("Rezept_ID")).asString(), onRow);
    const QAbstractItemModel* list = card->RezeptUebersicht()->ZorvDevDbGrid_Rezepte_Aktuell()->model();
    QString shown = S("kein Eintrag");
    for (int row = 0; row < listed.recordCount(); ++row) {
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->headerData(c, Qt::Horizontal).toString() == S("Gültig Ab") &&
                listed.rowValue(row, listed.fieldByName(S("Rezept_ID"))).toString() == id)
                shown = list->index(row, c).data().toString();
        }
    }
    EXPECT_EQ(shown, S("12.06.2025"));
}

} // namespace
