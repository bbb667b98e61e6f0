#include "attendance/courses/course_plan_reports.h"

#include <QFile>

// The definitions are resources of this static library: they must be registered explicitly.
static void initCourseReports()
{
    Q_INIT_RESOURCE(course_reports);
}

namespace {

QString definition(const QString& file)
{
    initCourseReports();
    QFile resource(QStringLiteral(":/courses/") + file);
    return resource.open(QIODevice::ReadOnly) ? QString::fromUtf8(resource.readAll()) : QString();
}

} // namespace

std::vector<CoursePlanReport> CoursePlanReports()
{
    return {{QStringLiteral("Kursplan"), QStringLiteral("Die Kurstermine des Zeitraums, nach Tagen"),
             definition(QStringLiteral("kursplan.xml"))},
            {QStringLiteral("Teilnehmerliste"), QStringLiteral("Die Teilnehmer des ausgewählten Kurstermins"),
             definition(QStringLiteral("teilnehmerliste.xml"))}};
}

QString CourseAttendanceReportResource()
{
    initCourseReports();
    return QStringLiteral(":/courses/kursanwesenheit.xml");
}
