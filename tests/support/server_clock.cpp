/*
 * Sends one SET timestamp statement over the given connection, so the moment holds for that
 * session alone and other connections keep their own.
 */
#include "support/server_clock.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

void SetServerClock(DbConnection& connection, const QDateTime& moment)
{
    if (!moment.isValid()) {
        connection.execute(QStringLiteral("SET timestamp = DEFAULT"));
        return;
    }
    connection.execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(") + sqlfDateTime(true, moment) +
                       QStringLiteral(")"));
}
