/*
 * Builds the MySQL text of the prescriptions overview from a VerordnungenQuery and turns a row's
 * stage and id into display text; nothing is executed here. SqlOfFilter asks three functions in
 * turn for the filter's fragments, and SqlBuildVerordnungen sets them into an inner SELECT over
 * tab_rezepte r, which an outer SELECT joins with the customers. The fragments therefore depend on
 * names fixed there: the alias r and the column aliases LTN, ATN, ATNoAR, Stufe and Flex. The
 * remaining statements finish or lock a single prescription, and the locks hold only within a
 * transaction.
 */
#include "prescriptions/lists/verordnungen_sql.h"

#include <array>
#include <optional>

#include "data/core/sql_literals.h"
#include "data/domain/check_ar.h"
#include "data/domain/prescription_kinds.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCenter = Qt::AlignHCenter | Qt::AlignVCenter;

// Indexed directly by the VerordnungenFilter value, so the rows must stay in the order of the
// enum. A row in the wrong place would give a filter another one's caption and numeric default.
const std::array<VerordnungenFilterDef, 18> kFilters{{
    {"Abzur. Leistung", "Abzurechnende Leistung", true, kLeft, "Leistung oder PositionsNr", "", -1},
    {"Alle Verordnungen anzeigen", "IK", true, kLeft, nullptr, "", -1},
    {"Ausstellender Arzt", "Ausstellender Arzt", true, kLeft, "Arztname", "", -1},
    {"Bereitgestellt zur Abrechnung", "bereitgestellt zum", true, kLeft, "Kasse", "", -1},
    {"Endabgerechnet ohne Fertigstatus", "", false, kCenter, nullptr, "", -1},
    {"Etiketten", "Etiketten", true, kLeft, "Etikette", "", -1},
    {"Fällig zur Endabrechnung", "", true, kLeft, nullptr, "", -1},
    {"Fehlende Angaben", "Fehlende Angaben", true, kLeft, "Fehlende Angaben", "", -1},
    {"Fertige", "Fertigdatum", true, kCenter, "Fertigdatum", "", -1},
    {"Genehmigung läuft aus", "", false, kCenter, "Tage bis GenehmEnde",
     "Tage bis zum \"längstens bis\"-Datum der Kostenübernahme", 30},
    {"Interne Kennung", "Interne Kennung", true, kCenter, "Kennung", "", -1},
    {"Kostenträger (Kasse, BG, RV)", "Kasse", true, kLeft, "Kasse: Name oder Nummer", "", -1},
    {"Längere Abwesenheit", "", false, kCenter, "Tage abwesend (min.)", "Abwesenheit in Tagen", 30},
    {"Laufzeit der Kostenübernahme", "Laufzeit", true, kCenter, "Laufzeit", "", -1},
    {"Neue Teilnahmen", "Kasse", true, kCenter, "TN seit letzter AR (min.)",
     "Besuche seit der letzten AR oder dem Trainingsbeginn (ohne zur AR bereitgestellte)", 15},
    {"Verordnungen die bald enden", "", false, kCenter, "Offene Teilnahmen (VRE)", "", 5},
    {"Vertragsbindung aktiv (Mitglied)", "Vertrag", true, kLeft, "Modell, Abschlussdatum", "", -1},
    {"VO abgelaufen und ohne TN seit letzter AR", "", false, kCenter, nullptr, "", -1},
}};

// "LIKE '%text%'": the typed text as a literal, its wildcards kept.
QString Contains(const QString& text)
{
    // An empty text gives '%%', which matches every value except NULL. Filters that add this
    // condition unconditionally therefore still drop rows whose column is NULL.
    return QStringLiteral(" LIKE ") + sqlfLikeQuoted(QLatin1Char('%') + text + QLatin1Char('%'));
}

