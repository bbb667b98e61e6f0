#pragma once

#include <QString>
#include <QStringList>

// The reports the course plan comes with, in the program's report format: "Kursplan" over the
// dates ("Kurstermine") and "Teilnehmerliste" over the participants of the selected date
// ("Teilnehmer"), as the resource paths the plan adds them from.
QStringList CoursePlanReportResources();

// The attendance list of the course attendance ("Kursanwesenheit" over "Teilnehmer", titled by
// the variable "Titel"), as the resource path the frame adds it from.
QString CourseAttendanceReportResource();
