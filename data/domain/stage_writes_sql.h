#pragma once

#include <QString>

#include <span>
#include <utility>

// The statements that write billing stages for the writers of data/domain/check_ar.h, which run
// them only while the stages hold what was shown.

// The prescriptions (id, location) locked by their keys, as LockPrescriptionOfStages does for one.
QString SqlLockPrescriptionsOfStages(std::span<const std::pair<QString, int>> prescriptions);
// Their provided stages, locked: Rezept_ID, Standort_ID, AR_ID, Stufe, AR_Datum, IK_lfd.
QString SqlLockedProvidedStages(std::span<const std::pair<QString, int>> prescriptions);
// The signature set in `column` (Signatur_ID_UEL or Signatur_ID_LEB) on the provided stages of
// these AR_IDs.
QString SqlAttachSignature(const QString& column, const QString& signaturId, std::span<const int> arIds);
