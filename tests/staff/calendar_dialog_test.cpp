// The calendar settings dialog offscreen on the real server: lists by role, titles, grants,
// colours and the deletion of a calendar with its appointments.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <utility>

#include "calendar_test_support.h"
#include "staff/calendar/calendar_settings_dialog.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Runs the real settings dialog against a test database and checks both what the dialog shows and
// what the tables hold afterwards. The fixture gives employee MA00000001 the calendars "Team" and
// "Privat", MA00000003 the calendar "Carl", and one grant in each direction; the tests build on
// these rows. Answers to message boxes are queued in dialogs before the action that raises them,
// and modal choosers get a preset handler the same way. Conflicts between two desks are made by
// calling runOtherDesk at the moment between the user's first step and the save or deletion. Most
// checks end in a count or scalar query, so that a right display over wrong rows still fails.
class CalendarDialogTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        rows.calendar(S("KA00000001"), S("MA00000001"), S("Team"));
        rows.calendar(S("KA00000002"), S("MA00000001"), S("Privat"), 0x0000A967);
        rows.calendar(S("KA00000003"), S("MA00000003"), S("Carl"));
        // Mask 5 is 1 + 4, bits 0 and 2. The moving tests need it, because Carl's calendar must be
        // offered to Anna as a target; the mask 1 on "Team" is the starting value of the grant
        // tests.
        rows.grant(S("KA00000003"), S("MA00000001"), 5);
        rows.grant(S("KA00000001"), S("MA00000003"), 1);
    }
    // Reads a single number. A NULL or non-numeric value also becomes 0 through toInt, so a query
    // about a value that may be missing needs more care than a COUNT(*).
    int count(const char* sql) { return db().scalar(S(sql)).toInt(); }
};

TEST_F(CalendarDialogTest, ListsFollowTheRole)
{
    {
        // The first dialog lives in its own block, so it is gone before the role changes and a
        // second dialog fills its lists under the new role.
        TFORM_KALENDER_EDIT dialog;
        EXPECT_EQ(IdsOf(dialog.Owners()), QStringList{S("MA00000001")});
        EXPECT_EQ(IdsOf(dialog.Grantees()), (QStringList{S("#"), S("MA00000002"), S("MA00000003")}))
            << "no grant for oneself";
        ASSERT_EQ(dialog.Calendars().size(), 2u);
        EXPECT_EQ(dialog.Grants().size(), 1u) << "Team is listed first, with Carl's grant";
    }
    // The role has to change before the next dialog is constructed, since that dialog is checked
    // straight after its construction.
    asAdministrator();
    TFORM_KALENDER_EDIT dialog;
    EXPECT_EQ(IdsOf(dialog.Owners()), (QStringList{S("#"), S("MA00000001"), S("MA00000002"), S("MA00000003")}));
    EXPECT_EQ(IdsOf(dialog.Grantees()), IdsOf(dialog.Owners()));
    // Here the chosen employee is MA00000002, who owns no calendar in the fixture; that is why the
    // list of calendars is empty even for an administrator.
    EXPECT_EQ(dialog.ComboBox_Mitarbeiter()->currentData().toString(), S("MA00000002"));
    EXPECT_TRUE(dialog.Calendars().empty());
}

// One dialog goes through all cases in turn. "team" is accepted next to "Team" because case
// counts, and "Carl" is accepted although MA00000003 has a calendar of that name, because titles
// are compared within one owner only.
TEST_F(CalendarDialogTest, TitlesAreRequiredAndUniquePerOwnerWithCase)
{
    TFORM_KALENDER_EDIT dialog;
    struct Case {
        const char* titel;
        bool saved;
        // Null means that no message is checked for this case.
        const char* message;
    };
    const Case cases[] = {
        {"", false, "Eine Bezeichnung ist erforderlich!"},
        {"Privat", false, "Die Bezeichnung existiert bereits!"},
        {"team", true, nullptr},
        {"Carl", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titel);
        // Earlier messages are dropped, so the check below can only be met by a message of this
        // case.
        dialogs.clear();
        dialog.NewCalendar();
        ASSERT_TRUE(dialog.Editing());
        // A new calendar starts with this colour before the user picks one.
        EXPECT_EQ(dialog.Current().farbe, 0x009BAA20);
        dialog.Edit_Titel()->setText(S(c.titel));
        EXPECT_EQ(dialog.SaveCalendar(), c.saved);
        if (c.message) {
            EXPECT_TRUE(dialogs.wasShown(S(c.message)));
        }
        // A refused save leaves the dialog in editing mode. Cancelling ends that, so the next
        // round can begin with a new calendar again.
        if (!c.saved)
            dialog.CancelEdit();
    }
    // Two calendars from the fixture plus the two accepted titles make 4; the refused ones left no
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Mitarbeiter_ID='MA00000001'"), 4);
    // Neither the saved nor the cancelled edits leave a lock row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM systab_sperrtabelle"), 0);
    // Renaming a calendar to its own title is accepted.
    dialog.ListBox_Kalender()->setCurrentRow(1);
    dialog.EditCalendar();
    EXPECT_TRUE(dialog.SaveCalendar());
    EXPECT_TRUE(dialog.Changed());
}