// The visits of r that used a unit, for correlated counts.
const QString kVisits = QStringLiteral("FROM tab_besuchsverlauf h FORCE INDEX(LeistungDatum) WHERE "
                                       "h.RKV_ID=r.Rezept_ID AND h.StandortID=r.StandortID AND ") +
                        SqlUsedUnit(QStringLiteral("h"));
// Starts at FROM so that each use can put its own SELECT list in front and append further AND
// conditions. This table names the location Standort_ID, tab_rezepte names it StandortID.
const QString kStages = QStringLiteral("FROM tab_rezepte_ar ra WHERE ra.Rezept_ID=r.Rezept_ID AND "
                                       "ra.Standort_ID=r.StandortID");
// LEFT JOINs keep prescriptions without insurance data in the list. kk is reached through kv, so
// the order of the two matters.
const QString kInsurerJoins = QStringLiteral("LEFT JOIN tab_kundendaten_kvk kv USING(KVK_ID,StandortID)\r\n"
                                             "LEFT JOIN tab_krankenkassen_daten kk ON kv.KK_Nummer=kk.KassenNr");
// kMissingData reads the alias m, so a filter that shows it has to bring this join.
const QString kDoctorJoin = QStringLiteral("LEFT JOIN tab_aerzte m ON m.Arzt_ID=r.Arzt_ID");

// What the prescription lacks for billing, as one text ("" when nothing).
const QString kMissingData = QStringLiteral(
    "CONCAT_WS(\", \""
    ",IF(r.GueltigBis IS NULL,\"ohne Genehm.\",NULL)"
    ",IF(CHAR_LENGTH(IFNULL(m.VertragsarztNr,\"\"))<7,\"ung. Arzt\",NULL)"
    ",IF(IFNULL(r.KVK_ID,\"\")=\"\",\"keine KV-Daten\",NULL)"
    ",IF(IFNULL(r.RehaKatNr,0)=0 OR IFNULL(r.RehaPosNr,\"\")=\"\",\"k.A. abzur. Leistung\",NULL)"
    ",IF(r.Rezept_ID LIKE \"FR%\" AND NOT (r.DurchfuehrungProWoche BETWEEN 1 AND 3),\"k.A. Anz wöch. ÜbuStd\",NULL)"
    ",IF(r.IK_lfd=0,\"IK fehlt\",NULL)"
    ",IF(TRIM(IFNULL(r.BSNR,\"\"))=\"\",\"BSNR fehlt\",NULL))");

// The approved units and run time of the cost approval as a text.
const QString kUnitsText = QStringLiteral(
    "CAST(CASE r.RezeptArtID"
    " WHEN 1 THEN CASE r.EinheitenUndLaufzeit"
    "  WHEN 1 THEN \"50 TN in 18 Mon\""
    "  WHEN 2 THEN \"120 TN in 36 Mon\""
    "  WHEN 3 THEN CASE r.FormVersion WHEN 1 THEN \"90 TN in 30 Mon\" WHEN 2 THEN \"90 TN in 24 Mon\" ELSE \"?\" END"
    "  WHEN 4 THEN CASE r.FormVersion WHEN 1 THEN \"120 TN in 30 Mon\" WHEN 2 THEN \"120 TN in 24 Mon\" ELSE \"?\" END"
    "  WHEN 5 THEN CONCAT(r.Anzahl,\" TN in \",PERIOD_DIFF(DATE_FORMAT(r.GueltigBis,\"%Y%m\"),"
    "DATE_FORMAT(r.GueltigAb,\"%Y%m\")),\" Mon\")"
    "  WHEN 6 THEN \"45 TN in 12 Mon\""
    "  ELSE \"k. A.\" END"
    " WHEN 2 THEN IF(r.GueltigBis IS NULL OR r.EinheitenUndLaufzeit NOT IN(1,2,5),\"k. A.\",CONCAT("
    "CASE r.EinheitenUndLaufzeit"
    "  WHEN 1 THEN CONCAT(r.DurchfuehrungProWoche,\" X d. Wo./ 12 Mon\")"
    "  WHEN 2 THEN CONCAT(r.DurchfuehrungProWoche,\" X d. Wo./ 24 Mon\")"
    "  ELSE CONCAT(r.DurchfuehrungProWoche,\" X d. Wo./ \",r.AnzGenMon_Fkt,\" Mon\") END,"
    "IF(ROUND(DATEDIFF(r.GueltigBis,CURDATE())/7)<0,\" (abgelaufen)\","
    "CONCAT(\" (noch \",ROUND(DATEDIFF(r.GueltigBis,CURDATE())/7),\" Wochen)\"))))"
    " ELSE \"k. A.\" END AS CHAR)");

