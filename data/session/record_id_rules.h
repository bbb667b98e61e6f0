#pragma once

#include <QString>

// How each record-id prefix numbers: its table (nullptr: whatever table the caller names),
// key column and location column (nullptr: numbered across all locations).
struct IdRule {
    const char* prefix;
    const char* table;
    const char* keyColumn;
    const char* locationColumn;
};

const IdRule* FindIdRule(const QString& table, const QString& prefix);
// A table whose records belong to no location.
bool IsGlobalTable(const QString& table);
