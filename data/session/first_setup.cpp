/*
 * Turns a database without locations and users into one that somebody can log in to. RunFirstSetup
 * checks the input, then the presence of the tables, and only then opens a transaction in which it
 * counts the existing rows and writes the new ones. The count and the inserts share that
 * transaction, and a deadlock repeats both, so no decision rests on an outdated count. The helpers
 * that touch the database work on the caller's connection; writeRows leaves the commit to
 * RunFirstSetup.
 */
#include "data/session/first_setup.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/session/password_hash.h"

namespace {
const QString kInUse = QStringLiteral("Die Datenbank hat bereits Standorte oder Benutzer. Die Ersteinrichtung ist nur "
                                      "in einer neuen Datenbank möglich.");
// The same empty document the configuration reader expects of every row.
const QString kEmptyConfiguration =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration></configuration>");
// Given explicitly instead of being generated, so the group row and the user row that refers to it
// carry the same number.
constexpr int kAdminGroupId = 1;
// Every bit the user administration offers: five delete rights, two change rights.
constexpr int kAllDeleteRights = 31;
// One bit per right: 1+2+4+8+16 = 31 for the five delete rights, 1+2 = 3 for the two change
// rights.
constexpr int kAllChangeRights = 3;
// MySQL's error number for a deadlock. The server has then rolled back the whole transaction, so
// repeating just the failed statement would lose the rows written before it.
constexpr int kDeadlock = 1213;
constexpr int kAttempts = 3;

// Answers the message for one field, or empty text when it is fine. The length is that of the
// trimmed text because writeRows stores the trimmed text: 30 letters with a blank on each side
// still fit a limit of 30. An optional field may be empty or blank.
QString checkText(const QString& text, const QString& label, int maxLength, bool required)
{
    if (required && text.trimmed().isEmpty())
        return label + QStringLiteral(" fehlt.");
    if (text.trimmed().size() > maxLength)
        return label + QStringLiteral(" darf höchstens %1 Zeichen lang sein.").arg(maxLength);
    return {};
}

// Counts how many of the needed tables the current database has. The expected number comes from
// the list itself, so a table added there is checked without further change; four found out of
// five already throws.
void checkSchema(DbConnection& db)
{
    const QStringList tables{QStringLiteral("tab_standorte"), QStringLiteral("systab_benutzer"),
                             QStringLiteral("systab_benutzergruppen"), QStringLiteral("systab_benutzer_standorte"),
                             QStringLiteral("systab_ini")};
    QStringList literals;
    for (const QString& table : tables)
        literals << sqlfString(table);
    const int found = db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables\r\n"
                                               "WHERE table_schema=DATABASE() AND table_name IN (") +
                                literals.join(u',') + u')')
                          .toInt();
    if (found != tables.size())
        throw DataError(QStringLiteral("Die Datenbank enthält das Schema von Movanta nicht (erst db/schema.sql und "
                                       "db/reference.sql laden)."));
}

// Needs an open transaction of the caller, since a failure halfway leaves the earlier inserts to
// be undone. The user row comes before its assignment to the location, which needs the generated
// user number.
void writeRows(DbConnection& db, const FirstSetupData& data)
{
    const QString standort = sqlfInteger(kFirstStandortId);
    const QString kurz = data.StandortKurz.trimmed();
    // A blank description falls back to the short name: "Nord" alone fills BezeichnungKurz,
    // Bezeichnung and BezeichnungLang with "Nord".
    const QString bezeichnung =
        data.StandortBezeichnung.trimmed().isEmpty() ? kurz : data.StandortBezeichnung.trimmed();
    const QString nachname =
        data.Nachname.trimmed().isEmpty() ? QStringLiteral("Administrator") : data.Nachname.trimmed();

    db.execute(
        QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung, BezeichnungLang)\r\n"
                       "VALUES (") +
        standort + u',' + sqlfString(kurz) + u',' + sqlfString(bezeichnung) + u',' + sqlfString(bezeichnung) + u')');
    db.execute(QStringLiteral("INSERT INTO systab_benutzergruppen (Benutzergruppe_ID, Standort_ID, Bezeichnung)\r\n"
                              "VALUES (") +
               sqlfInteger(kAdminGroupId) + u',' + standort + u',' + sqlfString(QStringLiteral("Verwaltung")) + u')');
    // Valid from the server's today: the login compares with the server's date.
    db.execute(QStringLiteral(
                   "INSERT INTO systab_benutzer (Benutzername, Passwort, Vorname, Nachname, Bemerkung,\r\n"
                   "Benutzergruppen_ID, IstAdmin, Supervisor, gesperrt, gueltig_von, gueltig_bis, Mitarbeiter_ID,\r\n"
                   "Loeschrechte, Aenderrechte, Bearb_Datum, Bearb_ID)\r\nVALUES (") +
               sqlfString(data.Benutzername.trimmed()) + u',' + sqlfString(HashPassword(data.Passwort)) + u',' +
               sqlfString(data.Vorname.trimmed()) + u',' + sqlfString(nachname) + u',' +
               sqlfString(QStringLiteral("Ersteinrichtung")) + u',' + sqlfInteger(kAdminGroupId) +
               QStringLiteral(",1,1,0,CURDATE(),NULL,") + sqlfString(QStringLiteral("0")) + u',' +
               sqlfInteger(kAllDeleteRights) + u',' + sqlfInteger(kAllChangeRights) + QStringLiteral(",NOW(),0)"));
    // Read right after the user's insert, before another insert on this connection can replace the
    // last generated number.
    const QString benutzerId = sqlfInteger(db.lastInsertId().toInt());
    db.execute(QStringLiteral("INSERT INTO systab_benutzer_standorte (Benutzer_ID, Standort_ID) VALUES (") +
               benutzerId + u',' + standort + u')');
    const QString configuration = sqlfString(kEmptyConfiguration);
    db.execute(QStringLiteral("INSERT INTO systab_ini (Standort_ID, Terminal_ID, Data) VALUES\r\n(0,0,") +
               configuration + QStringLiteral("),\r\n(") + standort + QStringLiteral(",0,") + configuration + u')');
}
} // namespace

