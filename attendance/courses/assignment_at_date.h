#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Course assignments around one course date: who takes part in a series on a day, the visits of
// a day-list row, and moving a record into another course for a day, a period or from today on.

// The participants of the series on the day: Kunden_ID, StandortID, Kunde ("Name, Vorname
// Zusatz"), GueltigAb, GueltigBis, AW (0 not attended, 1 attended on a one-day assignment, 2 on a
// regular one).
QString SqlParticipantList(int standort, const QString& serienId, const QDate& day);

// The visits of a day-list row (a list of quoted visit ids): RKV_ID, Verlauf_ID, Leistung (the
// name of the service), GueltigAb, GueltigBis; none for a list without a whole id.
QString SqlRowVisits(int standort, const QString& vids);

// The record's assignments at the location that run on the day in a series with a date that day.
QString SqlAssignmentsOfTheDay(int standort, const QString& rkvId, const QDate& day);

struct AssignmentMove {
    int standort = 0;
    QString rkvId;     // the record that moves
    QString verlaufId; // its visit of today
    QString serienId;  // the series it moves to
    QDateTime beginn;  // the target course's start today
    QDate from;        // the period in the target series
    QDate to;          // invalid: open
};

// Cuts today out of the record's assignments to series running today, writes the assignment to
// the target series and, when the period starts today or earlier, moves the visit into the target
// course at its start. All in one transaction: any failure raises DataError and writes nothing.
void MoveAssignmentAtDate(const AssignmentMove& move, const QDate& today);
