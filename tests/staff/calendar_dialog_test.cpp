// The calendar settings dialog offscreen on the real server: lists by role, titles, grants,
// colours and the deletion of a calendar with its appointments.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "calendar_test_support.h"
#include "staff/calendar/calendar_settings_dialog.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

class CalendarDialogTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        rows.calendar(S("KA00000001"), S("MA00000001"), S("Team"));
        rows.calendar(S("KA00000002"), S("MA00000001"), S("Privat"), 0x0000A967);
        rows.calendar(S("KA00000003"), S("MA00000003"), S("Carl"));
        rows.grant(S("KA00000003"), S("MA00000001"), 5);
        rows.grant(S("KA00000001"), S("MA00000003"), 1);
    }
    int count(const char* sql) { return db().scalar(S(sql)).toInt(); }
};

TEST_F(CalendarDialogTest, ListsFollowTheRole)
{
    {
        TFORM_KALENDER_EDIT dialog;
        EXPECT_EQ(IdsOf(dialog.Owners()), QStringList{S("MA00000001")});
        EXPECT_EQ(IdsOf(dialog.Grantees()), (QStringList{S("#"), S("MA00000002"), S("MA00000003")}))
            << "no grant for oneself";
        ASSERT_EQ(dialog.Calendars().size(), 2u);
        EXPECT_EQ(dialog.Grants().size(), 1u) << "Team is listed first, with Carl's grant";
    }
    asAdministrator();
    TFORM_KALENDER_EDIT dialog;
    EXPECT_EQ(IdsOf(dialog.Owners()), (QStringList{S("#"), S("MA00000001"), S("MA00000002"), S("MA00000003")}));
    EXPECT_EQ(IdsOf(dialog.Grantees()), IdsOf(dialog.Owners()));
    EXPECT_EQ(dialog.ComboBox_Mitarbeiter()->currentData().toString(), S("MA00000002"));
    EXPECT_TRUE(dialog.Calendars().empty());
}

TEST_F(CalendarDialogTest, TitlesAreRequiredAndUniquePerOwnerWithCase)
{
    TFORM_KALENDER_EDIT dialog;
    struct Case {
        const char* titel;
        bool saved;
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
        dialogs.clear();
        dialog.NewCalendar();
        ASSERT_TRUE(dialog.Editing());
        EXPECT_EQ(dialog.Current().farbe, 0x009BAA20);
        dialog.Edit_Titel()->setText(S(c.titel));
        EXPECT_EQ(dialog.SaveCalendar(), c.saved);
        if (c.message) {
            EXPECT_TRUE(dialogs.wasShown(S(c.message)));
        }
        if (!c.saved)
            dialog.CancelEdit();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Mitarbeiter_ID='MA00000001'"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM systab_sperrtabelle"), 0);
    // Renaming a calendar to its own title is accepted.
    dialog.ListBox_Kalender()->setCurrentRow(1);
    dialog.EditCalendar();
    EXPECT_TRUE(dialog.SaveCalendar());
    EXPECT_TRUE(dialog.Changed());
}

