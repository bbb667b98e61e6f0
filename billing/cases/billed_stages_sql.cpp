/*
 * Builds SQL fragments that find and value the visits of a billed stage. They fit together through
 * fixed aliases: the statement around them must supply a and r, as SqlRunStagesFrom() does, while
 * the join brings in v and h and the condition filters them.
 */
#include "billing/cases/billed_stages_sql.h"

#include "billing/cases/case_data_sql.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"

QString SqlRunStagesFrom()
{
    return QStringLiteral(" FROM tab_rezepte_ar a JOIN tab_iknummern i ON i.IK_lfd=a.IK_lfd AND "
                          "i.Standort_ID=a.Standort_ID JOIN tab_rezepte r ON r.Rezept_ID=a.Rezept_ID AND "
                          "r.StandortID=a.Standort_ID ");
}

QString SqlStageVisitsJoin()
{
    return QStringLiteral("tab_besuchsverlauf v JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND "
                          "h.RehaPosNr=r.RehaPosNr AND ") +
           SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)"));
}

QString SqlStageVisitsCondition()
{
    // With an earlier billed stage up to 2025-03-31 and this one up to 2025-04-30, the visits of
    // April count. The added times make both end days whole, and 1899-12-31 stands in when no
    // earlier stage is found.
    return QStringLiteral("v.RKV_ID=a.Rezept_ID AND v.StandortID=a.Standort_ID AND ") +
           SqlUsedUnit(QStringLiteral("v")) +
           QStringLiteral(" AND v.Datum>CONCAT(IFNULL((SELECT MAX(p.AR_Bis) FROM tab_rezepte_ar p WHERE "
                          "p.Rezept_ID=a.Rezept_ID AND p.Standort_ID=a.Standort_ID AND ") +
           SqlStageIsBilled(QStringLiteral("p")) +
           QStringLiteral(" AND p.AR_Bis<a.AR_Bis),\"1899-12-31\"),\" 23:59:59\") AND "
                          "v.Datum<=CONCAT(a.AR_Bis,\" 23:59:59\")");
}

QString SqlStageValueInCents()
{
    return QStringLiteral("(SELECT SUM(h.WertInCent) FROM ") + SqlStageVisitsJoin() + QStringLiteral(" WHERE ") +
           SqlStageVisitsCondition() + QLatin1Char(')');
}
