/*
 * Assembles the session that screens work with and answers their questions about rights, time, ids
 * and locks. Session() asks an installed source first and otherwise copies the values from the
 * running main window, keeping pointers to the window's helper and user. The methods then work on
 * that snapshot: some raise DataError without a helper, others fall back or do nothing. The two
 * replaceable functions, session source and workstation clock, are shared by the whole program.
 */
#include "shell/session/session_context.h"

#include <QAction>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/secure_objects.h"
#include "data/session/standorte.h"
#include "shell/window/main_window_services.h"
#include "shell/window/session_host.h"

const QStringList& MoneyScreenCodes()
{
    static const QStringList codes{QStringLiteral("ABA"), QStringLiteral("VOA"), QStringLiteral("BAR"),
                                   QStringLiteral("REU")};
    return codes;
}

// An administrator passes without a query. For others the visible entries are counted against the
// whole list: a group that sees three of the four codes gets no money right.
bool HoldsMoneyRight(const TZorvBenutzerClass& user, DbConnection& connection)
{
    return user.IstAdmin ||
           TZorvDevSecureObjects::VisibleNodes(connection, QStringLiteral("TFORM_HF"), MoneyScreenCodes(),
                                               user.Benutzergruppen_ID, user.IstAdmin)
                   .size() == MoneyScreenCodes().size();
}

Right DeleteRight(int bit)
{
    switch (bit) {
    case 0:
        return Right::DeleteVisits;
    case 1:
        return Right::DeleteContacts;
    case 2:
        return Right::DeleteContracts;
    case 3:
        return Right::DeleteRemarks;
    case 4:
        return Right::DeleteCourseAssignments;
    // An unknown bit, say 7, asks for the administrator right, so it never opens more than a known
    // one.
    default:
        return Right::Administer;
    }
}

DbConnection& SessionContext::connection() const
{
    return db ? *db : DbConnection::mainOrThrow();
}

DbConnection* SessionContext::connectionOrNull() const
{
    return db ? db : DbConnection::main();
}

// Returns the helper by reference, so callers such as lockRecord need no null check of their own.
TZorvHelperClass& SessionContext::ids() const
{
    if (!helper)
        throw DataError(QStringLiteral("Das Hauptfenster ist nicht geöffnet."));
    return *helper;
}

QDateTime SessionContext::serverNow() const
{
    // Checked here rather than through ids(), so that the message speaks of the server time.
    if (!helper)
        throw DataError(QStringLiteral("Die Serverzeit ist nicht verfügbar."));
    return helper->ServerNow();
}

QDate SessionContext::serverDate() const
{
    return serverNow().date();
}

QDateTime SessionContext::now() const
{
    if (helper) {
        try {
            // Only a DataError leads on to the workstation's clock; other exceptions reach the
            // caller. Two calls in a row can therefore come from different clocks.
            return helper->ServerNow();
        } catch (const DataError&) {
            // A lost server: the workstation's clock stands in.
        }
    }
    return workstationNow();
}

QDate SessionContext::today() const
{
    return now().date();
}

// Switches the main window only. The signaturesOn of this context and of copies taken earlier
// stays as it was; a new Session() picks up the window's state.
void SessionContext::setSignaturesOn(bool on) const
{
    if (MainWindowServices* window = MainWindow())
        window->SetDigitalSignaturesOn(on);
}

void SessionContext::readSignatureSettings() const
{
    if (MainWindowServices* window = MainWindow())
        window->SetDigitalSignaturesOn(window->LoadSignatureSettings());
}

void SessionContext::keepExportFolder(const QString& folder) const
{
    // Writes through the pointer into the window's user object, so later sessions see the folder
    // too.
    if (exportFolderGKV)
        *exportFolderGKV = folder;
}

