/*
 * Drives the customer card as a user would and checks what reaches the database, the dialogs and
 * the tabs. A test seeds rows, opens a card through the fixture, types into its boxes and calls
 * SaveKundeMasterDetailData, then reads the tables with SQL. Id "0" opens a card for a new
 * customer, any other id used here a stored one. Answers to questions and handlers for modal
 * dialogs must be set before the step that raises them. Tests that use the mouse or the focus show
 * the fixture's parent widget first.
 */
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "components/grid/db_grid.h"
#include "customer_card_fixture.h"
#include "customer_desk.h"
#include "customers/card/contact_pages.h"
#include "customers/contacts/bank_edit_dialog.h"
#include "data/dataset/dataset.h"
#include "data/session/login_check.h"
#include "reports/run/zorv_dev_report.h"
#include "support/date_typing.h"
#include "support/drop_downs.h"
#include "support/rows.h"
#include "support/shell/report_lookup.h"
#include "support/typing.h"
#include "support/waiting.h"

namespace {

TEST_F(CustomerCardTest, ANewCardSavesRenamesItselfAndShowsTheStoredCustomersTabs)
{
    // The stored customer's bank page is offered with the money right.
    asAdministrator();
    auto* card = open(S("0"));
    EXPECT_TRUE(card->IsNewKunde());
    EXPECT_EQ(card->Caption(), S("Neuen Kunden erfassen..."));
    // A customer not yet stored has a single tab; after the save below the same bar shows three.
    EXPECT_EQ(card->TabSet_KVK()->count(), 1);
    EXPECT_EQ(card->ADOQuery_Kunde_Stammdaten().state(), DatasetState::Insert);
    EXPECT_EQ(card->ADOQuery_Kunde_Stammdaten().fieldByName(S("IstAktiv")).asInteger(), 1);

    newCustomer(card, "Muster", "Erika");
    EXPECT_TRUE(card->DataChanged());
    ASSERT_TRUE(card->SaveKundeMasterDetailData()) << dialogs.texts().front().toStdString();
    EXPECT_FALSE(card->DataChanged());
    EXPECT_FALSE(card->IsNewKunde());
    // The frame was opened under a name ending in "0". The save draws the customer number, and
    // frame name and caption must follow it.
    EXPECT_EQ(card->objectName(), S("FRAME_KundenstammdatenEx_KN00000001"));
    EXPECT_EQ(card->Caption(), S("Kunde - [Muster, Erika - KN00000001]"));
    EXPECT_EQ(card->TabSet_KVK()->count(), 3);
    EXPECT_EQ(card->TabBits(), TabStammdaten | TabEtiketten);
    // One save writes both the master row and its details row.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_details")), 1);
}

TEST_F(CustomerCardTest, TheSaveChainStopsAtTheFirstFailureAndKeepsTheInput)
{
    auto* card = open(S("0"));
    // The fixture's type() emits textEdited itself, because QLineEdit::setText raises only
    // textChanged. First name and Anrede_ID stay empty here, which is what makes the save refuse.
    type(card, "DBEdit_Nachname", "Muster");
    EXPECT_FALSE(card->SaveKundeMasterDetailData());
    EXPECT_TRUE(dialogs.wasShown(S("Ergänzen Sie nachfolgende Angaben!")));
    EXPECT_TRUE(card->DataChanged());
    // The refused save neither discards the typed name nor writes a row, so the user can complete
    // the input and save again.
    EXPECT_EQ(card->ADOQuery_Kunde_Stammdaten().fieldByName(S("Name_2")).asString(), S("Muster"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden")), 0);
}

TEST_F(CustomerCardTest, ALookAlikeNewCustomerCanLoadTheExistingOne)
{
    Rows(db()).customer("KN00000005", "Erika", "Mustermann").insert();
    Rows(db()).customerDetails("KN00000005").insert();
    // The handler takes the place of the user once the dialog comes up during the save. It has to
    // click before reading result(), since the click decides the result.
    PresetModal<TFORM_DLG_CHECK_KUNDE_BESTAND>([](TFORM_DLG_CHECK_KUNDE_BESTAND& dialog) {
        dialog.BitBtn_Laden()->click();
        return dialog.result();
    });
    auto* card = open(S("0"));
    newCustomer(card, "Muster", "Erika");
    // Loading the existing customer counts as a successful save: the card opener gets KN00000005,
    // the new input is dropped, and tab_kunden still holds just the seeded row.
    EXPECT_TRUE(card->SaveKundeMasterDetailData());
    EXPECT_EQ(opened, QStringList{S("KN00000005")});
    EXPECT_FALSE(card->DataChanged());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden")), 1);

    // "Kunden anlegen" writes the new one after all; closing the dialog keeps the card inserting.
    PresetModal<TFORM_DLG_CHECK_KUNDE_BESTAND>([](TFORM_DLG_CHECK_KUNDE_BESTAND& dialog) {
        dialog.reject();
        return dialog.result();
    });
    auto* second = open(S("0"));
    newCustomer(second, "Muster", "Erika");
    EXPECT_FALSE(second->SaveKundeMasterDetailData());
    EXPECT_EQ(second->ADOQuery_Kunde_Stammdaten().state(), DatasetState::Insert);
    PresetModal<TFORM_DLG_CHECK_KUNDE_BESTAND>([](TFORM_DLG_CHECK_KUNDE_BESTAND& dialog) {
        dialog.BitBtn_Anlegen()->click();
        return dialog.result();
    });
    // The same card is saved again without retyping, which works because the rejected dialog left
    // its dataset in Insert. The count then goes from the seeded row to 2.
    EXPECT_TRUE(second->SaveKundeMasterDetailData());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden")), 2);
}

TEST_F(CustomerCardTest, ACustomerWithoutDetailsRowOpensWithHisDataAndSavingWritesTheRow)
{
    // No customerDetails row is seeded, so the card has to cope with the missing half of its data
    // without a message.
    Rows(db()).customer("KN00000001", "Erika", "Muster").salutation(2).insert();
    auto* card = open(S("KN00000001"));
    EXPECT_EQ(card->Caption(), S("Kunde - [Muster, Erika - KN00000001]"));
    EXPECT_EQ(card->findChild<QLineEdit*>(S("DBEdit_Nachname"))->text(), S("Muster"));
    auto* shifts = card->findChild<QCheckBox*>(S("DBCheckBox_Schichtdienst"));
    EXPECT_FALSE(shifts->isChecked());
    EXPECT_TRUE(dialogs.texts().empty());

    type(card, "DBEdit_Strasse", "Weg 1");
    shifts->click();
    ASSERT_TRUE(card->SaveKundeMasterDetailData());
    // All expected columns stand in the WHERE clause, so the count is 1 only if the one new row
    // has the right customer, location, flag and editor together.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_details WHERE Kunden_ID = 'KN00000001' AND StandortID = 1 "
                      "AND Schichtdienst = 1 AND IstArchiv = 0 AND Bearb_ID = 7")),
              1);
    EXPECT_EQ(db().scalar(S("SELECT Strasse FROM tab_kunden")).toString(), S("Weg 1"));
    EXPECT_TRUE(shifts->isChecked());
    EXPECT_FALSE(card->DataChanged());
}

