#pragma once

#include <QString>
#include <QStringList>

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

// The tables whose rows name a record of the table by its key and location (a visit's signature,
// detail, day-list and blood-sugar rows): each has the table's key column and Standort_ID. A number
// stays given while any of them still names it, so that a new record never finds rows of another.
QStringList TablesReferringTo(const QString& table);
