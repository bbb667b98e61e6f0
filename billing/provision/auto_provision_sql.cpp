#include "billing/provision/auto_provision_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

namespace {

// The day a stage row of no billing stands for.
const QString kNoBilling = QStringLiteral("\"1899-12-31\"");

QString LocationCondition(const AutoProvisionQuery& query)
{
    QString condition;
    if (query.standort > 0)
        condition += QStringLiteral(" AND r.StandortID=") + sqlfInteger(query.standort);
    if (!query.admin) {
        QStringList locations;
        for (const QString& location : query.erlaubteStandorte) {
            bool ok = false;
            const int number = location.trimmed().toInt(&ok);
            if (ok)
                locations << sqlfInteger(number);
        }
        condition += QStringLiteral(" AND r.StandortID IN(") +
                     (locations.isEmpty() ? QStringLiteral("NULL") : locations.join(u',')) + QLatin1Char(')');
    }
    return condition;
}

} // namespace

QString BuildAutoProvisionSql(const AutoProvisionQuery& query)
{
    const QString used = SqlUsedUnit(QStringLiteral("v"));
    // A visit after the last billed day, before today.
    const QString isNew = QStringLiteral("v.Datum>=p.LARD+INTERVAL 1 DAY AND v.Datum<CURDATE()");
    const QString isSigned = QStringLiteral("s.Verlauf_ID IS NOT NULL");
    QStringList lines = {
        QStringLiteral("SELECT 1 SEL, p.Kunden_ID, k.Name_1, k.Name_2, CONCAT(k.Name_2,', ',k.Name_1) Kunde"),
        QStringLiteral(",p.Rezept_ID, p.Standort_ID, MAX(IF(") + isSigned +
            QStringLiteral(" AND v.Datum<CURDATE(),DATE(v.Datum),NULL)) LTND, p.LARD"),
        QStringLiteral(",p.GueltigAb, p.GueltigBis, p.Ausstellungsdatum, p.Anzahl, p.IK_lfd, p.KK_IK"),
        QStringLiteral(",COUNT(IF(") + isSigned + QStringLiteral(" AND ") + isNew + QStringLiteral(",1,NULL)) DSCOUNT"),
        QStringLiteral(",COUNT(IF(") + isNew + QStringLiteral(",1,NULL)) ANZNT"),
        QStringLiteral(",COUNT(*) ATN, IFNULL(p.Anzahl,0)-COUNT(*) VRE, p.Kostentraeger, p.Standort"),
        QStringLiteral("FROM (SELECT r.Rezept_ID, r.StandortID Standort_ID, r.Kunden_ID, r.GueltigAb, r.GueltigBis,"),
        QStringLiteral(" r.Ausstellungsdatum, r.Anzahl, r.IK_lfd, kk.KassenNr KK_IK, kk.KK_Name Kostentraeger,"),
        QStringLiteral(" st.BezeichnungKurz Standort, CAST(IFNULL((SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a"),
        QStringLiteral(
            "  WHERE a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID AND a.Stufe IN(\"TA\",\"EA\")),") +
            kNoBilling + QStringLiteral(") AS DATE) LARD"),
        QStringLiteral(" FROM tab_rezepte r"),
        QStringLiteral(" INNER JOIN tab_kundendaten_kvk kv ON (kv.KVK_ID=r.KVK_ID AND kv.StandortID=r.StandortID)"),
        QStringLiteral(" INNER JOIN tab_krankenkassen_daten kk ON (kk.KassenNr=kv.KK_Nummer)"),
        QStringLiteral(" LEFT JOIN tab_standorte st ON (st.Standort_ID=r.StandortID)"),
        QStringLiteral(" WHERE r.istFertig=0 AND r.RehaPosNr>0 AND r.RehaKatNr>0 AND IFNULL(r.Arzt_ID,'')<>''"),
        QStringLiteral("  AND r.BSNR>0 AND r.IK_lfd>0") + LocationCondition(query),
        // Pension insurance, private payers and accident insurance are billed elsewhere.
        QStringLiteral("  AND kk.KassenNr NOT IN(\"0000000\",\"0000001\",\"0000002\")"),
        QStringLiteral("  AND NOT EXISTS(SELECT 1 FROM tab_rezepte_ar b WHERE b.Rezept_ID=r.Rezept_ID AND "
                       "b.Standort_ID=r.StandortID AND b.Stufe IN(\"bereitTA\",\"bereitEA\"))) p"),
        QStringLiteral("INNER JOIN tab_kunden k ON (k.Kunden_ID=p.Kunden_ID AND k.StandortID=p.Standort_ID)"),
        QStringLiteral("INNER JOIN tab_besuchsverlauf v ON (v.RKV_ID=p.Rezept_ID AND v.StandortID=p.Standort_ID AND ") +
            used + QLatin1Char(')'),
        QStringLiteral("LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID=v.Verlauf_ID AND "
                       "s.Standort_ID=v.StandortID AND IFNULL(s.DS,'')<>'')"),
        QStringLiteral("GROUP BY p.Rezept_ID, p.Standort_ID"),
        QStringLiteral("HAVING LTND>p.LARD AND LTND BETWEEN p.GueltigAb AND p.GueltigBis AND DSCOUNT=ANZNT"),
    };
    bool ok = false;
    const int minimum = query.minNewVisits.trimmed().toInt(&ok);
    if (ok)
        lines << QStringLiteral(" AND ANZNT>=") + sqlfInteger(minimum);
    if (query.sixMonthRule)
        lines << QStringLiteral(" AND IF(p.LARD=") + kNoBilling +
                     QStringLiteral(",p.GueltigAb,p.LARD)+INTERVAL 183 DAY<=CURDATE()");
    lines << QStringLiteral("ORDER BY k.Name_2, k.Name_1");
    return JoinSqlLines(lines);
}
