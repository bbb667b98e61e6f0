#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The plain rules of the course attendance and of the assignment at a date: the state letter and
// remaining units of a participant row, the lock ladder, what a save does with a row, the
// message that names refused rows and the period text of the participant list (how today is cut
// out of an assignment is in attendance/record/assignment_cut.h).

// Leistung values that live only in the participant grid and are never stored.
inline constexpr int AttendanceNoVisit = 256;     // assigned, nothing recorded yet
inline constexpr int AttendanceDeleteVisit = 512; // the recorded visit goes on saving

// VRE: a functional-training prescription keeps its week mark VM (1, or -1 when the week's quota
// is reached); any other service shows VM minus the used units (the remaining units of a
// rehabilitation-sport prescription, 0 for the others).
qint64 AttendanceRemaining(const QString& rkvId, qint64 vm, qint64 anzTn);

// AW: "--" for a participant without a visit (256 or 512) and no loose visit of the day, "?"
// with one; else the letter of the visit (A, K, E, U).
QString AttendanceLetter(qint64 leistung, const QString& vids);

// A row's lock: a corrected prescription provided for billing outranks a billed period.
enum class AttendanceLock { Open = 0, Billed = 2, Provided = 3 };
AttendanceLock AttendanceLockState(qint64 noCio, qint64 istAr);

// What saving does with a participant row.
enum class AttendanceWrite {
    None,   // unchanged, or still without a state
    Delete, // the recorded visit with its rows
    Update, // the recorded visit's state and remark
    Insert, // a new visit in the series at the course's start
    Attach, // the loose visit of the day becomes the course attendance
};
struct AttendanceRow {
    bool phys = false; // a recorded visit of the series
    qint64 leistung = AttendanceNoVisit;
    QVariant bemerkung;
    qint64 loadedLeistung = AttendanceNoVisit;
    QVariant loadedBemerkung;
    QString vids; // loose visits of the record that day
};
AttendanceWrite AttendanceSaveDecision(const AttendanceRow& row);

// The rows a state action left alone, by reason.
struct AttendanceRefusals {
    QStringList billed;   // the visit lies in a billed period
    QStringList provided; // the prescription is corrected and provided for billing
    QStringList noRight;  // resetting a recorded visit needs the right to delete visits
    bool isEmpty() const { return billed.isEmpty() && provided.isEmpty() && noRight.isEmpty(); }
};
// One message for all of them; empty when nothing was refused.
QString AttendanceRefusalText(const AttendanceRefusals& refusals);

// "bis" of the participant list: "offen" without an end, the end when it differs from the start,
// "nur Heute" for a one-day assignment of today, else "nur an diesem Tag".
QString AssignmentShownEnd(const QDate& gueltigAb, const QDate& gueltigBis, const QDate& today);
