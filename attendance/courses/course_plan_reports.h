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
