/*
 * Builds the text of two statements and runs neither. The participant list is one SELECT template
 * filled in once for each of two record tables and joined with UNION, so a change to the template
 * reaches both halves. The visit list starts from the visits and looks up each one's record in
 * both tables.
 */
#include "attendance/courses/assignment_at_date_sql.h"

#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/visit_records.h"

namespace {

// The table name goes into the text as it stands, so pass only a fixed name. Both calls must yield
// the same columns in the same order, or the UNION pairs them wrongly.
QString participantsOf(const QString& table, int standort, const QString& serienId, const QDate& day)
{
    const QString d = sqlfDate(true, day);
    // EXISTS rather than a join keeps a participant at one row even with several matching visits
    // that day. The visit must belong to the same record and location and have a detail row in the
    // same series.
    const QString attended =
        QStringLiteral("EXISTS(SELECT 1 FROM tab_besuchsverlauf v INNER JOIN tab_besuchsverlauf_details vd ON "
                       "vd.Verlauf_ID=v.Verlauf_ID AND vd.Standort_ID=v.StandortID WHERE v.RKV_ID=kuzu.RKV_ID AND "
                       "v.StandortID=kuzu.Standort_ID AND ") +
        SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(" AND vd.Serien_ID=kuzu.Serien_ID AND v.Datum BETWEEN ") +
        sqlfDateRange(day, day) + QLatin1Char(')');
    QStringList l;
    // CONCAT_WS skips NULL but not an empty string, so NULLIF keeps a blank Namenszusatz from
    // leaving a trailing space. For an attended day, an assignment from the 5th to the 5th gives
    // AW 1. An open one compares with NULL, which IF treats as false, and gives 2.
    l << QStringLiteral("SELECT k.Kunden_ID,k.StandortID")
      << QStringLiteral(",CONCAT_WS(\", \",k.Name_2,CONCAT_WS(\" \",k.Name_1,NULLIF(k.Namenszusatz,\"\"))) Kunde")
      << QStringLiteral(",kuzu.GueltigAb,kuzu.GueltigBis")
      << QStringLiteral(",CAST(IF(") + attended +
             QStringLiteral(",IF(kuzu.GueltigAb=kuzu.GueltigBis,1,2),0) AS SIGNED) AW")
      << QStringLiteral("FROM ") + table + QStringLiteral(" r")
      << QStringLiteral("INNER JOIN tab_kurse_zuordnungen kuzu ON kuzu.RKV_ID=r.Rezept_ID AND "
                        "kuzu.Standort_ID=r.StandortID")
      << QStringLiteral(
             "INNER JOIN tab_kurs_serien ks ON ks.Serien_ID=kuzu.Serien_ID AND ks.Standort_ID=kuzu.Standort_ID")
      << QStringLiteral("INNER JOIN tab_kunden k ON k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID")
      << QStringLiteral("WHERE kuzu.Serien_ID=") + sqlfString(serienId, true)
      << QStringLiteral("AND kuzu.Standort_ID=") + QString::number(standort)
      << QStringLiteral("AND kuzu.GueltigAb<=") + d +
             QStringLiteral(" AND (kuzu.GueltigBis IS NULL OR kuzu.GueltigBis>=") + d + QLatin1Char(')')
      << QStringLiteral("AND ks.GueltigAb<=") + d + QStringLiteral(" AND (ks.GueltigBis IS NULL OR ks.GueltigBis>=") +
             d + QLatin1Char(')');
    return l.join(kSqlLineBreak);
}

} // namespace

QString SqlParticipantList(int standort, const QString& serienId, const QDate& day)
{
    return participantsOf(QStringLiteral("tab_rezepte"), standort, serienId, day) + kSqlLineBreak +
           QStringLiteral("UNION") + kSqlLineBreak +
           participantsOf(QStringLiteral("tab_vertraege"), standort, serienId, day) + kSqlLineBreak;
}

QString SqlRowVisits(int standort, const QString& vids)
{
    const std::optional<QString> ids = SqlVisitIdList(vids);
    QStringList l;
    // Leistung falls through several sources. Ids starting with VG take the contract's Modellname,
    // then that of its model; others take the newest catalogue entry. An empty result becomes NULL
    // and gives way to the name of the kind. Both record joins are LEFT, so IFNULL takes the
    // period from whichever table has the record.
    l << QStringLiteral("SELECT v.RKV_ID,v.Verlauf_ID")
      << QStringLiteral(",CAST(COALESCE(NULLIF(IF(LEFT(v.RKV_ID,2)=\"VG\",COALESCE(NULLIF(vg.Modellname,\"\"),"
                        "vm.Modellname),(SELECT rk.Bezeichnung FROM tab_hmk_rehakatalog rk WHERE "
                        "rk.RehaKatNr=r.RehaKatNr AND rk.RehaPosNr=r.RehaPosNr ORDER BY rk.GueltigAb DESC LIMIT 1)),"
                        "\"\"),") +
             SqlRehaKindNameOfId(QStringLiteral("v.RKV_ID"), QStringLiteral("\"<unb. Leistung>\"")) +
             QStringLiteral(") AS CHAR) Leistung")
      << QStringLiteral(",IFNULL(r.GueltigAb,vg.GueltigAb) GueltigAb,IFNULL(r.GueltigBis,vg.GueltigBis) GueltigBis")
      << QStringLiteral("FROM tab_besuchsverlauf v")
      << QStringLiteral("LEFT JOIN tab_rezepte r ON r.Rezept_ID=v.RKV_ID AND r.StandortID=v.StandortID")
      << QStringLiteral("LEFT JOIN tab_vertraege vg ON vg.Rezept_ID=v.RKV_ID AND vg.StandortID=v.StandortID")
      << QStringLiteral("LEFT JOIN tab_vertragsmodelle vm ON vm.VM_ID=vg.VM_ID")
      << QStringLiteral("WHERE v.StandortID=") + QString::number(standort)
      << (ids ? QStringLiteral("AND v.Verlauf_ID IN(") + *ids + QLatin1Char(')') : QStringLiteral("AND 0"))
      << QStringLiteral("ORDER BY v.Verlauf_ID");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}
