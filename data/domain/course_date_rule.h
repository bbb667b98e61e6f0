#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

#include "data/domain/course_dates_sql.h"

// The course-date rule in plain code, over rows held in memory: what SqlCourseDates yields for
// the same rows and options. Tests put rows into the database and compare the statement's
// result with this; screens never use it.

struct CourseRuleCourse {
    QString kursId;
    int standort = 0;
    QString bezeichnung;
    QDate gueltigAb;
    QDate gueltigBis; // invalid: open-ended
    int maxTeilnehmer = 15;
};

struct CourseRuleSeries {
    QString serienId;
    QString kursId;
    int standort = 0;
    QDate gueltigAb;
    QDate gueltigBis;
    int intervall = 2;
    int zeitStart = 0; // minutes after midnight
    int zeitEnde = 0;
    QString bezeichnung; // empty: the course's
    int kursortId = 0;
    QString kursleiterId;
};

struct CourseRuleCancellation {
    QString serienId;
    int standort = 0;
    int seriePos = 0;
};

struct CourseRuleSingleDate {
    QString terminId;
    int standort = 0;
    QString kursId;
    QDate datum;
    int zeitStart = 0;
    int zeitEnde = 0;
    QString bezeichnung;
};

struct CourseRuleAssignment {
    QString rkvId;
    int standort = 0;
    QString serienId;
    QDate gueltigAb;
    QDate gueltigBis;
};

// A visit of a prescription (tab_rezepte) or contract; single dates count the attendances of
// prescriptions assigned to the course.
struct CourseRuleVisit {
    QString rkvId;
    int standort = 0;
    QDateTime datum;
    int leistung = 0;
};

struct CourseRuleData {
    std::vector<CourseRuleCourse> courses;
    std::vector<CourseRuleSeries> series;
    std::vector<CourseRuleCancellation> cancellations;
    std::vector<CourseRuleSingleDate> singleDates;
    std::vector<CourseRuleAssignment> assignments;
    std::vector<std::pair<QString, int>> prescriptions; // (Rezept_ID, StandortID) of tab_rezepte rows
    std::vector<CourseRuleVisit> visits;
};

struct CourseDateRow {
    int standort = 0;
    QString kursId;
    QString serienId;
    int serieIntervall = 0;
    int seriePos = 0;
    QDateTime beginn;
    QDateTime ende;
    int anzTN = 0;
    QString bezeichnung;
    int maxTeilnehmer = 0;

    bool operator==(const CourseDateRow&) const = default;
};

// The dates of the period by the rule and the options (ordering and validity columns aside),
// ordered by Beginn, then series id.
std::vector<CourseDateRow> GenerateCourseDates(const CourseRuleData& data, int standort,
                                               const CourseDatesOptions& options, const QDate& from, const QDate& to);
