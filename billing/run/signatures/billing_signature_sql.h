#pragma once

#include <QString>

// The signers of the course leader's and the provider's confirmation (the signature is attached
// by AttachBillingSignature of data/domain/check_ar.h).

// Course leaders: Mitarbeiter_ID, Nachname, Vorname, by surname.
QString SqlCourseLeaders();
// Program users with a change right (Aenderrechte & 126): Benutzer_ID, Nachname, Vorname.
QString SqlProviderUsers();
