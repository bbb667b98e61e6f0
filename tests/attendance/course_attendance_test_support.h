#pragma once

#include <QString>

#include <memory>

#include "attendance/courses/course_attendance_frame.h"
#include "daylist_test_support.h"

// The day list's rows (see DayListTest) with courses on Today(), a Thursday:
//   "Rückenfit" (KL00000001): TM00000001 weekly on Thursdays 09:00-09:45 and TM00000002 on
//   Thursdays 10:30-11:15, both from 08.01.2026; Anna Müller's RR00000001, Peter Schmidt's
//   FR00000002 and Lena Fischer's physiotherapy PR00000003 assigned to TM00000001 since then;
//   "Aqua" (KL00000002): TM00000003 weekly on Mondays from 05.01.2026, 18:00;
//   "Frühsport" (KL00000003): TM00000004 daily only.
// Today's visits of Anna (BV00000011 at 09:00) and Peter (BV00000014, BV00000015) belong to no
// series.
class CourseAttendanceTest : public DayListTest {
protected:
    void SetUp() override;

    // The course attendance as the frame manager builds it, shown, on "Rückenfit".
    std::unique_ptr<TFRAME_Kursanwesenheit> openAttendance();
    // A visit of today in a series, with its day-list and (signed) signature rows.
    void courseVisit(const QString& id, const QString& rkvId, const QString& time, int leistung,
                     const QString& serienId);
    // Moves the participant list to the customer's row.
    static bool participant(TFRAME_Kursanwesenheit& frame, const QString& kunde);
};

void StoreCourseAttendanceRows(DbConnection& db);
