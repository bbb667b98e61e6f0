// The contract editor on the demo database, as a tab of the customer card: loading and aligning
// the term, what a save writes (all of it or nothing), the rules of its four pages and the
// interval costs dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/tabs_control.h"
#include "contracts/editor/contract_costs_page.h"
#include "contracts/editor/contract_data_page.h"
#include "contracts/editor/contract_editor_frame.h"
#include "contracts/editor/contract_services_page.h"
#include "contracts/editor/contract_visits_page.h"
#include "contracts/editor/cost_row_rules.h"
#include "contracts/editor/interval_costs_dialog.h"
#include "contracts/record/contract_values.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "contracts/terms/term_dialog.h"
#include "contracts_desk_test.h"
#include "customers/card/card_tab_host.h"
#include "customers/card/customer_card.h"
#include "customers/contacts/bank_edit_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/frame_manager.h"
#include "shell/session/session_context.h"
#include "support/date_typing.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/shell/leaving_during_work.h"
#include "support/shell/money_reads.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/typing.h"
#include "support/visit_month_checks.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

// SetUp clears the contract tables by the prefix VG00099, and the bank accounts by this customer
// number. A further contract added by a test needs that prefix, or its rows outlast the next
// SetUp.
const QString kKunde = QStringLiteral("KN00099001");
const QString kVertrag = QStringLiteral("VG00099001");

// Each test starts from one customer with one contract: valid through 2026, term row 1 with the
// same dates, two assigned services, no cost rows, no visits and no invoices. Tests add what they
// need by SQL or row builders and then call open(), because the editor reads the database when it
// loads. Afterwards they act through card and frame and compare with the tables.
class ContractEditorTest : public ContractsDeskTest {
protected:
    // The base class sets up first, since db() and Session() are used right after it. Deleting
    // comes before inserting, so rows left under the same keys can neither collide with the new
    // ones nor be counted by a test.
    void SetUp() override
    {
        ContractsDeskTest::SetUp();
        // One contract number goes by different column names: Rezept_ID in the contract and its
        // services, Vertrag_ID in terms, costs and invoices, and RKV_ID in the visits. A table
        // added here needs the column it really has.
        for (const char* sql : {"DELETE FROM tab_vertraege WHERE Rezept_ID LIKE 'VG00099%'",
                                "DELETE FROM tab_vertrag_leistungen WHERE Rezept_ID LIKE 'VG00099%'",
                                "DELETE FROM tab_vertraege_laufzeit WHERE Vertrag_ID LIKE 'VG00099%'",
                                "DELETE FROM tab_vertraege_kosten WHERE Vertrag_ID LIKE 'VG00099%'",
                                "DELETE FROM tab_vertraege_rechnungen WHERE Vertrag_ID LIKE 'VG00099%'"})
            db().execute(QString::fromUtf8(sql));
        db().execute(S("DELETE FROM tab_besuchsverlauf WHERE RKV_ID LIKE 'VG00099%'"));
        db().execute(S("DELETE FROM tab_besuchsverlauf_monate WHERE RKV_ID LIKE 'VG00099%'"));
        // Signatures are found by the number of their visit, not by the contract, so visits made
        // by tests have to be numbered from BV00099 to be cleared here.
        db().execute(S("DELETE FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID LIKE 'BV00099%'"));
        db().execute(S("DELETE FROM tab_kunden WHERE Kunden_ID=?"), {kKunde});
        db().execute(S("DELETE FROM tab_bankverbindungen WHERE KLM_ID=?"), {kKunde});
        db().execute(S("DELETE FROM tab_vertragsmodelle WHERE VM_ID='VM00099001'"));
        standort = Session().standort;
        const Rows rows(db());
        rows.customer(kKunde, S("Eva"), S("Editor")).at(standort).insert();
        rows.contractModel(S("VM00099001"), S("Fitness Komplett")).set("AnzeigeTagesliste", S("Fitness")).insert();
        // Payment interval 12 and the dates of 2026 are what the tests change or expect back. The
        // model's name is also stored in the contract itself, while the short form "Fitness"
        // stands only in the model.
        rows.contract(kVertrag, kKunde)
            .at(standort)
            .model(S("VM00099001"))
            .set("Modellname", S("Fitness Komplett"))
            .set("ZahlungsIntervall", 12)
            .valid(D("2026-01-01"), D("2026-12-31"))
            .insert();
        // The term agrees with the contract's own dates, so opening has nothing to align and shows
        // no message. A test that wants the alignment adds a second term with another end.
        term(1, "2026-01-01", "2026-12-31").insert();
        // Two services of the catalogue: the first two of tab_vertrag_dienstleistungen with Typ 0.
        const SqlRows katalog =
            db().select(S("SELECT Dienstleistung_ID FROM tab_vertrag_dienstleistungen WHERE Typ=0 ORDER BY "
                          "Bezeichnung LIMIT 3"));
        // Three services are needed: the first two are assigned to the contract below, and
        // services[2] stays free for the tests that add or replace one. If the catalogue has
        // fewer, this ends SetUp before services[2] could be read outside the list, and the test
        // body does not run.
        ASSERT_GE(katalog.rows.size(), 3u);
        for (const QVariantList& row : katalog.rows)
            services << row.value(0).toInt();
        rows.contractService(kVertrag, 1).at(standort).service(services[0]).insert();
        rows.contractService(kVertrag, 2).at(standort).service(services[1]).insert();
        // Workstation and server are set to the same moment, 10 June 2026 at 9:00. Expected values
        // such as the pause end 2026-06-10, or 9 June counting as yesterday, depend on it, so both
        // clocks have to be moved together.
        SetWorkstationClock([] { return QDateTime(D("2026-06-10"), QTime(9, 0)); });
        SetServerClock(db(), QDateTime(D("2026-06-10"), QTime(9, 0)));
    }
    // Takes down in the reverse order: first the card with its editor, while the clocks and the
    // base fixture are still in place, then the clocks and the preset dialogs, and the base class
    // last.
    void TearDown() override
    {
        // Both pointers lead to widgets living under the host's area, so they are cleared before
        // the host goes and cannot dangle.
        frame = nullptr;
        card = nullptr;
        host.reset();
        SetWorkstationClock({});
        SetServerClock(db(), {});
        // Handlers set with PresetModal outlive the test body, so they are dropped here and cannot
        // answer a dialog of the next test.
        ResetModalPresets();
        ContractsDeskTest::TearDown();
    }

