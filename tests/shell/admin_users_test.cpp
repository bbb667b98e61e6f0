/*
 * Runs the user card, the user list and the password box inside the main window and compares what
 * they show with what the database then holds. Cases insert users of their own, open the card by
 * number and change the datasets behind its controls or the controls themselves. SaveUser writes
 * the result, which is read back from the tables by separate queries, and CheckUserLogin shows
 * what it means at the login. Questions and messages are answered from queues that a case fills
 * beforehand, and their texts are kept for checking. The frame classes must be registered before a
 * card or list is opened.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <gtest/gtest.h>
#include <utility>

#include "admin_test_support.h"
#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/session/password_hash.h"
#include "main_window_test_support.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/admin/admin_library.h"
#include "shell/admin/admin_sql.h"
#include "shell/admin/password_dialog.h"
#include "shell/admin/user_card_frame.h"
#include "shell/admin/user_card_opener.h"
#include "shell/admin/user_list_frame.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_environment.h"

namespace {

// Types the two entries of the password box as a user would and presses OK; an empty queue
// cancels the box.
class PasswordDialogs : public PresetDialogs {
public:
    // Pairs are used up in the order they were queued, one for each time the box opens.
    void type(const QString& first, const QString& second) { m_entries.emplace_back(first, second); }
    // Only the password box gets special treatment. For it an answer is put in front of those
    // already waiting, then the base class handles the box as it does others.
    DlgButton question(QDialog& box, const QString& text, DlgButtons buttons, const DlgButtonLabels& labels) override
    {
        if (!qobject_cast<TFORM_DLG_Passwort*>(&box))
            return PresetDialogs::question(box, text, buttons, labels);
        // Reported with ADD_FAILURE because the fatal ASSERT macros cannot be used in a function
        // that returns a value.
        if (box.findChild<QLineEdit*>(S("Edit_Passwort"))->echoMode() != QLineEdit::Password ||
            box.findChild<QLineEdit*>(S("Edit_Wiederholung"))->echoMode() != QLineEdit::Password)
            ADD_FAILURE() << "the password is shown";
        if (m_entries.empty()) {
            answerFirst(DlgButton::Cancel);
        } else {
            // The entry is copied into the lambda. The original leaves the queue a few lines
            // below, before the base class gets to show the box, so a reference would dangle.
            answerFirst(DlgButton::Ok, [entry = m_entries.front()](QDialog& shown) {
                QTest::keyClicks(shown.findChild<QLineEdit*>(S("Edit_Passwort")), entry.first);
                QTest::keyClicks(shown.findChild<QLineEdit*>(S("Edit_Wiederholung")), entry.second);
            });
            m_entries.pop_front();
        }
        return PresetDialogs::question(box, text, buttons, labels);
    }

private:
    std::deque<std::pair<QString, QString>> m_entries;
};

class AdminUsersTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RegisterAdministrationFrames();
    }

    // A user of its own for each case, so that the cases do not meet.
    static int addUser(const QString& login, const QString& nachname = S("Muster"), bool gesperrt = false)
    {
        // The user is in group 2, valid from 2020 to the end of 2030 and blocked only on request.
        // It has no location yet, so a case that expects a successful login must add one with
        // userLocation.
        Rows(db())
            .user(0, login, "Eva", nachname, 2)
            .set("Passwort", HashPassword(TestPassword()))
            .set("gueltig_von", "2020-01-01")
            .set("gueltig_bis", "2030-12-31")
            .set("gesperrt", gesperrt)
            .insert();
        // Has to be read straight after the insert, before another insert on the same connection
        // replaces it.
        return db().lastInsertId().toInt();
    }
    static QVariant column(int id, const char* name)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text; the callers
        // pass literals. Reading past the card shows what is really stored, not what its dataset
        // still holds.
        return db().scalar(S("SELECT ") + S(name) + S(" FROM systab_benutzer WHERE Benutzer_ID=?"), {id});
    }
    static QStringList standorte(int id)
    {
        // The fixed order lets the cases compare the result with a literal list.
        const SqlRows rows = db().select(
            S("SELECT Standort_ID FROM systab_benutzer_standorte WHERE Benutzer_ID=? ORDER BY Standort_ID"), {id});
        QStringList ids;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            ids << rows.rows[i].value(0).toString();
        return ids;
    }

    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* card(const QString& id)
    {
        // A failure here does not end the case, and the cast gives null when the frame is missing
        // or of another class. Callers therefore assert the pointer before they use it.
        EXPECT_TRUE(ShowUserCard(id));
        return qobject_cast<TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl*>(
            window->CurrentFrameManager()->FindFrame(S("FRAME_User_") + id));
    }
    static void set(TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c, const char* field, const QVariant& value)
    {
        // The dataset must be in an editing state before a field takes a value. Nothing is posted
        // here, so the change reaches the table only through SaveUser.
        c->ADOQuery_Benutzer()->edit();
        c->ADOQuery_Benutzer()->fieldByName(S(field)).setValue(value);
    }
    // Ticks or unticks the location of that name in the card's grid, as a click on its tick does.
    static void tick(TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c, const char* standort, int value)
    {
        Dataset* locations = c->ADOQuery_StandorteBenutzer();
        // Moves the grid's current row to that location. A failed ASSERT leaves only this helper,
        // not the case that called it.
        ASSERT_TRUE(locations->locate(S("Bezeichnung"), S(standort)));
        // The row stays in edit state afterwards. Cases use this to save with the tick unposted,
        // posted, or posted by moving to another row.
        locations->edit();
        locations->fieldByName(S("SEL")).setValue(value);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is there for
    // everything a case does.
    PasswordDialogs dialogs;
};

TEST_F(AdminUsersTest, ANewUserIsSavedWithTrimmedPasswordAndLogsIn)
{
    // The number 0 asks for a card with a new record, which stays in insert state until it is
    // saved.
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(S("0"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ZorvDevPCPanel_Default()->Caption(), S("Neuen Benutzer anlegen"));
    EXPECT_TRUE(c->ToolButtonSave()->isEnabled());
    EXPECT_TRUE(c->ToolButton_Undo()->isEnabled());
    Dataset* user = c->ADOQuery_Benutzer();
    // The start of validity is preset with the date of the server, not that of the workstation.
    EXPECT_EQ(user->fieldByName(S("gueltig_von")).asDateTime().date(), window->helper().ServerDate());
    for (const char* field : {"gesperrt", "Supervisor", "IstAdmin", "Benutzergruppen_ID"})
        EXPECT_EQ(user->fieldByName(S(field)).asInteger(), 0) << field;

    // Typed into the card; the password is still missing.
    QTest::keyClicks(c->findChild<QLineEdit*>(S("DBEdit_Vorname")), S("Jana"));
    QTest::keyClicks(c->findChild<QLineEdit*>(S("DBEdit_Nachname")), S("Neumann"));
    QTest::keyClicks(c->DBEdit_Benutzername(), S(" jneumann "));
    // A refused save must leave the record in insert state with the typed input, so that the user
    // only adds what is missing.
    EXPECT_FALSE(c->SaveUser());
    EXPECT_EQ(dialogs.texts().back(), S("Bitte ergänzen Sie folgende Angaben:\n\rPasswort"));
    EXPECT_EQ(user->state(), DatasetState::Insert);
    EXPECT_EQ(c->DBEdit_Benutzername()->text().trimmed(), S("jneumann"));

    // Two different entries change nothing; cancelling neither.
    dialogs.type(S("Sommer2025"), S("Sommer2024"));
    // Takes the one queued pair, whose entries differ, so the password is refused.
    c->Button_Passwort()->click();
    EXPECT_TRUE(dialogs.wasShown(S("stimmen nicht überein")));
    // The queue is empty by now, so this second click cancels the box. The field must still be
    // NULL after both attempts.
    c->Button_Passwort()->click();
    EXPECT_TRUE(user->fieldByName(S("Passwort")).isNull());
    // Only the outer blanks are dropped: " Sommer 2025 " becomes "Sommer 2025" with the inner
    // blank kept.
    dialogs.type(S(" Sommer 2025 "), S(" Sommer 2025 "));
    c->Button_Passwort()->click();

    set(c, "Benutzergruppen_ID", 2);
    // The tick is made while the user has no number yet. Finding location 1 under the new number
    // later shows that the save carries it over.
    tick(c, "Movanta Mitte", 1);
    ASSERT_TRUE(c->SaveUser()) << dialogs.texts().back().toStdString();
    // The number exists only after the save. The card then takes its name from it in place of 0,
    // so that opening the same user again can find this card.
    const int id = c->BenutzerID();
    ASSERT_GT(id, 3);
    EXPECT_EQ(c->objectName(), S("FRAME_User_%1").arg(id));
    EXPECT_EQ(c->ZorvDevPCPanel_Default()->Caption(), S("Benutzer Neumann, Jana (jneumann)"));
    EXPECT_FALSE(c->ToolButtonSave()->isEnabled());
    EXPECT_EQ(column(id, "Benutzername").toString(), S("jneumann"));
    EXPECT_EQ(column(id, "Mitarbeiter_ID").toString(), S("0"));
    EXPECT_EQ(column(id, "Bearb_ID").toInt(), 1);
    EXPECT_TRUE(column(id, "gueltig_bis").isNull());
    EXPECT_EQ(standorte(id), QStringList{S("1")});
    // Stored as a salted slow hash of the password without the blanks, as the login reads it.
    const QString stored = column(id, "Passwort").toString();
    EXPECT_TRUE(stored.startsWith(S("$argon2id$"))) << stored.toStdString();
    EXPECT_NE(stored, PasswordHash(S("Sommer 2025")));
    TZorvBenutzerClass who;
    // The login accepts the password with and without the outer blanks, so it has to trim the
    // input in the same way as the card did before hashing.
    EXPECT_EQ(CheckUserLogin(S("jneumann"), S(" Sommer 2025 "), 1, who), LoginOk);
    EXPECT_EQ(CheckUserLogin(S("jneumann"), S("Sommer 2025"), 1, who), LoginOk);
}

TEST_F(AdminUsersTest, ALoginNameIsRefusedWhenAnotherUserHasIt)
{
    const int id = addUser(S("doppelt"));
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    window->show();
    set(c, "Benutzername", S("empfang"));
    // "empfang" is the login name of user 2 in the demo data. The refusal keeps the dataset in
    // edit state, puts the focus into the name and leaves the stored row as it was.
    EXPECT_FALSE(c->SaveUser());
    EXPECT_EQ(dialogs.texts().back(), S("Ein Benutzer mit diesem Benutzernamen existiert bereits!"));
    EXPECT_EQ(c->window()->focusWidget(), c->DBEdit_Benutzername());
    EXPECT_EQ(c->ADOQuery_Benutzer()->state(), DatasetState::Edit);
    EXPECT_EQ(column(id, "Benutzername").toString(), S("doppelt"));

    // Its own name is no conflict.
    set(c, "Benutzername", S("doppelt"));
    set(c, "Bemerkung", S("geprüft"));
    // The search for duplicates has to leave out the user's own row, or no existing user could be
    // saved under an unchanged name.
    EXPECT_TRUE(c->SaveUser());
    EXPECT_EQ(column(id, "Bemerkung").toString(), S("geprüft"));
}

TEST_F(AdminUsersTest, ValidityBlockingStaffAndUndo)
{
    const int id = addUser(S("zeitlich"));
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->ToolButtonSave()->isEnabled());

    // A cleared "bis" is stored as NULL: valid without end.
    set(c, "gueltig_bis", QVariant());
    set(c, "Mitarbeiter_ID", S("MA0001"));
    set(c, "gesperrt", 1);
    // The colour follows the field at once, before anything is saved: red for 1, black for 0.
    EXPECT_EQ(c->DBCheckBox_Gesperrt()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(c->ToolButtonSave()->isEnabled());
    ASSERT_TRUE(c->SaveUser());
    EXPECT_TRUE(column(id, "gueltig_bis").isNull());
    // The "MA0001" set above does not reach the table; 0 is stored in its place.
    EXPECT_EQ(column(id, "Mitarbeiter_ID").toString(), S("0"));
    EXPECT_EQ(column(id, "gesperrt").toInt(), 1);
    TZorvBenutzerClass who;
    // The password is right and the user has no location either, yet the answer is LoginBlocked.
    // The block is thus reported ahead of the missing location.
    EXPECT_EQ(CheckUserLogin(S("zeitlich"), TestPassword(), 1, who), LoginBlocked);

    // Undo brings back what is stored, the ticks of the locations too.
    set(c, "Vorname", S("Egon"));
    set(c, "gesperrt", 0);
    tick(c, "Movanta Nord", 1);
    // Posting moves the tick from the edited row into the dataset. Undo has to take back such
    // posted rows too, not just the row being edited.
    c->ADOQuery_StandorteBenutzer()->post();
    EXPECT_EQ(c->DBCheckBox_Gesperrt()->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Undo returns to the last save and not to the state at creation, so "gesperrt" goes back to 1
    // although the user was inserted with 0.
    c->ToolButton_Undo()->click();
    EXPECT_EQ(c->ADOQuery_Benutzer()->fieldByName(S("Vorname")).asString(), S("Eva"));
    EXPECT_EQ(c->ADOQuery_Benutzer()->fieldByName(S("gesperrt")).asInteger(), 1);
    EXPECT_EQ(c->DBCheckBox_Gesperrt()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(c->HasChanges());
    EXPECT_FALSE(c->ToolButtonSave()->isEnabled());
    // Saving after the undo has nothing to write. If the tick for "Movanta Nord" had survived
    // somewhere, it would turn up in the table now.
    ASSERT_TRUE(c->SaveUser());
    EXPECT_TRUE(standorte(id).isEmpty());
}

TEST_F(AdminUsersTest, EveryLocationTickIsWrittenAndAllMayGo)
{
    const int id = addUser(S("orte"));
    Rows(db()).userLocation(id, 1).insert();
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    // isVisibleTo asks whether the panel would be seen if the card were shown, so the check works
    // without a window on the screen.
    EXPECT_TRUE(c->PanelStandorte()->isVisibleTo(c));

    // Nord ticked, then the row left (the tick waits among the cached changes), then saved.
    tick(c, "Movanta Nord", 1);
    c->ADOQuery_StandorteBenutzer()->first();
    EXPECT_TRUE(c->ToolButtonSave()->isEnabled());
    ASSERT_TRUE(c->SaveUser());
    // Location 1 was there before the card was opened and must survive beside the new tick.
    EXPECT_EQ(standorte(id), (QStringList{S("1"), S("2")}));
    EXPECT_FALSE(c->ToolButtonSave()->isEnabled());

    // Unticking every location leaves no row.
    tick(c, "Movanta Mitte", 0);
    // This row is still being edited when SaveUser runs, while the first one was left by moving
    // here. The save has to take in both.
    tick(c, "Movanta Nord", 0);
    ASSERT_TRUE(c->SaveUser());
    EXPECT_TRUE(standorte(id).isEmpty());
    TZorvBenutzerClass who;
    EXPECT_EQ(CheckUserLogin(S("orte"), TestPassword(), 1, who), LoginNoStandortAccess);

    // A supervisor needs no list of locations.
    set(c, "Supervisor", 1);
    // The panel goes as soon as the field changes; no save is needed.
    EXPECT_FALSE(c->PanelStandorte()->isVisibleTo(c));
}

TEST_F(AdminUsersTest, SpecialRightsMasksRoundTrip)
{
    const int id = addUser(S("rechte"));
    Rows(db()).userLocation(id, 1).insert();
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    window->show();
    EXPECT_TRUE(c->GroupBoxLoeschrechte()->isVisibleTo(c));
    Dataset* loesch = c->ClientDataSetLoeschrechte();
    ASSERT_EQ(loesch->recordCount(), 5);
    loesch->first();
    EXPECT_EQ(loesch->fieldByName(S("Bezeichnung")).asString(), S("Besuche löschen"));

    // Rows 0 and 3 of the delete rights by click, row 1 of the change rights by the space bar.
    TZorvDevDbGrid* grid = c->ZorvDevDbGridLoeschrechte();
    // Gives the grid enough room for rows 0 and 3 to lie inside the viewport, since the clicks go
    // to the centre of their cells.
    grid->resize(300, 200);
    for (int row : {0, 3}) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // Record numbers count from 1, so 2 is row 1 of the grid.
    c->ClientDataSetAenderrechte()->setRecNo(2);
    QTest::keyClick(c->ZorvDevDbGridAenderrechte(), Qt::Key_Space);
    // Row n stands for the value 2 to the power of n. Rows 0 and 3 give 1 + 8 = 9, and row 1 of
    // the change rights gives 2.
    EXPECT_EQ(c->ADOQuery_Benutzer()->fieldByName(S("Loeschrechte")).asInteger(), 9);
    EXPECT_TRUE(c->ToolButtonSave()->isEnabled());
    ASSERT_TRUE(c->SaveUser());
    EXPECT_EQ(column(id, "Loeschrechte").toInt(), 9);
    EXPECT_EQ(column(id, "Aenderrechte").toInt(), 2);

    // Loads the user again, so the ticks now come from the stored mask: 9 has bits 0 and 3 set,
    // which gives 1, 0, 0, 1, 0.
    c->LoadUser(QString::number(id));
    QList<int> ticks;
    for (loesch->first(); !loesch->eof(); loesch->next())
        ticks << loesch->fieldByName(S("SEL")).asInteger();
    EXPECT_EQ(ticks, (QList<int>{1, 0, 0, 1, 0}));
    TZorvBenutzerClass who;
    ASSERT_EQ(CheckUserLogin(S("rechte"), TestPassword(), 1, who), LoginOk);
    // The login splits the same masks into flags. The delete mask 9 sets two of them and the
    // change mask 2 sets one; the flags of the unset bits must stay off.
    EXPECT_TRUE(who.LoeschBesuche && who.LoeschBemerkungen && who.AendAbrechnungsmanagement);
    EXPECT_FALSE(who.LoeschKontakte || who.LoeschVertraege || who.LoeschKurszuordnungen ||
                 who.AendForderungsmanagement);

    // Administrators have every other right; of the special rights only the reset of billing runs
    // is offered to them, and it is read at the login.
    set(c, "IstAdmin", 1);
    EXPECT_TRUE(c->GroupBoxLoeschrechte()->isVisibleTo(c));
    EXPECT_FALSE(c->ZorvDevDbGridLoeschrechte()->isVisibleTo(c));
    TZorvDevDbGrid* change = c->ZorvDevDbGridAenderrechte();
    // Only row 2 is left visible in the change rights. The hidden rows keep their ticks, as the
    // mask saved below shows.
    EXPECT_EQ((QList<bool>{change->isRowHidden(0), change->isRowHidden(1), change->isRowHidden(2)}),
              (QList<bool>{true, true, false}));
    // Record 3 is row 2 and worth 4. Together with the 2 stored earlier, whose row is hidden now,
    // the mask becomes 6; a save that dropped hidden rows would give 4.
    c->ClientDataSetAenderrechte()->setRecNo(3);
    QTest::keyClick(change, Qt::Key_Space);
    ASSERT_TRUE(c->SaveUser());
    EXPECT_EQ(column(id, "Aenderrechte").toInt(), 6);
    ASSERT_EQ(CheckUserLogin(S("rechte"), TestPassword(), 1, who), LoginOk);
    EXPECT_TRUE(who.IstAdmin && who.BillingResetRight);
}

TEST_F(AdminUsersTest, AUserWithoutGroupIsSavedAfterTheWarningButCannotLogIn)
{
    const int id = addUser(S("ohnegruppe"));
    // With a location present, the missing group is what the login stumbles over at the end.
    Rows(db()).userLocation(id, 1).insert();
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    set(c, "Benutzergruppen_ID", 0);
    // The warning does not stop the save, so SaveUser still returns true.
    ASSERT_TRUE(c->SaveUser());
    EXPECT_TRUE(dialogs.wasShown(S("Der Benutzer muss einer Gruppe zugewiesen sein um sich anzumelden!")));
    TZorvBenutzerClass who;
    EXPECT_EQ(CheckUserLogin(S("ohnegruppe"), TestPassword(), 1, who), LoginNoGroup);
}

TEST_F(AdminUsersTest, GroupAndStaffMemberArePickedWithTheMouse)
{
    const int id = addUser(S("maus"));
    // The main window has to be on the screen, as the drop-down lists are opened and picked from
    // with the mouse.
    window->showMainWindow();
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    ExpectDropDownsOpen(c, {"DBLookupComboBox_Benutzergruppen", "DBLookupComboBox_MA"});
    ASSERT_TRUE(PickFromDropDown(c->findChild<QComboBox*>(S("DBLookupComboBox_Benutzergruppen")), S("Verwaltung")));
    ASSERT_TRUE(PickFromDropDown(c->findChild<QComboBox*>(S("DBLookupComboBox_MA")), S("Schulz, Markus")));
    ASSERT_TRUE(c->SaveUser());
    // The boxes show names but the record takes the keys behind them: 1 for "Verwaltung" and the
    // text "MA00000003", with its leading zeros, for the staff member.
    EXPECT_EQ(column(id, "Benutzergruppen_ID").toInt(), 1);
    EXPECT_EQ(column(id, "Mitarbeiter_ID").toString(), S("MA00000003"));
}

TEST_F(AdminUsersTest, UnsavedInputIsNotLostWhenTheCardClosesOrIsOpenedAgain)
{
    const int id = addUser(S("offen"));
    TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl* c = card(QString::number(id));
    ASSERT_TRUE(c);
    set(c, "Vorname", S("Erika"));
    // Opened again from the list: the input stays.
    EXPECT_EQ(card(QString::number(id)), c);
    // Opening the card again gave the same object. Had it been loaded anew, "Eva" would be back
    // from the table.
    EXPECT_EQ(c->ADOQuery_Benutzer()->fieldByName(S("Vorname")).asString(), S("Erika"));

    // Cancel keeps the frame open and CloseFrame returns false, so the card can still be used for
    // the second attempt.
    dialogs.answer(DlgButton::Cancel);
    EXPECT_FALSE(c->CloseFrame());
    // Yes saves before closing. The card is not touched after that; the result is read from the
    // table.
    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(c->CloseFrame());
    EXPECT_EQ(column(id, "Vorname").toString(), S("Erika"));
}

TEST_F(AdminUsersTest, NonAdministratorsAreRefused)
{
    // The login fills the window's current user, so from here on "empfang" takes the place of the
    // administrator.
    ASSERT_EQ(CheckUserLogin(S("empfang"), TestPassword(), 1, window->currentUser()), LoginOk);
    // Counted beforehand to show that a refused opening leaves no half-made frame behind.
    const int frames = window->CurrentFrameManager()->FrameCount();
    EXPECT_THROW(ShowUserCard(S("2")), AbortOperation);
    TFRAME_DEFAULT* list = nullptr;
    EXPECT_THROW(window->CurrentFrameManager()->OpenFrame(
                     list, S("FRAME_Benutzerverwaltung"),
                     TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::StaticClassName(), nullptr, true),
                 AbortOperation);
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), frames);
    // The whole list is compared, so each of the two refusals must give exactly one message, and
    // in this order: the card first, then the list.
    EXPECT_EQ(dialogs.texts(), (std::vector<QString>{
                                   S("Sie verfügen nicht über die erforderlichen Rechte\n\rum die Benutzerverwaltung "
                                     "einsehen zu können!"),
                                   S("Sie verfügen nicht über die erforderlichen Rechte\num diesen Bereich einsehen zu "
                                     "können!")}));
}

TEST_F(AdminUsersTest, TheUserListSearchesByNumberOrName)
{
    const int meier = addUser(S("emeier"), S("Meier"));
    addUser(S("alt"), S("Meier"), true);
    auto* list = OpenUserList(*window);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ZorvDevPCPanel_Default()->Caption(), S("Benutzerübersicht"));
    TZorvDevADODataSet* users = list->ADOQueryUserList();
    // Walks the dataset from the first row in its present order and gives "login/active" for each.
    // The cursor stands at the end afterwards.
    const auto logins = [users] {
        QStringList names;
        for (users->first(); !users->eof(); users->next())
            names << users->fieldByName(S("Benutzername")).asString() + u'/' +
                         users->fieldByName(S("active")).asString();
        return names;
    };
    const int all = users->recordCount();
    // At least three users come with the demo data and two were added above.
    EXPECT_GE(all, 5);
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Ergebnis der Abfrage: %1 Datensätze ").arg(all));
    EXPECT_EQ(list->ZorvDevDbGrid_Masterdata()->GetSortText(), S("Benutzername ASC,Nachname ASC"));
    users->first();
    EXPECT_EQ(users->fieldByName(S("Benutzername")).asString(), S("admin"));

    // A number, also with blanks around it, is looked up as the user's number. Other text is
    // looked for in the names: "mei" finds both users called Meier, though the login "alt" does
    // not contain it. Quotes in the text must give an empty result and not an SQL error.
    const struct {
        QString text;
        QStringList found;
    } cases[] = {
        {S(" %1 ").arg(meier), {S("emeier/1")}},
        {S("mei"), {S("alt/0"), S("emeier/1")}},
        {S("O'Brien \"x\""), {}},
    };
    for (const auto& c : cases) {
        list->Edit_Suchen()->setText(c.text);
        QTest::keyClick(list->Edit_Suchen(), Qt::Key_Return);
        EXPECT_EQ(logins(), c.found) << c.text.toStdString();
    }
    EXPECT_EQ(list->StaticText_Anzahl_DS()->text(), S(" Keine Datensätze verfügbar! "));
    // Digits alone lead to an exact comparison with the number. "active" is worked out by the
    // database: not blocked, begun by today, and either without end or not yet over, the last day
    // included.
    EXPECT_EQ(SqlUserList(S("12")),
              S("SELECT Benutzer_ID,Benutzername,Vorname,Nachname,Bemerkung,istAdmin\r\n,(\r\n(gesperrt=0)\r\n"
                "AND (gueltig_von<=CURDATE())\r\nAND ((gueltig_bis IS NULL) OR (gueltig_bis>=CURDATE()))\r\n"
                ") active\r\nFROM systab_benutzer\r\nWHERE 1\r\nAND Benutzer_ID=\"12\""));

    // A double click opens the user's card.
    list->Edit_Suchen()->setText(S("emeier"));
    // Setting the text does not search by itself. The search leaves only this user, so row 0 below
    // is the right one.
    list->Action_MasterData_Search()->trigger();
    window->show();
    TZorvDevDbGrid* grid = list->ZorvDevDbGrid_Masterdata();
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    // The single click makes the row current before the double click opens its card.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    auto* opened = qobject_cast<TFRAME_DEFAULT_ADMIN_USER_ZorvDevCtrl*>(
        window->CurrentFrameManager()->FindFrame(S("FRAME_User_%1").arg(meier)));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ZorvDevPCPanel_Default()->Caption(), S("Benutzer Meier, Eva (emeier)"));
}

TEST_F(AdminUsersTest, TheUserListsReportPrintsTheListedUsers)
{
    auto* list = OpenUserList(*window);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->CanPrint());
    ZorvDevReport* report =
        AddFrameReport(list, S("Benutzerliste"), {}, ZorvDevReport::SourceDatabase, S("0"), S("RP00000903"));
    QStringList shown;
    // The handler takes the place of the preview window and keeps the texts of the first page,
    // which has index 0.
    ZorvDevReport::SetPreviewHandler(
        [&shown](ZorvDevReport&, const PreparedReport& prepared) { shown = prepared.pageTexts(0); });
    // The handler is shared by all reports and refers to the local list "shown". The guard is
    // declared after that list and so is destroyed first, which removes the handler while the list
    // still exists.
    const ScopeGuard noPreview([] { ZorvDevReport::SetPreviewHandler({}); });
    const auto page = [&] {
        // Without this, a run that never reached the handler would pass with the texts of the run
        // before.
        shown.clear();
        EXPECT_TRUE(report->Execute(ZorvDevReport::Preview));
        return shown;
    };
    const QStringList all = page();
    EXPECT_TRUE(all.contains(S("Krüger, Sabine"))) << all.join(u'|').toStdString();
    TZorvDevADODataSet* users = list->ADOQueryUserList();
    // The expected totals are counted from the list itself, so users added by other cases do not
    // matter.
    int admins = 0;
    for (users->first(); !users->eof(); users->next())
        admins += users->fieldByName(S("istAdmin")).asInteger();
    EXPECT_TRUE(all.contains(S("Benutzer: %1, davon Administratoren: %2").arg(users->recordCount()).arg(admins)));
    // "becker" finds the user "leitung" by name. The report follows the search, so its totals
    // shrink to one user and no administrator.
    list->Edit_Suchen()->setText(S("becker"));
    list->Action_MasterData_Search()->trigger();
    const QStringList found = page();
    EXPECT_TRUE(found.contains(S("leitung")));
    EXPECT_FALSE(found.contains(S("admin")));
    EXPECT_TRUE(found.contains(S("Benutzer: 1, davon Administratoren: 0"))) << found.join(u'|').toStdString();
}

} // namespace
