#pragma once

#include <QString>

#include <optional>

class DbConnection;

// A location has digital signatures on when systab_global_values holds a value named "SIG..."
// for it; the first such value (by GV_ID) is the setting the consent declaration prints.
// nullopt when the location has none; server errors are raised.
std::optional<QString> LoadLocationSignatureSetting(DbConnection& db, int standort);
