#pragma once

#include <vector>

#include "customers/interfaces/prescription_tabs.h"

// The reports a rehabilitation-sport or functional-training frame brings along for the customer
// card's report list, over its datasets "RezeptdatenRehaFunktion" and "Besuchsverlauf".
std::vector<PrescriptionReportText> RehaFunktionReports();
