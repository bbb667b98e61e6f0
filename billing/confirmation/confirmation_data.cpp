/*
 * Runs the confirmation's statements and hands their rows back as plain values. The provider's
 * name comes from the prescription and its location, the address from the billing IK, so they need
 * two statements.
 */
#include "billing/confirmation/confirmation_data.h"

#include "billing/confirmation/confirmation_sql.h"
#include "data/core/db_connection.h"

AdditionalInfo ARZusatzinfosQuery(DbConnection& db, const QString& id1, const QString& id2, int standort)
{
    AdditionalInfo info;
    const SqlRows rows = db.select(SqlAdditionalInfos(id1, id2, standort));
    // Counts rows, not texts: a blank entry still counts and adds its own line break.
    info.count = static_cast<int>(rows.rows.size());
    for (const QVariantList& row : rows.rows)
        info.text += row.value(0).toString().trimmed() + QStringLiteral("\n\r");
    return info;
}

QString InsurerNameOfIK(DbConnection& db, const QString& insurerIk)
{
    return db.scalar(SqlInsurerName(insurerIk)).toString();
}

ProviderNameAndAddress GetProviderNameAndAddress(DbConnection& db, const QString& billingIk, const QString& rezeptId,
                                                 int standort)
{
    return {db.scalar(SqlProviderName(rezeptId, standort)).toString(),
            db.scalar(SqlProviderAddress(billingIk)).toString()};
}
