// The appointment dialog offscreen on the real server: employees and calendars by grant and mode,
// the row of an occurrence, validation, the description counter, repetition and the reminder
// between full moments (the suite runs in Europe/Berlin).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "calendar_test_support.h"
#include "components/calendar/db_date_time_picker.h"
#include "data/dataset/ado_components.h"
#include "staff/calendar/termin_dialog.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Holds the calendars, grants and appointments for the dialog tests. single() and occurrence()
// build the data a caller hands to the dialog, and the dialog works on the row in termin, where
// field() lets a test read the result.
class TerminDialogTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        // Anna owns "Team"; Carl lets her create in "Carl" and edit in "Carl Büro"; Bert shares nothing.
        rows.calendar(S("KA00000001"), S("MA00000001"), S("Team"));
        rows.calendar(S("KA00000003"), S("MA00000003"), S("Carl"));
        rows.calendar(S("KA00000004"), S("MA00000003"), S("Carl Büro"));
        rows.calendar(S("KA00000005"), S("MA00000002"), S("Bert"));
        // The grant is a set of bits: 4 lets Anna create appointments, 2 lets her edit them.
        // Carl's two calendars carry one bit each, so a test can tell which right brought a
        // calendar into the list.
        rows.grant(S("KA00000003"), S("MA00000001"), 4);
        rows.grant(S("KA00000004"), S("MA00000001"), 2);
        // Times are minutes after midnight: 600 is 10:00 and 660 is 11:00.
        rows.termin(S("TM00000001"), S("KA00000001"), D("2024-06-15"), 600, 660, S("Einzeltermin"));
        rows.termin(S("TM00000004"), S("KA00000004"), D("2024-06-14"), 600, 660, S("Im Büro"));
        // Weekly from Wednesday 05.06.2024, 10:00 to 11:00, open.
        rows.series(S("TM00000002"), S("ST00000001"), S("KA00000001"), 2, D("2024-06-05"), 600, 660, {},
                    S("Wochenrunde"));
    }
    // Only describes an appointment and writes nothing to the database. An empty terminId is used
    // for a new one.
    static TZorvDevTerminData single(const QString& terminId, const QDate& datum, QTime start, QTime ende)
    {
        TZorvDevTerminData data;
        data.TerminID = terminId;
        data.SourceID = S("KA");
        data.Datum = datum;
        data.ZeitStart = start;
        data.ZeitEnde = ende;
        return data;
    }
    static TZorvDevTerminData occurrence(int pos)
    {
        // The position counts weeks from the first occurrence, so occurrence(2) is 05.06. plus 14
        // days, which is 19.06. Each occurrence carries the id of the series' master appointment,
        // because an unchanged one has no row of its own.
        TZorvDevTerminData data = single(S("TM00000002"), D("2024-06-05").addDays(7 * pos), QTime(10, 0), QTime(11, 0));
        data.SourceID = S("ST");
        data.SerienID = S("ST00000001");
        data.SeriePos = pos;
        data.SerieTerminID = S("TM00000002");
        return data;
    }
    Field& field(const char* name) { return termin.fieldByName(QLatin1String(name)); }

    // One dataset serves all dialogs of a test and, as a member, outlives them. Its row therefore
    // belongs to the dialog created last.
    TZorvDevADODataSet termin;
};

