#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include "data/session/login_services.h"

class DbConnection;
struct LaufzeitStand;

// Runs the writes of one contract's term as one transaction. Another workstation numbering a
// run-time row of the same contract at the same moment makes the server refuse one of them
// (a taken key or a deadlock); the whole write is then repeated a few times. Inside a caller's
// transaction the body just runs, and the caller's guard decides.
void RunLaufzeitWrite(DbConnection& db, const std::function<void()>& body);

// Appends a run-time row (zeile.laufzeitId: kLaufzeitNaechste, kLaufzeitUnterAllen or a number).
void InsertVertragLaufzeit(DbConnection& db, const LaufzeitStand& zeile, const QDate& erfassDatum, int erfassId);
void UpdateVertragStatus(DbConnection& db, const QString& vertragId, int standortId, int status,
                         const QDateTime& fertigDatum, const QDate& gueltigAb, const QDate& gueltigBis);
void SetLaufzeitPauseEnde(DbConnection& db, const QString& vertragId, int standortId, int laufzeitId,
                          const QDate& pauseEnde);

// The term rules over every contract that needs them, each contract in one transaction; false
// when anything failed (the contracts done before stay done) or the handler stopped the pass.
bool CheckVertraegeLaufzeit(DbConnection& db, const ContractProgress& progress);

// Ends the contracts bound to a used-up prescription, each in one transaction. Answers the
// contracts left untouched because their EndetMitVO is outside 1 to 32 ("VG00000001 (Standort
// 1)"); errors reach the caller.
QStringList CheckVertraegeEndetMitVO(DbConnection& db, const ContractProgress& progress);
// The warning that names them.
QString EndetMitVOWarnung(const QStringList& vertraege);
