/*
 * Checks when a user counts as inactive, then drives the location frame through new records,
 * missing names, a failing save, undo, printing and missing rights. The fixture opens the frame
 * for an id, with -1 for a new location, and the tests type into its edits and call the handlers
 * of the tool buttons. Results are read back with SQL or from the frame's datasets, whose insert
 * or edit state tells whether the input is still pending. Two tests change data behind the frame's
 * back, one through a second connection, and each puts it right again itself.
 */
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "masterdata/locations/location_frame.h"
#include "masterdata/locations/location_rules.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/shell/report_lookup.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

TEST(LocationRules, AUserIsInactiveWhenLockedOrOutsideTheirValidity)
{
    // A fixed day keeps the limits below independent of the date of the run.
    const QDate today(2025, 6, 15);
    // Both ends of the validity count as valid days: from 15 June or until 15 June is still active
    // on the 15th, while from the 16th or until the 14th is not. An empty date leaves that side
    // open, and a locked user is inactive whatever the dates say.
    const struct {
        bool gesperrt;
        QDate von;
        QDate bis;
        bool inactive;
    } cases[] = {
        {false, {}, {}, false},
        {true, {}, {}, true},
        {false, QDate(2025, 6, 15), {}, false},
        {false, QDate(2025, 6, 16), {}, true},
        {false, {}, QDate(2025, 6, 15), false},
        {false, {}, QDate(2025, 6, 14), true},
        {false, QDate(2020, 1, 1), QDate(2030, 1, 1), false},
        {true, QDate(2020, 1, 1), QDate(2030, 1, 1), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUserInactive(c.gesperrt, c.von, c.bis, today), c.inactive)
            << c.gesperrt << " " << c.von.toString().toStdString() << " " << c.bis.toString().toStdString();
}

class LocationFrameTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        // Leaves 2 as the highest number, which the test for the next number builds on.
        db().execute(S("DELETE FROM tab_standorte WHERE Standort_ID > 2"));
        db().execute(S("UPDATE tab_standorte SET Bezeichnung = 'Movanta Nord' WHERE Standort_ID = 2"));
    }
    // The id -1 stands for a new location, whose frame has a fixed name instead of one with the
    // number. Returns null without loading if the desk gives no frame.
    TFRAME_Standort_ZorvDevCtrl* open(int id)
    {
        auto* frame = desk->open<TFRAME_Standort_ZorvDevCtrl>(id == -1 ? S("FRAME_Standort_Neu")
                                                                       : S("FRAME_Standort_%1").arg(id));
        if (frame)
            frame->LoadStandort(id);
        return frame;
    }
    static void type(QWidget* frame, const char* name, const char* text)
    {
        RetypeText(frame->findChild<QLineEdit*>(S(name)), S(text));
    }
    // Fills in the three names of a location. A save without the short name is refused, as a test
    // below shows.
    static void fillNames(QWidget* frame)
    {
        type(frame, "DBEdit_BezeichnungKurz", "Süd");
        type(frame, "DBEdit_Bezeichnung", "Movanta Süd");
        type(frame, "DBEdit_BezeichnungLang", "Movanta Reha- und Gesundheitssport, Standort Süd");
    }
};

TEST_F(LocationFrameTest, ANewLocationTakesTheNextNumber)
{
    // With locations 1 and 2 present the new one gets 3; with an empty table it gets 1.
    const struct {
        bool empty;
        int expected;
    } cases[] = {{false, 3}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.empty)
            db().execute(S("DELETE FROM tab_standorte"));
        TFRAME_Standort_ZorvDevCtrl* frame = open(-1);
        ASSERT_TRUE(frame);
        // A new location can be saved before anything is typed. After the save the button goes
        // off, as nothing is pending any more.
        EXPECT_TRUE(frame->ToolButtonSave()->isEnabled());
        fillNames(frame);
        ASSERT_TRUE(frame->ToolButtonSaveClick());
        EXPECT_EQ(db().scalar(S("SELECT Standort_ID FROM tab_standorte WHERE BezeichnungKurz = 'Süd'")).toInt(),
                  c.expected);
        EXPECT_FALSE(frame->ToolButtonSave()->isEnabled());
        EXPECT_EQ(frame->objectName(), S("FRAME_Standort_Neu"));
        EXPECT_TRUE(frame->CloseFrame());
        FreeClosedMasterdataFrames();
        // The second round stores the new location under number 1, which Mitte needs back below.
        db().execute(S("DELETE FROM tab_standorte WHERE BezeichnungKurz = 'Süd'"));
    }
    // The second round emptied the table, and the fixture only updates rows without inserting
    // them, so both demo locations are put back here for the tests that follow.
    Rows(db())
        .location(1, "Mitte", "Movanta Mitte")
        .set("BezeichnungLang", "Movanta Reha- und Gesundheitssport, Standort Mitte")
        .insert();
    Rows(db())
        .location(2, "Nord", "Movanta Nord")
        .set("BezeichnungLang", "Movanta Reha- und Gesundheitssport, Standort Nord")
        .insert();
}

TEST_F(LocationFrameTest, MissingNamesAreListedAndNothingIsWritten)
{
    TFRAME_Standort_ZorvDevCtrl* frame = open(-1);
    type(frame, "DBEdit_Bezeichnung", "Movanta Süd");
    type(frame, "DBEdit_BezeichnungLang", "Standort Süd");
    PresetDialogs dialogs;
    EXPECT_FALSE(frame->ToolButtonSaveClick());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // Only the short name was left out, so it is the only one listed, under its column name.
    EXPECT_EQ(dialogs.shown()[0].text, S("Bitte ergänzen Sie folgende Angaben:\nBezeichnungKurz"));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_standorte")).toInt(), 2);
    EXPECT_EQ(frame->ADOQuery_Standort().state(), DatasetState::Insert);

    // Undo leaves a new location alone.
    frame->ToolButtonUndoClick();
    EXPECT_EQ(frame->ADOQuery_Standort().state(), DatasetState::Insert);
}

