// The contract model screens on the demo database, in the main window. With
// MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept in docs/ (docs/contracts.md shows them).
#include <QCheckBox>
#include <QDateEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/tabs_control.h"
#include "contracts/controlling/controlling_frame.h"
#include "contracts/details/contract_details_frame.h"
#include "contracts/editor/contract_editor_frame.h"
#include "contracts/editor/interval_costs_dialog.h"
#include "contracts/invoices/debit_export_dialog.h"
#include "contracts/invoices/invoices_frame.h"
#include "contracts/models/contract_model_dialog.h"
#include "contracts/models/contract_models_frame.h"
#include "contracts/newcontract/new_contract_dialog.h"
#include "contracts/overview/vertraege_frame.h"
#include "contracts/terms/daily_contract_checks.h"
#include "contracts/terms/term_dialog.h"
#include "contracts_desk_test.h"
#include "customers/card/customer_card.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/iban.h"
#include "shell/frames/frame_manager.h"
#include "support/date_typing.h"
#include "support/drop_downs.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// The editor of the studio contract as a tab of Lena Fischer's card; nullptr when it does not open.
TFRAME_Vertrag_Default* studioContractEditor(MasterdataDesk& desk)
{
    desk.window().ShowKunde(S("KN00000003"));
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk.manager().CurrentFrame());
    if (!card || !card->OpenVertragFrame(S("KN00000003"), S("VG00000001")))
        return nullptr;
    return dynamic_cast<TFRAME_Vertrag_Default*>(card->VertragFrame(S("VG00000001")));
}

// The editor of the studio contract as a tab of Lena Fischer's card: its four pages and the
// interval costs.
TEST_F(ContractsScreenshotTest, ContractEditorPagesAndIntervalCosts)
{
    TFRAME_Vertrag_Default* frame = studioContractEditor(*desk);
    ASSERT_TRUE(frame);
    const char* pages[][2] = {{"Basisdaten", "contracts-editor-services.png"},
                              {"Besuchsverlauf", "contracts-editor-visits.png"},
                              {"Verwaltung", "contracts-editor-data.png"},
                              {"Kalkulation", "contracts-editor-costs.png"}};
    for (const auto& [page, picture] : pages) {
        frame->ShowPage(QString::fromUtf8(page));
        keep(window(), picture);
    }
    TFORM_DLG_IntervallKosten dialog(ReadKostenZeilen(frame->ClientDataSet_Vertrag_Kosten()),
                                     frame->ADOQuery_Vertrag().fieldByName(S("GueltigAb")).asDate(), &desk->window());
    dialog.DateTimePickerBezugsDatum()->setDate(QDate(2026, 1, 15));
    EXPECT_GE(dialog.ADOQuery_GesamtKosten().recordCount(), 2);
    keep(withDialog(dialog), "contracts-interval-costs.png");
}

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

TEST_F(ContractsScreenshotTest, InvoicesAndTheExportDialog)
{
    auto* frame = desk->open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen"));
    ASSERT_TRUE(frame);
    frame->SelectDienstleister(S("DL00000001"));
    frame->CheckBox(S("CheckBox_Konto1"))->click();
    // The demo's stored and due invoices of this month.
    EXPECT_GE(frame->ADOQuery_Vertraege_Rechnungen().recordCount(), 6);
    keep(window(), "contracts-invoices.png");

    TFORM_DLG_VERTRAG_RECHNUNG_DTA dialog(&desk->window());
    dialog.Load(true,
                {S("Movanta Gesundheitsstudio"), S("1234567890"), S("10010010"), S("DE98ZZZ09999999999"),
                 MakeIban(S("10010010"), S("1234567890"))},
                S("/home/praxis/Desktop/20250310093000_10010010_1234567890.xml"), 3);
    keep(withDialog(dialog), "contracts-invoice-export.png");
}

