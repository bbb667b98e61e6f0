#pragma once

#include <QDate>
#include <QString>

// The statements around one course date: who takes part in a series on a day and the visits of a
// day-list row (a move into another course is in attendance/record/course_assignments.h).

// The participants of the series on the day: Kunden_ID, StandortID, Kunde ("Name, Vorname
// Zusatz"), GueltigAb, GueltigBis, AW (0 not attended, 1 attended on a one-day assignment, 2 on a
// regular one).
QString SqlParticipantList(int standort, const QString& serienId, const QDate& day);

// The visits of a day-list row (a list of quoted visit ids): RKV_ID, Verlauf_ID, Leistung (the
// name of the service), GueltigAb, GueltigBis; none for a list without a whole id.
QString SqlRowVisits(int standort, const QString& vids);