TEST_F(CalendarDialogTest, GrantsRefuseDuplicatesAndOnlyLookingReturnsCancel)
{
    TFORM_KALENDER_EDIT dialog;
    ASSERT_EQ(dialog.Calendars()[0].kalenderId, S("KA00000001"));
    dialog.LoadGrants();
    ASSERT_EQ(dialog.Grants().size(), 1u);
    dialog.EditCalendar();
    dialog.AddGrant();
    dialog.SetGrantEmployee(1, S("MA00000003"));
    EXPECT_TRUE(dialogs.wasShown(S("Mitarbeiter \"Clever, Carl\" ist bereits vorhanden!")));
    EXPECT_EQ(dialog.Grants().size(), 1u) << "the new row is removed";
    dialog.AddGrant();
    dialog.SetGrantEmployee(1, S("MA00000002"));
    dialog.ToggleGrantBit(1, 1);
    dialog.ToggleGrantBit(0, 3);
    ASSERT_TRUE(dialog.SaveCalendar());
    EXPECT_EQ(count("SELECT Berechtigungen FROM tab_mitarbeiter_kalender_berechtigungen WHERE "
                    "Berechtigter_Mitarbeiter='MA00000002'"),
              3);
    EXPECT_EQ(count("SELECT Berechtigungen FROM tab_mitarbeiter_kalender_berechtigungen WHERE "
                    "Kalender_ID='KA00000001' AND Berechtigter_Mitarbeiter='MA00000003'"),
              9);
    // Grants alone show nothing new: closing answers Cancel without a question.
    dialogs.clear();
    EXPECT_TRUE(dialog.CanClose());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CalendarDialogTest, ClosingWithChangesAsksFirst)
{
    TFORM_KALENDER_EDIT dialog;
    dialog.EditCalendar();
    dialog.ChooseColor(0x00A37FEB);
    dialogs.answer(DlgButton::Cancel).answer(DlgButton::Yes);
    EXPECT_FALSE(dialog.CanClose());
    EXPECT_TRUE(dialog.CanClose());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(count("SELECT Farbe FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), 0x00A37FEB);
}

// Answers the delete question with the move chosen in its box.
class MovingAnswers : public PresetDialogs {
public:
    DlgButton question(QDialog& box, const QString& text, DlgButtons buttons, const DlgButtonLabels& labels) override
    {
        if (auto* move = box.findChild<QRadioButton*>(S("RadioButton_Verschieben")))
            move->setChecked(true);
        return PresetDialogs::question(box, text, buttons, labels);
    }
};

TEST_F(CalendarDialogTest, DeletingWithAppointmentsTakesThemAlong)
{
    rows.series(S("TM00000001"), S("ST00000001"), S("KA00000001"), 2, D("2025-03-05"), 600, 660);
    rows.exception(S("XX00000001"), S("ST00000001"), 1, S("TM00000001"));
    TFORM_KALENDER_EDIT dialog;
    dialogs.answer(DlgButton::Ok); // "Alle enthaltenen Termine löschen" is preselected
    dialog.DeleteCalendar();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine_serienex"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender_berechtigungen WHERE Kalender_ID='KA00000001'"), 0);
    EXPECT_TRUE(dialog.Changed());
    ASSERT_EQ(dialog.Calendars().size(), 1u);
    // Without appointments one question; No keeps the calendar.
    dialogs.answer(DlgButton::No);
    dialog.DeleteCalendar();
    EXPECT_TRUE(dialogs.wasShown(S("Soll der gewählte Kalender gelöscht werden?")));
    EXPECT_EQ(dialog.Calendars().size(), 1u);
}

TEST_F(CalendarDialogTest, MovingOffersOwnAndCreatableCalendarsAndKeepsTheSeries)
{
    rows.series(S("TM00000001"), S("ST00000001"), S("KA00000001"), 2, D("2025-03-05"), 600, 660);
    rows.exception(S("XX00000001"), S("ST00000001"), 1, S("TM00000001"));
    TFORM_KALENDER_EDIT dialog;
    PresetModal<TFORM_KALENDER_OPEN>([](TFORM_KALENDER_OPEN& chooser) {
        chooser.LoadOwners();
        EXPECT_EQ(chooser.ComboBox_Mitarbeiter()->count(), 2) << "Anna and Carl, who lets her create";
        EXPECT_EQ(chooser.ListBox_Kalender()->count(), 2) << "all of Anna's own calendars";
        chooser.ComboBox_Mitarbeiter()->setCurrentIndex(chooser.ComboBox_Mitarbeiter()->findData(S("MA00000003")));
        EXPECT_EQ(chooser.ListBox_Kalender()->count(), 1);
        chooser.Accept();
        return chooser.result();
    });
    {
        MovingAnswers moving;
        moving.answer(DlgButton::Ok);
        dialog.DeleteCalendar();
    }
    PresetModal<TFORM_KALENDER_OPEN>({});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_kalender_termine WHERE Kalender_ID='KA00000003'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine_serien"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_termine_serienex"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000001'"), 0);
}

} // namespace
