/*
 * Drives the address form through its input fields and buttons, then checks the outcome in the
 * form's own state, in the rows of tab_adressen and in the lock rows of systab_sperrtabelle. Both
 * tables are emptied before each test and a new frame is built, while the places 900001 to 900005
 * are inserted once and shared by the suite. The usual path is LoadAddress, retyping a field, a
 * click on save or cancel, and reading the rows back. Typing is what starts an edit and takes the
 * lock, so the checks for a lock come after the typing and those for its release after the save or
 * cancel.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/session/record_locks.h"
#include "masterdata/address/address_edit.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

class AddressEditTest : public MasterdataWindowTest {
protected:
    static void SetUpTestSuite()
    {
        MasterdataWindowTest::SetUpTestSuite();
        const Rows rows(db());
        // The postcodes stand for different situations: 99991 belongs to one place, 99992 to two,
        // so it does not settle the place, and 99994 to a place with another country.
        rows.place(900001, "99991", "Einort").set("Staat_ID", 1).insert();
        rows.place(900002, "99992", "Zweiort-Nord").insert();
        rows.place(900003, "99992", "Zweiort-Süd").insert();
        // The postcode is stored with a trailing space. Typing 99993 therefore gives the mismatch
        // message, not the one for an unknown postcode.
        rows.place(900004, "99993 ", "Leerzeichenort").insert();
        rows.place(900005, "99994", "Grenzort").set("Staat_ID", 9).insert();
    }
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        truncate({S("tab_adressen"), S("systab_sperrtabelle")});
        frame = std::make_unique<TFrame_AddressEdit>(&host);
        // A new frame starts out disabled, so it has to be enabled before the tests can type into
        // it.
        frame->setEnabled(true);
        // The frame reports a save or cancel by triggering the host's actions. Counting the
        // triggers shows whether the host was told, and how often.
        QObject::connect(host.OnChildSave(), &QAction::triggered, [this] { ++saved; });
        QObject::connect(host.OnChildCancel(), &QAction::triggered, [this] { ++cancelled; });
    }
    void TearDown() override
    {
        // The frame goes first, while the host and everything the base fixture set up still exist.
        frame.reset();
        MasterdataWindowTest::TearDown();
    }

    // landId is stored as given, whatever country the place has, so a test can create a row whose
    // country contradicts its place.
    void addAddress(const char* id, int standort, const char* strasse, int ortId, int landId)
    {
        Rows(db()).address(id, strasse, ortId).at(standort).set("Land_ID", landId).set("Bearb_ID", 9).insert();
    }
    QLineEdit* edit(const char* name) const { return frame->findChild<QLineEdit*>(S(name)); }
    QComboBox* box(const char* name) const { return frame->findChild<QComboBox*>(S(name)); }
    void retype(const char* name, const char* text) { RetypeText(edit(name), S(text)); }
    // Archived versions sort before the current row, so the current one is the last: with two
    // versions, index 0 is the old address and index 1 the valid one.
    SqlRows rows(const char* id) const
    {
        return db().select(S("SELECT Strasse, Ort_ID, Land_ID, StandortID, istArchiv, Bearb_ID FROM tab_adressen "
                             "WHERE Adress_ID = ? ORDER BY istArchiv DESC, Adress_lfd"),
                           {S(id)});
    }
    int locks() const { return db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(); }

    // Declared before frame because the frame holds on to it: members are destroyed in reverse
    // order, so the host outlives the frame.
    TFRAME_DEFAULT host;
    std::unique_ptr<TFrame_AddressEdit> frame;
    int saved = 0;
    int cancelled = 0;
};

TEST_F(AddressEditTest, TheFrameIsCreatedDisabledWithItsNote)
{
    // The fixture's own frame was already enabled in SetUp, so the initial state can only be seen
    // on a second one.
    TFrame_AddressEdit fresh(&host);
    EXPECT_FALSE(fresh.isEnabled());
    QWidget* note = fresh.findChild<QWidget*>(S("Label_Deaktiviert"));
    ASSERT_TRUE(note);
    // isHidden reads the label's own flag. isVisible would also be false merely because a parent
    // is not on screen.
    EXPECT_FALSE(note->isHidden());
    fresh.setEnabled(true);
    EXPECT_TRUE(note->isHidden());
}

TEST_F(AddressEditTest, ThePostcodeDecidesWhatASaveReports)
{
    // Result 3 refuses the save with a message, 4 stops without one because the place is still to
    // be chosen, and 0 is success. 9999 and 999911 are 99991 with a digit missing or added, which
    // shows that only the whole postcode counts.
    const struct {
        const char* plz;
        int result;
        const char* message;
    } cases[] = {
        {"9999", 3, "Zur eingegebenen PLZ gibt es keinen Ort, daher kann nicht gespeichert werden."},
        {"999911", 3, "Zur eingegebenen PLZ gibt es keinen Ort, daher kann nicht gespeichert werden."},
        {"99990", 3, "Zur eingegebenen PLZ gibt es keinen Ort, daher kann nicht gespeichert werden."},
        {"", 3, "Keine PLZ angegeben, daher kann nicht gespeichert werden."},
        {"99992", 4, ""},
        {"99993", 3, "PLZ passt nicht zum Ort, bitte ändern."},
        {"99991", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plz);
        // The id "0" starts a new address, so each round begins without the input of the refused
        // one before it.
        frame->LoadAddress(S("0"), 1);
        TypeText(edit("DBEdit_Strasse"), S("Hauptstraße 1"));
        retype("Edit_PLZ", c.plz);
        frame->Button_SaveAddressClick();
        EXPECT_EQ(frame->SaveResult(), c.result);
        EXPECT_EQ(frame->SaveMessage(), S(c.message));
        // A refused save keeps the edit open so that the user can correct the input.
        EXPECT_EQ(frame->Editing(), c.result != 0);
        if (c.result == 4) {
            EXPECT_EQ(box("DBLookupComboBox_Ort")->currentIndex(), -1);
        }
    }
    // Only the last of the seven cases is saved, so the host is told once and a single row exists.
    EXPECT_EQ(saved, 1);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while rows() runs.
    const SqlRows written = rows(frame->AdressID().toUtf8().constData());
    ASSERT_EQ(written.rows.size(), 1u);
    EXPECT_EQ(frame->AdressID(), S("AD00000001"));
    EXPECT_EQ(written.value(0, S("Strasse")).toString(), S("Hauptstraße 1"));
    EXPECT_EQ(written.value(0, S("Ort_ID")).toInt(), 900001);
    EXPECT_EQ(written.value(0, S("Land_ID")).toInt(), 1);
    EXPECT_EQ(written.value(0, S("StandortID")).toInt(), 1);
    EXPECT_EQ(written.value(0, S("Bearb_ID")).toInt(), desk->window().GetBenutzerID());
    EXPECT_EQ(locks(), 0) << "the reserved id is given back";
}

TEST_F(AddressEditTest, APostcodeOfSeveralPlacesWaitsForTheChoice)
{
    frame->LoadAddress(QString(), 1);
    retype("Edit_PLZ", "99992");
    QComboBox* places = box("DBLookupComboBox_Ort");
    ASSERT_EQ(places->count(), 2);
    EXPECT_EQ(places->currentIndex(), -1);
    places->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to let the frame take over the place.
    Q_EMIT places->activated(1);
    EXPECT_EQ(frame->ADOQuery_Address().fieldByName(S("Ort_ID")).asInteger(), 900003);
    EXPECT_EQ(box("DBLookupComboBox_Country")->currentText(), S("Deutschland")) << "a place without country";
    frame->Button_SaveAddressClick();
    EXPECT_EQ(frame->SaveResult(), 0);
    EXPECT_EQ(rows("AD00000001").value(0, S("Ort_ID")).toInt(), 900003);
}

TEST_F(AddressEditTest, AnUnchangedAddressIsNotWritten)
{
    addAddress("AD00000007", 1, "Ringstraße 2", 900001, 1);
    frame->LoadAddress(S("AD00000007"), 1);
    EXPECT_EQ(edit("Edit_PLZ")->text(), S("99991"));
    // Filling the postcode field while loading must not count as a change, otherwise just looking
    // at an address would start an edit.
    EXPECT_FALSE(frame->Editing());
    // Comparing the statement counter is stricter than comparing rows: the save may not even send
    // a query. It still ends with result 0, but the host is not told.
    const qint64 before = DbConnection::statementCount();
    frame->Button_SaveAddressClick();
    EXPECT_EQ(DbConnection::statementCount(), before);
    EXPECT_EQ(frame->SaveResult(), 0);
    EXPECT_EQ(saved, 0);
}

TEST_F(AddressEditTest, AChangeIsVersionedUnlessTheHostKeepsTheAddressInPlace)
{
    const struct {
        int override;
        int standort;
        size_t rows;
    } cases[] = {{0, 1, 2}, {SharedLocationId, SharedLocationId, 1}};
    // With override 0 and location 1, the old address is archived and a new row added, giving two
    // rows. With the shared location the one row is overwritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override);
        // Both rounds use the same id, so the rows of the first have to go before the second
        // counts its own.
        truncate({S("tab_adressen")});
        addAddress("AD00000007", c.standort, "Ringstraße 2", 900001, 1);
        frame->SetStandortID(c.override);
        frame->LoadAddress(S("AD00000007"), c.standort);
        retype("DBEdit_Strasse", "Ringstraße 4");
        EXPECT_TRUE(frame->IsLocked());
        EXPECT_EQ(locks(), 1);
        frame->Button_SaveAddressClick();
        EXPECT_EQ(frame->SaveResult(), 0);
        const SqlRows all = rows("AD00000007");
        ASSERT_EQ(all.rows.size(), c.rows);
        if (c.rows == 2) {
            EXPECT_EQ(all.value(0, S("istArchiv")).toInt(), 1);
            EXPECT_EQ(all.value(0, S("Strasse")).toString(), S("Ringstraße 2"));
        }
        // c.rows - 1 is the current row in both cases: index 1 after versioning, index 0 when
        // changed in place.
        EXPECT_EQ(all.value(c.rows - 1, S("istArchiv")).toInt(), 0);
        EXPECT_EQ(all.value(c.rows - 1, S("Strasse")).toString(), S("Ringstraße 4"));
        EXPECT_EQ(all.value(c.rows - 1, S("StandortID")).toInt(), c.standort);
        EXPECT_FALSE(frame->IsLocked());
        EXPECT_EQ(locks(), 0);
    }
    EXPECT_EQ(saved, 2);
}

TEST_F(AddressEditTest, AFailedVersionLeavesTheCurrentRowAndTheInput)
{
    addAddress("AD00000007", 1, "Ringstraße 2", 900001, 1);
    frame->LoadAddress(S("AD00000007"), 1);
    retype("DBEdit_Strasse", "Ringstraße 4");
    // The trigger makes the insert of the new version fail. The old row must then still be
    // current, so archiving it may not outlast the failed insert.
    db().execute(S("CREATE TRIGGER test_no_new_address BEFORE INSERT ON tab_adressen FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Kein Platz mehr'"));
    EXPECT_THROW(frame->Button_SaveAddressClick(), DbError);
    // Dropped before any assertion can end the test, since truncating the table would leave the
    // trigger in place and later inserts would fail.
    db().execute(S("DROP TRIGGER test_no_new_address"));
    const SqlRows all = rows("AD00000007");
    ASSERT_EQ(all.rows.size(), 1u);
    EXPECT_EQ(all.value(0, S("istArchiv")).toInt(), 0);
    EXPECT_TRUE(frame->Editing());
    EXPECT_EQ(edit("DBEdit_Strasse")->text(), S("Ringstraße 4"));
    // The second attempt uses the input that was kept, with nothing retyped, and now yields the
    // archived and the new row.
    frame->Button_SaveAddressClick();
    EXPECT_EQ(rows("AD00000007").rows.size(), 2u);
}

TEST_F(AddressEditTest, TheCountryOfThePlaceIsCorrectedOnLoading)
{
    // The row says country 1, but place 900005 has country 9. Loading adopts the 9 and thereby
    // already opens an edit with its lock.
    addAddress("AD00000007", 1, "Granica 1", 900005, 1);
    frame->LoadAddress(S("AD00000007"), 1);
    EXPECT_TRUE(frame->Editing());
    EXPECT_TRUE(frame->IsLocked());
    EXPECT_EQ(box("DBLookupComboBox_Country")->currentText(), S("Polen"));
    frame->Button_SaveAddressClick();
    // Index 1 is the new version; the correction is saved like any other change.
    EXPECT_EQ(rows("AD00000007").value(1, S("Land_ID")).toInt(), 9);
}

TEST_F(AddressEditTest, AnAddressHeldByAnotherUserCannotBeEdited)
{
    addAddress("AD00000007", 1, "Ringstraße 2", 900001, 1);
    auto other = openSecondConnection(S("other_desk"));
    // User 2 holds the lock through a separate connection, as a second workstation would.
    Rows(*other).lock("tab_adressen", "AD00000007", 2).insert();
    PresetDialogs dialogs;
    frame->LoadAddress(S("AD00000007"), 1);
    TypeText(edit("DBEdit_Strasse"), S("x"));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Sabine Krüger bearbeitet derzeit den Datensatz.")));
    EXPECT_FALSE(frame->Editing());
    EXPECT_EQ(edit("DBEdit_Strasse")->text(), S("Ringstraße 2"));
    // The postcode is a separate input from the street, so its refusal and the return to the old
    // value are checked as well.
    retype("Edit_PLZ", "99992");
    EXPECT_FALSE(frame->Editing());
    EXPECT_EQ(edit("Edit_PLZ")->text(), S("99991"));
    EXPECT_FALSE(frame->DeleteAddress(S("AD00000007"), 1));
    EXPECT_EQ(rows("AD00000007").rows.size(), 1u);
}

TEST_F(AddressEditTest, CancelAndDelete)
{
    addAddress("AD00000007", 1, "Ringstraße 2", 900001, 1);
    // One archived version and one row of the same id at location 2: deleting at location 1 must
    // take the first along and spare the second, leaving one of three rows.
    Rows(db()).address("AD00000007", "alt").set("istArchiv", 1).insert();
    Rows(db()).address("AD00000007", "anderer Standort").at(2).insert();
    frame->LoadAddress(S("AD00000007"), 1);
    retype("Edit_PLZ", "99992");
    frame->Button_CancelClick();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(frame->Editing());
    EXPECT_EQ(edit("Edit_PLZ")->text(), S("99991"));
    EXPECT_EQ(locks(), 0);

    // An empty id must be refused and delete nothing.
    EXPECT_FALSE(frame->DeleteAddress(QString(), 1));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_adressen")).toInt(), 3);
    EXPECT_TRUE(frame->DeleteAddress(S("AD00000007"), 1));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_adressen")).toInt(), 1) << "only the other location's row";
    EXPECT_EQ(locks(), 0);
}

TEST_F(AddressEditTest, RestartingAsANewAddressKeepsTheValues)
{
    addAddress("AD00000007", SharedLocationId, "Ringstraße 2", 900001, 1);
    frame->SetStandortID(SharedLocationId);
    frame->LoadAddress(S("AD00000007"), SharedLocationId);
    retype("DBEdit_Strasse", "Ringstraße 9");
    // Without this call the save would overwrite AD00000007, as addresses of the shared location
    // are changed in place. The restart gives up the lock and the id but keeps what was typed.
    frame->RestartAsNewAddress();
    EXPECT_TRUE(frame->IsNewAddress());
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(edit("Edit_PLZ")->text(), S("99991"));
    frame->Button_SaveAddressClick();
    EXPECT_EQ(frame->SaveResult(), 0);
    EXPECT_NE(frame->AdressID(), S("AD00000007"));
    const SqlRows written = rows(frame->AdressID().toUtf8().constData());
    ASSERT_EQ(written.rows.size(), 1u);
    EXPECT_EQ(written.value(0, S("Strasse")).toString(), S("Ringstraße 9"));
    EXPECT_EQ(written.value(0, S("StandortID")).toInt(), SharedLocationId);
    EXPECT_EQ(rows("AD00000007").value(0, S("Strasse")).toString(), S("Ringstraße 2"));
}

} // namespace
