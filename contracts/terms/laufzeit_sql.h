#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

struct LaufzeitStand;

// The statements of the run-time rows and the daily term checks.

// Laufzeit_ID of SqlInsertVertragLaufzeit: the next current row, or a row below all others.
constexpr int kLaufzeitNaechste = 0;
constexpr int kLaufzeitUnterAllen = -1;

// Appends one run-time row with the term of `zeile`. The number is taken inside the statement:
// 0 one above the highest current row (at least 1), -1 one below the lowest row; any other
// number as given.
QString SqlInsertVertragLaufzeit(const LaufzeitStand& zeile, const QDate& erfassDatum, int erfassId);
// istFertig, GueltigAb, GueltigBis and FertigDatum of the contract.
QString SqlUpdateVertragStatus(const QString& vertragId, int standortId, int status, const QDateTime& fertigDatum,
                               const QDate& gueltigAb, const QDate& gueltigBis);
QString SqlSetLaufzeitPauseEnde(const QString& vertragId, int standortId, int laufzeitId, const QDate& pauseEnde);

// Every contract the term rules may change, with its current run-time row (columns named as
// LaufzeitStand's fields read them) and the server's date as Heute.
QString SqlLaufzeitKandidaten();

// The begun running contracts that end with their prescription and whose prescription is used up,
// cancelled, expired or finished: Rezept_ID, StandortID, EndetMitVO, the base end Basis and Heute.
QString SqlEndetMitVOKandidaten();
// The three writes that end a contract with its prescription at `ende` (ended when not after
// `gestern`): the contract, its current run-time row, its open services.
QString SqlEndetMitVOVertrag(const QString& vertragId, int standortId, const QDate& ende, bool beendet);
QString SqlEndetMitVOLaufzeit(const QString& vertragId, int standortId, const QDate& ende, bool beendet);
QString SqlEndetMitVOLeistungen(const QString& vertragId, int standortId, const QDate& ende, const QDate& heute);

// The term dialog's row of a stored contract: its dates and state with its current run-time row
// (GueltigAb, GueltigBis, istFertig, FertigDatum, Laufzeit_ID, Laufzeit_KI ... Laufzeit_PK).
QString SqlLaufzeitDialog(const QString& vertragId, int standortId);
// Abgerechnet_Bis: the end of the contract's last invoice period (NULL without an invoice).
QString SqlAbgerechnetBis(const QString& vertragId, int standortId);