// Follows row numbers in the grant list: row 0 is Carl's stored grant, row 1 the one just added.
// The masks are traced bit by bit, since a toggle flips one bit and leaves the others as they are.
TEST_F(CalendarDialogTest, GrantsRefuseDuplicatesAndOnlyLookingReturnsCancel)
{
    TFORM_KALENDER_EDIT dialog;
    ASSERT_EQ(dialog.Calendars()[0].kalenderId, S("KA00000001"));
    dialog.LoadGrants();
    ASSERT_EQ(dialog.Grants().size(), 1u);
    dialog.EditCalendar();
    dialog.AddGrant();
    // Carl already stands in row 0. Refusing him takes the new row 1 out again, so the next
    // AddGrant creates row 1 once more.
    dialog.SetGrantEmployee(1, S("MA00000003"));
    EXPECT_TRUE(dialogs.wasShown(S("Mitarbeiter \"Clever, Carl\" ist bereits vorhanden!")));
    EXPECT_EQ(dialog.Grants().size(), 1u) << "the new row is removed";
    dialog.AddGrant();
    dialog.SetGrantEmployee(1, S("MA00000002"));
    // The new grant starts at 1; flipping bit 1 adds 2, which gives the 3 read below.
    dialog.ToggleGrantBit(1, 1);
    // Carl's stored mask is 1; flipping bit 3 adds 8, which gives 9.
    dialog.ToggleGrantBit(0, 3);
    ASSERT_TRUE(dialog.SaveCalendar());
    // No calendar is named here, which works because this employee has just this one grant in the
    // whole table.
    EXPECT_EQ(count("SELECT Berechtigungen FROM tab_mitarbeiter_kalender_berechtigungen WHERE "
                    "Berechtigter_Mitarbeiter='MA00000002'"),
              3);
    EXPECT_EQ(count("SELECT Berechtigungen FROM tab_mitarbeiter_kalender_berechtigungen WHERE "
                    "Kalender_ID='KA00000001' AND Berechtigter_Mitarbeiter='MA00000003'"),
              9);
    // Grants alone show nothing new: closing answers Cancel without a question.
    dialogs.clear();
    // The save above has ended the edit, so nothing is pending and CanClose needs no answer; none
    // is queued.
    EXPECT_TRUE(dialog.CanClose());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CalendarDialogTest, ClosingWithChangesAsksFirst)
{
    TFORM_KALENDER_EDIT dialog;
    dialog.EditCalendar();
    dialog.ChooseColor(0x00A37FEB);
    // The answers are used in this order, one for each CanClose call. Cancel keeps the dialog open
    // with the colour still pending, then Yes saves it and lets the dialog close.
    dialogs.answer(DlgButton::Cancel).answer(DlgButton::Yes);
    EXPECT_FALSE(dialog.CanClose());
    EXPECT_TRUE(dialog.CanClose());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(count("SELECT Farbe FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), 0x00A37FEB);
}

// Each case plays the same clicks at this desk while the other desk writes something different in
// between. Changes that touch different things are merged; a grant touched by both makes the whole
// save fail, the colour and Bert's new grant included.
TEST_F(CalendarDialogTest, SavingWritesOnlyWhatThisDialogChanged)
{
    // Dora is needed as a fourth employee, so that the other desk can add a grant this dialog
    // knows nothing about.
    Rows(db()).staff(S("MA00000004"), S("Dora"), S("Dienst")).insert();
    // This desk colours "Team", adds Bert and lets Carl edit; the other desk saves its own settings of
    // "Team" meanwhile.
    const struct {
        const char* name;
        // Passed on to the other desk after the calendar's ID, one setting each. A grant is
        // written as employee=mask, and mask 0 takes it away.
        QStringList otherDesk;
        // The stored grants as employee:mask, joined by commas and sorted by employee. In the
        // first case Carl goes from 1 to 3 and Bert gets 1 here, while Dora's 1 comes from the
        // other desk.
        const char* grants; // afterwards
        int farbe;
        const char* beschreibung;
        bool refused;
    } cases[] = {
        {"another desk's grant and description stay",
         {S("Beschreibung=Besprechungen"), S("MA00000004=1")},
         "MA00000002:1,MA00000003:3,MA00000004:1",
         0x00A37FEB,
         "Besprechungen",
         false},
        {"a grant both desks changed is refused", {S("MA00000003=9")}, "MA00000003:9", 0x009BAA20, "", true},
        {"a grant the other desk removed is refused", {S("MA00000003=0")}, "", 0x009BAA20, "", true},
    };
    // Clicks a button by its object name. A missing or disabled button is reported under that
    // name, and the null check keeps the test from crashing on a missing one.
    const auto button = [](QWidget& dialog, const char* name) {
        auto* found = dialog.findChild<QPushButton*>(S(name));
        EXPECT_TRUE(found && found->isEnabled()) << name;
        if (found)
            QTest::mouseClick(found, Qt::LeftButton);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so colour, description and grants are put back first;
        // otherwise the result of one case would be the starting point of the next.
        db().execute(S("UPDATE tab_mitarbeiter_kalender SET Farbe=0x009BAA20,Beschreibung=NULL "
                       "WHERE Kalender_ID='KA00000001'"));
        db().execute(S("DELETE FROM tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID='KA00000001'"));
        rows.grant(S("KA00000001"), S("MA00000003"), 1);
        TFORM_KALENDER_EDIT dialog;
        dialog.resize(700, 500);
        dialog.PageControl_Kalender()->setCurrentIndex(1);
        // The dialog must be laid out before the clicks, because the item rectangles used below
        // are only meaningful then.
        ASSERT_TRUE(ShowSettled(dialog));
        button(dialog, "Button_Bearbeiten");
        dialog.PageControl_Kalender()->setCurrentIndex(0);
        auto* farben = dialog.findChild<QListWidget*>(S("ListBox_Farben"));
        // The rectangle is in coordinates of the viewport, so the colour must be scrolled into
        // sight before its centre can be clicked.
        farben->scrollToItem(farben->item(16));
        QTest::mouseClick(farben->viewport(), Qt::LeftButton, Qt::NoModifier,
                          farben->visualItemRect(farben->item(16)).center());
        dialog.PageControl_Kalender()->setCurrentIndex(1);
        button(dialog, "Button_Hinzufuegen");
        auto* grid = dialog.findChild<QTableWidget*>(S("Grid_Berechtigungen"));
        // Stops here if the row was not added, since the next line uses the cell widget of row 1
        // without a check.
        ASSERT_EQ(grid->rowCount(), 2);
        // Typing into the combo box picks the entry by its text; it is the employee stored as
        // MA00000002.
        QTest::keyClicks(qobject_cast<QComboBox*>(grid->cellWidget(1, 0)), S("Boss"));
        // Carl's "B".
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(0, 2)).center());
        // The other desk writes after this dialog has read the calendar and before it saves.
        // Earlier, the dialog would already know the change and there would be no conflict.
        runOtherDesk(QStringList{S("settings"), S("KA00000001")} + c.otherDesk);
        dialogs.clear();
        button(dialog, "Button_Speichern");

        // Without any grant GROUP_CONCAT returns NULL, which reads as an empty string and so
        // matches the "" of the case where the grant was removed.
        EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(CONCAT(Berechtigter_Mitarbeiter,':',Berechtigungen) ORDER BY "
                                "Berechtigter_Mitarbeiter) FROM tab_mitarbeiter_kalender_berechtigungen WHERE "
                                "Kalender_ID='KA00000001'"))
                      .toString(),
                  S(c.grants));
        // In the refused cases the colour stays at its old value: the save is all or nothing.
        EXPECT_EQ(count("SELECT Farbe FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), c.farbe);
        EXPECT_EQ(db().scalar(S("SELECT IFNULL(Beschreibung,'') FROM tab_mitarbeiter_kalender WHERE "
                                "Kalender_ID='KA00000001'"))
                      .toString(),
                  S(c.beschreibung));
        EXPECT_EQ(dialogs.wasShown(S("Der Kalender wurde zwischenzeitlich an einem anderen Arbeitsplatz geändert")),
                  c.refused);
        // Either way the dialog shows what is stored now.
        EXPECT_FALSE(dialog.Editing());
        EXPECT_EQ(dialog.Current().kalenderId, S("KA00000001"));
        // Each stored grant has one colon in the expected text, so counting colons gives the
        // number of rows: 3, 1 and 0 for the three cases.
        EXPECT_EQ(dialog.Grants().size(), size_t(QString::fromLatin1(c.grants).count(u':')));
        EXPECT_EQ(count("SELECT COUNT(*) FROM systab_sperrtabelle"), 0);
    }
}

