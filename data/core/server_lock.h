#pragma once

#include <QString>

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