namespace {
// Returned by reference so that SetWorkstationClock can replace the function in place. Being a
// local static, it exists from the first call on.
std::function<QDateTime()>& workstationClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

void SetWorkstationClock(std::function<QDateTime()> clock)
{
    workstationClock() = std::move(clock);
}

QDateTime SessionContext::workstationNow() const
{
    // An empty function tests false, which brings back the system clock.
    return workstationClock() ? workstationClock()() : QDateTime::currentDateTime();
}

QDate SessionContext::workstationDate() const
{
    return workstationNow().date();
}

QString SessionContext::nextRecordId(const QString& table, const QString& prefix, int mode) const
{
    if (!helper)
        throw DataError(QStringLiteral("Es kann keine neue Nummer vergeben werden."));
    return helper->NextRecordId(table, prefix, mode, benutzerId);
}

bool SessionContext::lockRecord(const QString& table, const QString& id, int standortOfId, bool message) const
{
    // Goes through ids(), so a missing helper raises DataError here, while unlockRecord passes
    // over it. The helper takes message before the user and location.
    return ids().LockRecord(table, id, message, benutzerId, standortOfId);
}

void SessionContext::unlockRecord(const QString& table, const QString& id, int standortOfId) const
{
    // A screen that never received an id can call this in its clean-up without asking first.
    if (!helper || id.isEmpty())
        return;
    try {
        (void)helper->UnlockRecord(table, id, false, benutzerId, standortOfId);
    } catch (const DataError&) {
    }
}

// Without a user every right is refused. The delete rights accept either the administrator or the
// bit, the two plain change rights look at the bit alone, and resetting billing runs needs both:
// an administrator without AendAbrechnungsmanagement may not change billing.
bool SessionContext::may(Right right) const
{
    if (!user)
        return false;
    switch (right) {
    case Right::Administer:
        return user->IstAdmin;
    case Right::DeleteVisits:
        return user->IstAdmin || user->LoeschBesuche;
    case Right::DeleteContacts:
        return user->IstAdmin || user->LoeschKontakte;
    case Right::DeleteContracts:
        return user->IstAdmin || user->LoeschVertraege;
    case Right::DeleteRemarks:
        return user->IstAdmin || user->LoeschBemerkungen;
    case Right::DeleteCourseAssignments:
        return user->IstAdmin || user->LoeschKurszuordnungen;
    case Right::ChangeReceivables:
        return user->AendForderungsmanagement;
    case Right::ChangeBilling:
        return user->AendAbrechnungsmanagement;
    case Right::ResetBillingRuns:
        return user->IstAdmin && user->BillingResetRight;
    case Right::UseMoneyScreens:
        // The connection is fetched before the administrator check inside, so this right needs one
        // for administrators too.
        return HoldsMoneyRight(*user, connection());
    }
    // The switch covers every enumerator, so only a value from outside the enum arrives here.
    return false;
}

namespace {
std::function<SessionContext()>& sessionSource()
{
    static std::function<SessionContext()> source;
    return source;
}
} // namespace

void SetSessionSource(std::function<SessionContext()> source)
{
    sessionSource() = std::move(source);
}

SessionHost* RunningSessionHost()
{
    // Gives nullptr both without a main window and for one that is no SessionHost.
    return dynamic_cast<SessionHost*>(MainWindow());
}

SessionContext Session()
{
    // An installed source replaces the whole session; nothing from the window is mixed in.
    if (sessionSource())
        return sessionSource()();
    SessionContext session;
    session.db = DbConnection::main();
    if (SessionHost* host = RunningSessionHost()) {
        TZorvDevStandorte& standorte = host->ZorvDevStandorte();
        session.standort = standorte.CurrentStandortID();
        const auto opened = standorte.Standorte();
        // The login location is the first in the opened list, whatever location is current; 0
        // stands for an empty list.
        session.loginStandort = opened.empty() ? 0 : opened.front()->StandortID();
        session.benutzerId = host->GetBenutzerID();
        // A window without a database has no ids yet: the session then raises only where they are
        // needed, and its clock falls back to the workstation's.
        try {
            session.helper = &host->ZorvHelper();
        } catch (const DataError&) {
        }
        // Both pointers lead into the host's user object, so a context must not be used after that
        // object is gone.
        session.user = &host->Benutzer();
        session.exportFolderGKV = &host->Benutzer().ExportFolderGKV;
        session.signaturesOn = host->DigitalSignaturesOn();
        if (const TZorvDevStandort* current = standorte.Current())
            session.standortName = current->StandortName();
    }
    return session;
}
