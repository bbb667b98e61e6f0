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

// The open prescriptions that lack no data and may be due by what their rows keep, with the last
// billed day (LARD) and whether their visits are counted one by one (GENAU) and their signatures
// looked up (PRUEFEN): the billing state (data/domain/billing_state.h) and the visit summary
// answer without a stage or visit read. The conditions on them are tested on the key
// Bereitstellung, which holds what they read, so that only the prescriptions they let through are
// read from the table (16,624 of 136,000 on the large provider); the server would rather scan the
// table, as it cannot know how few remain. The columns the list shows come along, and the
// prescription is read once.
QString SqlProvisionCandidates(const AutoProvisionQuery& query)
{
    const QString lard = QStringLiteral("IFNULL(r.AbgerechnetBis,") + kNoBilling + QLatin1Char(')');
    QStringList lines = {
        QStringLiteral(
            "SELECT r.Rezept_ID, r.StandortID Standort_ID, r.Kunden_ID, r.KVK_ID, r.GueltigAb, r.GueltigBis"),
        QStringLiteral("  ,r.Ausstellungsdatum, r.Anzahl, r.IK_lfd, r.BesuchteEinheiten, r.BesuchtBis, ") + lard +
            QStringLiteral(" LARD"),
        QStringLiteral("  ,r.AbgerechnetBis IS NOT NULL OR IFNULL(r.BesuchtBis>=CURDATE(),0) GENAU"),
        QStringLiteral("  ,IFNULL(r.UnsigniertBis>=CURDATE(),0) PRUEFEN"),
        QStringLiteral("  FROM tab_rezepte r FORCE INDEX(Bereitstellung)"),
        QStringLiteral("  WHERE r.istFertig=0 AND r.Bereitgestellt=0"),
        // An unsigned visit after the last billing and before today leaves it out at once.
        QStringLiteral("   AND (r.UnsigniertBis IS NULL OR r.UnsigniertBis<=") + lard +
            QStringLiteral(" OR r.UnsigniertBis>=CURDATE())"),
    };
    if (query.sixMonthRule)
        lines << QStringLiteral("   AND IF(") + lard + QLatin1Char('=') + kNoBilling +
                     QStringLiteral(",r.GueltigAb,r.AbgerechnetBis)+INTERVAL 183 DAY<=CURDATE()");
    lines << QStringLiteral("   AND r.RehaPosNr>0 AND r.RehaKatNr>0 AND IFNULL(r.Arzt_ID,'')<>''")
          << QStringLiteral("   AND r.BSNR>0 AND r.IK_lfd>0") +
                 LocationCondition(query, QStringLiteral("r.StandortID"));
    return JoinSqlLines(lines);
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
    // whose latest unsigned visit is today's or later (PRUEFEN).
    const QString isSigned = QStringLiteral("(p.PRUEFEN=0 OR s.Verlauf_ID IS NOT NULL)");
    const auto counted = [](const QString& visitByVisit, const QString& summary) -> QString {
        return QStringLiteral("IF(p.GENAU=1,") + visitByVisit + QLatin1Char(',') + summary + QLatin1Char(')');
    };
    // The LIMITs keep the derived tables from being merged into the outer statement; the outer
    // joins go from the few rows left (STRAIGHT_JOIN), not from every customer in name order.
    const QString noMerge = QStringLiteral(" LIMIT 1000000000");
    QStringList lines = {
        QStringLiteral(
            "SELECT STRAIGHT_JOIN 1 SEL, x.Kunden_ID, k.Name_1, k.Name_2, CONCAT(k.Name_2,', ',k.Name_1) Kunde"),
        QStringLiteral(",x.Rezept_ID, x.Standort_ID, x.LTND, x.LARD, x.GueltigAb, x.GueltigBis, x.Ausstellungsdatum"),
        QStringLiteral(
            ",x.Anzahl, x.IK_lfd, kk.KassenNr KK_IK, x.DSCOUNT, x.ANZNT, x.ATN, IFNULL(x.Anzahl,0)-x.ATN VRE"),
        QStringLiteral(",kk.KK_Name Kostentraeger, st.BezeichnungKurz Standort"),
        // The prescription's columns go along with the grouping: one row per prescription.
        QStringLiteral("FROM (SELECT p.Rezept_ID, p.Standort_ID, p.Kunden_ID, p.KVK_ID, p.GueltigAb, p.GueltigBis, "
                       "p.Ausstellungsdatum, p.Anzahl, p.IK_lfd, p.LARD"),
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
        QStringLiteral(" FROM (") + SqlProvisionCandidates(query) + noMerge + QStringLiteral(") p"),
        // A key that is NULL where the flag is off: the server then looks nothing up (a flag in the
        // join condition is tested only after the look-up, for every visit).
        QStringLiteral(" LEFT JOIN tab_besuchsverlauf v ON (v.RKV_ID=IF(p.GENAU=1,p.Rezept_ID,NULL) AND "
                       "v.StandortID=p.Standort_ID AND ") +
            SqlUsedUnit(QStringLiteral("v")) + QLatin1Char(')'),
        QStringLiteral(" LEFT JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID=IF(p.PRUEFEN=1,v.Verlauf_ID,NULL) "
                       "AND s.Standort_ID=v.StandortID AND ") +
            SqlStoredVisitSignature(QStringLiteral("s")) + QLatin1Char(')'),
        QStringLiteral(" GROUP BY p.Rezept_ID, p.Standort_ID"),
        QStringLiteral(" HAVING LTND>p.LARD AND DSCOUNT=ANZNT") + noMerge + QStringLiteral(") x"),
        QStringLiteral("INNER JOIN tab_kunden k ON (k.Kunden_ID=x.Kunden_ID AND k.StandortID=x.Standort_ID)"),
        QStringLiteral("INNER JOIN tab_kundendaten_kvk kv ON (kv.KVK_ID=x.KVK_ID AND kv.StandortID=x.Standort_ID)"),
        QStringLiteral("INNER JOIN tab_krankenkassen_daten kk ON (kk.KassenNr=kv.KK_Nummer)"),
        QStringLiteral("LEFT JOIN tab_standorte st ON (st.Standort_ID=x.Standort_ID)"),
        QStringLiteral("WHERE x.LTND BETWEEN x.GueltigAb AND x.GueltigBis"),
        // Pension insurance, private payers and accident insurance are billed elsewhere.
        QStringLiteral(" AND kk.KassenNr NOT IN(\"0000000\",\"0000001\",\"0000002\")"),
    };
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
