#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The statements of the DMRZ file.

// The stage, prescription, card, insurer, doctor and provider IK of one case, with AR_Von (the
// end of the earlier billed period, else the day before the issue date). newRun: the provided
// stage as the run is about to close it (AR_Bis its AR_Datum's day, ProvidedAt its AR_Datum);
// otherwise the stage billed at runTime.
QString DmrzCaseSql(const QString& rezeptId, int standort, const QDateTime& runTime, bool newRun);
// The visits with bit 1 of Leistung from `from` to the end of `to` in date order: Datum, and
// WertInCent and Bezeichnung of the fee valid on each visit's day; visits without such a fee are
// left out, or with keepWithoutFee kept with NULL.
QString DmrzVisitsSql(const QString& rezeptId, int standort, const QDate& from, const QDate& to,
                      bool keepWithoutFee = false);
