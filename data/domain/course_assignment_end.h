#pragma once

#include <QDate>
#include <QString>

class Dataset;

// When a course assignment really ends: the earliest of the prescription's or contract's end,
// the series' end, the assignment's own end and the course's end; on equal dates the first in
// that order wins. ted names it: "VO" the service ("VT" for a contract), "KI" the series, "TN"
// the assignment, "KU" the course, "--" when nothing ends.
struct CourseAssignmentEnd {
    QDate gueltigBis;
    QString ted;
};

CourseAssignmentEnd KurszuweisungEnd(const QString& rkvId, const QDate& voEnde, const QDate& ksEnde,
                                     const QDate& kuzuEnde, const QDate& kursende);

// The calculated fields of a list of course assignments (rows of SqlCustomerCourseAssignments):
// GueltigBis and TED from the four ends, Uhrzeit (the series' start, a date-time shown as
// time) and Tag (the short weekday name of the series' first date). Fields the dataset lacks
// are left out. For the dataset's OnCalcFields.
void CalcKurszuweisungFields(Dataset& dataset);
