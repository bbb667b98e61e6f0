/*
 * Builds the statements behind the visit history and the details of a single record. The history
 * takes one SELECT per record table, joins them with UNION ALL and folds visits at the same time
 * into one row whose Bereich is a comma list. The small helpers keep the three branches alike and
 * expect the aliases v for the visit, r for the record and l for the day list row. The two service
 * statements read one record by its id and location.
 */
#include "attendance/history/history_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

namespace {

// The customer's used-unit visits at the location.
QString customerVisitCondition(const QString& kundenId, int standort)
{
    return QStringLiteral("WHERE v.StandortID=") + QString::number(standort) + QStringLiteral(" AND r.Kunden_ID IN(") +
           sqlfString(kundenId, true) + QStringLiteral(") AND ") + SqlUsedUnit(QStringLiteral("v"));
}

// UNION ALL matches columns by position, so the branches share this head and add Bereich as the
// last column.
QString visitHead()
{
    return QStringLiteral("SELECT v.Datum md,r.Kunden_ID,l.Ende,l.Umkleide_ID,l.Schrank_ID,");
}

QString visitJoins(const QString& table)
{
    return QStringLiteral("FROM tab_besuchsverlauf v") + SqlJoinDayListRow(QStringLiteral("v"), QStringLiteral("l")) +
           kSqlLineBreak + QStringLiteral("INNER JOIN ") + table +
           QStringLiteral(" r ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID");
}

// Counts up to the date of the row's own visit, so each row shows the state at that time and not
// today's. With Anzahl 50 and 38 units counted, the item reads "1,12". The mask is SQL text and
// may therefore depend on a column.
QString countUpTo(const QString& bits)
{
    return SqlVisitCountUpTo(QStringLiteral("r.Rezept_ID"), QStringLiteral("r.StandortID"), bits,
                             QStringLiteral("v.Datum"));
}

} // namespace

// The masks 2 and 4 pick the two remedies of a therapy visit. For contracts each service has its
// own bit: Leistung_ID 3 gives the mask 8, and a visit joins to that service when (Leistung>>3)&1
// is 1. The service name is put in double quotes with inner ones doubled, so that a comma in a
// name does not read as a separator in Bereich.
QString SqlVisitHistory(const QString& kundenId, int standort)
{
    const QString where = customerVisitCondition(kundenId, standort);
    QStringList l;
    // The running number counts the visits from the first one on.
    l << QStringLiteral("SELECT * FROM (")
      << QStringLiteral("SELECT md,TIME_FORMAT(MAX(Ende),\"%H:%i\") Ende,MAX(Umkleide_ID) Umkleide_ID,MAX(Schrank_ID) "
                        "Schrank_ID,Kunden_ID,CAST(GROUP_CONCAT(Bereich ORDER BY Bereich SEPARATOR \",\") AS CHAR) "
                        "Bereich,ROW_NUMBER() OVER (ORDER BY md) LfdNr")
      << QStringLiteral("FROM (");
    // Rehabilitation sport and functional training: the units left after the visit.
    l << visitHead() + QStringLiteral("CONCAT(r.RezeptArtID,\",\",r.Anzahl-") +
             countUpTo(QString::number(VisitUnitBits)) + QStringLiteral(") Bereich")
      << visitJoins(QStringLiteral("tab_rezepte")) << where << QStringLiteral("UNION ALL");
    // Physiotherapy and occupational therapy: both remedies.
    l << visitHead() + QStringLiteral("CONCAT(r.RezeptArtID,\",\",r.VM1-") + countUpTo(QStringLiteral("2")) +
             QStringLiteral(",\",\",r.VM2-") + countUpTo(QStringLiteral("4")) + QStringLiteral(") Bereich")
      << visitJoins(QStringLiteral("tab_rezepte_pt")) << where << QStringLiteral("UNION ALL");
    // Contracts: one item per service used in the visit, its running number.
    l << visitHead() + QStringLiteral("CONCAT(6,\",\",") + countUpTo(QStringLiteral("1<<vl.Leistung_ID")) +
             QStringLiteral(",\",\",CONCAT(CHAR(34 USING utf8mb4),REPLACE(dl.Bezeichnung,CHAR(34 USING utf8mb4),"
                            "REPEAT(CHAR(34 USING utf8mb4),2)),CHAR(34 USING utf8mb4))) Bereich")
      << visitJoins(QStringLiteral("tab_vertraege"))
      << QStringLiteral("INNER JOIN tab_vertrag_leistungen vl ON vl.Rezept_ID=r.Rezept_ID AND "
                        "vl.Standort_ID=r.StandortID")
      << QStringLiteral("INNER JOIN tab_vertrag_dienstleistungen dl ON dl.Dienstleistung_ID=vl.Dienstleistung_ID")
      << where + QStringLiteral(" AND (v.Leistung>>vl.Leistung_ID)&1");
    // Grouping by time and customer merges visits to several records into one row, and the running
    // number is given to these merged rows. With three visit times the list shows 3, 2, 1 from the
    // top.
    l << QStringLiteral(") h") << QStringLiteral("WHERE Kunden_ID IS NOT NULL")
      << QStringLiteral("GROUP BY md,Kunden_ID") << QStringLiteral(") v")
      << QStringLiteral("ORDER BY md DESC,Kunden_ID");
    return l.join(kSqlLineBreak);
}

QString SqlServiceVisits(const QString& rkvId, int standort)
{
    // By date alone: the running number counts back from the count, and a day of New Year's
    // week in the old year (30.12. in week 1) stays beside the others of that week.
    return QStringLiteral("SELECT Datum KW,Datum,Leistung,Bemerkung FROM tab_besuchsverlauf WHERE RKV_ID=") +
           sqlfString(rkvId, true) + QStringLiteral(" AND StandortID=") + QString::number(standort) +
           QStringLiteral(" ORDER BY Datum DESC,Verlauf_ID DESC");
}

// The branches return the same column names whatever the table, so the footer can read them
// without knowing the kind.
QString SqlServiceDetails(const QString& rkvId, int standort, int kind)
{
    const QString key = QStringLiteral(" WHERE Rezept_ID=") + sqlfString(rkvId, true) +
                        QStringLiteral(" AND StandortID=") + QString::number(standort);
    switch (kind) {
    case 1:
    case 2:
        return QStringLiteral("SELECT Anzahl VM1,0 VM2,GueltigAb,GueltigBis,Ausstellungsdatum ADatum,"
                              "DurchfuehrungProWoche DPW1,DurchfuehrungProWoche DPW2 FROM tab_rezepte") +
               key;
    // These records supply no validity dates here; typed NULLs keep the columns in place.
    case 3:
    case 5:
        return QStringLiteral("SELECT VM1,VM2,CAST(NULL AS DATE) GueltigAb,CAST(NULL AS DATE) GueltigBis,"
                              "Ausstellungsdatum ADatum,DPW1,DPW2 FROM tab_rezepte_pt") +
               key;
    // Any other kind is read as a contract, with 0 for the weekly counts.
    default:
        return QStringLiteral("SELECT 0 VM1,0 VM2,GueltigAb,GueltigBis,Vertragsabschluss ADatum,0 DPW1,0 DPW2 FROM "
                              "tab_vertraege") +
               key;
    }
}