// The flex column of the filters that show none, and the insurer's name.
const QString kHiddenFlex = QStringLiteral("CAST(\"?\" AS CHAR)");
const QString kInsurerName = QStringLiteral("NULLIF(kk.KK_Name,\"\")");

// The pieces one filter adds to the inner SELECT. An empty piece is left out; conditions begin
// with AND because they follow "WHERE 1" or "HAVING 1".
struct FilterSql {
    // The bare expression; SqlBuildVerordnungen appends the alias Flex.
    QString flex;
    QString joins;
    // Tested before grouping, so it can use table columns but not the computed aliases.
    QString where;
    // Tested on the computed row, so it can use Flex, Stufe, LTN, ATN and ATNoAR.
    QString having;
    QString groupBy;
};

// The filters that search the typed text.
std::optional<FilterSql> searchFilterSql(const VerordnungenQuery& q)
{
    const bool given = !q.flex.isEmpty();
    switch (q.filter) {
    // CONCAT yields NULL when no fee version matches. Without a typed text such a row stays, with
    // an empty column; with one, LIKE on NULL drops it.
    case vfAbzurLeistung:
        // The fee version valid today: earlier and announced ones would list the prescription again.
        return FilterSql{QStringLiteral("CAST(CONCAT(r.RehaPosNr,\" \",hm.Bezeichnung) AS CHAR)"),
                         QStringLiteral("LEFT JOIN tab_hmk_rehakatalog hm ON (hm.RehaPosNr=r.RehaPosNr AND "
                                        "hm.RehaKatNr=r.RehaKatNr AND ") +
                             SqlRehaFeeValidOn(QStringLiteral("hm"), q.today) + QLatin1Char(')'),
                         {},
                         given ? QStringLiteral("AND Flex") + Contains(q.flex) : QString(),
                         {}};
    // The condition is added even for an empty text, so prescriptions without a doctor's name are
    // not listed.
    case vfArzt:
        return FilterSql{
            QStringLiteral("m.Name_1"), kDoctorJoin, {}, QStringLiteral("AND Flex") + Contains(q.flex), {}};
    // The date shown is that of the latest provided stage, while the HAVING tests Stufe, the
    // newest stage that is not cancelled. Since the date is part of Flex, a typed "03.2024" is
    // found as well as an insurer's name or number.
    case vfBereitgestellt:
        return FilterSql{
            QStringLiteral("CONCAT_WS(\"   \",(SELECT DATE_FORMAT(ra.AR_Datum,\"%d.%m.%Y\") ") + kStages +
                QStringLiteral(" AND ra.Stufe IN(\"bereitTA\",\"bereitEA\") ORDER BY ra.AR_Datum DESC LIMIT 1),"
                               "kk.KK_Name,kk.KassenNr)"),
            kInsurerJoins,
            {},
            QStringLiteral("AND Stufe IN(\"bereitTA\",\"bereitEA\") AND Flex") + Contains(q.flex),
            {}};
    // The joins give one row per label of the customer, and GROUP BY folds them back into one per
    // prescription. The text is tested before that, so with the labels "Rot" and "Blau" a search
    // for "Rot" shows "Rot" alone.
    case vfEtiketten:
        return FilterSql{QStringLiteral("CAST(GROUP_CONCAT(et.Bezeichnung) AS CHAR)"),
                         QStringLiteral("INNER JOIN tab_etk_zuordnungen ez ON r.Kunden_ID=ez.FK_ID AND "
                                        "r.StandortID=ez.Standort_ID\r\nINNER JOIN tab_etk et ON ez.Etk_ID=et.Etk_ID"),
                         QStringLiteral("AND et.Bezeichnung") + Contains(q.flex),
                         {},
                         QStringLiteral("GROUP BY r.Rezept_ID,r.StandortID")};
    // CONCAT_WS gives "" when nothing is missing, so without a typed text the comparison with ""
    // removes the complete prescriptions.
    case vfFehlendeAngaben:
        return FilterSql{kMissingData,
                         kDoctorJoin,
                         {},
                         given ? QStringLiteral("AND Flex") + Contains(q.flex)
                               : QStringLiteral("AND Flex IS NOT NULL AND Flex<>\"\""),
                         {}};
    case vfInterneKennung:
        return FilterSql{QStringLiteral("CAST(r.Rezept_ID AS CHAR(128))"),
                         {},
                         QStringLiteral("AND r.Rezept_ID") + Contains(q.flex),
                         {},
                         {}};
    // The parentheses keep the OR from breaking up the chain of AND conditions around it.
    case vfKostentraeger:
        return FilterSql{kInsurerName,
                         kInsurerJoins,
                         QStringLiteral("AND (kk.KassenNr") + Contains(q.flex) + QStringLiteral(" OR kk.KK_Name") +
                             Contains(q.flex) + QLatin1Char(')'),
                         {},
                         {}};
    case vfLaufzeit:
        return FilterSql{kUnitsText, {}, {}, given ? QStringLiteral("AND Flex") + Contains(q.flex) : QString(), {}};
    // The open-contract test stands in the ON clause: in WHERE it would drop prescriptions without
    // such a contract. These show "<ohne>" instead of NULL, so an empty text keeps them and typing
    // "ohne" finds them.
    case vfVertragsbindung:
        return FilterSql{
            QStringLiteral("CAST(IFNULL(CONCAT(DATE_FORMAT(g.Vertragsabschluss,\"%Y-%m-%d\"),\" \",vm.Modellname),"
                           "\"<ohne>\") AS CHAR)"),
            QStringLiteral("LEFT JOIN tab_vertraege g ON g.Verordnung_ID=r.Rezept_ID AND g.StandortID=r.StandortID "
                           "AND g.istFertig=0\r\nLEFT JOIN tab_vertragsmodelle vm ON vm.VM_ID=g.VM_ID"),
            {},
            QStringLiteral("AND Flex") + Contains(q.flex),
            {}};
    // No result tells SqlOfFilter to ask the next function.
    default:
        return std::nullopt;
    }
}

