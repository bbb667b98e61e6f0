/*
 * Builds the queries that fill the signer list; both return key, surname and first name in that
 * order, which the dialog reads by position.
 */
#include "billing/run/signatures/billing_signature_sql.h"

QString SqlCourseLeaders()
{
    return QStringLiteral("SELECT Mitarbeiter_ID,Name_2 Nachname,Name_1 Vorname FROM tab_mitarbeiter WHERE "
                          "KursleiterFlag=1 ORDER BY Name_2,Name_1");
}

QString SqlProviderUsers()
{
    // 126 covers the bits 2 to 64, so a value of 1 alone does not qualify.
    return QStringLiteral("SELECT LEFT(CAST(Benutzer_ID AS CHAR),8) Benutzer_ID,Nachname,Vorname FROM systab_benutzer "
                          "WHERE (Aenderrechte&126)<>0 ORDER BY Nachname,Vorname");
}
