#pragma once

#include <QString>

class RecordLocks;
class TDM;

// New record ids: 1 + the greater of the highest number used in the table and the highest
// reserved one, reserved at once as a lock. Numbering and reservation are one step across
// workstations.
class RecordIds {
public:
    RecordIds(TDM* dm, RecordLocks& locks) : m_dm(dm), m_locks(locks) {}

    // Mode 0 numbers within the current location, mode 1 within the shared location (where
    // the reservation is filed as well).
    QString next(const QString& table, const QString& prefix, int mode, int benutzerId);

private:
    TDM* m_dm;
    RecordLocks& m_locks;
};
