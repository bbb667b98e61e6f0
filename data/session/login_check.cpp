/*
 * Decides whether a user may log in at a location and turns the refusals into messages. One query
 * brings the user row together with the server's answers on validity dates, location access and
 * group. CheckUserLogin then tests these in a fixed order, and the first failing test sets the
 * result code. The user object is filled after the last test, and an outdated password hash is
 * replaced at the very end. Showing a message is left to the caller, through the two Show
 * functions.
 */
#include "data/session/login_check.h"

#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset_helpers.h"
#include "data/session/password_hash.h"

namespace {
// The user rows of a name with what the checks need, computed on the server so "today" is the
// server's date.
QString loginQuery(int standortId)
{
    // The location enters the statement as text made from an int; the user name is bound to the
    // placeholder.
    const QString standort = QString::number(standortId);
    // GROUP_CONCAT over no rows is NULL, which COALESCE turns into '-1'. A missing gueltig_von
    // makes gv 0, so the account counts as not yet valid, while a missing gueltig_bis means no
    // end. Both dates are inclusive: an account ending today still works today.
    return QStringLiteral(
               "SELECT b.Benutzer_ID, b.Benutzername, b.Passwort, b.Vorname, b.Nachname, b.Benutzergruppen_ID,\r\n"
               "b.IstAdmin, b.Supervisor, b.gesperrt, b.Mitarbeiter_ID, b.IP_Adresse, b.Loeschrechte, "
               "b.Aenderrechte,\r\n"
               "CAST((SELECT COUNT(*) FROM systab_benutzer_standorte bs\r\n"
               "      WHERE bs.Benutzer_ID=b.Benutzer_ID AND bs.Standort_ID=") +
           standort +
           QStringLiteral(") AS CHAR) AS erlaubt,\r\n"
                          "COALESCE((SELECT GROUP_CONCAT(bs.Standort_ID ORDER BY bs.Standort_ID SEPARATOR ',')\r\n"
                          "          FROM systab_benutzer_standorte bs WHERE bs.Benutzer_ID=b.Benutzer_ID), '-1') "
                          "AS Standorte,\r\n"
                          "(b.gueltig_von IS NOT NULL AND b.gueltig_von<=CURDATE()) AS gv,\r\n"
                          "(b.gueltig_bis IS NULL OR b.gueltig_bis>=CURDATE()) AS gb,\r\n"
                          "(SELECT COUNT(*) FROM systab_benutzergruppen bg\r\n"
                          " WHERE bg.Standort_ID=") +
           standort +
           QStringLiteral(" AND bg.Benutzergruppe_ID=b.Benutzergruppen_ID) AS hatBG\r\n"
                          "FROM systab_benutzer b\r\n"
                          "WHERE b.Benutzername=?");
}

// A stored hash of an older form gives way to the current one after a correct password. Only
// the row still holding the old hash is changed, so a password set meanwhile by an
// administrator stays. A failure here must not refuse a valid login: the next one tries again.
void upgradeStoredPassword(DbConnection& db, int benutzerId, const QString& password, const QString& stored)
{
    // A hash already in the current form ends here, so an ordinary login writes nothing.
    if (!PasswordNeedsRehash(stored))
        return;
    try {
        db.execute(QStringLiteral("UPDATE systab_benutzer SET Passwort=? WHERE Benutzer_ID=? AND Passwort=?"),
                   {HashPassword(password), benutzerId, stored});
    } catch (const DataError&) {
    }
}
} // namespace

