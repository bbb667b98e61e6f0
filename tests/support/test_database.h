#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "data/core/db_connection.h"

// Connection values of the test server that scripts/test starts.
ConnectionParams TestServerParams(const QString& database = {});

// A suite with a fresh database holding db/schema.sql and db/reference.sql, copied from a
// template database that the first suite of a test run builds. The connection is the
// program's main connection while the suite runs. At its end every value kept beside its rows
// (data/domain/kept_state.h) is compared with them: a difference fails the suite.
class DbTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static DbConnection& db() { return *s_connection; }
    static const QString& databaseName() { return s_database; }
    // Opens a further connection to the suite's database (another workstation).
    static std::unique_ptr<DbConnection> openSecondConnection(const QString& name);
    // Empties the given tables (between cases of one suite); the visits take their month counts with
    // them.
    static void truncate(const QStringList& tables);
    // Runs a script from db/ (e.g. "reference.sql") into the suite's database.
    static void loadScript(const QString& fileName);
    // The demo provider: db/demo.sql, then db/demo.d/*.sql in name order.
    static void loadDemo();
    // Parts of the demo's day from db/demo-daily.d, then the sums kept beside their rows (its 99-*
    // parts), as scripts/run writes them.
    static void loadDemoDay(const QStringList& parts);

private:
    static std::unique_ptr<DbConnection> s_connection;
    static QString s_database;
};
