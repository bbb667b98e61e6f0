#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

#include "data/session/record_ids.h"
#include "data/session/record_locks.h"
#include "data/session/server_clock.h"

class QWidget;
class TDM;
class TZorvDevStandorte;

// The server clock, new record ids with their reservation, record locks, and a few small
// questions every screen asks. One instance, owned by the main window.
class TZorvHelperClass : public QObject {
    Q_OBJECT
public:
    explicit TZorvHelperClass(TDM* dm, QObject* parent = nullptr);

    // The logged-in user (set by the login and the user switch).
    void setCurrentUser(int benutzerId) { m_userId = benutzerId; }
    int currentUser() const { return m_userId; }
    // The location in use is asked for at every use, so ids and locks follow a location switch:
    // the current one of the opened locations, or what the source answers (0 while none).
    void setStandorte(const TZorvDevStandorte& standorte);
    void setStandortSource(std::function<int()> currentStandortId);
    int currentStandort() const { return m_standortSource ? m_standortSource() : 0; }

    // The server's current date and time; throws DataError when the server can't be read.
    QDateTime ServerNow(bool force = false);
    QDate ServerDate();

    // A new id for the table and prefix, already reserved for the user. Numbering and
    // reservation are one step across workstations. Mode 0 numbers within the current
    // location, mode 1 within the shared location (where the reservation is filed as well).
    QString NextRecordId(const QString& table, const QString& prefix, int mode, int benutzerId);

    // standort -1: the current location; records of the shared location pass SharedLocationId.
    // Records of tables without a location are always locked at GlobalLockLocationId. False also
    // when the server gave up on the row while several workstations took it at once.
    [[nodiscard]] bool LockRecord(const QString& table, const QString& id, bool message, int benutzerId,
                                  int standort = -1);
    // standort -1: a new id where NextRecordId reserved it (also the shared location), else the
    // current location.
    [[nodiscard]] bool UnlockRecord(const QString& table, const QString& id, bool message, int benutzerId,
                                    int standort = -1);
    // 1 free, 2 locked by the current user, 3 locked by another user.
    int CheckRecordLock(const QString& table, const QString& id, bool message, int standort = -1);

    QString GetLocalIpAddresses();
    // 1 Yes, 2 No, 3 Cancel.
    int AskSaveChanges(int mode, const QString& text = {}, const QString& caption = {});
    // The key, or QChar() when an edit control refuses it (digits and backspace only).
    static QChar FilterDigitKey(const QWidget* control, QChar key);

    // The location a lock of this table and location is filed under.
    int lockLocation(const QString& table, int standort) const;

private:
    int m_userId = 0;
    std::function<int()> m_standortSource;
    ServerClock m_clock;
    RecordLocks m_locks;
    RecordIds m_ids;
};
