#pragma once

#include <QString>

// The statements of the export of a customer's data.

// The customer's master data with the current insurance card, the insurer's cost-bearer number,
// the active account entered last (bankdaten: the user holds the money right; else the account's
// columns are NULL and no account is read) and the first telephone, mobile and e-mail contact.
QString SqlExportKunde(const QString& kundenId, int standort, bool bankdaten);
// The customer's open prescriptions with the number of used units (ATN), by id.
QString SqlExportVerordnungen(const QString& kundenId, int standort);
