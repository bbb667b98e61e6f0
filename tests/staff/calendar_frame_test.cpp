// The staff calendar frame offscreen with the main window's calendar tree, on a week in June 2024.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "calendar_test_support.h"
#include "components/calendar/db_date_time_picker.h"
#include "components/grid/db_grid.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"
#include "components/scheduler/scheduler_page.h"
#include "data/core/db_connection.h"
#include "staff/calendar/calendar_frame.h"
#include "staff/calendar/calendar_tree.h"
#include "staff/calendar/termin_dialog.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Drives the calendar frame together with the main window's tree, list, scheduler and appointment
// dialog, and compares what is shown with what is stored. Ticking calendars in the tree decides
// which appointments are read; shown() returns what the scheduler then holds. SetUp fills the week
// from 10.06. to 16.06.2024 and opens the frame, and TearDown closes it before the base class
// cleans up. Simple tests call the scheduler's handlers directly or use a preset dialog handler,
// while those about two desks click on the visible widgets and let runOtherDesk write in between.
// Several tests end by checking that no lock row is left.
class CalendarFrameTest : public CalendarDbTest {
protected:
    void SetUp() override
    {
        CalendarDbTest::SetUp();
        window.addCalendarTree();
        // The tree gets a real size, because the tests click into it at item positions.
        window.calendarPage->resize(260, 500);
        // Anna owns three calendars; Carl lets her read his.
        rows.calendar(S("KA00000001"), S("MA00000001"), S("Team"), 0x009BAA20);
        rows.calendar(S("KA00000002"), S("MA00000001"), S("Privat"), 0x0000A967);
        rows.calendar(S("KA00000003"), S("MA00000001"), S("Kurse"), 0x000FABB0);
        rows.calendar(S("KA00000004"), S("MA00000003"), S("Carl"), 0x005C8CAE);
        // This calendar has no grant for Anna and must therefore stay out of the tree.
        rows.calendar(S("KA00000005"), S("MA00000003"), S("Carl geheim"), 0x005C8CAE);
        rows.grant(S("KA00000004"), S("MA00000001"), 1);
        // The week of Saturday 15.06.2024: Monday 10.06. to Sunday 16.06.
        rows.termin(S("TM00000001"), S("KA00000001"), D("2024-06-11"), 600, 660, S("Teambesprechung"));
        // Type 1 repeats daily: 13.06. is position 0 and 14.06. position 1, both from minute 480
        // to 510, that is 08:00 to 08:30. Tests address an occurrence by the appointment's ID and
        // this position.
        rows.series(S("TM00000002"), S("ST00000001"), S("KA00000001"), 1, D("2024-06-13"), 480, 510, D("2024-06-14"),
                    S("Frühdienst"));
        rows.termin(S("TM00000003"), S("KA00000002"), D("2024-06-12"), 720, 780, S("Arzt"));
        rows.termin(S("TM00000004"), S("KA00000004"), D("2024-06-12"), 900, 960, S("Teamabend"));
        // Lies in the following week, so the week view must not count it although its calendar is
        // ticked.
        rows.termin(S("TM00000005"), S("KA00000001"), D("2024-06-20"), 600, 660, S("Nächste Woche"));
        ASSERT_TRUE(manager.OpenFrame(frame, S("FRAME_Termine_MA"), nullptr, true));
        frame->ExtRefresh()->trigger();
    }
    void TearDown() override
    {
        // The frame may be null here, when a test has closed it itself or when opening it failed.
        if (frame)
            manager.CloseFrame(frame);
        frame = nullptr;
        CalendarDbTest::TearDown();
    }
    QTreeWidget* tree() const { return window.calendarTree; }
    // Finds a calendar by owner and title, or returns null. The tests look the node up again for
    // each click instead of keeping the pointer, since a reload may rebuild the tree.
    QTreeWidgetItem* node(const char* owner, const char* titel) const
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree()->topLevelItem(i);
            for (int j = 0; j < top->childCount(); ++j) {
                if (top->text(0) == S(owner) && top->child(j)->text(0) == S(titel))
                    return top->child(j);
            }
        }
        return nullptr;
    }
    void click(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {}) const
    {
        ASSERT_TRUE(item);
        // The item is brought into sight first, because the click goes to a point in the viewport.
        // A plain click toggles the calendar, so calling this twice takes the choice back.
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, modifiers, tree()->visualItemRect(item).center());
    }
    // Reads the scheduler, not the list. The titles are sorted as text with the day in front,
    // which is also the order of days as long as they lie in one month.
    QStringList shown() const
    {
        QStringList titles;
        for (const TZorvDevSchedulerItem* item : frame->ZorvDevScheduler_MA()->Termine())
            titles << item->TerminData()->Datum.toString(S("dd.MM.")) + u' ' + item->TerminData()->Bezeichnung;
        titles.sort();
        return titles;
    }

    // The scheduler shown with the appointment in sight.
    void showAt(const TZorvDevSchedulerItem* item)
    {
        ASSERT_TRUE(item);
        // The area is made large before it is shown, then the scheduler is scrolled to the start
        // of the appointment. The events are processed so that the item's geometry is up to date
        // when a caller takes its centre.
        area.resize(1400, 900);
        frame->resize(area.size());
        ASSERT_TRUE(ShowSettled(area));
        frame->ZorvDevScheduler_MA()->ScrollToTime(item->TerminData()->ZeitStart);
        QCoreApplication::processEvents();
        ASSERT_FALSE(item->isHidden());
    }
    // Double-clicks the appointment on the scheduler shown, as the user does.
    void doubleClick(const TZorvDevSchedulerItem* item)
    {
        // A failed ASSERT in showAt returns only from showAt. This wrapper ends the present
        // function too, before it uses an item that is null or hidden.
        ASSERT_NO_FATAL_FAILURE(showAt(item));
        QWidget* page = frame->ZorvDevScheduler_MA()->Page();
        // The centre is taken once, before the first click, so that the click and the double click
        // land on the same point of the page.
        const QPoint at = item->geometry().center();
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(page, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Drags the appointment by the offset on the scheduler shown, as the user does.
    void drag(const TZorvDevSchedulerItem* item, QPoint by)
    {
        ASSERT_NO_FATAL_FAILURE(showAt(item));
        QWidget* page = frame->ZorvDevScheduler_MA()->Page();
        const QPoint from = item->geometry().center();
        QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, from);
        // The way is split into two moves so that the page sees the mouse travel with the button
        // down. For an offset of 80 pixels they lie 40 and 80 below the start, and the release
        // comes where the last move ended.
        QTest::mouseMove(page, from + by / 2);
        QTest::mouseMove(page, from + by);
        QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, from + by);
    }

    // Null until SetUp has opened the frame and again after it was closed; TearDown goes by this.
    TFRAME_Kalender_MA* frame = nullptr;
};

