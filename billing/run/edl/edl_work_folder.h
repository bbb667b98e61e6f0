#pragma once

#include <QString>

// The workstation's work folder of the data-centre channels, where their run folders are made:
// "Movanta" in the user's home unless the workstation settings file names another (key
// "Abrechnung", value "Arbeitsordner"). It holds attendance confirmations, so the program makes
// it readable by the owner only.
QString BillingWorkFolder();
[[nodiscard]] bool SetBillingWorkFolder(const QString& folder);
