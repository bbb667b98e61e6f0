/*
 * Builds the SQL text for reading billing cases and runs none of it. Small fragments (joins,
 * conditions, column lists) are glued into whole statements under fixed aliases: `a` the stage,
 * `r` the prescription, `v` the visits, `sel` the selected cases. Most reads exist for one case
 * and for many; both forms share columns and joins so their rows look alike, and the many-case
 * form adds the case key at the end. String literals stand in double quotes, which MySQL takes as
 * strings only while ANSI_QUOTES is off. Blanks between fragments matter, since nothing inserts
 * them.
 */
#include "billing/cases/case_data_sql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include "data/core/sql_literals.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"

namespace {
// Prescriptions are keyed by id and location together, so both have to match. The trailing blank
// lets the next join follow directly.
const QString kPrescriptionOfStage = QStringLiteral("JOIN tab_rezepte r ON r.Rezept_ID=a.Rezept_ID AND "
                                                    "r.StandortID=a.Standort_ID ");

// The prepared stage `a` of the case and its prescription `r`, with further joins.
QString PreparedCaseFrom(const QString& rezeptId, int standort, const QString& joins)
{
    // The WHERE comes last here, so a caller may append only " AND ..." conditions or a GROUP BY,
    // and further tables have to come in through `joins`.
    return QStringLiteral(" FROM tab_rezepte_ar a ") + kPrescriptionOfStage + joins +
           PreparedCaseCondition(rezeptId, standort);
}

// The same for the prepared stages of the cases of `sel` (SelectedCasesTable).
QString PreparedCasesFrom(const std::vector<std::pair<QString, int>>& cases, const QString& joins)
{
    // STRAIGHT_JOIN makes the server read `sel` first and look up the stages from its keys,
    // whatever the optimiser would prefer. As with the single case, the text ends inside the WHERE
    // clause.
    return QStringLiteral(" FROM (") + SelectedCasesTable(cases) +
           QStringLiteral(") sel STRAIGHT_JOIN tab_rezepte_ar a ON a.Rezept_ID=sel.Rezept_ID AND "
                          "a.Standort_ID=sel.StandortID ") +
           kPrescriptionOfStage + joins + QStringLiteral(" WHERE ") + SqlStageIsProvided(QStringLiteral("a"));
}

// The visits `v` of the prescription between the last billed day (or `firstDay` when nothing was
// billed) and the end of the prepared stage's day.
QString BillableWindow(const QString& firstDay)
{
    // Both limits are ends of days: the lower one is excluded, the upper one included. With AR_Bis
    // 2024-03-10 and AR_Datum 2024-04-15 14:00, visits from 2024-03-11 00:00:00 to 2024-04-15
    // 23:59:59 count, even those later on the 15th than the stage itself. The text starts with AND
    // and needs a WHERE before it.
    return QStringLiteral(" AND ") + SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(" AND v.Datum>CONCAT(IFNULL(") +
           SqlLastBilledUntil(QStringLiteral("a")) + QLatin1Char(',') + firstDay +
           QStringLiteral("),\" 23:59:59\") AND v.Datum<=CONCAT(DATE(a.AR_Datum),\" 23:59:59\")");
}

// An inner join: a case without visits gives no row at all.
const QString kCaseVisitJoin = QStringLiteral("JOIN tab_besuchsverlauf v ON v.RKV_ID=r.Rezept_ID AND "
                                              "v.StandortID=r.StandortID ");
} // namespace

QString PreparedCaseCondition(const QString& rezeptId, int standort)
{
    // Starts with a blank and brings its own WHERE, so it goes straight behind the last join and
    // may appear once per statement.
    return QStringLiteral(" WHERE a.Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND a.Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND ") + SqlStageIsProvided(QStringLiteral("a"));
}

QString SqlStageIsBilled(const QString& alias)
{
    return alias + QStringLiteral(".Stufe IN(\"TA\",\"EA\")");
}

QString SqlStageIsProvided(const QString& alias)
{
    return alias + QStringLiteral(".Stufe IN(\"bereitTA\",\"bereitEA\")");
}

