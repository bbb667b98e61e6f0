/*
 * Drives the connection profile dialog through its named widgets and compares what it shows with
 * what ends up in the stored profiles. The fixture builds the dialog over emptied workstation
 * settings; a test may then store profiles and calls open(), which is when they appear in the
 * list. Editing runs from Button_Neu or Button_Bearbeiten through a successful Button_Testen to
 * Button_Uebernehmen, the step that writes. storedProfiles() reads the profiles back independently
 * of the dialog, while PresetDialogs catches the messages and supplies answers to them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "data/core/registry.h"
#include "shell/login/connection_profile_dialog.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Reads the profiles afresh on each call, so a test sees what was really saved and not the
// dialog's own copy.
TDBConnectionDataArray storedProfiles()
{
    TDBConnectionDataArray profiles;
    ReadConnectionProfiles(profiles);
    return profiles;
}
} // namespace

class ProfileDialog : public DbTest {
protected:
    void SetUp() override
    {
        // Emptied before the dialog is built, so profiles left behind by an earlier run can't turn
        // up in its list.
        ClearWorkstationSettings();
        m_dialog = std::make_unique<TFORM_DBEINSTELLUNGEN>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the database and the settings it was working with still
        // exist.
        m_dialog.reset();
        DropProgramModules(&db());
        ClearWorkstationSettings();
        DeleteRegKey(S("Deployment"));
    }

    // EXPECT is used because gtest's ASSERT macros only work in functions returning void. The name
    // must belong to a widget of type T, since the helpers below use the pointer straight away.
    template <typename T> T* child(const char* name)
    {
        T* widget = m_dialog->findChild<T*>(S(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QTreeWidget* list() { return child<QTreeWidget>("ListView_DB_Liste"); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // An active window is a precondition of the focus checks: QApplication::focusWidget() is null
    // without one.
    void open() { ASSERT_TRUE(ShowActive(*m_dialog)); }
    // Types the password and leaves the edit, as a user does.
    void typePassword(const QString& password)
    {
        QLineEdit* pw = edit("Edit_DB_Password");
        pw->setFocus();
        // Selecting first makes the typed keys replace the placeholder or an earlier password;
        // otherwise they would be mixed with it.
        pw->selectAll();
        QTest::keyClicks(pw, password);
        // Moving the focus away is what finishes the entry: after it the edit shows the
        // placeholder in place of the typed text.
        edit("Edit_DB_Name")->setFocus();
    }
    // Follows Button_Neu in the tests, because the fields are locked until then. The password is a
    // parameter so that a test can enter a wrong one first.
    void fillForTestServer(const char* name, const QString& password)
    {
        const ConnectionParams server = TestServerParams(databaseName());
        edit("Edit_Identifier")->setText(S(name));
        edit("Edit_DB_Host")->setText(S("localhost"));
        edit("Edit_DB_Port")->setText(S("3306"));
        edit("Edit_DB_Name")->setText(databaseName());
        edit("Edit_DB_Username")->setText(server.user);
        typePassword(password);
    }

    std::unique_ptr<TFORM_DBEINSTELLUNGEN> m_dialog;
};

TEST_F(ProfileDialog, RequiredFieldsAreNamedInOrder)
{
    open();
    click("Button_Neu");
    EXPECT_EQ(edit("Edit_DB_Port")->text(), S("3306"));
    EXPECT_TRUE(edit("Edit_Identifier")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit_Identifier"));
    EXPECT_FALSE(child<QPushButton>("Button_Uebernehmen")->isEnabled());

    struct Case {
        QStringList values; // name, host, port, database, user, password edit
        QString message;
        const char* focus;
    };
    // The message names the missing fields in form order and the focus lands on the last of them.
    // In the second case host and port are empty, so the port gets the focus. With a single
    // missing field the sentence changes to the singular.
    const Case cases[] = {
        {{"", "", "3306", "", "", ""},
         S("Die Felder Bezeichnung, Datenbankserver, Datenbankname, Datenbank-User, Datenbank-Passwort müssen "
           "ausgefüllt sein!"),
         "Edit_DB_Password"},
        {{"Praxis", "", "", "db", "web1", "x"},
         S("Die Felder Datenbankserver, Port müssen ausgefüllt sein!"),
         "Edit_DB_Port"},
        {{"", "host", "3306", "db", "web1", "x"}, S("Das Feld Bezeichnung muss ausgefüllt sein!"), "Edit_Identifier"},
    };
    // Must keep the order of Case::values, as both are read with the same index.
    const char* const fields[] = {"Edit_Identifier", "Edit_DB_Host",     "Edit_DB_Port",
                                  "Edit_DB_Name",    "Edit_DB_Username", "Edit_DB_Password"};
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i)
            edit(fields[i])->setText(c.values[i]);
        // Takes the focus off the edits, so a position left over from the previous case can't
        // satisfy the check below.
        child<QPushButton>("Button_Schliessen")->setFocus();
        // Created anew for each case, so that the count of one message belongs to this case alone.
        PresetDialogs dialogs;
        click("Button_Testen");
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].type, DlgType::Plain);
        EXPECT_EQ(dialogs.texts()[0], c.message);
        EXPECT_EQ(QApplication::focusWidget(), edit(c.focus)) << c.focus;
    }
    EXPECT_FALSE(child<QPushButton>("Button_Uebernehmen")->isEnabled());
}

TEST_F(ProfileDialog, TakingOverNeedsASuccessfulTest)
{
    const QString password = TestServerParams().password;
    open();
    // The spy has to be connected before anything is saved, or it would miss the signal.
    QSignalSpy saved(m_dialog.get(), &TFORM_DBEINSTELLUNGEN::profilesSaved);
    click("Button_Neu");
    // The added suffix makes the password wrong while the other fields stay valid, so the login is
    // the only thing that can fail.
    fillForTestServer("Praxis", password + S("-falsch"));
    EXPECT_EQ(edit("Edit_DB_Password")->text(), TFORM_DBEINSTELLUNGEN::ProfilePasswordPlaceholder);
    {
        PresetDialogs dialogs;
        click("Button_Testen");
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].type, DlgType::Plain);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(S("Überprüfen Sie die Datenbank Verbindungseinstellungen!\r\n\r\n")));
        // 1045 is MySQL's "access denied", which shows that the server was reached and turned the
        // login down.
        EXPECT_TRUE(dialogs.texts()[0].endsWith(S("\r\rErrorCode: 1045")));
        EXPECT_FALSE(child<QPushButton>("Button_Uebernehmen")->isEnabled());
    }
    // Only the password is typed again; the other fields keep their values after the failed test.
    typePassword(password);
    {
        PresetDialogs dialogs;
        click("Button_Testen");
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Datenbankverbindung erfolgreich hergestellt!.")});
        EXPECT_EQ(dialogs.shown()[0].type, DlgType::Information);
        EXPECT_TRUE(child<QPushButton>("Button_Uebernehmen")->isEnabled());
    }
    click("Button_Uebernehmen");
    EXPECT_EQ(saved.count(), 1);
    const TDBConnectionDataArray stored = storedProfiles();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->ProfileName, S("Praxis"));
    EXPECT_EQ(stored[0]->Driver, S("MySQL ODBC 5.1 Driver"));
    EXPECT_EQ(stored[0]->Database, databaseName());
    // The real password must be stored, not the placeholder the edit was showing when the profile
    // was taken over.
    EXPECT_EQ(stored[0]->Password, password);
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    // Taking over ends the editing: the form is empty and locked again until Button_Neu or
    // Button_Bearbeiten.
    EXPECT_TRUE(edit("Edit_Identifier")->text().isEmpty());
    EXPECT_FALSE(edit("Edit_Identifier")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Button_Uebernehmen")->isEnabled());
}

TEST_F(ProfileDialog, TakingOverADefaultLeavesExactlyOne)
{
    // Stored after SetUp() has built the dialog but before open(), which works because the list is
    // filled no earlier than on showing.
    StoreTestProfile(S("Alpha"), databaseName(), true);
    StoreTestProfile(S("Beta"), databaseName(), false);
    open();
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(list()->currentItem(), list()->topLevelItem(0));
    EXPECT_EQ(edit("Edit_Identifier")->text(), S("Alpha"));
    EXPECT_EQ(QApplication::focusWidget(), list());
    // The marks only show the flags.
    EXPECT_EQ(list()->topLevelItem(0)->checkState(0), Qt::Checked);
    // Without ItemIsUserCheckable a click can't move the mark; the default is changed through
    // CheckBox_DB_Standard.
    EXPECT_FALSE(list()->topLevelItem(1)->flags().testFlag(Qt::ItemIsUserCheckable));

    // Selecting a profile fills the form but leaves it locked, with the placeholder standing for
    // the password. Button_Bearbeiten unlocks it.
    list()->setCurrentItem(list()->topLevelItem(1));
    EXPECT_EQ(edit("Edit_Identifier")->text(), S("Beta"));
    EXPECT_EQ(edit("Edit_DB_Password")->text(), TFORM_DBEINSTELLUNGEN::ProfilePasswordPlaceholder);
    EXPECT_FALSE(edit("Edit_Identifier")->isEnabled());
    click("Button_Bearbeiten");
    EXPECT_TRUE(edit("Edit_Identifier")->isEnabled());
    child<QCheckBox>("CheckBox_DB_Standard")->setChecked(true);
    edit("Edit_Description")->setText(S("Hauptstelle"));
    PresetDialogs dialogs;
    click("Button_Testen");
    ASSERT_TRUE(child<QPushButton>("Button_Uebernehmen")->isEnabled());
    click("Button_Uebernehmen");

    const TDBConnectionDataArray stored = storedProfiles();
    ASSERT_EQ(stored.size(), 2u);
    // Alpha started as the default and Beta not. Saving Beta as default must also rewrite Alpha,
    // and both keep their places.
    EXPECT_FALSE(stored[0]->IsDefault);
    EXPECT_TRUE(stored[1]->IsDefault);
    EXPECT_EQ(stored[1]->Description, S("Hauptstelle"));
    // The hidden password was kept.
    EXPECT_EQ(stored[1]->Password, TestServerParams().password);
    // The marks in the open list follow the saved flags without the dialog being opened again.
    EXPECT_EQ(list()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list()->topLevelItem(1)->checkState(0), Qt::Checked);
}

TEST_F(ProfileDialog, DeletingWithoutTakingOverChangesNothing)
{
    StoreTestProfile(S("Alpha"), databaseName(), true);
    StoreTestProfile(S("Beta"), databaseName(), false);
    open();
    // No item is chosen here because open() has already selected the first one, Alpha.
    click("Button_Loeschen");
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(list()->topLevelItem(0)->text(1), S("Beta"));
    // Column 3 holds the position as text: Beta was 1 and becomes 0 once Alpha is gone.
    EXPECT_EQ(list()->topLevelItem(0)->text(3), S("0")); // moved up one place
    EXPECT_TRUE(edit("Edit_Identifier")->text().isEmpty());
    click("Button_Schliessen");
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    // The deletion took place in the dialog's list only, so closing without Button_Uebernehmen
    // leaves both profiles stored.
    EXPECT_EQ(storedProfiles().size(), 2u);

    // A new dialog has no memory of the deletion and has to show both profiles again.
    m_dialog = std::make_unique<TFORM_DBEINSTELLUNGEN>();
    open();
    EXPECT_EQ(list()->topLevelItemCount(), 2);
}

TEST_F(ProfileDialog, PortFollowsTheDriverAndTakesDigitsOnly)
{
    open();
    click("Button_Neu");
    QLineEdit* port = edit("Edit_DB_Port");
    port->clear();
    // The letter and the hyphen are dropped and the digits kept, so "33a0-7" becomes 3307.
    QTest::keyClicks(port, S("33a0-7"));
    EXPECT_EQ(port->text(), S("3307"));
    QComboBox* driver = child<QComboBox>("ComboBox_DB_Driver");
    EXPECT_EQ(driver->currentText(), S("MySQL ODBC 5.1 Driver"));
    driver->setCurrentIndex(0);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the test emits it itself. The port then returns from 3307 to 3306.
    Q_EMIT driver->activated(0);
    EXPECT_EQ(port->text(), S("3306"));
}

TEST_F(ProfileDialog, NamesThatWouldClashAreRefused)
{
    StoreTestProfile(S("Alpha"), databaseName(), true);
    open();
    // "alpha" differs from the stored "Alpha" only in case, and the other name contains a slash.
    // Both pass the connection test; the refusal comes when taking over.
    for (const char* name : {"alpha", "Filiale/Nord"}) {
        click("Button_Neu");
        fillForTestServer(name, TestServerParams().password);
        PresetDialogs dialogs;
        click("Button_Testen");
        ASSERT_TRUE(child<QPushButton>("Button_Uebernehmen")->isEnabled());
        // Discards the message of the successful test, so that the count below covers the refusal
        // alone.
        dialogs.clear();
        click("Button_Uebernehmen");
        ASSERT_EQ(dialogs.shown().size(), 1u) << name;
        EXPECT_EQ(list()->topLevelItemCount(), 1) << name;
        const TDBConnectionDataArray stored = storedProfiles();
        ASSERT_EQ(stored.size(), 1u) << name;
        EXPECT_EQ(stored[0]->ProfileName, S("Alpha"));
    }
}

TEST_F(ProfileDialog, F2PresetsTheHostedService)
{
    // The host offered by F2 comes from this setting, which lies outside the profiles and is
    // removed separately in TearDown().
    ASSERT_TRUE(WriteRegKey(S("Deployment"), S("HostedDatabaseHost"), S("db.example.org")));
    open();
    {
        PresetDialogs dialogs;
        // Answering No ends it after one question: no number is asked for and the host stays
        // empty.
        dialogs.answer(DlgButton::No);
        QTest::keyClick(m_dialog.get(), Qt::Key_F2);
        EXPECT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(edit("Edit_DB_Host")->text().isEmpty());
    }
    PresetDialogs dialogs;
    // Yes leads to a second dialog asking for the number. The answer 42 goes into both names
    // below: web42 as user and usr_web42_1 as database.
    dialogs.answer(DlgButton::Yes).answerInput(S("42"));
    // The key goes to the list this time, so F2 is shown to work from a child widget as well as
    // from the dialog itself.
    QTest::keyClick(list(), Qt::Key_F2);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].caption, S("DB-Nummer"));
    EXPECT_EQ(dialogs.shown()[1].text, S("Nummer der Datenbank"));
    EXPECT_EQ(edit("Edit_Identifier")->text(), S("Movanta"));
    EXPECT_EQ(edit("Edit_DB_Host")->text(), S("db.example.org"));
    EXPECT_EQ(edit("Edit_DB_Name")->text(), S("usr_web42_1"));
    EXPECT_EQ(edit("Edit_DB_Username")->text(), S("web42"));
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit_DB_Password"));
}
