#include "course_attendance_test_support.h"

#include "attendance/courses/course_screens.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_registry.h"
#include "support/text.h"

void StoreCourseAttendanceRows(DbConnection& db)
{
    db.execute(S("INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, GueltigAb, GueltigBis, istAktiv) VALUES "
                 "('KL00000001', 1, 'Rückenfit', '2026-01-01', NULL, 1), "
                 "('KL00000002', 1, 'Aqua', '2026-01-01', NULL, 1), "
                 "('KL00000003', 1, 'Frühsport', '2026-01-01', NULL, 1)"));
    db.execute(S("INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, Zeit_Start, Zeit_Ende, "
                 "SerieIntervall) VALUES "
                 "('TM00000001', 'KL00000001', 1, '2026-01-08', 540, 585, 2), "
                 "('TM00000002', 'KL00000001', 1, '2026-01-08', 630, 675, 2), "
                 "('TM00000003', 'KL00000002', 1, '2026-01-05', 1080, 1125, 2), "
                 "('TM00000004', 'KL00000003', 1, '2026-01-05', 420, 450, 1)"));
    db.execute(S("INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb, GueltigBis) VALUES "
                 "('RR00000001', 1, 'TM00000001', '2026-01-08', NULL), "
                 "('FR00000002', 1, 'TM00000001', '2026-01-08', NULL), "
                 "('PR00000003', 1, 'TM00000001', '2026-01-08', NULL)"));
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
    exec(S("INSERT INTO tab_besuchsverlauf_details (Verlauf_ID, Standort_ID, Serien_ID) VALUES ('%1', 1, '%2')")
             .arg(id, serienId));
    exec(S("INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID) VALUES ('%1', 1, '', '')")
             .arg(id));
    exec(S("INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS) VALUES ('%1', 1, 'MVSIG1')").arg(id));
}

bool CourseAttendanceTest::participant(TFRAME_Kursanwesenheit& frame, const QString& kunde)
{
    return frame.ClientDataSet_Kursanwesenheit().locate(S("Kunde"), kunde);
}
