/*
 * Supplies the one user lookup the pairing dialog checks passwords against.
 */
#include "shell/pairing/pairing_sql.h"

QString SqlUserPasswordCheck()
{
    return QStringLiteral("SELECT Passwort, gesperrt, IstAdmin FROM systab_benutzer\r\n"
                          "WHERE Benutzername = ?");
}