// The choice of employee decides which calendars are offered, and the rights needed depend on the
// mode: a new appointment needs the right to create, while editing also admits the appointment's
// own calendar.
TEST_F(TerminDialogTest, EmployeesAndCalendarsFollowGrantAndMode)
{
    // "Carl Büro" is missing for a new appointment, because its grant 2 lacks the bit 4. When
    // TM00000004 is edited it appears beside "Carl" and is selected, since the appointment lies in
    // it. Bert shares nothing, so he is listed only for the administrator.
    const struct {
        const char* name;
        bool admin;
        int mode;
        const char* terminId;
        QStringList employees;
        const char* owner; // chosen after loading; nullptr keeps the dialog's choice
        QStringList calendars;
        const char* selected;
    } cases[] = {
        {"new: own calendars first",
         false,
         TFORM_DLG_Termin::ModeNew,
         "",
         {S("-1"), S("MA00000001"), S("MA00000003")},
         nullptr,
         {S("KA00000001")},
         "KA00000001"},
        {"new: only calendars with Erstellen of another owner",
         false,
         TFORM_DLG_Termin::ModeNew,
         "",
         {S("-1"), S("MA00000001"), S("MA00000003")},
         "MA00000003",
         {S("KA00000003")},
         "KA00000003"},
        {"edit: the appointment's calendar with Bearbeiten as well",
         false,
         TFORM_DLG_Termin::ModeEdit,
         "TM00000004",
         {S("-1"), S("MA00000001"), S("MA00000003")},
         nullptr,
         {S("KA00000003"), S("KA00000004")},
         "KA00000004"},
        {"administrator: every owner",
         true,
         TFORM_DLG_Termin::ModeNew,
         "",
         {S("-1"), S("MA00000001"), S("MA00000002"), S("MA00000003")},
         "MA00000002",
         {S("KA00000005")},
         "KA00000005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is not taken back within the loop, so the administrator's case has to stay
        // last.
        if (c.admin)
            asAdministrator();
        TFORM_DLG_Termin dialog(nullptr, c.mode, single(S(c.terminId), D("2024-06-14"), QTime(10, 0), QTime(11, 0)),
                                termin);
        EXPECT_EQ(IdsOf(dialog.Employees()), c.employees);
        if (c.owner)
            dialog.SelectEmployee(S(c.owner));
        EXPECT_EQ(IdsOf(dialog.Calendars()), c.calendars);
        EXPECT_EQ(dialog.SelectedCalendar(), S(c.selected));
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(TerminDialogTest, WithoutACalendarNothingCanBeSaved)
{
    // The grants go as well as Anna's own calendar, because Carl's calendars would otherwise still
    // be offered. They and Bert's remain in the table but are out of her reach, which leaves just
    // the entry "-1".
    db().execute(S("DELETE FROM tab_mitarbeiter_kalender_berechtigungen"));
    db().execute(S("DELETE FROM tab_mitarbeiter_kalender WHERE Mitarbeiter_ID='MA00000001'"));
    TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeNew, single({}, D("2024-06-15"), QTime(9, 0), QTime(10, 0)),
                            termin);
    EXPECT_EQ(IdsOf(dialog.Employees()), QStringList{S("-1")});
    EXPECT_TRUE(dialog.Calendars().empty());
    EXPECT_FALSE(dialog.Save());
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Es ist kein Kalender vorhanden!")});
}

// Save collects the problems and shows them in one message, joined by line breaks, instead of
// stopping at the first.
TEST_F(TerminDialogTest, ValidationNamesEveryProblemAtOnce)
{
    // The cases sit on both sides of each limit: four minutes are refused and five accepted, a
    // series may end on the day of the appointment but not the day before. The same early end does
    // no harm when repetition is off.
    const struct {
        const char* name;
        QTime start;
        QTime ende;
        const char* bezeichnung;
        bool repetition;
        const char* gueltigBis; // nullptr: open
        const char* message;    // nullptr: accepted
    } cases[] = {
        {"four minutes", QTime(10, 0), QTime(10, 4), "Termin", false, nullptr,
         "Terminbeginn muss mindestens 5 Minuten vor dem Ende liegen!"},
        {"five minutes", QTime(10, 0), QTime(10, 5), "Termin", false, nullptr, nullptr},
        {"end before start and no title", QTime(10, 0), QTime(9, 0), "", false, nullptr,
         "Terminbeginn muss mindestens 5 Minuten vor dem Ende liegen!\nEine Bezeichnung ist erforderlich!"},
        {"series ending the day before", QTime(10, 0), QTime(11, 0), "Termin", true, "2024-06-14",
         "Terminbeginn liegt hinter dem Serienende!"},
        {"series ending that day", QTime(10, 0), QTime(11, 0), "Termin", true, "2024-06-15", nullptr},
        {"an end before the day without repetition", QTime(10, 0), QTime(11, 0), "Termin", false, "2024-06-14",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous case, so the comparison below sees those of this one
        // alone.
        dialogs.clear();
        TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeNew,
                                single({}, D("2024-06-15"), QTime(8, 0), QTime(9, 0)), termin);
        dialog.DBDateTimePicker_Von()->setTime(c.start);
        dialog.DBDateTimePicker_Bis()->setTime(c.ende);
        TypeInto(dialog.Edit_Bezeichnung(), S(c.bezeichnung));
        dialog.CheckBox_Wiederholung()->setChecked(c.repetition);
        // Set directly in the row, after the dialog has loaded it; an earlier value could be
        // overwritten by the loading.
        if (c.gueltigBis)
            field("GueltigBis").setValue(D(c.gueltigBis));
        EXPECT_EQ(dialog.Save(), c.message == nullptr);
        EXPECT_EQ(dialogs.texts(), c.message ? std::vector<QString>{S(c.message)} : std::vector<QString>{});
        if (!c.message) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(field("Kalender_ID").asString(), S("KA00000001"));
            EXPECT_EQ(dialog.IsSerie(), c.repetition);
        }
    }
    // "Es wurde kein Kalender ausgewählt!" comes with the rest.
    dialogs.clear();
    TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeNew, single({}, D("2024-06-15"), QTime(8, 0), QTime(9, 0)),
                            termin);
    // Calendars exist here but none is selected, which gives another message than having no
    // calendar at all. The title must be emptied by hand, because a new appointment starts with
    // "Neuer Termin".
    dialog.DBGrid_Kalender()->clearSelection();
    TypeInto(dialog.Edit_Bezeichnung(), {});
    EXPECT_FALSE(dialog.Save());
    EXPECT_EQ(dialogs.texts(),
              std::vector<QString>{S("Es wurde kein Kalender ausgewählt!\nEine Bezeichnung ist erforderlich!")});
}

