#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QHostAddress;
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
    // locked at GlobalLockLocationId. False when another user holds the record, also when the
    // server gave up on the row while several workstations took it at once.
    [[nodiscard]] bool lock(const QString& table, const QString& id, bool message, int benutzerId, int standort = -1);
    // standort -1: where the id was reserved when this object reserved it, else the current
    // location.
    [[nodiscard]] bool unlock(const QString& table, const QString& id, bool message, int benutzerId, int standort = -1);
    // 1 free, 2 locked by the current user, 3 locked by another user.
    int check(const QString& table, const QString& id, bool message, int standort = -1);
    // The location a lock of this table and location is filed under.
    int lockLocation(const QString& table, int standort) const;
    // A new id reserved at a location: its release finds it there whatever location is current then.
    void noteReservation(const QString& table, const QString& id, int location);
    QString localIpAddresses();
    int currentLocation() const { return m_currentLocation(); }

private:
    TDM* m_dm;
    std::function<int()> m_currentUser;
    std::function<int()> m_currentLocation;
    QString m_ipAddresses;
    QHash<QString, int> m_reservations; // table (lower case) + id -> location filed under
};

// The workstation's addresses as a lock shows them to others: IPv4 before IPv6, without loopback
// and link-local IPv6 (loopback only when there is nothing else), within the column's 255
// characters.
QString WorkstationAddressText(const QList<QHostAddress>& addresses);
