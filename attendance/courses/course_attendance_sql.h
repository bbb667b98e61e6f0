#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The statements of the course attendance and of the diabetes values. L is the location, S the
// series, B the start of the course date and D its day. Each returns the statement line by line.

// The active courses of L that run in the week of the date (no daily series), after the rows
// "--- Alle Kurse ---" (Kurs_ID "0000000000") and "--- Kurs auswählen ---" ("##########"), by name.
QString SqlAttendanceCourses(int standort, const QDate& date);
// The dates of the course (every course for "0000000000") from Monday to Sunday of the date's
// week, without daily series, by start and name.
QString SqlAttendanceCourseDates(int standort, const QString& kursId, const QDate& date);

// The participants of a course date, in two statements with the same columns: Kunden_ID,
// VOGueltigBis, AnzTN, VM, Standort_ID, RKV_ID, Verlauf_ID, Serien_ID, SEL, Leistung, Phys, Kunde,
// Bemerkung, BM, istAR, noCIO, VIDs.
// Those with a visit recorded in S on D.
QString SqlRecordedParticipants(int standort, const QString& serienId, const QDateTime& beginn);
// Those assigned to S on D without such a visit (Leistung 256), leaving out the customers of the
// first statement; expired functional training, used-up rehabilitation sport and physiotherapy
// are not offered.
QString SqlAssignedParticipants(int standort, const QString& serienId, const QDateTime& beginn,
                                const QStringList& exceptKunden);

// The visits of D by participants assigned to S on D (one row per visit with a series row), with
// their values: Kunde, Standort_ID, Serien_ID, RKV_ID, Geburtsdatum, Geschlecht, Verlauf_ID, BZ_1,
// ZS_1, KM_1, BZ_2, ZS_2, BZ_3 (NULL for 0) and DT (NULL for 0 or none).
QString SqlDiabetesGroup(int standort, const QString& serienId, const QDate& day);
// Replaces the values of one visit; the values are SQL literals.
QString SqlReplaceDiabetesValues(int standort, const QString& verlaufId, const QStringList& values);
