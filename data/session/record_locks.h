#pragma once

#include <QString>

#include <functional>

class TDM;

// The location that holds records shared by all locations.
constexpr int SharedLocationId = 60000;
// Locks of records that belong to no location (doctors, staff, ...) are filed here.
constexpr int GlobalLockLocationId = 0;

// Record locks in systab_sperrtabelle: one row claims a record (or a reserved new id) for one
// user at one location.
class RecordLocks {
public:
    RecordLocks(TDM* dm, std::function<int()> currentUser, std::function<int()> currentLocation)
        : m_dm(dm), m_currentUser(std::move(currentUser)), m_currentLocation(std::move(currentLocation))
    {
    }

    // standort -1: the current location. Records of tables without a location are always
    // locked at GlobalLockLocationId.
    [[nodiscard]] bool lock(const QString& table, const QString& id, bool message, int benutzerId, int standort = -1);
    [[nodiscard]] bool unlock(const QString& table, const QString& id, bool message, int benutzerId, int standort = -1);
    // 1 free, 2 locked by the current user, 3 locked by another user.
    int check(const QString& table, const QString& id, bool message, int standort = -1);
    // The location a lock of this table and location is filed under.
    int lockLocation(const QString& table, int standort) const;
    QString localIpAddresses();
    int currentLocation() const { return m_currentLocation(); }

private:
    TDM* m_dm;
    std::function<int()> m_currentUser;
    std::function<int()> m_currentLocation;
    QString m_ipAddresses;
};
