/*
 * Compares the schema version of the database with that of the program and raises the database
 * step by step. UpgradeSchema takes a server lock, reads the version, makes sure that the step
 * files up to the target exist, and then runs each one in a transaction together with the row that
 * records it. The highest recorded version is what a later run starts from.
 */
#include "data/session/schema_version.h"

#include <QDir>
#include <QFileInfo>

#include "data/core/db_connection.h"
#include "data/core/server_lock.h"
#include "data/core/sql_script.h"

namespace {
// Raised together with the INSERT of the version row of db/schema.sql and a new step.
constexpr int kSchemaVersion = 22;
constexpr int kNoSuchTable = 1146;

// Pads to four digits: version 22 gives 0022.sql.
QString stepFileName(int version)
{
    return QStringLiteral("%1.sql").arg(version, 4, 10, QLatin1Char('0'));
}
} // namespace

int SchemaVersionOfProgram()
{
    return kSchemaVersion;
}

QString BuiltInUpgradeSteps()
{
    return QStringLiteral(":/db/upgrade");
}

int ReadSchemaVersion(DbConnection& connection)
{
    QVariant version;
    try {
        version = connection.scalar(QStringLiteral("SELECT MAX(Version) FROM systab_schema_version"));
    } catch (const DbError& e) {
        // A missing version table is treated like an empty one, where MAX gives NULL: both leave
        // version null and end in the German message below.
        if (e.nativeCode() != kNoSuchTable)
            throw;
    }
    if (version.isNull())
        throw DataError(QStringLiteral("Die Datenbank nennt keine Version; sie enthält das Schema von Movanta nicht."));
    return version.toInt();
}

QString SchemaVersionProblem(int databaseVersion, int programVersion)
{
    if (databaseVersion > programVersion)
        return QStringLiteral("Die Datenbank hat die Version %1, dieses Programm kennt nur Version %2. Bitte "
                              "aktualisieren Sie Movanta.")
            .arg(databaseVersion)
            .arg(programVersion);
    if (databaseVersion < programVersion)
        return QStringLiteral("Die Datenbank hat die Version %1, dieses Programm braucht Version %2. Bitte lassen Sie "
                              "die Datenbank mit \"movanta-admin upgrade\" aktualisieren.")
            .arg(databaseVersion)
            .arg(programVersion);
    return {};
}

int UpgradeSchema(DbConnection& connection, const QString& stepFolder, const SchemaUpgradeProgress& progress,
                  int targetVersion)
{
    // Two runs at once would both take the first step.
    const ServerLock lock(connection, QStringLiteral("schema_upgrade"), 0);
    if (!lock.acquired())
        throw DataError(QStringLiteral("Diese Datenbank wird gerade von einem anderen Aufruf aktualisiert."));

    // Read only under the lock, so that no other upgrade can raise the version between this and
    // the first step.
    const int start = ReadSchemaVersion(connection);
    if (start > targetVersion)
        throw DataError(SchemaVersionProblem(start, targetVersion));
    const QDir folder(stepFolder);
    // The files are checked before a step runs, so a gap in them can't stop the upgrade halfway.
    // From 20 to 22 this looks for 0021.sql and 0022.sql.
    for (int version = start + 1; version <= targetVersion; ++version) {
        if (!QFileInfo(folder.filePath(stepFileName(version))).isFile())
            throw DataError(
                QStringLiteral("Der Schritt %1 fehlt in %2. Die Datenbank bleibt auf Version %3.")
                    .arg(stepFileName(version), QDir::toNativeSeparators(stepFolder), QString::number(start)));
    }

    for (int version = start + 1; version <= targetVersion; ++version) {
        if (progress)
            progress(version - 1, version);
        try {
            // A step of data changes alone is undone as a whole; DDL commits at once in MariaDB.
            Transaction transaction(connection);
            // The version row comes after the script, so a script that throws leaves its step
            // unrecorded and the next run begins with it again.
            RunSqlScriptFile(connection, folder.filePath(stepFileName(version)));
            connection.execute(
                QStringLiteral("INSERT INTO systab_schema_version (Version, Aktualisiert) VALUES (?, NOW())"),
                {version});
            transaction.commit();
        } catch (const DataError& e) {
            // The steps before this one are committed already, so the version that stays is the
            // one just below this step, not start.
            throw DataError(
                QStringLiteral("Schritt %1 (%2) ist fehlgeschlagen: %3\nDie Datenbank bleibt auf Version %4.")
                    .arg(QString::number(version), stepFileName(version), e.message(), QString::number(version - 1)));
        }
    }
    // Zero when the database already stood at the target, as neither loop ran.
    return targetVersion - start;
}
