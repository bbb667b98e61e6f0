#pragma once

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "support/test_database.h"
#include "support/test_environment.h"

// The database a benchmark keeps on the test server between runs: made when missing, given the
// schema (and the reference rows when asked) while it has no `probeTable`. It becomes the
// program's main connection.
inline std::unique_ptr<DbConnection> OpenBenchDatabase(const QString& name, const QString& probeTable, bool reference)
{
    {
        DbConnection admin(QStringLiteral("bench_admin"));
        admin.open(TestServerParams());
        admin.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + name +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }
    auto db = std::make_unique<DbConnection>(QStringLiteral("bench_main"));
    db->open(TestServerParams(name));
    DbConnection::setMain(db.get());
    const bool hasSchema = db->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                     "table_schema = DATABASE() AND table_name = ?"),
                                      {probeTable})
                               .toInt() == 1;
    if (!hasSchema) {
        RunSqlScriptFile(*db, SourceDir() + QStringLiteral("/db/schema.sql"));
        if (reference)
            RunSqlScriptFile(*db, SourceDir() + QStringLiteral("/db/reference.sql"));
    }
    return db;
}

// The baseline of a list: the statement through the exec path, every value read, nothing shown;
// answers the rows read.
inline int ReadEveryValue(const QString& statement)
{
    QSqlQuery query = DbConnection::mainOrThrow().run(statement);
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        ++rows;
    }
    return rows;
}

// Runs the registered benchmarks on the offscreen platform (unless another is chosen) after the
// set-up; a set-up that throws ends the run with its message.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                         const std::function<void()>& tearDown = {})
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        setUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Keine Datenbank: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tearDown)
        tearDown();
    return 0;
}
