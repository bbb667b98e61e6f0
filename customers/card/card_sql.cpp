/*
 * Builds the MySQL statements behind the customer card: its lists, counters, lookups and two
 * changes to stored rows. Nothing is executed here; the functions return text, and a QStringList
 * holds lines that the caller joins with line breaks, as LoadAnamnese does. Strings and dates
 * written here pass through the sqlf helpers, which turn them into SQL literals, and a new
 * condition should use them too. Double quotes enclose strings in these statements, which MySQL
 * accepts unless its ANSI_QUOTES mode is on.
 */
#include "customers/card/card_sql.h"

#include <array>

#include "data/core/sql_literals.h"
#include "data/domain/course_dates_sql.h"
#include "data/domain/domain_sql.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_records.h"

QStringList SqlKundeRezepte(const QString& kundenId, int standort)
{
    return {QStringLiteral("SELECT istFertig,Rezept_ID, Kunden_ID, RezeptArtID, GueltigAb, GueltigBis, "
                           "IF(AbgebrochenAm IS NULL,0,1) AG, StandortID AS Standort_ID"),
            QStringLiteral(",CAST(FormVersion AS SIGNED) FormVersion"),
            QStringLiteral("FROM tab_rezepte ") + QStringLiteral("WHERE ") +
                SqlCustomerLocation(kundenId, standort, true)};
}

// The LEFT JOINs keep a contract whose model, employee or kind is not found. A model name stored
// in the contract wins over the model's own. CONCAT_WS skips NULL parts, so Mitarbeiter is an
// empty string, not NULL, without an employee.
QStringList SqlKundeVertraege(const QString& kundenId, int standort)
{
    return {QStringLiteral("SELECT StandortID, StandortID AS Standort_ID,Rezept_ID,istFertig"),
            QStringLiteral(",FertigDatum"),
            QStringLiteral(",r.GueltigAb"),
            QStringLiteral(",r.GueltigBis"),
            QStringLiteral(",COALESCE(r.Modellname,vm.Modellname) Modellname"),
            QStringLiteral(",Vertragsabschluss"),
            QStringLiteral(",CONCAT_WS(\", \",Name_2,Name_1) Mitarbeiter"),
            QStringLiteral(",RezeptArt Vertragsart"),
            QStringLiteral(",r.RezeptArtID"),
            QStringLiteral(",r.Kunden_ID"),
            QStringLiteral("FROM tab_vertraege r"),
            QStringLiteral("LEFT JOIN tab_vertragsmodelle vm USING(VM_ID)"),
            QStringLiteral("LEFT JOIN tab_mitarbeiter m ON(r.Erfass_ID=m.Mitarbeiter_ID)"),
            QStringLiteral("LEFT JOIN tab_rezeptarten ra ON (ra.RezeptArtID = r.RezeptArtID)"),
            QStringLiteral("WHERE r.StandortID=") + QString::number(standort) + QStringLiteral(" AND Kunden_ID=") +
                sqlfString(kundenId),
            QStringLiteral("ORDER BY Modellname,Rezept_ID")};
}

// The kind picks the table: 3 goes to tab_rezepte_pt, 1 to tab_rezepte. Any kind that
// IsTherapyKind rejects lands in tab_rezepte, so CanReactivateRezept has to be asked first.
QString SqlReaktiviereRezept(const QString& rezeptId, int rezeptArtId, int standort)
{
    const bool pt = IsTherapyKind(rezeptArtId);
    return QStringLiteral("UPDATE tab_rezepte") + (pt ? QStringLiteral("_pt") : QString()) +
           QStringLiteral(" SET istFertig=0,FertigDatum=NULL") + QStringLiteral(" WHERE Rezept_ID=") +
           sqlfString(rezeptId) + QStringLiteral(" AND StandortID=") + QString::number(standort);
}

