#include "data/session/global_db_values.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/session/lock_conflicts.h"

DbConnection* TGlobalDbValues::connection() const
{
    return m_connection ? m_connection : DbConnection::main();
}

QString TGlobalDbValues::GetValue(const QString& name)
{
    const QString key = name.toLower();
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    QString value;
    DbConnection* db = connection();
    if (db && db->isOpen())
        value =
            db->scalar(QStringLiteral("SELECT value FROM systab_global_values WHERE name = ") + sqlfString(name, true))
                .toString();
    m_cache.insert(key, value);
    return value;
}

void TGlobalDbValues::SetValue(const QString& name, const QString& value)
{
    const QString key = name.toLower();
    if (m_cache.value(key) == value && m_cache.contains(key))
        return;
    DbConnection* db = connection();
    if (db && db->isOpen()) {
        // The row at the column's default location is replaced by one statement; rows of the name
        // at other locations go. Each is a transaction of its own: workstations writing at once
        // take one row lock each instead of deadlocking over the gap a delete leaves; a deadlock
        // the server still reports is retried.
        const QString quotedName = sqlfString(name, true);
        const bool ownTransaction = !InTransaction(*db);
        RetryOnDeadlock(ownTransaction, [&] {
            return db->execute(QStringLiteral("INSERT INTO systab_global_values (name, value) VALUES (") + quotedName +
                               QStringLiteral(", ") + sqlfString(value, true) +
                               QStringLiteral(") ON DUPLICATE KEY UPDATE value=VALUES(value)"));
        });
        RetryOnDeadlock(ownTransaction, [&] {
            return db->execute(QStringLiteral("DELETE FROM systab_global_values WHERE name = ") + quotedName +
                               QStringLiteral(" AND Standort_ID <> DEFAULT(Standort_ID)"));
        });
    }
    m_cache.insert(key, value);
}

qint64 TGlobalDbValues::NextNumber(const QString& name)
{
    DbConnection* db = connection();
    if (!db)
        throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
    // The series' row is made once; counting on holds its row lock, and LAST_INSERT_ID keeps the
    // number of this session whatever other workstations take meanwhile.
    db->execute(QStringLiteral("INSERT IGNORE INTO systab_global_values (name, value) VALUES (?, '0')"), {name});
    db->execute(QStringLiteral("UPDATE systab_global_values SET value = LAST_INSERT_ID(CAST(value AS UNSIGNED) + 1) "
                               "WHERE name = ? AND Standort_ID = DEFAULT(Standort_ID)"),
                {name});
    return db->scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

QString TGlobalDbValues::GetMandantId()
{
    return GetValue(QStringLiteral("Mandant_ID")).left(10);
}

bool TGlobalDbValues::FixLegacyARFields()
{
    return GetValue(QStringLiteral("opt_FixLegacyARFields")) == QLatin1String("-1");
}

bool TGlobalDbValues::IgnoreAnzahlProWoche()
{
    return GetValue(QStringLiteral("Ignore_AnzahlProWoche")) == QLatin1String("-1");
}

TGlobalDbValues& GlobalDbValues()
{
    static TGlobalDbValues instance;
    return instance;
}
