/*
 * Gives out new record numbers and manages record locks in systab_sperrtabelle, with server time,
 * a save question and a digit filter beside them. Numbering rests on locking: NextRecordId picks a
 * rule from kRules, reads the highest number from both the data table and the lock table, and
 * reserves the result through LockRecord while a named server lock is held. LockRecord asks
 * CheckRecordLock before it inserts its row, and UnlockRecord deletes that row. These three file
 * locks under the location chosen by lockLocation, so a lock is found again only with the same
 * table, id and location.
 */
#include "data/helper_class.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLineEdit>

#include "data/dialogs.h"
#include "data/main_data_module.h"
#include "data/sql_literals.h"

namespace {
// Tells how the ids of one prefix are numbered. The prefix must have two characters, because
// NextRecordId finds reservations by LEFT(ID_in_Tabellen,2).
struct IdRule {
    const char* prefix;
    const char* table; // nullptr: whatever table the caller names
    const char* keyColumn;
    const char* locationColumn; // nullptr: numbered across all locations
};

// A table named here without a location column also has its locks filed under
// GlobalLockLocationId, so changing that column moves locks as well as numbering. Prefixes that
// share a key column, such as RR and FR, also share its maximum: a saved record of one raises the
// next number of the other.
const IdRule kRules[] = {
    {"KN", "tab_kunden", "Kunden_ID", "StandortID"},
    {"LN", nullptr, "Lieferanten_ID", "StandortID"},
    {"KO", "tab_kontakte", "Kontakt_ID", "StandortID"},
    {"RR", "tab_rezepte", "Rezept_ID", "StandortID"},
    {"FR", "tab_rezepte", "Rezept_ID", "StandortID"},
    {"ER", "tab_rezepte_pt", "Rezept_ID", "StandortID"},
    {"PR", "tab_rezepte_pt", "Rezept_ID", "StandortID"},
    {"BV", "tab_besuchsverlauf", "Verlauf_ID", "StandortID"},
    {"AP", "tab_ansprechpartner", "Ansprechpartner_ID", "StandortID"},
    {"AD", "tab_adressen", "Adress_ID", "StandortID"},
    {"MA", "tab_mitarbeiter", "Mitarbeiter_ID", nullptr},
    {"KL", "tab_kurse", "Kurs_ID", "Standort_ID"},
    {"RE", nullptr, "Auftrag_ID", "Standort_ID"},
    {"VG", "tab_vertraege", "Rezept_ID", "StandortID"},
    {"RP", "systab_reports", "Report_ID", nullptr},
    {"TM", "tab_termine", "Termin_ID", nullptr},
    {"TM", "tab_kurs_serien", "Serien_ID", "Standort_ID"},
    {"ST", "tab_termine_serien", "Serien_ID", nullptr},
    {"KA", "tab_mitarbeiter_kalender", "Kalender_ID", nullptr},
    {"KB", nullptr, "Kassenbuch_ID", "Standort_ID"},
    {"AZ", nullptr, "AZN_ID", "Standort_ID"},
    {"BE", nullptr, "Bereich_ID", nullptr},
    {"LE", nullptr, "Leistungs_ID", nullptr},
    {"GE", nullptr, "Geraete_ID", nullptr},
    {"PJ", nullptr, "Projekt_ID", nullptr},
    {"HM", "tab_hmk_vorlage", "HML_ID", nullptr},
    {"VM", "tab_vertragsmodelle", "VM_ID", nullptr},
    {"RM", nullptr, "RM_ID", nullptr},
    {"KV", nullptr, "KVK_ID", nullptr},
    {"AK", nullptr, "AK_ID", nullptr},
    {"AW", nullptr, "AW_ID", "Standort_ID"},
    {"BS", "tab_aerzte_bts", "Betriebsstaette_ID", nullptr},
    {"MD", "tab_aerzte", "Arzt_ID", nullptr},
    {"BK", "tab_bankverbindungen", "BK_ID", "Standort_ID"},
    {"ET", "tab_etk", "Etk_ID", nullptr},
    {"KT", "tab_etk_kategorien", "Kat_ID", nullptr},
    {"KS", nullptr, "Session_ID", "Standort_ID"},
    {"UL", "tab_rezepte_ar_dsig", "Signatur_ID", nullptr},
    {"LB", "tab_rezepte_ar_dsig", "Signatur_ID", nullptr},
    {"DM", "tab_kunden_dokumente", "Dokument_ID", "Standort_ID"},
    {"ZI", "tab_rezepte_ar_zusatzinfos", "Info_ID", "Standort_ID"},
};

// Returns the first rule that fits, or nullptr, which NextRecordId turns into a DataError. TM
// stands in the list twice: tab_termine leads to Termin_ID, tab_kurs_serien to Serien_ID, and
// another table to no rule.
const IdRule* findRule(const QString& table, const QString& prefix)
{
    for (const IdRule& rule : kRules) {
        if (prefix != QLatin1String(rule.prefix))
            continue;
        // Only TM depends on the table; every other prefix names its key column alone.
        if (prefix == QLatin1String("TM") && table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) != 0)
            continue;
        return &rule;
    }
    return nullptr;
}

