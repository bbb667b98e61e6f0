#pragma once

#include <QString>

#include "data/core/lock_wait.h"

class DbConnection;

// A named lock of the server for one operation of this database (numbering, daily checks, ...).
// The name carries the database, so providers sharing a server never wait for each other; the
// server frees the lock with the session should the program die while holding it. Given up
// inside a transaction, the lock is held until the transaction ends.
class ServerLock {
public:
    // Waits up to seconds (0: not at all) for the lock.
    ServerLock(DbConnection& db, const QString& purpose, int seconds);
    ~ServerLock();
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

    bool acquired() const { return m_acquired; }

private:
    DbConnection& m_db;
    QString m_name;
    bool m_acquired = false;
};

// The lock under which the numbers of the table are given: one per location where the table is
// numbered per location (location -1: one for all), so that a desk stalled at one location keeps
// no other location from numbering.
QString NumberingLockName(const QString& table, int location);
// How long a writer waits for the numbering: its holder waits for rows kLockWaitSeconds at most in
// each statement and holds it for a few statements.
inline constexpr int kNumberingLockSeconds = 2 * kLockWaitSeconds;
