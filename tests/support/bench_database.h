#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DbConnection;

// The generated databases of the benchmarks (see docs/performance.md): made once and kept
// between runs on the server of scripts/db-server.

// Makes the database anew (schema, reference rows, then `fill`) unless it holds the rows of this
// generator version already; a changed generator raises its version.
void EnsureBenchDatabase(const QString& database, int version, const std::function<void(DbConnection&)>& fill);

// "KN00000042": a record id of the prefix and number.
QString BenchId(const char* prefix, int number);

// Inserts `count` rows in statements of 1,000: `head` is "INSERT INTO ... VALUES ", `row(i)` the
// values of row i (1..count) in parentheses.
void InsertBenchRows(DbConnection& db, const QString& head, int count, const std::function<QString(int)>& row);

// What the billing benchmarks' cases name: the provider's IK 260000011 (IK_lfd 1 at location 1),
// the insurer 1234567 "AOK Rheinland" and the doctor AR00000001.
void InsertBenchBillingParties(DbConnection& db);
