// The insurers screen on the demo provider: checks and saving of an insurer, contact persons and
// contacts at the shared location, and deleting a person only when all of its contacts are free.
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "masterdata/address/address_edit.h"
#include "masterdata/catalogues/insurers/insurers_list.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// Each test opens the insurers frame on a new desk and works along a chain of three datasets: the
// current insurer decides which contact persons are loaded, and the current person decides which
// contacts are. Tests therefore place the current row first and then call the button handlers.
// Results are checked both in the frame and in the tables.
class InsurersTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        // The lock table is emptied first because the tests count all of its rows. A leftover lock
        // would spoil every check for zero.
        truncate({S("systab_sperrtabelle")});
        frame = desk->open<TFRAME_KKListe>(S("FRAME_KKListe_Neu"));
        ASSERT_TRUE(frame);
    }
    // Moves the list to the insurer with this number, which also changes the persons and contacts
    // below it. A number that isn't in the list fails the test here.
    void select(const char* kassenNr) { ASSERT_TRUE(frame->ADOQuery_Liste().locate(S("KassenNr"), S(kassenNr))); }
    QLineEdit* edit(const char* name) const { return frame->findChild<QLineEdit*>(S(name)); }
    // setText puts the text in without emitting textEdited, as real typing would. The tests about
    // locks therefore use TypeText or RetypeText. The name has to match an existing input, since
    // the pointer isn't checked.
    void set(const char* name, const char* text) { edit(name)->setText(S(text)); }
    int count(const QString& sql) const { return db().scalar(sql).toInt(); }
    int locks() const { return count(S("SELECT COUNT(*) FROM systab_sperrtabelle")); }

    TFRAME_KKListe* frame = nullptr;
};

TEST_F(InsurersTest, TheListShowsArchivedInsurersWithTheirContactPersons)
{
    // The list is not limited to active insurers: one marked as dissolved in its name can still be
    // located.
    EXPECT_TRUE(frame->ADOQuery_Liste().locate(S("KK_Name"), S("BKK Spreeland (aufgelöst)")));
    select("1575519");
    EXPECT_EQ(frame->ADOQuery_Liste().fieldByName(S("Strasse")).asString(), S("Bramfelder Straße 140"));
    ASSERT_EQ(frame->ADOQuery_Details().recordCount(), 2);
    // Locating the person moves the current row of the details, and the contacts below follow: two
    // for Lehmann, the first a telephone number.
    ASSERT_TRUE(frame->ADOQuery_Details().locate(S("Name_2"), S("Lehmann")));
    EXPECT_EQ(frame->ADOQuery_SubDetails().recordCount(), 2);
    EXPECT_EQ(frame->ADOQuery_SubDetails().fieldByName(S("Kontaktart")).asString(), S("Telefon"));

    // A person whose address row is archived is not listed.
    db().execute(S("UPDATE tab_adressen SET istArchiv = 1 WHERE Adress_ID = 'AD00000311' AND StandortID = 60000"));
    frame->LoadContactPersons(S("1575519"));
    EXPECT_EQ(frame->ADOQuery_Details().recordCount(), 1);
    // The address belongs to Lehmann, whom the deletion test has to find in the list, so the
    // archive mark is taken back.
    db().execute(S("UPDATE tab_adressen SET istArchiv = 0 WHERE Adress_ID = 'AD00000311' AND StandortID = 60000"));
}

