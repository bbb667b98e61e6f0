#pragma once

#include <QString>

// The statements of the data-centre delivery that read the program's own database.

// Data of the scanned prescriptions (PDF, not archived) of a case, in document order.
QString SqlScannedPrescriptions(const QString& rezeptId, int standort);
