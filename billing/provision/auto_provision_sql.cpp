#include "billing/provision/auto_provision_sql.h"

#include "data/core/sql_literals.h"
#include "data/domain/user_locations.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"

namespace {

// The day a stage row of no billing stands for.
const QString kNoBilling = QStringLiteral("DATE'1899-12-31'");

QString LocationCondition(const AutoProvisionQuery& query, const QString& column)
{
    return UserLocationCondition(query.standort, query.admin, query.erlaubteStandorte, column);
}

} // namespace

QString UserLocationCondition(int standort, bool admin, const QStringList& allowed, const QString& column)
{
    QString condition;
    if (standort > 0)
        condition += QStringLiteral(" AND ") + column + QLatin1Char('=') + sqlfInteger(standort);
    return condition +
           SqlAndSeenLocations(column, LocationsSeen(admin, false, allowed, EveryLocationFor::Administrators));
}

QString SqlBuildAutoProvision(const AutoProvisionQuery& query)
{
    // A visit after the last billed day, before today.
    const QString isNew = QStringLiteral("v.Datum>=p.LARD+INTERVAL 1 DAY AND v.Datum<CURDATE()");
    // The visit summary on the prescription's row answers for most prescriptions without a visit
    // read: never billed, every visit before today and none unsigned, all of them are new and
    // signed. The others (GENAU) are counted visit by visit, and the signatures looked up for those
    // whose latest unsigned visit is today's or later (PRUEFEN); an unsigned visit after the last
    // billing and before today leaves a prescription out at once.
    const QString isSigned = QStringLiteral("(p.PRUEFEN=0 OR s.Verlauf_ID IS NOT NULL)");
    const auto counted = [](const QString& visitByVisit, const QString& summary) -> QString {
        return QStringLiteral("IF(p.GENAU=1,") + visitByVisit + QLatin1Char(',') + summary + QLatin1Char(')');
    };
    // The LIMITs keep the derived tables from being merged into the outer statement; the outer
    // joins go from the few rows left (STRAIGHT_JOIN), not from every customer in name order.
    const QString noMerge = QStringLiteral(" LIMIT 1000000000");
    QStringList lines = {
        QStringLiteral(
            "SELECT STRAIGHT_JOIN 1 SEL, r.Kunden_ID, k.Name_1, k.Name_2, CONCAT(k.Name_2,', ',k.Name_1) Kunde"),
        QStringLiteral(",x.Rezept_ID, x.Standort_ID, x.LTND, x.LARD, r.GueltigAb, r.GueltigBis, r.Ausstellungsdatum"),
        QStringLiteral(
            ",r.Anzahl, r.IK_lfd, kk.KassenNr KK_IK, x.DSCOUNT, x.ANZNT, x.ATN, IFNULL(r.Anzahl,0)-x.ATN VRE"),
        QStringLiteral(",kk.KK_Name Kostentraeger, st.BezeichnungKurz Standort"),
        QStringLiteral("FROM (SELECT p.Rezept_ID, p.Standort_ID, p.LARD"),
        QStringLiteral(" ,") +
            counted(QStringLiteral("MAX(IF(") + isSigned +
                        QStringLiteral(" AND v.Datum<CURDATE(),DATE(v.Datum),NULL))"),
                    QStringLiteral("p.BesuchtBis")) +
            QStringLiteral(" LTND"),
        QStringLiteral(" ,") +
            counted(QStringLiteral("COUNT(IF(") + isSigned + QStringLiteral(" AND ") + isNew +
                        QStringLiteral(",1,NULL))"),
                    QStringLiteral("p.BesuchteEinheiten")) +
            QStringLiteral(" DSCOUNT"),
        QStringLiteral(" ,") +
            counted(QStringLiteral("COUNT(IF(") + isNew + QStringLiteral(",1,NULL))"),
                    QStringLiteral("p.BesuchteEinheiten")) +
            QStringLiteral(" ANZNT"),
        QStringLiteral(" ,") + counted(QStringLiteral("COUNT(v.Verlauf_ID)"), QStringLiteral("p.BesuchteEinheiten")) +
            QStringLiteral(" ATN"),
        QStringLiteral(" FROM (SELECT r.Rezept_ID, r.StandortID Standort_ID, r.GueltigAb, r.BesuchteEinheiten, "
                       "r.BesuchtBis, r.UnsigniertBis"),
        QStringLiteral("  ,IFNULL(r.AbgerechnetBis,") + kNoBilling + QStringLiteral(") LARD"),
        QStringLiteral("  ,r.AbgerechnetBis IS NOT NULL OR IFNULL(r.BesuchtBis>=CURDATE(),0) GENAU"),
        QStringLiteral("  ,IFNULL(r.UnsigniertBis>=CURDATE(),0) PRUEFEN"),
        // The last billed day and the provided stage kept on the prescription's row
        // (data/domain/billing_state.h): no stage row is read.
        QStringLiteral("  FROM tab_rezepte r"),
        QStringLiteral("  WHERE r.istFertig=0 AND r.RehaPosNr>0 AND r.RehaKatNr>0 AND IFNULL(r.Arzt_ID,'')<>''"),
        QStringLiteral("   AND r.BSNR>0 AND r.IK_lfd>0 AND r.Bereitgestellt=0") +
            LocationCondition(query, QStringLiteral("r.StandortID")),
        QStringLiteral("  HAVING (UnsigniertBis IS NULL OR UnsigniertBis<=LARD OR PRUEFEN=1)"),
    };
    if (query.sixMonthRule)
        lines << QStringLiteral("   AND IF(LARD=") + kNoBilling +
                     QStringLiteral(",GueltigAb,LARD)+INTERVAL 183 DAY<=CURDATE()");
    lines << noMerge + QStringLiteral(") p")
          // A key that is NULL where the flag is off: the server then looks nothing up (a flag in the
          // join condition is tested only after the look-up, for every visit).
          << QStringLiteral(" LEFT JOIN tab_besuchsverlauf v ON (v.RKV_ID=IF(p.GENAU=1,p.Rezept_ID,NULL) AND "
                            "v.StandortID=p.Standort_ID AND ") +
                 SqlUsedUnit(QStringLiteral("v")) + QLatin1Char(')')
          << QStringLiteral(" LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID=IF(p.PRUEFEN=1,v.Verlauf_ID,NULL) "
                            "AND s.Standort_ID=v.StandortID AND ") +
                 SqlStoredVisitSignature(QStringLiteral("s")) + QLatin1Char(')')
          << QStringLiteral(" GROUP BY p.Rezept_ID, p.Standort_ID")
          << QStringLiteral(" HAVING LTND>p.LARD AND DSCOUNT=ANZNT") + noMerge + QStringLiteral(") x")
          << QStringLiteral("INNER JOIN tab_rezepte r ON (r.Rezept_ID=x.Rezept_ID AND r.StandortID=x.Standort_ID)")
          << QStringLiteral("INNER JOIN tab_kunden k ON (k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID)")
          << QStringLiteral("INNER JOIN tab_kundendaten_kvk kv ON (kv.KVK_ID=r.KVK_ID AND kv.StandortID=r.StandortID)")
          << QStringLiteral("INNER JOIN tab_krankenkassen_daten kk ON (kk.KassenNr=kv.KK_Nummer)")
          << QStringLiteral("LEFT JOIN tab_standorte st ON (st.Standort_ID=r.StandortID)")
          << QStringLiteral("WHERE x.LTND BETWEEN r.GueltigAb AND r.GueltigBis")
          // Pension insurance, private payers and accident insurance are billed elsewhere.
          << QStringLiteral(" AND kk.KassenNr NOT IN(\"0000000\",\"0000001\",\"0000002\")");
    bool ok = false;
    const int minimum = query.minNewVisits.trimmed().toInt(&ok);
    if (ok)
        lines << QStringLiteral(" AND x.ANZNT>=") + sqlfInteger(minimum);
    lines << QStringLiteral("ORDER BY k.Name_2, k.Name_1");
    return JoinSqlLines(lines);
}

QString SqlProvisionUserLocations(const AutoProvisionQuery& query)
{
    AutoProvisionQuery every = query;
    every.standort = 0;
    return QStringLiteral("SELECT Standort_ID, BezeichnungKurz FROM tab_standorte WHERE 1") +
           LocationCondition(every, QStringLiteral("Standort_ID")) + QStringLiteral(" ORDER BY BezeichnungKurz");
}