// Clicks the calendar of that title in the dialog's list, as the user does.
void clickCalendar(TFORM_DLG_Termin& dialog, const QString& titel)
{
    QTableWidget* grid = dialog.DBGrid_Kalender();
    for (int row = 0; row < grid->rowCount(); ++row) {
        // Column 1 holds the title, and the first row that matches is clicked. If none does, the
        // test fails with the title instead of silently going on with another calendar.
        if (grid->item(row, 1)->text() == titel) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualItemRect(grid->item(row, 1)).center());
            return;
        }
    }
    ADD_FAILURE() << "no calendar " << titel.toStdString();
}

// Clicks the box on its tick and "&Speichern" of the dialog.
void clickBox(QCheckBox* box)
{
    // The point lies near the left edge, on the tick itself. A check box does not react over its
    // full width when it is wider than its text, so its centre could miss.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}
void clickSave(TFORM_DLG_Termin& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(S("Button_Speichern")), Qt::LeftButton);
}

// One test expects this message and another expects it to stay away: a deleted calendar must not
// be reported as a deleted appointment.
const QString kTerminGoneText = QStringLiteral("Der Termin wurde zwischenzeitlich an einem anderen Arbeitsplatz "
                                               "geändert oder gelöscht.\nIhre Änderung wurde nicht gespeichert");

// Follows the way from the tree to the scheduler: nothing ticked shows nothing, one click brings
// the calendar's appointments, a second click takes them away again.
TEST_F(CalendarFrameTest, ShowsNothingUntilACalendarIsTicked)
{
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), S("Arbeit, Anna"));
    EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tree()->topLevelItem(1)->childCount(), 1) << "Carl's calendar without a grant stays hidden";
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(frame->ListCaption(), S("Termine-Übersicht (0)"));
    // While the frame is open, its tool bar sits on the main window's calendar page and not in the
    // frame.
    EXPECT_TRUE(frame->ToolBar_Kalender()->parentWidget() == window.calendarPage.get());

    click(node("Arbeit, Anna", "Team"));
    EXPECT_EQ(shown(), (QStringList{S("11.06. Teambesprechung"), S("13.06. Frühdienst"), S("14.06. Frühdienst")}));
    EXPECT_EQ(frame->ListCaption(), S("Termine-Übersicht (3 von 3)"));
    // Position 1 is the second day of the series, 14.06.
    const TZorvDevSchedulerItem* occurrence = frame->ZorvDevScheduler_MA()->FindTermin(S("TM00000002"), 1);
    ASSERT_TRUE(occurrence);
    // The stored colour 0x009BAA20 has red in its lowest byte: 0x20 is red, 0xAA green and 0x9B
    // blue.
    EXPECT_EQ(occurrence->CustomColor(), QColor(0x20, 0xAA, 0x9B));
    EXPECT_EQ(occurrence->ColorMode(), tcCustom);

    // A click again takes the calendar away; the month view then shows the whole month.
    click(node("Arbeit, Anna", "Team"));
    EXPECT_TRUE(shown().isEmpty());
    click(node("Clever, Carl", "Carl"));
    frame->SetViewMode(smMonth);
    EXPECT_EQ(frame->ZorvDevScheduler_MA()->ViewMode(), smMonth);
    // Carl's calendar is the only one ticked by now, so even the whole month shows no more than
    // his one appointment.
    EXPECT_EQ(shown(), QStringList{S("12.06. Teamabend")});
}

// The clicked calendar decides for the whole owner: if it is chosen, all of them are dropped,
// otherwise all of them are chosen.
TEST_F(CalendarFrameTest, CtrlClickChoosesOrDropsAllCalendarsOfTheOwner)
{
    click(node("Arbeit, Anna", "Privat"));
    EXPECT_EQ(shown(), QStringList{S("12.06. Arzt")});
    // On a chosen calendar: all three of the owner go; on one not chosen: all three come.
    click(node("Arbeit, Anna", "Privat"), Qt::ControlModifier);
    EXPECT_TRUE(shown().isEmpty());
    // Nothing is left ticked, which gives the next click a calendar that is not chosen.
    EXPECT_TRUE(frame->Tree()->ChosenCalendarIds().isEmpty());
    click(node("Arbeit, Anna", "Kurse"), Qt::ControlModifier);
    // The IDs come in the order of the titles, Kurse, Privat, Team, and not by number.
    EXPECT_EQ(frame->Tree()->ChosenCalendarIds(), (QStringList{S("KA00000003"), S("KA00000002"), S("KA00000001")}));
    // Three from "Team" and one from "Privat"; "Kurse" has no appointments.
    EXPECT_EQ(shown().size(), 4);
    // Another owner's calendar is not touched.
    EXPECT_FALSE(frame->Tree()->Entry(S("KA00000004"))->Checked);
}

