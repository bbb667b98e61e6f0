/*
 * Holds at most one IK's record lock at a time, with a non-empty m_ik as the sign that there is
 * one to release.
 */
#include "billing/run/ik_record_lock.h"

#include <utility>

#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/record_locks.h"
#include "shell/session/session_context.h"

IkRecordLock::~IkRecordLock()
{
    try {
        Unlock();
    } catch (const DataError&) {
        // Without a session nothing was locked that could be given back.
    }
}

bool IkRecordLock::Lock(const QString& ik)
{
    Unlock();
    const SessionContext session = Session();
    if (!session.lockRecord(m_table, ik, GlobalLockLocationId, false))
        return false;
    m_ik = ik;
    return true;
}

void IkRecordLock::Unlock()
{
    if (m_ik.isEmpty())
        return;
    // m_ik is emptied before unlockRecord runs, so a release that raises there is not tried again.
    Session().unlockRecord(m_table, std::exchange(m_ik, QString()), GlobalLockLocationId);
}