// The filters that compare with a number of days or units (the typed one or the filter's default).
std::optional<FilterSql> thresholdFilterSql(const VerordnungenQuery& q)
{
    const VerordnungenFilterDef& def = kFilters.at(static_cast<size_t>(q.filter));
    // Filters with a text parameter get 0 here, which is not used, since they end in the default
    // branch below.
    const int n = def.numericDefault >= 0 ? NumericFlexParameter(q.flex, def.numericDefault) : 0;
    switch (q.filter) {
    // The limit day itself is excluded: on 1 March with 30 days the limit is 31 March, so an
    // approval ending on 30 March is listed and one ending on 31 March is not. Approvals already
    // over or without an end date are listed too.
    case vfGenehmigungLaeuftAus:
        return FilterSql{kHiddenFlex,
                         {},
                         {},
                         QStringLiteral("AND (GueltigBis < ") + sqlfDate(true, q.today.addDays(n)) +
                             QStringLiteral(" OR GueltigBis IS NULL)"),
                         {}};
    // On 31 March with 30 days the limit is 1 March, and a last visit before that day counts as a
    // long absence. A NULL LTN means no counted visit at all and is listed as well.
    case vfAbwesenheit:
        return FilterSql{kHiddenFlex,
                         {},
                         {},
                         QStringLiteral("AND (LTN < ") + sqlfDate(true, q.today.addDays(-n)) +
                             QStringLiteral(" OR LTN IS NULL)"),
                         {}};
    // NOT IN yields NULL for a NULL Stufe, so without the IS NULL test prescriptions that have no
    // stage yet would be lost.
    case vfNeueTeilnahmen:
        return FilterSql{kInsurerName,
                         kInsurerJoins,
                         {},
                         QStringLiteral("AND ATNoAR >= ") + sqlfInteger(n) +
                             QStringLiteral(" AND (Stufe NOT IN(\"bereitTA\",\"bereitEA\") OR Stufe IS NULL)"),
                         {}};
    // LEAST stops the remainder at 0 when more units were used than approved. With 50 approved and
    // a limit of 5, 46 used leave 4 and match, 44 leave 6 and do not.
    case vfBaldEnde:
        return FilterSql{kHiddenFlex,
                         {},
                         {},
                         QStringLiteral("AND (Anzahl-LEAST(Anzahl,ATN) <= ") + sqlfInteger(n) + QLatin1Char(')'),
                         {}};
    default:
        return std::nullopt;
    }
}