QString SqlLastBilledUntil(const QString& stageAlias)
{
    // The subquery uses `b` itself, so `stageAlias` must be another alias; with "b" the row would
    // be compared with itself and the maximum taken over all prescriptions. Both %1 are filled by
    // the one arg().
    return QStringLiteral("(SELECT MAX(b.AR_Bis) FROM tab_rezepte_ar b WHERE b.Rezept_ID=%1.Rezept_ID AND "
                          "b.Standort_ID=%1.Standort_ID AND ")
               .arg(stageAlias) +
           SqlStageIsBilled(QStringLiteral("b")) + QLatin1Char(')');
}

namespace {
QString CaseVisitColumns(bool signaturesOn)
{
    // TRS is 1 only when the whole remark is T or TELE in either case; a longer remark containing
    // them gives 0. Betrag is the cent value in euros, so 1250 becomes 12.50. LIMIT 1 keeps the
    // Tarifbereich subquery to one value when a location has the setting twice; without the
    // setting it is NULL.
    QString sql = QStringLiteral(
        "SELECT v.Datum,IF(UPPER(IFNULL(v.Bemerkung,\"\")) IN(\"T\",\"TELE\"),1,0) TRS,ROUND(h.WertInCent/100,2) "
        "Betrag,h.WertInCent,(SELECT g.value FROM systab_global_values g WHERE UPPER(g.name)=\"TARIFBEREICH\" AND "
        "g.Standort_ID=a.Standort_ID ORDER BY g.GV_ID LIMIT 1) Tarifbereich");
    // DSExist is 0 both when the visit has no signature row and when that row's DS is NULL. These
    // columns need the aliases d, du and dl, which CaseVisitJoins adds under the same flag.
    if (signaturesOn)
        sql += QStringLiteral(",a.Signatur_ID_UEL,a.Signatur_ID_LEB,d.DS,d.DSImage,du.DSImage DSImageUEL,"
                              "dl.DSImage DSImageLEB,IF(d.DS IS NULL,0,1) DSExist");
    return sql;
}

QString CaseVisitJoins(bool signaturesOn)
{
    // The fee is looked up for the day of the visit, so visits of one case can carry different
    // prices. As an inner join it drops a visit without a matching fee row and repeats one that
    // matches two. The signature tables are LEFT JOINs so that unsigned visits stay in.
    return kCaseVisitJoin +
           QStringLiteral("JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND h.RehaPosNr=r.RehaPosNr AND ") +
           SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)")) +
           (signaturesOn ? QStringLiteral(" LEFT JOIN tab_besuchsverlauf_dsig d ON d.Verlauf_ID=v.Verlauf_ID AND "
                                          "d.Standort_ID=v.StandortID LEFT JOIN tab_rezepte_ar_dsig du ON "
                                          "du.Signatur_ID=a.Signatur_ID_UEL LEFT JOIN tab_rezepte_ar_dsig dl ON "
                                          "dl.Signatur_ID=a.Signatur_ID_LEB")
                         : QString());
}

// One day back because BillableWindow starts after the end of the day given: GueltigAb 2024-03-01
// yields 2024-02-29, and a visit on 2024-03-01 is the first to count.
const QString kVisitsFirstDay = QStringLiteral("r.GueltigAb-INTERVAL 1 DAY");
// The key of `sel` as the last two columns of a statement over several cases.
const QString kCaseKeyColumns = QStringLiteral(",sel.Rezept_ID CaseRezeptID,sel.StandortID CaseStandortID");
} // namespace

QString SqlCaseVisits(const QString& rezeptId, int standort, bool signaturesOn)
{
    // The sort sits on the outer SELECT, as an order inside the derived table would not bind the
    // result.
    return QStringLiteral("SELECT * FROM (") + CaseVisitColumns(signaturesOn) +
           PreparedCaseFrom(rezeptId, standort, CaseVisitJoins(signaturesOn)) + BillableWindow(kVisitsFirstDay) +
           QStringLiteral(") x ORDER BY Datum");
}

QString SqlCaseVisitsOfCases(const std::vector<std::pair<QString, int>>& cases, bool signaturesOn)
{
    // The key columns have to stay last: RowsOfCases cuts every row at CaseRezeptID, and a column
    // added behind them would be lost. It also keeps the row order within a case, so the sort by
    // Datum carries through.
    return QStringLiteral("SELECT * FROM (") + CaseVisitColumns(signaturesOn) + kCaseKeyColumns +
           PreparedCasesFrom(cases, CaseVisitJoins(signaturesOn)) + BillableWindow(kVisitsFirstDay) +
           QStringLiteral(") x ORDER BY CaseRezeptID,CaseStandortID,Datum");
}