    // Builds a term row for the test contract without writing it. The caller can still add fields
    // and has to call insert(). The status is passed as text, with "0" for a running term.
    PlainRow term(int id, const char* ab, const char* bis, const char* status = "0") const
    {
        return Rows(db())
            .contractTerm(kVertrag, id)
            .at(standort)
            .set({{"LaufzeitStatus", S(status)}, {"VertragGueltigAb", D(ab)}, {"VertragGueltigBis", D(bis)}});
    }
    // The customer's card, freshly loaded as the card's own tests open it, with the contract as a tab.
    void open()
    {
        // open() may be called again within a test, for instance after SQL has changed the
        // contract behind the editor. The old card then goes first, along with whatever was
        // pending in it, and everything is read anew. The ASSERT macros return without a value, so
        // the helper has to stay void.
        frame = nullptr;
        card = nullptr;
        host.reset();
        host = std::make_unique<CardHost>();
        // The parent is set before the first frame is opened, so that the card is created inside
        // the area and is destroyed with it.
        host->manager.SetDefaultParent(&host->area);
        ASSERT_TRUE(host->manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_") + kKunde, nullptr, true));
        // The customer is loaded before the contract is opened as a tab of the card. The editor is
        // then fetched from the card by the contract number, and the cast gives null if the tab
        // holds another kind of frame.
        ASSERT_TRUE(card->LoadKunde(kKunde));
        ASSERT_TRUE(card->OpenVertragFrame(kKunde, kVertrag));
        frame = dynamic_cast<TFRAME_Vertrag_Default*>(card->VertragFrame(kVertrag));
        ASSERT_NE(frame, nullptr);
    }
    // The card shown and active on the page "Kalkulation": its cost grid.
    TZorvDevDbGrid* showCostGrid()
    {
        // Typing into cells needs a window that is shown, laid out and active, because otherwise
        // the focus does not reach the cell editors. The page is chosen before the window is
        // shown. The result is null if the editor has no such grid, so callers check it.
        open();
        frame->ShowPage(S("Kalkulation"));
        EXPECT_TRUE(ShowSettled(host->area));
        host->area.activateWindow();
        QApplication::setActiveWindow(&host->area);
        return frame->findChild<TZorvDevDbGrid*>(S("DBGrid_Vertragskosten"));
    }
    QString tabCaption() const { return card->VertragTabs().Caption(card->VertragTabs().IndexOf(frame)); }
    Dataset& vertrag() { return frame->ADOQuery_Vertrag(); }
    // "Neue Bankverbindung" of the card: account number 648489890 and bank code 50010517 typed, saved.
    void enterNewBankAccount()
    {
        // The handler is registered before the action is triggered: the dialog is modal, and the
        // trigger does not return until the dialog is closed. The handler types, clicks save as a
        // user would, and hands on the dialog's own result.
        PresetModal<TFORM_DLG_KUNDE_BANK_EDIT>([](TFORM_DLG_KUNDE_BANK_EDIT& dialog) {
            TypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Kontonummer")), S("648489890"));
            TypeText(dialog.findChild<QLineEdit*>(S("DBEdit_BLZ")), S("50010517"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(S("BitBtn_Speichern")), Qt::LeftButton);
            return dialog.result();
        });
        card->Action(S("Action_Neu_Kontodaten"))->trigger();
    }
    // Puts the row into editing if it is not there yet, and leaves it there without a post. Tests
    // that call SaveVertrag() right after this therefore also check that a save takes along a row
    // still being edited.
    void set(Dataset& row, const char* field, const QVariant& value)
    {
        if (!IsEditing(row))
            row.edit();
        row.fieldByName(S(field)).setValue(value);
    }
    // value() and count() read the database, not the editor's datasets, so they show what was
    // really saved. The statement must have exactly one placeholder, which receives the contract
    // number. Queries by another key go through db() directly.
    QString value(const char* sql) const { return db().scalar(S(sql), {kVertrag}).toString(); }
    int count(const char* sql) const { return db().scalar(S(sql), {kVertrag}).toInt(); }
    // Gives one text per term row, in the order of the row numbers: number, status, end and pause
    // end, with "-" for a pause end that is NULL. The row from SetUp reads "1 0 2026-12-31 -".
    QStringList termRows() const
    {
        QStringList out;
        const SqlRows r = db().select(S("SELECT Laufzeit_ID,LaufzeitStatus,VertragGueltigBis,IFNULL(PauseEnde,'-') "
                                        "FROM tab_vertraege_laufzeit WHERE Vertrag_ID=? ORDER BY Laufzeit_ID"),
                                      {kVertrag});
        for (const QVariantList& row : r.rows)
            out << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString() + u' ' +
                       row.value(3).toString();
        return out;
    }

public:
    // Members are destroyed in reverse order, so the manager goes before the area that holds its
    // frames. Swapping the two lines would swap that order as well.
    struct CardHost {
        QWidget area;
        TZorvDevFrameManager manager;
    };
    // SetUp replaces this start value with the session's own, and every inserted row carries it.
    int standort = 1;
    QList<int> services;
    // Empty until open() is called. It owns the area and the manager, while card and frame below
    // are plain pointers into it and are valid until the next open() or TearDown().
    std::unique_ptr<CardHost> host;
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
    TFRAME_Vertrag_Default* frame = nullptr;
};

TEST_F(ContractEditorTest, OpensAlignedWithItsCurrentTermAndCaptionsItsTab)
{
    // The current row ends the contract in September; the contract still says December.
    term(2, "2026-01-01", "2026-09-30").insert();
    // The dialog service has to be in place before open(), because the message about the aligned
    // term appears while the contract is loading.
    PresetDialogs dialogs;
    open();
    EXPECT_TRUE(dialogs.wasShown(S("Die Laufzeitdaten wurden angepasst.\r\n")));
    // The term wins over the contract: 2026-12-31 becomes 2026-09-30 in the database during
    // opening, without a save. The card still counts as unchanged afterwards.
    EXPECT_EQ(value("SELECT GueltigBis FROM tab_vertraege WHERE Rezept_ID=?"), S("2026-09-30"));
    EXPECT_EQ(termRows().size(), 2); // no run-time row for the alignment
    EXPECT_FALSE(card->KundeDataChanged());
    // The caption uses the model's short text "Fitness" from AnzeigeTagesliste, not the model name
    // "Fitness Komplett", followed by the begin of the contract.
    EXPECT_EQ(tabCaption(), S("Fitness vom 01.01.2026"));
    EXPECT_EQ(vertrag().fieldByName(S("Laufzeit_Text")).asString(), S("Vertrag ist aktiv"));
    EXPECT_EQ(vertrag().fieldByName(S("Nachname_Kunde")).asString(), S("Editor"));
    // The card's report list gets the contract sheet over the three report datasets.
    const std::vector<PrescriptionReportText> reports = frame->BuiltInReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, S("Vertragsblatt"));
    for (const char* dataset : {"\"Vertragsdaten\"", "\"Vertragsleistungen\"", "\"Vertragskosten\""})
        EXPECT_TRUE(reports[0].definition.contains(QLatin1String(dataset))) << dataset;
}

TEST_F(ContractEditorTest, SaveWritesTheChangedFieldsAndARunTimeRowOnlyForTermChanges)
{
    PresetDialogs dialogs;
    open();
    // Only the payment kind: one UPDATE, no run-time row.
    set(vertrag(), "ZahlungsArt", 2);
    EXPECT_TRUE(card->KundeDataChanged());
    // The field was set but not posted, and the save still has to write it. The term list must
    // stay at its one row, as the payment kind is not part of the term.
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(count("SELECT ZahlungsArt FROM tab_vertraege WHERE Rezept_ID=?"), 2);
    EXPECT_EQ(termRows(), QStringList{S("1 0 2026-12-31 -")});

    // An unselected provider and staff member are stored as NULL, never as the pseudo key.
    set(vertrag(), "Dienstleister_ID", S("Auswahl"));
    set(vertrag(), "Erfass_ID", S("Auswahl"));
    set(vertrag(), "Abrechnung_Am", 15);
    ASSERT_TRUE(frame->SaveVertrag());
    // The three conditions stand in one query, so the count is 1 only if both keys are NULL and
    // the billing day arrived in the same save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertraege WHERE Rezept_ID=? AND Dienstleister_ID IS NULL AND "
                    "Erfass_ID IS NULL AND Abrechnung_Am=15"),
              1);

    // A paused contract's term change: the pause ends today on the old row, then the new row.
    db().execute(S("UPDATE tab_vertraege SET istFertig=2 WHERE Rezept_ID=?"), {kVertrag});
    // Contract and term are both set to paused, so the two agree when the editor loads. The open()
    // that follows is needed because the editor opened above still holds the state before this
    // SQL.
    db().execute(S("UPDATE tab_vertraege_laufzeit SET LaufzeitStatus='2',PauseBeginn='2026-05-01' WHERE "
                   "Vertrag_ID=?"),
                 {kVertrag});
    open();
    set(vertrag(), "GueltigBis", D("2027-03-31"));
    ASSERT_TRUE(frame->SaveVertrag());
    // Row 1 keeps its old end 2026-12-31 and gets the fixed today, 2026-06-10, as the end of its
    // pause. Row 2 carries the new end 2027-03-31, is still paused (status 2) and has an open
    // pause.
    EXPECT_EQ(termRows(), (QStringList{S("1 2 2026-12-31 2026-06-10"), S("2 2 2027-03-31 -")}));
    EXPECT_EQ(value("SELECT GueltigBis FROM tab_vertraege WHERE Rezept_ID=?"), S("2027-03-31"));
}

// A contract saved without services says so, under its name.
TEST_F(ContractEditorTest, SavingWithoutServicesNamesTheContract)
{
    db().execute(S("DELETE FROM tab_vertrag_leistungen WHERE Rezept_ID=?"), {kVertrag});
    PresetDialogs dialogs;
    open();
    set(vertrag(), "ZahlungsArt", 2);
    // The message is a notice and not a refusal: the save succeeds although the contract has no
    // services.
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(dialogs.texts(),
              std::vector<QString>{S("Für den Vertrag  Fitness Komplett\" wurden noch keine Leistungen zugewiesen")});
}

// Another desk sets the billing day of the contract while this one has it open.
const bool g_otherDesk = RegisterWorkstationRole("contract-editor-other-desk", [](const WorkstationContext& context) {
    // This body runs in a process of its own, so it cannot use the fixture's connection and opens
    // one to the database named in its first argument. The role is registered while the program
    // starts, which makes it known before a test asks for it.
    DbConnection db(S("mvt_contract_other_desk"));
    db.open(TestServerParams(context.arguments.value(0)));
    context.ready();
    // Written straight to the table, so the editor that is open at the first desk learns of it
    // only when it reads the contract again.
    db.execute(S("UPDATE tab_vertraege SET Abrechnung_Am=20 WHERE Rezept_ID=?"), {kVertrag});
    return 0;
});

// After its save the editor shows the contract as stored, with what another desk saved meanwhile.
TEST_F(ContractEditorTest, ASaveShowsTheContractAsStored)
{
    PresetDialogs dialogs;
    open();
    frame->ShowPage(S("Verwaltung"));
    auto* abrechnenAm = frame->findChild<QComboBox*>(S("DBLookupComboBox_AbrechnenAm"));
    EXPECT_EQ(abrechnenAm->currentText(), S(" ---"));
    frame->findChild<QCheckBox*>(S("DBCheckBox_Rechnung"))->click();
    // The other desk has to write after open() and before the save. Earlier, the editor would load
    // the 20 itself; later, there would be nothing for the save to pick up.
    ASSERT_TRUE(
        AllWorkstationsSucceeded(RunWorkstationProcesses(S("contract-editor-other-desk"), 1, {databaseName()})));
    ASSERT_TRUE(frame->SaveVertrag());
    // The 3 comes from the invoice box clicked here and the 20 from the other desk. A save that
    // wrote all fields of the contract, rather than the changed ones, would put the old billing
    // day back over the 20.
    EXPECT_EQ(value("SELECT CONCAT(ZahlungsArt,'/',Abrechnung_Am) FROM tab_vertraege WHERE Rezept_ID=?"), S("3/20"));
    // The dataset and the list on the page are checked separately: the first shows that the
    // contract was read again, the second that the control follows the dataset.
    EXPECT_EQ(vertrag().fieldByName(S("Abrechnung_Am")).asInteger(), 20);
    EXPECT_EQ(abrechnenAm->currentText(), S(" 20."));
}

