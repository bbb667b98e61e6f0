#include "customers/card/card_state.h"

#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"

QStringList KundeCountersSql(const QString& kundenId, int standort)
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

int TabBitsFromCounters(const KundeCounters& counters)
{
    int bits = TabStammdaten | TabEtiketten;
    if (counters.prescriptions)
        bits |= TabRezepte;
    if (counters.anamnesis || counters.prescriptions)
        bits |= TabAnamnese;
    if (counters.contracts)
        bits |= TabVertraege;
    return bits;
}

bool CardMayClose(bool dataChanged, DlgButton answer, const std::function<bool()>& saveLeavesChanges)
{
    if (!dataChanged)
        return true;
    switch (answer) {
    case DlgButton::Yes:
        return !saveLeavesChanges();
    case DlgButton::No:
        return true;
    default:
        return false;
    }
}
