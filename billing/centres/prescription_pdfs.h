#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "billing/cases/billing_case.h"

class DbConnection;

// The scanned prescriptions of the run's cases into `folder`, one file per document:
// "VO_" + printed receipt number + "_" + n + ".pdf", n counting from 1 per case. False when a file
// could not be written (the folder then holds no half-written file of it).
[[nodiscard]] bool ExportPrescriptionPdfs(DbConnection& db, const std::vector<BillingCase>& cases,
                                          const QString& billingIk, const QString& folder,
                                          const std::function<void(const QString&)>& addHint);
