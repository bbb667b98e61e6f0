/*
 * Drives the login dialog the way a user does and checks what a login leaves behind in the
 * services, the program modules and the workstation settings. A test stores connection profiles,
 * calls start() to show the dialog and let its timer list the locations, then chooses a location,
 * types user and password and logs in. PresetDialogs catches the message boxes and
 * TestLoginServices records what the login asked for. The demo database is loaded once for the
 * suite, while dialog, services and settings are new for each test.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "child_widgets.h"
#include "data/core/registry.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/password_hash.h"
#include "data/session/schema_version.h"
#include "data/session/standorte.h"
#include "shell/login/connection_profile_dialog.h"
#include "shell/login/login_dialog.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

QStringList items(QComboBox* combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}
} // namespace

// The demo provider: locations Mitte (1) and Nord (2); admin (supervisor), empfang (Mitte only).
class LoginDialog : public DbTest {
public:
    // The UPDATE has no condition: every demo user gets the same password, so the tests can log in
    // as any of them. This happens once for the suite, so what a test changes in these tables
    // stays for the next.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        loadDemo();
        db().execute(S("UPDATE systab_benutzer SET Passwort=?"), {HashPassword(TestPassword())});
    }

protected:
    // An empty systab_global_values makes the daily checks due at the first login of each test,
    // and cleared settings mean that there is no profile and no remembered location until the test
    // stores them.
    void SetUp() override
    {
        ClearWorkstationSettings();
        truncate({S("systab_global_values")});
        m_login = std::make_unique<TFORM_LOGIN>(&m_services);
        m_login->setStatusPauses(false);
    }
    // The dialog goes before the program modules it works with. The settings are cleared again so
    // that nothing of this test stays behind on the workstation.
    void TearDown() override
    {
        m_login.reset();
        DropProgramModules(&db());
        ClearWorkstationSettings();
    }

    // The program start: show, switch the timer on, wait for the first tick to finish.
    void start()
    {
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(ShowActive(*m_login));
        m_login->Timer_ConnectDB().start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_login->Timer_ConnectDB().isActive(); }, 5000));
        QCoreApplication::processEvents();
    }
    // Both fields are emptied first, since keyClicks adds to the text that an earlier attempt
    // left.
    void type(const char* user, const QString& password)
    {
        QLineEdit* name = child<QLineEdit>(*m_login, "Edit_Benutzername");
        QLineEdit* pw = child<QLineEdit>(*m_login, "Edit_Passwort");
        name->clear();
        pw->clear();
        QTest::keyClicks(name, S(user));
        QTest::keyClicks(pw, password);
    }
    QComboBox* standortCombo() { return child<QComboBox>(*m_login, "ComboBox_Standort"); }
    // A name that is not in the list gives index -1, which is the same as choosing no location.
    void chooseStandort(const char* name) { standortCombo()->setCurrentIndex(standortCombo()->findText(S(name))); }
    bool connectionOpen() const { return TDM::instance() && TDM::instance()->connection().isOpen(); }

    // Declared before m_login, which is given a pointer to it, so that it is destroyed after the
    // dialog.
    TestLoginServices m_services;
    std::unique_ptr<TFORM_LOGIN> m_login;
};

TEST_F(LoginDialog, StartListsTheLocationsAndWaitsWithoutConnection)
{
    StoreTestProfile(S("Test"), databaseName(), true);
    ASSERT_TRUE(WriteRegKey(QString(), S("StandortID"), S("2")));
    start();

    EXPECT_EQ(m_login->statusText(), S("Warten auf Benutzereingabe..."));
    EXPECT_EQ(m_login->windowTitle(), S("LOGIN"));
    ASSERT_NE(m_login->chosenProfile(), nullptr);
    EXPECT_EQ(m_login->chosenProfile()->ProfileName, S("Test"));
    EXPECT_EQ(items(standortCombo()), (QStringList{S("Mitte"), S("Nord")}));
    EXPECT_EQ(standortCombo()->currentText(), S("Nord")); // remembered for the default profile
    ASSERT_EQ(m_login->StandortMap().size(), 2);
    // The map follows the order of the combo box: place 1 is Nord, whose id is 2.
    EXPECT_EQ(m_login->StandortMap()[1].id, 2);
    for (const char* name : {"ComboBox_Standort", "Edit_Benutzername", "Edit_Passwort", "BitBtn_Login"})
        EXPECT_TRUE(child<QWidget>(*m_login, name)->isEnabled()) << name;
    // Listing the locations needs a connection, but none stays open while the user types; the
    // login opens one again.
    EXPECT_FALSE(connectionOpen());
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(*m_login, "Edit_Benutzername"));
    // No wait cursor may be left over from connecting.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QTest::keyClick(child<QWidget>(*m_login, "Edit_Benutzername"), Qt::Key_Escape);
    EXPECT_EQ(m_login->result(), QDialog::Rejected);
    EXPECT_FALSE(m_login->isVisible());
}

TEST_F(LoginDialog, EnterInThePasswordLogsIn)
{
    StoreTestProfile(S("Test"), databaseName(), true);
    start();
    chooseStandort("Mitte");
    type("admin", TestPassword());
    QLineEdit* pw = child<QLineEdit>(*m_login, "Edit_Passwort");
    pw->setFocus();
    QTest::keyClick(pw, Qt::Key_Return);

    ASSERT_EQ(m_login->result(), QDialog::Accepted) << m_login->statusHistory().join(u'|').toStdString();
    const TZorvBenutzerClass& user = m_services.currentUser();
    EXPECT_EQ(user.Benutzername, S("admin"));
    EXPECT_TRUE(user.IstAdmin);
    EXPECT_EQ(user.DBServer, S("localhost"));
    EXPECT_EQ(user.DBName, databaseName());
    EXPECT_EQ(m_services.loginUserId(), 1);
    EXPECT_TRUE(m_services.rightsAdministrationAvailable());
    EXPECT_EQ(m_services.mainWindowEnabled, 1);
    EXPECT_EQ(m_services.endetMitVoRuns, 1);
    ASSERT_NE(m_services.standorte().Current(), nullptr);
    EXPECT_EQ(m_services.standorte().Current()->StandortID(), 1);
    EXPECT_EQ(m_services.standorte().Current()->StandortName(), S("Mitte"));
    EXPECT_TRUE(m_services.standorte().IsLoginStandortCurrent());
    EXPECT_EQ(m_services.helper().currentUser(), 1);
    EXPECT_EQ(m_services.helper().currentStandort(), 1);
    EXPECT_TRUE(TDM::instance()->Timer_AutoSelect().isActive());
    EXPECT_TRUE(connectionOpen());
    EXPECT_EQ(TDM_GlobalLookup::instance()->ADOQuery_BenutzerStandorte().recordCount(), 2);
    EXPECT_TRUE(TDM_GlobalLookup::instance()->ADOQuery_Orte().active());
    // With the default profile the chosen location is remembered, here id 1 for Mitte.
    EXPECT_EQ(ReadRegKey(QString(), S("StandortID")), S("1"));
    const QStringList expected = {S("Verbindungsaufbau..."),       S("Verbindung hergestellt..."),
                                  S("Prüfe Benutzerdaten..."),     S("Anmeldung erfolgreich..."),
                                  S("Starte Programm..."),         S("Datenbank wird aktualisiert..."),
                                  S("Lade globale Datenmengen...")};
    const QStringList history = m_login->statusHistory();
    // Each search starts at the last hit, so the texts have to come in this order, while others
    // may stand between them.
    qsizetype at = 0;
    for (const QString& text : expected) {
        at = history.indexOf(text, at);
        EXPECT_GE(at, 0) << text.toStdString();
    }
    EXPECT_FALSE(history.contains(S("Lade Zertifikat für digitale Signatur")));
    TDM::instance()->Timer_AutoSelect().stop();

    // Until the main window exists, a plain window names user and location.
    m_services.showMainWindow();
    ASSERT_NE(m_services.window(), nullptr);
    EXPECT_TRUE(m_services.window()->isVisible());
    EXPECT_TRUE(m_services.window()->windowTitle().contains(S(" - Benutzer: admin - Standort: Mitte  (SID: 1) - ")));
    auto* standort = m_services.window()->findChild<QLabel*>(S("Label_Standort"));
    ASSERT_NE(standort, nullptr);
    EXPECT_EQ(standort->text(), S("Standort: Mitte  (SID: 1)"));
}

TEST_F(LoginDialog, RefusedLoginsKeepTheDialogOpen)
{
    StoreTestProfile(S("Test"), databaseName(), true);
    start();
    struct Case {
        const char* standort; // nullptr: none chosen
        const char* user;
        QString password;
        QString message;
    };
    // Each case has a single thing wrong: the first has the right password but no location, the
    // second a location but a wrong password, and in the third both are right but empfang may not
    // work at Nord.
    const Case cases[] = {
        {nullptr, "admin", TestPassword(), S("Kein Standort ausgewählt!")},
        {"Mitte", "admin", S("falsch"), S("Fehlerhafte Logindaten!")},
        {"Nord", "empfang", TestPassword(), S("Sie haben keine Zugriffsberechtigung für den Standort Nord!")},
    };
    for (const Case& c : cases) {
        if (c.standort)
            chooseStandort(c.standort);
        else
            standortCombo()->setCurrentIndex(-1);
        type(c.user, c.password);
        PresetDialogs dialogs;
        QTest::mouseClick(child<QPushButton>(*m_login, "BitBtn_Login"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{c.message});
        EXPECT_NE(m_login->result(), QDialog::Accepted);
        EXPECT_TRUE(m_login->isVisible());
        EXPECT_FALSE(m_login->loginBusy());
    }
    // A refusal comes before anything is taken over: no user is set and no daily check has run.
    EXPECT_EQ(m_services.currentUser().Benutzer_ID, 0);
    EXPECT_EQ(m_services.endetMitVoRuns, 0);
    // The next try succeeds.
    chooseStandort("Mitte");
    type("empfang", TestPassword());
    m_login->Login();
    EXPECT_EQ(m_login->result(), QDialog::Accepted);
    EXPECT_EQ(m_services.currentUser().Benutzername, S("empfang"));
    EXPECT_FALSE(m_services.rightsAdministrationAvailable());
}

TEST_F(LoginDialog, AFailedDailyCheckStopsTheLogin)
{
    StoreTestProfile(S("Test"), databaseName(), true);
    start();
    // The hook throws in the middle of the daily checks, when user and password have already been
    // accepted. What comes after them must not happen: no global data is loaded, no location
    // becomes current and no day is stored, so the checks stay due.
    m_services.duringChecks = [] { throw DataError(S("Vertragsprüfung fehlgeschlagen")); };
    chooseStandort("Mitte");
    type("admin", TestPassword());
    PresetDialogs dialogs;
    m_login->Login();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Vertragsprüfung fehlgeschlagen")});
    EXPECT_NE(m_login->result(), QDialog::Accepted);
    EXPECT_FALSE(m_login->statusHistory().contains(S("Lade globale Datenmengen...")));
    EXPECT_EQ(m_services.standorte().Current(), nullptr);
    EXPECT_EQ(
        db().scalar(S("SELECT COUNT(*) FROM systab_global_values WHERE name='VertraegeLaufzeitCheckDate'")).toInt(), 0);
}

// The program's event loop has not started while the login runs: "Programm beenden" must close
// the login itself, or nothing would end the program.
TEST_F(LoginDialog, EndingTheProgramAfterALostConnectionClosesTheLogin)
{
    StoreTestProfile(S("Test"), databaseName(), true);
    start();
    int prompts = 0, terminations = 0;
    // The replaced prompt and terminate function only count, so neither a question on the screen
    // nor the end of the test program gets in the way. They are set after start(), when the module
    // exists.
    TDM::instance()->setReconnectPrompt([&] {
        ++prompts;
        return false; // "Programm beenden"
    });
    TDM::instance()->setTerminate([&] { ++terminations; });
    // The server drops the connection while the login runs the daily checks.
    m_services.duringChecks = [&] {
        // The session id is read only when the hook runs, because the login opens its connection
        // after start() has left none open. The KILL goes through the fixture's own connection,
        // which stays usable for the rest of the test.
        db().execute(S("KILL ") + QString::number(TDM::instance()->connection().sessionId()));
    };
    chooseStandort("Mitte");
    type("admin", TestPassword());
    PresetDialogs dialogs;
    m_login->Login();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(m_login->isVisible());
    EXPECT_NE(m_login->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().empty()); // nothing more to click away on the way out
    EXPECT_EQ(m_services.standorte().Current(), nullptr);
}

// A workstation neither works on a database of another schema version nor upgrades it: listing
// the locations and the login itself refuse it with the reason.
TEST_F(LoginDialog, ADatabaseOfAnotherSchemaVersionIsRefused)
{
    const int own = SchemaVersionOfProgram();
    // Replaces whatever is stored, so the table keeps exactly one row.
    const auto setVersion = [](int version) {
        db().execute(S("DELETE FROM systab_schema_version"));
        Rows(db()).row("systab_schema_version").set("Version", version).insert();
    };
    // The database is shared by the whole suite. The guard puts the version back even when an
    // ASSERT leaves the test early; otherwise the logins of later tests would be refused.
    const auto restore = qScopeGuard([&] { setVersion(own); });
    StoreTestProfile(S("Test"), databaseName(), true);
    start();
    // A newer database asks for a newer program, an older one for an upgrade of the database; both
    // messages name the two versions.
    const struct {
        int version;
        QString message;
    } cases[] = {
        {own + 1, S("Die Datenbank hat die Version %1, dieses Programm kennt nur Version %2. Bitte aktualisieren Sie "
                    "Movanta.")
                      .arg(own + 1)
                      .arg(own)},
        {own - 1, S("Die Datenbank hat die Version %1, dieses Programm braucht Version %2. Bitte lassen Sie die "
                    "Datenbank mit \"movanta-admin upgrade\" aktualisieren.")
                      .arg(own - 1)
                      .arg(own)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The round before ended with no locations and a disabled button; with the right version
        // back, reloading fills the list again.
        setVersion(own);
        m_login->LoadConnectionProfiles();
        chooseStandort("Mitte");
        type("admin", TestPassword());
        // Changed only after the list was loaded, so it is the check in Login() that has to notice
        // it.
        setVersion(c.version);
        PresetDialogs dialogs;
        m_login->Login();
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{c.message});
        EXPECT_NE(m_login->result(), QDialog::Accepted);
        EXPECT_EQ(m_services.endetMitVoRuns, 0);

        dialogs.clear();
        m_login->LoadConnectionProfiles();
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{c.message});
        EXPECT_EQ(m_login->statusText(), S("Die Datenbankversion passt nicht zum Programm..."));
        EXPECT_EQ(standortCombo()->count(), 0);
        EXPECT_FALSE(child<QWidget>(*m_login, "BitBtn_Login")->isEnabled());
        EXPECT_FALSE(connectionOpen());
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_schema_version")).toInt(), 1); // nothing upgraded
}

TEST_F(LoginDialog, ANonDefaultProfileLeavesTheRememberedLocationAlone)
{
    StoreTestProfile(S("Test"), databaseName(), false);
    // Only the default profile uses the remembered id: Nord is not preselected at the start, and
    // the login at Mitte, id 1, leaves the 2 in place.
    ASSERT_TRUE(WriteRegKey(QString(), S("StandortID"), S("2")));
    start();
    EXPECT_EQ(standortCombo()->currentIndex(), -1);
    chooseStandort("Mitte");
    type("admin", TestPassword());
    m_login->Login();
    EXPECT_EQ(m_login->result(), QDialog::Accepted);
    EXPECT_EQ(ReadRegKey(QString(), S("StandortID")), S("2"));
}

TEST_F(LoginDialog, ProfileChoice)
{
    StoreTestProfile(S("beta"), databaseName(), true);
    // Alpha and beta are both stored as default. Which one is later depends on the place in the
    // list, not on the order of storing: Alpha is stored after beta, yet beta is chosen. The list
    // is sorted without regard to case, otherwise beta would stand behind Gamma.
    StoreTestProfile(S("Alpha"), databaseName(), true);
    StoreTestProfile(S("Gamma"), databaseName(), false, S("127.0.0.1"));
    start();
    QComboBox* mandant = child<QComboBox>(*m_login, "ComboBox_Mandant");
    EXPECT_EQ(items(mandant), (QStringList{S("Alpha"), S("beta"), S("Gamma")}));
    EXPECT_EQ(mandant->currentText(), S("beta")); // the later default profile wins
    EXPECT_TRUE(mandant->itemData(1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(mandant->itemData(2, Qt::FontRole).value<QFont>().bold());

    // A server that does not answer: nothing to choose, nothing to type into.
    TDBConnectionDataArray profiles;
    ReadConnectionProfiles(profiles);
    // Entry 2 is Gamma, here as in the combo box. Nothing is expected to listen on port 1, so the
    // attempt to connect fails.
    profiles[2]->Port = S("1");
    ASSERT_TRUE(SaveConnectionProfiles(profiles));
    m_login->LoadConnectionProfiles();
    mandant->setCurrentIndex(2);
    EXPECT_EQ(m_login->statusText(), S("Keine Verbindung zur Datenbank..."));
    EXPECT_EQ(standortCombo()->count(), 0);
    EXPECT_FALSE(standortCombo()->isEnabled());
    EXPECT_FALSE(child<QWidget>(*m_login, "BitBtn_Login")->isEnabled());

    // With no profile left the combo box shows a placeholder, which must not be taken for a
    // profile.
    ClearWorkstationSettings();
    m_login->LoadConnectionProfiles();
    EXPECT_EQ(items(mandant), QStringList{S("--- Keine Datenbank konfiguriert ---")});
    EXPECT_EQ(m_login->chosenProfile(), nullptr);
    EXPECT_EQ(m_login->statusText(), S("Warten auf Benutzereingabe...")) << "no connection is being made";
    EXPECT_FALSE(standortCombo()->isEnabled());
}

TEST_F(LoginDialog, ManagingConnectionsReloadsTheStoredProfiles)
{
    StoreTestProfile(S("Test"), databaseName(), true);
    start();
    // Inside the profile dialog: delete the profile, then close without taking anything over.
    bool seen = false;
    // The click below does not return while the modal dialog is open, so the steps inside it are
    // queued beforehand and run in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        // If another window or none is active, the cast gives null and seen stays false, which
        // fails the test further down.
        auto* dialog = qobject_cast<TFORM_DBEINSTELLUNGEN*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        auto* list = dialog->findChild<QTreeWidget*>(S("ListView_DB_Liste"));
        EXPECT_EQ(list->topLevelItemCount(), 1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(S("Button_Loeschen")), Qt::LeftButton);
        EXPECT_EQ(list->topLevelItemCount(), 0);
        // Closing without taking over drops the deletion, which so far exists only in the dialog's
        // list. The login reads the stored profiles again, still finds Test and lists its two
        // locations.
        QTest::mouseClick(dialog->findChild<QPushButton*>(S("Button_Schliessen")), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*m_login, "BitBtn_Connections"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(items(child<QComboBox>(*m_login, "ComboBox_Mandant")), QStringList{S("Test")});
    EXPECT_EQ(m_login->statusText(), S("Warten auf Benutzereingabe..."));
    EXPECT_EQ(standortCombo()->count(), 2);
}
