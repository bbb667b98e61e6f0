/*
 * Decides whether the session's user may act on one appointment, settling the cases that need no
 * database before the single query.
 */
#include "staff/calendar/calendar_rights.h"

#include "data/core/db_connection.h"
#include "data/session/login_check.h"
#include "shell/session/session_context.h"
#include "staff/calendar/calendar_sql.h"

bool HasTerminRight(const SessionContext& context, TerminRight kind, const QString& terminId)
{
    if (context.isAdmin())
        return true;
    if (terminId.isEmpty() || !context.user)
        return false;
    // A user without an employee owns no calendar and holds no grant.
    const QString me = context.user->Mitarbeiter_ID;
    if (me.isEmpty())
        return false;
    const SqlRows rows = context.connection().select(SqlTerminRight(terminId, me));
    if (rows.isEmpty())
        return false;
    if (rows.value(0, QStringLiteral("Mitarbeiter_ID")).toString() == me)
        return true;
    // Null means no grant. A grant of 5 holds bits 1 and 4, so Lesen and Erstellen pass and
    // Bearbeiten does not.
    const QVariant grant = rows.value(0, QStringLiteral("Berechtigungen"));
    return !grant.isNull() && GrantHolds(grant.toInt(), kind);
}
