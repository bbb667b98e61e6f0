#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <span>

struct BillingCase;

// The statements of the DMRZ file.

// The stage, prescription, card, insurer, doctor and provider IK of one case, with AR_Von (the
// end of the earlier billed period, else the day before the issue date). newRun: the provided
// stage as the run is about to close it (AR_Bis its AR_Datum's day, ProvidedAt its AR_Datum);
// otherwise the stage billed at runTime.
QString SqlDmrzCase(const QString& rezeptId, int standort, const QDateTime& runTime, bool newRun);
// The same for several cases, each with Rezept_ID and Standort_ID, in no order.
QString SqlDmrzCases(std::span<const BillingCase> cases, const QDateTime& runTime, bool newRun);
// The visits with bit 1 of Leistung from `from` to the end of `to` in date order: Datum, and
// WertInCent and Bezeichnung of the fee valid on each visit's day; visits without such a fee are
// left out, or with keepWithoutFee kept with NULL.
QString SqlDmrzVisits(const QString& rezeptId, int standort, const QDate& from, const QDate& to,
                      bool keepWithoutFee = false);
// The visits of one case of SqlDmrzVisitsOfCases.
struct DmrzVisitWindow {
    QString rezeptId;
    int standort = 0;
    QDate from;
    QDate to;
};
// The visits of several cases as SqlDmrzVisits reads each (fees required), then RKV_ID and
// StandortID; in case order, then date order.
QString SqlDmrzVisitsOfCases(std::span<const DmrzVisitWindow> windows);
