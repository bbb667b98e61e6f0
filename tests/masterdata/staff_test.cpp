/*
 * Opens staff members in the main window's form and checks display, printing, saving, numbering
 * and record locks against the database. openMember() finds the frame, loads the record by its key
 * and then either appends a new one or initialises the form. An edit takes a row in the lock
 * table, and saving gives it back. The added places and members are shared by the whole suite,
 * while SetUp() clears locks and newly numbered members before each test.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "data/session/record_locks.h"
#include "masterdata/staff/staff_form.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/shell/report_lookup.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

class StaffFormTest : public MasterdataWindowTest {
protected:
    static void SetUpTestSuite()
    {
        MasterdataWindowTest::SetUpTestSuite();
        const Rows rows(db());
        rows.place(900011, "49074", "Osnabrück").insert();
        rows.place(900012, "40210", "Düsseldorf").insert();
        // Begins with Berlin's 10115, so a search that took a typed postcode as a beginning would
        // wrongly list this place too.
        rows.place(900013, "101150", "Langpostleitzahl").insert();
        // Archived, so it must not open, yet it is the highest number in use and fixes the next
        // one at MA00000991.
        rows.staff("MA00000990", "Otto", "Ehemalig").set("istArchiv", 1).insert();
        rows.contact("KO00000090", "MA00000001", 3, "j.hoffmann@example.org").at(2).insert();
    }
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        // Lets locks() count from zero, whatever an earlier test left behind.
        truncate({S("systab_sperrtabelle")});
        // Each underscore stands for one character, and numbers of equal length compare as text in
        // numeric order. So this removes MA00000991 to MA00000999 and keeps the archived 990; a
        // member left from an earlier run would push the next number to 992.
        db().execute(
            S("DELETE FROM tab_mitarbeiter WHERE Mitarbeiter_ID LIKE 'MA000009__' AND Mitarbeiter_ID > 'MA00000990'"));
    }
    // What the main window's opener does.
    TFRAME_DEFAULT_MITARBEITER_FORM* openMember(const QString& id, bool* found = nullptr)
    {
        auto* frame = desk->open<TFRAME_DEFAULT_MITARBEITER_FORM>(S("Frame_Mitarbeiter_") + id);
        if (!frame)
            return nullptr;
        // The query has to be opened before append() or InitFrame() can work on it. The result is
        // true only if the member was found.
        const bool one = TFRAME_DEFAULT_FORM::OpenRecordByKey(&frame->ADOQuery_Mitarbeiter(), S("tab_mitarbeiter"),
                                                              true, id, S("Mitarbeiter_ID"));
        if (found)
            *found = one;
        // "0" stands for a new member. A number that was not found gets neither branch, so the
        // frame comes back with an empty query.
        if (id == S("0"))
            frame->ADOQuery_Mitarbeiter().append();
        else if (one)
            frame->InitFrame()->trigger();
        return frame;
    }
    static QLineEdit* edit(QWidget* frame, const char* name) { return frame->findChild<QLineEdit*>(S(name)); }
    static void retype(QWidget* frame, const char* name, const char* text) { RetypeText(edit(frame, name), S(text)); }
    int locks() const { return db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(); }
};

TEST_F(StaffFormTest, AMemberOpensWithPlaceAndContacts)
{
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000001"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(edit(frame, "DBEdit_Name_2")->text(), S("Hoffmann"));
    EXPECT_EQ(edit(frame, "Edit_PLZ")->text(), S("10437"));
    EXPECT_EQ(frame->findChild<QComboBox*>(S("DBLookupComboBox_Ort"))->currentText(), S("Berlin"));
    EXPECT_EQ(frame->findChild<QComboBox*>(S("DBLookupComboBox_Anrede"))->currentText(), S("Frau"));
    EXPECT_EQ(frame->Panel_Titel()->text(), S("Mitarbeiter - Hoffmann Julia"));
    ASSERT_TRUE(frame->ADOQuery_Kontakte().locate(S("Kontakt"), S("j.hoffmann@example.org")))
        << "contacts of every location";
    EXPECT_EQ(frame->ADOQuery_Kontakte().fieldByName(S("Kontaktart")).asString(), S("E-Mail / Internet"));
    EXPECT_EQ(locks(), 0) << "opening is no edit";

    PresetDialogs dialogs;
    frame->findChild<QPushButton*>(S("Button_Passbild_laden"))->click();
    EXPECT_TRUE(dialogs.wasShown(S("Noch nicht verfügbar!")));
}

TEST_F(StaffFormTest, TheDataSheetPrintsTheMemberWithPlaceAndContacts)
{
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000001"));
    ASSERT_TRUE(frame);
    // Changes the dataset directly, without typing, which is enough to leave the record unsaved.
    frame->ADOQuery_Mitarbeiter().edit();
    frame->ADOQuery_Mitarbeiter().fieldByName(S("Position")).setValue(S("Kursleiterin"));
    PresetDialogs dialogs;
    EXPECT_FALSE(frame->CanPrint()) << "unsaved changes are not printed";
    EXPECT_TRUE(dialogs.wasShown(S("Daten müssen vor dem Drucken gespeichert werden")));
    // Without dropping the change CanPrint() would refuse again below. The sheet is then expected
    // to carry the stored "Übungsleiterin", not "Kursleiterin".
    frame->ADOQuery_Mitarbeiter().cancel();

    ASSERT_TRUE(frame->CanPrint());
    // The printed texts are joined into one string, so the checks below do not depend on their
    // order or position.
    const QString page = PrintStoredReport(*frame, S("Mitarbeiterdatenblatt"), S("RP00000914")).join(u'|');
    for (const char* text :
         {"Hoffmann, Julia", "Übungsleiterin", "12.09.1984", "leitet Kurse", "Bernauer Straße 40", "10437 Berlin",
          "E-Mail / Internet", "j.hoffmann@example.org", "0171 2345678", "dienstlich"})
        EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains(S("Vogel"))) << "only the card's member";
}

TEST_F(StaffFormTest, SalutationAndTitleArePickedWithTheMouse)
{
    // The lists are opened with the mouse, which needs the window on the screen.
    desk->window().show();
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000003"));
    ASSERT_TRUE(frame);
    ExpectDropDownsOpen(frame, {"DBLookupComboBox_Anrede", "DBLookupComboBox_Titel"});
    ASSERT_TRUE(PickFromDropDown(frame->findChild<QComboBox*>(S("DBLookupComboBox_Titel")), S("Prof.")));
    frame->Action_SaveAllDataSets()->trigger();
    EXPECT_EQ(db().scalar(S("SELECT Titel_ID FROM tab_mitarbeiter WHERE Mitarbeiter_ID='MA00000003'")).toInt(), 3);
}

TEST_F(StaffFormTest, AnUnchangedMemberIsNotWritten)
{
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000001"));
    // The same text as stored: typing starts the edit and takes the lock, but leaves no field
    // different.
    retype(frame, "DBEdit_Position", "Übungsleiterin");
    EXPECT_EQ(frame->ADOQuery_Mitarbeiter().state(), DatasetState::Edit);
    EXPECT_EQ(locks(), 1);
    // Makes an update of any row fail with an error, so a write would show up as a message in
    // dialogs. It has to be dropped again within this test, since later ones do update the table.
    db().execute(S("CREATE TRIGGER test_no_staff_update BEFORE UPDATE ON tab_mitarbeiter FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'geschrieben'"));
    PresetDialogs dialogs;
    frame->Action_SaveAllDataSets()->trigger();
    db().execute(S("DROP TRIGGER test_no_staff_update"));
    EXPECT_TRUE(dialogs.shown().empty()) << "no statement reached the table";
    EXPECT_EQ(frame->ADOQuery_Mitarbeiter().state(), DatasetState::Browse);
    EXPECT_EQ(locks(), 0);
}

TEST_F(StaffFormTest, ANewMemberGetsTheSharedNumberingAndTheDefaults)
{
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("0"));
    ASSERT_TRUE(frame);
    // Typed in lower case; the stored name is expected as "Ida" further down.
    TypeText(edit(frame, "DBEdit_Name_1"), S("ida"));
    PresetDialogs dialogs;
    frame->Action_SaveAllDataSets()->trigger();
    EXPECT_TRUE(dialogs.wasShown(S("Bitte Vor- und Nachname angeben!")));
    EXPECT_EQ(dialogs.shown().back().type, DlgType::Hint);
    // The refused save leaves the new record open, so the surname can be added and saved without
    // starting again.
    EXPECT_EQ(frame->ADOQuery_Mitarbeiter().state(), DatasetState::Insert);

    TypeText(edit(frame, "DBEdit_Name_2"), S("Neumann"));
    frame->Action_SaveAllDataSets()->trigger();
    EXPECT_EQ(frame->ADOQuery_Mitarbeiter().state(), DatasetState::Browse);
    // The highest number is the new member's, because SetUp() removed those above MA00000990.
    const QString id = db().scalar(S("SELECT MAX(Mitarbeiter_ID) FROM tab_mitarbeiter")).toString();
    EXPECT_EQ(id, S("MA00000991")) << "after the highest number of the shared numbering";
    const SqlRows row = db().select(S("SELECT Name_1, Ort_ID, Arbeitsort_ID, KursleiterFlag FROM tab_mitarbeiter "
                                      "WHERE Mitarbeiter_ID = ?"),
                                    {id});
    EXPECT_EQ(row.value(0, S("Name_1")).toString(), S("Ida"));
    EXPECT_EQ(row.value(0, S("Ort_ID")).toInt(), 0);
    EXPECT_EQ(row.value(0, S("Arbeitsort_ID")).toInt(), SharedLocationId);
    EXPECT_EQ(row.value(0, S("KursleiterFlag")).toInt(), 0);
    // The frame was opened under the name ending in 0. It has to take the new number, or opening
    // this member later would not find it.
    EXPECT_EQ(frame->objectName(), S("Frame_Mitarbeiter_") + id);
    EXPECT_EQ(frame->ADOQuery_Mitarbeiter().recordCount(), 1) << "the frame shows the stored member";
    EXPECT_EQ(frame->Panel_Titel()->text(), S("Mitarbeiter - Neumann Ida"));
    EXPECT_EQ(locks(), 0);
}

TEST_F(StaffFormTest, APostcodeWithPercentIsAPattern)
{
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000002"));
    auto* places = frame->findChild<QComboBox*>(S("DBLookupComboBox_Ort"));
    const struct {
        const char* typed;
        // Only a percent sign makes the input a pattern: "4%" finds 40210 and 49074, while "4"
        // alone finds nothing. "10115" has to match in full and so leaves out 101150.
        QStringList places;
    } cases[] = {
        {"4%", {S("Düsseldorf"), S("Osnabrück")}},
        {"49074", {S("Osnabrück")}},
        {"10115", {S("Berlin")}},
        {"4", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(frame, "Edit_PLZ", c.typed);
        QStringList shown;
        for (int i = 0; i < places->count(); ++i)
            shown << places->itemText(i);
        EXPECT_EQ(shown, c.places);
        // Typing a postcode clears the place, even with a single hit; it is set only when one is
        // picked from the list.
        EXPECT_EQ(frame->ADOQuery_Mitarbeiter().fieldByName(S("Ort_ID")).asInteger(), 0);
    }
    // An activation without a row must do no harm. The list is empty at this point, after the case
    // "4".
    Q_EMIT places->activated(-1);
    retype(frame, "Edit_PLZ", "49074");
    // With 49074 typed the list holds only Osnabrück, so row 0 is place 900011.
    Q_EMIT places->activated(0);
    frame->Action_SaveAllDataSets()->trigger();
    EXPECT_EQ(db().scalar(S("SELECT Ort_ID FROM tab_mitarbeiter WHERE Mitarbeiter_ID = 'MA00000002'")).toInt(), 900011);
    // SetUp() does not restore this member, so the place is put back here.
    db().execute(S("UPDATE tab_mitarbeiter SET Ort_ID = 100003 WHERE Mitarbeiter_ID = 'MA00000002'"));
}

TEST_F(StaffFormTest, AMemberHeldByAnotherUserIsNotEdited)
{
    // The lock belongs to user 3, whom the message has to name. It is inserted after SetUp() has
    // emptied the table, before the member opens.
    Rows(db()).lock("tab_mitarbeiter", "MA00000001", 3).at(0).insert();
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000001"));
    PresetDialogs dialogs;
    TypeText(edit(frame, "DBEdit_Position"), S("x"));
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer Thomas Becker bearbeitet derzeit den Datensatz.")));
    EXPECT_EQ(frame->ADOQuery_Mitarbeiter().state(), DatasetState::Browse);
    // The typed character is refused, and the field still shows the stored text.
    EXPECT_EQ(edit(frame, "DBEdit_Position")->text(), S("Übungsleiterin"));
}

TEST_F(StaffFormTest, AnArchivedMemberDoesNotOpen)
{
    // Starts as true, so that the false below can only come from openMember().
    bool found = true;
    TFRAME_DEFAULT_MITARBEITER_FORM* frame = openMember(S("MA00000990"), &found);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(found);
    EXPECT_TRUE(frame->ADOQuery_Mitarbeiter().isEmpty());
}

} // namespace