TEST_F(InsurersTest, InsurerChecks)
{
    // The expected text is built from fragments: the first starts with a capital and later ones go
    // on in lower case after a comma, as the case with two missing fields shows. A single space
    // counts as no number. The number 1575519 is refused as a duplicate for a new insurer only,
    // because an edited one naturally finds itself.
    const struct {
        bool isNew;
        const char* number;
        const char* name;
        const char* message; // nullptr: passes
    } cases[] = {
        {true, "", "", "Die Krankenkassennummer fehlt,\r\nder Krankenkassenname fehlt,\r\n"},
        {true, " ", "Neue Kasse", "Die Krankenkassennummer fehlt,\r\n"},
        {true, "9999999", "", "Der Krankenkassenname fehlt,\r\n"},
        {true, "1575519", "Doppelt", "Die Krankenkassennummer ist bereits vorhanden,\r\n"},
        {true, "9999999", "Neue Kasse", nullptr},
        {false, "1575519", "Techniker Krankenkasse", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        select("1575519");
        if (c.isNew)
            frame->Button_New_ListeClick();
        else
            frame->EditSelectedInsurer();
        EXPECT_EQ(edit("Edit_KKNummer")->isEnabled(), c.isNew);
        // The number is the key of a stored insurer and its input is disabled when editing, so it
        // is filled in for new ones only.
        if (c.isNew)
            set("Edit_KKNummer", c.number);
        set("Edit_KKName", c.name);
        PresetDialogs dialogs;
        // An answer is queued only where a message is expected. In the passing cases the list of
        // shown dialogs must stay empty.
        if (c.message)
            dialogs.answer(DlgButton::Ok);
        EXPECT_EQ(frame->ValidateInsurer(), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].text,
                      S(c.message) + S("daher kann die Neuanlage nicht abgeschlossen werden."));
            EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Ok | DlgButton::Cancel);
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
        }
        // Leaves edit mode so that the next case can start from the list. The count after the loop
        // shows that no case left a lock behind.
        frame->Button_Cancel_ListeDetailsClick();
    }
    EXPECT_EQ(locks(), 0);
}

TEST_F(InsurersTest, AnUnchangedNameWritesNothingAndAChangedOneIsLockedAndWritten)
{
    select("4940005");
    frame->EditSelectedInsurer();
    // The trigger makes the server reject every row update on this table, even one that writes the
    // same values. A save that succeeds without a message therefore proves that no row was
    // updated, which comparing the stored name could not show.
    db().execute(S("CREATE TRIGGER test_no_insurer_write BEFORE UPDATE ON tab_krankenkassen_daten FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'geschrieben'"));
    PresetDialogs dialogs;
    EXPECT_TRUE(frame->Button_Save_ListeDetailsClick());
    // The trigger has to go before the second half, where a real update is expected.
    db().execute(S("DROP TRIGGER test_no_insurer_write"));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(frame->Mode(), TFRAME_KKListe::EditMode::None);

    frame->EditSelectedInsurer();
    RetypeText(edit("Edit_KKName"), S("BARMER Ersatzkasse"));
    // The lock is already there after typing and before saving. It is identified by table, insurer
    // number and the shared location 60000.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen = 'tab_krankenkassen_daten' "
                      "AND ID_in_Tabellen = '4940005' AND StandortID = 60000")),
              1);
    EXPECT_TRUE(frame->Button_Save_ListeDetailsClick());
    EXPECT_EQ(db().scalar(S("SELECT KK_Name FROM tab_krankenkassen_daten WHERE KassenNr = '4940005'")).toString(),
              S("BARMER Ersatzkasse"));
    // The list has been refreshed and its current row is still the edited insurer, now under the
    // new name.
    EXPECT_EQ(frame->ADOQuery_Liste().fieldByName(S("KK_Name")).asString(), S("BARMER Ersatzkasse"));
    EXPECT_EQ(locks(), 0);
}

TEST_F(InsurersTest, ANameHeldByAnotherUserStaysAsStored)
{
    auto other = openSecondConnection(S("other_desk"));
    // The lock is placed through a second connection under user 2, whose name the message later
    // gives. It must exist before the first key is typed, because typing is what tries to take the
    // lock.
    Rows(*other).lock("tab_krankenkassen_daten", "5830016", 2).at(60000).insert();
    select("5830016");
    frame->EditSelectedInsurer();
    PresetDialogs dialogs;
    TypeText(edit("Edit_KKName"), S("x"));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Sabine Krüger bearbeitet derzeit den Datensatz.")));
    // The typed "x" is not kept: when the lock is refused, the input shows the stored name again.
    EXPECT_EQ(edit("Edit_KKName")->text(), S("DAK-Gesundheit"));
}

