#pragma once

#include <QString>

#include <utility>
#include <vector>

// One row per selected case and fee row valid on some of its billable visits, with the visit count
// TN, ordered by customer, prescription, location and the fee's start.
QString SqlBillingDetails(const std::vector<std::pair<QString, int>>& cases);