TEST_F(ContractEditorTest, AFailingRowWritesNothingAndKeepsEveryChangePending)
{
    // Each case names the table whose insert will be blocked, with a change that makes the save
    // insert a row there. The changed payment kind comes with each of them, so there is also a
    // part of the save that would succeed by itself.
    const struct {
        const char* table;
        std::function<void(ContractEditorTest&)> change;
    } cases[] = {
        {"tab_vertrag_leistungen",
         [](ContractEditorTest& t) {
             // The third catalogue service is taken because the contract does not have it yet.
             // Adding one that is already assigned changes nothing, and the blocked insert would
             // not be reached.
             ASSERT_TRUE(
                 t.frame->ADOQuery_Vertrag_Vertragstypleistungen().locate(S("Dienstleistung_ID"), t.services[2]));
             EXPECT_TRUE(t.frame->ServicesPage()->AddLeistung(false));
         }},
        {"tab_vertraege_kosten",
         [](ContractEditorTest& t) {
             t.frame->CostsPage()->NewKostenItem();
             t.frame->ClientDataSet_Vertrag_Kosten().fieldByName(S("Kosten_Betrag")).setMoney(Money::fromEuros(30));
             t.frame->ClientDataSet_Vertrag_Kosten().post();
         }},
        {"tab_besuchsverlauf",
         [](ContractEditorTest& t) {
             // The visit gets a service, because the editor refuses a visit without one before it
             // writes anything, and the case would then fail for another reason than the trigger.
             t.frame->VisitsPage()->NewBesuch();
             t.frame->ClientDataSet_Vertrag_Besuchsverlauf_Edit().fieldByName(S("Leistung")).setValue(2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        PresetDialogs dialogs;
        open();
        set(vertrag(), "ZahlungsArt", 3);
        c.change(*this);
        // The trigger makes the server itself reject the insert in the middle of the save, with
        // "gesperrt" as the error text. It is created after open(), when the pending change is
        // ready.
        db().execute(S("CREATE TRIGGER editor_gesperrt BEFORE INSERT ON ") + QLatin1String(c.table) +
                     S(" FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='gesperrt'"));
        // The card's own save reports no success and keeps its changes.
        const bool saved = card->SaveKundeMasterDetailData();
        // The trigger is dropped before the checks. It lives in the database and not in this
        // test's connection, and the second save below needs the table free again.
        db().execute(S("DROP TRIGGER editor_gesperrt"));
        EXPECT_FALSE(saved);
        EXPECT_TRUE(card->KundeDataChanged());
        EXPECT_TRUE(dialogs.wasShown(S("gesperrt")));
        // The payment kind is still 0 although no trigger guards the contract table. This is the
        // sign that the parts of a save are written together or not at all.
        EXPECT_EQ(count("SELECT ZahlungsArt FROM tab_vertraege WHERE Rezept_ID=?"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertrag_leistungen WHERE Rezept_ID=?"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertraege_kosten WHERE Vertrag_ID=?"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID=?"), 0);
        // Still pending: the next save writes all of it.
        ASSERT_TRUE(card->SaveKundeMasterDetailData());
        EXPECT_EQ(count("SELECT ZahlungsArt FROM tab_vertraege WHERE Rezept_ID=?"), 3);
        // Restores the starting point for the next case: no visits, no costs, services 1 and 2,
        // and payment kind 0. Without the last one, setting 3 again would be no change, and the
        // check for 0 after the blocked save would fail.
        db().execute(S("DELETE FROM tab_besuchsverlauf WHERE RKV_ID=?"), {kVertrag});
        db().execute(S("DELETE FROM tab_vertraege_kosten WHERE Vertrag_ID=?"), {kVertrag});
        db().execute(S("DELETE FROM tab_vertrag_leistungen WHERE Rezept_ID=? AND Leistung_ID>2"), {kVertrag});
        db().execute(S("UPDATE tab_vertraege SET ZahlungsArt=0 WHERE Rezept_ID=?"), {kVertrag});
    }
}

TEST(ContractCostRules, ChecksAndProtectionOfBilledRows)
{
    // The rules are plain functions that take the billed-until date as an argument, so this test
    // needs neither the database nor the fixture.
    const QDate billed = D("2026-01-31");
    const struct {
        const char* what;
        // The values are amount, begin, end, kind and the two flags, first "in advance", then
        // "whole". Kind 12 with the first flag at 1 is stored as 22 and with the second at 2 as
        // 32, while the one-off kind 10 stays 10 even with both flags set.
        KostenZeilenWerte row;
        // Says whether the begin was changed in this edit. A begin inside the billed time is
        // refused only then: 2026-01-15 with true is an error, while the old begin 2025-12-01 with
        // false passes, so that a billed row can still be given an end.
        bool vonGeaendert;
        // Part of the expected message. An empty text means that the row has to pass, and the
        // stored code is compared only in that case.
        const char* fehler;
        int intervall;
    } cases[] = {
        {"monthly in advance", {Money::fromEuros(30), D("2026-02-01"), {}, 12, 1, 0}, true, "", 22},
        {"monthly whole", {Money::fromEuros(30), D("2026-02-01"), {}, 12, 0, 2}, true, "", 32},
        {"one-off", {Money::fromEuros(30), D("2026-02-01"), {}, 10, 1, 2}, true, "", 10},
        {"million", {Money::fromEuros(1000000), {}, {}, 10, -1, -1}, false, "", 10},
        {"above a million", {Money::fromCents(100000001), {}, {}, 10, -1, -1}, false, "Kostenbetrag ungültig", 0},
        {"begin in the billed time", {Money(), D("2026-01-15"), {}, 12, 0, 0}, true, "Beginn des Kostenzeitraums", 0},
        {"billed row ends 31 March", {Money(), D("2025-12-01"), D("2026-03-31"), 12, 0, 0}, false, "", 12},
        {"billed row ends 15 January",
         {Money(), D("2025-12-01"), D("2026-01-15"), 12, 0, 0},
         false,
         "Ende des Kostenzeitraums",
         0},
        {"end before begin", {Money(), D("2026-05-01"), D("2026-04-01"), 12, 0, 0}, true, "Kostenzeitraum ungültig", 0},
        {"no interval", {Money(), D("2026-05-01"), {}, 0, 0, 0}, true, "Kosten-Intervall ungültig", 0},
    };
    for (const auto& c : cases) {
        const KostenZeilenPruefung p = PruefeKostenZeile(c.row, c.vonGeaendert, billed);
        EXPECT_TRUE(c.fehler[0] ? p.fehler.contains(QString::fromUtf8(c.fehler)) : p.fehler.isEmpty())
            << c.what << ": " << p.fehler.toStdString();
        if (!c.fehler[0]) {
            EXPECT_EQ(p.intervall, c.intervall) << c.what;
        }
    }
    // A billed row: only its end stays editable, and only while not before the billed-until date.
    EXPECT_TRUE(KostenZeileAbgerechnet(D("2025-12-01"), billed));
    // A row without a begin counts as billed as soon as anything has been billed, since it has no
    // date that would place it after the billed time.
    EXPECT_TRUE(KostenZeileAbgerechnet({}, billed));
    EXPECT_FALSE(KostenZeileAbgerechnet(D("2026-02-01"), billed));
    // With a begin of 2025-12-01 before the billed 2026-01-31, the amount is locked and an open
    // end is not. Once the end itself lies before the billed date, as 2026-01-15 does, it is
    // locked too.
    EXPECT_FALSE(KostenZelleEditierbar(S("Kosten_Betrag"), D("2025-12-01"), {}, billed));
    EXPECT_TRUE(KostenZelleEditierbar(S("Kosten_Bis"), D("2025-12-01"), {}, billed));
    EXPECT_FALSE(KostenZelleEditierbar(S("Kosten_Bis"), D("2025-12-01"), D("2026-01-15"), billed));
    // The begin 2026-02-01 lies after the billed time, and still the flag's cell takes no typing.
    // Flags are switched by KostenFlagUmschalten, checked further down.
    EXPECT_FALSE(KostenZelleEditierbar(S("Kosten_ImVoraus"), D("2026-02-01"), {}, billed));
    // Picking a kind: one-off greys both flags, a running kind keeps only set flags.
    int iv = 1, ig = 2;
    // Both flags are passed by reference and changed. From 1 and 2 the one-off kind makes -1 and
    // -1, the greyed state, and the monthly kind chosen next turns -1 into 0, which is usable but
    // not set.
    KostenIntervallArtGewaehlt(10, iv, ig);
    EXPECT_EQ(std::pair(iv, ig), std::pair(-1, -1));
    KostenIntervallArtGewaehlt(12, iv, ig);
    EXPECT_EQ(std::pair(iv, ig), std::pair(0, 0));
    // The assignment inside the call sets the starting value and still passes the variable itself.
    // A greyed flag (-1) cannot be switched and gives false. A flag at 0 takes the value in the
    // second argument, which is 1 for the first flag.
    EXPECT_FALSE(KostenFlagUmschalten(ig = -1, 2));
    EXPECT_TRUE(KostenFlagUmschalten(iv = 0, 1));
    EXPECT_EQ(iv, 1);
}

TEST_F(ContractEditorTest, CostRowsStoreTheirCodeAndBilledRowsStayProtected)
{
    // The invoice up to 31 January 2026 makes the cost row below, which begins in December 2025, a
    // billed one. Both have to be stored before open(), where the editor finds out how far the
    // contract is billed.
    Rows(db()).invoice(kVertrag, D("2026-01-31")).at(standort).insert();
    Rows(db())
        .contractCost(kVertrag, 1)
        .at(standort)
        .set({{"Kosten_Betrag", S("30.00")}, {"Kosten_Von", D("2025-12-01")}, {"Kosten_Intervall", 12}})
        .insert();
    PresetDialogs dialogs;
    open();
    EXPECT_EQ(frame->AbgerechnetBis(), D("2026-01-31"));
    Dataset& kosten = frame->ClientDataSet_Vertrag_Kosten();
    // The billed row cannot be deleted.
    frame->CostsPage()->DeleteKostenItem();
    EXPECT_TRUE(dialogs.wasShown(S("bereits in Abrechnungen berücksichtigt")));
    // A new row starts the day after the billed time; a monthly one with IV ticked is stored as 22.
    frame->CostsPage()->NewKostenItem();
    EXPECT_EQ(kosten.fieldByName(S("Kosten_Von")).asDate(), D("2026-02-01"));
    kosten.fieldByName(S("Kosten_Betrag")).setMoney(Money::fromEuros(20));
    kosten.fieldByName(S("Kosten_IntervallArt")).setValue(12);
    // Choosing the monthly kind leaves both flags at 0, which is usable but not ticked. The kind
    // has to be set before the flag, because choosing a kind also sets the flags.
    EXPECT_EQ(kosten.fieldByName(S("Kosten_ImVoraus")).asInteger(), 0);
    EXPECT_TRUE(frame->ClientDataSet_Vertrag_Kosten().fieldByName(S("Kosten_ImGanzen")).asInteger() == 0);
    kosten.fieldByName(S("Kosten_ImVoraus")).setValue(1);
    kosten.post();
    ASSERT_TRUE(frame->SaveVertrag());
    // Kind 12 with "in advance" ticked becomes the single code 22 in the table. After the reload
    // below the editor has to split it again into 12, 1 and 0.
    EXPECT_EQ(count("SELECT Kosten_Intervall FROM tab_vertraege_kosten WHERE Vertrag_ID=? AND Kosten_LFN=2"), 22);
    card->SetDataChangedSubframe();
    ASSERT_TRUE(frame->ReloadVertragResult());
    ASSERT_TRUE(kosten.locate(S("Kosten_LFN"), 2));
    EXPECT_EQ(kosten.fieldByName(S("Kosten_IntervallArt")).asInteger(), 12);
    EXPECT_EQ(kosten.fieldByName(S("Kosten_ImVoraus")).asInteger(), 1);
    EXPECT_EQ(kosten.fieldByName(S("Kosten_ImGanzen")).asInteger(), 0);
    // Enter in the question keeps the row: No is its default button.
    SetDialogService(nullptr);
    // The real message box blocks inside DeleteKostenItem(), so the key press is queued beforehand
    // and runs in the event loop of the box. The preset service is taken out for this step, since
    // it would answer without showing a box that has a default button.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    frame->CostsPage()->DeleteKostenItem();
    // The preset answers are put back before the next deletion, which would otherwise wait for a
    // user in a real box.
    SetDialogService(&dialogs);
    EXPECT_EQ(kosten.recordCount(), 2);
    // An unbilled row is deleted after the question, with the card's save.
    dialogs.answer(DlgButton::Yes);
    frame->CostsPage()->DeleteKostenItem();
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_vertraege_kosten WHERE Vertrag_ID=?"), 1);
}

// Another desk stores the contract's January as paid (25.00) while desk A's cost page is open.
const bool g_billsAMonth =
    RegisterWorkstationRole("contract-editor-bills-a-month", [](const WorkstationContext& context) {
        // Runs in a process of its own with its own connection. The arguments are the database
        // name and the standort, in the order in which the test passes them.
        DbConnection connection(S("mvt_editor_bills_a_month"));
        connection.open(TestServerParams(context.arguments.value(0)));
        context.ready();
        // The end of the interval, 31 January, is the date that counts here: it moves the billed
        // time past the begin of the cost row, and it comes back in the message as "bis einschl.
        // 31.01.2026".
        VertragRechnung januar;
        januar.vertragId = kVertrag;
        januar.standort = context.arguments.value(1).toInt();
        januar.intervallEnde = D("2026-01-31");
        januar.zahlungsIntervall = 12;
        januar.betrag = Money::fromEuros(25);
        InsertRechnung(connection, januar, rsBezahlt, zaBar, D("2026-02-01"));
        return 0;
    });

// Desk A's page showed January unbilled, so its cost row was editable. After desk B billed January,
// A's change of the row (30.00 to 25.00) is not saved: the page says so, and the row stays as billed.
TEST_F(ContractEditorTest, ACostRowOfAMonthBilledMeanwhileIsNotSaved)
{
    Rows(db())
        .contractCost(kVertrag, 1)
        .at(standort)
        .set({{"Kosten_Betrag", S("30.00")}, {"Kosten_Von", D("2026-01-01")}, {"Kosten_Intervall", 12}})
        .insert();
    PresetDialogs dialogs;
    open();
    // No invoice exists yet, so the date is invalid, which means that nothing has been billed. The
    // editor keeps this view while the other desk bills January behind it.
    EXPECT_FALSE(frame->AbgerechnetBis().isValid());
    ASSERT_TRUE(AllWorkstationsSucceeded(
        RunWorkstationProcesses(S("contract-editor-bills-a-month"), 1, {databaseName(), QString::number(standort)})));
    Dataset& kosten = frame->ClientDataSet_Vertrag_Kosten();
    ASSERT_TRUE(kosten.locate(S("Kosten_LFN"), 1));
    kosten.edit();
    kosten.fieldByName(S("Kosten_Betrag")).setMoney(Money::fromEuros(25));
    // The post succeeds because the page still works with the state it loaded. It is the save that
    // looks at the billed time again and refuses the row.
    kosten.post();
    EXPECT_FALSE(frame->SaveVertrag());
    EXPECT_TRUE(dialogs.wasShown(S("inzwischen an einem anderen Arbeitsplatz abgerechnet (bis einschl. 31.01.2026)")));
    // The cast to text keeps the two decimals, so the stored amount compares as "30.00".
    EXPECT_EQ(value("SELECT CAST(Kosten_Betrag AS CHAR) FROM tab_vertraege_kosten WHERE Vertrag_ID=?"), S("30.00"));
}

// "Eintrag löschen" and "Intervallkosten" serve while the contract has cost rows, the first new
// one included.
TEST_F(ContractEditorTest, TheCostButtonsFollowTheRows)
{
    PresetDialogs dialogs;
    open();
    frame->ShowPage(S("Kalkulation"));
    auto* loeschen = frame->findChild<QToolButton*>(S("ToolButton_EintragLoeschen"));
    auto* intervallKosten = frame->findChild<QToolButton*>(S("ToolButton_Intervallkosten"));
    // Reads both buttons anew at each call, so the same helper can be used after every step.
    const auto enabled = [&] { return std::pair(loeschen->isEnabled(), intervallKosten->isEnabled()); };
    EXPECT_EQ(enabled(), std::pair(false, false));

    QTest::mouseClick(frame->findChild<QToolButton*>(S("ToolButton_NeuerEintrag")), Qt::LeftButton);
    EXPECT_EQ(enabled(), std::pair(true, true)) << "the new row";
    int shown = 0;
    // The handler stands in for the user: it counts the call and closes the dialog at once.
    // Without it the modal dialog would wait for input after the click.
    PresetModal<TFORM_DLG_IntervallKosten>([&shown](TFORM_DLG_IntervallKosten&) {
        ++shown;
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(intervallKosten, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    // The new row was still being entered when the button was clicked. Opening the interval costs
    // posts it first, so that the dialog can count it in.
    EXPECT_EQ(frame->ClientDataSet_Vertrag_Kosten().state(), DatasetState::Browse) << "posted first";
    EXPECT_EQ(enabled(), std::pair(true, true));

    // Deleting asks a question, so its answer has to be ready before the click.
    dialogs.answer(DlgButton::Yes);
    QTest::mouseClick(loeschen, Qt::LeftButton);
    EXPECT_TRUE(frame->ClientDataSet_Vertrag_Kosten().isEmpty());
    EXPECT_EQ(enabled(), std::pair(false, false));

    // A new row given up leaves none.
    QTest::mouseClick(frame->findChild<QToolButton*>(S("ToolButton_NeuerEintrag")), Qt::LeftButton);
    frame->ClientDataSet_Vertrag_Kosten().cancel();
    EXPECT_EQ(enabled(), std::pair(false, false));
}

TEST_F(ContractEditorTest, EnterMovesToTheNextCostColumnOnlyFromAReadOnlyCellOrAnOpenEditor)
{
    // The invoice and the row that begins in December 2025 make the amount cell read-only, which
    // the first case needs.
    Rows(db()).invoice(kVertrag, D("2026-01-31")).at(standort).insert();
    Rows(db()).contractCost(kVertrag, 1).at(standort).set({{"Kosten_Von", D("2025-12-01")}}).insert();
    open();
    auto* grid = frame->findChild<TZorvDevDbGrid*>(S("DBGrid_Vertragskosten"));
    ASSERT_NE(grid, nullptr);
    const struct {
        const char* name;
        bool newRow;
        // Columns count from 0. Enter on the read-only amount goes from 2 to 3, and on the last
        // column, 7, it wraps to 0. In a new row's column 1, Enter stays there if no cell editor
        // is open and goes to 2 if one is.
        int column;
        const char* typed; // opens the cell editor first and types this
        int expected;
    } cases[] = {
        {"billed row, read-only amount", false, 2, nullptr, 3},
        {"last column wraps to the first", false, 7, nullptr, 0},
        {"editable cell without an editor", true, 1, nullptr, 1},
        {"open editor", true, 1, "Miete", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newRow)
            frame->CostsPage()->NewKostenItem();
        grid->SetSelectedIndex(c.column);
        if (c.typed) {
            // F2 opens the cell editor, which then exists as the index widget of the current cell.
            // Enter has to be sent to that editor and not to the grid, or it would not count as
            // leaving the cell.
            QTest::keyClick(grid, Qt::Key_F2);
            QWidget* editor = grid->indexWidget(grid->currentIndex());
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, S(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(grid, Qt::Key_Return);
        }
        // Part of the reaction to Enter is queued, so the event loop has to run once before the
        // selected column is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->SelectedIndex(), c.expected);
        if (c.typed) {
            EXPECT_EQ(frame->ClientDataSet_Vertrag_Kosten().fieldByName(S("Kosten_Bezeichnung")).asString(),
                      S(c.typed));
            // Enter moves on without opening the next cell, unlike Tab, which opens it.
            EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
        }
    }
}

// Dates typed into the cost grid's cells are stored as typed: the begin left by Tab, the end saved
// with its editor still open. A year cut short keeps the cell open with a message.
TEST_F(ContractEditorTest, DatesTypedIntoTheCostGridAreStoredAsTyped)
{
    PresetDialogs dialogs;
    auto* grid = showCostGrid();
    ASSERT_NE(grid, nullptr);
    frame->CostsPage()->NewKostenItem();
    Dataset& kosten = frame->ClientDataSet_Vertrag_Kosten();
    // Amount and kind are filled in so that the save at the end can pass: a cost row without an
    // interval is refused.
    kosten.fieldByName(S("Kosten_Betrag")).setMoney(Money::fromEuros(20));
    kosten.fieldByName(S("Kosten_IntervallArt")).setValue(12);
    // Selects the column, gives the grid the focus and opens the editor with F2. The result is
    // null when the cell cannot be edited, so callers check it before typing.
    const auto cellEditor = [grid](int column) {
        grid->SetSelectedIndex(column);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        return grid->indexWidget(grid->currentIndex());
    };

    QWidget* von = cellEditor(3); // "gültig von"
    ASSERT_NE(von, nullptr);
    QTest::keyClicks(von, S("01.07.26"));
    QTest::keyClick(von, Qt::Key_Tab);
    EXPECT_TRUE(dialogs.wasShown(S("„01.07.26“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben.")));
    // The same widget has to be there still. A newly opened editor would mean that the cell had
    // been closed and the typed text given up.
    ASSERT_EQ(grid->indexWidget(grid->currentIndex()), von) << "the cell stays open";
    // Selects the refused text, so that the next typing replaces it and is not added to it.
    QTest::keyClick(von, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(von, S("01.07.2026"));
    QTest::keyClick(von, Qt::Key_Tab);
    QWidget* bis = grid->indexWidget(grid->currentIndex()); // Tab opened the next cell, "gültig bis"
    ASSERT_NE(bis, nullptr);
    EXPECT_EQ(grid->SelectedIndex(), 4);
    QTest::keyClicks(bis, S("31.07.2027"));
    // The end "31.07.2027" is still in its open editor at this point. The save has to take it over
    // first, or the row would be stored without an end.
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(value("SELECT CONCAT(Kosten_Von, ' ', Kosten_Bis) FROM tab_vertraege_kosten WHERE Vertrag_ID=?"),
              S("2026-07-01 2027-07-31"));
}

// A date cell left with no date keeps the user in it through a message box the user answers, which
// takes the focus from the cell while it is up; nothing is stored.
TEST_F(ContractEditorTest, AWrongDateInACostCellKeepsTheUserInItThroughTheMessage)
{
    // The stored end 2026-12-31 is what both wrong entries have to leave untouched.
    Rows(db()).contractCost(kVertrag, 1).at(standort).set({{"Kosten_Bis", D("2026-12-31")}}).insert();
    // These dialogs run through the event loop and take the focus, which preset answers given at
    // once would not do. The focus coming back to the cell is what this test is about.
    EventLoopDialogs dialogs;
    auto* grid = showCostGrid();
    ASSERT_NE(grid, nullptr);
    // Two ways of being wrong, each with its own message and its own key for leaving: a year of
    // two digits with Enter, and 31 April, which does not exist, with Tab.
    const struct {
        const char* typed;
        Qt::Key leaving;
        const char* message;
    } cases[] = {
        {"31.12.27", Qt::Key_Return, "„31.12.27“ ist kein vollständiges Datum"},
        {"31.04.2027", Qt::Key_Tab, "„31.04.2027“ ist kein gültiges Datum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, the message of the first case would still be listed, and the wait below
        // would end before the second one had been shown.
        dialogs.clear();
        grid->SetSelectedIndex(4); // "gültig bis"
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        // The guarded pointer turns null when the editor is deleted, so the checks after the
        // message can tell a closed cell from an open one without touching a dead widget.
        const QPointer<QWidget> bis = grid->indexWidget(grid->currentIndex());
        ASSERT_NE(bis, nullptr);
        QTest::keyClick(bis, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bis, S(c.typed));
        QTest::keyClick(bis, c.leaving);
        ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown().empty(); }));
        ASSERT_TRUE(bis) << "the cell is gone";
        EXPECT_EQ(host->area.focusWidget(), bis.data()) << "the user is back in the cell";
        EXPECT_TRUE(dialogs.wasShown(S(c.message)));
        EXPECT_EQ(grid->indexWidget(grid->currentIndex()), bis.data());
        EXPECT_EQ(grid->SelectedIndex(), 4);
        EXPECT_EQ(qobject_cast<QLineEdit*>(bis.data())->text(), S(c.typed)) << "what was typed stays";
        QApplication::setActiveWindow(&host->area); // as the window system does when the box goes
        // Escape gives up the wrong text, so the next case starts from the stored date and the
        // save at the end has nothing from this cell to write.
        QTest::keyClick(bis, Qt::Key_Escape);
    }
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(value("SELECT Kosten_Bis FROM tab_vertraege_kosten WHERE Vertrag_ID=?"), S("2026-12-31"));
}

// The end typed into the data page is checked once, as the whole date typed: no warning about the
// notice period on the way, and the date stored is the one typed.
TEST_F(ContractEditorTest, TheTypedEndIsCheckedOnceAsAWholeDate)
{
    // The notice period is stored before opening, so the editor has one to check a typed end
    // against. A check after every key would meet unfinished dates on the way and could warn about
    // them.
    db().execute(S("UPDATE tab_vertraege_laufzeit SET KuendigungIntervall='0032' WHERE Vertrag_ID=?"), {kVertrag});
    PresetDialogs dialogs;
    open();
    frame->ShowPage(S("Verwaltung"));
    auto* bis = frame->findChild<TZorvDevDbDateTimePicker*>(S("DBDateTimePicker_GueltigBis"));
    ASSERT_NE(bis, nullptr);
    ASSERT_TRUE(TypeIntoDateBox(bis, S("31.07.2027")));
    QTest::keyClick(bis, Qt::Key_Tab);
    // The text after the check is evaluated only when the check fails. That is why front() is
    // allowed here although the list is normally empty.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front().toStdString();
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(value("SELECT GueltigBis FROM tab_vertraege WHERE Rezept_ID=?"), S("2027-07-31"));
}

TEST_F(ContractEditorTest, ServicesPageAssignsReplacesAndKeepsWeekDayBits)
{
    PresetDialogs dialogs;
    open();
    Dataset& leistungen = frame->ClientDataSet_Vertrag_Vertragsleistungen();
    Dataset& katalog = frame->ADOQuery_Vertrag_Vertragstypleistungen();
    // Assigning an assigned service does nothing.
    ASSERT_TRUE(katalog.locate(S("Dienstleistung_ID"), services[0]));
    // Gives true although nothing is added, so the result does not tell whether the list has
    // grown. The record count does.
    EXPECT_TRUE(frame->ServicesPage()->AddLeistung(false));
    EXPECT_EQ(leistungen.recordCount(), 2);
    // Replacing the second keeps its Leistung_ID.
    ASSERT_TRUE(leistungen.locate(S("Leistung_ID"), 2));
    // Replacing works with two current rows: the one in the contract's list is given up, and the
    // one in the catalogue takes its place. Both have to be located before the call.
    ASSERT_TRUE(katalog.locate(S("Dienstleistung_ID"), services[2]));
    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(frame->ServicesPage()->AddLeistung(true));
    // 255 minus Monday.
    set(leistungen, "Wochentage", 255);
    QCheckBox* mo = frame->findChild<QCheckBox*>(S("Mo"));
    ASSERT_NE(mo, nullptr);
    mo->click();
    // Clicking the Monday box clears one bit and leaves the others: 255 - 4 = 251.
    EXPECT_EQ(leistungen.fieldByName(S("Wochentage")).asInteger(), 251);
    leistungen.post();
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(value("SELECT CONCAT(Dienstleistung_ID,'/',Wochentage) FROM tab_vertrag_leistungen WHERE Rezept_ID=? "
                    "AND Leistung_ID=2"),
              QString::number(services[2]) + S("/251"));
}

TEST_F(ContractEditorTest, VisitsNeedAServiceAndDeletingOneTakesItsSignature)
{
    // Service 2 is the bit of the first box. The visit begins at 10:00, a time that has to survive
    // when its date is moved later on.
    Rows(db())
        .visit(S("BV00099001"), kVertrag, QDateTime(D("2026-06-01"), QTime(10, 0)))
        .at(standort)
        .leistung(2)
        .insert();
    Rows(db()).visitSignature(S("BV00099001"), S("sig")).at(standort).insert();
    PresetDialogs dialogs;
    open();
    Dataset& besuch = frame->ClientDataSet_Vertrag_Besuchsverlauf_Edit();
    auto* panel = frame->findChild<TZorvDevChevronPanel*>(S("ChevronPanel_Besuch"));
    auto* tag = frame->findChild<TZorvDevDbDateTimePicker*>(S("DBDateTimePicker_BvDatum"));
    auto* zeit = frame->findChild<TZorvDevDbDateTimePicker*>(S("DBDateTimePicker_BvZeit"));
    ASSERT_TRUE(panel && tag && zeit);
    // Collapsed on purpose, so that the check after NewBesuch() shows that the new visit itself
    // opened the panel.
    panel->SetExpanded(false);
    // A new visit opens the panel, at the server's now.
    frame->VisitsPage()->NewBesuch();
    EXPECT_TRUE(panel->Expanded());
    const QDateTime neu = besuch.fieldByName(S("Datum")).asDateTime();
    EXPECT_LE(std::abs(neu.secsTo(Session().serverNow())), 60);
    // The two pickers together have to show the one field: date from the first, time from the
    // second.
    EXPECT_EQ(tag->text() + u' ' + zeit->text(), neu.toString(S("dd.MM.yyyy HH:mm")));
    // Date and time are two pickers on the one field: each keeps the other's part.
    zeit->setTime(QTime(17, 30));
    tag->setDate(D("2026-06-08"));
    EXPECT_EQ(besuch.fieldByName(S("Datum")).asDateTime(), QDateTime(D("2026-06-08"), QTime(17, 30)));
    // The visit has a date but no service, so the save is refused. The row stays in editing, which
    // lets the user add the service and save again.
    EXPECT_FALSE(frame->SaveVertrag());
    EXPECT_TRUE(dialogs.wasShown(S("Es wurde keine Leistung ausgewählt")));
    EXPECT_TRUE(IsEditing(besuch));
    // Boxes 1 and 3 give Leistung 10 (only two services: box 3 stands for a bit of its own).
    besuch.fieldByName(S("Leistung")).setValue(2 | 8);
    ASSERT_TRUE(frame->SaveVertrag());
    // The boxes count in bits from 2 upwards: box 1 is 2 and box 3 is 8, so both together give 10.
    // The full date and time in the query also confirms that both pickers reached the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID=? AND Leistung=10 AND "
                    "Datum='2026-06-08 17:30:00'"),
              1);
    EXPECT_EQ(frame->ClientDataSet_Vertrag_Besuchsverlauf_Show().recordCount(), 2);
    // An empty list means that the stored month counts agree with the visits themselves. It is
    // asked again after moving and after deleting, as both change the count of a month.
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    // The first visit moved into May by its date picker: its month count moves with it.
    ASSERT_TRUE(frame->ClientDataSet_Vertrag_Besuchsverlauf_Show().locate(S("Verlauf_ID"), S("BV00099001")));
    // Locating the visit in the list above has put it into the edit fields, so the date picker now
    // works on the old visit. Only the date changes: 2026-06-01 10:00 becomes 2026-05-29 10:00.
    tag->setDate(D("2026-05-29"));
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID=? AND Datum='2026-05-29 10:00:00'"), 1);
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    // Deleting the first visit takes its signature too.
    ASSERT_TRUE(frame->ClientDataSet_Vertrag_Besuchsverlauf_Show().locate(S("Verlauf_ID"), S("BV00099001")));
    dialogs.answer(DlgButton::Yes);
    // Deleting writes at once: the counts below fall without another SaveVertrag().
    frame->VisitsPage()->DeleteBesuch();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID=?"), 1);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID='BV00099001'")).toInt(), 0);
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
}

TEST_F(ContractEditorTest, DataPageEndsMandatesAndPrescriptionLinks)
{
    // The link and the end that depends on it are stored together before opening, so that removing
    // the link has something to clear.
    db().execute(S("UPDATE tab_vertraege SET EndetMitVO=32,Verordnung_ID='RR00099001' WHERE Rezept_ID=?"), {kVertrag});
    PresetDialogs dialogs;
    open();
    EXPECT_FALSE(frame->findChild<QCheckBox*>(S("DBCheckBox_Sofort"))->isChecked());
    // The stored 32 is shown as " 31.", so in this list the value and the day shown differ. The
    // list of billing days differs in this, where a stored 20 reads " 20.".
    EXPECT_EQ(frame->findChild<QComboBox*>(S("DBLookupComboBox_EndetMitVO"))->currentText(), S(" 31."));
    // Removing the link while editing clears the end with the prescription.
    set(vertrag(), "Verordnung_ID", S("Auswahl"));
    EXPECT_EQ(vertrag().fieldByName(S("EndetMitVO")).asInteger(), 0);
    // The mandate starts with the contract.
    frame->DataPage()->ToggleLastschrift();
    // Switching the mandate on fills in its begin from the contract, 2026-01-01, and not from
    // today.
    EXPECT_EQ(vertrag().fieldByName(S("LastschriftVon")).asDate(), D("2026-01-01"));
    // An end yesterday, confirmed, ends the contract today.
    dialogs.answer(DlgButton::Ok);
    set(vertrag(), "GueltigBis", D("2026-06-09"));
    // The check is called by hand because the field was set directly and not through the date
    // picker. The end lies before the fixed today, so the check asks, and the answer Ok is already
    // waiting.
    frame->DataPage()->CheckGueltigBis();
    EXPECT_EQ(vertrag().fieldByName(S("istFertig")).asInteger(), 1);
    // The contract is finished as of today, 10 June, although its end is the day before. The two
    // dates are kept apart.
    EXPECT_EQ(vertrag().fieldByName(S("FertigDatum")).asDate(), D("2026-06-10"));
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(termRows().last(), S("2 1 2026-06-09 -"));
    // CONCAT_WS leaves out NULL values, so the prescription number is turned into "-" first.
    // Otherwise the text would be one part shorter and would not show which field is empty.
    EXPECT_EQ(value("SELECT CONCAT_WS(' ',IFNULL(Verordnung_ID,'-'),EndetMitVO,LastschriftErteilt,LastschriftVon) "
                    "FROM tab_vertraege WHERE Rezept_ID=?"),
              S("- 0 1 2026-01-01"));
}

// "Laufzeiteinstellungen bearbeiten" opens the term dialog on the unsaved term; what it confirms
// comes back into the contract and is written with the card's save.
TEST_F(ContractEditorTest, TheTermButtonOpensTheDialogOnTheUnsavedTerm)
{
    PresetDialogs dialogs;
    open();
    set(vertrag(), "GueltigBis", D("2026-10-31"));
    // Filled inside the handler before it changes anything, so it holds what the editor handed to
    // the dialog. The end 2026-10-31 in it exists only in the unsaved contract at that moment.
    LaufzeitWerte shown;
    PresetModal<TFORM_DLG_VERTRAG_LAUFZEIT>([&shown](TFORM_DLG_VERTRAG_LAUFZEIT& dialog) {
        shown = dialog.Werte();
        // A begin after the end is refused and returns to the begin the dialog was given.
        Dataset& row = dialog.ADOQueryLaufzeit();
        row.edit();
        row.fieldByName(S("GueltigAb")).setValue(D("2026-11-15"));
        QTest::mouseClick(dialog.findChild<QCheckBox*>(S("CheckBox_Kuendigung")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(S("Button_Ok")), Qt::LeftButton);
        return dialog.result();
    });
    frame->ShowPage(S("Verwaltung"));
    QTest::mouseClick(frame->findChild<QPushButton*>(S("Button_Laufzeit")), Qt::LeftButton);
    EXPECT_TRUE(dialogs.wasShown(S("Der Vertragsbeginn kann nicht nach dem Vertragsende liegen.")));
    // Exactly one message: the refused begin is reported once, and neither the notice box nor the
    // OK button brings up a second one.
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().back().toStdString();
    EXPECT_EQ(shown.gueltigAb, D("2026-01-01"));
    EXPECT_EQ(shown.gueltigBis, D("2026-10-31"));
    EXPECT_EQ(shown.laufzeitId, 1);
    EXPECT_EQ(vertrag().fieldByName(S("GueltigAb")).asDate(), D("2026-01-01"));
    // The notice period set by the click in the dialog has come back into the contract row, while
    // the refused begin has not.
    EXPECT_EQ(vertrag().fieldByName(S("Laufzeit_KI")).asString(), S("0032"));
    ASSERT_TRUE(frame->SaveVertrag());
    // The changed term goes into a new row with number 2, and the row from SetUp is not
    // overwritten.
    EXPECT_EQ(value("SELECT CONCAT_WS(' ',VertragGueltigAb,VertragGueltigBis,KuendigungIntervall) FROM "
                    "tab_vertraege_laufzeit WHERE Vertrag_ID=? AND Laufzeit_ID=2"),
              S("2026-01-01 2026-10-31 0032"));
}

// A mouse user picks every value of the page "Verwaltung" from its list: a click on each arrow
// opens the list's entries, with room for them.
TEST_F(ContractEditorTest, EveryListOfTheDataPageOpensWithItsEntries)
{
    const Rows rows(db());
    // A list needs entries to show, so the customer gets a bank account and a prescription, and
    // the contract below is linked to a provider and to that prescription.
    rows.bankAccount(S("BK00099001"), kKunde)
        .at(standort)
        .set({{"BLZ", S("37040044")}, {"Kontonummer", S("532013000")}})
        .insert();
    rows.prescription(S("RR00099001"), kKunde).at(standort).insert();
    db().execute(S("UPDATE tab_vertraege SET Dienstleister_ID='DL00000001',Verordnung_ID='RR00099001',EndetMitVO=0 "
                   "WHERE Rezept_ID=?"),
                 {kVertrag});
    open();
    // A window of fixed size gives the page a proper layout, which the check of the opened lists
    // needs.
    host->area.resize(1200, 800);
    ASSERT_TRUE(ShowSettled(host->area));
    frame->ShowPage(S("Verwaltung"));
    ExpectDropDownsOpen(frame, {"DBLookupComboBox_Dienstleister", "DBLookupComboBox_Mitarbeiter",
                                "DBLookupComboBox_DienstleisterKonto", "DBLookupComboBox_Verordnung",
                                "DBLookupComboBox_EndetMitVO", "DBLookupComboBox_Zahlweise", "DBLookupComboBox_Konto",
                                "DBLookupComboBox_AbrechnenAm"});
}

// An account added in the customer's bank data while the contract is open as a tab is offered in
// "Konto:" at once: the user types it into the bank dialog and picks it by the list's arrow.
TEST_F(ContractEditorTest, TheAccountListFollowsTheCardsBankAccounts)
{
    Rows(db())
        .bankAccount(S("BK00099001"), kKunde)
        .at(standort)
        .set({{"BLZ", S("37040044")}, {"Kontonummer", S("532013000")}})
        .insert();
    open();
    host->area.resize(1200, 800);
    ASSERT_TRUE(ShowSettled(host->area));
    frame->ShowPage(S("Verwaltung"));
    auto* konto = frame->findChild<QComboBox*>(S("DBLookupComboBox_Konto"));
    ASSERT_NE(konto, nullptr);
    // Confirms the starting state: the list holds just the stored account, so the one picked later
    // must have come in while the contract was open.
    EXPECT_EQ(OpenDropDown(konto).rows, QStringList{S("BLZ 37040044 / KTO 532013000")});

    enterNewBankAccount();
    // The number of the new account is given out when it is saved, so it is looked up by the
    // account number typed. The contract has to store this number and not the text shown in the
    // list.
    const QString neu =
        db().scalar(S("SELECT BK_ID FROM tab_bankverbindungen WHERE KLM_ID=? AND Kontonummer='648489890'"), {kKunde})
            .toString();
    ASSERT_FALSE(neu.isEmpty());

    ASSERT_TRUE(PickFromDropDown(konto, S("BLZ 50010517 / KTO 648489890")));
    EXPECT_EQ(vertrag().fieldByName(S("BK_ID")).asString(), neu);
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(value("SELECT BK_ID FROM tab_vertraege WHERE Rezept_ID=?"), neu);
}

// The card's contract for the administrator and for the front desk (without the money right): the
// front desk's editor reads no account, mandate or price, offers no "Kalkulation" and shows no
// account or mandate; its save keeps the stored mandate. "Neue Bankverbindung" still enters an
// account, and the card offers no page of stored accounts.
TEST_F(ContractEditorTest, TheFrontDeskEditsAContractWithoutItsMoney)
{
    Rows(db()).bankAccount(S("BK00099001"), kKunde).at(standort).set({{"Kontonummer", S("532013000")}}).insert();
    // Account and mandate are stored before anyone logs in, so the front desk's save has something
    // that it could wrongly clear.
    db().execute(S("UPDATE tab_vertraege SET BK_ID='BK00099001',LastschriftErteilt=1,LastschriftVon='2026-01-01' "
                   "WHERE Rezept_ID=?"),
                 {kVertrag});
    Rows(db()).contractCost(kVertrag, 1).at(standort).set({{"Kosten_Betrag", S("39.90")}}).insert();
    const struct {
        const char* user;
        bool geld;
    } users[] = {{"admin", true}, {"empfang", false}};
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        ASSERT_TRUE(desk->logIn(S(u.user)));
        PresetDialogs dialogs;
        // Starts recording after the login and before open(), so the list holds what opening the
        // contract reads for this user.
        MoneyReads money;
        open();
        frame->ShowPage(S("Verwaltung"));
        // The two sides are opposites: the administrator has to cause reads of money data, which
        // shows that the recording works, and the front desk has to cause none.
        EXPECT_EQ(money.reads().isEmpty(), !u.geld) << money.reads().join(S("\n")).toStdString();
        EXPECT_EQ(frame->TabSet_Vertrag_Default()->TabItems().contains(S("Kalkulation")), u.geld);
        for (const char* name : {"DBLookupComboBox_Konto", "DBLookupComboBox_DienstleisterKonto",
                                 "DBCheckBox_LastschriftErteilt", "GroupBox_Verwaltung_Forderungen"})
            EXPECT_EQ(frame->findChild<QWidget*>(S(name))->isHidden(), !u.geld) << name;
        EXPECT_EQ(card->TabSet_KVK()->count(), u.geld ? 3 : 2);
        set(vertrag(), "Abrechnung_Am", u.geld ? 15 : 20);
        ASSERT_TRUE(frame->SaveVertrag());
        // The billing day differs per user, 15 and then 20, so each save has a change to write.
        // The account and the mandate have to be the same after both, although the front desk's
        // editor has not read them.
        EXPECT_EQ(value("SELECT CONCAT_WS(' ',Abrechnung_Am,BK_ID,LastschriftErteilt,LastschriftVon) FROM "
                        "tab_vertraege WHERE Rezept_ID=?"),
                  u.geld ? S("15 BK00099001 1 2026-01-01") : S("20 BK00099001 1 2026-01-01"));
        EXPECT_TRUE(dialogs.shown().empty());
    }
    // The front desk enters a new member's account with "Neue Bankverbindung".
    enterNewBankAccount();
    // One account was stored at the start and one has just been entered. The front desk is still
    // logged in here, as it is the last user of the loop.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_bankverbindungen WHERE KLM_ID=?"), {kKunde}).toInt(), 2);
}

// "leitung" types a new price on "Kalkulation" while an administrator takes the money right from the
// group at another desk: the save asks the rights of the moment, writes the contract but not the
// price, says so and shows the contract without its prices and accounts.
TEST_F(ContractEditorTest, ASaveAsksTheMoneyRightOfTheMomentItSaves)
{
    Rows(db()).contractCost(kVertrag, 1).at(standort).set({{"Kosten_Betrag", S("39.90")}}).insert();
    ASSERT_TRUE(desk->logIn(S("leitung")));
    PresetDialogs dialogs;
    auto* grid = showCostGrid();
    ASSERT_NE(grid, nullptr);
    grid->SetSelectedIndex(2); // "Betrag (EUR)"
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* betrag = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(betrag, nullptr);
    QTest::keyClick(betrag, Qt::Key_A, Qt::ControlModifier);
    // The price is typed with a decimal comma, as German users do, and Tab takes it into the row.
    // At this moment the user still has the money right.
    QTest::keyClicks(betrag, S("29,90"));
    QTest::keyClick(betrag, Qt::Key_Tab);
    set(vertrag(), "Abrechnung_Am", 20);

    // The right is taken away after the price was typed and before the save. The editor was opened
    // with the right, so only a fresh look at the stored rights can notice the change.
    Rows(db())
        .row("systab_benutzergruppe_rechte")
        .set("Benutzergruppe_ID", 1)
        .set("Rootobject", "TFORM_HF")
        .set("Definition", "<TFORM_HF><REU Visible=\"False\"/></TFORM_HF>")
        .insert();
    // The rights row belongs to a user group and not to the test contract, so SetUp does not clear
    // it. The guard removes it even when a failing ASSERT leaves the test early.
    const ScopeGuard rightsBack(
        [] { db().execute(S("DELETE FROM systab_benutzergruppe_rechte WHERE Benutzergruppe_ID=1")); });
    // The save counts as successful although the price is left out: the billing day is written,
    // and the message tells the user about the price.
    ASSERT_TRUE(frame->SaveVertrag());
    EXPECT_EQ(value("SELECT CONCAT(Kosten_Betrag) FROM tab_vertraege_kosten WHERE Vertrag_ID=?"), S("39.90"));
    EXPECT_EQ(value("SELECT Abrechnung_Am FROM tab_vertraege WHERE Rezept_ID=?"), S("20"));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Die geänderten Preise wurden nicht gespeichert: Der "
                                                      "angemeldete Benutzer darf keine Preise ändern.")});
    EXPECT_FALSE(frame->TabSet_Vertrag_Default()->TabItems().contains(S("Kalkulation")));
    // The cost dataset is closed and not merely hidden, so the prices loaded earlier are no longer
    // held in it.
    EXPECT_FALSE(frame->ClientDataSet_Vertrag_Kosten().active());
    EXPECT_TRUE(frame->findChild<QWidget*>(S("GroupBox_Verwaltung_Forderungen"))->isHidden());
}

