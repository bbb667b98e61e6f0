/*
 * Builds the database rows and the screen that the course attendance tests start from. SetUp lets
 * the day-list fixture prepare its data, empties two more tables and then stores three courses
 * with four series and three assignments. A test can add visits with courseVisit, open the frame
 * with openAttendance, which returns it shown and set to the first course, and then use
 * participant to move that frame's list to a customer.
 */
#include "course_attendance_test_support.h"

#include "attendance/courses/course_screens.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_registry.h"
#include "support/rows.h"
#include "support/text.h"

void StoreCourseAttendanceRows(DbConnection& db)
{
    const Rows rows(db);
    rows.course("KL00000001", "Rückenfit", "2026-01-01").insert();
    rows.course("KL00000002", "Aqua", "2026-01-01").insert();
    rows.course("KL00000003", "Frühsport", "2026-01-01").insert();
    rows.series("TM00000001", "KL00000001", "2026-01-08").times(540, 585).insert();
    rows.series("TM00000002", "KL00000001", "2026-01-08").times(630, 675).insert();
    rows.series("TM00000003", "KL00000002", "2026-01-05").times(1080, 1125).insert();
    rows.series("TM00000004", "KL00000003", "2026-01-05").times(420, 450).interval(1).insert();
    // The three assignments begin on the series' first date and go to TM00000001 alone, so
    // TM00000002 of the same course has no participants.
    for (const char* rkv : {"RR00000001", "FR00000002", "PR00000003"})
        rows.assignment(rkv, "TM00000001", "2026-01-08").insert();
}

void CourseAttendanceTest::SetUp()
{
    DayListTest::SetUp();
    truncate({S("tab_rezepte_ar"), S("tab_besuchsverlauf_diabwerte")});
    StoreCourseAttendanceRows(db());
}

std::unique_ptr<TFRAME_Kursanwesenheit> CourseAttendanceTest::openAttendance()
{
    RegisterCourseScreens();
    std::unique_ptr<TFRAME_DEFAULT> frame =
        FrameRegistry::instance().create(TFRAME_Kursanwesenheit::StaticClassName(), nullptr);
    // The cast pointer owns nothing. The frame is released before owned takes it, because two
    // unique_ptrs on one frame would delete it twice.
    auto* attendance = qobject_cast<TFRAME_Kursanwesenheit*>(frame.get());
    EXPECT_NE(attendance, nullptr);
    frame.release();
    std::unique_ptr<TFRAME_Kursanwesenheit> owned(attendance);
    owned->resize(1100, 600);
    owned->show();
    owned->ChooseCourse(S("KL00000001"));
    return owned;
}

void CourseAttendanceTest::courseVisit(const QString& id, const QString& rkvId, const QString& time, int leistung,
                                       const QString& serienId)
{
    visit(id, rkvId, time, leistung);
    const Rows rows(db());
    rows.visitSeries(id, serienId).insert();
    rows.dayList(id).locker("", "").insert();
    rows.visitSignature(id, "MVSIG1").insert();
}

bool CourseAttendanceTest::participant(TFRAME_Kursanwesenheit& frame, const QString& kunde)
{
    return frame.ClientDataSet_Kursanwesenheit().locate(S("Kunde"), kunde);
}
