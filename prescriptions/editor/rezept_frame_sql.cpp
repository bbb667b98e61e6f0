/*
 * Builds the SQL text for the lists of the prescription editors; nothing is executed here. Each
 * function puts together its lines, passes values through the sqlf helpers and returns one
 * statement. Some callers copy result columns by position or look them up by alias, so column
 * order and names are part of the contract. The attendance list is the most involved one: it
 * merges rows made from the prescription itself with the stored visits.
 */
#include "prescriptions/editor/rezept_frame_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/prescription_kinds.h"

namespace {

QString rezeptFrameSqlLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// The LEFT JOIN keeps doctors without any site, whose BSNR is then null, and returns one row per
// site for the others. "WHERE 1" lets every condition after it start with AND.
QString SqlDoctorChoices(const QString& arztId, bool all, bool placeholder)
{
    QStringList sql{QStringLiteral("SELECT md.Arzt_ID"),
                    QStringLiteral(",md.VertragsarztNr"),
                    QStringLiteral(",md.Name_1"),
                    QStringLiteral(",md.Name_2"),
                    QStringLiteral(",bts.Betriebsstaette_ID"),
                    placeholder ? QStringLiteral(",CAST(\"999999999\" AS CHAR(9)) BSNR") : QStringLiteral(",bts.BSNR"),
                    QStringLiteral("FROM tab_aerzte md"),
                    QStringLiteral("LEFT JOIN tab_aerzte_bts bts ON (bts.Arzt_ID = md.Arzt_ID)"),
                    QStringLiteral("WHERE 1"),
                    QStringLiteral("AND NOT md.istArchiv")};
    if (all)
        sql << QStringLiteral("ORDER BY md.Name_1");
    else
        sql << QStringLiteral("AND md.Arzt_ID=") + sqlfString(arztId, true);
    return rezeptFrameSqlLines(sql);
}

// LoadBsnrList copies these three columns by position and adds a row of its own in the same order.
// Archived doctors are not filtered out here, unlike in SqlDoctorChoices.
QString SqlDoctorSites(const QString& arztId)
{
    return rezeptFrameSqlLines(
        {QStringLiteral("SELECT bts.Betriebsstaette_ID, bts.Arzt_ID, bts.BSNR"),
         QStringLiteral("FROM tab_aerzte_bts bts"), QStringLiteral("INNER JOIN tab_aerzte md USING(Arzt_ID)"),
         QStringLiteral("WHERE bts.Arzt_ID = ") + sqlfString(arztId, true), QStringLiteral("ORDER BY bts.BSNR")});
}

// The column order must match the "none" row that FillIkList puts in front.
QString SqlProviderIks(int standort, int rezeptArtId)
{
    return rezeptFrameSqlLines(
        {QStringLiteral("SELECT IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung"),
         QStringLiteral("FROM tab_iknummern"), QStringLiteral("WHERE Standort_ID = ") + sqlfInteger(standort),
         QStringLiteral("AND RezeptArtID = ") + sqlfInteger(rezeptArtId), QStringLiteral("ORDER BY IK_lfd")});
}

QString SqlRezeptverlauf(int rezeptArtId, const QString& rezeptId, int standort, bool signatures)
{
    const QString table = PrescriptionTable(rezeptArtId);
    const QString location = sqlfInteger(standort);
    const QString id = sqlfString(rezeptId, true);
    // Yields one row built from a date column of the prescription. As the first branch of the
    // UNION it names the result columns, so a column added or moved here must be changed alike in
    // the visit branch below. LFN, KW and WT are blank in both branches; FillListRows writes them
    // for the visits.
    auto pseudoRow = [&](const char* verlaufId, const QString& dateColumn, const char* text) {
        QStringList lines{QStringLiteral("SELECT CAST(\"%1\" AS CHAR(10)) Verlauf_ID").arg(QLatin1String(verlaufId)),
                          QStringLiteral(",CAST(\"\" AS CHAR(10)) RKV_ID"),
                          QStringLiteral(",CAST(r.") + dateColumn + QStringLiteral(" AS DATETIME) Datum"),
                          QStringLiteral(",CAST(\"%1\" AS CHAR(255)) Bemerkung").arg(QLatin1String(text)),
                          QStringLiteral(",0 StandortID"),
                          QStringLiteral(",0 Leistung"),
                          QStringLiteral(",CAST(\"VD\" AS CHAR(2)) Source"),
                          QStringLiteral(",CAST(\"   \" AS CHAR(6)) LFN"),
                          QStringLiteral(",CAST(\"  \" AS CHAR(2)) KW"),
                          QStringLiteral(",CAST(\"  \" AS CHAR(3)) WT")};
        if (signatures)
            lines << QStringLiteral(",CAST(\"-1\" AS CHAR(10)) DS");
        lines << QStringLiteral("FROM ") + table + QStringLiteral(" r")
              << QStringLiteral("WHERE r.Rezept_ID = ") + id + QStringLiteral(" AND r.StandortID = ") + location;
        return lines;
    };
    // The outer SELECT is needed because DS_Display is computed from Source and DS, which exist
    // only as columns of the inner result.
    QStringList sql{QStringLiteral("SELECT ADOQuery_Rezeptverlauf.*")};
    // An unsigned visit has DS "0", which becomes "-1" and is cut to "-" by CHAR(1); a signed one
    // gives "1", a pseudo row an empty text. OpenVisitSignature and the grid's pick list compare
    // with "-" and "1".
    if (signatures)
        sql << QStringLiteral(",CAST((CASE Source WHEN \"RD\" THEN IF(DS <> \"-1\",IF(DS = \"0\",\"-1\",\"1\"),\"\") "
                              "ELSE \"\" END) AS CHAR(1)) DS_Display");
    sql << QStringLiteral("FROM (");
    sql << pseudoRow("V0", QStringLiteral("Ausstellungsdatum"), "Ausstellungsdatum");
    sql << QStringLiteral("UNION ALL");
    sql << pseudoRow("V1", CreationColumn(rezeptArtId), "Rezept angelegt");
    sql << QStringLiteral("UNION ALL")
        << QStringLiteral("SELECT bv.Verlauf_ID, bv.RKV_ID, bv.Datum, bv.Bemerkung, bv.StandortID, bv.Leistung")
        << QStringLiteral(",\"RD\", \"   \", \"  \", \"  \"");
    if (signatures)
        sql << QStringLiteral(",CAST(IF(ds.Verlauf_ID IS NULL,0,ds.Verlauf_ID) AS CHAR(10)) DS");
    sql << QStringLiteral("FROM tab_besuchsverlauf bv");
    // The outer join keeps unsigned visits in the list; their missing id is turned into 0 above.
    if (signatures)
        sql << QStringLiteral("LEFT JOIN tab_besuchsverlauf_dsig ds ON (ds.Verlauf_ID = bv.Verlauf_ID AND "
                              "ds.Standort_ID = bv.StandortID)");
    // 129 is 128 + 1, so a visit is listed only if both bits are clear: Leistung 2 stays, while 1,
    // 3 and 128 drop out. Sorting Source downwards puts "VD" before "RD", so the two pseudo rows
    // lead and the visits follow by date.
    sql << QStringLiteral("WHERE bv.RKV_ID = ") + id << QStringLiteral("AND bv.StandortID = ") + location
        << QStringLiteral("AND (bv.Leistung&129) = 0") << QStringLiteral(") ADOQuery_Rezeptverlauf")
        << QStringLiteral("ORDER BY Source DESC, Datum ASC");
    return rezeptFrameSqlLines(sql);
}

// Grouping gives one row per category number even when the catalogue holds the category many
// times; MAX picks one name for it.
QString SqlRehaCategories()
{
    return QStringLiteral("SELECT RehaKatNr, MAX(Kategorie) Kategorie FROM tab_hmk_rehakatalog GROUP BY RehaKatNr "
                          "ORDER BY RehaKatNr");
}

// The subquery finds, for each position, the newest version that has already begun. A position
// whose versions all lie in the future has no such version and is left out.
QString SqlRehaPositions(int rehaKatNr, const QString& prefix)
{
    return rezeptFrameSqlLines(
        {QStringLiteral("SELECT hmk.RehaPosNr, hmk.Bezeichnung"), QStringLiteral("FROM tab_hmk_rehakatalog hmk"),
         QStringLiteral("WHERE hmk.RehaKatNr = ") + sqlfInteger(rehaKatNr),
         QStringLiteral("AND LEFT(hmk.RehaPosNr,1) = ") + sqlfString(prefix, true),
         QStringLiteral("AND gueltigAb = (SELECT MAX(gueltigAb) FROM tab_hmk_rehakatalog"),
         QStringLiteral("WHERE gueltigAb <= CURDATE()"), QStringLiteral("AND RehaKatNr = hmk.RehaKatNr"),
         QStringLiteral("AND RehaPosNr = hmk.RehaPosNr)"), QStringLiteral("ORDER BY RehaPosNr")});
}

QString SqlRemedyPositions(const QString& abrechnungskategorieId)
{
    return rezeptFrameSqlLines({QStringLiteral("SELECT Positionsnummer, Bezeichnung_bei_KK"),
                                QStringLiteral("FROM tab_hmk_abrechnungskatalog"),
                                QStringLiteral("WHERE Abrechnungskategorie_ID = ") + sqlfString(abrechnungskategorieId),
                                QStringLiteral("ORDER BY Positionsnummer")});
}

// Always returns exactly one row, with PosExist 0 for an unknown position.
QString SqlRemedyPositionCount(const QString& abrechnungskategorieId, int positionsnummer)
{
    return rezeptFrameSqlLines({QStringLiteral("SELECT COUNT(*) AS PosExist FROM tab_hmk_abrechnungskatalog"),
                                QStringLiteral("WHERE Abrechnungskategorie_ID = ") + sqlfString(abrechnungskategorieId),
                                QStringLiteral("AND Positionsnummer = ") + sqlfInteger(positionsnummer)});
}
