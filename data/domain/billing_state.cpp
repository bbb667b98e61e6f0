/*
 * Builds the SQL that recomputes the billing state of tab_rezepte from the stage rows in
 * tab_rezepte_ar. Two subqueries, tied to the updated row through alias r, feed one UPDATE, and
 * the refresh functions differ in the condition they append.
 */
#include "data/domain/billing_state.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

namespace {

// The prescription's stages, as the correlated part of a subquery on alias a.
const QString kStagesOfPrescription =
    QStringLiteral(" FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID AND ");

} // namespace

QStringList BillingStateColumns()
{
    return {QStringLiteral("AbgerechnetBis"), QStringLiteral("Bereitgestellt")};
}

QString SqlBilledUpToOfStages()
{
    // MAX over no rows is NULL, so the day is cleared once the last billed stage is gone.
    return QStringLiteral("(SELECT MAX(a.AR_Bis)") + kStagesOfPrescription +
           QStringLiteral("a.Stufe IN(\"TA\",\"EA\"))");
}

QString SqlProvidedOfStages()
{
    return QStringLiteral("EXISTS(SELECT 1") + kStagesOfPrescription +
           QStringLiteral("a.Stufe IN(\"bereitTA\",\"bereitEA\"))");
}

QString SqlRefreshBillingStates(const QString& condition)
{
    // WHERE 1 lets the condition begin with AND; an empty one reaches the whole table.
    return QStringLiteral("UPDATE tab_rezepte r SET r.AbgerechnetBis=") + SqlBilledUpToOfStages() +
           QStringLiteral(", r.Bereitgestellt=") + SqlProvidedOfStages() + QStringLiteral(" WHERE 1") + condition;
}

QString SqlRefreshAllBillingStates()
{
    return SqlRefreshBillingStates(QString());
}

void RefreshBillingState(DbConnection& db, int standort, const QString& rezeptId)
{
    db.execute(SqlRefreshBillingStates(QStringLiteral(" AND r.Rezept_ID=") + sqlfString(rezeptId, true) +
                                       QStringLiteral(" AND r.StandortID=") + sqlfInteger(standort)));
}