// Each contact list shows its kinds of all the customer's contacts, on every load.
TEST_F(CustomerCardTest, TheContactListsShowTheirKindsOfAllContacts)
{
    const Rows rows(db());
    rows.customer("KN00000001", "Erika", "Muster").salutation(2).insert();
    rows.customerDetails("KN00000001").insert();
    // One contact of each kind 1 to 4: kinds 1 and 2 belong to the phone list, 3 to the internet
    // list and 4 to the messenger list.
    rows.contact("KO00000001", "KN00000001", 1, "030 1234567").insert();
    rows.contact("KO00000002", "KN00000001", 2, "0171 555").insert();
    rows.contact("KO00000003", "KN00000001", 3, "erika@example.org").insert();
    rows.contact("KO00000004", "KN00000001", 4, "erika.muster").insert();
    auto* card = open(S("KN00000001"));
    const auto shown = [](Dataset& list) {
        QStringList texts;
        for (list.first(); !list.eof(); list.next())
            texts << list.fieldByName(S("Kontakt")).asString();
        // Sorting takes the row order out of the comparison; "0171 555" comes before "030
        // 1234567".
        texts.sort();
        return texts;
    };
    // The second pass loads over lists that are already filled, so rows that were added twice or
    // filtered away by the first load would show up. The streamed number tells which pass failed.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(card->ContactPages().LoadKontakte(S("KN00000001")));
        // The extra parentheses around the two-element list are needed: the preprocessor does not
        // treat braces as grouping and would split the macro's arguments at the comma.
        EXPECT_EQ(shown(card->ClientDataSet_TelFaxMo()), (QStringList{S("0171 555"), S("030 1234567")})) << load;
        EXPECT_EQ(shown(card->ClientDataSet_Internet()), QStringList{S("erika@example.org")}) << load;
        EXPECT_EQ(shown(card->ClientDataSet_Messenger()), QStringList{S("erika.muster")}) << load;
    }
}