// The demo's terms after the first login of the day: a pause begins, a pause ends and prolongs
// its contract, a notice deadline prolongs another, an end passed ends one, and a contract bound to a
// cancelled prescription ends with it.
TEST_F(ContractsScreenshotTest, TermDialogAfterTheDailyChecks)
{
    TPruefeVertraege& checks = TPruefeVertraege::instance();
    ASSERT_TRUE(checks.CheckVertraegeEndetMitVO({}));
    ASSERT_TRUE(checks.CheckVertraegeLaufzeit({}));
    const SqlRows rows =
        db().select(S("SELECT Rezept_ID,istFertig,DATEDIFF(GueltigBis,CURDATE()) FROM tab_vertraege WHERE Rezept_ID IN "
                      "('VG00000671','VG00000672','VG00000673','VG00000674','VG00000675') ORDER BY Rezept_ID"));
    QStringList got;
    for (const QVariantList& row : rows.rows)
        got << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString();
    const int nextYear = QDate::currentDate().daysTo(QDate::currentDate().addDays(20).addYears(1));
    EXPECT_EQ(got,
              (QStringList{S("VG00000671 2 165"), S("VG00000672 0 265"), S("VG00000673 0 ") + QString::number(nextYear),
                           S("VG00000674 1 -3"), S("VG00000675 1 -5")}));

    TFORM_DLG_VERTRAG_LAUFZEIT dialog(&desk->window());
    dialog.SetLoadStored(true);
    dialog.InitLaufzeit(S("VG00000671"), 1, {});
    dialog.PrepareShow();
    keep(withDialog(dialog), "contracts-term-dialog.png");
}

TEST_F(ContractsScreenshotTest, ControllingIncomeOfContracts)
{
    auto* frame = desk->open<TFRAME_CONTROLLING>(S("FRAME_CONTROLLING"));
    ASSERT_TRUE(frame);
    frame->SetZeitraum(QDate::currentDate().addYears(-1), QDate::currentDate());
    frame->ChooseAbfrage(ControllingAbfrage::Einnahmen);
    ASSERT_GT(frame->ADOQuery_Controlling().recordCount(), 0);
    keep(window(), "contracts-controlling.png");
}

TEST_F(ContractsScreenshotTest, OverviewOfOpenItems)
{
    auto* frame = desk->open<TFRAME_Vertraege>(S("FRAME_VERTRAEGE"));
    ASSERT_TRUE(frame);
    frame->ChooseModus(VertraegeModus::OffenePosten);
    ASSERT_GT(frame->ClientDataSet_VG().recordCount(), 0);
    frame->ZorvDevChevronPanel_Details()->SetExpanded(true);
    frame->LoadDetails();
    keep(window(), "contracts-overview.png");
}

// "Neuen Vertrag anlegen" with a model ticked, and the new contract's counters under Lena
// Fischer's contract list.
TEST_F(ContractsScreenshotTest, NewContractAndTheServiceCounters)
{
    TFORM_DLG_NEW_VERTRAG dialog(&desk->window());
    dialog.InitNewVertrag(S("KN00000003"), S("1"));
    dialog.SetKundeTexte(S("Frau Lena Fischer, geb. 21.07.1985"), S("Müllerstraße 101, 13353 Berlin"));
    dialog.ClientDataSet_Vertrag_Neu().fieldByName(S("Dienstleister_ID")).setValue(S("DL00000001"));
    dialog.LoadVertragsmodelle();
    ASSERT_TRUE(dialog.ClientDataSet_Vertrag_Neu_Vertragsmodelle().locate(S("VM_ID"), S("VM00000701")));
    dialog.SelectVertragsmodell();
    keep(withDialog(dialog), "contracts-new-contract.png");

    // The card places the counters under its list of current contracts.
    desk->window().ShowKunde(S("KN00000003"));
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(card);
    card->findChild<QTabWidget*>(S("PageControl_Kunde"))
        ->setCurrentWidget(card->findChild<QWidget*>(S("TabSheet_Vertraege")));
    auto* current = card->findChild<Dataset*>(S("ClientDataSet_Vertraege_Aktuell"));
    ASSERT_TRUE(current && current->locate(S("Rezept_ID"), S("VG00000681")));
    auto* details = card->findChild<TFrame_Vertrag_Details*>();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->ADOQuery_Vertrag_Details().recordCount(), 5);
    const QImage shown = window();
    auto* counters = details->findChild<TZorvDevDbGrid*>();
    ASSERT_TRUE(counters);
    // The part of the viewport left visible inside the panel, which clips what its layout overflows.
    const int visible = counters->viewport()->visibleRegion().boundingRect().height();
    EXPECT_GE(visible, 5 * counters->DefaultRowHeight());
    keep(shown, "contracts-counters.png");
}

