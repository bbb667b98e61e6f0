#pragma once

#include <QDate>
#include <QString>

// Course dates are never stored: these statements generate them from the course series
// (first date, interval code, cancelled positions) and the extra single dates. Each returns
// the statement line by line, every line followed by a line break.

// How a screen applies the date rule. The defaults are those of the course attendance.
struct CourseDatesOptions {
    // One course; empty (or allCourses): every course of the location.
    QString kursId;
    bool allCourses = false;
    // Daily series (interval 1) take part.
    bool includeDaily = false;
    // Dates whose position is listed in tab_kurse_serienex are left out.
    bool dropCancelled = true;
    // The single dates of tab_kurse_termine are appended.
    bool singleDates = true;
    // "AND ks.SerieIntervall > 1" as well (screens that never take daily series).
    bool seriesAboveDaily = false;
    // Series dates of one place (0: every place) and of one leader (blank: every leader); for
    // single dates the two conditions restrict only their participant count.
    int kursortId = 0;
    QString kursleiterId;
    // Columns GueltigAb and GueltigBis: the series' validity, else the course's (today for single
    // dates).
    bool validityColumns = false;
    // Only the columns ("--- Kurs auswählen ---").
    bool noRows = false;
    // Not empty: the dates become the derived table "Kurstermine" ordered by these columns.
    QString orderBy;
};

// Every date of the location's courses (or of one course) from..to with its participant count.
// Columns: Standort_ID, Kurs_ID, Serien_ID, SerieIntervall, Bezeichnung, MaxTeilnehmer,
// Beschreibung, Kursleiter_ID, Kursort_ID, Beginn, Ende, AnzTN, SeriePos (and GueltigAb,
// GueltigBis when asked).
QString SqlCourseDates(int standort, const CourseDatesOptions& options, const QDate& from, const QDate& to);
// The course attendance's form: cancelled dates dropped, single dates appended.
QString SqlCourseDates(int standort, const QString& kursId, bool includeDaily, const QDate& from, const QDate& to,
                       bool allCourses, bool noRows);

// The variants the course screens use.
// Course plan: every course of the location, daily series too, optional place and leader.
CourseDatesOptions CoursePlanDates(int kursortId, const QString& kursleiterId);
// Participant assignment: one course, no daily series, cancelled dates kept, no single dates.
CourseDatesOptions ParticipantAssignmentDates(const QString& kursId);
// Course assignment of a service: every course, no daily series, cancelled dates dropped, single
// dates added, validity columns, ordered by Beginn and Bezeichnung.
CourseDatesOptions ServiceAssignmentDates();

// The participant-side form of the rule: the series (alias) falls on the day of the
// tab_lookup_date row (alias) when the day lies a whole number of its weeks (1, 2 or 4) from its
// first date. Daily series and other intervals never match; validity, cancelled and single dates
// are the caller's.
QString SqlSeriesOnLookupDate(const QString& seriesAlias, const QString& dayAlias);

// The courses of the location that run in the week of the date, for pick lists; optional
// first rows "--- Kurs auswählen ---" (Kurs_ID "##########") and "--- Alle Kurse ---" ("0000000000").
QString SqlCoursePickList(int standort, bool withChooseRow, bool withAllRow, const QDate& date, bool includeDaily,
                          bool activeOnly, bool ignoreEnd);

// The course assignments of a customer's prescriptions and contracts.
QString SqlCustomerCourseAssignments(const QString& kundenId, int standort, bool includeEnded);
