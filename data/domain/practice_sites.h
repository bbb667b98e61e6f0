#pragma once

#include <QString>

// The number of a doctor's practice site (BSNR): nine digits whose first two are the code of a
// regional association of statutory-insurance doctors; "999999999" stands for a site without a
// number of its own. Checked by the doctors' master data and before billing.
bool IsValidBSNR(const QString& bsnr);
