#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What the runs list of past billing runs shows.
struct RunsListQuery {
    QDate from;
    QDate to;
    // "auch externe und abgeschlossene Abrechnungen": runs with invoice numbers and of external IKs.
    bool anyRn = false;
    bool admin = false;
    // The user's locations (non-administrators see only these).
    QStringList allowedLocations;
};

// One row per IK and run time (AR_Datum) of the billed stages with a receipt number.
QString BuildRunsSql(const RunsListQuery& query);
// The billed stages of one run of the IK, with their billing value QRW (the fee valid on each
// visit's day, summed in cents as QRWCent) and payments; anyRn: also those with an invoice number.
QString BuildCasesSql(const QString& ikNummer, const QDateTime& runTime, bool anyRn);
// Clears the "corrected" mark of the prescriptions (id, location) once their invoice numbers are
// stored, 50 per statement.
QStringList SqlClearCorrected(const std::vector<std::pair<QString, int>>& prescriptions);
