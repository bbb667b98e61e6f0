// The staff tasks: the period rule as a table, the list on the real server with the main
// window's controls.
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "data/session/login_check.h"
#include "shell/frames/frame_manager.h"
#include "shell/navigation/customer_remarks.h"
#include "staff/tasks/staff_tasks_frame.h"
#include "staff/tasks/staff_tasks_rules.h"
#include "staff/tasks/staff_tasks_sql.h"
#include "staff_test_support.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/shell/test_main_window.h"
#include "support/text.h"

namespace {

// Shows how a period number becomes a range of due dates. Period 0 takes the day chosen in the
// calendar, the others count from today: 15.06. plus 7 days gives 22.06. for period 2, plus 14
// gives 29.06. for period 3, and plus 31 gives 16.07. for period 4.
TEST(StaffTaskPeriods, GiveTheDueDates)
{
    const QDate today = D("2024-06-15");
    const QDate chosen = D("2024-06-20");
    // Overdue moves only the start, back to 30.12.1899, and leaves the end alone. Period 5 still
    // returns today as both ends, so callers must look at the unrestricted flag before they use
    // the dates.
    const struct {
        int period;
        bool overdue;
        const char* from;
        const char* to;
        bool unrestricted;
    } cases[] = {
        {0, false, "2024-06-20", "2024-06-20", false}, {0, true, "1899-12-30", "2024-06-20", false},
        {1, false, "2024-06-15", "2024-06-15", false}, {1, true, "1899-12-30", "2024-06-15", false},
        {2, false, "2024-06-15", "2024-06-22", false}, {3, false, "2024-06-15", "2024-06-29", false},
        {4, true, "1899-12-30", "2024-07-16", false},  {5, false, "2024-06-15", "2024-06-15", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TaskPeriodTexts().value(c.period).toStdString() + (c.overdue ? " überfällig" : ""));
        const TaskDateRange range = TaskPeriodRange(c.period, today, chosen, c.overdue);
        EXPECT_EQ(range.from, D(c.from));
        EXPECT_EQ(range.to, D(c.to));
        EXPECT_EQ(range.unrestricted, c.unrestricted);
    }
    EXPECT_EQ(TaskPeriodTexts().value(kTaskPeriodUnrestricted), S("ohne zeitliche Beschränkung"));
}

// The remarks dialog as the tasks see it: it records whom it was opened for and marks that remark
// done, as a user closing the dialog might.
class DoneMarkingRemarks : public CustomerRemarksService {
public:
    // Keeps a reference, so the connection has to outlive the service.
    explicit DoneMarkingRemarks(DbConnection& db) : m_db(db) {}
    QStringList shown;
    bool ShowKundenBemerkungen(const QString&, int, bool, QWidget*) override { return false; }
    bool ShowKundenBemerkungenEx(const QString&, int, int, bool&, QWidget*) override { return false; }
    bool ShowKundenBemerkung(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum,
                             QWidget*) override
    {
        // Joins customer, location, author and ISO time with blanks, so that a test can compare
        // the complete key of the opened remark with one string.
        shown << S("%1 %2 %3 %4").arg(kundenId).arg(standort).arg(erfasserId).arg(erfassDatum.toString(Qt::ISODate));
        // These four columns identify a remark. The update goes straight to the table, past the
        // list's dataset, so the task disappears from the list only when the list is read again.
        m_db.execute(S("UPDATE tab_kunden_bemerkungen SET Erledigt = 1 WHERE Kunden_ID = ? AND Standort_ID = ? AND "
                       "Erfasser_ID = ? AND Erfass_Datum = ?"),
                     {kundenId, standort, erfasserId, erfassDatum});
        return true;
    }

private:
    DbConnection& m_db;
};

// Adds customers and task controls to the staff fixture. Tests write remarks with task(), open the
// frame, change the window's controls and compare the texts that remarks() collects.
class StaffTasksTest : public StaffFramesTest {
protected:
    void SetUp() override
    {
        StaffFramesTest::SetUp();
        // The controls must exist before open(), because the frame fills the period list and reads
        // its filters from them.
        window.addTaskControls();
        const Rows rows(db());
        // KN00000001 is used for three different people, Müller, Weber at location 2 and Ost at
        // location 3, so a lookup by customer id without the location would show the wrong name.
        rows.customer("KN00000001", "Anna", "Müller").salutation(2).insert();
        rows.customer("KN00000002", "Peter", "Schmidt").salutation(1).insert();
        rows.customer("KN00000001", "Maria", "Weber").at(2).salutation(2).insert();
        rows.customer("KN00000001", "Otto", "Ost").at(3).salutation(1).insert();
    }
    void TearDown() override
    {
        // The service a test installs is a local object and is already gone when this runs, so the
        // global pointer must not be left for the next test.
        SetCustomerRemarksService(nullptr);
        StaffFramesTest::TearDown();
    }
    // A remark written at 08:00 plus `minute` on 01.06.2024.
    void task(const char* kunde, int standort, int minute, const char* text, const char* due, int erledigt = 0,
              int gruppe = 0, int zustaendig = 7)
    {
        // The author is 2 for each remark, so the minute keeps two remarks of one customer at one
        // location apart. With a nonzero gruppe the number in zustaendig means a group instead of
        // a user.
        Rows(db())
            .remark(kunde, 2, QDateTime(D("2024-06-01"), QTime(8, minute)))
            .at(standort)
            .text(text)
            .due(due)
            .done(erledigt)
            .assignedTo(zustaendig, gruppe != 0)
            .insert();
    }
    // Triggers the refresh after opening, so callers get a frame whose list has been read with the
    // current controls.
    TFRAME_MA_Aufgaben* open()
    {
        TFRAME_MA_Aufgaben* frame = nullptr;
        EXPECT_TRUE(manager.OpenFrame(frame, S("FRAME_MA_Aufgaben"), nullptr, true));
        frame->ExtRefresh()->trigger();
        return frame;
    }
    // Walks the dataset to its end, so the current row is lost and a test must call first() or
    // locate() before it reads fields. The sort makes comparisons independent of the list's order;
    // it puts capitals before small letters, which is why "Kollege" is expected before "erledigt".
    static QStringList remarks(TFRAME_MA_Aufgaben* frame)
    {
        QStringList list;
        Dataset& d = frame->ADOQuery_Aufgaben();
        for (d.first(); !d.eof(); d.next())
            list << d.fieldByName(S("Bemerkung")).asString();
        list.sort();
        return list;
    }
};

TEST_F(StaffTasksTest, TheMainWindowsControlsChooseTheTasks)
{
    // Today is 15.06.2024.
    task("KN00000001", 1, 1, "heute", "2024-06-15");
    task("KN00000002", 1, 2, "gestern", "2024-06-14");
    // Erledigt is 2 here and the task still counts as open, while the value 1 below hides a task
    // until done ones are asked for.
    task("KN00000001", 2, 3, "intern heute Nord", "2024-06-15", 2);
    task("KN00000001", 1, 4, "morgen", "2024-06-16");
    task("KN00000001", 1, 5, "erledigt", "2024-06-15", 1);
    // The group has the same number as the user, 7. The task must still stay out of the user's own
    // tasks, so the filter cannot go by the number alone.
    task("KN00000002", 1, 6, "Gruppe", "2024-06-15", 0, 1, 7);
    task("KN00000002", 1, 7, "Kollege", "2024-06-15", 0, 0, 8);
    // Location 3 is not among the user's locations 1 and 2, so this task stays hidden until the
    // location list is changed at the end.
    task("KN00000001", 3, 8, "fremder Standort", "2024-06-15");
    task("KN00000002", 1, 9, "ohne Termin", nullptr);

    auto* frame = open();
    // The list fills the main window's period list and starts on today.
    EXPECT_EQ(window.taskPeriod->count(), 6);
    EXPECT_EQ(window.taskPeriod->currentText(), S("am heutigen Tag"));
    EXPECT_EQ(window.taskCalendar->selectedDate(), D("2024-06-15"));
    EXPECT_EQ(remarks(frame), (QStringList{S("gestern"), S("heute"), S("intern heute Nord")}));
    // The earliest due date comes first, so the first row is "gestern" of 14.06., which belongs to
    // Schmidt.
    frame->ADOQuery_Aufgaben().first();
    EXPECT_EQ(frame->ADOQuery_Aufgaben().fieldByName(S("Kunde")).asString(), S("Schmidt, Peter"));

    // Period 2 without overdue tasks covers 15.06. to 22.06.: "morgen" comes in and "gestern"
    // drops out.
    window.taskPeriod->setCurrentIndex(2);
    window.taskOverdue->setChecked(false);
    frame->LoadList();
    EXPECT_EQ(remarks(frame), (QStringList{S("heute"), S("intern heute Nord"), S("morgen")}));

    // Without a time limit the unchecked overdue box no longer matters: "gestern" is back, and the
    // task without a due date appears for the first time.
    window.taskPeriod->setCurrentIndex(kTaskPeriodUnrestricted);
    frame->LoadList();
    EXPECT_EQ(remarks(frame),
              (QStringList{S("gestern"), S("heute"), S("intern heute Nord"), S("morgen"), S("ohne Termin")}));

    // Group tasks and the colleagues' ones only without "nur eigene Aufgaben anzeigen"; done ones on request.
    window.taskOwn->setChecked(false);
    window.taskDone->setChecked(true);
    frame->LoadList();
    EXPECT_EQ(remarks(frame), (QStringList{S("Gruppe"), S("Kollege"), S("erledigt"), S("gestern"), S("heute"),
                                           S("intern heute Nord"), S("morgen"), S("ohne Termin")}));

    // The search, by the chosen field.
    frame->Edit_Suchen()->setText(S("schmidt"));
    // The new field takes effect without a call to LoadList. "schmidt" finds "Schmidt, Peter"
    // regardless of case and so all four of his tasks, but none of the remark texts contains it.
    frame->ComboBox_Suchfeld()->setCurrentIndex(static_cast<int>(TaskSearchField::Kunde));
    EXPECT_EQ(remarks(frame), (QStringList{S("Gruppe"), S("Kollege"), S("gestern"), S("ohne Termin")}));
    frame->ComboBox_Suchfeld()->setCurrentIndex(static_cast<int>(TaskSearchField::Bemerkung));
    EXPECT_TRUE(remarks(frame).isEmpty());
    // A backslash is searched as it was typed.
    task("KN00000001", 1, 10, "Ablage C:\\", "2024-06-15");
    frame->Edit_Suchen()->setText(S("c:\\"));
    frame->LoadList();
    EXPECT_EQ(remarks(frame), QStringList{S("Ablage C:\\")});

    // A user without locations sees nothing.
    frame->Edit_Suchen()->clear();
    // An empty list must mean no location at all rather than no restriction; the entry "-1" below
    // is what opens all locations, including 3.
    user.StandortListe.clear();
    frame->LoadList();
    EXPECT_TRUE(remarks(frame).isEmpty());
    user.StandortListe = QStringList{S("-1")};
    frame->LoadList();
    EXPECT_TRUE(remarks(frame).contains(S("fremder Standort")));
}

// The list is read anew on each refresh, so the selection has to be found again by the task's key
// and not by its row number.
TEST_F(StaffTasksTest, TheSameTaskStaysSelected)
{
    task("KN00000001", 1, 1, "erste", "2024-06-13");
    task("KN00000002", 1, 2, "zweite", "2024-06-14");
    // Has the same minute and author as "zweite" and differs from it in customer and location, so
    // the time alone cannot identify the row.
    task("KN00000001", 2, 2, "dritte", "2024-06-15");
    auto* frame = open();
    Dataset& list = frame->ADOQuery_Aufgaben();
    ASSERT_EQ(list.recordCount(), 3);
    ASSERT_TRUE(list.locate(S("Bemerkung"), S("dritte")));
    // A task due earlier comes first; the selection stays on the task of the four keys.
    task("KN00000002", 1, 3, "neu", "2024-06-01");
    // "neu" is due on 01.06. and moves "dritte" from the third row to the fourth. A selection kept
    // by row number would now be on "zweite".
    frame->ExtRefresh()->trigger();
    EXPECT_EQ(list.recordCount(), 4);
    EXPECT_EQ(list.fieldByName(S("Bemerkung")).asString(), S("dritte"));
    EXPECT_EQ(list.fieldByName(S("Standort")).asString(), S("Nord"));

    // The remarks dialog opens on the task's remark; done there, it leaves the list.
    EXPECT_FALSE(frame->Action_Bemerkungen()->isEnabled()) << "no remarks dialog installed";
    DoneMarkingRemarks service(db());
    // Installing the service does not enable the action by itself here; the LoadList that follows
    // lets the frame notice it.
    SetCustomerRemarksService(&service);
    frame->LoadList();
    ASSERT_TRUE(frame->Action_Bemerkungen()->isEnabled());
    frame->Action_Bemerkungen()->trigger();
    EXPECT_EQ(service.shown, QStringList{S("KN00000001 2 2 2024-06-01T08:02:00")});
    // The list went from four rows to three without a LoadList in the test, so the action itself
    // reads the list again after the dialog.
    EXPECT_EQ(list.recordCount(), 3);
    EXPECT_NE(list.fieldByName(S("Bemerkung")).asString(), S("dritte"));

    frame->Action_Kundendaten()->trigger();
    // The ids are read from the row that is current now, because the selected task has just left
    // the list.
    EXPECT_TRUE(window.calls.contains(S("ShowKundeWithVerordnung %1 %2 ")
                                          .arg(list.fieldByName(S("Kunden_ID")).asString())
                                          .arg(list.fieldByName(S("Standort_ID")).asInteger())));
    // Each time the list is shown, the main window shows its task controls.
    const int shown = window.workplaceTasksShown;
    frame->FrameShown();
    EXPECT_EQ(window.workplaceTasksShown, shown + 1);
}

} // namespace
