#pragma once

#include <QString>

#include <utility>

// A screen's record lock on an IK (the table names what for), filed at the global location: the
// lists work over every location of the user, so a lock under the current one would let a second
// location take the same IK. Unlike the run's server lock (BillingRunLock), it lasts while the IK
// is shown, across refreshes, until the screen moves on or closes.
class IkRecordLock {
public:
    explicit IkRecordLock(QString table) : m_table(std::move(table)) {}
    ~IkRecordLock();
    IkRecordLock(const IkRecordLock&) = delete;
    IkRecordLock& operator=(const IkRecordLock&) = delete;

    // Gives a held lock back and locks the IK; false, holding none, while another user holds it.
    // Raises DataError without a session.
    [[nodiscard]] bool Lock(const QString& ik);
    // Gives the lock back; also while closing, so a failed release stays behind rather than raised.
    void Unlock();
    // The locked IK; empty while none is held.
    const QString& ik() const { return m_ik; }

private:
    QString m_table;
    QString m_ik;
};