// Chooses the move in the delete question's box, as the user clicks it.
void ChooseMove(QDialog& box)
{
    // A failed ASSERT leaves only this function, so the box goes on with its preselected choice
    // and the test's later checks fail as well.
    auto* move = box.findChild<QRadioButton*>(S("RadioButton_Verschieben"));
    ASSERT_NE(move, nullptr);
    QTest::mouseClick(move, Qt::LeftButton);
    EXPECT_TRUE(move->isChecked());
}

// Covers both ways into a deletion: a calendar with appointments, where the box offers a choice,
// and an empty one, where a plain question is enough.
TEST_F(CalendarDialogTest, DeletingWithAppointmentsTakesThemAlong)
{
    rows.series(S("TM00000001"), S("ST00000001"), S("KA00000001"), 2, D("2025-03-05"), 600, 660);
    // The exception for position 1 of the series gives the deletion a row in a third table to
    // clean up.
    rows.exception(S("XX00000001"), S("ST00000001"), 1, S("TM00000001"));
    TFORM_KALENDER_EDIT dialog;
    dialogs.answer(DlgButton::Ok); // "Alle enthaltenen Termine löschen" is preselected
    QTest::mouseClick(dialog.findChild<QPushButton*>(S("Button_Loeschen")), Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine_serienex"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID='KA00000001'"), 0);
    EXPECT_TRUE(dialog.Changed());
    // "Privat" is the one left. It holds no appointments, so the deletion below asks the plain
    // question.
    ASSERT_EQ(dialog.Calendars().size(), 1u);
    // Without appointments one question; No keeps the calendar.
    dialogs.answer(DlgButton::No);
    dialog.DeleteCalendar();
    EXPECT_TRUE(dialogs.wasShown(S("Soll der gewählte Kalender gelöscht werden?")));
    EXPECT_EQ(dialog.Calendars().size(), 1u);
}

