/*
 * Turns the day's course series into the coloured text rows of the course panel, with no access to
 * widgets or database. ReadCoursesOfDay copies the query's rows into a list, AddAttendances raises
 * counters in that list, and CoursePanelRows builds three display rows per series from it.
 */
#include "attendance/daylist/daylist_courses.h"

#include <QStringList>
#include <QTime>

#include "data/core/db_connection.h"

namespace {

constexpr int TextSize = 22;

constexpr int Grey = 8421504;
constexpr int Waiting[2] = {8911466, 16765102};
constexpr int Started[2] = {13158600, 14211288};

QString twoDigits(int number)
{
    // Two is the least width, not a limit: 4 gives "04", 123 stays "123".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString fitted(const QString& text)
{
    return text.left(TextSize);
}

} // namespace

QList<CourseOfDay> ReadCoursesOfDay(const SqlRows& rows)
{
    QList<CourseOfDay> series;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        CourseOfDay course;
        course.bezeichnung = rows.value(row, QStringLiteral("Bezeichnung")).toString();
        course.serienId = rows.value(row, QStringLiteral("Serien_ID")).toString();
        course.zeitStart = rows.value(row, QStringLiteral("Zeit_Start")).toInt();
        course.zeitEnde = rows.value(row, QStringLiteral("Zeit_Ende")).toInt();
        course.z = rows.value(row, QStringLiteral("Z")).toInt();
        course.a = rows.value(row, QStringLiteral("A")).toInt();
        course.s = rows.value(row, QStringLiteral("S")).toInt();
        series << course;
    }
    return series;
}

void AddAttendances(QList<CourseOfDay>& series, const QString& attendances)
{
    for (const QString& entry : attendances.split(u',', Qt::SkipEmptyParts)) {
        // "TM00000001+" raises A and S of that series, "TM00000001" just A, so S counts a part of
        // A.
        const bool oneDay = entry.endsWith(u'+');
        const QString serienId = oneDay ? entry.chopped(1) : entry;
        // The search goes on after a match, so a series listed twice is raised in both entries.
        for (CourseOfDay& course : series) {
            if (course.serienId != serienId)
                continue;
            ++course.a;
            if (oneDay)
                ++course.s;
        }
    }
}

QList<CoursePanelRow> CoursePanelRows(const QList<CourseOfDay>& series, const QDate& day, const QDateTime& now)
{
    QList<CoursePanelRow> rows;
    if (series.isEmpty()) {
        // These rows keep an empty serienId, by which the panel refuses drops and the participant
        // list.
        for (const char* text : {"Keine Kurse", "an diesem", "Tag"}) {
            CoursePanelRow row;
            row.rowCnt = static_cast<int>(rows.size());
            row.color = Grey;
            row.bold = true;
            row.txt = QString::fromUtf8(text);
            rows << row;
        }
        return rows;
    }
    // The colour pair changes with each series, started or not, so neighbours stay apart.
    int toggle = 0;
    for (const CourseOfDay& course : series) {
        // 480 minutes give 08:00. An end of 1440 wraps round to 00:00.
        const QDateTime start(day, QTime(0, 0).addSecs(course.zeitStart * 60));
        const QDateTime end(day, QTime(0, 0).addSecs(course.zeitEnde * 60));
        // A series that starts exactly now still counts as waiting. On a past day all have
        // started.
        const int color = start < now ? Started[toggle] : Waiting[toggle];
        const QString texts[3] = {course.bezeichnung,
                                  start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                                      end.toString(QStringLiteral("HH:mm")),
                                  QStringLiteral("Z ") + twoDigits(course.z) + QStringLiteral(" | A ") +
                                      twoDigits(course.a) + QStringLiteral(" | S ") + twoDigits(course.s)};
        for (int rowCnt = 0; rowCnt < 3; ++rowCnt) {
            CoursePanelRow row;
            row.serienId = course.serienId;
            row.rowCnt = rowCnt;
            row.beginn = start;
            row.color = color;
            row.alignment = rowCnt == 1 ? 2 : 0;
            row.bold = rowCnt == 0;
            row.txt = fitted(texts[rowCnt]);
            rows << row;
        }
        toggle = 1 - toggle;
    }
    return rows;
}

QColor ColorOfBgr(int bgr)
{
    // Red is in the low byte: 16765102 is 255 * 65536 + 208 * 256 + 174, so red 174, green 208 and
    // blue 255, a light blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