// A table whose records belong to no location.
bool isGlobalTable(const QString& table)
{
    for (const IdRule& rule : kRules) {
        // A rule with a nullptr table cannot match here, so locks on such a table are filed per
        // location even where its numbers run across all locations.
        if (rule.table && !rule.locationColumn && table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Runs the body while holding a named server lock for the table's numbering; the server
// frees the lock with the session should the program die inside.
template <typename Body>
auto withNumberingLock(DbConnection& db, const QString& table, Body body)
{
    // GET_LOCK names count for the whole server, and lower-casing makes different spellings of one
    // table meet in the same lock.
    const QString name = sqlfString(QStringLiteral("movanta.nextid.") + table.toLower(), true);
    // GET_LOCK answers 1 on success, 0 after 20 seconds of waiting and NULL on an error. The last
    // two both throw here, before the body has run.
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(") + name + QStringLiteral(", 20)")).toInt() != 1)
        throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden: die Nummernvergabe ist belegt."));
    try {
        auto result = body();
        db.execute(QStringLiteral("DO RELEASE_LOCK(") + name + QStringLiteral(")"));
        return result;
    } catch (...) {
        // A failing release must not hide the exception that led here, so its DbError is dropped
        // and the first exception travels on.
        try {
            db.execute(QStringLiteral("DO RELEASE_LOCK(") + name + QStringLiteral(")"));
        } catch (const DbError&) {
        }
        throw;
    }
}
} // namespace

TZorvHelperClass::TZorvHelperClass(TDM* dm, QObject* parent) : QObject(parent), m_dm(dm) {}

QDateTime TZorvHelperClass::ServerNow(bool force)
{
    if (!force && m_dm->Timer_AutoSelect().isActive() && m_dm->hasServerTimeCache()) {
        // Unsigned arithmetic: the wrap of the tick counter does no harm.
        const quint32 elapsedMs = m_dm->tick() - m_dm->cachedTick();
        // Whole seconds only: 50999 ms gives 50 and still uses the cache, 51000 ms asks the
        // server. The dropped milliseconds let the answer trail by just under a second. Across a
        // wrap, a cached tick of 4294967000 and a current one of 704 give 1000 ms, so 1 second.
        const quint32 seconds = elapsedMs / 1000;
        if (seconds <= 50)
            return m_dm->cachedServerTime().addSecs(seconds);
    }
    const QDateTime now = m_dm->GetServerTime();
    if (!now.isValid())
        throw DataError(QStringLiteral("Die Uhrzeit des Datenbankservers konnte nicht gelesen werden."));
    return now;
}

QDate TZorvHelperClass::ServerDate()
{
    return ServerNow(false).date();
}

// A negative standort means the current location; for a global table the argument is ignored.
// Applying the method to its own result changes nothing, which lets LockRecord pass its resolved
// location on to CheckRecordLock.
int TZorvHelperClass::lockLocation(const QString& table, int standort) const
{
    if (isGlobalTable(table))
        return GlobalLockLocationId;
    return standort < 0 ? m_standortId : standort;
}

// Builds one SELECT that takes the larger of the highest saved and the highest reserved number,
// adds 1 and pads to eight digits. With KN00000041 saved and KN00000043 reserved, GREATEST gives
// 43, the sum is 44, and the last eight characters of 0000000044 make KN00000044. The reservation
// outlives the call until UnlockRecord removes it; if that happens before the record is saved, the
// same number can be given out again.
QString TZorvHelperClass::NextRecordId(const QString& table, const QString& prefix, int mode, int benutzerId)
{
    const IdRule* rule = findRule(table, prefix);
    if (!rule)
        throw DataError(QStringLiteral("Für die Tabelle %1 und das Präfix %2 gibt es keine Nummernvergabe.")
                            .arg(table, prefix));
    const bool perLocation = rule->locationColumn != nullptr;
    // Mode 1 counts in the range of the shared location. For a rule without a location column the
    // value is not used.
    const int numbering = mode == 1 ? SharedLocationId : m_standortId;
    const QString key = QLatin1String(rule->keyColumn);
    const QString quotedPrefix = sqlfString(prefix, true);
    const QString quotedTable = sqlfString(table, true);

    QStringList lines;
    // MAX over no rows is NULL, and GREATEST with a NULL argument is NULL too. Both COALESCE calls
    // therefore supply 0, and an empty table starts at 00000001.
    lines << QStringLiteral("SELECT") << QStringLiteral("CONCAT(") + quotedPrefix + QStringLiteral(",")
          << QStringLiteral("RIGHT(") << QStringLiteral("CONCAT(\"00000000\",") << QStringLiteral("GREATEST(")
          << QStringLiteral("COALESCE(");
    // For BV the maximum is taken over the text and converted once, instead of converting every
    // row. This equals the numeric maximum only while the ids compared share their prefix and zero
    // padding.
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
    const int reservedAt = perLocation ? numbering : lockLocation(table, -1);
    // Without a location column the search covers the reservations of all locations, just as the
    // maximum above covers all records.
    if (perLocation)
        lines << QStringLiteral("AND StandortID=") + QString::number(numbering);
    lines << QStringLiteral("AND Tabellennamen=") + quotedTable
          << QStringLiteral("AND LEFT(ID_in_Tabellen,2)=") + quotedPrefix + QStringLiteral(")") << QStringLiteral(",0)")
          << QStringLiteral(") + 1),8)) NextID");
    const QString sql = lines.join(QStringLiteral("\r\n"));

    DbConnection& db = m_dm->connection();
    // Reading the maximum and inserting the reservation must happen under one lock; otherwise two
    // workstations could read the same maximum and arrive at the same id. The exceptions thrown
    // inside still free the lock on their way out.
    return withNumberingLock(db, table, [&] {
        const QString id = db.scalar(sql).toString();
        if (id.isEmpty())
            throw DataError(QStringLiteral("Es konnte keine neue Nummer vergeben werden."));
        if (!LockRecord(table, id, true, benutzerId, reservedAt))
            throw DataError(QStringLiteral("Die neue Nummer %1 konnte nicht reserviert werden.").arg(id));
        return id;
    });
}

// Answers 1 when the record is free, 2 when the current user holds it and 3 when another user
// does; 3 wins if both have a row. It only looks and reserves nothing, so the answer can be
// outdated at once, which LockRecord covers at its insert.
int TZorvHelperClass::CheckRecordLock(const QString& table, const QString& id, bool message, int standort)
{
    const int location = lockLocation(table, standort);
    const QString where = QStringLiteral("SELECT COUNT(*) AS c FROM systab_sperrtabelle WHERE ID_in_Tabellen=") +
                          sqlfQuoted(id) + QStringLiteral(" AND Tabellennamen=") + sqlfQuoted(table) +
                          QStringLiteral(" AND StandortID=") + QString::number(location);
    const QString user = QString::number(m_userId);
    DbConnection& db = m_dm->connection();
    // The first row counts the locks of others, the second those of the current user. It has to be
    // UNION ALL: a plain UNION would merge two equal counts, such as 0 and 0, into one row.
    const SqlRows counts = db.select(where + QStringLiteral("\r\nAND systab_sperrtabelle.Benutzer_ID<>") + user +
                                     QStringLiteral("\r\nUNION ALL\r\n") + where +
                                     QStringLiteral("\r\nAND systab_sperrtabelle.Benutzer_ID=") + user);
    const int others = counts.rows.size() > 0 ? counts.rows[0].value(0).toInt() : 0;
    const int mine = counts.rows.size() > 1 ? counts.rows[1].value(0).toInt() : 0;
    if (others > 0) {
        if (message) {
            // The LEFT JOIN keeps the lock row even when its user has no entry in systab_benutzer;
            // the message then appears without a name.
            const SqlRows holder =
                db.select(QStringLiteral("SELECT Vorname, Nachname\r\nFROM systab_sperrtabelle\r\n"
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

// Takes the lock or confirms one the current user already holds. Locks are not counted: a repeated
// call adds no row, so a single UnlockRecord ends them all. Database errors other than the
// duplicate key are thrown even when message is false.
bool TZorvHelperClass::LockRecord(const QString& table, const QString& id, bool message, int benutzerId, int standort)
{
    const int location = lockLocation(table, standort);
    const int state = CheckRecordLock(table, id, message, location);
    if (state == 2)
        return true;
    if (state == 3)
        return false;
    qint64 inserted = 0;
    try {
        inserted = m_dm->connection().execute(
            QStringLiteral("INSERT INTO systab_sperrtabelle \r\n(Benutzer_ID, IP_Adresse, Tabellennamen, ID_in_Tabellen, "
                           "StandortID)\r\nVALUES (") +
            QString::number(benutzerId) + QStringLiteral(", ") + sqlfQuoted(GetLocalIpAddresses()) +
            QStringLiteral(",\r\n") + sqlfQuoted(table) + QStringLiteral(", ") + sqlfQuoted(id) +
            QStringLiteral(",\r\n") + QString::number(location) + QStringLiteral(")"));
    } catch (const DbError& e) {
        // Another workstation took the lock between the check and the insert.
        if (e.nativeCode() == 1062) {
            // Called only for its message naming the holder; the result is not needed, since the
            // insert has already failed. This branch depends on a unique key in the lock table.
            CheckRecordLock(table, id, message, location);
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

// Deletes only the row of benutzerId, so the user and location must be the ones the lock was taken
// with.
bool TZorvHelperClass::UnlockRecord(const QString& table, const QString& id, bool message, int benutzerId,
                                    int standort)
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
    // No row deleted is a success as well, because the lock is gone either way. A database error
    // arrives here as -1 and ends in the message and false, not in an exception.
    if (removed == 0 || removed == 1)
        return true;
    if (message)
        ShowPlain(QStringLiteral("Fehler beim Löschen eines Sperrtabellen-Eintrages."));
    return false;
}

// The first call resolves the local host name, which blocks until the lookup ends, and keeps the
// text for later locks. If no IPv4 address is found the text stays empty, and the next call looks
// again.
QString TZorvHelperClass::GetLocalIpAddresses()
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

// Returns 1 for Yes, 2 for No and 3 for anything else, so an unclear answer counts as Cancel and
// not as permission to discard. Only mode 0 uses the caller's text and caption.
int TZorvHelperClass::AskSaveChanges(int mode, const QString& text, const QString& caption)
{
    QString t, c;
    switch (mode) {
    case 0:
        t = text;
        c = caption;
        break;
    case 1:
        t = QStringLiteral("Es wurden Daten geändert. Wollen Sie die Daten speichern?");
        c = QStringLiteral("Änderung speichern?");
        break;
    default:
        t = QStringLiteral("Kein Text vorhanden.");
        c = QStringLiteral("Kein Titel vorhanden");
        break;
    }
    switch (Dialogs().message(DlgType::Plain, c, t, DlgButton::Yes | DlgButton::No | DlgButton::Cancel)) {
    case DlgButton::Yes:
        return 1;
    case DlgButton::No:
        return 2;
    default:
        return 3;
    }
}

// Returns the key to pass on, or a null QChar when it is to be swallowed. A control that is no
// QLineEdit, or a null pointer, lets every key through.
QChar TZorvHelperClass::FilterDigitKey(const QWidget* control, QChar key)
{
    if (!qobject_cast<const QLineEdit*>(control))
        return key;
    if (key == QChar(u'\b') || (key >= u'0' && key <= u'9'))
        return key;
    return QChar();
}