// The box sends the user on to the chooser, whose handler is preset before the click because both
// open inside that one click. The handler checks what is offered, then takes Carl's calendar.
TEST_F(CalendarDialogTest, MovingOffersOwnAndCreatableCalendarsAndKeepsTheSeries)
{
    rows.series(S("TM00000001"), S("ST00000001"), S("KA00000001"), 2, D("2025-03-05"), 600, 660);
    rows.exception(S("XX00000001"), S("ST00000001"), 1, S("TM00000001"));
    TFORM_KALENDER_EDIT dialog;
    PresetModal<TFORM_KALENDER_OPEN>([](TFORM_KALENDER_OPEN& chooser) {
        chooser.LoadOwners();
        EXPECT_EQ(chooser.ComboBox_Mitarbeiter()->count(), 2) << "Anna and Carl, who lets her create";
        EXPECT_EQ(chooser.ListBox_Kalender()->count(), 1) << "Anna's own calendars but the one being deleted";
        if (QListWidgetItem* own = chooser.ListBox_Kalender()->item(0))
            EXPECT_EQ(own->data(Qt::UserRole).toString(), S("KA00000002"));
        // Switching the owner fills the list anew; the single calendar now in it is Carl's.
        chooser.ComboBox_Mitarbeiter()->setCurrentIndex(chooser.ComboBox_Mitarbeiter()->findData(S("MA00000003")));
        EXPECT_EQ(chooser.ListBox_Kalender()->count(), 1);
        chooser.Accept();
        return chooser.result();
    });
    // ChooseMove is called with the box before Ok is given, so the move is chosen when the box
    // closes.
    dialogs.answer(DlgButton::Ok, ChooseMove);
    QTest::mouseClick(dialog.findChild<QPushButton*>(S("Button_Loeschen")), Qt::LeftButton);
    PresetModal<TFORM_KALENDER_OPEN>({});
    // The appointment now hangs on Carl's calendar. Series and exception are still one row each,
    // so the move neither copied nor dropped them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_kalender_termine WHERE Kalender_ID='KA00000003'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine_serien"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine_serienex"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), 0);
}

