#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The course panel of the day list: the series that take place on the shown day with their
// counters (read by SqlCoursesOfDay of daylist_sql.h), three display rows per series.

struct SqlRows;

struct CourseOfDay {
    QString serienId;
    QString bezeichnung;
    int zeitStart = 0; // minutes after midnight
    int zeitEnde = 0;
    int z = 0;
    int a = 0;
    int s = 0;
};

// The series as the statement answers them.
QList<CourseOfDay> ReadCoursesOfDay(const SqlRows& rows);

// Adds attendances read later to the counters A and S of the series they name ("TM00000001",
// "TM00000001+" for a one-day assignment, joined by ","); others are not shown and count nothing.
void AddAttendances(QList<CourseOfDay>& series, const QString& attendances);

// One display row of the panel.
struct CoursePanelRow {
    QString serienId; // empty for the rows of a day without courses
    int rowCnt = 0;   // 0 name, 1 times, 2 counters
    QDateTime beginn;
    int color = 0;     // BGR colour value
    int alignment = 0; // 0 left, 2 centred
    bool bold = false;
    QString txt;
};

// The rows in the order of the series: name (bold), "08:00 - 08:45" (centred) and
// "Z 09 | A 04 | S 01"; series take turns of two colours, green and light blue before their start,
// two greys once started. Without series: "Keine Kurse", "an diesem", "Tag" in grey.
QList<CoursePanelRow> CoursePanelRows(const QList<CourseOfDay>& series, const QDate& day, const QDateTime& now);

// A BGR colour value (blue in the high byte) as a colour.
QColor ColorOfBgr(int bgr);
