#include "data/session/record_locks.h"

#include <QHostAddress>
#include <QHostInfo>

#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/session/main_data_module.h"
#include "data/session/record_id_rules.h"

int RecordLocks::lockLocation(const QString& table, int standort) const
{
    if (IsGlobalTable(table))
        return GlobalLockLocationId;
    return standort < 0 ? m_currentLocation() : standort;
}

int RecordLocks::check(const QString& table, const QString& id, bool message, int standort)
{
    const int location = lockLocation(table, standort);
    const QString where = QStringLiteral("SELECT COUNT(*) AS c FROM systab_sperrtabelle WHERE ID_in_Tabellen=") +
                          sqlfQuoted(id) + QStringLiteral(" AND Tabellennamen=") + sqlfQuoted(table) +
                          QStringLiteral(" AND StandortID=") + QString::number(location);
    const QString user = QString::number(m_currentUser());
    DbConnection& db = m_dm->connection();
    const SqlRows counts = db.select(where + QStringLiteral("\r\nAND systab_sperrtabelle.Benutzer_ID<>") + user +
                                     QStringLiteral("\r\nUNION ALL\r\n") + where +
                                     QStringLiteral("\r\nAND systab_sperrtabelle.Benutzer_ID=") + user);
    const int others = counts.rows.size() > 0 ? counts.rows[0].value(0).toInt() : 0;
    const int mine = counts.rows.size() > 1 ? counts.rows[1].value(0).toInt() : 0;
    if (others > 0) {
        if (message) {
            const SqlRows holder = db.select(
                QStringLiteral(
                    "SELECT Vorname, Nachname\r\nFROM systab_sperrtabelle\r\n"
                    "LEFT JOIN systab_benutzer ON (systab_sperrtabelle.Benutzer_ID=systab_benutzer.Benutzer_ID)\r\n"
                    "WHERE ID_in_Tabellen=") +
                sqlfQuoted(id) + QStringLiteral("\r\nAND Tabellennamen=") + sqlfQuoted(table) +
                QStringLiteral("\r\nAND systab_sperrtabelle.Benutzer_ID<>") + user +
                QStringLiteral("\r\nAND StandortID=") + QString::number(location));
            const QString first = holder.value(0, QStringLiteral("Vorname")).toString();
            const QString last = holder.value(0, QStringLiteral("Nachname")).toString();
            ShowPlain(QStringLiteral("Der Benutzer ") + first + QStringLiteral(" ") + last +
                      QStringLiteral(" bearbeitet derzeit den Datensatz."));
        }
        return 3;
    }
    return mine > 0 ? 2 : 1;
}

bool RecordLocks::lock(const QString& table, const QString& id, bool message, int benutzerId, int standort)
{
    const int location = lockLocation(table, standort);
    const int state = check(table, id, message, location);
    if (state == 2)
        return true;
    if (state == 3)
        return false;
    qint64 inserted = 0;
    try {
        inserted = m_dm->connection().execute(
            QStringLiteral(
                "INSERT INTO systab_sperrtabelle \r\n(Benutzer_ID, IP_Adresse, Tabellennamen, ID_in_Tabellen, "
                "StandortID)\r\nVALUES (") +
            QString::number(benutzerId) + QStringLiteral(", ") + sqlfQuoted(localIpAddresses()) +
            QStringLiteral(",\r\n") + sqlfQuoted(table) + QStringLiteral(", ") + sqlfQuoted(id) +
            QStringLiteral(",\r\n") + QString::number(location) + QStringLiteral(")"));
    } catch (const DbError& e) {
        // Another workstation took the lock between the check and the insert.
        if (e.nativeCode() == 1062) {
            check(table, id, message, location);
            return false;
        }
        throw;
    }
    if (inserted != 1) {
        if (message)
            ShowPlain(QStringLiteral("Fehler beim Anlegen eines Sperrtabellen-Eintrages."));
        return false;
    }
    return true;
}

bool RecordLocks::unlock(const QString& table, const QString& id, bool message, int benutzerId, int standort)
{
    const int location = lockLocation(table, standort);
    qint64 removed = -1;
    try {
        removed = m_dm->connection().execute(
            QStringLiteral("DELETE FROM systab_sperrtabelle \r\nWHERE ID_in_Tabellen=") + sqlfQuoted(id) +
            QStringLiteral("\r\nAND Tabellennamen=") + sqlfQuoted(table) + QStringLiteral("\r\nAND Benutzer_ID=") +
            QString::number(benutzerId) + QStringLiteral("\r\nAND StandortID=") + QString::number(location));
    } catch (const DbError&) {
        removed = -1;
    }
    if (removed == 0 || removed == 1)
        return true;
    if (message)
        ShowPlain(QStringLiteral("Fehler beim Löschen eines Sperrtabellen-Eintrages."));
    return false;
}

QString RecordLocks::localIpAddresses()
{
    if (!m_ipAddresses.isEmpty())
        return m_ipAddresses;
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName().left(64));
    QStringList addresses;
    for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            addresses << a.toString();
    }
    // Separated, so the holder's workstation can be read off the lock.
    m_ipAddresses = addresses.join(QStringLiteral(", "));
    return m_ipAddresses;
}
