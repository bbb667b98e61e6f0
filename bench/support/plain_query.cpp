/*
 * Records the SQL a piece of work sends and replays it alone for a baseline time. A recording
 * installs a statement sink that fills the list, its end removes the sink, and the replay then
 * walks the list and reads every value. StatementFloor ties both steps together.
 */
#include "support/plain_query.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <benchmark/benchmark.h>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"

int ReadEveryValue(const QString& statement)
{
    return ReadEveryValue(DbConnection::mainOrThrow(), statement);
}

int ReadEveryValue(DbConnection& connection, const QString& statement, const QVariantList& binds)
{
    QSqlQuery query = connection.run(statement, binds);
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        // Keeps the compiler from dropping the reads, whose results are otherwise unused.
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        ++rows;
    }
    return rows;
}

PlainStatements::Recording::Recording(PlainStatements& into)
{
    into.m_statements.clear();
    // The sink holds a reference, so the target must outlive the recording and stay where it is.
    DbConnection::setStatementSink([&into](DbConnection& connection, const QString& sql, const QVariantList& binds) {
        into.m_statements.push_back({&connection, sql, binds});
    });
}

PlainStatements::Recording::~Recording()
{
    DbConnection::setStatementSink({});
}

int PlainStatements::run() const
{
    int rows = 0;
    for (const Statement& statement : m_statements) {
        // The QPointer turns null once the connection is destroyed; skipping the statement instead
        // would make the floor too low.
        if (!statement.connection)
            throw DataError(QStringLiteral("Die Verbindung der Anweisung ist geschlossen: ") + statement.sql);
        rows += ReadEveryValue(*statement.connection, statement.sql, statement.binds);
    }
    return rows;
}

int PlainStatements::sizeOn(const DbConnection& connection) const
{
    return static_cast<int>(std::count_if(m_statements.begin(), m_statements.end(),
                                          [&connection](const Statement& s) { return s.connection == &connection; }));
}

void StatementFloor::run(const std::function<void()>& work)
{
    {
        // The recording must end before measure(): a replay still being recorded would append to
        // the list it is walking.
        const auto recording = record();
        work();
    }
    measure();
}

void StatementFloor::measure(const std::function<void()>& after)
{
    m_floor.measure([this] { m_statements.run(); }, after);
}
