#pragma once

#include <QStringList>

class DbConnection;

// Splits a script of statements (as in db/*.sql) at the delimiter, outside quotes and
// comments; "DELIMITER x" lines change the delimiter as in the mysql client.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of a script file in order; throws DbError on the first failure.
void RunSqlScript(DbConnection& connection, const QString& script);
void RunSqlScriptFile(DbConnection& connection, const QString& path);
