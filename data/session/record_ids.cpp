#include "data/session/record_ids.h"

#include <QRegularExpression>

#include <algorithm>

#include "data/core/db_error.h"
#include "data/core/server_lock.h"
#include "data/core/sql_literals.h"
#include "data/session/main_data_module.h"
#include "data/session/record_id_rules.h"
#include "data/session/record_locks.h"

namespace {
// Runs the body while holding the table's numbering lock, one per location where the table is
// numbered per location (-1: across all), as the visit writers take it.
template <typename Body> auto withNumberingLock(DbConnection& db, const QString& table, int location, Body body)
{
    const ServerLock lock(db, NumberingLockName(table, location), kNumberingLockSeconds);
    if (!lock.acquired())
        throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden: die Nummernvergabe ist belegt."));
    return body();
}

constexpr qint64 kHighestNumber = 99999999;

// The highest number in the table's key column (within the location, unless -1); all prefixes
// of a table share one range. Keys are fixed-width, so the greatest key of a prefix in index
// order holds its greatest number: MAX() of the key is one look-up in the index (location, key),
// repeated below each prefix found, instead of reading every key. A key of another shape is
// passed over on its own.
qint64 highestNumberInTable(DbConnection& db, const IdRule& rule, const QString& table, int location)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z]{2}[0-9]{8}$"));
    const QString key = QLatin1String(rule.keyColumn);
    QString select =
        QStringLiteral("SELECT MAX(") + key + QStringLiteral(")\r\nFROM ") + table + QStringLiteral("\r\nWHERE 1");
    if (location >= 0)
        select += QStringLiteral("\r\nAND ") + QLatin1String(rule.locationColumn) + u'=' + QString::number(location);
    qint64 highest = 0;
    QString below;
    for (;;) {
        const QString sql =
            below.isEmpty() ? select : select + QStringLiteral("\r\nAND ") + key + u'<' + sqlfString(below, true);
        const QString top = db.scalar(sql).toString();
        if (top.isEmpty())
            return highest;
        if (shape.match(top).hasMatch()) {
            highest = std::max(highest, top.right(8).toLongLong());
            below = top.left(2);
        } else {
            below = top;
        }
    }
}
} // namespace

QString RecordIds::next(const QString& table, const QString& prefix, int mode, int benutzerId)
{
    const IdRule* rule = FindIdRule(table, prefix);
    if (!rule)
        throw DataError(
            QStringLiteral("Für die Tabelle %1 und das Präfix %2 gibt es keine Nummernvergabe.").arg(table, prefix));
    // The table enters the statements as an identifier, never as free text.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!identifier.match(table).hasMatch())
        throw DataError(QStringLiteral("Ungültiger Tabellenname: ") + table);
    const bool perLocation = rule->locationColumn != nullptr;
    const int numbering = mode == 1 ? SharedLocationId : m_locks.currentLocation();
    // Reservations are filed where the numbering looks for them.
    const int reservedAt = perLocation ? numbering : m_locks.lockLocation(table, -1);

    QString reservations = QStringLiteral("SELECT MAX(CAST(RIGHT(ID_in_Tabellen,8) AS SIGNED))\r\n"
                                          "FROM systab_sperrtabelle\r\nWHERE 1");
    if (perLocation)
        reservations += QStringLiteral("\r\nAND StandortID=") + QString::number(numbering);
    reservations += QStringLiteral("\r\nAND Tabellennamen=") + sqlfString(table, true) +
                    QStringLiteral("\r\nAND LEFT(ID_in_Tabellen,2)=") + sqlfString(prefix, true);

    DbConnection& db = m_dm->connection();
    return withNumberingLock(db, table, perLocation ? numbering : -1, [&] {
        // Reservations first: a screen saves its record before it releases the id, so an id that
        // leaves the reservations meanwhile is in the table by the time the table is read.
        const qint64 reserved = db.scalar(reservations).toLongLong();
        qint64 highest = std::max(reserved, highestNumberInTable(db, *rule, table, perLocation ? numbering : -1));
        for (const QString& referring : perLocation ? TablesReferringTo(table) : QStringList()) {
            const IdRule referringRule{rule->prefix, nullptr, rule->keyColumn, "Standort_ID"};
            highest = std::max(highest, highestNumberInTable(db, referringRule, referring, numbering));
        }
        const qint64 next = highest + 1;
        if (next > kHighestNumber)
            throw DataError(QStringLiteral("Die Nummern für %1 (%2) sind aufgebraucht.").arg(table, prefix));
        const QString id = prefix + QString::number(next).rightJustified(8, u'0');
        if (!m_locks.lock(table, id, true, benutzerId, reservedAt))
            throw DataError(QStringLiteral("Die neue Nummer %1 konnte nicht reserviert werden.").arg(id));
        m_locks.noteReservation(table, id, reservedAt);
        return id;
    });
}