// A mouse double click on an account of "Bankverbindungen" opens that account for editing.
TEST_F(CustomerCardTest, ADoubleClickOnAnAccountOpensIt)
{
    const Rows rows(db());
    rows.customer("KN00000001", "Erika", "Muster").insert();
    rows.customerDetails("KN00000001").insert();
    rows.bankAccount(S("BK00000001"), S("KN00000001")).set("BLZ", 12030000).set("Kontonummer", S("202051")).insert();
    asAdministrator(); // the bank page needs the money right
    auto* card = open(S("KN00000001"));
    ASSERT_TRUE(card->ContactPages().LoadBankverbindungen(S("KN00000001")));
    auto* grid = card->findChild<TZorvDevDbGrid*>(S("DBGrid_Bank"));
    ASSERT_NE(grid, nullptr);
    // The grid sits on a page that may not be the current one of its stack. It must be in front,
    // or it would not be visible for the clicks below.
    auto* pages = qobject_cast<QStackedWidget*>(grid->parentWidget()->parentWidget());
    if (pages)
        pages->setCurrentWidget(grid->parentWidget());
    area.show();
    QString edited;
    // The handler notes which account the dialog was opened with and rejects it, so nothing is
    // changed. If no dialog came up, `edited` would stay empty and the last check would fail.
    PresetModal<TFORM_DLG_KUNDE_BANK_EDIT>([&edited](TFORM_DLG_KUNDE_BANK_EDIT& dialog) {
        edited = dialog.Konto().fieldByName(S("BK_ID")).asString();
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // visualRect gives viewport coordinates, so the mouse events go to the viewport and not to the
    // grid itself. Asking after show() matters, because the cell's place depends on the layout.
    const QPoint at = grid->visualRect(grid->model()->index(0, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(edited, S("BK00000001"));
}

// "Neue Bankverbindung" proposes the customer as holder, "Name Vorname" with one blank between.
TEST_F(CustomerCardTest, ANewBankAccountProposesTheCustomerAsHolder)
{
    const Rows rows(db());
    rows.customer("KN00000001", "Erika", "Muster").insert();
    rows.customerDetails("KN00000001").insert();
    auto* card = open(S("KN00000001"));
    QString holder;
    PresetModal<TFORM_DLG_KUNDE_BANK_EDIT>([&holder](TFORM_DLG_KUNDE_BANK_EDIT& dialog) {
        // The proposal is read inside the handler, while the dialog exists; afterwards only the
        // copied text is left to compare.
        holder = dialog.findChild<QLineEdit*>(S("DBEdit_Kontoinhaber"))->text();
        return int(QDialog::Rejected);
    });
    card->Action(S("Action_Neu_Kontodaten"))->trigger();
    EXPECT_EQ(holder, S("Muster Erika"));
}

TEST_F(CustomerCardTest, ACustomerMissingAtThisLocationIsNamedInsteadOfABlankCard)
{
    // The customer is seeded at location 2 while the suite works at location 1. The details row
    // alone must not be enough to open him.
    Rows(db()).customer("KN00000001", "Otto", "Anders").at(2).insert();
    Rows(db()).customerDetails("KN00000001").insert();
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
    // The frame is opened directly because the fixture's open() expects LoadKunde to succeed, and
    // here it has to fail.
    ASSERT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_KN00000001"), nullptr, true));
    EXPECT_FALSE(card->LoadKunde(S("KN00000001")));
    EXPECT_TRUE(dialogs.wasShown(S("Der Kunde KN00000001 ist an diesem Standort nicht vorhanden.")));
}

TEST_F(CustomerCardTest, ClosingWithChangesAsks)
{
    auto* card = open(S("0"));
    newCustomer(card, "Muster", "Erika");
    // CanCloseFrame only answers whether closing is allowed, so one card can be asked three times.
    // Abort keeps it open, No lets it close without writing, and Yes saves first.
    dialogs.answer(DlgButton::Abort);
    EXPECT_FALSE(card->CanCloseFrame());
    dialogs.answer(DlgButton::No);
    EXPECT_TRUE(card->CanCloseFrame());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden")), 0);
    dialogs.answer(DlgButton::Yes);
    // The input survived the earlier No, which is why this Yes still finds a customer to write.
    EXPECT_TRUE(card->CanCloseFrame());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden")), 1);
    EXPECT_EQ(dialogs.texts().front(), S("Änderungen Speichern?"));
}

TEST_F(CustomerCardTest, PlacesFollowThePostcode)
{
    auto* card = open(S("0"));
    type(card, "Edit_PlZ", "12");
    // Two digits are too few to look for places; the query opens with the third.
    EXPECT_FALSE(card->ADOQuery_Orte().active());
    type(card, "Edit_PlZ", "123");
    ASSERT_TRUE(card->ADOQuery_Orte().active());
    QStringList places;
    for (card->ADOQuery_Orte().first(); !card->ADOQuery_Orte().eof(); card->ADOQuery_Orte().next())
        places << card->ADOQuery_Orte().fieldByName(S("Ort")).asString();
    // 123 is taken as the beginning of a postcode and so finds both places. The list is compared
    // unsorted, so the order of the query counts too.
    EXPECT_EQ(places, (QStringList{S("Altstadt"), S("Bergdorf")}));
}

TEST_F(CustomerCardTest, SalutationTitleAndPlaceArePickedWithTheMouse)
{
    // Held for the whole test, since the drop-downs show these lookups. LoadedLookups has already
    // reported the reason when it returns null.
    const std::unique_ptr<TDM_GlobalLookup> lookup = LoadedLookups();
    ASSERT_TRUE(lookup);
    auto* card = open(S("0"));
    area.resize(1200, 900);
    area.show();
    // The postcode comes before the drop-downs are tried, because the list of places is filled
    // from it.
    type(card, "Edit_PlZ", "123");
    ExpectDropDownsOpen(card, {"DBLookupComboBox_Anrede", "DBLookupComboBox_Titel", "DBLookupComboBox_Ort"});
    const std::pair<const char*, const char*> picks[] = {
        {"DBLookupComboBox_Anrede", "Frau"}, {"DBLookupComboBox_Titel", "Dr."}, {"DBLookupComboBox_Ort", "Bergdorf"}};
    for (const auto& [box, text] : picks)
        ASSERT_TRUE(PickFromDropDown(card->findChild<QComboBox*>(S(box)), S(text))) << box;
    Dataset& kunde = card->ADOQuery_Kunde_Stammdaten();
    // The dataset must hold the ids behind the picked texts: "Frau" is stored as 2 and "Dr." as 1.
    // The id of the place is looked up by its name.
    EXPECT_EQ(kunde.fieldByName(S("Anrede_ID")).asInteger(), 2);
    EXPECT_EQ(kunde.fieldByName(S("Titel_ID")).asInteger(), 1);
    EXPECT_EQ(kunde.fieldByName(S("Ort_ID")).asInteger(),
              db().scalar(S("SELECT Ort_ID FROM tab_orte WHERE Ort='Bergdorf'")).toInt());
}

// A postcode typed whole names its place: the box shows it, and the list drawn over the box, closed
// by a click elsewhere, leaves it there; it is what the customer is saved with.
TEST_F(CustomerCardTest, ATypedPostcodeKeepsItsPlaceWhenTheListIsLeftByAClickElsewhere)
{
    const std::unique_ptr<TDM_GlobalLookup> lookup = LoadedLookups();
    ASSERT_TRUE(lookup);
    Rows(db()).customer("KN00000001", "Erika", "Muster").address("Weg 1", 1).salutation(2).insert();
    Rows(db()).customerDetails("KN00000001").insert();
    area.resize(1200, 900);
    area.show();
    // 12399 fits one place, so Bergdorf is shown and its id 2 stored. 123 fits two, so the box
    // stays empty and 0 is stored. The third case moves a stored customer from place 1 to Zell, id
    // 3.
    const struct {
        const char* kunde;
        const char* name; // a new customer's
        const char* typed;
        const char* shown;
        const char* ortId; // stored; 0: none
    } cases[] = {
        {"0", "Berg", "12399", "Bergdorf", "2"},
        {"0", "Teil", "123", "", "0"},
        {"KN00000001", nullptr, "54321", "Zell", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* card = open(S(c.kunde));
        // The null name marks the stored customer, whose name and salutation are already there.
        if (c.name)
            newCustomer(card, c.name, "Max");
        RetypeText(card->findChild<QLineEdit*>(S("Edit_PlZ")), S(c.typed));
        auto* box = card->findChild<QComboBox*>(S("DBLookupComboBox_Ort"));
        ASSERT_TRUE(OpenDropDownAndClickElsewhere(box, card->findChild<QLineEdit*>(S("DBEdit_Strasse"))));
        EXPECT_EQ(box->currentText(), S(c.shown));
        ASSERT_TRUE(card->SaveKundeMasterDetailData());
        // KundenID is asked after the save, when a new customer has his number; before it the card
        // had only "0".
        EXPECT_EQ(db().scalar(S("SELECT Ort_ID FROM tab_kunden WHERE Kunden_ID = ?"), {card->KundenID()}).toString(),
                  S(c.ortId));
        manager.CloseFrame(card);
    }
}

// The birth date is taken as typed, TT.MM.JJJJ: a two-digit year keeps the user in the box with
// a message, and the card is not saved with a date the user did not type.
TEST_F(CustomerCardTest, TheBirthDateIsStoredAsTyped)
{
    Rows(db())
        .customer("KN00000001", "Erika", "Muster")
        .address("Weg 1", 1)
        .salutation(2)
        .born(QDate(1960, 4, 5))
        .insert();
    Rows(db()).customerDetails("KN00000001").insert();
    area.resize(1200, 900);
    area.show();
    auto* card = open(S("KN00000001"));
    auto* birth = card->findChild<QLineEdit*>(S("DBEdit_Geburtsdatum"));
    const QString stored = S("SELECT Geburtsdatum FROM tab_kunden WHERE Kunden_ID = 'KN00000001'");

    ASSERT_TRUE(TypeIntoDateBox(birth, S("07.03.58")));
    QTest::keyClick(birth, Qt::Key_Tab);
    const QString message = S("„07.03.58“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben.");
    // The message and the return of the focus are waited for, as they need not have happened yet
    // when keyClick returns.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.wasShown(message); }));
    EXPECT_TRUE(WaitUntil([birth] { return birth->hasFocus(); }));
    EXPECT_EQ(birth->text(), S("07.03.58"));
    // Cleared so that the message found after the save comes from the save itself and not from
    // leaving the box.
    dialogs.clear();
    EXPECT_FALSE(card->SaveKundeMasterDetailData());
    EXPECT_TRUE(dialogs.wasShown(message));
    // The refused save leaves the stored date alone; 07.03.58 is turned neither into 1958 nor into
    // 2058.
    EXPECT_EQ(db().scalar(stored).toDate(), QDate(1960, 4, 5));

    RetypeText(birth, S("07.03.1958"));
    QTest::keyClick(birth, Qt::Key_Tab);
    ASSERT_TRUE(card->SaveKundeMasterDetailData());
    EXPECT_EQ(db().scalar(stored).toDate(), QDate(1958, 3, 7));

    // A date pasted with blanks around it is taken whole.
    dialogs.clear();
    QGuiApplication::clipboard()->setText(S("  03.04.1947 "));
    birth->setFocus();
    // Ctrl+A selects the old date so that the paste replaces it instead of being inserted into it.
    QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(birth, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(birth, Qt::Key_Tab);
    ASSERT_TRUE(card->SaveKundeMasterDetailData());
    // The streamed part is evaluated only when the check fails, so front() is not called on the
    // empty list.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front().toStdString();
    EXPECT_EQ(db().scalar(stored).toDate(), QDate(1947, 4, 3));
}

TEST_F(CustomerCardTest, CountersGiveTheTabs)
{
    struct Case {
        KundeCounters counters;
        int bits;
    };
    // Prescriptions bring the anamnesis tab along with their own, while an anamnesis alone brings
    // just its own. The first two tabs are there even with all counters off.
    const Case cases[] = {
        {{}, TabStammdaten | TabEtiketten},
        {{.prescriptions = true}, TabStammdaten | TabEtiketten | TabRezepte | TabAnamnese},
        {{.anamnesis = true}, TabStammdaten | TabEtiketten | TabAnamnese},
        {{.contracts = true}, TabStammdaten | TabEtiketten | TabVertraege},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabBitsFromCounters(c.counters), c.bits);

    const Rows rows(db());
    rows.customer("KN00000001", "A", "B").insert();
    rows.customerDetails("KN00000001").set("Anamnese", "x").insert();
    rows.remark("KN00000001", 7, QDateTime(QDate(2024, 6, 15), QTime(10, 0))).insert();
    auto* card = open(S("KN00000001"));
    EXPECT_TRUE(card->Counters().anamnesis);
    // The remark sets its counter but adds no tab: the bits below are those of the anamnesis case
    // above.
    EXPECT_TRUE(card->Counters().remarks);
    EXPECT_EQ(card->TabBits(), TabStammdaten | TabEtiketten | TabAnamnese);
}

} // namespace

namespace {

TEST_F(CustomerCardTest, TheCustomerSheetPrintsMasterDataInsuranceAndContacts)
{
    const Rows rows(db());
    rows.customer("KN00000001", "Erika", "Muster")
        .address("Hauptstraße 5", 1)
        .salutation(2)
        .born("1960-04-05")
        .insert();
    rows.customerDetails("KN00000001").insert();
    rows.insuranceCard("KV00000001", "KN00000001").insured("1234567", "A123456780").validUntil("1226").insert();
    // The archived card and, below, the contact at location 2 belong to the same customer. They
    // are there to prove that the sheet leaves them out.
    rows.insuranceCard("KV00000002", "KN00000001")
        .insured("7654321", "B000000000")
        .validUntil("1220")
        .archived()
        .insert();
    rows.contact("KO00000001", "KN00000001", 1, "030 1234567").insert();
    rows.contact("KO00000002", "KN00000001", 1, "040 7654321").at(2).insert();
    auto* card = open(S("KN00000001"));
    EXPECT_FALSE(card->DataChanged()) << "opening is no change";
    ASSERT_TRUE(card->CanPrint());
    ZorvDevReport* sheet = ReportNamed(*card, S("Kundenstammblatt"));
    ASSERT_TRUE(sheet);
    card->RegisterScriptFunctions(*sheet); // as a run does first
    // The separator keeps neighbouring texts apart, so that an expected text cannot be found by
    // chance across two of them.
    const QString page = sheet->Prepare().pageTexts(0).join(u'|');
    // Stored values are expected in readable form: salutation 2 as "Frau", the birth date
    // 1960-04-05 as 05.04.1960 and place 1 as "12345 Altstadt".
    for (const char* text : {"KN00000001", "Frau", "Muster, Erika", "05.04.1960", "Hauptstraße 5", "12345 Altstadt",
                             "AOK Test 1234567", "A123456780", "1226", "030 1234567"})
        EXPECT_TRUE(page.contains(S(text))) << text << " in " << page.toStdString();
    EXPECT_FALSE(page.contains(S("B000000000"))) << "an archived card";
    EXPECT_FALSE(page.contains(S("040 7654321"))) << "a contact of another location";
}

} // namespace
