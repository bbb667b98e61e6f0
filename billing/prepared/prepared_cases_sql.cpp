#include "billing/prepared/prepared_cases_sql.h"

#include "billing/provision/auto_provision_sql.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_summary.h"

namespace {

// The last billed day of a prescription never billed.
const QString kNeverBilledDay = QStringLiteral("DATE'1899-12-31'");

// The provided stages of unfinished prescriptions with an IK up to the end date, of the kind and
// the user's locations: the part of the list's conditions the IK list shares.
QString ProvidedStageConditions(const PreparedCasesQuery& query, int standort)
{
    QString where =
        QStringLiteral(" WHERE ra.Stufe IN(\"bereitTA\",\"bereitEA\") AND r.istFertig=0 AND ra.AR_Datum<=") +
        sqlfDayEnd(true, query.endDate) + QStringLiteral(" AND TRIM(IFNULL(ik.IK_Nummer,''))<>''") +
        UserLocationCondition(standort, query.admin, query.erlaubteStandorte, QStringLiteral("r.StandortID"));
    if (query.kind != 0)
        where += QStringLiteral(" AND r.Rezept_ID ") + ServiceKindLikeSql(query.kind);
    return where;
}

const QString kStageJoins =
    QStringLiteral(" INNER JOIN tab_rezepte r ON (r.Rezept_ID=ra.Rezept_ID AND r.StandortID=ra.Standort_ID)"
                   " INNER JOIN tab_iknummern ik ON (ik.IK_lfd=ra.IK_lfd AND ik.Standort_ID=ra.Standort_ID)");

// The visits with a used unit of the case x after its last billed day, up to the whole day it is
// provided to.
QString CaseVisitsFrom(bool signedOnly)
{
    QString from = QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf v");
    if (signedOnly)
        from += QStringLiteral(" INNER JOIN tab_besuchsverlauf_dsig s ON (s.Verlauf_ID=v.Verlauf_ID AND "
                               "s.Standort_ID=v.StandortID AND ") +
                SqlStoredVisitSignature(QStringLiteral("s")) + QLatin1Char(')');
    return from + QStringLiteral(" WHERE v.RKV_ID=x.Rezept_ID AND v.StandortID=x.StandortID AND ") +
           SqlUsedUnit(QStringLiteral("v")) +
           QStringLiteral(" AND v.Datum>=x.LARD+INTERVAL 1 DAY AND v.Datum<DATE(x.AR_Datum)+INTERVAL 1 DAY)");
}

} // namespace