// The filters of a state of the prescription.
FilterSql stateFilterSql(const VerordnungenQuery& q)
{
    switch (q.filter) {
    // Adds no condition of its own, but SqlBuildVerordnungen still applies the location, the
    // toggles and the exclusion of stage "EA".
    case vfAlle:
        return {QStringLiteral("CAST(CONCAT(i.IK_Nummer,\" \",i.Beschreibung) AS CHAR)"),
                QStringLiteral("LEFT JOIN tab_iknummern i ON r.IK_lfd=i.IK_lfd AND r.StandortID=i.Standort_ID"),
                {},
                {},
                {}};
    case vfEndabgerechnet:
        return {kHiddenFlex, {}, {}, QStringLiteral("AND Stufe=\"EA\""), {}};
    case vfFaellig:
        return {kMissingData,
                kDoctorJoin,
                {},
                QStringLiteral("AND ATN=Anzahl AND (Stufe IS NULL OR Stufe<>\"bereitEA\")"),
                {}};
    // The condition on the finishing date is set in SqlBuildVerordnungen, because it takes the
    // place of the usual istFertig=0.
    case vfFertige:
        return {QStringLiteral("CAST(DATE_FORMAT(r.FertigDatum,\"%Y-%m-%d\") AS CHAR)"), {}, {}, {}, {}};
    // Tests istFertig itself, so the archive toggle brings no finished prescriptions into this
    // list.
    case vfAbgelaufenOhneTN:
    default:
        return {kHiddenFlex, {}, {}, QStringLiteral("AND istFertig = 0 AND GueltigBis < CURDATE() AND ATNoAR = 0"), {}};
    }
}

// The state filters must come last: their switch answers for any value, so asked first it would
// hide the other two groups.
FilterSql SqlOfFilter(const VerordnungenQuery& q)
{
    if (std::optional<FilterSql> search = searchFilterSql(q))
        return *search;
    if (std::optional<FilterSql> threshold = thresholdFilterSql(q))
        return *threshold;
    return stateFilterSql(q);
}

} // namespace

std::span<const VerordnungenFilterDef> VerordnungenFilters()
{
    return kFilters;
}

QString DefaultFlexParameter(int filter, const QDate& today)
{
    // Handled before the table, where this filter counts as a text parameter. A year such as
    // "2024" later matches every finishing date that contains it.
    if (filter == vfFertige)
        return QString::number(today.year());
    const int n = kFilters.at(static_cast<size_t>(filter)).numericDefault;
    return n >= 0 ? QString::number(n) : QString();
}

