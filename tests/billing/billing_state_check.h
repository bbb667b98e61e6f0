#pragma once

#include <QString>
#include <QStringList>

#include "data/core/db_connection.h"

// The prescriptions whose kept billing state (data/domain/billing_state.h) differs from the one
// their stages give, as "<id>: <kept> / <derived>"; empty when every one agrees.
inline QStringList StaleBillingStates(DbConnection& db)
{
    const SqlRows rows = db.select(QStringLiteral(
        "SELECT x.Rezept_ID, CONCAT(IFNULL(x.AbgerechnetBis,'-'),' ',x.Bereitgestellt), "
        "CONCAT(IFNULL(x.Bis,'-'),' ',x.Bereit) FROM (SELECT r.Rezept_ID, r.AbgerechnetBis, r.Bereitgestellt, "
        "(SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID "
        "AND a.Stufe IN('TA','EA')) Bis, EXISTS(SELECT 1 FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
        "a.Standort_ID=r.StandortID AND a.Stufe IN('bereitTA','bereitEA')) Bereit FROM tab_rezepte r) x "
        "WHERE NOT (x.AbgerechnetBis<=>x.Bis) OR x.Bereitgestellt<>x.Bereit ORDER BY x.Rezept_ID"));
    QStringList stale;
    for (const QVariantList& row : rows.rows)
        stale << row.value(0).toString() + QStringLiteral(": ") + row.value(1).toString() + QStringLiteral(" / ") +
                     row.value(2).toString();
    return stale;
}
