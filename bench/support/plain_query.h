#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

#include "support/bench_main.h"

class DbConnection;

// The baseline of a list: the statement through the exec path of the main connection, every
// value read, nothing kept or shown; answers the rows read.
int ReadEveryValue(const QString& statement);
int ReadEveryValue(DbConnection& connection, const QString& statement, const QVariantList& binds = {});

// The statements a piece of work ran, recorded from the exec path, to be run again alone: the
// floor of a screen or dialog is its own SQL on the same server without the datasets, grids and
// rules around it.
class PlainStatements {
public:
    // Records the statements of every connection while it lives, in place of the earlier ones.
    class Recording {
    public:
        explicit Recording(PlainStatements& into);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
    };
    [[nodiscard]] Recording record() { return Recording(*this); }

    // Runs the recorded statements again in their order, each through its connection with its
    // binds and every value read; answers the rows read.
    int run() const;
    int size() const { return static_cast<int>(m_statements.size()); }
    // Those of them that ran on the connection.
    int sizeOn(const DbConnection& connection) const;

private:
    struct Statement {
        QPointer<DbConnection> connection;
        QString sql;
        QVariantList binds;
    };
    std::vector<Statement> m_statements;
};

// The floor of a screen or dialog: the statements of each iteration's work, recorded and run again
// alone right after it.
class StatementFloor {
public:
    explicit StatementFloor(benchmark::State& state) : m_floor(state) {}

    // `work` (the figure, timed) with its statements recorded, then those statements alone.
    void run(const std::function<void()>& work);

    // The two steps for a benchmark that has more to do between them: the statements of the work
    // done while the recording lives, then those statements alone with `after` untimed behind them
    // (to take back what they wrote).
    [[nodiscard]] PlainStatements::Recording record() { return m_statements.record(); }
    void measure(const std::function<void()>& after = {});

    // The statements of the last work recorded, of all connections or of one.
    int statements() const { return m_statements.size(); }
    int statementsOn(const DbConnection& connection) const { return m_statements.sizeOn(connection); }
    Floor& floor() { return m_floor; }

private:
    Floor m_floor;
    PlainStatements m_statements;
};
