/*
 * Claims and frees records as rows of systab_sperrtabelle, so that two users don't edit the same
 * record. lock resolves the location through lockLocation, asks check who holds the record and
 * inserts a row only when it is free; the table's key settles the race between two workstations
 * that both saw it free. unlock deletes the row at the location it was filed under, which for ids
 * handed out by RecordIds::next comes from m_reservations.
 */
#include "data/session/record_locks.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include "data/core/dialogs.h"
#include "data/core/sql_literals.h"
#include "data/session/lock_conflicts.h"
#include "data/session/main_data_module.h"
#include "data/session/record_id_rules.h"

namespace {
// The line break keeps the two parts from running together; only the table is lowered, the id
// counts as given.
QString reservationKey(const QString& table, const QString& id)
{
    return table.toLower() + u'\n' + id;
}
} // namespace

// A global table ignores the standort passed in, so its records have one lock for all locations:
// tab_aerzte at 3 gives 0, while tab_kunden at 3 stays 3.
int RecordLocks::lockLocation(const QString& table, int standort) const
{
    if (IsGlobalTable(table))
        return GlobalLockLocationId;
    return standort < 0 ? m_currentLocation() : standort;
}

// Another user's row outweighs an own one, and only then, with message set, is a second query made
// for the holder's name.
int RecordLocks::check(const QString& table, const QString& id, bool message, int standort)
{
    const int location = lockLocation(table, standort);
    const QString where = QStringLiteral("SELECT COUNT(*) AS c FROM systab_sperrtabelle WHERE ID_in_Tabellen=") +
                          sqlfQuoted(id) + QStringLiteral(" AND Tabellennamen=") + sqlfQuoted(table) +
                          QStringLiteral(" AND StandortID=") + QString::number(location);
    const QString user = QString::number(m_currentUser());
    DbConnection& db = m_dm->connection();
    // UNION ALL keeps both counts as rows even when they are equal; a plain UNION would merge 0
    // and 0 into one row.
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
    // The resolved location goes through lockLocation again inside check and comes out unchanged,
    // so the check and the insert look at the same place.
    const int state = check(table, id, message, location);
    // An own lock gets no second row, so locks aren't counted: one unlock frees the record however
    // often it was locked.
    if (state == 2)
        return true;
    if (state == 3)
        return false;
    // Has to be read before the insert, since a deadlock rolls the transaction back and the answer
    // could be another one afterwards.
    const bool ownTransaction = !InTransaction(m_dm->connection());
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
        // Another workstation took the lock between the check and the insert (the key refuses the
        // second row), or the server gave up on the row while several took it at once. A deadlock
        // inside the caller's transaction has taken that transaction back: the caller must know.
        const bool taken = e.nativeCode() == kServerDuplicateKey || e.nativeCode() == kServerLockWaitTimeout ||
                           (e.nativeCode() == kServerDeadlock && ownTransaction);
        if (!taken)
            throw;
        // This second check names the holder if the winner's row can be seen by now. Otherwise,
        // for example when that lock has been freed again, the general message is shown; the
        // caller gets false either way.
        if (check(table, id, message, location) != 3 && message)
            ShowPlain(QStringLiteral("Der Datensatz wird gerade an einem anderen Arbeitsplatz gesperrt. Bitte "
                                     "versuchen Sie es erneut."));
        return false;
    }
    if (inserted != 1) {
        if (message)
            ShowPlain(QStringLiteral("Fehler beim Anlegen eines Sperrtabellen-Eintrages."));
        return false;
    }
    return true;
}

void RecordLocks::noteReservation(const QString& table, const QString& id, int location)
{
    m_reservations.insert(reservationKey(table, id), location);
}

bool RecordLocks::unlock(const QString& table, const QString& id, bool message, int benutzerId, int standort)
{
    const QString reservation = reservationKey(table, id);
    const auto reserved = m_reservations.constFind(reservation);
    // An explicit standort goes before the note. An id reserved at 60000 and released with -1
    // while location 3 is current is deleted at 60000; looking at 3 would leave the row behind.
    const int location =
        standort < 0 && reserved != m_reservations.constEnd() ? *reserved : lockLocation(table, standort);
    const QString sql = QStringLiteral("DELETE FROM systab_sperrtabelle \r\nWHERE ID_in_Tabellen=") + sqlfQuoted(id) +
                        QStringLiteral("\r\nAND Tabellennamen=") + sqlfQuoted(table) +
                        QStringLiteral("\r\nAND Benutzer_ID=") + QString::number(benutzerId) +
                        QStringLiteral("\r\nAND StandortID=") + QString::number(location);
    DbConnection& db = m_dm->connection();
    qint64 removed = -1;
    bool ownTransaction = true;
    try {
        // Stands inside the try so that a DbError from InTransaction also ends as a false return;
        // ownTransaction is still true then, so nothing is thrown on.
        ownTransaction = !InTransaction(db);
        // A lock left behind by a deadlock would stay for good: locks have no expiry.
        removed = RetryOnDeadlock(ownTransaction, [&] { return db.execute(sql); });
    } catch (const DbError& e) {
        // Here the deadlock has undone the caller's earlier statements too, and a plain false
        // would hide that loss. Other database errors become the message and false below.
        if (e.nativeCode() == kServerDeadlock && !ownTransaction)
            throw;
        removed = -1;
    }
    // Finding no matching row counts as released as well; -1 marks a failed statement.
    if (removed == 0 || removed == 1) {
        // The note goes only when its own location was released; freeing the id elsewhere keeps it
        // for the later release.
        if (reserved != m_reservations.constEnd() && *reserved == location)
            m_reservations.remove(reservation);
        return true;
    }
    if (message)
        ShowPlain(QStringLiteral("Fehler beim Löschen eines Sperrtabellen-Eintrages."));
    return false;
}

// Loopback is tested first, so such an address lands in neither main list. With link-local IPv6
// addresses alone all four lists stay empty, and so does the text.
QString WorkstationAddressText(const QList<QHostAddress>& addresses)
{
    QStringList ipv4, ipv6, loopback4, loopback6;
    for (const QHostAddress& a : addresses) {
        const bool v4 = a.protocol() == QAbstractSocket::IPv4Protocol;
        if (a.isLoopback())
            (v4 ? loopback4 : loopback6) << a.toString();
        else if (v4)
            ipv4 << a.toString();
        else if (a.protocol() == QAbstractSocket::IPv6Protocol && !a.isLinkLocal())
            ipv6 << a.toString();
    }
    QStringList all = ipv4 + ipv6;
    if (all.isEmpty())
        all = loopback4 + loopback6;
    all.removeDuplicates();
    // Separated, so the holder's workstation can be read off the lock; whole addresses only.
    constexpr qsizetype kColumnWidth = 255;
    QString text;
    for (const QString& address : all) {
        const QString longer = text.isEmpty() ? address : text + QStringLiteral(", ") + address;
        // Stops at the first address that doesn't fit, without trying shorter ones after it: 250
        // characters plus the separator and an 8-character address make 260, so the text stays at
        // 250.
        if (longer.size() > kColumnWidth)
            break;
        text = longer;
    }
    return text;
}

QString RecordLocks::localIpAddresses()
{
    // Kept once read, so this object doesn't see a later change of address; an empty result is
    // asked for again at the next call.
    if (m_ipAddresses.isEmpty())
        m_ipAddresses = WorkstationAddressText(QNetworkInterface::allAddresses());
    return m_ipAddresses;
}