// Runs the other desk's work when the message comes.
class MeanwhileAnswers : public PresetDialogs {
public:
    MeanwhileAnswers(QString asked, std::function<void()> meanwhile)
        : m_asked(std::move(asked)), m_meanwhile(std::move(meanwhile))
    {
    }
    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels, DlgButton defaultButton) override
    {
        // The work runs before the answer is handed back, which puts it between the question and
        // the user's yes. The whole text must match; for other messages this class just answers as
        // its base does.
        if (text == m_asked)
            m_meanwhile();
        return PresetDialogs::message(type, caption, text, buttons, labels, defaultButton);
    }

private:
    QString m_asked;
    std::function<void()> m_meanwhile;
};

TEST_F(CalendarDialogTest, ADeletionDoesNotLeaveAnAppointmentWithoutItsCalendar)
{
    // "Privat" is empty when the user asks to delete it; another desk saves an appointment into it
    // before the user says yes. Or Team's appointments are to move into Carl's calendar, which
    // another desk deletes after the user chose it.
    rows.termin(S("TM00000001"), S("KA00000001"), D("2025-03-06"), 600, 660, S("Einzeln"));
    const struct {
        const char* name;
        const char* calendar;
        // True takes the way through the chooser, false the plain question.
        bool move;
    } cases[] = {{"plain", "KA00000002", false}, {"move", "KA00000001", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFORM_KALENDER_EDIT dialog;
        // Looks the row up by the calendar's ID, so the test does not depend on the order of the
        // list.
        for (int row = 0; row < int(dialog.Calendars().size()); ++row) {
            if (dialog.Calendars()[size_t(row)].kalenderId == S(c.calendar))
                dialog.ListBox_Kalender()->setCurrentRow(row);
        }
        // Only the plain question triggers this. The answers are queued on this object, and the
        // message is looked for in it too, not in the fixture's dialogs.
        MeanwhileAnswers shown(S("Soll der gewählte Kalender gelöscht werden?"), [this] {
            runOtherDesk({S("new-termin"), S("KA00000002"), S("2025-03-07")});
        });
        if (c.move)
            shown.answer(DlgButton::Ok, ChooseMove);
        else
            shown.answer(DlgButton::Yes);
        PresetModal<TFORM_KALENDER_OPEN>([this](TFORM_KALENDER_OPEN& chooser) {
            chooser.LoadOwners();
            chooser.ComboBox_Mitarbeiter()->setCurrentIndex(chooser.ComboBox_Mitarbeiter()->findData(S("MA00000003")));
            chooser.Accept();
            // Comes after Accept and before the handler returns: the target is already chosen when
            // it disappears, so only a check at the time of moving can notice.
            runOtherDesk({S("delete-calendar"), S("KA00000003")});
            return chooser.result();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(S("Button_Loeschen")), Qt::LeftButton);
        EXPECT_TRUE(shown.wasShown(S("Der Kalender wurde zwischenzeitlich an einem anderen Arbeitsplatz geändert "
                                     "oder gelöscht.")));
        // The left join keeps links whose calendar is missing, and the condition counts just
        // those.
        EXPECT_EQ(count("SELECT COUNT(*) FROM tab_kalender_termine kt LEFT JOIN tab_mitarbeiter_kalender k "
                        "USING(Kalender_ID) WHERE k.Kalender_ID IS NULL"),
                  0)
            << "no appointment without its calendar";
        // Team's appointment is still in "Team" in both cases; the failed move has not taken it
        // out.
        EXPECT_EQ(count("SELECT COUNT(*) FROM tab_kalender_termine WHERE Kalender_ID='KA00000001'"), 1);
        EXPECT_EQ(dialog.Calendars().size(), 2u) << "Team and Privat are listed again";
    }
}

} // namespace