// Checks what the dialog makes of its input: the caption follows the occurrence's position, and
// the date and time are those of the occurrence handed in.
TEST_F(TerminDialogTest, TheRowShowsTheOccurrenceAndItsCaption)
{
    TFORM_DLG_Termin fresh(nullptr, TFORM_DLG_Termin::ModeNew, single({}, D("2024-06-15"), QTime(9, 0), QTime(10, 0)),
                           termin);
    EXPECT_EQ(fresh.windowTitle(), S("Neuer Termin..."));
    EXPECT_EQ(field("Bezeichnung").asString(), S("Neuer Termin"));
    EXPECT_FALSE(fresh.CheckBox_Wiederholung()->isChecked());
    EXPECT_FALSE(fresh.ComboBox_Intervall()->isEnabled());

    // A split series: the first segment ends, the second is open; its third occurrence is edited.
    rows.series(S("TM00000009"), S("ST00000001"), S("KA00000001"), 2, D("2024-07-03"), 720, 780);
    // Ends the first segment on 02.07., the day before the second one starts at 12:00. The third
    // occurrence, on 19.06., lies in the first segment and must therefore still show 10:00.
    db().execute(S("UPDATE tab_termine_serien SET GueltigBis='2024-07-02' WHERE Termin_ID='TM00000002'"));
    // Position 0 gives the caption "Serientermin", a later one "Teil einer Serie", and data
    // without a series gives the plain caption.
    const struct {
        const char* name;
        TZorvDevTerminData data;
        const char* caption;
        const char* datum;
        QTime start;
        bool repetition;
    } cases[] = {
        {"single", single(S("TM00000001"), D("2024-06-15"), QTime(10, 0), QTime(11, 0)), "Termin bearbeiten...",
         "15. Juni 2024", QTime(10, 0), false},
        {"first of the series", occurrence(0), "Termin bearbeiten... (Serientermin)", "05. Juni 2024", QTime(10, 0),
         true},
        {"third of the series", occurrence(2), "Termin bearbeiten... (Dieser Termin ist Teil einer Serie)",
         "19. Juni 2024", QTime(10, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeEdit, c.data, termin);
        EXPECT_EQ(dialog.windowTitle(), S(c.caption));
        EXPECT_EQ(dialog.Label_Datum()->text(), S(c.datum));
        EXPECT_EQ(field("Zeit_Start").value().toTime(), c.start);
        EXPECT_EQ(dialog.CheckBox_Wiederholung()->isChecked(), c.repetition);
        // The series was stored with interval 2, which is the second entry of the list and so
        // index 1. Without repetition the dialog falls back to index 0.
        EXPECT_EQ(dialog.ComboBox_Intervall()->currentIndex(), c.repetition ? 1 : 0);
        EXPECT_EQ(dialog.ComboBox_Intervall()->isEnabled(), c.repetition);
        // The series has an open segment: no end, and the occurrence saves.
        EXPECT_TRUE(field("GueltigBis").isNull());
        EXPECT_TRUE(dialog.Save());
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

// The limit is 255 characters, and the label appears once 50 or fewer are left.
TEST_F(TerminDialogTest, TheDescriptionCounterWarnsAndCuts)
{
    TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeNew, single({}, D("2024-06-15"), QTime(9, 0), QTime(10, 0)),
                            termin);
    // 204 characters leave 51 and show nothing, 205 leave 50 and show the label. At 255 the text
    // changes to the final warning, and 300 characters are cut back to 255.
    const struct {
        int length;
        bool visible;
        const char* text;
        int kept;
    } cases[] = {{204, false, nullptr, 204},
                 {205, true, "Noch 50 Zeichen!", 205},
                 {254, true, "Noch 1 Zeichen!", 254},
                 {255, true, "Maximale Textlänge erreicht!", 255},
                 {300, true, "Maximale Textlänge erreicht!", 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        dialog.Memo_Beschreibung()->setPlainText(QString(c.length, u'x'));
        // The dialog is never shown in this test, so isVisible() would be false in each case;
        // isVisibleTo() tells whether the label would appear with the dialog.
        EXPECT_EQ(dialog.Label_Zeichen()->isVisibleTo(&dialog), c.visible);
        if (c.text) {
            EXPECT_EQ(dialog.Label_Zeichen()->text(), S(c.text));
        }
        EXPECT_EQ(dialog.Memo_Beschreibung()->toPlainText().size(), c.kept);
    }
}

// Unchecking repetition asks first, and the answer decides whether the box stays unchecked.
TEST_F(TerminDialogTest, SwitchingRepetitionOffWarnsForASeries)
{
    TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeEdit, occurrence(1), termin);
    const QString warning = S("Sie bearbeiten einen Serientermin.\nDurch das Ausschalten der Wiederholung wird die "
                              "gesamte Terminserie gelöscht!");
    // The answer is set before the click, because the question is asked and answered inside
    // setChecked. After Cancel the box is checked again and the interval stays enabled.
    dialogs.answer(DlgButton::Cancel);
    dialog.CheckBox_Wiederholung()->setChecked(false);
    EXPECT_TRUE(dialog.CheckBox_Wiederholung()->isChecked());
    EXPECT_TRUE(dialog.ComboBox_Intervall()->isEnabled());
    dialogs.answer(DlgButton::Ok);
    dialog.CheckBox_Wiederholung()->setChecked(false);
    EXPECT_FALSE(dialog.CheckBox_Wiederholung()->isChecked());
    EXPECT_FALSE(dialog.ComboBox_Intervall()->isEnabled());
    // Two warnings for two attempts: putting the check back after Cancel does not ask again.
    EXPECT_EQ(dialogs.texts(), (std::vector<QString>{warning, warning}));

    // Ctrl+S saves as the button does.
    dialog.show();
    // Qt delivers a shortcut to the active window, which offscreen has to be set explicitly.
    QApplication::setActiveWindow(&dialog);
    QTest::keyClick(&dialog, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog was opened on an occurrence, so this shows that IsSerie follows the check box and
    // not the data handed in.
    EXPECT_FALSE(dialog.IsSerie());
}

// The reminder is stored as a moment but chosen as a lead before the start, so the dialog has to
// convert between the two. The lead must hold in elapsed time, also across midnight and a clock
// change.
TEST_F(TerminDialogTest, TheReminderKeepsItsLeadBetweenFullMoments)
{
    // With a start at 10:00 and a reminder at 09:30 the lead is 30 minutes, so a new start at
    // 11:00 gives 10:30. On 30.03.2025 the clocks jump from 02:00 to 03:00: one real hour before
    // 03:15 is 01:15, although the clock times are two hours apart.
    const struct {
        const char* name;
        const char* datum;
        QTime start;
        const char* stored; // NextRemember of the row, nullptr: none (a new appointment)
        int chosen;         // the entry chosen, -1: the one the dialog selected
        QTime newStart;     // invalid: unchanged
        const char* selected;
        const char* saved;
        qint64 realLead; // seconds from the reminder to the start
    } cases[] = {
        {"30 minutes follow a new start", "2024-06-15", QTime(10, 0), "2024-06-15 09:30:00", -1, QTime(11, 0),
         "30 Minuten", "2024-06-15 10:30:00", 1800},
        {"across midnight", "2024-06-16", QTime(0, 15), "2024-06-15 23:45:00", -1, QTime(), "30 Minuten",
         "2024-06-15 23:45:00", 1800},
        {"one hour before 03:15 on the spring clock change", "2025-03-30", QTime(3, 15), nullptr, 7, QTime(),
         "1 Stunde", "2025-03-30 01:15:00", 3600},
        // 02:15 does not exist that day: the start is read as the moment the clocks show 03:15.
        {"one hour before 02:15 on the spring clock change", "2025-03-30", QTime(2, 15), nullptr, 7, QTime(),
         "1 Stunde", "2025-03-30 01:15:00", 3600},
        {"Keine clears it", "2024-06-15", QTime(10, 0), "2024-06-15 09:30:00", 0, QTime(), "Keine", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZorvDevTerminData data = single(S("TM00000001"), D(c.datum), c.start, c.start.addSecs(3600));
        // Brings the stored row in line with the data handed to the dialog, so lead and start fit
        // together. The times are converted to minutes after midnight, for example 03:15 to 195
        // and its end to 255.
        db().execute(S("UPDATE tab_termine SET Datum=%1,Zeit_Start=%2,Zeit_Ende=%3,NextRemember=%4 "
                       "WHERE Termin_ID='TM00000001'")
                         .arg(u'\'' + S(c.datum) + u'\'')
                         .arg(c.start.hour() * 60 + c.start.minute())
                         .arg(c.start.hour() * 60 + c.start.minute() + 60)
                         .arg(c.stored ? u'\'' + S(c.stored) + u'\'' : S("NULL")));
        TFORM_DLG_Termin dialog(nullptr, TFORM_DLG_Termin::ModeEdit, data, termin);
        QListWidget* list = dialog.ListBox_Erinnerung();
        EXPECT_FALSE(list->isVisibleTo(&dialog));
        // With -1 the selection stays as the dialog derived it from the stored reminder, which
        // tests the way back from moment to lead.
        if (c.chosen >= 0)
            list->setCurrentRow(c.chosen);
        ASSERT_GE(list->currentRow(), 0);
        EXPECT_EQ(list->currentItem()->text(), S(c.selected));
        if (c.newStart.isValid()) {
            // The end is moved first, so the appointment never shrinks to nothing in between:
            // 10:00 to 11:00 becomes 10:00 to 12:00 and then 11:00 to 12:00. The other order would
            // pass through 11:00 to 11:00.
            dialog.DBDateTimePicker_Bis()->setTime(c.newStart.addSecs(3600));
            dialog.DBDateTimePicker_Von()->setTime(c.newStart);
        }
        ASSERT_TRUE(dialog.Save());
        const QDateTime saved = field("NextRemember").asDateTime();
        // "Keine" leaves the field without a moment, so there is nothing to format or measure and
        // the case ends here.
        if (!c.saved) {
            EXPECT_FALSE(saved.isValid());
            continue;
        }
        EXPECT_EQ(saved.toString(S("yyyy-MM-dd hh:mm:ss")), S(c.saved));
        const QDateTime start(D(c.datum), c.newStart.isValid() ? c.newStart : c.start);
        // 02:15 is skipped on that day. Where QDateTime treats it as invalid, secsTo would return
        // 0 instead of 3600, so the lead is measured only from a valid start; the stored moment
        // has been checked above in either case.
        if (start.isValid()) {
            EXPECT_EQ(saved.secsTo(start), c.realLead);
        }
    }
}

} // namespace