QString SqlVertragRechnungen(const QString& vertragId, int standort)
{
    return QStringLiteral("SELECT COUNT(*) c FROM tab_vertraege_rechnungen WHERE Standort_ID=") +
           QString::number(standort) + QStringLiteral(" AND Vertrag_ID=") + sqlfString(vertragId);
}

// The assignments sit in a derived table so that the outer WHERE can test its column names. An end
// that is NULL counts as open, and one that falls on today still as active.
QStringList SqlKurszuordnungen(const QString& kundenId, int standort, bool onlyActive)
{
    QStringList sql{QStringLiteral("SELECT *, CURDATE() Today FROM (")};
    sql << SqlCustomerCourseAssignments(kundenId, standort, true).trimmed() << QStringLiteral(") Kuzu");
    if (onlyActive) {
        sql << QStringLiteral("WHERE 1") << QStringLiteral("AND (Kursende IS NULL OR Kursende >= CURDATE())")
            << QStringLiteral("AND (KuzuEnde IS NULL OR KuzuEnde >= CURDATE())")
            << QStringLiteral("AND (KSEnde IS NULL OR KSEnde >= CURDATE())")
            << QStringLiteral("AND (VOEnde IS NULL OR VOEnde >= CURDATE())");
    }
    // DAYOFWEEK counts Sunday as 1 and Monday as 2. Less 2 and masked with 7, Monday becomes 0,
    // Saturday 5, and Sunday's -1 becomes 7, so Sunday sorts last.
    sql << QStringLiteral("ORDER BY (DAYOFWEEK(GueltigAb)-2)&7 ASC, Zeit_Start ASC");
    return sql;
}

