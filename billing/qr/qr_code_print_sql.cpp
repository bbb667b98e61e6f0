/*
 * Builds SELECT texts for the sheets of a billing run and executes none of them. The print list
 * and the visits of the whole run share one filter on IK and run time, while the visits of a
 * single stage are found by that stage's own key. Joins and conditions come as text pieces from
 * the domain helpers, so the table aliases must agree across all the pieces.
 */
#include "billing/qr/qr_code_print_sql.h"

#include "billing/cases/billed_stages_sql.h"
#include "billing/cases/case_data_sql.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"

namespace {
// The billed stages `a` of the run: its IK and its time, so that two IKs billed in the same
// second stay apart.
QString RunBilledStages(const QString& ik, const QDateTime& runTime)
{
    // The alias `i` has to come from the FROM text around this condition; SqlRunStagesFrom
    // supplies it.
    return SqlStageIsBilled(QStringLiteral("a")) + QStringLiteral(" AND i.IK_Nummer=") + sqlfString(ik) +
           QStringLiteral(" AND a.AR_Datum=") + sqlfDateTime(true, runTime);
}
} // namespace

QString SqlQRCodePrintList(const QString& ik, const QDateTime& runTime)
{
    // The LEFT JOINs keep a prescription without a matching card or doctor, with nulls in those
    // columns. The insurer's name is a subquery to the same effect: no match gives null and loses
    // no row.
    return QStringLiteral("SELECT 1 SEL,a.Rezept_ID,a.Standort_ID,a.AR_Bis,a.AR_Datum,r.GueltigAb gueltigAb,"
                          "r.GueltigBis gueltigBis,r.Ausstellungsdatum,r.Genehmigungsdatum,r.RehaPosNr,"
                          "CONCAT(k.Name_2,\", \",k.Name_1) Kunde,k.Geburtsdatum,q.VersichertenNr,q.KK_Nummer,"
                          "d.VertragsArztNr VertragsarztNr,r.BSNR,(SELECT kk.KK_Name FROM tab_krankenkassen_daten kk "
                          "WHERE kk.KassenNr=q.KK_Nummer) Kostentraeger") +
           SqlRunStagesFrom() + QStringLiteral("JOIN tab_kunden k ON ") + SqlJoinRezeptKunde() +
           QStringLiteral(" LEFT JOIN tab_kundendaten_kvk q ON q.KVK_ID=r.KVK_ID AND q.StandortID=r.StandortID "
                          "LEFT JOIN tab_aerzte d ON d.Arzt_ID=r.Arzt_ID WHERE ") +
           RunBilledStages(ik, runTime) + QStringLiteral(" ORDER BY Kunde,a.Rezept_ID");
}

QString SqlBilledVisits(const QString& rezeptId, int standort, const QDate& arBis, const QDateTime& arDatum)
{
    // Four key values pick the stage. This FROM is written out here and names no `i`, so the
    // billed test is added without RunBilledStages.
    return QStringLiteral("SELECT v.Datum,h.WertInCent FROM tab_rezepte_ar a JOIN tab_rezepte r ON "
                          "r.Rezept_ID=a.Rezept_ID AND r.StandortID=a.Standort_ID JOIN ") +
           SqlStageVisitsJoin() + QStringLiteral(" WHERE ") + SqlStageVisitsCondition() +
           QStringLiteral(" AND a.Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND a.Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND a.AR_Bis=") + sqlfDate(true, arBis) +
           QStringLiteral(" AND a.AR_Datum=") + sqlfDateTime(true, arDatum) + QStringLiteral(" AND ") +
           SqlStageIsBilled(QStringLiteral("a")) + QStringLiteral(" ORDER BY v.Datum");
}

QString SqlBilledVisitsOfRun(const QString& ik, const QDateTime& runTime)
{
    // The sort keeps the rows of one prescription together, so the result can be split in one
    // pass.
    return QStringLiteral("SELECT a.Rezept_ID,a.Standort_ID,v.Datum,h.WertInCent") + SqlRunStagesFrom() +
           QStringLiteral("JOIN ") + SqlStageVisitsJoin() + QStringLiteral(" WHERE ") + SqlStageVisitsCondition() +
           QStringLiteral(" AND ") + RunBilledStages(ik, runTime) +
           QStringLiteral(" ORDER BY a.Rezept_ID,a.Standort_ID,v.Datum");
}
