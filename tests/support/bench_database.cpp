/*
 * Prepares generated databases that are built once and used again until the caller asks for
 * another version. A database whose stored version differs is dropped, created, given its schema
 * and reference rows, and then handed to the caller's fill function. The other functions serve
 * such a fill: they make padded ids and insert rows in large statements through the connection
 * they are given.
 */
#include "support/bench_database.h"

#include <cstdio>

#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "support/test_database.h"
#include "support/test_environment.h"

void EnsureBenchDatabase(const QString& database, int version, const std::function<void(DbConnection&)>& fill)
{
    DbConnection admin(QStringLiteral("bench_admin"));
    admin.open(TestServerParams());
    // The table is looked up first, because reading the version from a missing table would fail;
    // && skips the second query then.
    const bool filled =
        admin.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '") +
                     database + QStringLiteral("' AND table_name = 'bench_version'"))
                .toInt() == 1 &&
        admin.scalar(QStringLiteral("SELECT MAX(version) FROM ") + database + QStringLiteral(".bench_version"))
                .toInt() == version;
    if (filled)
        return;
    std::fprintf(stderr, "Erzeuge %s ...\n", qPrintable(database));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + database);
    admin.execute(QStringLiteral("CREATE DATABASE ") + database +
                  QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    DbConnection filler(QStringLiteral("bench_fill"));
    // Opened only now, since this connection names the database just created.
    filler.open(TestServerParams(database));
    for (const char* script : {"schema.sql", "reference.sql"})
        RunSqlScriptFile(filler, SourceDir() + QStringLiteral("/db/") + QLatin1String(script));
    fill(filler);
    // Written last, so a fill that breaks off leaves no version behind and the next call starts
    // anew.
    filler.execute(QStringLiteral("CREATE TABLE bench_version (version INT NOT NULL)"));
    filler.execute(QStringLiteral("INSERT INTO bench_version VALUES (%1)").arg(version));
}

QString BenchId(const char* prefix, int number)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(number, 8, 10, QLatin1Char('0'));
}

void InsertBenchRows(DbConnection& db, const QString& head, int count, const std::function<QString(int)>& row)
{
    QStringList values;
    for (int i = 1; i <= count; ++i) {
        values << row(i);
        // The second condition sends the rest: 2,500 rows go out as 1,000, 1,000 and 500. A count
        // of 0 sends nothing.
        if (values.size() == 1000 || i == count) {
            db.execute(head + values.join(u','));
            values.clear();
        }
    }
}

void InsertBenchBillingParties(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_iknummern (IK_lfd, Standort_ID, IK_Nummer, Beschreibung) VALUES "
                              "(1, 1, '260000011', 'Reha-Sport Köln')"));
    db.execute(QStringLiteral("INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name) VALUES ('1234567', "
                              "'AOK Rheinland')"));
    db.execute(QStringLiteral("INSERT INTO tab_aerzte (Arzt_ID, VertragsArztNr) VALUES ('AR00000001', '123456701')"));
}