// Gives one row per day on which an assigned course takes place. Zeit_Start is added in minutes,
// so 570 means 09:30 on that day. Anwesenheit is "-" when no visit is stored for that moment, "?"
// when the visit's details are missing or name another series, and otherwise comes from
// SqlVisitLetter.
QStringList SqlKurstermine(const QString& kundenId, int standort, const QDate& from, const QDate& to)
{
    // The visit is looked for at the service's own location: inside the subquery a bare
    // Standort_ID would name the visit details' column, and a visit without details would then
    // count as none instead of "?".
    QStringList sql{
        QStringLiteral("SELECT Rezept_ID, DATE_ADD(Datum, INTERVAL Zeit_Start MINUTE) TNDatum, Bezeichnung"),
        QStringLiteral(",CAST(IFNULL("),
        QStringLiteral("("),
        QStringLiteral("SELECT IF(d.Serien_ID=SerID"),
        QLatin1Char(',') + SqlVisitLetter(),
        QStringLiteral(",\"?\")"),
        QStringLiteral("FROM tab_besuchsverlauf v"),
        QStringLiteral("LEFT JOIN tab_besuchsverlauf_details d ON v.Verlauf_ID=d.Verlauf_ID AND "
                       "v.StandortID=d.Standort_ID"),
        QStringLiteral("WHERE v.RKV_ID=ReVt.Rezept_ID AND v.StandortID=ReVt.Standort_ID AND v.Datum=TNDatum"),
        QStringLiteral("LIMIT 1"),
        QStringLiteral(")"),
        QStringLiteral(",\"-\") AS CHAR) Anwesenheit"),
        QStringLiteral("FROM ("),
    };
    const std::array<QString, 2> tables{QStringLiteral("tab_rezepte"), QStringLiteral("tab_vertraege")};
    for (const QString& table : tables) {
        if (table != tables.front())
            sql << QStringLiteral("UNION ALL");
        // Validity is the overlap of service, series, assignment and course: starts on days 1, 5,
        // 3 and 2 give day 5; ends on days 30 and 20 with two open ones give day 20. GREATEST and
        // LEAST return NULL as soon as one argument is NULL, hence the far-off substitutes.
        sql << QStringLiteral("SELECT ks.GueltigAb ksAb,kuzu.Serien_ID SerID,kuzu.Standort_ID,Rezept_ID,"
                              "ks.SerieIntervall,ks.Zeit_Start,ku.Bezeichnung")
            << QStringLiteral(",GREATEST(IFNULL(r.GueltigAb,\"1900-01-01\"),ks.GueltigAb,kuzu.GueltigAb,ku.GueltigAb) "
                              "GueltigAb")
            << QStringLiteral(",LEAST(IFNULL(r.GueltigBis,\"2999-12-31\"),IFNULL(ks.GueltigBis,\"2999-12-31\"),"
                              "IFNULL(kuzu.GueltigBis,\"2999-12-31\"),IFNULL(ku.GueltigBis,\"2999-12-31\")) GueltigBis")
            << QStringLiteral("FROM ") + table + QStringLiteral(" r")
            << QStringLiteral("INNER JOIN tab_kurse_zuordnungen kuzu ON (kuzu.RKV_ID=r.Rezept_ID AND "
                              "kuzu.Standort_ID=r.StandortID)")
            << QStringLiteral("INNER JOIN tab_kurs_serien ks USING(Serien_ID,Standort_ID)")
            << QStringLiteral("INNER JOIN tab_kurse ku ON(ku.Kurs_ID = ks.Kurs_ID AND ku.Standort_ID = "
                              "ks.Standort_ID)")
            << QStringLiteral("WHERE 1") << QStringLiteral("AND r.Kunden_ID =") + sqlfString(kundenId)
            << QStringLiteral("AND r.StandortID = ") + QString::number(standort);
    }
    // The calendar table supplies the days, so a day missing there yields no row. SerieIntervall
    // 2, 3 and 4 repeat every 7, 14 and 28 days from ksAb: with 3 and a start on day 1, day 8
    // gives -7 and drops out, day 15 gives -14 and stays. Any other interval yields nothing.
    sql << QStringLiteral(") ReVt") << QStringLiteral("INNER JOIN") << QStringLiteral("tab_lookup_date AK ON")
        << QStringLiteral("(AK.Datum BETWEEN ") + sqlfDateRange(from, to) + QStringLiteral(")")
        << QStringLiteral("AND AK.Datum BETWEEN ReVt.GueltigAb AND ReVt.GueltigBis") << QStringLiteral("AND")
        << QStringLiteral("CASE ReVt.SerieIntervall") << QStringLiteral(" WHEN 2 THEN DATEDIFF(ksAb,AK.Datum)%7=0")
        << QStringLiteral(" WHEN 3 THEN DATEDIFF(ksAb,AK.Datum)%14=0")
        << QStringLiteral(" WHEN 4 THEN DATEDIFF(ksAb,AK.Datum)%28=0") << QStringLiteral(" ELSE 0")
        << QStringLiteral("END");
    return sql;
}

// The four conditions work together: without GueltigAb, another assignment of the same service to
// the same series would be deleted along with this one.
QStringList SqlDeleteKurszuordnung(int standort, const QString& rkvId, const QString& serienId, const QDate& gueltigAb)
{
    return {QStringLiteral("DELETE FROM tab_kurse_zuordnungen"),
            QStringLiteral("WHERE 1"),
            QStringLiteral("AND Standort_ID =") + QString::number(standort),
            QStringLiteral("AND RKV_ID =") + sqlfString(rkvId),
            QStringLiteral("AND Serien_ID =") + sqlfString(serienId),
            QStringLiteral("AND GueltigAb =") + sqlfDate(true, gueltigAb)};
}

