#include "attendance/courses/course_plan_reports.h"

// The definitions are resources of this static library: they must be registered explicitly.
static void initCourseReports()
{
    Q_INIT_RESOURCE(course_reports);
}

QStringList CoursePlanReportResources()
{
    initCourseReports();
    return {QStringLiteral(":/courses/kursplan.xml"), QStringLiteral(":/courses/teilnehmerliste.xml")};
}

QString CourseAttendanceReportResource()
{
    initCourseReports();
    return QStringLiteral(":/courses/kursanwesenheit.xml");
}