// Every date box of the contract screens shows its whole date, as its font measures it: an empty
// box laid out for "88.88.8888" keeps room for the date picked into it later.
TEST_F(ContractsScreenshotTest, DateBoxesShowTheirWholeDate)
{
    TFRAME_Vertrag_Default* editor = studioContractEditor(*desk);
    ASSERT_TRUE(editor);
    for (const char* page : {"Basisdaten", "Besuchsverlauf", "Verwaltung", "Kalkulation"}) {
        editor->ShowPage(QString::fromUtf8(page));
        (void)window();
        EXPECT_EQ(CutDateBoxes(&desk->window()), QStringList()) << page;
    }
    TFORM_DLG_IntervallKosten costs(ReadKostenZeilen(editor->ClientDataSet_Vertrag_Kosten()),
                                    editor->ADOQuery_Vertrag().fieldByName(S("GueltigAb")).asDate(), &desk->window());
    ASSERT_TRUE(ShowSettled(costs));
    EXPECT_EQ(CutDateBoxes(&costs), QStringList()) << "interval costs";
    costs.hide();

    // A contract running for a year from today, without a pause.
    Dataset running;
    running.addField(S("GueltigAb"), FieldType::Date);
    running.addField(S("GueltigBis"), FieldType::Date);
    running.addField(S("istFertig"), FieldType::Integer);
    running.createDataSet();
    running.append();
    running.fieldByName(S("GueltigAb")).setValue(QDate::currentDate().addMonths(-1));
    running.fieldByName(S("GueltigBis")).setValue(QDate::currentDate().addYears(1));
    running.fieldByName(S("istFertig")).setValue(0);
    running.post();
    TFORM_DLG_VERTRAG_LAUFZEIT term(&desk->window());
    term.SetLoadStored(false);
    term.InitLaufzeit(S("VG00000001"), 1, {});
    term.TakeValues(running);
    term.PrepareShow();
    ASSERT_TRUE(ShowSettled(term));
    // Its pause: empty boxes until a day is picked into them.
    for (const char* name : {"DateTimePicker_PauseBeginn", "DateTimePicker_PauseEnde"}) {
        auto* picker = term.findChild<QDateTimeEdit*>(S(name));
        ASSERT_TRUE(picker && picker->text().isEmpty()) << name;
        ASSERT_TRUE(PickShownDay(picker)) << name;
    }
    EXPECT_EQ(CutDateBoxes(&term), QStringList()) << "term";
    term.hide();

    TFORM_DLG_NEW_VERTRAG created(&desk->window());
    created.InitNewVertrag(S("KN00000003"), S("1"));
    ASSERT_TRUE(ShowSettled(created));
    EXPECT_EQ(CutDateBoxes(&created), QStringList()) << "new contract";
    created.hide();

    TFORM_DLG_NEW_VERTRAGSMODELL model(&desk->window());
    ASSERT_TRUE(model.LoadVertragsmodell(S("VM00000701"), {}, false));
    ASSERT_TRUE(ShowSettled(model));
    EXPECT_EQ(CutDateBoxes(&model), QStringList()) << "model";
    model.hide();

    ASSERT_TRUE(desk->open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen")));
    (void)window();
    EXPECT_EQ(CutDateBoxes(&desk->window()), QStringList()) << "invoices";
    ASSERT_TRUE(desk->open<TFRAME_CONTROLLING>(S("FRAME_CONTROLLING")));
    (void)window();
    EXPECT_EQ(CutDateBoxes(&desk->window()), QStringList()) << "controlling";
    ASSERT_TRUE(desk->open<TFRAME_Vertraege>(S("FRAME_VERTRAEGE")));
    (void)window();
    EXPECT_EQ(CutDateBoxes(&desk->window()), QStringList()) << "overview";
}

} // namespace
