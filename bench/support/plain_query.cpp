#include "support/plain_query.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include "data/core/db_connection.h"

int ReadEveryValue(const QString& statement)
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
