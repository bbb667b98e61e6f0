#pragma once

#include <QString>

#include <memory>

class DbConnection;

// The database of a benchmark that keeps its own rows between runs (docs/performance.md): made on
// the server where it is missing and opened as "bench_main". The schema is loaded where its table
// `schemaTable` is missing; without one the benchmark makes its own tables. Filling is the
// benchmark's business.
std::unique_ptr<DbConnection> OpenOwnBenchDatabase(const QString& database, const QString& schemaTable = {});

// The table exists in the connection's database.
bool HasBenchTable(DbConnection& db, const QString& table);
