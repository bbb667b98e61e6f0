#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

class ReadLimit;

// A query on `database` (QMYSQL or the verified TLS driver) whose rows are read from the server one
// at a time as the caller walks them, each counted against `limit` when one is given: the rows
// past it are never kept. Text statements only, forward only; fields and values come as QMYSQL
// gives them, so a dataset cannot tell the two apart. A walk that stops early (the limit, an error
// of the server while the rows arrive) leaves the reason in lastError();
// DbConnection::checkReadComplete raises it. The exec path of DbConnection makes these while a
// ReadLimit is set and for DbConnection::runRowByRow; throws DbError for a driver without a
// MariaDB handle.
QSqlQuery StreamedQuery(const QSqlDatabase& database, ReadLimit* limit);
// True for a query StreamedQuery made.
bool IsStreamedQuery(const QSqlQuery& query);
