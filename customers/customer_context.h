#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class DbConnection;
class TZorvBenutzerClass;
class TZorvHelperClass;

// Who works where: the connection, the current location and user, and the helper that gives
// new ids, releases reservations and reads the server clock. Screens take it from the main
// window; tests build their own.
struct CustomerContext {
    DbConnection* db = nullptr;
    int standort = 0;
    int benutzerId = 0;
    TZorvHelperClass* helper = nullptr;
    // The logged-in user with the rights; nullptr: no rights at all.
    const TZorvBenutzerClass* user = nullptr;

    DbConnection& connection() const;
    QDateTime serverNow() const;
    QDate serverDate() const;
    QString nextRecordId(const QString& table, const QString& prefix) const;
    // Releasing a reservation that is gone is harmless; a failure is not worth a message here.
    void releaseRecordId(const QString& table, const QString& id) const;
    bool isAdmin() const;
    // Administrators, or users with that bit of the delete rights (2 contracts, 4 course
    // assignments).
    bool mayDelete(int bit) const;
};

// The context of the running main window (the main connection, its current location and user),
// or the one a test installed.
CustomerContext CurrentCustomerContext();
void SetCustomerContextSource(std::function<CustomerContext()> source);
