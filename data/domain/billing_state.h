#pragma once

#include <QString>
#include <QStringList>

class DbConnection;

// The billing stages of a prescription summed up on its row of tab_rezepte: AbgerechnetBis (the
// last billed day, the latest AR_Bis of a stage "TA" or "EA"; NULL when none is billed) and
// Bereitgestellt (1 while a stage is provided for the next billing). The automatic provision and
// the prepared cases read them instead of every prescription's stages, so every writer of stage
// rows refreshes them in the transaction of its write.

// The state's columns of tab_rezepte: a new prescription starts with their defaults (no stages).
QStringList BillingStateColumns();

// The statement that sets the state of the prescriptions r that meet the condition (on alias r,
// starting with " AND ") from their stages as they stand.
QString SqlRefreshBillingStates(const QString& condition);

// The state of the prescription r as its stages give it: the last billed day and whether a stage
// is provided (0 or 1).
QString SqlBilledUpToOfStages();
QString SqlProvidedOfStages();

// The statement that sets every prescription's state at once (generated data).
QString SqlRefreshAllBillingStates();

// The state of one prescription at the location; joins the caller's transaction.
void RefreshBillingState(DbConnection& db, int standort, const QString& rezeptId);