TEST_F(InsurersTest, ANewInsurerIsAddedAndClosingKeepsAnInsurerThatCouldNotBeSaved)
{
    frame->Button_New_ListeClick();
    set("Edit_KKNummer", "8888888");
    PresetDialogs dialogs;
    // Answers are used in order: Yes to the question about saving on closing, then Ok to the
    // message about the missing name. The save fails, so the frame refuses to close and stays in
    // edit mode.
    dialogs.answer(DlgButton::Yes).answer(DlgButton::Ok);
    EXPECT_FALSE(frame->CanCloseFrame()) << "the name is missing: closing would lose the number";
    EXPECT_TRUE(dialogs.wasShown(S("Der Krankenkassenname fehlt,\r\n")));
    EXPECT_EQ(frame->Mode(), TFRAME_KKListe::EditMode::Insurer);
    EXPECT_EQ(edit("Edit_KKNummer")->text(), S("8888888"));

    set("Edit_KKName", "Neue BKK");
    EXPECT_TRUE(frame->Button_Save_ListeDetailsClick());
    EXPECT_EQ(db().scalar(S("SELECT KK_Name FROM tab_krankenkassen_daten WHERE KassenNr = '8888888'")).toString(),
              S("Neue BKK"));
    EXPECT_EQ(frame->ADOQuery_Liste().fieldByName(S("KassenNr")).asString(), S("8888888"));
    // After the successful save nothing is being edited, so the frame may close and no further
    // answer is queued.
    EXPECT_TRUE(frame->CanCloseFrame());
}