// Under "aktuelle Forderungen" a message takes the place of the period and amount: no two texts
// are drawn over each other.
TEST_F(ContractEditorTest, TheCurrentChargesShowTheirTextsApart)
{
    Rows(db())
        .contractCost(kVertrag, 1)
        .at(standort)
        .set({{"Kosten_Betrag", S("30.00")}, {"Kosten_Intervall", 12}})
        .insert();
    const struct {
        const char* state;
        const char* sql;
        const char* message;
    } cases[] = {
        {"not active", "UPDATE tab_vertraege SET GueltigAb=NULL,GueltigBis=NULL,ZahlungsIntervall=12 WHERE Rezept_ID=?",
         "Der Vertrag ist\r\nnicht aktiv"},
        {"no payment interval", "UPDATE tab_vertraege SET GueltigAb='2026-01-01',ZahlungsIntervall=0 WHERE Rezept_ID=?",
         "Bitte eine\r\nZahlweise auswählen"},
        {"charges", "UPDATE tab_vertraege SET GueltigAb='2026-01-01',ZahlungsIntervall=12 WHERE Rezept_ID=?", nullptr},
    };
    // Without this, opening would align the contract with its term again and undo the empty dates
    // of the first case.
    db().execute(S("DELETE FROM tab_vertraege_laufzeit WHERE Vertrag_ID=?"), {kVertrag});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Each statement sets both the begin and the payment interval, so a case does not depend
        // on the one before it.
        db().execute(S(c.sql), {kVertrag});
        open();
        host->area.resize(1200, 800);
        ASSERT_TRUE(ShowSettled(host->area));
        frame->ShowPage(S("Verwaltung"));
        QGroupBox* group = nullptr;
        // The group is found by its title among all group boxes of the editor, and stays null if
        // no box has that title.
        for (QGroupBox* box : frame->findChildren<QGroupBox*>())
            group = box->title() == S("aktuelle Forderungen") ? box : group;
        ASSERT_NE(group, nullptr);
        QList<QLabel*> shown;
        // Visibility is asked relative to the group, and empty labels are left out, because they
        // draw nothing that could cover another text.
        for (QLabel* label : group->findChildren<QLabel*>()) {
            if (label->isVisibleTo(group) && !label->text().isEmpty())
                shown << label;
        }
        // Starting j at i + 1 compares each pair of labels once and none with itself.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->text().toStdString() << " | " << shown[j]->text().toStdString();
        // A case without a message expects the amount in its place. With a cost row of 30.00 the
        // text has to end in ",00 EUR".
        const auto* message = group->findChild<QLabel*>(S("LabelIntervallKostenMSG"));
        EXPECT_EQ(message->isVisibleTo(group), c.message != nullptr);
        if (c.message)
            EXPECT_EQ(message->text(), S(c.message));
        else
            EXPECT_TRUE(group->findChild<QLabel*>(S("LabelIntervallKosten"))->text().endsWith(S(",00 EUR")));
    }
}

