#pragma once

#include <QString>
#include <QtGlobal>

#include "data/core/db_error.h"

class DbConnection;

// What the rows of several statements (those of one report run) may take in the program, all
// together. Read under a limit, rows arrive one at a time and are counted as they come instead of
// all at once into the connection's buffer: a statement whose rows pass the limit stops there with
// ReadLimitExceeded, having held little more than the limit, and so does every later one.
//
// A row counts its values as rows keep them (text beyond Latin-1 twice, kept as UTF-16) and what
// each row and value takes besides, so that many small rows count as the memory they take.
class ReadLimit {
public:
    ReadLimit(qint64 bytes, QString exceededMessage);

    qint64 bytes() const { return m_bytes; }
    qint64 used() const { return m_used; }
    bool exceeded() const { return m_exceeded; }
    // Adds `bytes`; false once the total passes the limit (and from then on).
    [[nodiscard]] bool take(qint64 bytes);
    // Throws ReadLimitExceeded with the message given.
    [[noreturn]] void raise() const;

private:
    qint64 m_bytes;
    qint64 m_used = 0;
    bool m_exceeded = false;
    QString m_message;
};

// Rows passed their ReadLimit; the message is the limit's own.
class ReadLimitExceeded : public DataError {
public:
    using DataError::DataError;
};

// Reads of `connection` count against `limit` while the scope lasts.
class ScopedReadLimit {
public:
    ScopedReadLimit(DbConnection& connection, ReadLimit& limit);
    ~ScopedReadLimit();
    ScopedReadLimit(const ScopedReadLimit&) = delete;
    ScopedReadLimit& operator=(const ScopedReadLimit&) = delete;

private:
    DbConnection& m_connection;
    ReadLimit* m_previous;
};