TEST_F(InsurersTest, ANewContactPersonAndContactLiveAtTheSharedLocation)
{
    select("4940005");
    frame->Button_New_DetailsClick();
    ASSERT_EQ(frame->Mode(), TFRAME_KKListe::EditMode::ContactPerson);
    TypeText(edit("DBEdit_Name_1"), S("Nina"));
    PresetDialogs dialogs;
    // Only the first name is filled in, so the message lists the surname alone and the mode stays
    // open for the rest of the input.
    EXPECT_FALSE(frame->Button_Save_ListeDetailsClick());
    EXPECT_TRUE(dialogs.wasShown(S("Bitte folgende Felder ausfüllen:\nNachname\n")));
    TypeText(edit("DBEdit_Name_2"), S("Köhler"));
    EXPECT_TRUE(frame->Button_Save_ListeDetailsClick());

    const SqlRows person = db().select(S("SELECT Ansprechpartner_ID, StandortID, KL_ID, Abteilung, Position, Adress_ID "
                                         "FROM tab_ansprechpartner WHERE Name_2 = 'Köhler'"));
    ASSERT_EQ(person.rows.size(), 1u);
    // The highest person number at the shared location is 4, so the new one gets 5, padded to
    // eight digits.
    EXPECT_EQ(person.value(0, S("Ansprechpartner_ID")).toString(), S("AP00000005"))
        << "after the highest number of the shared location";
    EXPECT_EQ(person.value(0, S("StandortID")).toInt(), 60000);
    EXPECT_EQ(person.value(0, S("KL_ID")).toString(), S("4940005"));
    for (const char* empty : {"Abteilung", "Position", "Adress_ID"}) {
        // A NULL would also turn into an empty string and pass the comparison below, so the column
        // is first checked for not being NULL. Fields left out are stored as empty text.
        EXPECT_FALSE(person.value(0, S(empty)).isNull()) << empty;
        EXPECT_EQ(person.value(0, S(empty)).toString(), QString()) << empty;
    }
    EXPECT_EQ(frame->ADOQuery_Details().fieldByName(S("Name_2")).asString(), S("Köhler"));

    // The new person is the current row of the details, and the new contact is attached to it.
    // That is why KAM_ID must equal the person's Ansprechpartner_ID further down.
    frame->Button_New_SubDetailsClick();
    ASSERT_EQ(frame->Mode(), TFRAME_KKListe::EditMode::Contact);
    EXPECT_FALSE(frame->Button_SaveClick());
    EXPECT_TRUE(dialogs.wasShown(S("Bitte folgende Felder ausfüllen:\nKontaktart\nKontakt\n")));
    // The kind of contact is set on the dataset field, while the contact itself is typed. Both are
    // required, as the refused save has just shown.
    frame->ADOQuery_Kontakt().fieldByName(S("Kontaktart_ID")).setValue(3);
    TypeText(edit("DBEdit_Kontakt"), S("n.koehler@barmer.example"));
    EXPECT_TRUE(frame->Button_SaveClick());
    const SqlRows contact = db().select(S("SELECT Kontakt_ID, StandortID, KAM_ID, istPrivat, Erreichbarkeit1von "
                                          "FROM tab_kontakte WHERE Kontakt = 'n.koehler@barmer.example'"));
    ASSERT_EQ(contact.rows.size(), 1u);
    EXPECT_EQ(contact.value(0, S("Kontakt_ID")).toString(), S("KO00000307"));
    EXPECT_EQ(contact.value(0, S("StandortID")).toInt(), 60000);
    EXPECT_EQ(contact.value(0, S("KAM_ID")).toString(), person.value(0, S("Ansprechpartner_ID")).toString());
    EXPECT_EQ(contact.value(0, S("istPrivat")).toInt(), -1) << "the radio group was left empty";
    EXPECT_EQ(frame->ADOQuery_SubDetails().recordCount(), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_F(InsurersTest, AContactHeldElsewhereKeepsItsPersonWhole)
{
    select("1575519");
    ASSERT_TRUE(frame->ADOQuery_Details().locate(S("Ansprechpartner_ID"), S("AP00000001")));
    auto other = openSecondConnection(S("other_desk"));
    // Only one of the person's two contacts is locked by the other user. Deleting must get hold of
    // all of them before it removes anything, otherwise the person would be left with half of its
    // data.
    Rows(*other).lock("tab_kontakte", "KO00000302", 2).at(60000).insert();
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Yes);
    EXPECT_FALSE(frame->DeleteContactPerson());
    EXPECT_TRUE(dialogs.wasShown(S("Möchten Sie den Ansprechpartner Lehmann wirklich löschen?")));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Sabine Krüger bearbeitet derzeit den Datensatz.")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_ansprechpartner WHERE Ansprechpartner_ID = 'AP00000001'")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kontakte WHERE KAM_ID = 'AP00000001'")), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_adressen WHERE Adress_ID = 'AD00000311'")), 1);
    // The locks taken during the refused attempt have been given back. Two would mean that one of
    // them was left behind.
    EXPECT_EQ(locks(), 1) << "only the other user's lock is left";

    // The other user's lock is removed, so the same deletion can now go through. It takes the
    // person, both contacts and the address together.
    other->execute(S("DELETE FROM systab_sperrtabelle"));
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(frame->ADOQuery_Details().locate(S("Ansprechpartner_ID"), S("AP00000001")));
    EXPECT_TRUE(frame->DeleteContactPerson());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_ansprechpartner WHERE Ansprechpartner_ID = 'AP00000001'")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kontakte WHERE KAM_ID = 'AP00000001'")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_adressen WHERE Adress_ID = 'AD00000311'")), 0);
    // The insurer had two persons, and the other one is untouched.
    EXPECT_EQ(frame->ADOQuery_Details().recordCount(), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_F(InsurersTest, DeletingAContactAsksAndTakesExactlyOneRow)
{
    select("9519005");
    ASSERT_EQ(frame->ADOQuery_SubDetails().recordCount(), 2);
    ASSERT_TRUE(frame->ADOQuery_SubDetails().locate(S("Kontakt_ID"), S("KO00000304")));
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::No);
    // With No nothing is deleted and the current row stays where it is, so the second click below
    // asks about the same contact without locating it again.
    frame->Button_Delete_SubDetailsClick();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kontakte WHERE Kontakt_ID = 'KO00000304'")), 1);
    dialogs.answer(DlgButton::Yes);
    frame->Button_Delete_SubDetailsClick();
    EXPECT_TRUE(dialogs.wasShown(S("Möchten Sie den Kontakt 0800 265080-22 wirklich löschen?")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kontakte WHERE Kontakt_ID = 'KO00000304'")), 0);
    EXPECT_EQ(frame->ADOQuery_SubDetails().recordCount(), 1);
    EXPECT_EQ(locks(), 0);
}

} // namespace