TEST_F(ContractEditorTest, CurrentChargesOfAContractYearHoldToday)
{
    db().execute(S("UPDATE tab_vertraege SET GueltigAb='2024-03-15',GueltigBis=NULL,ZahlungsIntervall=16 WHERE "
                   "Rezept_ID=?"),
                 {kVertrag});
    // The term gets the same dates as the contract, or the alignment at opening would bring back
    // those from SetUp.
    db().execute(S("UPDATE tab_vertraege_laufzeit SET VertragGueltigAb='2024-03-15',VertragGueltigBis=NULL WHERE "
                   "Vertrag_ID=?"),
                 {kVertrag});
    Rows(db())
        .contractCost(kVertrag, 1)
        .at(standort)
        .set({{"Kosten_Betrag", S("360.00")}, {"Kosten_Intervall", 15}})
        .insert();
    open();
    frame->ShowPage(S("Verwaltung"));
    EXPECT_EQ(frame->findChild<QLabel*>(S("LabelIntervallKostenAb"))->text(), S("15.03.2024"));
    // The end belongs to the contract year around the fixed today: 10 June 2026 lies between
    // 15.03.2026 and 14.03.2027.
    EXPECT_EQ(frame->findChild<QLabel*>(S("LabelIntervallKostenBis"))->text(), S("14.03.2027"));
}

