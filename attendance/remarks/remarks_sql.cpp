/*
 * Builds the SQL texts for listing, counting, deleting and closing customer remarks, and the
 * memo's hint about remaining characters. Nothing is executed here: the functions return strings,
 * with values put in through the sqlf helpers. Deleting and marking done share one key condition,
 * so both address a remark in the same way.
 */
#include "attendance/remarks/remarks_sql.h"

#include "data/core/sql_literals.h"

namespace {
constexpr int RestHintBelow = 50;

// The key conditions of one remark, after "WHERE 1".
QString remarkKey(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum)
{
    // All four parts are needed: without the author, a statement could also hit a colleague's
    // remark written in the same second.
    return QStringLiteral(" AND Kunden_ID=") + sqlfString(kundenId) + QStringLiteral(" AND Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND Erfasser_ID=") + sqlfInteger(erfasserId) +
           QStringLiteral(" AND Erfass_Datum=") + sqlfDateTime(true, erfassDatum);
}
} // namespace

QString SqlRemarksCustomerName(const QString& kundenId, int standort)
{
    // CONCAT_WS skips NULL parts, so a customer lacking one name gets no stray comma. The location
    // column is spelled StandortID here but Standort_ID in the remarks table.
    return QStringLiteral("SELECT CONCAT_WS(\", \",Name_2,Name_1) Kunde FROM tab_kunden WHERE Kunden_ID=") +
           sqlfString(kundenId) + QStringLiteral(" AND StandortID=") + sqlfInteger(standort) +
           QStringLiteral(" AND istArchiv = 0");
}

QString SqlRemarks(const QString& kundenId, int standort)
{
    // Every row of the customer: two authors may write in the same second. Author and time
    // make the order the same on every reading, so the edit copy finds the list's row.
    return QStringLiteral("SELECT * FROM tab_kunden_bemerkungen WHERE Kunden_ID=") + sqlfString(kundenId) +
           QStringLiteral(" AND Standort_ID=") + sqlfInteger(standort) +
           QStringLiteral(" ORDER BY (Erledigt&1),IF(Erledigt&1,-TO_DAYS(Faellig),TO_DAYS(Faellig)),"
                          "Erfass_Datum,Erfasser_ID");
}

QString SqlResponsibleParties(bool groups, int standort)
{
    // Both queries return the columns ID and Bezeichnung, so a caller can switch between groups
    // and users without other field names.
    if (groups)
        return QStringLiteral(
                   "SELECT Benutzergruppe_ID ID,Bezeichnung FROM systab_benutzergruppen WHERE Standort_ID=") +
               sqlfInteger(standort) + QStringLiteral(" ORDER BY Bezeichnung");
    return QStringLiteral("SELECT Benutzer_ID ID,CONCAT_WS(\", \",Nachname,Vorname) Bezeichnung FROM systab_benutzer "
                          "WHERE Supervisor=1 OR Benutzer_ID IN(SELECT Benutzer_ID FROM systab_benutzer_standorte "
                          "WHERE Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(") ORDER BY Bezeichnung");
}

QString SqlDeleteRemark(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum)
{
    return QStringLiteral("DELETE FROM tab_kunden_bemerkungen WHERE 1") +
           remarkKey(kundenId, standort, erfasserId, erfassDatum);
}

QString SqlMarkRemarkDone(const QString& kundenId, int standort, int erfasserId, const QDateTime& erfassDatum)
{
    // Setting the bit by OR turns 0 into 1 and 2 into 3, so an internal task stays one when done.
    return QStringLiteral("UPDATE tab_kunden_bemerkungen SET erledigt=erledigt|1 WHERE 1") +
           remarkKey(kundenId, standort, erfasserId, erfassDatum);
}

QString SqlCountOpenRemarks(const QString& kundenId, int standort, int mode)
{
    // Any mode other than 1 counts only plain open remarks.
    return QStringLiteral("SELECT COUNT(*) Anzahl FROM tab_kunden_bemerkungen WHERE Kunden_ID=") +
           sqlfString(kundenId) + QStringLiteral(" AND Standort_ID=") + sqlfInteger(standort) +
           (mode == 1 ? QStringLiteral(" AND erledigt IN(0,2)") : QStringLiteral(" AND erledigt=0"));
}

QString RemarkRestText(int typedCharacters)
{
    // With 205 characters typed 50 are left and the hint stays empty; with 206 it reads "noch 49
    // Zeichen verfügbar".
    const int rest = MaxRemarkLength - typedCharacters;
    if (rest >= RestHintBelow)
        return {};
    return QStringLiteral("noch ") + QString::number(rest) + QStringLiteral(" Zeichen verfügbar");
}
