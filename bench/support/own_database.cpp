/*
 * Creates a benchmark's database through a short-lived admin connection, then opens a second
 * connection on it, loads the schema if the marker table is absent and hands that connection to
 * the caller.
 */
#include "support/own_database.h"

#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "support/test_database.h"
#include "support/test_environment.h"

std::unique_ptr<DbConnection> OpenOwnBenchDatabase(const QString& database, const QString& schemaTable)
{
    {
        // Opened without the database's name, which may not exist yet; the block ends this
        // connection before the working one opens.
        DbConnection admin(QStringLiteral("bench_admin"));
        admin.open(TestServerParams());
        admin.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + database +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }
    auto db = std::make_unique<DbConnection>(QStringLiteral("bench_main"));
    db->open(TestServerParams(database));
    if (!schemaTable.isEmpty() && !HasBenchTable(*db, schemaTable))
        RunSqlScriptFile(*db, SourceDir() + QStringLiteral("/db/schema.sql"));
    return db;
}

bool HasBenchTable(DbConnection& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                                    "AND table_name = '") +
                     table + u'\'')
               .toInt() == 1;
}
