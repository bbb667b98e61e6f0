#include "billing/run/srzh/srzh_transfer.h"

#include <algorithm>
#include <set>

#include "billing/run/srzh/srzh_sql.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"

QStringList LocationsWithoutTariffArea(DbConnection& db, const std::vector<BillingCase>& cases)
{
    std::set<int> locations;
    for (const BillingCase& c : cases)
        locations.insert(c.standort);
    if (locations.empty())
        return {};
    const SqlRows rows = db.select(TariffAreasSql({locations.begin(), locations.end()}));
    QStringList missing;
    for (const int location : locations) {
        const auto row = std::find_if(rows.rows.begin(), rows.rows.end(),
                                      [&](const QVariantList& r) { return r.value(0).toInt() == location; });
        if (row == rows.rows.end())
            missing << QString::number(location);
        else if (!row->value(2).toBool())
            missing << row->value(1).toString();
    }
    return missing;
}

bool CheckTariffAreas(DbConnection& db, const std::vector<BillingCase>& cases)
{
    const QStringList missing = LocationsWithoutTariffArea(db, cases);
    if (missing.isEmpty())
        return true;
    ShowError(QStringLiteral("Ergänzen Sie den Tarifbereich für:\n\n") + missing.join(QLatin1Char('\n')));
    return false;
}
