/*
 * Checks the course plan frame from stored rows to what the user sees: scheduler entries, the date
 * list, the participant grid, messages and printed reports. The fixture stores courses, series and
 * one single date on top of the master data, and the tests open a fresh frame through the
 * registry. Changing the period, a filter or the location changes what the scheduler and the date
 * query hold. The current row of that query decides which course is edited and whose participants
 * appear, so tests locate a row first. Expected dates rest on the fixture clock, Wednesday 11 June
 * 2025 at 10:00.
 */
#include <QAction>

#include <gtest/gtest.h>

#include "attendance/attendance_library.h"
#include "attendance/courses/course_editor_dialog.h"
#include "attendance/courses/course_grid.h"
#include "attendance/courses/course_links.h"
#include "attendance/courses/course_plan_frame.h"
#include "attendance/courses/course_plan_reports.h"
#include "attendance/courses/participant_assignment_dialog.h"
#include "components/grid/db_grid.h"
#include "components/scheduler/scheduler.h"
#include "components/scheduler/scheduler_item.h"
#include "course_test_support.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "reports/engine/prepared_report.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/frame_registry.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

using Plan = TFRAME_KURSUEBERSICHT_ZORVDEVCtrl;

class CoursePlan : public CourseScreenTest {
protected:
    void SetUp() override
    {
        // The order matters: the base creates the window used further down, and storeMasterData()
        // empties the course and series tables, so courses stored before it would be lost.
        CourseScreenTest::SetUp();
        storeMasterData();
        const Rows rows(db());
        rows.course("KL00000001", "Rücken", "2025-01-01").places(12).insert();
        rows.course("KL00000002", "Wasser", "2025-01-01").places(8).insert();
        // Reuses the ID of the first course at location 2. IDs are unique per location only, so a
        // query that forgets the location would mix the two.
        rows.course("KL00000001", "Nord", "2025-01-01").at(2).places(10).insert();
        // Wednesday 17:00 in room 1 with Hoffmann; Saturday 10:00 in the pool with Adler; daily
        // 07:00; the location beside it on Wednesdays too; a single date on Thursday.
        rows.series("TM00000001", "KL00000001", "2025-01-01").times(1020, 1065).held(1, "MA00000001").insert();
        // Times are minutes since midnight: 600 to 660 is 10:00 to 11:00. The weekday follows from
        // the start date, and 4 January 2025 is a Saturday.
        rows.series("TM00000002", "KL00000002", "2025-01-04").times(600, 660).held(2, "MA00000002").insert();
        rows.series("TM00000003", "KL00000001", "2025-01-01")
            .times(420, 450)
            .interval(1)
            .held(1, "MA00000001")
            .insert();
        // Same series ID as the Wednesday course of location 1, but at 18:00 (1080) and with the
        // other leader, so the two can be told apart after a change of location.
        rows.series("TM00000001", "KL00000001", "2025-01-01").at(2).times(1080, 1140).held(1, "MA00000002").insert();
        rows.courseDate("KT00000001", "KL00000002", "2025-06-12", 600, 660).insert();
        window->standorte.OpenStandort(2, S("Nord"), false);
        RegisterAttendanceLibrary();
    }

    // Creates the frame by class name, as registered, and hands it to the caller. release() gives
    // up the base pointer without deleting the frame, so the returned pointer becomes its one
    // owner.
    std::unique_ptr<Plan> open()
    {
        std::unique_ptr<TFRAME_DEFAULT> frame = FrameRegistry::instance().create(Plan::StaticClassName(), nullptr);
        auto* plan = qobject_cast<Plan*>(frame.get());
        EXPECT_NE(plan, nullptr);
        frame.release();
        return std::unique_ptr<Plan>(plan);
    }
    // Describes the scheduler's entries as weekday, start time and ID, for example "Mi 17:00
    // TM00000001". Sorting makes the result independent of the scheduler's own order; it is
    // alphabetical, so "Do" comes before "Mi" and "Mi" before "Mo".
    static QStringList appointments(const Plan& plan)
    {
        QStringList list;
        for (TZorvDevSchedulerItem* item : plan.Scheduler()->Termine()) {
            const TZorvDevTerminData* d = item->TerminData();
            list << CourseWeekday(d->Datum) + u' ' + d->ZeitStart.toString(S("HH:mm")) + u' ' + d->TerminID;
        }
        list.sort();
        return list;
    }
    // Reads the date list as display text, row by row through rowValue() with an index. Unlike
    // appointments() it does not sort, so a comparison also checks the order of the query.
    static QStringList listed(const Plan& plan)
    {
        QStringList list;
        Dataset& d = plan.ADOQuery_Kurstermine();
        for (int i = 0; i < d.recordCount(); ++i) {
            const auto v = [&](const char* f) {
                return d.fieldByName(S(f)).displayTextOf(d.rowValue(i, d.fieldByName(S(f))));
            };
            list << v("Tag") + u' ' + v("Uhrzeit") + u' ' + v("Bezeichnung") + u' ' + v("AFP") + u' ' +
                        v("Kursort_Display") + u'/' + v("Kursleiter_Display");
        }
        return list;
    }
};

