#pragma once

#include <QString>
#include <QStringList>

#include "support/workstation_processes.h"

// Another desk that changes a prescription's billing stages through the program's own calls, in a
// process of its own, between two steps of the test's desk: the test's screen has read its list,
// this desk writes and ends, then the test's screen writes. Each step is one text:
//   "provide <Rezept_ID> <IK_lfd> <TA|EA> <yyyy-MM-dd>"   TCheckAr::ProvideForBilling
//   "take back <Rezept_ID>"                             the provided stage as stored, taken back
//   "cancel <Rezept_ID>"                                the latest billing as stored, cancelled
//   "invoice <Rezept_ID> <yyyy-MM-ddTHH:mm:ss> <RN>"    the run's number as stored, replaced
//   "visit <Rezept_ID> <yyyy-MM-ddTHH:mm:ss>"           a visit entered afterwards (DbInsertVisit)
//   "sql <statement>"                                   anything else
// The location is 1. Answers how the desk ended (exit code 0: every step written).
WorkstationRun RunStageDesk(const QString& database, const QStringList& steps);