// A user's round through the demo's studio contract in the program's own card: the contract list
// opens it as a tab, each page shows, a service is replaced with Ctrl, a visit and a cost row are
// added, the card saves, and its reload shows what was written.
TEST_F(ContractEditorTest, AUserEditsTheStudioContractInTheCard)
{
    // The demo contract has its own dates and history, so the fixed June day is lifted and this
    // test runs on the real time.
    SetWorkstationClock({});
    SetServerClock(db(), {});
    const QString studio = S("VG00000001");
    PresetDialogs dialogs;
    desk->window().show();
    desk->window().ShowKunde(S("KN00000003"));
    auto* karte = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(karte);
    auto* seiten = karte->findChild<QTabWidget*>(S("PageControl_Kunde"));
    seiten->setCurrentWidget(karte->findChild<QWidget*>(S("TabSheet_Vertraege")));
    auto* aktuell = karte->findChild<Dataset*>(S("ClientDataSet_Vertraege_Aktuell"));
    // The action below opens the contract that is current in the list, so the row has to be
    // located first.
    ASSERT_TRUE(aktuell && aktuell->locate(S("Rezept_ID"), studio));
    karte->findChild<QAction*>(S("Action_Load_Kunde_Vertrag"))->trigger();
    auto* editor = dynamic_cast<TFRAME_Vertrag_Default*>(karte->VertragFrame(studio));
    ASSERT_TRUE(editor);
    const char* pages[][2] = {{"Basisdaten", "TabSheet_Basisdaten"},
                              {"Besuchsverlauf", "TabSheet_Besuchsverlauf"},
                              {"Verwaltung", "TabSheet_Verwaltung"},
                              {"Kalkulation", "TabSheet_Kalkulation"}};
    for (int index = 0; index < 4; ++index) {
        // The pages are chosen through the tab index, as a click would do it. The order of the
        // table above is therefore the order in which the tabs have to stand.
        editor->TabSet_Vertrag_Default()->SetTabIndex(index);
        EXPECT_TRUE(editor->findChild<QWidget*>(S(pages[index][1]))->isVisibleTo(editor)) << pages[index][0];
    }
    // Both counts are taken before anything is changed and compared after the reload, where each
    // has to be higher by one. This keeps the test independent of how many rows the demo data
    // holds.
    const int besuche = editor->ClientDataSet_Vertrag_Besuchsverlauf_Show().recordCount();
    const int kostenZeilen = editor->ClientDataSet_Vertrag_Kosten().recordCount();
    EXPECT_GE(besuche, 10);
    EXPECT_EQ(editor->AbgerechnetBis(), D("2025-12-31"));

    // Sauna (position 2) gives way to aqua fitness: Ctrl with "<".
    editor->ShowPage(S("Basisdaten"));
    ASSERT_TRUE(editor->ClientDataSet_Vertrag_Vertragsleistungen().locate(S("Leistung_ID"), 2));
    ASSERT_TRUE(editor->ADOQuery_Vertrag_Vertragstypleistungen().locate(S("Bezeichnung"), S("Aquafitness")));
    dialogs.answer(DlgButton::Yes);
    // With Ctrl held, the button replaces the current service of the contract by the current one
    // of the catalogue. Both rows were located above, and the question is answered by the waiting
    // Yes.
    QTest::mouseClick(editor->findChild<QPushButton*>(S("Button_LeistungHinzu")), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.wasShown(S("ersetzt werden?")));
    // Back school comes on top: "<" without Ctrl.
    ASSERT_TRUE(editor->ADOQuery_Vertrag_Vertragstypleistungen().locate(S("Bezeichnung"), S("Rückenschule")));
    QTest::mouseClick(editor->findChild<QPushButton*>(S("Button_LeistungHinzu")), Qt::LeftButton);

    // A visit with the first service and a remark.
    editor->ShowPage(S("Besuchsverlauf"));
    QTest::mouseClick(editor->findChild<QPushButton*>(S("Button_NeuerBesuch")), Qt::LeftButton);
    editor->findChild<QCheckBox*>(S("DBCheckBox_BvLeistung1"))->click();
    QTest::keyClicks(editor->findChild<QPlainTextEdit*>(S("DBMemo_BvBemerkung")), S("Probetraining Aqua"));

    // A cost row typed into the grid.
    editor->ShowPage(S("Kalkulation"));
    editor->findChild<QAbstractButton*>(S("ToolButton_NeuerEintrag"))->click();
    auto* grid = editor->findChild<TZorvDevDbGrid*>(S("DBGrid_Vertragskosten"));
    // Each cell is opened, typed into and left with Enter. The amount "4,50" has to arrive in the
    // table as 4.5.
    for (const auto& [column, text] : {std::pair{1, "Handtuchservice"}, std::pair{2, "4,50"}}) {
        grid->SetSelectedIndex(column);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* cell = grid->indexWidget(grid->currentIndex());
        ASSERT_NE(cell, nullptr) << column;
        QTest::keyClicks(cell, S(text));
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits by a queued call
    }

    EXPECT_TRUE(karte->KundeDataChanged());
    karte->findChild<QAction*>(S("Action_Save_Kunde_MasterDetailData"))->trigger();
    // The messages are fetched before the check, so that a failed save shows in the output what
    // the card told the user.
    const std::vector<QString> shown = dialogs.texts();
    EXPECT_FALSE(karte->KundeDataChanged()) << QStringList(shown.begin(), shown.end()).join(u'|').toStdString();
    // The services are listed in the order of their positions: the 4 in second place is the one
    // that took over position 2, and the 3 at the end was added afterwards.
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(Dienstleistung_ID ORDER BY Leistung_ID) FROM tab_vertrag_leistungen "
                            "WHERE Rezept_ID=?"),
                          {studio})
                  .toString(),
              S("1,4,2,3"));
    // Service 2 is the value of the first box, which was clicked for this visit.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID=? AND Leistung=2 AND "
                            "Bemerkung='Probetraining Aqua'"),
                          {studio})
                  .toInt(),
              1);
    EXPECT_EQ(db().scalar(S("SELECT Kosten_Betrag FROM tab_vertraege_kosten WHERE Vertrag_ID=? AND "
                            "Kosten_Bezeichnung='Handtuchservice'"),
                          {studio})
                  .toDouble(),
              4.5);

    // The card's refresh shows what was written.
    karte->ExtRefresh()->trigger();
    // The editor is asked from the card again after the refresh, as the old pointer may belong to
    // a frame that has been replaced.
    editor = dynamic_cast<TFRAME_Vertrag_Default*>(karte->VertragFrame(studio));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->ClientDataSet_Vertrag_Besuchsverlauf_Show().recordCount(), besuche + 1);
    EXPECT_EQ(editor->ClientDataSet_Vertrag_Kosten().recordCount(), kostenZeilen + 1);
    ASSERT_TRUE(editor->ClientDataSet_Vertrag_Vertragsleistungen().locate(S("Leistung_ID"), 2));
    EXPECT_EQ(editor->ClientDataSet_Vertrag_Vertragsleistungen().fieldByName(S("Bezeichnung")).asString(),
              S("Aquafitness"));
    // The one prepared Yes must have been used up, which shows that the replacement really asked.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST(IntervalCosts, RowsPerKindForTheReferenceDate)
{
    // One monthly cost of 30 EUR without begin or end, so every period in the result comes from
    // the reference date and not from the cost row.
    const QList<KostenZeile> monatlich = {{12, Money::fromEuros(30), {}, {}}};
    const QList<IntervallKostenZeile> rows = IntervallKosten(monatlich, D("2024-03-15"), D("2026-05-31"));
    // Joins the period and the sum of the row with this code. A code without a row gives "-", so
    // the comparison fails with a readable text and not with a crash.
    auto row = [&rows](int code) -> QString {
        for (const IntervallKostenZeile& r : rows)
            if (r.code == code)
                return r.zeitraum + S(" | ") + r.summe;
        return S("-");
    };
    EXPECT_EQ(row(12), S("01.05.2026 - 31.05.2026 | 30,00 EUR"));
    // A calendar year holds twelve months: 12 x 30.00 = 360.00.
    EXPECT_EQ(row(15), S("01.01.2026 - 31.12.2026 | 360,00 EUR"));
    // For a single day the monthly amount is divided by the days of that month: 30.00 / 31 =
    // 0.967..., rounded to 0.97.
    EXPECT_EQ(row(10), S("am 31.05.2026 | 0,97 EUR"));
    // The quarter around 31 May runs from April to June, which makes 3 x 30.00 = 90.00.
    EXPECT_EQ(row(13), S("01.04.2026 - 30.06.2026 | 90,00 EUR"));
    // The contract year starts on the day the contract began, 15 March. The one that holds 31 May
    // 2026 began in 2026 and ends on 14 March 2027.
    EXPECT_EQ(row(16), S("15.03.2026 - 14.03.2027 | 360,00 EUR"));
    EXPECT_EQ(rows.first().text, S("  einmalig"));
    // A one-off cost shows only on its day; no cost rows, no rows.
    const QList<KostenZeile> einmal = {{10, Money::fromEuros(50), D("2026-05-31"), D("2026-05-31")}};
    EXPECT_EQ(IntervallKosten(einmal, D("2024-03-15"), D("2026-05-31")).first().zeitraum, S("am 31.05.2026"));
    // One day earlier the one-off cost does not apply, and the list has to start with a row of
    // another kind.
    EXPECT_NE(IntervallKosten(einmal, D("2024-03-15"), D("2026-05-30")).first().code, 10);
    EXPECT_TRUE(IntervallKosten({}, D("2024-03-15"), D("2026-05-31")).isEmpty());
}

} // namespace