TEST_F(LocationFrameTest, AFailingSaveShowsTheErrorAndKeepsTheInput)
{
    TFRAME_Standort_ZorvDevCtrl* frame = open(2);
    ASSERT_TRUE(frame);
    type(frame, "DBEdit_Bezeichnung", "Movanta Nordost");
    // A second connection deletes the row while the frame is editing it, so the save has no row to
    // write to and must fail.
    auto other = openSecondConnection(S("other_admin"));
    other->execute(S("DELETE FROM tab_standorte WHERE Standort_ID = 2"));
    PresetDialogs dialogs;
    EXPECT_FALSE(frame->ToolButtonSaveClick());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].type, DlgType::Error);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(S("Der Standort konnte nicht gespeichert werden:\n")));
    // The dataset stays in edit state and the edit keeps its text, so the user can simply try
    // again.
    EXPECT_EQ(frame->ADOQuery_Standort().state(), DatasetState::Edit);
    EXPECT_EQ(frame->findChild<QLineEdit*>(S("DBEdit_Bezeichnung"))->text(), S("Movanta Nordost"));
    // With the row back under the same number, the same frame saves the kept input without any
    // retyping.
    Rows(*other)
        .location(2, "Nord", "Movanta Nord")
        .set("BezeichnungLang", "Movanta Reha- und Gesundheitssport, Standort Nord")
        .insert();
    EXPECT_TRUE(frame->ToolButtonSaveClick());
    EXPECT_EQ(db().scalar(S("SELECT Bezeichnung FROM tab_standorte WHERE Standort_ID = 2")).toString(),
              S("Movanta Nordost"));
}

TEST_F(LocationFrameTest, TheLocationSheetPrintsTheNamesAndTheUsers)
{
    TFRAME_Standort_ZorvDevCtrl* frame = open(2);
    ASSERT_TRUE(frame);
    type(frame, "DBEdit_BezeichnungKurz", "Nord-Ost");
    PresetDialogs dialogs;
    EXPECT_FALSE(frame->CanPrint()) << "unsaved changes are not printed";
    EXPECT_TRUE(dialogs.wasShown(S("Daten müssen vor dem Drucken gespeichert werden")));
    // Printing is refused while the edit is pending. Undo drops it, and the sheet below must show
    // the stored short name Nord.
    frame->ToolButtonUndoClick();

    ASSERT_TRUE(frame->CanPrint());
    const QStringList page = PrintStoredReport(*frame, S("Standortblatt"), S("RP00000915"));
    // The page is a list of texts, so contains() asks for a whole entry: "Nord" has to be printed
    // as a text of its own and is not found inside "2 - Movanta Nord".
    for (const char* text : {"2 - Movanta Nord", "Nord", "Movanta Reha- und Gesundheitssport, Standort Nord",
                             "Administrator, System", "Supervisor (alle Standorte)", "Becker, Thomas", "ab 01.01.2020"})
        EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.join(u'|').toStdString();
    EXPECT_FALSE(page.contains(S("Krüger, Sabine"))) << "she works at location 1 only";
}

TEST_F(LocationFrameTest, TheUsersOfTheLocationWithTheSupervisors)
{
    // The lock is needed only while the frame loads its users. It is lifted right after that,
    // before any check could end the test early, and the loaded dataset still holds the value 1.
    db().execute(S("UPDATE systab_benutzer SET gesperrt = 1 WHERE Benutzername = 'leitung'"));
    TFRAME_Standort_ZorvDevCtrl* frame = open(2);
    db().execute(S("UPDATE systab_benutzer SET gesperrt = 0 WHERE Benutzername = 'leitung'"));
    QStringList users;
    Dataset& list = frame->ADOQuery_User();
    for (list.first(); !list.eof(); list.next())
        users << list.fieldByName(S("Benutzername")).asString();
    EXPECT_EQ(users, (QStringList{S("admin"), S("leitung")})) << "the supervisor without assignment as well";
    EXPECT_TRUE(list.locate(S("Benutzername"), S("leitung")));
    EXPECT_EQ(list.fieldByName(S("gesperrt")).asInteger(), 1);

    frame->findChild<QLineEdit*>(S("DBEdit_BezeichnungKurz"))->setFocus();
    type(frame, "DBEdit_BezeichnungKurz", "Nord-Ost");
    EXPECT_TRUE(frame->ToolButtonUndo()->isEnabled());
    // Undo has to bring back the stored name and switch itself off, since no change is left.
    frame->ToolButtonUndoClick();
    EXPECT_EQ(frame->findChild<QLineEdit*>(S("DBEdit_BezeichnungKurz"))->text(), S("Nord"));
    EXPECT_FALSE(frame->ToolButtonUndo()->isEnabled());
}

TEST_F(LocationFrameTest, OnlyAdministratorsOpenALocation)
{
    // Swaps the administrator's desk for one of another user on the same database. The old desk
    // goes first, and the fixture's connection is main again before the new one is built.
    desk.reset();
    DbConnection::setMain(&db());
    desk = std::make_unique<MasterdataDesk>(databaseName());
    ASSERT_TRUE(desk->logIn(S("empfang")));
    PresetDialogs dialogs;
    // The refusal comes as an exception after the message, and no frame may remain in the manager.
    EXPECT_THROW(open(1), AbortOperation);
    EXPECT_TRUE(dialogs.wasShown(S("Sie verfügen nicht über die erforderlichen Rechte")));
    EXPECT_EQ(desk->manager().FrameCount(), 0);
}

} // namespace
