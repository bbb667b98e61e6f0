#pragma once

#include <vector>

#include "customers/interfaces/prescription_tabs.h"

// The reports a physiotherapy or occupational-therapy frame brings along for the customer card's
// report list, over its dataset "RezeptdatenErgoPhysio".
std::vector<PrescriptionReportText> ErgoPhysioReports();