QString SqlProvidedAtOfCases(const std::vector<std::pair<QString, int>>& cases)
{
    // A case with two provided stages gives two rows here, which EdlCaseReads::at recognises by
    // the row count.
    return QStringLiteral("SELECT a.AR_Datum ProvidedAt,") +
           SqlStageVisitsMark(QStringLiteral("a.Rezept_ID"), QStringLiteral("a.Standort_ID"),
                              QStringLiteral("a.AR_Datum")) +
           QStringLiteral(" VisitsMark") + kCaseKeyColumns + PreparedCasesFrom(cases, {});
}

QString SqlStageVisitsMark(const QString& rezeptColumn, const QString& standortColumn, const QString& providedAt)
{
    // The mark reads "count/sum of checksums", and "0/0" without visits, where SUM is NULL and
    // would otherwise make the whole text NULL. A sum does not depend on the order in which rows
    // are read. There is no lower limit, so visits billed earlier are included. The subquery names
    // its table `v`, so the columns passed in must not belong to an outer `v`.
    return QStringLiteral("(SELECT CONCAT(COUNT(*),\"/\",IFNULL(SUM(CRC32(CONCAT_WS(\"|\",v.Verlauf_ID,v.Datum,"
                          "v.Leistung))),0)) FROM tab_besuchsverlauf v WHERE v.RKV_ID=") +
           rezeptColumn + QStringLiteral(" AND v.StandortID=") + standortColumn + QStringLiteral(" AND v.Datum<DATE(") +
           providedAt + QStringLiteral(")+INTERVAL 1 DAY)");
}

QString SqlJsonRows(const QJsonArray& rows, const QStringList& columns)
{
    QStringList paths;
    // The position in `columns` is the position in each row's array: "Rezept_ID VARCHAR(255)" and
    // "StandortID INT" read '$[0]' and '$[1]'. Reordering one side alone would swap the values.
    for (qsizetype i = 0; i < columns.size(); ++i)
        paths << columns[i] + QStringLiteral(" PATH '$[%1]'").arg(i);
    // No alias is added, and MySQL demands one for JSON_TABLE, so the caller appends it. Empty
    // `rows` give an empty table; empty `columns` would not be valid SQL.
    return QStringLiteral("JSON_TABLE(") +
           sqlfString(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))) +
           QStringLiteral(",'$[*]' COLUMNS(") + paths.join(QLatin1Char(',')) + QStringLiteral("))");
}