// Faults are reported in the order of the list, the password last: with both the short name and
// the user name missing, the message is about the short name.
QString CheckFirstSetupData(const FirstSetupData& data)
{
    // Column widths of tab_standorte and systab_benutzer.
    for (const QString& fault :
         {checkText(data.StandortKurz, QStringLiteral("Die Kurzbezeichnung des Standorts"), 30, true),
          checkText(data.StandortBezeichnung, QStringLiteral("Die Bezeichnung des Standorts"), 100, false),
          checkText(data.Benutzername, QStringLiteral("Der Benutzername"), 50, true),
          checkText(data.Vorname, QStringLiteral("Der Vorname"), 50, false),
          checkText(data.Nachname, QStringLiteral("Der Nachname"), 50, false)}) {
        if (!fault.isEmpty())
            return fault;
    }
    // The login trims what is typed; a password with outer blanks could never be entered.
    if (data.Passwort != data.Passwort.trimmed())
        return QStringLiteral("Das Passwort darf nicht mit Leerzeichen beginnen oder enden.");
    // Reached only when trimming changes nothing, so outer blanks cannot help to reach the
    // minimum: 7 characters are refused, 8 accepted.
    if (data.Passwort.size() < kFirstSetupMinPasswordLength)
        return QStringLiteral("Das Passwort muss mindestens %1 Zeichen lang sein.").arg(kFirstSetupMinPasswordLength);
    return {};
}

void RunFirstSetup(DbConnection& connection, const FirstSetupData& data)
{
    // Checked here whatever the caller did before, and ahead of any database access.
    const QString fault = CheckFirstSetupData(data);
    if (!fault.isEmpty())
        throw DataError(fault);
    // Without the tables the count below would end in a server error instead of this readable
    // message.
    checkSchema(connection);

    // The loop has no end condition of its own: it is left by the return after the commit or by an
    // exception.
    for (int attempt = 1;; ++attempt) {
        try {
            // Declared inside the try block, so each attempt has its own transaction and the
            // failed one is destroyed before the handler runs and the next begins.
            Transaction transaction(connection);
            // One sum is enough for the decision: a single location without any user gives 1 and
            // already refuses the set-up.
            const int existing = connection
                                     .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM tab_standorte)\r\n"
                                                            "+ (SELECT COUNT(*) FROM systab_benutzer)"))
                                     .toInt();
            if (existing != 0)
                throw DataError(kInUse);
            writeRows(connection, data);
            transaction.commit();
            return;
        } catch (const DbError& e) {
            // A set-up running at the same time took the location number first, or the server
            // broke the tie between the two by rolling this one back: then look again.
            if (e.nativeCode() == kServerDuplicateKey)
                throw DataError(kInUse);
            // Deadlocks in attempts 1 and 2 start over, the one in attempt 3 is passed on; any
            // other server error is passed on at once.
            if (e.nativeCode() != kDeadlock || attempt == kAttempts)
                throw;
        }
    }
}
