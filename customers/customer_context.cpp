/*
 * Gives customer code its connection, server time, record numbers and delete rights from one
 * context object. CurrentCustomerContext builds it anew on each call, either through an installed
 * source or from the main connection and main window. The helper and user are plain pointers to
 * objects the context does not own, so it should not outlive them.
 */
#include "customers/customer_context.h"

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "shell/mainwindow/main_window_services.h"

DbConnection& CustomerContext::connection() const
{
    return db ? *db : DbConnection::mainOrThrow();
}

QDateTime CustomerContext::serverNow() const
{
    // Throws instead of falling back to the local clock; serverDate passes the same error on.
    if (!helper)
        throw DataError(QStringLiteral("Die Serverzeit ist nicht verfügbar."));
    return helper->ServerNow();
}

QDate CustomerContext::serverDate() const
{
    return serverNow().date();
}

QString CustomerContext::nextRecordId(const QString& table, const QString& prefix) const
{
    if (!helper)
        throw DataError(QStringLiteral("Es kann keine neue Nummer vergeben werden."));
    return helper->NextRecordId(table, prefix, 0, benutzerId);
}

void CustomerContext::releaseRecordId(const QString& table, const QString& id) const
{
    // Unlike nextRecordId, a missing helper or an empty id is quietly skipped, and the unlock
    // result is dropped.
    if (helper && !id.isEmpty())
        (void)helper->UnlockRecord(table, id, false, benutzerId);
}

bool CustomerContext::isAdmin() const
{
    return user && user->IstAdmin;
}

bool CustomerContext::mayDelete(int bit) const
{
    if (!user)
        return false;
    // Administrators pass before the bit is looked at, so bit 7 gives true for them and false for
    // anyone else.
    if (user->IstAdmin)
        return true;
    switch (bit) {
    case 0:
        return user->LoeschBesuche;
    case 1:
        return user->LoeschKontakte;
    case 2:
        return user->LoeschVertraege;
    case 3:
        return user->LoeschBemerkungen;
    case 4:
        return user->LoeschKurszuordnungen;
    default:
        return false;
    }
}

namespace {

std::function<CustomerContext()>& Source()
{
    // Created on first use, so it can be set regardless of static initialisation order.
    static std::function<CustomerContext()> source;
    return source;
}

} // namespace

void SetCustomerContextSource(std::function<CustomerContext()> source)
{
    Source() = std::move(source);
}

CustomerContext CurrentCustomerContext()
{
    // An installed source replaces the default entirely; nothing from the main window is mixed in.
    // Setting an empty function brings the default back.
    if (Source())
        return Source()();
    CustomerContext context;
    context.db = DbConnection::main();
    // Without a main window only the connection is filled in, and the other members keep their
    // defaults.
    if (MainWindowServices* window = MainWindow()) {
        context.standort = window->ZorvDevStandorte().CurrentStandortID();
        context.benutzerId = window->GetBenutzerID();
        context.helper = &window->ZorvHelper();
        context.user = &window->Benutzer();
    }
    return context;
}