QString BuildListSql(const PreparedCasesQuery& query)
{
    // The visit summary of a prescription never billed whose visits all lie within the provision
    // answers for the count; only the others are counted visit by visit. The signed ones need no
    // visit read either when the summary has no signed visit after the last billed day (none), or
    // no unsigned one (all of them).
    const QString summed = QStringLiteral("x.LARD=") + kNeverBilledDay +
                           QStringLiteral(" AND (x.BesuchtBis IS NULL OR x.BesuchtBis<=DATE(x.AR_Datum))");
    const QString countAR = QStringLiteral("IF(") + summed + QStringLiteral(",x.BesuchteEinheiten,") +
                            CaseVisitsFrom(false) + QLatin1Char(')');
    const bool ikChosen = !query.ik.trimmed().isEmpty();
    QStringList lines = {
        QStringLiteral("SELECT ") + QString::number(ikChosen ? 1 : 0) +
            QStringLiteral(" SEL, x.RezeptArtID, x.Rezept_ID, x.Kunden_ID, x.StandortID, x.IK, x.Ausstellungsdatum"),
        QStringLiteral(",x.AbgebrochenAm, x.AR, x.AR_Datum, x.FullName, x.VersichertenNr, x.KassenNr, x.KK_Name"),
        QStringLiteral(",x.IK_Modus, x.Stufe, x.AR_ID, x.IK_lfd, x.UEL, x.LEB"),
        QStringLiteral(",IF(x.SigniertBis IS NULL OR x.SigniertBis<=x.LARD,0,IF(x.UnsigniertBis IS NULL OR "
                       "x.UnsigniertBis<=x.LARD,") +
            countAR + QLatin1Char(',') + CaseVisitsFrom(true) + QStringLiteral(")) CountDSig"),
        QLatin1Char(',') + countAR + QStringLiteral(" CountAR"),
        QStringLiteral(",(SELECT COUNT(*) FROM tab_kunden_dokumente d WHERE d.Kunden_ID=x.Kunden_ID AND "
                       "d.Standort_ID=x.StandortID AND d.DocZuordnung=x.Rezept_ID"),
        QStringLiteral("  AND (UPPER(d.Bezeichnung) LIKE \"VERORDNUNG%\" OR UPPER(d.Bezeichnung) LIKE \"VO%\" OR "
                       "d.DocType=2) AND UPPER(d.Dateiname) LIKE \"%PDF\") VOUpload"),
        QStringLiteral(",x.Standort"),
        // From the few stages, not from the open prescriptions of the IK's location.
        QStringLiteral("FROM (SELECT STRAIGHT_JOIN r.RezeptArtID, r.Rezept_ID, r.Kunden_ID, r.StandortID, "
                       "ik.IK_Nummer IK, r.Ausstellungsdatum, r.AbgebrochenAm"),
        QStringLiteral(" ,(SELECT COUNT(*) FROM tab_rezepte_ar a WHERE a.Rezept_ID=r.Rezept_ID AND "
                       "a.Standort_ID=r.StandortID AND a.Stufe NOT IN(\"storno\",\"sysstorno\",\"inv\")) AR"),
        // The last billed day as the prescription's row keeps it (data/domain/billing_state.h).
        QStringLiteral(" ,IFNULL(r.AbgerechnetBis,") + kNeverBilledDay + QStringLiteral(") LARD"),
        QStringLiteral(" ,ra.AR_Datum, CONCAT(kv.Familienname,', ',kv.Vorname) FullName, kv.VersichertenNr, "
                       "kk.KassenNr, kk.KK_Name, ik.IK_Modus"),
        QStringLiteral(
            " ,ra.Stufe, ra.AR_ID, ra.IK_lfd, ra.Signatur_ID_UEL UEL, ra.Signatur_ID_LEB LEB, r.BesuchteEinheiten, "
            "r.BesuchtBis, r.UnsigniertBis, r.SigniertBis, st.BezeichnungKurz Standort"),
        QStringLiteral(" FROM tab_rezepte_ar ra") + kStageJoins,
        QStringLiteral(" LEFT JOIN tab_kundendaten_kvk kv ON (kv.KVK_ID=r.KVK_ID AND kv.StandortID=r.StandortID)"),
        QStringLiteral(" LEFT JOIN tab_krankenkassen_daten kk ON (kk.KassenNr=kv.KK_Nummer)"),
        QStringLiteral(" LEFT JOIN tab_standorte st ON (st.Standort_ID=r.StandortID)"),
        ProvidedStageConditions(query, query.standort),
    };
    if (query.correction == 1)
        lines << QStringLiteral("  AND r.korrigiert=1");
    else if (query.correction == 2)
        lines << QStringLiteral("  AND r.korrigiert=0");
    if (ikChosen)
        lines << QStringLiteral("  AND ik.IK_Nummer=") + sqlfString(query.ik.trimmed());
    else
        lines << QStringLiteral("  AND ra.IK_lfd<>0");
    // The limit keeps the derived table from being merged, so that its columns are read once.
    lines << QStringLiteral(" LIMIT 1000000000) x")
          << QStringLiteral("ORDER BY x.IK, x.KassenNr, x.VersichertenNr, x.Ausstellungsdatum");
    return JoinSqlLines(lines);
}

QString SqlProvidedIk(const PreparedCasesQuery& query)
{
    return QStringLiteral("SELECT DISTINCT LEFT(TRIM(ik.IK_Nummer),9) IK FROM tab_rezepte_ar ra") + kStageJoins +
           ProvidedStageConditions(query, 0) + QStringLiteral(" ORDER BY IK");
}

QString SqlIkDescription(const QString& ik)
{
    return QStringLiteral("SELECT Beschreibung FROM tab_iknummern WHERE IK_Nummer=") + sqlfString(ik.trimmed()) +
           QStringLiteral(" AND istAktiv=1 LIMIT 1");
}

QString SqlPreparedLocations(bool admin, const QStringList& erlaubteStandorte)
{
    return QStringLiteral("SELECT Standort_ID, Bezeichnung FROM tab_standorte WHERE 1") +
           UserLocationCondition(0, admin, erlaubteStandorte, QStringLiteral("Standort_ID")) +
           QStringLiteral(" ORDER BY Bezeichnung");
}
