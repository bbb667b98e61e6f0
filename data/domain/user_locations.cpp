/*
 * Turns a user's flags and location list into an SQL condition that limits a list to the rows he
 * sees. LocationsSeen settles on every location or a set of ids, and SqlSeenLocations or
 * SqlAndSeenLocations writes that result for a column. A null user, or one with neither the flags
 * the rule needs nor a usable id, gets a condition no row meets.
 */
#include "data/domain/user_locations.h"

#include "data/core/sql_literals.h"
#include "data/session/login_check.h"

SeenLocations LocationsSeen(bool admin, bool supervisor, const QStringList& standortListe, EveryLocationFor rule)
{
    bool every = false;
    switch (rule) {
    case EveryLocationFor::Administrators:
        every = admin;
        break;
    case EveryLocationFor::AdministratorsOrSupervisors:
        every = admin || supervisor;
        break;
    case EveryLocationFor::Supervisors:
        every = supervisor;
        break;
    case EveryLocationFor::SupervisingAdministrators:
        every = admin && supervisor;
        break;
    }
    SeenLocations seen;
    seen.every = every;
    if (every)
        return seen;
    for (const QString& entry : standortListe) {
        bool ok = false;
        // Blanks around a number are accepted, while an empty piece or one like "4a" is skipped.
        const int id = entry.trimmed().toInt(&ok);
        if (ok)
            seen.ids << id;
    }
    return seen;
}

SeenLocations LocationsSeen(const TZorvBenutzerClass* user, EveryLocationFor rule)
{
    if (!user)
        return {};
    return LocationsSeen(user->IstAdmin, user->Supervisor, user->StandortListe, rule);
}

QString SqlSeenLocations(const QString& column, const SeenLocations& seen)
{
    if (seen.every)
        return QStringLiteral("1");
    // MySQL rejects an empty IN(), so no ids give a constant false.
    if (seen.ids.isEmpty())
        return QStringLiteral("0");
    if (seen.ids.size() == 1)
        return column + QLatin1Char('=') + sqlfInteger(seen.ids.first());
    QStringList ids;
    for (const int id : seen.ids)
        ids << sqlfInteger(id);
    return column + QStringLiteral(" IN(") + ids.join(u',') + QLatin1Char(')');
}

QString SqlAndSeenLocations(const QString& column, const SeenLocations& seen)
{
    return seen.every ? QString() : QStringLiteral(" AND ") + SqlSeenLocations(column, seen);
}