TEST_F(CalendarFrameTest, EnterTogglesOnceWhileTheKeyIsHeld)
{
    tree()->setCurrentItem(node("Clever, Carl", "Carl"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The last argument marks the event as an auto-repeat, as a held key sends it. This flag is
    // what tells it apart from a second press.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(tree(), &press);
    QApplication::sendEvent(tree(), &repeated);
    QApplication::sendEvent(tree(), &repeated);
    EXPECT_EQ(frame->Tree()->ChosenCalendarIds(), QStringList{S("KA00000004")});
    // An owner node opens and closes.
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QApplication::sendEvent(tree(), &press);
    // The owner node was open before. The event sent here is the first one, without the repeat
    // flag, so it counts as a fresh press.
    EXPECT_FALSE(tree()->topLevelItem(0)->isExpanded());
}

// Types into the search field with every calendar ticked, and watches list, caption and scheduler
// change together. The tester stays attached to the list's model during all of it and aborts the
// run if the model breaks its contract while rows come and go.
TEST_F(CalendarFrameTest, SearchFiltersListAndScheduler)
{
    // The result tells whether any tick has changed, so the same call again returns false.
    EXPECT_TRUE(frame->SetAllCalendarsChecked(true));
    EXPECT_FALSE(frame->SetAllCalendarsChecked(true)) << "nothing changed";
    QAbstractItemModelTester tester(frame->ZorvDevDbGrid_TerminListe()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(frame->ListCaption(), S("Termine-Übersicht (5 von 5)"));
    QTest::keyClicks(frame->Edit_TermineSearch(), S("team"));
    // The search ignores case and finds the text in calendars of different owners.
    EXPECT_EQ(shown(), (QStringList{S("11.06. Teambesprechung"), S("12.06. Teamabend")}));
    EXPECT_EQ(frame->ListCaption(), S("Termine-Übersicht (2 von 5) gefiltert"));
    // Wildcards are refused, typed or pasted.
    QTest::keyClicks(frame->Edit_TermineSearch(), S("%_*"));
    // Inserting acts like pasting. The whole piece is refused, not just the "%", so the field
    // keeps "team".
    frame->Edit_TermineSearch()->insert(S("a%b"));
    EXPECT_EQ(frame->Edit_TermineSearch()->text(), S("team"));
    frame->Edit_TermineSearch()->clear();
    EXPECT_EQ(shown().size(), 5);
    EXPECT_EQ(frame->ListCaption(), S("Termine-Übersicht (5 von 5)"));
    // The list follows the scheduler's chosen appointment.
    const TZorvDevSchedulerItem* item = frame->ZorvDevScheduler_MA()->FindTermin(S("TM00000002"), 1);
    ASSERT_TRUE(frame->LocateListRow(item));
    // LocateListRow has moved the list's query to the occurrence asked for: position 1 of the
    // series is 14.06., not its first day.
    EXPECT_EQ(frame->ADOQueryTerminListe().fieldByName(S("Datum")).value().toDate(), D("2024-06-14"));
    // An apostrophe is searched for as typed.
    rows.termin(S("TM00000006"), S("KA00000001"), D("2024-06-14"), 900, 930, S("Rückruf Frau O'Neill"));
    QTest::keyClicks(frame->Edit_TermineSearch(), S("o'n"));
    EXPECT_EQ(shown(), QStringList{S("14.06. Rückruf Frau O'Neill")});
    // The total has gone from 5 to 6 without a refresh being called, so searching reads the
    // appointments again. The apostrophe must not end the text in the query; an error message
    // would show up in the check below.
    EXPECT_EQ(frame->ListCaption(), S("Termine-Übersicht (1 von 6) gefiltert"));
    EXPECT_TRUE(dialogs.texts().empty());
}

// Carl's calendar is granted with mask 1 only. Each way to change its appointment is tried: the
// scheduler's handlers called directly, then the entries of the list's menu. Every one must answer
// with a message, write nothing and leave no lock.
TEST_F(CalendarFrameTest, AReaderIsRefusedEveryChange)
{
    click(node("Clever, Carl", "Carl"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    TZorvDevSchedulerItem* item = scheduler.FindTermin(S("TM00000004"), 0);
    ASSERT_TRUE(item);
    const struct {
        const char* name;
        // The handler is copied out of the scheduler and called as the scheduler would do it, with
        // the item and a flag it may set to false.
        TZorvDevScheduler::TerminVeto veto;
        const char* message;
    } cases[] = {{"move", scheduler.OnTerminBeforeDrag, "Keine Rechte zum Bearbeiten des Termins!"},
                 {"stretch", scheduler.OnTerminBeforeResize, "Keine Rechte zum Bearbeiten des Termins!"},
                 {"delete", scheduler.OnBeforeDeleteTermin, "Keine Rechte zum Löschen des Termins!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Starts as true, so the refusal can only come from the handler.
        bool allow = true;
        // A handler that was never set is empty, and calling it would throw instead of giving a
        // readable failure.
        ASSERT_TRUE(c.veto);
        c.veto(item, allow);
        EXPECT_FALSE(allow);
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S(c.message)});
    }
    dialogs.clear();
    ASSERT_TRUE(frame->LocateListRow(item));
    // Action 2 deletes the list's current appointment; action 1, used further down, edits it.
    frame->PopupMenu_TerminListe()->actions().at(2)->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Keine Rechte zum Löschen des Termins!")});
    EXPECT_TRUE(scheduler.FindTermin(S("TM00000004"), 0));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine WHERE Termin_ID='TM00000004'")), 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    // Editing by double click, by the scheduler's popup and from the list never opens the dialog.
    PresetModal<TFORM_DLG_Termin>([](TFORM_DLG_Termin&) {
        // The preset handler stands in for the dialog, so reaching it at all is the failure.
        ADD_FAILURE() << "the dialog opened";
        return int(QDialog::Rejected);
    });
    dialogs.clear();
    scheduler.OnTerminDblClick(item);
    scheduler.OnPopupMenuTerminEdit(item);
    frame->PopupMenu_TerminListe()->actions().at(1)->trigger();
    // One message for each of the three attempts, and nothing besides.
    EXPECT_EQ(dialogs.texts(), std::vector<QString>(3, S("Keine Rechte zum Bearbeiten des Termins!")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

// The dialog's handler fills in the fields and saves as a user would. The test then follows a new
// appointment, a change and a cancelled change through to the tables, the lock and the list.
TEST_F(CalendarFrameTest, NewAndEditSaveWhatTheDialogAccepted)
{
    click(node("Arbeit, Anna", "Team"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    // Starts at -1, which no count can return, so a dialog that never opened is not taken for one
    // without a lock.
    int locks = -1;
    const auto accept = [&](const char* titel) {
        // The title is captured by value, because the handler runs after accept has returned and
        // its parameter is gone. The lock count and the fixture are captured by reference and live
        // until the test ends.
        PresetModal<TFORM_DLG_Termin>([&, titel](TFORM_DLG_Termin& dialog) {
            // Counted while the dialog is open; afterwards the lock would already be released.
            locks = count(S("SELECT COUNT(*) FROM systab_sperrtabelle"));
            dialog.DBDateTimePicker_Von()->setTime(QTime(9, 0));
            dialog.DBDateTimePicker_Bis()->setTime(QTime(9, 45));
            TypeInto(dialog.Edit_Bezeichnung(), S(titel));
            dialog.SelectCalendar(S("KA00000001"));
            // The dialog's own Save decides the result, so a refused save is not passed on as
            // accepted.
            return dialog.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    };
    accept("Zahnarzt");
    frame->ToolButton_New()->click();
    EXPECT_EQ(locks, 0) << "a new appointment is not locked";
    // A new appointment gets its ID when it is saved, so the test has to ask the frame for it.
    const QString id = frame->LastSavedTerminID();
    ASSERT_FALSE(id.isEmpty());
    // Times are stored as minutes of the day: 09:00 is 540 and 09:45 is 585. The day is the test
    // clock's.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(kt.Kalender_ID,' ',kt.Bezeichnung,' ',tt.Datum,' ',tt.Zeit_Start,'-',"
                            "tt.Zeit_Ende) FROM tab_termine tt JOIN tab_kalender_termine kt USING(Termin_ID) "
                            "WHERE Termin_ID='%1'")
                              .arg(id))
                  .toString(),
              S("KA00000001 Zahnarzt 2024-06-15 540-585"));
    EXPECT_TRUE(scheduler.FindTermin(id, 0)) << "reloaded";

    accept("Teamrunde");
    scheduler.OnTerminDblClick(scheduler.FindTermin(S("TM00000001"), 0));
    EXPECT_EQ(locks, 1) << "locked while the dialog is open";
    EXPECT_EQ(db().scalar(S("SELECT Bezeichnung FROM tab_kalender_termine WHERE Termin_ID='TM00000001'")).toString(),
              S("Teamrunde"));

    // Cancelled: nothing written, the lock gone.
    PresetModal<TFORM_DLG_Termin>([](TFORM_DLG_Termin& dialog) {
        TypeInto(dialog.Edit_Bezeichnung(), S("Verworfen"));
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->LocateListRow(scheduler.FindTermin(S("TM00000001"), 0)));
    // The same edit, this time started from the list, so the row must be located first.
    frame->EditListTermin();
    EXPECT_EQ(db().scalar(S("SELECT Bezeichnung FROM tab_kalender_termine WHERE Termin_ID='TM00000001'")).toString(),
              S("Teamrunde"));
    // After cancelling, the list still stands on the same appointment.
    EXPECT_EQ(frame->ADOQueryTerminListe().fieldByName(S("Termin_ID")).asString(), S("TM00000001"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    EXPECT_TRUE(dialogs.texts().empty());
}

// "Neuer Termin" starts at the next five minutes of the server's clock, never in the past.
TEST_F(CalendarFrameTest, ANewAppointmentStartsAtTheNextFiveMinutes)
{
    // 14:12 goes up to 14:15, while 14:10 exactly stays. Thirty seconds past 14:10 already count
    // and lead to 14:15. At 23:58 rounding up would reach the next day, so 23:55 is expected.
    const struct {
        QTime now;
        QTime start;
    } cases[] = {
        {QTime(14, 12), QTime(14, 15)}, {QTime(14, 10), QTime(14, 10)}, {QTime(14, 10, 30), QTime(14, 15)},
        {QTime(9, 58), QTime(10, 0)},   {QTime(23, 58), QTime(23, 55)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        // The clock is set before the click, since the start is worked out when the new
        // appointment is opened.
        setClock(QDateTime(D("2024-06-15"), c.now));
        // Stays invalid until the handler has run, so a dialog that never opens fails the
        // comparison.
        QTime start;
        PresetModal<TFORM_DLG_Termin>([&start](TFORM_DLG_Termin& dialog) {
            start = dialog.DBDateTimePicker_Von()->time();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(frame->ToolButton_New(), Qt::LeftButton);
        EXPECT_EQ(start, c.start);
    }
}

// The keys are sent to the list itself, after its row has been placed on the appointment. Return
// must open the dialog once, and Delete must ask before it removes anything.
TEST_F(CalendarFrameTest, EnterEditsAndDeleteDeletesInTheList)
{
    click(node("Arbeit, Anna", "Team"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    ASSERT_TRUE(frame->LocateListRow(scheduler.FindTermin(S("TM00000001"), 0)));
    QStringList opened;
    PresetModal<TFORM_DLG_Termin>([&](TFORM_DLG_Termin& dialog) {
        // Every opening adds a title, so the comparison also notices a dialog that opens twice.
        opened << dialog.Edit_Bezeichnung()->text();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(frame->ZorvDevDbGrid_TerminListe(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{S("Teambesprechung")});
    dialogs.answer(DlgButton::Yes);
    QTest::keyClick(frame->ZorvDevDbGrid_TerminListe(), Qt::Key_Delete);
    EXPECT_FALSE(scheduler.FindTermin(S("TM00000001"), 0));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine WHERE Termin_ID='TM00000001'")), 0);
    // Shows that the question was really asked; the Yes would otherwise be left over.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Runs through the answers to the series question in an order that matters: cancelling first, then
// changing one occurrence twice, then the whole series. The last step has to clear away the
// replacement that the middle one created.
TEST_F(CalendarFrameTest, EditingASeriesMemberAsksWhatToChange)
{
    click(node("Arbeit, Anna", "Team"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    PresetModal<TFORM_DLG_Termin>([](TFORM_DLG_Termin& dialog) {
        TypeInto(dialog.Edit_Bezeichnung(), S("Abenddienst"));
        return dialog.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // Joins the number of appointments, series and exceptions into one text, such as 5/1/0 for the
    // fixture, so one comparison covers all three tables.
    const auto rowsNow = [] {
        return db()
            .scalar(S("SELECT CONCAT((SELECT COUNT(*) FROM tab_termine),'/',(SELECT COUNT(*) FROM "
                      "tab_termine_serien),'/',(SELECT COUNT(*) FROM tab_termine_serienex))"))
            .toString();
    };
    const QString before = rowsNow();
    // "Abbrechen" changes nothing.
    dialogs.answer(DlgButton::Cancel);
    scheduler.OnTerminDblClick(scheduler.FindTermin(S("TM00000002"), 1));
    EXPECT_EQ(rowsNow(), before);
    // "Diesen Termin" twice: one replacement, one exception row.
    dialogs.answer(DlgButton::Yes);
    // The occurrence becomes an appointment of its own with a new ID. It keeps position 1, and
    // that is how it is found afterwards.
    scheduler.OnTerminDblClick(scheduler.FindTermin(S("TM00000002"), 1));
    const QString replacement = frame->LastSavedTerminID();
    ASSERT_TRUE(scheduler.FindTermin(replacement, 1));
    dialogs.answer(DlgButton::Yes);
    scheduler.OnTerminDblClick(scheduler.FindTermin(replacement, 1));
    // Changing the replacement again writes to the rows it already has; a second replacement would
    // bring a new ID.
    EXPECT_EQ(frame->LastSavedTerminID(), replacement);
    EXPECT_EQ(
        count(S("SELECT COUNT(*) FROM tab_termine_serienex WHERE Termin_ID='%1' AND SeriePos=1").arg(replacement)), 1);
    // The fixture's five appointments and the one replacement.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine")), 5 + 1);
    // "Serie ändern" from the first day, after its warning: a new master under the same series.
    dialogs.answer(DlgButton::No).answer(DlgButton::Yes);
    // The change starts at position 0, the first day. Nothing of the old series lies before it, so
    // the old master does not have to be kept with an earlier end.
    scheduler.OnTerminDblClick(scheduler.FindTermin(S("TM00000002"), 0));
    EXPECT_TRUE(dialogs.wasShown(S("Wenn Sie fortfahren, gehen alle Änderungen dieser Serie ab dem gewählten "
                                   "Zeitpunkt verloren!")));
    // No condition is needed while there is just one series row. It has the old series number and
    // dates, but the ID of the appointment saved last.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(Serien_ID,' ',GueltigAb,' ',IFNULL(GueltigBis,'offen'),' ',Termin_ID) "
                            "FROM tab_termine_serien"))
                  .toString(),
              S("ST00000001 2024-06-13 2024-06-14 ") + frame->LastSavedTerminID());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), 0);
    // Both days carry the new title, and both come from the new master, since the exceptions are
    // gone.
    EXPECT_EQ(shown().filter(S("Abenddienst")).size(), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// The same item is moved twice. The first move turns the occurrence into a replacement and the
// item must take over its ID; the second must then change that replacement, whatever row the list
// stands on.
TEST_F(CalendarFrameTest, AMovedSeriesMemberKeepsItsOwnRows)
{
    click(node("Arbeit, Anna", "Team"));
    click(node("Arbeit, Anna", "Privat"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    TZorvDevSchedulerItem* item = scheduler.FindTermin(S("TM00000002"), 1);
    ASSERT_TRUE(item);
    // Does what the scheduler does in a drag: asks whether the item may move, changes its data and
    // reports the end. The flag starts as false, so the handler has to allow the move itself.
    const auto move = [&](QTime start) {
        bool allow = false;
        scheduler.OnTerminBeforeDrag(item, allow);
        ASSERT_TRUE(allow);
        item->TerminData()->ZeitStart = start;
        item->TerminData()->ZeitEnde = start.addSecs(1800);
        scheduler.OnTerminAfterDrag(item);
    };
    move(QTime(9, 0));
    const QString replacement = item->TerminData()->TerminID;
    // Without a new ID the rest would be about the series' own appointment, so the test ends here.
    ASSERT_NE(replacement, S("TM00000002"));
    // The list stands on an appointment of another calendar while the item is moved again.
    ASSERT_TRUE(frame->LocateListRow(scheduler.FindTermin(S("TM00000003"), 0)));
    move(QTime(10, 0));
    EXPECT_EQ(item->TerminData()->TerminID, replacement);
    // Calendar and title must still be those of the series member, although the list stood on the
    // "Arzt" appointment; 600 is 10:00.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(kt.Kalender_ID,' ',kt.Bezeichnung,' ',tt.Datum,' ',tt.Zeit_Start) "
                            "FROM tab_termine tt JOIN tab_kalender_termine kt USING(Termin_ID) WHERE Termin_ID='%1'")
                              .arg(replacement))
                  .toString(),
              S("KA00000001 Frühdienst 2024-06-14 600"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), 1);
    // Five from the fixture and one replacement: the second move added no row.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine")), 6);
    EXPECT_TRUE(dialogs.texts().empty());
}

// Checks the whole cost and effect of a drag: few statements, the right row, and a list that
// follows.
TEST_F(CalendarFrameTest, AMovedAppointmentIsSavedAndListed)
{
    click(node("Arbeit, Anna", "Team"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    TZorvDevSchedulerItem* item = scheduler.FindTermin(S("TM00000001"), 0);
    ASSERT_TRUE(item);
    bool allow = false;
    // Counted from before the permission check until after the save, so both handlers share the
    // limit of three statements. An additional reload of the view would exceed it.
    const qint64 before = DbConnection::statementCount();
    scheduler.OnTerminBeforeDrag(item, allow);
    ASSERT_TRUE(allow);
    item->TerminData()->Datum = D("2024-06-13");
    item->TerminData()->ZeitStart = QTime(14, 0);
    item->TerminData()->ZeitEnde = QTime(15, 30);
    scheduler.OnTerminAfterDrag(item);
    EXPECT_LE(DbConnection::statementCount() - before, 3) << "rights, lock check and the update";
    // 14:00 is stored as 840 and 15:30 as 930.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(Datum,' ',Zeit_Start,' ',Zeit_Ende) FROM tab_termine "
                            "WHERE Termin_ID='TM00000001'"))
                  .toString(),
              S("2024-06-13 840 930"));
    ASSERT_TRUE(frame->LocateListRow(item));
    // The list already has the new day, without a refresh by the test.
    EXPECT_EQ(frame->ADOQueryTerminListe().fieldByName(S("Datum")).value().toDate(), D("2024-06-13"));
    EXPECT_TRUE(dialogs.texts().empty());
}

// Goes from the least to the most: cancelling, removing one occurrence, and deleting a single
// appointment. The items are looked up again before each step, because a deletion changes what the
// scheduler holds.
TEST_F(CalendarFrameTest, TheSeriesQuestionDecidesWhatIsDeleted)
{
    click(node("Arbeit, Anna", "Team"));
    TZorvDevScheduler& scheduler = *frame->ZorvDevScheduler_MA();
    // "Abbrechen" keeps everything, "Diesen Termin" removes the occurrence alone.
    dialogs.answer(DlgButton::Cancel);
    scheduler.DeleteTermin(scheduler.FindTermin(S("TM00000002"), 1));
    EXPECT_TRUE(scheduler.FindTermin(S("TM00000002"), 1));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), 0);
    dialogs.answer(DlgButton::Yes);
    scheduler.DeleteTermin(scheduler.FindTermin(S("TM00000002"), 1));
    EXPECT_EQ(frame->DeleteAnswer(), 6);
    EXPECT_FALSE(scheduler.FindTermin(S("TM00000002"), 1));
    // The first day stays: the series goes on, and only position 1 is left out.
    EXPECT_TRUE(scheduler.FindTermin(S("TM00000002"), 0));
    // A deleted occurrence leaves an exception row without a replacement. Its ID is that of the
    // series' appointment TM00000002 with XX in front, followed here by the position.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT(Termin_ID,'#',SeriePos) FROM tab_termine_serienex")).toString(),
              S("XX00000002#1"));
    // A single appointment asks for a confirmation naming it.
    dialogs.answer(DlgButton::Yes);
    scheduler.DeleteTermin(scheduler.FindTermin(S("TM00000001"), 0));
    EXPECT_TRUE(dialogs.wasShown(S("Folgender Termin wird entfernt:\n\n\"Teambesprechung\"\nDienstag, 11. Juni 2024\n"
                                   "Uhrzeit: 10:00 - 11:00 Uhr\n\nSind Sie sicher")));
    EXPECT_FALSE(scheduler.FindTermin(S("TM00000001"), 0));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine WHERE Termin_ID='TM00000001'")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Course times come from a table of their own and depend on the check box and the location, not on
// the course's calendar being ticked.
TEST_F(CalendarFrameTest, CourseTimesShowWhileTickedAndNeverInTheMonth)
{
    // Anna leads a course on Wednesdays from 05.06.2024, every week.
    rows.course(S("KU00000001"), 1, S("Rückenfit"), S("MA00000001"), QDateTime(D("2024-06-05"), QTime(9, 0)), 1, 60);
    EXPECT_FALSE(frame->CheckBox_Kurse()->isChecked());
    // The location can be chosen only while course times are shown.
    EXPECT_FALSE(frame->ComboBox_Standorte()->isEnabled());
    EXPECT_EQ(frame->CourseLocationID(), 1) << "the user's location";
    click(node("Arbeit, Anna", "Privat"));
    frame->CheckBox_Kurse()->click();
    EXPECT_TRUE(frame->ShowCourseTimes());
    EXPECT_TRUE(frame->ComboBox_Standorte()->isEnabled());
    // The course began on Wednesday 05.06. and repeats weekly, which puts it on 12.06. in the week
    // shown.
    EXPECT_EQ(shown(), (QStringList{S("12.06. Arzt"), S("12.06. Rückenfit")}));
    const TZorvDevSchedulerItem* course = frame->ZorvDevScheduler_MA()->FindTermin(S("KT00000001"), 0);
    ASSERT_TRUE(course);
    // A course time is shown for information and is locked in the scheduler.
    EXPECT_TRUE(course->Locked());
    // 0x000FABB0 read with red in the lowest byte gives B0, AB, 0F. "Kurse" is first by title and
    // lends its colour although only "Privat" is ticked.
    EXPECT_EQ(course->CustomColor(), QColor(0xB0, 0xAB, 0x0F)) << "the colour of Anna's first calendar, \"Kurse\"";
    frame->SetViewMode(smMonth);
    EXPECT_TRUE(dialogs.wasShown(S("In der Monatsansicht erscheinen keine Kurstermine.")));
    EXPECT_EQ(shown(), QStringList{S("12.06. Arzt")});
}

TEST_F(CalendarFrameTest, MissingAppointmentTablesAreNamed)
{
    EXPECT_TRUE(frame->CheckTables(true));
    db().execute(S("RENAME TABLE tab_termine_serienex TO tab_termine_serienex_weg"));
    // The result is kept and the table gets its name back before anything is checked, so the tests
    // that follow find it in place.
    const bool complete = frame->CheckTables(true);
    db().execute(S("RENAME TABLE tab_termine_serienex_weg TO tab_termine_serienex"));
    EXPECT_FALSE(complete);
    EXPECT_TRUE(dialogs.wasShown(S("Folgende Tabellen wurden nicht gefunden:\n\ntab_termine_serienex")));
}

// The frame puts nodes and a tool bar into a window that outlives it, and has to take both away
// again when it closes.
TEST_F(CalendarFrameTest, ClosingGivesTheTreeBack)
{
    click(node("Arbeit, Anna", "Team"));
    manager.CloseFrame(frame);
    // Keeps TearDown from closing the frame a second time.
    frame = nullptr;
    // Objects released with deleteLater are destroyed only when this event is delivered, and no
    // event loop is running here. Without the call the tool bar could still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(window.calendarPage->findChildren<QToolBar*>().isEmpty());
}

TEST_F(CalendarFrameTest, AnAppointmentAnotherDeskDeletedIsNotOpened)
{
    // An administrator may edit every appointment: nothing stops the flow before the dialog loads.
    asAdministrator();
    click(node("Arbeit, Anna", "Team"));
    TZorvDevSchedulerItem* item = frame->ZorvDevScheduler_MA()->FindTermin(S("TM00000001"), 0);
    ASSERT_TRUE(item);
    // The scheduler has already loaded the item, so the double click works on an appointment that
    // no longer exists.
    runOtherDesk({S("delete"), S("TM00000001")});
    PresetModal<TFORM_DLG_Termin>([](TFORM_DLG_Termin&) {
        ADD_FAILURE() << "an empty dialog opened";
        return int(QDialog::Rejected);
    });
    doubleClick(item);
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Termindialog: Fehler beim Laden der Termindaten!")});
    // After the failed loading the frame reads the view again and the stale item disappears.
    EXPECT_FALSE(frame->ZorvDevScheduler_MA()->FindTermin(S("TM00000001"), 0)) << "the view is read again";
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine WHERE Termin_ID='TM00000001'")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
}

// Every case ends with the same picture: the series stops before Wednesday, and nothing of the
// user's late change exists in any table.
TEST_F(CalendarFrameTest, AnOccurrenceGoneAtAnotherDeskIsNotWrittenAgain)
{
    // Daily from Monday 10.06. at 07:00; Friday's occurrence (position 4) is open when another desk
    // ends the series before Wednesday: the generated occurrence or its replacement, moved to
    // Saturday. Or the generated occurrence is dragged after that.
    const struct {
        const char* name;
        // True replaces Friday's occurrence by an appointment of its own on Saturday before the
        // case begins.
        bool moved;
        // True changes the item by dragging it, without the dialog.
        bool dragged;
    } cases[] = {{"generated occurrence saved", false, false},
                 {"replacement saved", true, false},
                 {"generated occurrence dragged", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. The exceptions go first, then both appointments; the left
        // join is needed because the replacement TM00000008 has no series row and an inner join
        // would leave it behind.
        truncate({S("tab_termine_serienex")});
        db().execute(S("DELETE tt, kt, ts FROM tab_termine tt JOIN tab_kalender_termine kt USING(Termin_ID) LEFT JOIN "
                       "tab_termine_serien ts USING(Termin_ID) WHERE tt.Termin_ID IN ('TM00000007','TM00000008')"));
        rows.series(S("TM00000007"), S("ST00000002"), S("KA00000001"), 1, D("2024-06-10"), 420, 450, {},
                    S("Rufbereitschaft"));
        QString open = S("TM00000007");
        if (c.moved) {
            open = S("TM00000008");
            rows.termin(open, S("KA00000001"), D("2024-06-15"), 540, 570, S("Rufbereitschaft"), S("ST"));
            // Ties the replacement to position 4 of the series. It lies on Saturday by date, but
            // it still belongs to Friday's place, so ending the series must take it too.
            rows.exception(open, S("ST00000002"), 4, S("TM00000007"));
        }
        frame->LoadTermine();
        click(node("Arbeit, Anna", "Team"));
        // Both kinds are found under position 4; only the ID differs.
        TZorvDevSchedulerItem* item = frame->ZorvDevScheduler_MA()->FindTermin(open, 4);
        ASSERT_TRUE(item);
        dialogs.clear();
        if (c.dragged) {
            // Runs once the item has been found and before it is dragged, so the drag works on an
            // occurrence that has just ceased to exist.
            runOtherDesk({S("cut"), S("ST00000002"), S("2024-06-12")});
            drag(item, QPoint(0, 80)); // an hour later
        } else {
            PresetModal<TFORM_DLG_Termin>([this](TFORM_DLG_Termin& dialog) {
                // Here the series is cut while the dialog is open with the old data, before the
                // title is typed and saved.
                runOtherDesk({S("cut"), S("ST00000002"), S("2024-06-12")});
                TypeInto(dialog.Edit_Bezeichnung(), S("Rufbereitschaft neu"));
                return dialog.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            dialogs.answer(DlgButton::Yes); // "Diesen Termin"
            doubleClick(item);
        }
        EXPECT_TRUE(dialogs.wasShown(S("Der Termin wurde zwischenzeitlich an einem anderen Arbeitsplatz geändert oder "
                                       "gelöscht.\nIhre Änderung wurde nicht gespeichert")));
        // The pattern covers the old title and the "neu" typed by the user, so a late write under
        // either name would be counted.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine JOIN tab_kalender_termine USING(Termin_ID) WHERE "
                          "Bezeichnung LIKE 'Rufbereitschaft%' AND Datum>='2024-06-12'")),
                  0)
            << "nothing after the series' end";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serienex")), 0);
        // The series is daily from 10.06. and was cut at 12.06., so Monday and Tuesday remain.
        EXPECT_EQ(shown().filter(S("Rufbereitschaft")),
                  (QStringList{S("10.06. Rufbereitschaft"), S("11.06. Rufbereitschaft")}))
            << "the view is read again";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
        EXPECT_TRUE(dialogs.allAnswersUsed());
        // Takes the tick away again. The next case begins with the same click, which would
        // otherwise untick the calendar.
        click(node("Arbeit, Anna", "Team"));
    }
}

TEST_F(CalendarFrameTest, NothingIsSavedIntoACalendarAnotherDeskDeleted)
{
    // The dialog lists "Privat"; another desk deletes it with its appointment before the user
    // clicks it and saves: a new appointment, a new series, or Tuesday's appointment moved there.
    // The dialog names the calendar and stays open with what was typed; the user saves into "Team".
    const struct {
        const char* name;
        bool series;
        // True opens the existing "Teambesprechung" instead of a new appointment.
        bool moved;
    } cases[] = {{"new appointment", false, false}, {"new series", true, false}, {"appointment moved", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has deleted "Privat" and its appointment; both are put back, so that the
        // dialog can list the calendar.
        if (count(S("SELECT COUNT(*) FROM tab_mitarbeiter_kalender WHERE Kalender_ID='KA00000002'")) == 0) {
            rows.calendar(S("KA00000002"), S("MA00000001"), S("Privat"), 0x0000A967);
            rows.termin(S("TM00000003"), S("KA00000002"), D("2024-06-12"), 720, 780, S("Arzt"));
        }
        frame->ExtRefresh()->trigger();
        for (const auto& [kalenderId, titel] : {std::pair{"KA00000001", "Team"}, std::pair{"KA00000002", "Privat"}}) {
            // A click toggles, so it is made only where the tick is missing. "Team" may still be
            // ticked from the case before.
            if (!frame->Tree()->Entry(S(kalenderId))->Checked)
                click(node("Arbeit, Anna", titel));
        }
        frame->LoadTermine();
        ASSERT_TRUE(shown().contains(S("12.06. Arzt")));
        dialogs.clear();
        const QString zahnarzt = S("SELECT COUNT(*) FROM tab_kalender_termine WHERE Kalender_ID='KA00000001' AND "
                                   "Bezeichnung='Zahnarzt'");
        // Earlier cases leave their own "Zahnarzt" behind, so the checks compare with the number
        // before this case and not with a fixed one.
        const int before = count(zahnarzt);
        const int seriesBefore = count(S("SELECT COUNT(*) FROM tab_termine_serien"));
        // Works on the dialog while it is really on the screen, which the clicks on list, box and
        // button need. The handler returns no result: the dialog closes by its own button.
        const auto up = WhenUp<TFORM_DLG_Termin>([&](TFORM_DLG_Termin& dialog) {
            // The dialog has filled its list by now, so "Privat" can still be clicked although its
            // row is gone from the database.
            runOtherDesk({S("delete-calendar"), S("KA00000002")});
            clickCalendar(dialog, S("Privat"));
            if (c.series)
                clickBox(dialog.CheckBox_Wiederholung());
            TypeInto(dialog.Edit_Bezeichnung(), S("Zahnarzt"));
            clickSave(dialog);
            EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Der Kalender „Privat“ wurde zwischenzeitlich an einem "
                                                              "anderen Arbeitsplatz gelöscht.\nBitte wählen Sie einen "
                                                              "anderen Kalender für den Termin.")});
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
            EXPECT_EQ(dialog.Edit_Bezeichnung()->text(), S("Zahnarzt"));
            // The refused save must not have reset the box; the second attempt relies on what was
            // entered for the first.
            EXPECT_EQ(dialog.CheckBox_Wiederholung()->isChecked(), c.series);
            // The second attempt changes nothing but the calendar, so it also shows that the
            // refusal left the dialog able to save.
            clickCalendar(dialog, S("Team"));
            clickSave(dialog);
        });
        if (c.moved)
            doubleClick(frame->ZorvDevScheduler_MA()->FindTermin(S("TM00000001"), 0));
        else
            frame->ToolButton_New()->click();
        EXPECT_FALSE(dialogs.wasShown(kTerminGoneText));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kalender_termine kt LEFT JOIN tab_mitarbeiter_kalender k "
                          "USING(Kalender_ID) WHERE k.Kalender_ID IS NULL")),
                  0)
            << "no appointment without its calendar";
        // The moved appointment adds one as well: it was "Teambesprechung" in "Team" and is now
        // called "Zahnarzt" there.
        EXPECT_EQ(count(zahnarzt), before + 1);
        // One series comes from the second case only; its refused first attempt must not have left
        // another.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_termine_serien")), seriesBefore + (c.series ? 1 : 0));
        if (c.moved) {
            EXPECT_EQ(db().scalar(S("SELECT CONCAT(Kalender_ID,' ',Bezeichnung) FROM tab_kalender_termine "
                                    "WHERE Termin_ID='TM00000001'"))
                          .toString(),
                      S("KA00000001 Zahnarzt"));
        }
        EXPECT_FALSE(shown().contains(S("12.06. Arzt"))) << "the view is read again";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    }
}

// The other desk splits the series while the dialog is open on Tuesday. Both ways of changing the
// series would rewrite everything from Tuesday on, the new part from Thursday included, so the
// save has to notice the split and give up.
TEST_F(CalendarFrameTest, AStaleChangeOfTheSeriesLeavesAnotherDesksNewerOneAlone)
{
    // Daily from Monday 10.06. at 07:00. The user opens Tuesday's occurrence; meanwhile another desk
    // changes the series from Thursday on. The user's "Serie ändern" from Tuesday, or the repetition
    // switched off, would replace that change unseen.
    const struct {
        const char* name;
        // True unticks the repetition in the dialog; false chooses the whole series when the
        // question comes.
        bool repetitionOff;
    } cases[] = {{"Serie ändern", false}, {"repetition switched off", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes by series number, because the other desk's part has an ID the test does not
        // know. The inner join is enough, as every row wanted has a series entry.
        db().execute(S("DELETE tt, kt, ts FROM tab_termine tt JOIN tab_kalender_termine kt USING(Termin_ID) JOIN "
                       "tab_termine_serien ts USING(Termin_ID) WHERE ts.Serien_ID='ST00000002'"));
        rows.series(S("TM00000007"), S("ST00000002"), S("KA00000001"), 1, D("2024-06-10"), 420, 450, {},
                    S("Rufbereitschaft"));
        frame->LoadTermine();
        if (!frame->Tree()->Entry(S("KA00000001"))->Checked)
            click(node("Arbeit, Anna", "Team"));
        // Position 0 is Monday, so position 1 is Tuesday, 11.06.
        TZorvDevSchedulerItem* item = frame->ZorvDevScheduler_MA()->FindTermin(S("TM00000007"), 1);
        ASSERT_TRUE(item);
        dialogs.clear();
        // The two ways raise different questions, so each queues its own pair of answers, in the
        // order in which they are asked.
        if (c.repetitionOff)
            dialogs.answer(DlgButton::Ok).answer(DlgButton::Yes); // both warnings
        else
            dialogs.answer(DlgButton::No).answer(DlgButton::Yes); // "Serie ändern" and its warning
        const auto up = WhenUp<TFORM_DLG_Termin>([&](TFORM_DLG_Termin& dialog) {
            // Position 3 counted from Monday is Thursday, 13.06.; from there on the series runs at
            // 09:00 under the new title.
            runOtherDesk({S("change-series"), S("ST00000002"), S("TM00000007"), S("3"), S("2024-06-13"), S("09:00"),
                          S("Rufbereitschaft neu")});
            TypeInto(dialog.Edit_Bezeichnung(), S("Rufbereitschaft alt"));
            if (c.repetitionOff)
                clickBox(dialog.CheckBox_Wiederholung());
            clickSave(dialog);
        });
        doubleClick(item);
        EXPECT_TRUE(dialogs.wasShown(kTerminGoneText));
        // The questions were all asked and agreed to, so it is the check when saving that stops
        // the change and not a cancelled question.
        EXPECT_TRUE(dialogs.allAnswersUsed());
        if (c.repetitionOff)
            EXPECT_TRUE(dialogs.wasShown(S("Sind Sie sicher, das die gesamte Serie gelöscht werden soll?")));
        // Lists the parts of the series in order of their start. The first now ends on 12.06. and
        // the second is open; "Rufbereitschaft alt", typed by the user, appears in neither.
        EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(CONCAT(ts.GueltigAb,'/',IFNULL(ts.GueltigBis,'offen'),' ',"
                                "kt.Bezeichnung) ORDER BY ts.GueltigAb SEPARATOR ', ') FROM tab_termine_serien ts "
                                "JOIN tab_kalender_termine kt USING(Termin_ID) WHERE ts.Serien_ID='ST00000002'"))
                      .toString(),
                  S("2024-06-10/2024-06-12 Rufbereitschaft, 2024-06-13/offen Rufbereitschaft neu"))
            << "the other desk's change stays";
        // Monday to Wednesday come from the first part, Thursday to Sunday from the other desk's,
        // all in the week shown.
        EXPECT_EQ(shown().filter(S("Rufbereitschaft")),
                  (QStringList{S("10.06. Rufbereitschaft"), S("11.06. Rufbereitschaft"), S("12.06. Rufbereitschaft"),
                               S("13.06. Rufbereitschaft neu"), S("14.06. Rufbereitschaft neu"),
                               S("15.06. Rufbereitschaft neu"), S("16.06. Rufbereitschaft neu")}))
            << "the view is read again";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    }
}

} // namespace