int NumericFlexParameter(const QString& text, int defaultValue)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // "0" is a valid entry and stays 0, and " 12 " gives 12; an empty text, "abc", "-3" and "1000"
    // give the default.
    return ok && value >= 0 && value <= 999 ? value : defaultValue;
}

QString SqlBuildVerordnungen(const VerordnungenQuery& q)
{
    const FilterSql filter = SqlOfFilter(q);
    // The lines follow the clause order of SQL. cAR counts billed stages, and Stufe is the stage
    // with the latest AR_bis that is neither cancelled nor "inv". ATNoAR counts visits after the
    // end of the last billed day: with AR_Bis 2024-03-31 a visit that evening is left out and one
    // on 1 April counts. Without a billed stage the date from 1900 lets all visits count.
    QStringList inner{
        QStringLiteral("SELECT r.Kunden_ID, r.StandortID, r.Rezept_ID"),
        QStringLiteral(",(SELECT COUNT(*) ") + kStages + QStringLiteral(" AND ra.Stufe IN(\"TA\",\"EA\")) cAR"),
        QStringLiteral(",CAST((SELECT DATE(MAX(h.Datum)) ") + kVisits + QStringLiteral(") AS DATE) LTN"),
        QStringLiteral(",(SELECT COUNT(*) ") + kVisits + QStringLiteral(") ATN"),
        QStringLiteral(",(SELECT COUNT(*) ") + kVisits +
            QStringLiteral(" AND h.Datum>CONCAT(IFNULL((SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a WHERE "
                           "a.Rezept_ID=r.Rezept_ID AND a.Standort_ID=r.StandortID AND a.Stufe IN(\"TA\",\"EA\")),"
                           "\"1900-01-01\"),\" 23:59:59\")) ATNoAR"),
        QStringLiteral(",(SELECT ra.Stufe ") + kStages +
            QStringLiteral(
                " AND ra.Stufe NOT IN(\"storno\",\"sysstorno\",\"inv\") ORDER BY ra.AR_bis DESC LIMIT 1) Stufe"),
        QStringLiteral(",r.Anzahl, r.GueltigBis, r.AbgebrochenAm, r.istFertig"),
        QLatin1Char(',') + filter.flex + QStringLiteral(" Flex"),
        QStringLiteral("FROM tab_rezepte r"),
    };
    if (!filter.joins.isEmpty())
        inner << filter.joins;
    inner << QStringLiteral("WHERE 1");
    // The finishing date is compared as text, so "2024-03" finds March 2024. This filter ignores
    // the archive toggle, since its rows are finished by definition.
    if (q.filter == vfFertige)
        inner << QStringLiteral("AND r.istFertig=1 AND CAST(r.FertigDatum AS CHAR)") + Contains(q.flex);
    else if (!q.archivierte)
        inner << QStringLiteral("AND r.istFertig=0");
    inner << QStringLiteral("AND r.StandortID = ") + sqlfInteger(q.standort);
    // The filter's conditions still apply, so reading a single prescription again gives no row
    // once it has stopped matching.
    if (!q.rezeptId.isEmpty())
        inner << QStringLiteral("AND r.Rezept_ID = ") + sqlfString(q.rezeptId, true);
    if (IsRehaKind(q.art))
        inner << QStringLiteral("AND r.Rezept_ID LIKE \"") + KindPrefix(q.art) + QStringLiteral("%\"");
    if (!filter.where.isEmpty())
        inner << filter.where;
    if (!filter.groupBy.isEmpty())
        inner << filter.groupBy;
    // MySQL accepts HAVING without GROUP BY and lets it use the select aliases, which WHERE
    // cannot.
    inner << QStringLiteral("HAVING 1");
    if (!filter.having.isEmpty())
        inner << filter.having;

    QStringList sql{
        QStringLiteral("SELECT * FROM (SELECT 0 SEL, CONCAT_WS(\", \",Name_2,Name_1) Kunde, k.istAktiv, "
                       "r.StandortID Standort_ID, r.* FROM ("),
    };
    sql << inner;
    // From here on r is the result of the inner SELECT, no longer tab_rezepte. The INNER JOIN
    // drops prescriptions whose customer is not found at the same location.
    sql << QStringLiteral(") r INNER JOIN tab_kunden k ON (k.Kunden_ID=r.Kunden_ID AND k.StandortID=r.StandortID)")
        << QStringLiteral("WHERE 1");
    // Finally billed prescriptions are hidden except in the two filters that may show them. The
    // NULL test keeps those without any stage.
    if (q.filter != vfEndabgerechnet && q.filter != vfFertige)
        sql << QStringLiteral("AND (Stufe IS NULL OR Stufe<>\"EA\")");
    if (!q.inaktiveKunden)
        sql << QStringLiteral("AND k.istAktiv=1");
    // The name is searched in its displayed form, so a text may run across the comma between the
    // two parts.
    if (!q.search.isEmpty())
        sql << QStringLiteral("AND (CONCAT_WS(\", \",Name_2,Name_1)") + Contains(q.search.toUpper()) +
                   QStringLiteral(" OR k.Kunden_ID") + Contains(q.search) + QLatin1Char(')');
    sql << QStringLiteral(") TMP");
    // The line break also separates the clauses, so no piece needs a blank at its end.
    return sql.join(QStringLiteral("\r\n"));
}

