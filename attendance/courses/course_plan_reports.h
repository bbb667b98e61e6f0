#pragma once

#include <QString>

#include <vector>

// The reports the course plan comes with, in the program's report format: "Kursplan" over the
// dates ("Kurstermine") and "Teilnehmerliste" over the participants of the selected date
// ("Teilnehmer").
struct CoursePlanReport {
    QString name;
    QString description;
    QString definition;
};

std::vector<CoursePlanReport> CoursePlanReports();

// The attendance list of the course attendance ("Kursanwesenheit" over "Teilnehmer", titled by
// the variable "Titel"), as the resource path the frame adds it from.
QString CourseAttendanceReportResource();
