/*
 * Builds the SQL text behind the prescription statistics and its filter lists, without touching a
 * database or a widget. SqlBuildRezepteStatistik starts from a fixed list of joined tables ending
 * in "WHERE 1" and appends one AND condition for each filter that is set, then joins the pieces
 * into one statement. The other two functions return constant statements that supply the doctors
 * and kinds to choose from.
 */
#include "prescriptions/lists/rezepte_statistik_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

QString SqlBuildRezepteStatistik(const RezepteStatistikQuery& q)
{
    // "WHERE 1" lets each later filter start with AND, whichever ones are set. The LEFT JOIN keeps
    // prescriptions without a matching doctor; CONCAT_WS skips NULL, so their doctor's name comes
    // out as an empty text.
    QStringList sql{
        QStringLiteral(
            "SELECT r.Rezept_ID, k.StandortID, k.Kunden_ID, r.RezeptArtID, (CASE RezeptArtID WHEN 1 THEN "
            "\"Rehabilitationssport\" WHEN 2 THEN \"Funktionstraining\" END) Rezeptart, r.Ausstellungsdatum,"),
        QStringLiteral(
            "s.BezeichnungKurz Standort, CONCAT_WS(\", \",k.Name_2,k.Name_1) Kunde, CONCAT_WS(\", \",a.Name_1) "
            "Arzt, r.Anzahl VM, r.gueltigBis,"),
        QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf WHERE ") + SqlUsedUnit() +
            QStringLiteral(" AND RKV_ID = r.Rezept_ID AND StandortID = r.StandortID) ATN"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("INNER JOIN tab_standorte s ON (s.Standort_ID = r.StandortID)"),
        QStringLiteral("INNER JOIN tab_kunden k USING (StandortID,Kunden_ID)"),
        QStringLiteral("LEFT JOIN tab_aerzte a USING (Arzt_ID)"),
        QStringLiteral("WHERE 1"),
    };
    // Three cases: one chosen location, the user's visible locations, or no condition at all when
    // the user sees every location.
    if (!q.alleStandorte) {
        sql << QStringLiteral("AND r.StandortID = ") + sqlfInteger(q.standort);
    } else if (!q.standorte.every) {
        sql << QStringLiteral("AND ") + SqlSeenLocations(QStringLiteral("r.StandortID"), q.standorte);
    }
    // BETWEEN includes both ends, so a prescription issued exactly at von or bis is listed.
    if (!q.ohneZeit)
        sql << QStringLiteral("AND (r.Ausstellungsdatum BETWEEN ") + sqlfDateTime(true, q.von) +
                   QStringLiteral(" AND ") + sqlfDateTime(true, q.bis) + QLatin1Char(')');
    if (!q.alleAerzte)
        sql << QStringLiteral("AND r.Arzt_ID = ") + sqlfString(q.arztId, true);
    if (!q.alleArten)
        sql << QStringLiteral("AND r.RezeptArtID = ") + sqlfInteger(q.rezeptArt);
    // Blanks alone count as no search. Otherwise "eier " becomes %eier% and matches anywhere in
    // the name.
    const QString search = q.search.trimmed();
    if (!search.isEmpty())
        sql << QStringLiteral("AND (k.Name_2 LIKE ") + sqlfLikeQuoted(QLatin1Char('%') + search + QLatin1Char('%')) +
                   QLatin1Char(')');
    return sql.join(QStringLiteral("\r\n"));
}

QString SqlStatisticsDoctors()
{
    return QStringLiteral("SELECT Arzt_ID, VertragsarztNr, Name_2, Name_1 FROM tab_aerzte ORDER BY Name_1");
}

QString SqlStatisticsKinds()
{
    return QStringLiteral("SELECT * FROM tab_rezeptarten WHERE RezeptArtID IN (1,2)");
}
