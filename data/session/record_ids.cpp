#include "data/session/record_ids.h"

#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/session/main_data_module.h"
#include "data/session/record_id_rules.h"
#include "data/session/record_locks.h"

namespace {
// Runs the body while holding a named server lock for the table's numbering; the server
// frees the lock with the session should the program die inside.
template <typename Body> auto withNumberingLock(DbConnection& db, const QString& table, Body body)
{
    const QString name = sqlfString(QStringLiteral("movanta.nextid.") + table.toLower(), true);
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(") + name + QStringLiteral(", 20)")).toInt() != 1)
        throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden: die Nummernvergabe ist belegt."));
    try {
        auto result = body();
        db.execute(QStringLiteral("DO RELEASE_LOCK(") + name + QStringLiteral(")"));
        return result;
    } catch (...) {
        try {
            db.execute(QStringLiteral("DO RELEASE_LOCK(") + name + QStringLiteral(")"));
        } catch (const DbError&) {
        }
        throw;
    }
}
} // namespace

QString RecordIds::next(const QString& table, const QString& prefix, int mode, int benutzerId)
{
    const IdRule* rule = FindIdRule(table, prefix);
    if (!rule)
        throw DataError(
            QStringLiteral("Für die Tabelle %1 und das Präfix %2 gibt es keine Nummernvergabe.").arg(table, prefix));
    const bool perLocation = rule->locationColumn != nullptr;
    const int numbering = mode == 1 ? SharedLocationId : m_locks.currentLocation();
    const QString key = QLatin1String(rule->keyColumn);
    const QString quotedPrefix = sqlfString(prefix, true);
    const QString quotedTable = sqlfString(table, true);

    QStringList lines;
    lines << QStringLiteral("SELECT") << QStringLiteral("CONCAT(") + quotedPrefix + QStringLiteral(",")
          << QStringLiteral("RIGHT(") << QStringLiteral("CONCAT(\"00000000\",") << QStringLiteral("GREATEST(")
          << QStringLiteral("COALESCE(");
    if (prefix == QLatin1String("BV"))
        lines << QStringLiteral("(SELECT CAST(RIGHT(MAX(") + key + QStringLiteral("),8) AS SIGNED)");
    else
        lines << QStringLiteral("(SELECT MAX(CAST(RIGHT(") + key + QStringLiteral(",8) AS SIGNED))");
    lines << QStringLiteral("FROM ") + table << QStringLiteral("WHERE 1");
    if (perLocation)
        lines << QStringLiteral("AND ") + QLatin1String(rule->locationColumn) + QStringLiteral("=") +
                     QString::number(numbering);
    lines << QStringLiteral(")") << QStringLiteral(",0)") << QStringLiteral(",") << QStringLiteral("COALESCE(")
          << QStringLiteral("(SELECT MAX(CAST(RIGHT(ID_in_Tabellen,8) AS SIGNED))")
          << QStringLiteral("FROM systab_sperrtabelle") << QStringLiteral("WHERE 1");
    // Reservations are filed where the numbering looks for them.
    const int reservedAt = perLocation ? numbering : m_locks.lockLocation(table, -1);
    if (perLocation)
        lines << QStringLiteral("AND StandortID=") + QString::number(numbering);
    lines << QStringLiteral("AND Tabellennamen=") + quotedTable
          << QStringLiteral("AND LEFT(ID_in_Tabellen,2)=") + quotedPrefix + QStringLiteral(")") << QStringLiteral(",0)")
          << QStringLiteral(") + 1),8)) NextID");
    const QString sql = lines.join(QStringLiteral("\r\n"));

    DbConnection& db = m_dm->connection();
    return withNumberingLock(db, table, [&] {
        const QString id = db.scalar(sql).toString();
        if (id.isEmpty())
            throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden."));
        if (!m_locks.lock(table, id, true, benutzerId, reservedAt))
            throw DataError(QStringLiteral("Die neue Nummer %1 konnte nicht reserviert werden.").arg(id));
        return id;
    });
}
