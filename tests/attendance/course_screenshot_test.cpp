// The course screens on the demo provider, drawn offscreen. With MOVANTA_WRITE_SCREENSHOTS=1 each
// picture is kept as docs/courses-<name>.png.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "attendance/attendance_library.h"
#include "attendance/courses/course_assignment_dialog.h"
#include "attendance/courses/course_editor_dialog.h"
#include "attendance/courses/course_plan_frame.h"
#include "attendance/courses/participant_assignment_dialog.h"
#include "attendance_test_support.h"
#include "components/calendar/calendar_clock.h"
#include "components/scheduler/scheduler.h"
#include "course_test_support.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_registry.h"
#include "support/server_clock.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

class CourseScreenshots : public CourseScreenTest {
public:
    // Loads the demo data once for the whole suite, so the tests here share it and should not rely
    // on changing it.
    static void SetUpTestSuite()
    {
        CourseScreenTest::SetUpTestSuite();
        // The demo's single date and cancellation fall in the week of "today".
        SetServerClock(db(), QDateTime(Today(), QTime(10, 0)));
        loadDemo();
        // An empty moment releases the fixed clock after loading; the base SetUp() sets it again
        // for each test.
        SetServerClock(db(), QDateTime());
    }

protected:
    void SetUp() override
    {
        CourseScreenTest::SetUp();
        // The calendar controls have a clock of their own. Fixing it to the same moment as the
        // server keeps the pictures the same from day to day.
        SetCalendarClock([] { return QDateTime(Today(), QTime(10, 0)); });
        RegisterAttendanceLibrary();
    }
    void TearDown() override
    {
        // The calendar clock is global, so it is released here and does not leak into other
        // suites.
        SetCalendarClock({});
        CourseScreenTest::TearDown();
    }
    static bool picture(QWidget& widget, const char* name, const QSize& size)
    {
        return KeepWidgetPicture(widget, S("courses-%1.png").arg(S(name)), size);
    }
};

TEST_F(CourseScreenshots, ThePlanAndItsDialogs)
{
    // The smart pointer keeps ownership for the whole test; the cast pointer below just borrows
    // the frame.
    std::unique_ptr<TFRAME_DEFAULT> frame =
        FrameRegistry::instance().create(TFRAME_KURSUEBERSICHT_ZORVDEVCtrl::StaticClassName(), nullptr);
    auto* plan = qobject_cast<TFRAME_KURSUEBERSICHT_ZORVDEVCtrl*>(frame.get());
    ASSERT_NE(plan, nullptr);
    plan->SetPeriod(smCompleteWeek);
    // Every day of the demo week has a course.
    QSet<int> days;
    // Collects the weekday numbers 1 to 7 in a set, so several courses on one day count once and a
    // size of seven means that no day is empty.
    Dataset& dates = plan->ADOQuery_Kurstermine();
    for (int i = 0; i < dates.recordCount(); ++i)
        days << dates.rowValue(i, dates.fieldByName(S("Beginn"))).toDateTime().date().dayOfWeek();
    EXPECT_EQ(days.size(), 7);
    plan->Scheduler()->ScrollToHour(7);
    // Comes before the panel is expanded, because the participants shown are those of the current
    // row.
    ASSERT_TRUE(plan->ADOQuery_Kurstermine().locate(S("Serien_ID"), S("TM00000901")));
    plan->SetParticipantsExpanded(true);
    EXPECT_EQ(plan->ADOQuery_Teilnehmer().recordCount(), 3);
    EXPECT_TRUE(picture(*plan, "plan-week", QSize(1280, 820)));

    plan->SetPeriod(smWorkWeek);
    plan->Scheduler()->SetSchedulerType(stPlaner);
    plan->SetParticipantsExpanded(false);
    EXPECT_TRUE(picture(*plan, "plan-planner", QSize(1280, 820)));

    // Undoes the planner view and the shorter period so that the list picture shows the full week
    // again.
    plan->Scheduler()->SetSchedulerType(stCalendar);
    plan->SetPeriod(smCompleteWeek);
    // Index 1 is the second tab, the one with the list.
    plan->findChild<QTabWidget*>(S("TabControl_Kursplan"))->setCurrentIndex(1);
    EXPECT_TRUE(picture(*plan, "plan-list", QSize(1280, 820)));

    TFORM_DLG_KURSTERMIN_EDIT editor;
    ASSERT_TRUE(editor.LoadKurs(S("KL00000901"), S("1"), false));
    EXPECT_TRUE(picture(editor, "editor", QSize(780, 660)));

    TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN participants;
    // The flags are combined bit by bit: keep to this course, go to the given series and read the
    // categories again.
    ASSERT_TRUE(participants.LoadCourse(1, S("KL00000901"), S("TM00000901"),
                                        TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::lcRestrictCourse |
                                            TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::lcLocateSeries |
                                            TFORM_DLG_KURS_TEILNEHMER_ZUWEISUNGEN::lcReloadCategories));
    participants.SetCategory(1);
    // Must match the three participants the plan showed for the same series, so both screens are
    // checked against each other.
    EXPECT_EQ(participants.ClientDataSet_Teilnehmer().recordCount(), 3);
    EXPECT_TRUE(picture(participants, "participants", QSize(1180, 720)));

    TFORM_DLG_KURSZUWEISUNG service;
    ASSERT_TRUE(service.LoadRKV(S("RR00000001"), S("KN00000001"), S("1"), S("1")));
    // Past assignments are switched on before the picture is taken, so they are part of it.
    service.SetShowPast(true);
    EXPECT_TRUE(picture(service, "service", QSize(840, 700)));
}

} // namespace
