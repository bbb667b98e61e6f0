#pragma once

#include <QStringList>

#include <vector>

#include "billing/run/billing_run.h"

class DbConnection;

// The names of the run's locations that have no tariff area, in location order; a location
// unknown to the database is named by its number.
QStringList LocationsWithoutTariffArea(DbConnection& db, const std::vector<BillingCase>& cases);

// True when every location of the run has a tariff area; otherwise shows the missing ones.
bool CheckTariffAreas(DbConnection& db, const std::vector<BillingCase>& cases);