TEST_F(CoursePlan, StartsOnTheDayAndShowsDaysAndWeeks)
{
    const auto plan = open();
    EXPECT_EQ(plan->objectName(), S("FRAME_KURSUEBERSICHT"));
    EXPECT_NE(plan->findChild<TZorvDevScheduler*>(S("ZorvDevScheduler_Kursplan")), nullptr);
    EXPECT_EQ(plan->Standort(), 1);
    EXPECT_EQ(plan->Scheduler()->ViewMode(), smDay);
    // Wednesday 11 June: the daily and the Wednesday series, in the plan's order.
    EXPECT_EQ(listed(*plan), QStringList({S("Mi 07:00 Rücken 12 Gymnastikraum 1/Hoffmann, Julia"),
                                          S("Mi 17:00 Rücken 12 Gymnastikraum 1/Hoffmann, Julia")}));
    EXPECT_EQ(plan->Title(), S("Kurse - am Mittwoch, den 11.06.2025"));
    // The plan shows dates but does not let them be moved, stretched or changed through a context
    // menu.
    for (TZorvDevSchedulerItem* item : plan->Scheduler()->Termine()) {
        EXPECT_FALSE(item->DragEnabled());
        EXPECT_FALSE(item->ResizeEnabled());
        EXPECT_EQ(item->PopupMenu(), nullptr);
    }

    // The work week has no Saturday; the whole week has.
    plan->SetPeriod(smWorkWeek);
    EXPECT_EQ(plan->Scheduler()->ViewMode(), smWorkWeek);
    EXPECT_EQ(plan->Title(), S("Kurse - in der Woche vom Montag 09.06.2025 bis Freitag 13.06.2025"));
    QStringList week = appointments(*plan);
    EXPECT_TRUE(week.filter(S("TM00000002")).isEmpty());
    // The daily series gives one entry for each day from Monday to Friday.
    EXPECT_EQ(week.filter(S("TM00000003")).size(), 5);
    EXPECT_EQ(week.filter(S("KT00000001")), QStringList({S("Do 10:00 KT00000001")}));
    plan->SetPeriod(smCompleteWeek);
    week = appointments(*plan);
    EXPECT_EQ(week.filter(S("TM00000002")), QStringList({S("Sa 10:00 TM00000002")}));
    EXPECT_EQ(week.filter(S("TM00000003")).size(), 7);
    // List and scheduler must agree: seven daily dates, one on Wednesday, one on Saturday and the
    // single date on Thursday make ten.
    EXPECT_EQ(plan->ADOQuery_Kurstermine().recordCount(), week.size());

    // The scheduler's own changes reach the calendar and the period choice.
    plan->Scheduler()->SetViewMode(smDay);
    // Mode and date are set on the scheduler first, then its handler is called directly with the
    // scheduler as sender. The plan must take over 14 June, a Saturday, which leaves the daily and
    // the Saturday series and drops the single date of the 12th.
    plan->Scheduler()->SetSchedulerDate(QDate(2025, 6, 14));
    plan->Scheduler()->OnChangeViewMode(plan->Scheduler());
    EXPECT_EQ(plan->PeriodStart(), QDate(2025, 6, 14));
    EXPECT_EQ(appointments(*plan), QStringList({S("Sa 07:00 TM00000003"), S("Sa 10:00 TM00000002")}));
}

