/*
 * Serves the cached server time, advanced by the ticks since it was read, and queries the server
 * when the cache is stale, idle or bypassed with force.
 */
#include "data/session/server_clock.h"

#include "data/core/db_error.h"
#include "data/session/main_data_module.h"

QDateTime ServerClock::now(bool force)
{
    if (!force && m_dm->Timer_AutoSelect().isActive() && m_dm->hasServerTimeCache()) {
        // Unsigned arithmetic: the wrap of the tick counter does no harm.
        const quint32 elapsedMs = m_dm->tick() - m_dm->cachedTick();
        const quint32 seconds = elapsedMs / 1000;
        // Whole seconds count: 50,999 ms gives 50 and still uses the cache, 51,000 ms goes to the
        // server.
        if (seconds <= 50)
            return m_dm->cachedServerTime().addSecs(seconds);
    }
    const QDateTime now = m_dm->GetServerTime();
    if (!now.isValid())
        throw DataError(QStringLiteral("Die Uhrzeit des Datenbankservers konnte nicht gelesen werden."));
    return now;
}

QDate ServerClock::today()
{
    return now(false).date();
}
