#pragma once

#include <QString>

#include <vector>

// The statements of the SRZH transfer that read the program's own database.

// Location id, name and whether it has a tariff area ("TARIFBEREICH"), for the given locations.
QString SqlTariffAreas(const std::vector<int>& locations);
