#pragma once

#include <QRandomGenerator>
#include <QThread>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"

// InnoDB gives up on a row lock that several sessions want at once in two ways: a deadlock rolls
// back the whole transaction of the statement, a lock wait timeout only the statement.
constexpr int kServerDeadlock = 1213;
constexpr int kServerLockWaitTimeout = 1205;
// The same at a table's auto-increment lock, or a wait for that lock that timed out.
constexpr int kServerAutoIncrementFailed = 1467;

inline bool IsDeadlock(int serverCode)
{
    return serverCode == kServerDeadlock;
}

// Any of the ways a write stops at another session's locks; none of them says what is stored.
inline bool IsLockConflict(int serverCode)
{
    return serverCode == kServerDeadlock || serverCode == kServerLockWaitTimeout ||
           serverCode == kServerAutoIncrementFailed;
}

// Whether the session is inside a transaction; asked before a statement, because a deadlock
// ends the transaction it happens in.
inline bool InTransaction(DbConnection& db)
{
    return db.scalar(QStringLiteral("SELECT @@in_transaction")).toInt() == 1;
}

// Runs a statement again when the server chose it as the victim of a deadlock (or, with
// `retryable`, stopped it at another lock); the other side has finished by then. Only for a
// statement that is a transaction of its own (ownTransaction): inside a caller's transaction the
// deadlock has taken the earlier statements back, which only the caller can repeat, so it is raised
// at once. After `attempts` tries the error is raised as well.
template <typename Body>
auto RetryOnDeadlock(bool ownTransaction, Body body, int attempts = 8, bool (*retryable)(int) = IsDeadlock)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return body();
        } catch (const DbError& e) {
            if (!ownTransaction || !retryable(e.nativeCode()) || attempt >= attempts)
                throw;
            // A few milliseconds apart, so that the same sessions don't meet again at once.
            QThread::msleep(QRandomGenerator::global()->bounded(1u, 4u * static_cast<unsigned>(attempt)));
        }
    }
}
