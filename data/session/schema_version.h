#pragma once

#include <QString>

#include <functional>

class DbConnection;

// The schema version this program works with. db/schema.sql makes a new database of this
// version; the steps of db/upgrade/ (0002.sql leads version 1 to 2, ...) bring an older one to it.
int SchemaVersionOfProgram();

// The folder of the upgrade steps the program carries (db/upgrade/*.sql, built in).
QString BuiltInUpgradeSteps();

// The database's version: the highest one recorded in systab_schema_version. Throws DataError
// (German) on a database without one.
int ReadSchemaVersion(DbConnection& connection);

// Why this program can't work on a database of that version, in German; empty when it can.
QString SchemaVersionProblem(int databaseVersion, int programVersion = SchemaVersionOfProgram());

// Called before each step with the version it starts from.
using SchemaUpgradeProgress = std::function<void(int fromVersion, int toVersion)>;

// Runs the steps of the folder from the database's version up to the target, one after the
// other; each step records its version (with the server's time) as soon as it has succeeded, so
// that a run again after a failure goes on from there. Throws DataError (German) on a database
// newer than the target, a missing step (before any step runs), another upgrade running at the
// same time, and a failed step: the message names the step and the version the database stays at.
// Answers the number of steps run.
int UpgradeSchema(DbConnection& connection, const QString& stepFolder, const SchemaUpgradeProgress& progress = {},
                  int targetVersion = SchemaVersionOfProgram());
