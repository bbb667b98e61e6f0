/*
 * Drives the course assignment dialog against stored courses, series and a single date, and checks
 * what it lists, refuses and writes. Each test starts from the fixture's master data and adds its
 * own assignments before open() loads the dialog, which reads them from the database. selectDate()
 * puts the cursor of the date list on the date that NewAssignment() then takes. Results are read
 * twice over: listed() gives the dialog's view with the effective end, stored() the table as
 * written. Message boxes are recorded in dialogs, which is cleared between steps and given its
 * answers in advance. Today() is Wednesday 11 June 2025.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "attendance/attendance_library.h"
#include "attendance/courses/course_assignment_dialog.h"
#include "components/grid/db_grid.h"
#include "course_test_support.h"
#include "customers/interfaces/course_assignment.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Holds the master data and the readers shared by the tests. The expected weekdays, free places
// and end dates below all follow from the rows stored in SetUp, so a change there shifts the
// expectations of several tests.
class CourseAssignmentDialog : public CourseScreenTest {
protected:
    void SetUp() override
    {
        CourseScreenTest::SetUp();
        storeMasterData();
        // Wednesdays until 31 July and open-ended, Fridays (another course, ends 30 June), a daily
        // series, a single date on Thursday 12 June.
        const Rows rows(db());
        // Only two places, so that a single assignment shows in the free places of the date list.
        rows.course("KL00000001", "Rücken", "2025-01-01").places(2).insert();
        rows.course("KL00000002", "Wasser", "2025-01-01").until("2025-06-30").places(10).insert();
        rows.course("KL00000003", "Frühsport", "2025-01-01").places(10).insert();
        // Times are minutes since midnight: 1020 to 1065 is 17:00 to 17:45. The weekday comes from
        // the start date; 1 January 2025 was a Wednesday.
        rows.series("TM00000001", "KL00000001", "2025-01-01").until("2025-07-31").times(1020, 1065).insert();
        rows.series("TM00000002", "KL00000002", "2025-01-03").times(480, 540).insert();
        rows.series("TM00000003", "KL00000003", "2025-01-01").times(420, 450).interval(1).insert();
        rows.series("TM00000004", "KL00000001", "2025-01-08").times(600, 645).insert();
        rows.courseDate("KT00000001", "KL00000001", "2025-06-12", 600, 660).insert();
        // The prescription RR00000002 ends on 30 June.
        exec(S("UPDATE tab_rezepte SET GueltigBis = '2025-06-30' WHERE Rezept_ID = 'RR00000002'"));
        // The tests start as an ordinary user who may delete assignments; the deletion test takes
        // the two rights apart from here.
        window->user.IstAdmin = false;
        window->user.LoeschKurszuordnungen = true;
    }

    // Uses EXPECT because ASSERT needs a function returning void. The dialog is therefore returned
    // even if loading failed, with the failure already recorded.
    std::unique_ptr<TFORM_DLG_KURSZUWEISUNG> open(const char* rkv = "RR00000001", const char* kind = "1")
    {
        auto dialog = std::make_unique<TFORM_DLG_KURSZUWEISUNG>();
        EXPECT_TRUE(dialog->LoadRKV(S(rkv), S("KN00000001"), S("1"), S(kind)));
        return dialog;
    }
    // Leaves the cursor on the matching date, which is the point of the call: NewAssignment()
    // works on the current row. Series and day must both match. Without a match the cursor has run
    // to the end and the result is false, so callers assert it.
    static bool selectDate(TFORM_DLG_KURSZUWEISUNG& dialog, const char* serienId, const QDate& day)
    {
        Dataset& dates = dialog.ADOQuery_Kurstermine();
        for (dates.first(); !dates.eof(); dates.next()) {
            if (dates.fieldByName(S("Serien_ID")).asString() == S(serienId) &&
                dates.fieldByName(S("Beginn")).asDateTime().date() == day)
                return true;
        }
        return false;
    }
    // Reads by row index instead of stepping the cursor, because the edit dataset follows the
    // current row of this list. A row looks like "RR00000001/TM00000002 03.01.-30.06. KU Fr
    // 08:00"; the years are left out.
    static QStringList listed(const TFORM_DLG_KURSZUWEISUNG& dialog)
    {
        QStringList rows;
        Dataset& list = dialog.ADOQuery_Kurszuordnungen();
        for (int i = 0; i < list.recordCount(); ++i) {
            const auto v = [&](const char* f) { return list.rowValue(i, list.fieldByName(S(f))); };
            rows << v("RKV_ID").toString() + u'/' + v("Serien_ID").toString() + u' ' +
                        v("GueltigAb").toDate().toString(S("dd.MM.")) + u'-' +
                        v("GueltigBis").toDate().toString(S("dd.MM.")) + u' ' + v("TED").toString() + u' ' +
                        v("Tag").toString() + u' ' + list.fieldByName(S("Uhrzeit")).displayTextOf(v("Uhrzeit"));
        }
        return rows;
    }
    // Reads the table past the dialog, so the end is the one written and not the effective one. A
    // missing end leaves the text after the last dash empty, as in "2025-06-13-". The sort order
    // makes the result comparable as a list.
    QStringList stored()
    {
        const SqlRows rows = db().select(S("SELECT RKV_ID, Serien_ID, GueltigAb, GueltigBis FROM tab_kurse_zuordnungen "
                                           "ORDER BY RKV_ID, Serien_ID, GueltigAb"));
        QStringList list;
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            list << rows.value(i, S("RKV_ID")).toString() + u'/' + rows.value(i, S("Serien_ID")).toString() + u' ' +
                        rows.value(i, S("GueltigAb")).toDate().toString(Qt::ISODate) + u'-' +
                        rows.value(i, S("GueltigBis")).toDate().toString(Qt::ISODate);
        }
        return list;
    }
};

// The end listed for an assignment is the earliest of those that limit it, and TED names which one
// won: VT the contract, VO the prescription, KU the course, and KI, in a later test, the series.
// RR00000002 in TM00000001 could run until 31 July with the series, but its prescription ends on
// 30 June, so it shows 30.06. and VO.
TEST_F(CourseAssignmentDialog, TheWeekAndTheCustomersAssignmentsWithTheirRealEnd)
{
    const Rows rows(db());
    rows.assignment("RR00000002", "TM00000001", "2025-03-05").insert();               // the prescription ends first
    rows.assignment("RR00000001", "TM00000002", "2025-01-03").insert();               // the course ends first
    rows.assignment("VG00000003", "TM00000003", "2025-02-01").insert();               // the contract ends first
    rows.assignment("RR00000001", "TM00000001", "2025-01-01", "2025-02-26").insert(); // ended: only with the past
    rows.assignment("RR00000001", "TM00000001", "2025-03-01").at(2).insert();         // another location
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), S("Kurszuordnung(en) - Müller Anna"));
    EXPECT_EQ(dialog->findChild<QLabel*>(S("Label_Kursdurchfuehrungen"))->text(),
              S("Kursdurchführungen in der ausgewählter Kalenderwoche"));

    // The week of 11 June: the Wednesday and Friday series, the single date valid on its own day;
    // no daily series. "Von" and "Bis" as the grid shows them.
    const QAbstractItemModel* shown = dialog->findChild<TZorvDevDbGrid*>(S("DBGrid_Kurstermine"))->model();
    // Finds the column by its title and reads the text the grid displays, not the field's value. A
    // missing title comes back as text, so the comparison fails with the title in its message.
    const auto cell = [shown](int row, const QString& title) -> QString {
        for (int c = 0; c < shown->columnCount(); ++c) {
            if (shown->headerData(c, Qt::Horizontal).toString() == title)
                return shown->index(row, c).data().toString();
        }
        return S("no column ") + title;
    };
    QStringList dates;
    Dataset& d = dialog->ADOQuery_Kurstermine();
    for (d.first(); !d.eof(); d.next()) {
        // recNo() counts from 1 and the rows of the grid's model from 0, hence the minus one
        // below.
        dates << d.fieldByName(S("Tag")).asString() + u' ' + d.fieldByName(S("Uhrzeit")).displayText() + u' ' +
                     d.fieldByName(S("Serien_ID")).asString() + u' ' + d.fieldByName(S("AFP")).asString() + u' ' +
                     cell(d.recNo() - 1, S("Von")) + u'-' + cell(d.recNo() - 1, S("Bis"));
    }
    // AFP is the course's places less the assignments current in that series: Wasser has 10 and
    // one assignment, so 9. TM00000001 has 2 and shows 1, because only RR00000002 counts; the
    // assignment ended in February and the one at location 2 take no place. TM00000004 belongs to
    // the same course but has no assignment and keeps 2.
    EXPECT_EQ(dates,
              QStringList({S("Mi 10:00 TM00000004 2 08.01.2025-"), S("Mi 17:00 TM00000001 1 01.01.2025-31.07.2025"),
                           S("Do 10:00 KT00000001 2 12.06.2025-12.06.2025"),
                           S("Fr 08:00 TM00000002 9 03.01.2025-30.06.2025")}));

    // Monday first, then by time.
    EXPECT_EQ(listed(*dialog), QStringList({S("VG00000003/TM00000003 01.02.-31.01. VT Mi 07:00"),
                                            S("RR00000002/TM00000001 05.03.-30.06. VO Mi 17:00"),
                                            S("RR00000001/TM00000002 03.01.-30.06. KU Fr 08:00")}));
    dialog->SetShowPast(true);
    // The assignment ended in February joins the three; the one at location 2 stays out even now.
    EXPECT_EQ(listed(*dialog).size(), 4);

    // The search narrows the dates by name; quotes are taken as they are.
    dialog->SetSearchText(S("wass"));
    // Only the Friday series of Wasser is left, so upper and lower case make no difference.
    EXPECT_EQ(d.recordCount(), 1);
    dialog->SetSearchText(S("Rü'cken"));
    EXPECT_EQ(d.recordCount(), 0);
    dialog->SetSearchText(S(" "));
    // A search text of blanks alone counts as no search, and all four dates return.
    EXPECT_EQ(d.recordCount(), 4);
}

TEST_F(CourseAssignmentDialog, OverlapsAreFoundInTheListAndInTheDatabase)
{
    // Without any end the open-ended assignment's period is open: the prescription runs open-ended
    // here, and the Wednesday series and its course too.
    exec(S("UPDATE tab_rezepte SET GueltigBis = NULL WHERE Rezept_ID = 'RR00000001' AND StandortID = 1"));
    const QDate wednesday = Today(); // 11 June
    const struct {
        const char* name;
        // the customer's assignment to the open-ended Wednesday series
        const char* rkv;
        const char* from;
        // nullptr stores no end, which leaves the assignment open-ended.
        const char* to;
        QDate day;
        // 1 is the message alone, 2 the message with the added hint that the conflicting
        // assignment is hidden as past.
        int lines; // 0: no conflict
    } cases[] = {
        {"open-ended, started after the day", "RR00000001", "2025-06-18", nullptr, wednesday, 0},
        {"open-ended, started on the day", "RR00000001", "2025-06-11", nullptr, wednesday, 1},
        {"another prescription of the customer", "RR00000002", "2025-06-04", nullptr, wednesday, 1},
        {"ended the day before", "RR00000001", "2025-01-01", "2025-06-10", wednesday, 0},
        {"ended yesterday, hidden, the week before", "RR00000001", "2025-01-01", "2025-06-10", QDate(2025, 6, 4), 2},
        {"ends on the day", "RR00000001", "2025-06-01", "2025-06-11", wednesday, 1},
    };
    // The day is held against the stored period with both ends included: 11 June conflicts with a
    // period that starts or ends on that day, but not with one that ended on the 10th or starts on
    // the 18th. The conflict belongs to the customer, so an assignment through RR00000002 counts
    // although the dialog was opened for RR00000001. In the hidden case 4 June lies within a
    // period that ended on 10 June; the list leaves it out, so only the database can show it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the table to itself, or the row of the case before would cause the
        // conflict.
        truncate({S("tab_kurse_zuordnungen")});
        Rows(db()).assignment(c.rkv, "TM00000004", c.from, c.to).insert();
        const auto dialog = open();
        dialog->SetWeek(c.day);
        ASSERT_TRUE(selectDate(*dialog, "TM00000004", c.day));
        // Drops what was recorded so far, so that the messages checked below come from
        // CheckOverlap() alone.
        dialogs->clear();
        EXPECT_EQ(dialog->CheckOverlap(c.day, S("TM00000004")), c.lines > 0);
        if (c.lines == 0) {
            EXPECT_TRUE(dialogs->shown().empty());
            continue;
        }
        // Asserted, because front() on an empty list is undefined.
        ASSERT_EQ(dialogs->shown().size(), 1u);
        const QString text = dialogs->shown().front().text;
        EXPECT_TRUE(text.startsWith(S("Der Kunde ist bereits diesem Kurs\n\rim ausgewählten Zeitraum zugewiesen...")));
        EXPECT_EQ(text.contains(S("Um die Zuweisung(en) zu sehen, aktiviern Sie\n\r\"auch Zuordnungen aus der "
                                  "Vergangenheit anzeigen\"")),
                  c.lines == 2);
        // A conflict stops the new assignment before anything is added.
        dialogs->clear();
        EXPECT_FALSE(dialog->NewAssignment());
        EXPECT_EQ(dialog->ClientDataSet_Kurszuordnung().state(), DatasetState::Browse);
    }
}

TEST_F(CourseAssignmentDialog, ANewAssignmentIsWrittenWithItsEnd)
{
    const auto dialog = open();
    // No dates: nothing to assign.
    dialog->SetWeek(QDate(2024, 1, 1));
    // The courses and series all start in 2025, so the first week of 2024 has no dates.
    EXPECT_FALSE(dialog->NewAssignment());
    EXPECT_TRUE(dialogs->wasShown(S("Keine Kurse für Zuweisung verfügbar!")));
    // A single date is no series.
    dialog->SetWeek(Today());
    ASSERT_TRUE(selectDate(*dialog, "KT00000001", QDate(2025, 6, 12)));
    EXPECT_FALSE(dialog->NewAssignment());

    ASSERT_TRUE(selectDate(*dialog, "TM00000001", Today()));
    ASSERT_TRUE(dialog->NewAssignment());
    Dataset& edit = dialog->ClientDataSet_Kurszuordnung();
    EXPECT_EQ(edit.state(), DatasetState::Insert);
    // The start is the day of the selected date, and the course name comes from the same row.
    EXPECT_EQ(edit.fieldByName(S("GueltigAb")).asDate(), Today());
    EXPECT_EQ(edit.fieldByName(S("Bezeichnung")).asString(), S("Rücken"));
    // While a period is being edited the list cannot be left.
    auto* grid = dialog->findChild<TZorvDevDbGrid*>(S("DBGrid_Kurszuordnungen"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(S("CheckBox_Vergangenheit"))->isEnabled());

    // An end before the start is refused with nothing written.
    edit.fieldByName(S("GueltigBis")).setValue(QDate(2025, 6, 1));
    // A refused save leaves the new assignment open: the lines below correct only the end and save
    // again, without another NewAssignment().
    EXPECT_FALSE(dialog->SaveAssignment());
    EXPECT_TRUE(stored().isEmpty());
    edit.fieldByName(S("GueltigBis")).setValue(QDate(2025, 9, 30));
    ASSERT_TRUE(dialog->SaveAssignment());
    // The table keeps the end as entered, 30 September, even though the list below shows an
    // earlier one.
    EXPECT_EQ(stored(), QStringList({S("RR00000001/TM00000001 2025-06-11-2025-09-30")}));
    // The series ends on 31 July, before the assignment's own end: the "bis:" picker says so.
    EXPECT_EQ(listed(*dialog), QStringList({S("RR00000001/TM00000001 11.06.-31.07. KI Mi 17:00")}));
    EXPECT_TRUE(dialog->EndMarked());
    EXPECT_TRUE(grid->isEnabled());
}

// After "Neue Kurszuordnung" the date the user clicks in the list is the one assigned; a date that
// cannot be assigned gives the new assignment up, and nothing is written.
TEST_F(CourseAssignmentDialog, ANewAssignmentTakesTheDateClickedAfterwards)
{
    // Each case begins a new assignment on TM00000001 and then clicks another date. The start
    // moves along: TM00000002 runs on Fridays, so the expected start is 13 June and not Wednesday
    // the 11th.
    const struct {
        const char* clicked;
        const char* stored; // nullptr: nothing
        const char* message;
    } cases[] = {
        {"TM00000002", "RR00000001/TM00000002 2025-06-13-", nullptr},
        {"KT00000001", nullptr, "Einem Einzeltermin kann keine Kurszuordnung zugewiesen werden!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        exec(S("DELETE FROM tab_kurse_zuordnungen"));
        dialogs->clear();
        const auto dialog = open();
        dialog->resize(1000, 700);
        dialog->show();
        // The clicks below need a window on screen, whose grid has been laid out and can tell
        // where its cells are.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        auto* grid = dialog->findChild<TZorvDevDbGrid*>(S("DBGrid_Kurstermine"));
        const Dataset& dates = dialog->ADOQuery_Kurstermine();
        // Looks the row up by series number, so the order of the list does not matter, and clicks
        // on the viewport, which is where an item view takes its mouse events. A missing date is
        // recorded as a failure, but the test goes on.
        const auto clickDate = [&](const char* serienId) {
            for (int row = 0; row < dates.recordCount(); ++row) {
                if (dates.rowValue(row, dates.fieldByName(S("Serien_ID"))).toString() == S(serienId)) {
                    const QRect cell = grid->visualRect(grid->model()->index(row, 3));
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                    return;
                }
            }
            ADD_FAILURE() << "no date of " << serienId;
        };
        // The first date has to be assignable, or the button would not begin an assignment for the
        // second click to change.
        clickDate("TM00000001");
        QTest::mouseClick(dialog->findChild<QPushButton*>(S("Button_Neu")), Qt::LeftButton);
        ASSERT_EQ(dialog->ClientDataSet_Kurszuordnung().state(), DatasetState::Insert);
        clickDate(c.clicked);
        // The cursor follows the click even when the date is refused.
        EXPECT_EQ(dates.fieldByName(S("Serien_ID")).asString(), S(c.clicked)) << "highlighted";
        auto* uebernehmen = dialog->findChild<QPushButton*>(S("Button_Uebernehmen"));
        EXPECT_EQ(uebernehmen->isEnabled(), c.stored != nullptr);
        // Clicked in both cases: a disabled button ignores it, which shows that no assignment can
        // be written after the refusal.
        QTest::mouseClick(uebernehmen, Qt::LeftButton);
        EXPECT_EQ(stored(), c.stored ? QStringList{S(c.stored)} : QStringList{});
        // Compares the whole list of messages, so an extra one would fail as well.
        EXPECT_EQ(dialogs->texts(), c.message ? std::vector<QString>{S(c.message)} : std::vector<QString>{});
    }
}

// Both periods have the same prescription and series and differ only in their dates. When the
// start itself is edited, saving has to find the row by the start it had before, 1 January, and
// must leave the period from 2 April alone.
TEST_F(CourseAssignmentDialog, AnEditedPeriodIsFoundByItsFormerStart)
{
    Rows(db()).assignment("RR00000001", "TM00000001", "2025-01-01", "2025-03-26").insert();
    Rows(db()).assignment("RR00000001", "TM00000001", "2025-04-02").insert();
    const auto dialog = open();
    // The first period ended on 26 March, so without the past it would not be in the list.
    dialog->SetShowPast(true);
    Dataset& list = dialog->ADOQuery_Kurszuordnungen();
    // Moving the cursor of the list is enough to bring that period into the edit dataset.
    ASSERT_TRUE(list.locate(S("GueltigAb"), QDate(2025, 1, 1)));
    Dataset& edit = dialog->ClientDataSet_Kurszuordnung();
    EXPECT_EQ(edit.fieldByName(S("GueltigAb")).asDate(), QDate(2025, 1, 1));
    edit.edit();
    edit.fieldByName(S("GueltigAb")).setValue(QDate(2025, 1, 8));
    edit.fieldByName(S("GueltigBis")).setValue(QDate(2025, 3, 19));
    ASSERT_TRUE(dialog->SaveAssignment());
    EXPECT_EQ(stored(),
              QStringList({S("RR00000001/TM00000001 2025-01-08-2025-03-19"), S("RR00000001/TM00000001 2025-04-02-")}));
}

TEST_F(CourseAssignmentDialog, CtrlDelDeletesOnePeriodWithTheRightOnly)
{
    Rows(db()).assignment("RR00000001", "TM00000001", "2025-01-01", "2025-03-26").insert();
    Rows(db()).assignment("RR00000001", "TM00000001", "2025-04-02").insert();
    const auto dialog = open();
    dialog->SetShowPast(true);
    auto* grid = dialog->findChild<TZorvDevDbGrid*>(S("DBGrid_Kurszuordnungen"));
    // The cursor decides which period is deleted: the later one, so the one from January must
    // remain.
    ASSERT_TRUE(dialog->ADOQuery_Kurszuordnungen().locate(S("GueltigAb"), QDate(2025, 4, 2)));

    // Without the right: the refusal, nothing deleted.
    window->user.LoeschKurszuordnungen = false;
    // No answer is prepared here, as the refusal comes before the question whether to delete.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(dialogs->wasShown(S("Sie haben nicht die nötigen Rechte um diese Kurszuordnung zu löschen!")));
    EXPECT_EQ(stored().size(), 2);

    // With the right, after "No" nothing either; after "Yes" that period alone.
    window->user.LoeschKurszuordnungen = true;
    // The answer has to be there before the key is pressed, because the question appears while the
    // key is being handled.
    dialogs->answer(DlgButton::No);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(stored().size(), 2);
    dialogs->answer(DlgButton::Yes);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(dialogs->wasShown(S("Kurszuordnung löschen?")));
    EXPECT_EQ(stored(), QStringList({S("RR00000001/TM00000001 2025-01-01-2025-03-26")}));
    EXPECT_EQ(listed(*dialog).size(), 1);

    // Administrators may, whatever their delete rights.
    window->user.LoeschKurszuordnungen = false;
    window->user.IstAdmin = true;
    dialogs->answer(DlgButton::Yes);
    // Works on the one period left in the list and calls the method directly, without the key.
    EXPECT_TRUE(dialog->DeleteAssignment());
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace

namespace {

// Takes the way of a caller outside the library, who knows only the interface: registering the
// library installs the service, and the service loads the dialog and runs it modally.
TEST_F(CourseAssignmentDialog, TheCustomerCardReachesItThroughItsInterface)
{
    RegisterAttendanceLibrary();
    CourseAssignmentService* service = CourseAssignmentService::Installed();
    ASSERT_NE(service, nullptr);
    QString shown;
    // Set before the call, which would otherwise wait for a user. The callback notes the title and
    // closes the dialog as accepted; it writes to shown by reference, so shown must outlive the
    // call.
    PresetAnyModal([&shown](QDialog& dialog) {
        shown = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(service->ShowKurszuweisung(nullptr, S("VG00000003"), S("KN00000001"), S("1"), S("4")));
    EXPECT_EQ(shown, S("Kurszuordnung(en) - Müller Anna"));
    // A service the customer does not have opens nothing.
    shown.clear();
    // The title was cleared first, so an empty text afterwards means that no dialog came up for
    // the unknown prescription.
    EXPECT_FALSE(service->ShowKurszuweisung(nullptr, S("RR00000009"), S("KN00000001"), S("1"), S("1")));
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