int CheckUserLogin(const QString& userName, const QString& password, int standortId, TZorvBenutzerClass& user,
                   DbConnection* connection)
{
    DbConnection& db = connection ? *connection : DbConnection::mainOrThrow();
    const SqlRows rows = db.select(loginQuery(standortId), {userName});
    if (rows.isEmpty())
        return LoginWrongData;
    // With several rows it is unclear whose password to compare, so the login stops before looking
    // at any of them.
    if (rows.rows.size() > 1)
        return LoginNameNotUnique;

    auto value = [&](const char* column) { return rows.value(0, QLatin1String(column)); };
    const bool supervisor = value("Supervisor").toInt() == 1;
    // Surrounding blanks don't count: " abc " is checked as "abc". The same trimmed text must go
    // into the new hash below, or the next login would fail.
    const QString typed = password.trimmed();
    const QString stored = value("Passwort").toString();
    // Comes before the account state, so a wrong password for a blocked account reports wrong
    // data, not the block.
    if (!VerifyPassword(typed, stored))
        return LoginWrongData;
    // The order from here on decides the message: an account both blocked and expired is reported
    // as blocked.
    if (value("gesperrt").toInt() != 0)
        return LoginBlocked;
    if (value("gv").toInt() == 0)
        return LoginNotYetValid;
    if (value("gb").toInt() == 0)
        return LoginNoLongerValid;
    // The count arrives as text because of the CAST. A supervisor needs no assignment to the
    // location.
    if (value("erlaubt").toString() != QLatin1String("1") && !supervisor)
        return LoginNoStandortAccess;
    const bool admin = value("IstAdmin").toInt() == 1;
    // An administrator passes both group tests, without a group as well as with one that this
    // location doesn't have.
    if (value("Benutzergruppen_ID").toInt() == 0 && !admin)
        return LoginNoGroup;
    if (value("hatBG").toInt() == 0 && !admin)
        return LoginGroupNotAtStandort;

    // From here on nothing refuses the login any more. DefaultStandortID, DBServer, DBName,
    // ExportFolderGKV and AnamneseKey are not set here and keep what they held, also across a user
    // switch.
    user.Benutzer_ID = value("Benutzer_ID").toInt();
    user.Benutzername = value("Benutzername").toString();
    user.Benutzergruppen_ID = value("Benutzergruppen_ID").toInt();
    user.IstAdmin = admin;
    user.Supervisor = supervisor;
    user.Vorname = value("Vorname").toString();
    user.Nachname = value("Nachname").toString();
    user.Mitarbeiter_ID = value("Mitarbeiter_ID").toString();
    // "1,4" becomes two entries; a user without assignments gets the single entry "-1".
    user.StandortListe = value("Standorte").toString().split(u',');
    user.IP_Adresse = value("IP_Adresse").toString();
    // Each right is one bit, counted from 0: the value 5 (binary 101) grants LoeschBesuche and
    // LoeschVertraege. The bit order differs from the order of the fields in the class.
    const qint64 loesch = value("Loeschrechte").toLongLong();
    user.LoeschBesuche = IsBitSet(loesch, 0);
    user.LoeschKontakte = IsBitSet(loesch, 1);
    user.LoeschVertraege = IsBitSet(loesch, 2);
    user.LoeschBemerkungen = IsBitSet(loesch, 3);
    user.LoeschKurszuordnungen = IsBitSet(loesch, 4);
    // The value 4 sets just bit 2, so it grants BillingResetRight and neither of the other two.
    const qint64 aender = value("Aenderrechte").toLongLong();
    user.AendForderungsmanagement = IsBitSet(aender, 0);
    user.AendAbrechnungsmanagement = IsBitSet(aender, 1);
    user.BillingResetRight = IsBitSet(aender, kBillingResetBit);

    upgradeStoredPassword(db, user.Benutzer_ID, typed, stored);
    return LoginOk;
}

void ShowLoginError(int code)
{
    // LoginNoStandortAccess falls to the silent default as well; its message needs the location's
    // name and comes from ShowNoStandortAccess.
    switch (code) {
    case LoginWrongData:
        ShowInfo(QStringLiteral("Fehlerhafte Logindaten!"));
        break;
    case LoginBlocked:
        ShowError(QStringLiteral("Der Zutritt ist ihnen nicht gestattet!"));
        break;
    case LoginNotYetValid:
        ShowInfo(QStringLiteral("Ihr Benutzerkonto ist noch nicht aktiv!"));
        break;
    case LoginNoLongerValid:
        ShowInfo(QStringLiteral("Ihr Benutzerkonto ist nicht mehr aktiv!"));
        break;
    case LoginNoGroup:
        ShowError(QStringLiteral("Sie sind keiner Benutzergruppe zugeordnet!\n\r\n\rWenden Sie sich an einen "
                                 "administrativen\n\rBenutzer in Ihrem Unternehmen!"));
        break;
    case LoginGroupNotAtStandort:
        ShowInfo(QStringLiteral("Die zugewiesende Benutzergruppe gibt es an diesem Standort nicht!"));
        break;
    case LoginNameNotUnique:
        ShowError(QStringLiteral("Der Benutzername ist mehrfach vorhanden, informieren Sie einen Admin!"));
        break;
    default:
        break;
    }
}

void ShowNoStandortAccess(const QString& standortName)
{
    if (standortName.isEmpty())
        ShowPlain(QStringLiteral("Sie haben keine Zugriffsberechtigung für diesen Standort!"));
    else
        ShowPlain(QStringLiteral("Sie haben keine Zugriffsberechtigung für den Standort ") + standortName +
                  QStringLiteral("!"));
}
