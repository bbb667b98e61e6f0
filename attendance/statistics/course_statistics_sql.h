#pragma once

#include <QDate>
#include <QString>

// The statements of the course statistics. L is the location, S the series.

// "--- Kurs auswählen ---" (Serien_ID "##########"), then the series of L: Standort_ID, Serien_ID,
// gueltigAb, Zeit_Start and Kurs ("Mo 18:00 Herzsport - Halle 2 - ab 07.01.2025"); with
// onlyCurrent only those whose course and series run on the day.
QString SqlStatisticsSeries(int standort, bool onlyCurrent, const QDate& today);

// "Kursanwesenheit von Teilnehmern im Zeitraum": the visits of S in the period and the planned
// dates of its assignments, each row with Datum (day and the series' start), RKV_ID, Leistung
// (a planned date's visit values joined by ","), Kuzu, Kunden_ID, Standort_ID and Kunde, ordered by
// Datum, Kunde and Leistung descending.
QString SqlCourseAttendanceInPeriod(int standort, const QString& serienId, const QDate& from, const QDate& to);