// cAR counts stages already billed. A provided stage is not among them, hence the + 1: with cAR 1,
// "bereitTA" reads "zur 2.TA" while "TA" reads "1. TA".
QString AnzeigeAR(const QString& stufe, int cAR, bool abgebrochen)
{
    switch (ArStufeFromText(stufe)) {
    case asBereitTA:
        return QStringLiteral("zur ") + QString::number(cAR + 1) + QStringLiteral(".TA");
    case asBereitEA:
        return QStringLiteral("zur EAR");
    case asTA:
        return QString::number(cAR) + QStringLiteral(". TA");
    case asEA:
        return abgebrochen ? QStringLiteral("EAR Abb") : QStringLiteral("EAR");
    default:
        return {};
    }
}

QString AnzeigeVoArt(const QString& rezeptId)
{
    if (rezeptId.startsWith(QLatin1String("RR")))
        return QStringLiteral("Reha");
    if (rezeptId.startsWith(QLatin1String("FR")))
        return QStringLiteral("Fkt");
    return rezeptId.size() > 1 && rezeptId.at(1) == u'R' ? QStringLiteral("?") : QStringLiteral("??");
}

QString SqlFinishPrescription(const QString& rezeptId, int standort, const QDate& fertigDatum)
{
    return QStringLiteral("UPDATE tab_rezepte SET istFertig=1, FertigDatum=") + sqlfDate(true, fertigDatum) +
           QStringLiteral(" WHERE Rezept_ID = ") + sqlfString(rezeptId, true) + QStringLiteral(" AND StandortID = ") +
           sqlfInteger(standort);
}

// FOR UPDATE holds its locks until commit or rollback, so run this inside the transaction that
// then changes the prescription, and before SqlLockPrescription. Taking the two in opposite orders
// could make transactions wait for each other.
QString SqlLockStagesOfPrescription(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT AR_ID FROM tab_rezepte_ar WHERE Rezept_ID = ") + sqlfString(rezeptId, true) +
           QStringLiteral(" AND Standort_ID = ") + sqlfInteger(standort) + QStringLiteral(" FOR UPDATE");
}

QString SqlLockPrescription(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT Rezept_ID FROM tab_rezepte WHERE Rezept_ID = ") + sqlfString(rezeptId, true) +
           QStringLiteral(" AND StandortID = ") + sqlfInteger(standort) + QStringLiteral(" FOR UPDATE");
}
