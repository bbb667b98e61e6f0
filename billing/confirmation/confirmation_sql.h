#pragma once

#include <QString>

// The statements only the attendance confirmation runs; what it shares with the batched case reads
// stays with them.

// Additional information for the insurer attached to id1 or id2 (prescription, customer) or
// global, valid today.
QString SqlAdditionalInfos(const QString& id1, const QString& id2, int standort);
// KK_Name of the insurer whose KassenNr is, as a number, characters 2 to 9 of the IK.
QString SqlInsurerName(const QString& insurerIk);
// AnzeigeRE of the prescription's IK entry.
QString SqlProviderName(const QString& rezeptId, int standort);
// The address stored as "SIG_IK" + IK (any location).
QString SqlProviderAddress(const QString& billingIk);
