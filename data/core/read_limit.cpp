/*
 * Keeps a running byte total across several reads and lets a scope put its limit on a connection,
 * restoring the earlier one afterwards so that scopes can nest.
 */
#include "data/core/read_limit.h"

#include <utility>

#include "data/core/db_connection.h"

ReadLimit::ReadLimit(qint64 bytes, QString exceededMessage) : m_bytes(bytes), m_message(std::move(exceededMessage)) {}

bool ReadLimit::take(qint64 bytes)
{
    m_used += bytes;
    // Reaching the limit exactly still passes: with 100 bytes allowed, a total of 100 is accepted
    // and 101 is not.
    m_exceeded = m_exceeded || m_used > m_bytes;
    return !m_exceeded;
}

void ReadLimit::raise() const
{
    throw ReadLimitExceeded(m_message);
}

ScopedReadLimit::ScopedReadLimit(DbConnection& connection, ReadLimit& limit)
    : m_connection(connection), m_previous(connection.readLimit())
{
    connection.setReadLimit(&limit);
}

ScopedReadLimit::~ScopedReadLimit()
{
    m_connection.setReadLimit(m_previous);
}