// Returns all figures in one row. BEM counts the remarks whose lowest bit of erledigt is clear.
// ANM is the trimmed text's length in bytes, not a count; its IFNULL sits inside the subquery, so
// ANM is NULL when no details row matches.
QStringList SqlKundeCounters(const QString& kundenId, int standort)
{
    const QString c = SqlCustomerLocation(kundenId, standort, true);
    const QString c2 = SqlCustomerLocation(kundenId, standort, false);
    QStringList sql{
        QStringLiteral("SELECT"),
        QStringLiteral("(SELECT COUNT(*) FROM tab_rezepte") + QStringLiteral(" WHERE ") + c + QLatin1Char(')'),
        QStringLiteral("+(SELECT COUNT(*) FROM tab_rezepte_pt") + QStringLiteral(" WHERE ") + c +
            QStringLiteral(") RLC"),
        QStringLiteral(",(SELECT COUNT(*) FROM tab_vertraege") + QStringLiteral(" WHERE ") + c +
            QStringLiteral(") VLC"),
        QStringLiteral(",(SELECT COUNT(*) FROM tab_kunden_bemerkungen"),
        QStringLiteral("WHERE ") + c2 + QStringLiteral(" AND erledigt&1=0) BEM"),
        QStringLiteral(",(SELECT IFNULL(LENGTH(TRIM(Anamnese)),0) FROM tab_kunden_details") +
            QStringLiteral(" WHERE ") + c + QStringLiteral(") ANM"),
        QStringLiteral(","),
    };
    const QString id = sqlfString(kundenId);
    bool first = true;
    // The three counts add up to one KUZU value: 2, 0 and 1 give 3. The condition on r.Kunden_ID
    // drops the unmatched rows of the LEFT JOIN, so an assignment counts only through a table that
    // holds its service.
    for (const char* table : {"tab_rezepte", "tab_rezepte_pt", "tab_vertraege"}) {
        sql << (first ? QString() : QStringLiteral("+")) +
                   QStringLiteral("(SELECT COUNT(*) FROM tab_kurse_zuordnungen kuzu")
            << QStringLiteral("LEFT JOIN ") + QLatin1String(table) +
                   QStringLiteral(" r ON (r.StandortID = kuzu.Standort_ID AND kuzu.RKV_ID = r.Rezept_ID)")
            << QStringLiteral("WHERE 1") << QStringLiteral("AND kuzu.Standort_ID = ") + QString::number(standort)
            << QStringLiteral("AND r.Kunden_ID = ") + id << QStringLiteral(")");
        first = false;
    }
    sql << QStringLiteral("KUZU");
    return sql;
}

QString SqlRezeptFormVersion(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT FormVersion FROM tab_rezepte WHERE Rezept_ID=") + sqlfString(rezeptId) +
           QStringLiteral(" AND StandortID=") + sqlfInteger(standort);
}

// LoadAnamnese works with at most one row and locks the memo when there are more, so the
// conditions must stay this narrow.
QStringList SqlKundeAnamnese(const QString& kundenId, int standort)
{
    return {QStringLiteral("SELECT"),
            QStringLiteral(" Kunden_ID"),
            QStringLiteral(",StandortID"),
            QStringLiteral(",Anamnese"),
            QStringLiteral("FROM"),
            QStringLiteral("tab_kunden_details"),
            QStringLiteral("WHERE 1"),
            QStringLiteral("AND Kunden_ID = ") + sqlfString(kundenId) + QStringLiteral(" AND StandortID = ") +
                sqlfInteger(standort),
            QStringLiteral("AND IstArchiv = 0")};
}

// Mode 0 looks a place up by its id, and a null `ortId` becomes 0. Any other mode matches the
// start of the PLZ: "12" finds 12345, and an empty `plz` leaves just the wildcard.
QStringList SqlOrtChoices(const QVariant& ortId, const QString& plz, int mode)
{
    QStringList sql{QStringLiteral("SELECT Ort_ID,PLZ,Ort FROM tab_orte"), QStringLiteral("WHERE 1=1")};
    if (mode == 0)
        sql << QStringLiteral("AND") << QStringLiteral("Ort_ID = ") + sqlfInteger(ortId.toInt());
    else
        sql << QStringLiteral("AND") << QStringLiteral("PLZ LIKE ") + sqlfLikeString(plz.trimmed() + QLatin1Char('%'));
    sql << QStringLiteral("ORDER BY Ort");
    return sql;
}
