/*
 * Drives the dialog for changing the signed-in user against a demo database, through its grid,
 * edits and buttons. The suite prepares the users once; before each test the fixture signs in
 * admin at Mitte, loads the list and shows the dialog. Both tests then compare the dialog's result
 * with the state shared through m_services: the current user, the user ID held by the helper and
 * the count of caption updates. An accepted switch changes all three, a refused one leaves them as
 * they were.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "data/dataset/dataset.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/password_hash.h"
#include "data/session/standorte.h"
#include "shell/login/user_switch_dialog.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

// The demo users (admin, empfang at Mitte, leitung at both), one blocked, one expired.
class UserSwitch : public DbTest {
public:
    static void SetUpTestSuite()
    {
        // The base call comes first because the inserts below need its database. The rows are
        // written once for the suite, so a test that changed them would affect the tests after it.
        DbTest::SetUpTestSuite();
        loadDemo();
        Rows(db()).user(0, "gesperrt", "Gerd", "Abel", 1).set("gesperrt", 1).set("gueltig_von", "2020-01-01").insert();
        Rows(db())
            .user(0, "alt", "Olga", "Adam", 1)
            .set("gueltig_von", "2020-01-01")
            .set("gueltig_bis", "2021-01-01")
            .insert();
        // Runs after the inserts, so the two added users get the same password as the demo users.
        // A refusal of "gesperrt" therefore cannot come from a wrong password.
        db().execute(S("UPDATE systab_benutzer SET Passwort=?"), {HashPassword(TestPassword())});
    }

protected:
    void SetUp() override
    {
        m_dm = std::make_unique<TDM>(nullptr, true);
        m_dm->connectTo(TestServerParams(databaseName()));
        // Fills currentUser() with admin, the state that the refused switches are compared with.
        ASSERT_EQ(CheckUserLogin(S("admin"), TestPassword(), 1, m_services.currentUser()), LoginOk);
        m_services.helper().setCurrentUser(1);
        m_services.standorte().OpenStandort(1, S("Mitte"), true);
        m_dialog = std::make_unique<TFORM_USERSWITCH>(&m_services);
        m_dialog->LoadUserList();
        ASSERT_TRUE(ShowActive(*m_dialog));
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_dm.reset();
        DbConnection::setMain(&db());
    }
    QLineEdit* edit(const char* name) { return m_dialog->findChild<QLineEdit*>(S(name)); }

    TestLoginServices m_services;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TFORM_USERSWITCH> m_dialog;
};

TEST_F(UserSwitch, ListsTheUsersWhoMayLogInToday)
{
    auto* grid = m_dialog->findChild<QTableView*>(S("DBGrid_Userlist"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(m_dialog->windowTitle(), S("Benutzer wechseln"));
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit_Username"));
    ASSERT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), S("Benutzerliste"));
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, 0).data().toString();
    // In order of surname Abel and Adam would stand ahead of Administrator, so a blocked or
    // expired user in the list would also shift row 1, which has to be "leitung" below.
    EXPECT_EQ(names, (QStringList{S("Administrator, System"), S("Becker, Thomas"), S("Krüger, Sabine")}));

    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(edit("Edit_Username")->text(), S("leitung"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit_Username"));
    QTest::keyClick(edit("Edit_Username"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("Edit_Passwort"));

    // Enter in the password signs in.
    QTest::keyClicks(edit("Edit_Passwort"), TestPassword());
    QTest::keyClick(edit("Edit_Passwort"), Qt::Key_Return);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_services.currentUser().Benutzername, S("leitung"));
    EXPECT_EQ(m_services.currentUser().Benutzer_ID, 3);
    EXPECT_EQ(m_services.helper().currentUser(), 3);
    EXPECT_EQ(m_services.captionUpdates, 1);
}

TEST_F(UserSwitch, RefusedSwitchKeepsTheUser)
{
    struct Case {
        int standort;
        const char* user;
        QString password;
        QString message;
    };
    // Each case fails for one reason: "leitung" may use Mitte but gives a wrong password,
    // "empfang" has the right password but no access to Nord, and "gesperrt" is stopped by the
    // block.
    const Case cases[] = {
        {1, "leitung", S("falsch"), S("Fehlerhafte Logindaten!")},
        {2, "empfang", TestPassword(), S("Sie haben keine Zugriffsberechtigung für diesen Standort!")},
        {1, "gesperrt", TestPassword(), S("Der Zutritt ist ihnen nicht gestattet!")},
    };
    for (const Case& c : cases) {
        m_services.standorte().OpenStandort(c.standort, c.standort == 1 ? S("Mitte") : S("Nord"), true);
        edit("Edit_Username")->setText(S(c.user));
        edit("Edit_Passwort")->setText(c.password);
        // Made anew for each case and before the click, so that texts() holds the message of this
        // click alone.
        PresetDialogs dialogs;
        QTest::mouseClick(m_dialog->findChild<QPushButton*>(S("BitBtn_Anmelden")), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{c.message}) << c.user;
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(m_services.currentUser().Benutzername, S("admin"));
        EXPECT_EQ(m_services.helper().currentUser(), 1);
    }
    EXPECT_EQ(m_services.captionUpdates, 0);
    QTest::mouseClick(m_dialog->findChild<QPushButton*>(S("BitBtn_Abbrechen")), Qt::LeftButton);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
}
