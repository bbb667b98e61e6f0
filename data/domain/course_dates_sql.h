#pragma once

#include <QDate>
#include <QString>

// Course dates are never stored: these statements generate them from the course series
// (first date, interval code, cancelled positions) and the extra single dates. Each returns
// the statement line by line, every line followed by a line break.

// Every date of the location's courses (or of one course) from..to with its participant count.
// Columns: Standort_ID, Kurs_ID, Serien_ID, SerieIntervall, Bezeichnung, MaxTeilnehmer,
// Beschreibung, Kursleiter_ID, Kursort_ID, Beginn, Ende, AnzTN, SeriePos. With noRows only
// the columns ("--- Kurs auswählen ---").
QString SqlCourseDates(int standort, const QString& kursId, bool includeDaily, const QDate& from, const QDate& to,
                       bool allCourses, bool noRows);

// The courses of the location that run in the week of the date, for pick lists; optional
// first rows "--- Kurs auswählen ---" (Kurs_ID "##########") and "--- Alle Kurse ---" ("0000000000").
QString SqlCoursePickList(int standort, bool withChooseRow, bool withAllRow, const QDate& date, bool includeDaily,
                          bool activeOnly, bool ignoreEnd);

// The course assignments of a customer's prescriptions and contracts.
QString SqlCustomerCourseAssignments(const QString& kundenId, int standort, bool includeEnded);
