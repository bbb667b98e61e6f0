#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "data/dataset/dataset.h"

// The assignments of prescriptions and contracts to course series (tab_kurse_zuordnungen, keyed by
// location, record, series and start), as the course screens write them.

// A row of the participant dialog (RKV_ID, Standort_ID, GueltigAb, GueltigBis, Serien_ID): a new
// row; a changed period found by the values it was read with, its start among them; a deleted
// one takes every period of the service in the series. Answers the rows the server changed;
// nullopt when nothing changed.
std::optional<qint64> WriteParticipantAssignment(const Dataset& row, UpdateKind kind);
// A row of a service's assignment dialog: a new row, or a changed one found by the values it was
// read with. Nullopt when nothing changed or for a delete (that has a statement of its own).
std::optional<qint64> WriteServiceAssignment(const Dataset& row, UpdateKind kind);

// Deletes the one period of the service in the series that starts on the day.
void DeleteServiceAssignment(int standort, const QString& rkvId, const QString& serienId, const QDate& gueltigAb);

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
