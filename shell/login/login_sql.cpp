/*
 * Builds the fixed SQL texts as functions without parameters; running them is left to the caller.
 */
#include "shell/login/login_sql.h"

QString SqlConnectionCheck()
{
    return QStringLiteral("SELECT NOW()");
}

QString SqlConnectionProbe()
{
    return QStringLiteral("SELECT 0");
}

QString SqlLoginLocations()
{
    return QStringLiteral("SELECT Standort_ID, BezeichnungKurz\r\nFROM tab_standorte\r\nORDER BY BezeichnungKurz ASC");
}

// A user whose gueltig_von is NULL drops out, as the comparison fails; CONCAT_WS skips a NULL
// Vorname together with its comma.
QString SqlActiveUserNames()
{
    return QStringLiteral("SELECT CONCAT_WS(\", \",Nachname,Vorname) AS Name,Benutzername FROM systab_benutzer\r\n"
                          "WHERE gesperrt=0 AND gueltig_von <= CURDATE()\r\n"
                          "AND ((gueltig_bis IS NULL) OR (gueltig_bis>=CURDATE()))\r\n"
                          "ORDER BY Name");
}