QJsonValue SqlJsonDateTime(const QDateTime& value)
{
    // Fractions of a second are dropped and no time zone is written: 14:05:09.750 becomes
    // "14:05:09".
    return value.isValid() ? QJsonValue(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QJsonValue();
}

QString SelectedCasesTable(const std::vector<std::pair<QString, int>>& cases)
{
    // As the closing hands its cases over: a union of constant rows costs the server more to plan
    // than to run.
    QJsonArray rows;
    // Each case becomes an array such as ["R1",3], in the order of the two columns below. A key
    // given twice would double every row joined to it, so callers pass distinct keys.
    for (const auto& [rezeptId, standort] : cases)
        rows.append(QJsonArray{rezeptId, standort});
    return QStringLiteral("SELECT * FROM ") +
           SqlJsonRows(rows, {QStringLiteral("Rezept_ID VARCHAR(255)"), QStringLiteral("StandortID INT")}) +
           QStringLiteral(" j");
}

namespace {
QString InsuredDataColumns()
{
    // KK_IK puts "10" before the insurer's number, so 1234567 becomes 101234567. The birth date is
    // stored as day, month, year: "01021950" is read as 1950-02-01. VOUpload needs both patterns,
    // as "VERORDNUNG" does not begin with "VO". The correlated counts are 0, not NULL, when
    // nothing matches.
    return QStringLiteral(
               "SELECT k.Familienname Nachname,k.Vorname,k.Ortsname,k.PLZ,k.Strasse,r.Rezept_ID,r.Kunden_ID,"
               "r.StandortID,r.GueltigAb,r.GueltigBis,r.Ausstellungsdatum,r.Genehmigungsdatum,r.GKZ,r.Erstteilnahme,"
               "r.RehaPosNr,r.RehaKatNr,k.VersichertenNr,k.Versichertenstatus,k.Statusergaenzung,r.BSNR,"
               "d.VertragsArztNr VertragsarztNr,(SELECT COUNT(*) FROM tab_rezepte_ar b WHERE b.Rezept_ID=r.Rezept_ID "
               "AND b.Standort_ID=r.StandortID AND ") +
           SqlStageIsBilled(QStringLiteral("b")) +
           QStringLiteral(" AND b.RN LIKE \"SRZH%\") SRZHARCOUNT,(SELECT COUNT(*) FROM tab_kunden_dokumente o WHERE "
                          "o.Kunden_ID=r.Kunden_ID AND o.Standort_ID=r.StandortID AND o.DocZuordnung=r.Rezept_ID AND "
                          "(UPPER(o.Bezeichnung) LIKE \"VERORDNUNG%\" OR UPPER(o.Bezeichnung) LIKE \"VO%\") AND "
                          "UPPER(o.Dateiname) LIKE \"%PDF\") VOUpload,CONCAT(\"10\",k.KK_Nummer) KK_IK,"
                          "STR_TO_DATE(k.Geburtsdatum,\"%d%m%Y\") Geburtsdatum");
}

// Without its card row or the insurer's row a prescription gives no result; a missing doctor only
// leaves VertragsarztNr NULL.
const QString kInsuredDataJoins = QStringLiteral(
    "JOIN tab_kundendaten_kvk k ON k.KVK_ID=r.KVK_ID AND k.StandortID=r.StandortID JOIN tab_krankenkassen_daten kk ON "
    "kk.KassenNr=k.KK_Nummer LEFT JOIN tab_aerzte d ON d.Arzt_ID=r.Arzt_ID");
} // namespace

QString InsuredDataSql(const QString& rezeptId, int standort)
{
    // Starts from the prescription and asks for no provided stage, unlike the statements for
    // visits and offers.
    return InsuredDataColumns() + QStringLiteral(" FROM tab_rezepte r ") + kInsuredDataJoins +
           QStringLiteral(" WHERE r.Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND r.StandortID=") +
           sqlfInteger(standort);
}

QString SqlInsuredDataOfCases(const std::vector<std::pair<QString, int>>& cases)
{
    // Needs no WHERE, since the join to `sel` already limits the prescriptions to the chosen keys.
    return InsuredDataColumns() + kCaseKeyColumns + QStringLiteral(" FROM (") + SelectedCasesTable(cases) +
           QStringLiteral(") sel STRAIGHT_JOIN tab_rezepte r ON r.Rezept_ID=sel.Rezept_ID AND "
                          "r.StandortID=sel.StandortID ") +
           kInsuredDataJoins;
}

QString PreparedStageSql(const QString& rezeptId, int standort)
{
    // AR is the number of stages already billed, 0 for a first billing. Doctor and IK are LEFT
    // JOINs, so a stage lacking either still gives its row.
    return QStringLiteral("SELECT d.VertragsArztNr VertragsarztNr,(SELECT COUNT(*) FROM tab_rezepte_ar b WHERE "
                          "b.Rezept_ID=a.Rezept_ID AND b.Standort_ID=a.Standort_ID AND ") +
           SqlStageIsBilled(QStringLiteral("b")) +
           QStringLiteral(") AR,a.Stufe,a.AR_Datum,i.IK_Nummer IK,r.* FROM tab_rezepte_ar a JOIN tab_rezepte r ON "
                          "r.Rezept_ID=a.Rezept_ID AND r.StandortID=a.Standort_ID LEFT JOIN tab_aerzte d ON "
                          "d.Arzt_ID=r.Arzt_ID LEFT JOIN tab_iknummern i ON i.IK_lfd=r.IK_lfd AND "
                          "i.Standort_ID=r.StandortID") +
           PreparedCaseCondition(rezeptId, standort);
}

QString InsuranceCardColumns(const QString& alias)
{
    // Every name carries the alias, so the list can be used in a statement that joins further
    // tables with equal column names.
    QStringList columns;
    for (const char* column : {"KVK_ID", "KK_Nummer", "VersichertenNr", "Versichertenstatus", "Statusergaenzung",
                               "Familienname", "Vorname", "Strasse", "PLZ", "Ortsname", "Geburtsdatum"})
        columns << alias + QLatin1Char('.') + QLatin1String(column);
    return columns.join(u',');
}

QString SqlInsuranceCard(const QString& kvkId, int standort)
{
    return QStringLiteral("SELECT ") + InsuranceCardColumns(QStringLiteral("k")) +
           QStringLiteral(" FROM tab_kundendaten_kvk k WHERE k.KVK_ID=") + sqlfString(kvkId) +
           QStringLiteral(" AND k.StandortID=") + sqlfInteger(standort);
}

namespace {
// Built from kCaseVisitJoin while the program starts, so it has to stay below that constant in the
// same file; constants are initialised in the order they stand.
const QString kCertifiedOfferJoins =
    kCaseVisitJoin +
    QStringLiteral("JOIN tab_besuchsverlauf_details vd ON vd.Verlauf_ID=v.Verlauf_ID AND "
                   "vd.Standort_ID=v.StandortID JOIN tab_kurs_serien s ON s.Serien_ID=vd.Serien_ID AND "
                   "s.Standort_ID=vd.Standort_ID JOIN tab_kurse c ON c.Kurs_ID=s.Kurs_ID AND "
                   "c.Standort_ID=s.Standort_ID");
QString CertifiedOfferCondition()
{
    // With nothing billed yet the window opens on 1900-01-01 and not on GueltigAb as for the
    // priced visits. The text ends in GROUP BY, and the caller has to supply the columns.
    return BillableWindow(QStringLiteral("\"1899-12-31\"")) +
           QStringLiteral(" AND c.zertKurs=1 AND IFNULL(c.zertAngNr,\"\")<>\"\" GROUP BY ");
}
} // namespace

QString SqlCertifiedOffers(int standort, const QString& rezeptId)
{
    // Many visits of one course collapse into one row per number. MIN settles on one name when a
    // number carries several.
    return QStringLiteral("SELECT c.zertAngNr,MIN(c.zertAngebot) zertAngebot") +
           PreparedCaseFrom(rezeptId, standort, kCertifiedOfferJoins) + CertifiedOfferCondition() +
           QStringLiteral("c.zertAngNr ORDER BY c.zertAngNr");
}

QString SqlCertifiedOffersOfCases(const std::vector<std::pair<QString, int>>& cases)
{
    // The key belongs in the GROUP BY too, or two cases offering the same number would merge into
    // one row.
    return QStringLiteral("SELECT c.zertAngNr,MIN(c.zertAngebot) zertAngebot") + kCaseKeyColumns +
           PreparedCasesFrom(cases, kCertifiedOfferJoins) + CertifiedOfferCondition() +
           QStringLiteral("sel.Rezept_ID,sel.StandortID,c.zertAngNr ORDER BY sel.Rezept_ID,sel.StandortID,c.zertAngNr");
}

QString SqlProviderNamesOfCases(const std::vector<std::pair<QString, int>>& cases)
{
    // A prescription without a matching IK row gives no row, which EdlCaseReads::at turns into an
    // empty name.
    return QStringLiteral("SELECT i.AnzeigeRE") + kCaseKeyColumns + QStringLiteral(" FROM (") +
           SelectedCasesTable(cases) +
           QStringLiteral(") sel STRAIGHT_JOIN tab_rezepte r ON r.Rezept_ID=sel.Rezept_ID AND "
                          "r.StandortID=sel.StandortID JOIN tab_iknummern i ON i.IK_lfd=r.IK_lfd AND "
                          "i.Standort_ID=r.StandortID");
}

QString SqlBillingSignature(const QString& signaturId)
{
    return QStringLiteral("SELECT DS FROM tab_rezepte_ar_dsig WHERE Signatur_ID=") + sqlfString(signaturId);
}

QString SqlFeeCatalogue()
{
    // Within one catalogue position the earliest GueltigAb comes first, so taking the first match
    // yields the oldest fee row.
    return QStringLiteral("SELECT * FROM tab_hmk_rehakatalog ORDER BY RehaKatNr,RehaPosNr,GueltigAb");
}
