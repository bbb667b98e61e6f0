#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The term rules of one contract without statements: what the daily checks change on a contract
// whose current run-time row they read.

// The date moved by a run-time interval text ("cccu"): unit 1 weeks, 2 months, 3 years, any
// other digit days; months and years fall back to the month's last day. A text that is no
// number from 0 to 9999 moves nothing; an invalid date stays invalid.
QDate ShiftByLaufzeitIntervall(const QString& intervall, bool backwards, const QDate& date);

// A contract's term as its current run-time row holds it (or the contract itself without one).
struct LaufzeitStand {
    QString vertragId;
    int standortId = 0;
    // The current row; 0 when the contract has none.
    int laufzeitId = 0;
    int status = 0;
    QDate gueltigAb;
    QDate gueltigBis;
    QDateTime fertigDatum;
    QString kuendigungIntervall;
    QString verlaengerungIntervall;
    QDate pauseBeginn;
    QDate pauseEnde;
    QString pauseGrund;
    // "1": the contract is prolonged by the pause; anything else counts as "0".
    QString pauseModus;
    QString pauseKommentar;
};

// What to write after the rules.
struct LaufzeitAenderung {
    // Append a run-time row with `neu` (the next number).
    bool neueZeile = false;
    // Set the contract's state and dates to `neu`.
    bool vertragSchreiben = false;
    // Set PauseEnde of the current row first (an invalid date clears it).
    std::optional<QDate> pauseEndeBisher;
    LaufzeitStand neu;
};

// Pause begins, pause ends, prolongation once the notice deadline is reached, end reached, in this
// order, with `heute` the server's date. A contract without a run-time row gets its first one.
LaufzeitAenderung ApplyLaufzeitRules(const LaufzeitStand& stand, const QDate& heute);