TEST_F(CoursePlan, PlaceAndLeaderFiltersAndTheOtherLocation)
{
    const auto plan = open();
    plan->SetPeriod(smCompleteWeek);
    // Room 2 is the pool, so the eight series dates in room 1 go and the Saturday one stays.
    plan->SetKursort(2);
    // The single date stays: the filters hold for series dates.
    EXPECT_EQ(appointments(*plan), QStringList({S("Do 10:00 KT00000001"), S("Sa 10:00 TM00000002")}));
    plan->SetKursort(0);
    // Zero lifts the room filter and brings back the full week of ten.
    EXPECT_EQ(appointments(*plan).size(), 10);
    plan->SetKursleiter(S("MA00000001"));
    EXPECT_EQ(appointments(*plan).filter(S("TM00000002")).size(), 0);
    // Hoffmann holds the seven daily dates and the Wednesday one; the single date makes nine.
    EXPECT_EQ(appointments(*plan).size(), 9);
    // Ten blanks, the width of an ID, stand for no leader. The date expected next at location 2 is
    // held by MA00000002, so the filter on MA00000001 must not be in force there.
    plan->SetKursleiter(S("          "));

    plan->SetStandort(2);
    EXPECT_EQ(appointments(*plan), QStringList({S("Mi 18:00 TM00000001")}));
    // A course of another location is not edited here.
    plan->EditCourse(plan->Scheduler()->Termine().front());
    EXPECT_TRUE(dialogs->wasShown(
        S("Die Neuanlage und Bearbeitung eines Kurses\r\nist nur am angemeldeten Standort möglich!")));
    // Empties the record so that the count below covers just the call with a null item, which must
    // end in a single message and not in a crash.
    dialogs->clear();
    plan->EditCourse(nullptr);
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(CoursePlan, TheSelectedDateComesBackAfterTheEditor)
{
    const auto plan = open();
    plan->SetPeriod(smCompleteWeek);
    // Positions count from zero at the start of the series: 4 January plus 23 weeks is Saturday 14
    // June.
    TZorvDevSchedulerItem* saturday = plan->Scheduler()->FindTermin(S("TM00000002"), 23);
    ASSERT_NE(saturday, nullptr);
    // Selecting an entry in the scheduler moves the date query to the matching row, which is the
    // row that has to survive the reload.
    plan->Scheduler()->OnSelectTerminID(saturday);
    EXPECT_EQ(plan->ADOQuery_Kurstermine().fieldByName(S("Serien_ID")).asString(), S("TM00000002"));

    // The editor changes the course's name; the plan reloads and stays on the Saturday.
    int shown = 0;
    // Stands in for the user in the next modal dialogs and returns their result. The cast to a
    // reference throws if a dialog of another class opens, and the counter shows that one opened
    // at all.
    PresetAnyModal([&shown](QDialog& dialog) {
        auto& editor = dynamic_cast<TFORM_DLG_KURSTERMIN_EDIT&>(dialog);
        ++shown;
        editor.ADOQuery_Kurs().edit();
        editor.ADOQuery_Kurs().fieldByName(S("Bezeichnung")).setValue(S("Aqua"));
        EXPECT_TRUE(editor.SaveKurs(false));
        return int(QDialog::Accepted);
    });
    plan->EditCourse(saturday);
    EXPECT_EQ(shown, 1);
    // The new name proves that the rows were read again, while series and position together prove
    // that the cursor returned to the same date; the series ID alone would fit every date of the
    // series.
    Dataset& dates = plan->ADOQuery_Kurstermine();
    EXPECT_EQ(dates.fieldByName(S("Serien_ID")).asString(), S("TM00000002"));
    EXPECT_EQ(dates.fieldByName(S("SeriePos")).asInteger(), 23);
    EXPECT_EQ(dates.fieldByName(S("Bezeichnung")).asString(), S("Aqua"));
    // The list opens the same course.
    plan->EditCurrentCourse();
    // The handler is still in place, so the second opening, this time from the current row of the
    // list, raises the counter to two.
    EXPECT_EQ(shown, 2);
}

TEST_F(CoursePlan, OverlappingReloadsAreIgnored)
{
    const auto plan = open();
    // Both start values are ones the test would reject, so it also fails if the hook is not called
    // at all.
    bool nested = true;
    qint64 inner = -1;
    // AfterOpen fires while the outer load is still running, which makes it the place to request a
    // second load. The statement count before and after shows whether that request reached the
    // database.
    plan->ADOQuery_Kurstermine().AfterOpen = [&](Dataset&) {
        const qint64 before = DbConnection::statementCount();
        nested = plan->LoadPlan();
        inner = DbConnection::statementCount() - before;
    };
    EXPECT_TRUE(plan->LoadPlan());
    EXPECT_FALSE(nested);
    EXPECT_EQ(inner, 0);
    // Removes the hook, which would otherwise start a nested load again during the next call.
    plan->ADOQuery_Kurstermine().AfterOpen = {};
    // The mark ends with the load: the next request loads again.
    EXPECT_TRUE(plan->LoadPlan());
}

TEST_F(CoursePlan, ParticipantsOfTheSelectedDate)
{
    // Small totals bring the units left close to the limit for the red mark: two visits on the
    // first prescription leave 5 of 7, none on the second leave 6 of 6.
    exec(S("UPDATE tab_rezepte SET Anzahl = 7 WHERE Rezept_ID = 'RR00000001' AND StandortID = 1"));
    exec(S("UPDATE tab_rezepte SET Anzahl = 6 WHERE Rezept_ID = 'RR00000002' AND StandortID = 1"));
    const Rows data(db());
    data.visit("BV00000001", "RR00000001", "2025-06-04 17:01:00").leistung(2).insert();
    data.visit("BV00000002", "RR00000001", "2025-05-28 17:00:00").leistung(2).insert();
    for (const char* rkv : {"RR00000001", "RR00000002", "FR00000003", "PR00000001"})
        data.assignment(rkv, "TM00000001", "2025-05-01").insert();
    // The plan date is 11 June and this assignment ends on the 10th. If the end date were ignored,
    // Lena would be listed a second time through her contract.
    data.assignment("VG00000001", "TM00000001", "2025-05-01", "2025-06-10").insert(); // ended the day before
    const auto plan = open();
    Dataset& dates = plan->ADOQuery_Kurstermine();
    ASSERT_TRUE(dates.locate(S("Serien_ID"), S("TM00000001")));
    // Participants are not queried until the panel is opened; expanding it loads those of the
    // current date row.
    EXPECT_FALSE(plan->ADOQuery_Teilnehmer().active()); // the panel is collapsed
    plan->SetParticipantsExpanded(true);
    Dataset& p = plan->ADOQuery_Teilnehmer();
    ASSERT_TRUE(p.active());
    QStringList rows;
    for (int i = 0; i < p.recordCount(); ++i) {
        const auto v = [&](const char* f) {
            return p.fieldByName(S(f)).displayTextOf(p.rowValue(i, p.fieldByName(S(f))));
        };
        rows << v("Kunde") + u'|' + v("Bereich") + u'|' + v("VRE") + u'|' + v("Erstteilnahme") + u'|' +
                    v("VO_gueltigBis") + u'|' + v("Bemerkungen");
    }
    // Anna twice (two prescriptions): 7 - 2 and 6 left; Peter's functional training counts the
    // weeks left (33 whole weeks to 2 February) with one visit a week.
    EXPECT_EQ(rows, QStringList({S("Fischer, Lena|Rezept|10|||"),
                                 S("Müller, Anna|Verordnung|5|28.05.2025|05.07.2026|Karte vorlegen"),
                                 S("Müller, Anna|Verordnung|6||31.12.2025|Karte vorlegen"),
                                 S("Schmidt, Peter jun.|Verordnung|33|*|02.02.2026|")}));
    auto* grid = plan->findChild<TZorvDevDbGrid*>(S("DBGrid_Teilnehmer"));
    ASSERT_NE(grid, nullptr);
    // Grid rows count from zero, so row 1 is Anna with 5 units left. Together with the next check
    // this fixes the limit between 5 and 6.
    EXPECT_TRUE(CellIsRed(*grid, 1, S("VRE")));  // 5 left
    EXPECT_FALSE(CellIsRed(*grid, 2, S("VRE"))); // 6 left

    // The report datasets: the dates and these participants.
    EXPECT_TRUE(plan->CanPrint());
    QStringList names;
    for (const auto& [name, dataset] : plan->Reports().ReportDataSets())
        names << name;
    EXPECT_TRUE(names.contains(S("Kurstermine")));
    EXPECT_TRUE(names.contains(S("Teilnehmer")));

    // Customer card and remarks open through what the program installs; afterwards the same
    // customer is selected again.
    QStringList opened;
    // The links are shared by the whole program and this handler holds a reference to a local
    // list, which is why they are reset at the end of the test.
    CourseLinks().ShowKundenBemerkungen = [&](const QString& id, int standort) {
        opened << S("Bemerkungen ") + id + u'@' + QString::number(standort);
    };
    ASSERT_TRUE(p.locate(S("Kunde"), S("Schmidt, Peter jun.")));
    // True asks for the remarks and false for the customer card.
    plan->OpenParticipant(true);
    plan->OpenParticipant(false); // no card installed: nothing happens
    EXPECT_EQ(opened, QStringList({S("Bemerkungen KN00000002@1")}));
    EXPECT_EQ(p.fieldByName(S("Kunde")).asString(), S("Schmidt, Peter jun."));
    CourseLinks() = {};
}

TEST_F(CoursePlan, ParticipantsAreAssignedToSeriesOnly)
{
    const auto plan = open();
    plan->SetPeriod(smWorkWeek);
    Dataset& dates = plan->ADOQuery_Kurstermine();
    int shown = 0;
    // Checks on opening that the dialog stands on the series selected in the plan. The two refused
    // dates must not get here, so the counter ends at one.
    PresetAnyModal([&shown](QDialog& dialog) {
        auto& assignment = dynamic_cast<TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN&>(dialog);
        ++shown;
        EXPECT_EQ(assignment.ADOQuery_Kurstermine().fieldByName(S("Serien_ID")).asString(), S("TM00000001"));
        return int(QDialog::Rejected);
    });
    for (const char* id : {"KT00000001", "TM00000003"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(dates.locate(S("Serien_ID"), S(id)));
        // Without this the message from the first refused date would satisfy the check for the
        // second.
        dialogs->clear();
        plan->AssignParticipants();
        EXPECT_TRUE(dialogs->wasShown(S("Teilnehmerzuweisung is bei täglich\n\rstattfindenen Kursen nicht möglich!")));
    }
    ASSERT_TRUE(dates.locate(S("Serien_ID"), S("TM00000001")));
    plan->AssignParticipants();
    EXPECT_EQ(shown, 1);
}

} // namespace

namespace {

TEST_F(CoursePlan, TheBuiltInReportsReadTheDatesAndTheParticipants)
{
    // Anna and Lena are the two participants whose number the list report prints at its end.
    Rows(db()).assignment("RR00000001", "TM00000001", "2025-05-01").insert();
    Rows(db()).assignment("PR00000001", "TM00000001", "2025-05-01").insert();
    const auto plan = open();
    plan->SetPeriod(smWorkWeek);
    // Series and position together name one date: 1 January plus 23 weeks is Wednesday 11 June.
    ASSERT_TRUE(plan->ADOQuery_Kurstermine().locate(S("Serien_ID;SeriePos"), {S("TM00000001"), 23}));
    ASSERT_TRUE(plan->CanPrint());
    // The plan lists both in its report list and prints them over its own datasets.
    const char* names[] = {"Kursplan", "Teilnehmerliste"};
    QStringList texts[2];
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        ZorvDevReport* report = nullptr;
        for (ZorvDevReport* r : plan->Reports().Reports()) {
            if (r && r->ReportName == QLatin1String(names[i]))
                report = r;
        }
        ASSERT_NE(report, nullptr);
        // Follows the order of a real run: script functions, then parameters, then preparation,
        // and ReportFinished() once the pages exist. The prepared report is a separate object and
        // is read after that.
        plan->RegisterScriptFunctions(*report); // as a run does first
        ASSERT_TRUE(plan->GetReportParams(*report));
        const PreparedReport prepared = report->Prepare();
        plan->ReportFinished();
        ASSERT_GE(prepared.pageCount(), 1);
        texts[i] = prepared.pageTexts(0);
    }
    // value() gives an empty string when the page has fewer texts, so a short page fails the
    // comparison instead of ending the program.
    EXPECT_EQ(texts[0].value(1), S("Movanta Mitte")) << "the location's name under the title";
    const QString dates = texts[0].join(u'\n');
    EXPECT_TRUE(dates.contains(S("Mi, 11.06.2025"))) << dates.toStdString();
    EXPECT_TRUE(dates.contains(S("17:00 - 17:45")));
    // Five daily dates, the Wednesday series and the single date on Thursday.
    EXPECT_TRUE(dates.contains(S("Kurstermine: 7")));
    const QString list = texts[1].join(u'\n');
    EXPECT_TRUE(list.contains(S("Rücken am 11.06.2025 17:00 - 17:45"))) << list.toStdString();
    EXPECT_TRUE(list.contains(S("Fischer, Lena")));
    EXPECT_TRUE(list.contains(S("Teilnehmer: 2")));
}

} // namespace
