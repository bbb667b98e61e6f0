#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class DbConnection;
class TZorvBenutzerClass;
class TZorvHelperClass;

// What a user may do beyond working with records. Delete rights hold for administrators too;
// change rights only for holders of the bit.
enum class Right {
    Administer,
    DeleteVisits,            // delete bit 0
    DeleteContacts,          // delete bit 1
    DeleteContracts,         // delete bit 2
    DeleteRemarks,           // delete bit 3
    DeleteCourseAssignments, // delete bit 4
    ChangeReceivables,       // change bit 0
    ChangeBilling,           // change bit 1
    ResetBillingRuns,        // change bit 2, and only for administrators
    // The money right: the money screens of the main window (provision, billing and past runs of
    // prescriptions, contract invoices), all of which the group's rights leave open; and with them
    // what the list of data/session/money_data.h covers wherever it is read, reports included.
    UseMoneyScreens,
};
// The delete right of a bit as the refusal texts number them (0 visits … 4 course assignments).
Right DeleteRight(int bit);
// The navigation entries of the money screens in the main window's rights: automatic provision,
// billing and past billing runs of prescriptions, contract invoices.
const QStringList& MoneyScreenCodes();
// Whether the user holds the money right: an administrator, or a group whose rights leave every
// money screen open. The money screens open only for its holders.
bool HoldsMoneyRight(const TZorvBenutzerClass& user, DbConnection& connection);

// Who works where and when: the connection, the current location, the user with his rights, ids
// and locks, and the server's now. Every business screen asks Session() for them; a test installs
// a source of its own.
struct SessionContext {
    DbConnection* db = nullptr;
    // The location shown now; 0 while none is open.
    int standort = 0;
    int benutzerId = 0;
    TZorvHelperClass* helper = nullptr;
    // The logged-in user with the rights; nullptr: no rights at all.
    const TZorvBenutzerClass* user = nullptr;
    // The location chosen at the login (the first one opened).
    int loginStandort = 0;
    // Digital signatures are on at the current location.
    bool signaturesOn = false;
    // The short name of the location shown now ("Mitte").
    QString standortName = {};
    // Where the user's choice of the billing export folder is kept for the rest of the session;
    // nullptr: not kept.
    QString* exportFolderGKV = nullptr;

    // The connection; the program's main connection when none is set.
    DbConnection& connection() const;
    // The same, or nullptr before there is any (screens built without a database).
    DbConnection* connectionOrNull() const;
    // Ids, locks and the server clock; raises DataError without them.
    TZorvHelperClass& ids() const;
    QDateTime serverNow() const;
    QDate serverDate() const;
    // The server's now, or the workstation's where there is no server clock (no main window):
    // for defaults and views that must show something rather than fail.
    QDateTime now() const;
    QDate today() const;
    // The location's signature switch: a billing run turns it on for its outputs; reading the
    // settings again puts it back (and shows it in the status bar). Nothing without a main window.
    void setSignaturesOn(bool on) const;
    void readSignatureSettings() const;
    // The billing export folder the user chose last, and keeping a new choice.
    QString exportFolder() const { return exportFolderGKV ? *exportFolderGKV : QString(); }
    void keepExportFolder(const QString& folder) const;
    // The workstation's own clock, for the few stamps taken from it rather than from the server
    // (the DTAUS file, the contract term dialog); SetWorkstationClock replaces it.
    QDateTime workstationNow() const;
    QDate workstationDate() const;
    // Ids and locks, the one way for screens and records (TZorvHelperClass explains the values).
    // A new id, reserved for the user: mode 0 numbers within the current location, mode 1 within
    // the shared location.
    QString nextRecordId(const QString& table, const QString& prefix, int mode = 0) const;
    // Locks the row for the user; standort -1: the current location. A refusal is told unless
    // message is false.
    [[nodiscard]] bool lockRecord(const QString& table, const QString& id, int standort = -1,
                                  bool message = true) const;
    // Gives a reserved id or a lock back where nothing can be reported any more (clean-ups,
    // closing screens): a failure leaves the reservation behind rather than ending the program.
    // standort -1: where the helper filed it.
    void unlockRecord(const QString& table, const QString& id, int standort = -1) const;
    bool may(Right right) const;
    bool isAdmin() const { return may(Right::Administer); }
    // The location shown now is the one chosen at the login.
    bool atLoginStandort() const { return standort > 0 && standort == loginStandort; }
};

// The session of the running main window, or what a test installed.
SessionContext Session();
// Installs the source tests use in place of the main window; an empty one removes it.
void SetSessionSource(std::function<SessionContext()> source);
// Installs the workstation clock tests pin; an empty one goes back to the system clock.
void SetWorkstationClock(std::function<QDateTime()> clock);
