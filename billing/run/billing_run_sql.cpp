/*
 * Builds the MySQL statements with which a billing run reads its cases, closes their provided
 * stages in tab_rezepte_ar and writes the resulting totals to tab_rezepte. The functions only
 * return text; running it, the transaction and the check of affected rows are up to the caller. A
 * stage is open while AR_Bis is 2999-12-31, and closing repeats the AR_Datum read earlier, so a
 * stage changed since then is not matched. Closing exists for one case and for many, and both must
 * give the same values. A prescription is identified by its id together with its location.
 */
#include "billing/run/billing_run_sql.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "billing/cases/case_data_sql.h"
#include "billing/run/billing_run.h"
#include "data/core/sql_literals.h"
#include "data/domain/billing_receipts.h"
#include "data/domain/domain_sql.h"
#include "data/domain/rehab_fees.h"
#include "data/domain/visit_records.h"

// The same number may stand in several rows; the order makes the choice repeatable, the lowest
// location first and then the lowest IK_lfd. An unknown number gives no row.
QString SqlIkIdOfBillingIk(const QString& billingIk)
{
    return QStringLiteral("SELECT IK_ID FROM tab_iknummern WHERE IK_Nummer=") + sqlfString(billingIk) +
           QStringLiteral(" ORDER BY Standort_ID,IK_lfd LIMIT 1");
}

// Receipt numbers are compared as numbers, since as text "999" would rank above "1000". The year
// is a half-open range, so for 2024 a stage of 31 December at 18:00 still counts and one of 1
// January 2025 at midnight does not. An ikId of 0 finds the rows without an IK_ID. MAX gives NULL
// when the year has no number yet.
QString SqlHighestReceiptNumber(int ikId, int year)
{
    return QStringLiteral("SELECT MAX(CAST(a.BN AS UNSIGNED)) FROM tab_rezepte_ar a JOIN tab_rezepte r ON "
                          "r.Rezept_ID=a.Rezept_ID AND r.StandortID=a.Standort_ID JOIN tab_iknummern i ON "
                          "i.IK_lfd=a.IK_lfd AND i.Standort_ID=a.Standort_ID WHERE ") +
           SqlIsRunReceiptNumber(QStringLiteral("a")) + QStringLiteral(" AND a.AR_Datum>=") +
           sqlfDate(true, QDate(year, 1, 1)) + QStringLiteral(" AND a.AR_Datum<") +
           sqlfDate(true, QDate(year + 1, 1, 1)) + QStringLiteral(" AND IFNULL(i.IK_ID,0)=") + sqlfInteger(ikId);
}

// Gives one row in any case, with NULL when no stage of the prescription is billed; an invalid
// prevEnd stands for that case in the closing statements.
QString SqlLastBilledUntilOf(const QString& rezeptId, int standort)
{
    return QStringLiteral("SELECT MAX(a.AR_Bis) FROM tab_rezepte_ar a WHERE a.Rezept_ID=") + sqlfString(rezeptId) +
           QStringLiteral(" AND a.Standort_ID=") + sqlfInteger(standort) + QStringLiteral(" AND ") +
           SqlStageIsBilled(QStringLiteral("a"));
}

namespace {
// EP and ATN over the visits of the case (columns rezeptColumn, standortColumn) with a used unit
// after `after` and before `before`. EP: the average price rounded half up to whole cents, exactly
// in integers.
struct StageTotals {
    QString ep;
    QString atn;
};
// Returns two scalar subqueries to be placed in an outer statement. All four arguments are SQL
// expressions and go in unquoted, so a caller passes column names or finished literals. Both
// limits are exclusive.
StageTotals StageTotalsOfVisits(const QString& rezeptColumn, const QString& standortColumn, const QString& after,
                                const QString& before)
{
    const QString visitsOfCase = QStringLiteral(" WHERE v.RKV_ID=") + rezeptColumn +
                                 QStringLiteral(" AND v.StandortID=") + standortColumn + QStringLiteral(" AND ") +
                                 SqlUsedUnit(QStringLiteral("v")) + QStringLiteral(" AND v.Datum>") + after +
                                 QStringLiteral(" AND v.Datum<") + before;
    // Adding half the divisor before DIV rounds half up: prices of 1001 and 1002 cents give
    // (2*2003+2) DIV 4 = 1002. NULLIF turns a count of 0 into NULL, so EP is then NULL. The price
    // is the one valid on the day of the visit. ATN does not join the fees, so it also counts a
    // visit for which no valid fee is found.
    return {QStringLiteral("(SELECT (2*SUM(h.WertInCent)+COUNT(*)) DIV NULLIF(2*COUNT(*),0) FROM "
                           "tab_besuchsverlauf v JOIN tab_rezepte r ON r.Rezept_ID=v.RKV_ID AND "
                           "r.StandortID=v.StandortID JOIN tab_hmk_rehakatalog h ON h.RehaKatNr=r.RehaKatNr AND "
                           "h.RehaPosNr=r.RehaPosNr AND ") +
                SqlRehaFeeValidAt(QStringLiteral("h"), QStringLiteral("DATE(v.Datum)")) + visitsOfCase +
                QLatin1Char(')'),
            QStringLiteral("(SELECT COUNT(*) FROM tab_besuchsverlauf v") + visitsOfCase + QLatin1Char(')')};
}

// EP of the visits an output carried, rounded as StageTotalsOfVisits rounds it; none without visits.
std::optional<qint64> CarriedEp(const OutputVisits& visits)
{
    if (visits.count <= 0)
        return std::nullopt;
    // The integer division drops the rest after half the divisor was added: 3 visits of 3005 cents
    // together give (6010+3)/6 = 1002. It must stay in step with the DIV formula above, or carried
    // and counted cases would round differently.
    return (2 * visits.cents + visits.count) / (2 * qint64(visits.count));
}

// A case never billed before gets a date earlier than its visits, so all of them up to the upper
// limit count. Otherwise the visits of the last billed day itself stay out.
QString LastBilledDayEnd(const QDate& prevEnd)
{
    return sqlfDayEnd(true, prevEnd.isValid() ? prevEnd : QDate(1899, 12, 31));
}
} // namespace

// Closes a single stage. A non-empty visits.mark decides that EP and ATN come from the output;
// otherwise the database counts the visits while updating. When nothing matches, the statement
// succeeds with 0 affected rows, which is the caller's only sign of it.
QString SqlCloseBillingCase(const QString& rezeptId, int standort, const QDateTime& runTime, const QString& bn,
                            const QString& rn, const QDate& prevEnd, const QDateTime& providedAt,
                            const OutputVisits& visits)
{
    // The case's visits after the last billed day up to the whole of the new AR_Bis, or those the
    // output carried.
    const StageTotals counted =
        StageTotalsOfVisits(QStringLiteral("tab_rezepte_ar.Rezept_ID"), QStringLiteral("tab_rezepte_ar.Standort_ID"),
                            LastBilledDayEnd(prevEnd), QStringLiteral("tab_rezepte_ar.AR_Bis+INTERVAL 1 DAY"));
    const std::optional<qint64> carriedEp = CarriedEp(visits);
    const bool carried = !visits.mark.isEmpty();
    // The order of the assignments matters, as MySQL works through them from left to right in a
    // single-table update: AR_Bis has to take the day of the old AR_Datum before the run time
    // replaces it, and the subqueries for EP and ATN then see the new AR_Bis. A stage provided on
    // 15 March at 10:30 ends on 15 March and counts visits before 16 March, 0:00.
    QString sql = QStringLiteral("UPDATE tab_rezepte_ar SET Stufe=IF(Stufe=\"bereitTA\",\"TA\",\"EA\"),"
                                 "AR_Bis=DATE(AR_Datum),AR_Datum=") +
                  sqlfDateTime(true, runTime) + QStringLiteral(",EP=") +
                  (!carried    ? counted.ep
                   : carriedEp ? QString::number(*carriedEp)
                               : QStringLiteral("NULL")) +
                  QStringLiteral(",ATN=") + (carried ? sqlfInteger(visits.count) : counted.atn) +
                  QStringLiteral(",BN=") + sqlfString(bn);
    // Without an invoice number the column is left out, so a stored RN is kept and not emptied.
    if (!rn.isEmpty())
        sql += QStringLiteral(",RN=") + sqlfString(rn);
    // Closing moves AR_Bis away from the open end, so the same statement run twice changes nothing
    // the second time.
    sql += QStringLiteral(" WHERE Rezept_ID=") + sqlfString(rezeptId) + QStringLiteral(" AND Standort_ID=") +
           sqlfInteger(standort) + QStringLiteral(" AND ") + SqlStageIsProvided(QStringLiteral("tab_rezepte_ar")) +
           QStringLiteral(" AND AR_Bis=\"2999-12-31\" AND AR_Datum=") + sqlfDateTime(true, providedAt);
    // The mark is computed again from the present visits. If they changed after the output was
    // made, it differs and the stage stays open, instead of being billed with figures that no
    // longer fit.
    if (carried)
        sql += QStringLiteral(" AND ") +
               SqlStageVisitsMark(QStringLiteral("tab_rezepte_ar.Rezept_ID"),
                                  QStringLiteral("tab_rezepte_ar.Standort_ID"), sqlfDateTime(true, providedAt)) +
               QLatin1Char('=') + sqlfString(visits.mark);
    return sql;
}

// Groups the ids by location, because an id alone may occur at several: cases A and B at location
// 1 and C at 2 become 1 with A, B and 2 with C.
QString SqlCasesAre(const QString& rezeptColumn, const QString& standortColumn, std::span<const BillingCase> cases)
{
    std::map<int, QStringList> idsAt;
    for (const BillingCase& c : cases)
        idsAt[c.standort] << c.rezeptId;
    return SqlIdsAtLocations(rezeptColumn, standortColumn, idsAt);
}

// Reads the open provided stages together with the end of the last billing, which is what a
// StageToClose needs. STRAIGHT_JOIN keeps MySQL from reading the stages first, which would turn
// the order of the locks around and could deadlock with other writers. The locks last only until
// the transaction ends, so reading and closing belong in the same one.
QString SqlProvidedStagesToClose(std::span<const BillingCase> cases)
{
    // Each prescription's row is locked before its stages, as every writer of stages does
    // (LockPrescriptionOfStages).
    return QStringLiteral("SELECT STRAIGHT_JOIN a.Rezept_ID,a.Standort_ID,a.AR_Datum,") +
           SqlLastBilledUntil(QStringLiteral("a")) +
           QStringLiteral(" FROM tab_rezepte r JOIN tab_rezepte_ar a ON a.Rezept_ID=r.Rezept_ID AND "
                          "a.Standort_ID=r.StandortID AND ") +
           SqlStageIsProvided(QStringLiteral("a")) + QStringLiteral(" AND a.AR_Bis=\"2999-12-31\" WHERE ") +
           SqlCasesAre(QStringLiteral("r.Rezept_ID"), QStringLiteral("r.StandortID"), cases) +
           QStringLiteral(" FOR UPDATE");
}

// Finds the stages by the same conditions as SqlProvidedStagesToClose, but takes no locks and
// leaves out the last billed day. The AR_Datum it returns is thus only a snapshot, which may be
// outdated by the time of closing.
QString SqlProvidedStamps(std::span<const BillingCase> cases)
{
    return QStringLiteral("SELECT a.Rezept_ID,a.Standort_ID,a.AR_Datum FROM tab_rezepte_ar a WHERE ") +
           SqlCasesAre(QStringLiteral("a.Rezept_ID"), QStringLiteral("a.Standort_ID"), cases) +
           QStringLiteral(" AND ") + SqlStageIsProvided(QStringLiteral("a")) +
           QStringLiteral(" AND a.AR_Bis=\"2999-12-31\"");
}

// The form for many cases, with the rules of SqlCloseBillingCase: each stage becomes a row of a
// JSON table that the update joins. A stage that no longer matches is left out while the others
// are closed, so the caller has to compare the affected rows with the number of stages.
QString SqlCloseBillingCases(std::span<const StageToClose> stages, const QDateTime& runTime)
{
    QJsonArray rows;
    for (const StageToClose& s : stages) {
        // Together with 23:59:59 this is the exclusive lower limit for visits: a last billed day
        // of 10 March lets them count from 11 March, 0:00.
        const QDate after = s.prevEnd.isValid() ? s.prevEnd : QDate(1899, 12, 31);
        const bool carried = !s.visits.mark.isEmpty();
        const std::optional<qint64> ep = CarriedEp(s.visits);
        // The values go by position and must keep the order of the columns named in the statement
        // below. A null Mark means that the database counts, and a null RN that the stored one is
        // kept.
        rows.append(QJsonArray{
            s.rezeptId, s.standort, SqlJsonDateTime(s.providedAt), SqlJsonDateTime(QDateTime(after, QTime(23, 59, 59))),
            s.bn, s.rn.isEmpty() ? QJsonValue() : QJsonValue(s.rn), carried ? QJsonValue(s.visits.mark) : QJsonValue(),
            carried ? QJsonValue(s.visits.count) : QJsonValue(), ep ? QJsonValue(*ep) : QJsonValue()});
    }
    // The new AR_Bis is the provided day: the visits up to its end, or those the output carried
    // while the visits still give its mark. Wide columns, so that a value too long fails in the
    // update as it would alone.
    const StageTotals counted =
        StageTotalsOfVisits(QStringLiteral("cl.Rezept_ID"), QStringLiteral("cl.Standort_ID"),
                            QStringLiteral("cl.After"), QStringLiteral("DATE(cl.ProvidedAt)+INTERVAL 1 DAY"));
    // All values come from the joined row and not from columns set in the same statement, since
    // MySQL promises no order of assignments when an update spans several tables. That is why
    // AR_Bis and the limit for visits use cl.ProvidedAt. The operator <=> also matches NULL with
    // NULL, where a plain = would find nothing.
    return QStringLiteral("UPDATE tab_rezepte_ar JOIN ") +
           SqlJsonRows(rows,
                       {QStringLiteral("Rezept_ID VARCHAR(255)"), QStringLiteral("Standort_ID INT"),
                        QStringLiteral("ProvidedAt DATETIME"), QStringLiteral("After DATETIME"),
                        QStringLiteral("BN VARCHAR(255)"), QStringLiteral("RN VARCHAR(255)"),
                        QStringLiteral("Mark VARCHAR(255)"), QStringLiteral("ATN INT"), QStringLiteral("EP BIGINT")}) +
           QStringLiteral(" cl ON cl.Rezept_ID=tab_rezepte_ar.Rezept_ID AND cl.Standort_ID=tab_rezepte_ar.Standort_ID "
                          "AND cl.ProvidedAt<=>tab_rezepte_ar.AR_Datum SET "
                          "tab_rezepte_ar.Stufe=IF(tab_rezepte_ar.Stufe=\"bereitTA\",\"TA\",\"EA\"),"
                          "tab_rezepte_ar.AR_Bis=DATE(cl.ProvidedAt),tab_rezepte_ar.AR_Datum=") +
           sqlfDateTime(true, runTime) + QStringLiteral(",tab_rezepte_ar.EP=IF(cl.Mark IS NULL,") + counted.ep +
           QStringLiteral(",cl.EP),tab_rezepte_ar.ATN=IF(cl.Mark IS NULL,") + counted.atn +
           QStringLiteral(",cl.ATN),tab_rezepte_ar.BN=cl.BN,tab_rezepte_ar.RN=IFNULL(cl.RN,tab_rezepte_ar.RN) WHERE ") +
           SqlStageIsProvided(QStringLiteral("tab_rezepte_ar")) +
           QStringLiteral(" AND tab_rezepte_ar.AR_Bis=\"2999-12-31\" AND (cl.Mark IS NULL OR cl.Mark=") +
           SqlStageVisitsMark(QStringLiteral("cl.Rezept_ID"), QStringLiteral("cl.Standort_ID"),
                              QStringLiteral("cl.ProvidedAt")) +
           QLatin1Char(')');
}

// The rows of all cases come mixed, sorted by AR_Datum alone, so a reader has to sort them out by
// the two leading key columns; within one case the oldest stage is first.
QString SqlBilledStagesOfCases(std::span<const BillingCase> cases)
{
    QString columns;
    // Each name brings its own leading comma and so can follow Standort_ID directly: "BN,RN"
    // becomes ",a.BN,a.RN".
    for (const QString& column : kTotalsStageColumns.split(QLatin1Char(',')))
        columns += QStringLiteral(",a.") + column;
    return QStringLiteral("SELECT a.Rezept_ID,a.Standort_ID") + columns +
           QStringLiteral(" FROM tab_rezepte_ar a WHERE ") +
           SqlCasesAre(QStringLiteral("a.Rezept_ID"), QStringLiteral("a.Standort_ID"), cases) +
           QStringLiteral(" AND ") + SqlStageIsBilled(QStringLiteral("a")) + QStringLiteral(" ORDER BY a.AR_Datum");
}

namespace {
// A default QJsonValue is a JSON null, so a missing number arrives as NULL in the table and not as
// an empty string.
QJsonValue JsonTextOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonValue JsonDate(const QDate& value)
{
    return value.isValid() ? QJsonValue(value.toString(Qt::ISODate)) : QJsonValue();
}
} // namespace

// Writes the totals of many prescriptions in one update. Unlike the RN when closing, empty slots
// are written as NULL, so numbers and dates left from an earlier state are cleared.
QString SqlPrescriptionTotals(std::span<const CaseTotals> cases)
{
    QJsonArray rows;
    for (const CaseTotals& c : cases) {
        const PrescriptionTotals& t = c.totals;
        // The 18 values match the 18 columns below by position. The third slot fills BN and RN
        // without a digit, and there the date comes after the numbers. Amounts travel as decimal
        // text, which keeps them out of JSON's floating-point numbers.
        rows.append(QJsonArray{c.rezeptId, c.standort, t.ar, t.slot1.value.toDecimalText(),
                               SqlJsonDateTime(t.slot1.arDatum), JsonDate(t.slot1.arBis), JsonTextOrNull(t.slot1.bn),
                               JsonTextOrNull(t.slot1.rn), t.slot2.value.toDecimalText(),
                               SqlJsonDateTime(t.slot2.arDatum), JsonDate(t.slot2.arBis), JsonTextOrNull(t.slot2.bn),
                               JsonTextOrNull(t.slot2.rn), JsonTextOrNull(t.slot3.bn), JsonTextOrNull(t.slot3.rn),
                               SqlJsonDateTime(t.slot3.arDatum), t.rezeptwert.toDecimalText(), t.final() ? 1 : 0});
    }
    // Wide columns, so that a value too long fails in the update as it would alone.
    const QStringList columns = {QStringLiteral("Rezept_ID VARCHAR(255)"),
                                 QStringLiteral("StandortID INT"),
                                 QStringLiteral("AR INT"),
                                 QStringLiteral("RezeptwertGesamt1 DECIMAL(20,2)"),
                                 QStringLiteral("AR1_Datum DATETIME"),
                                 QStringLiteral("AR1_BisDatum DATE"),
                                 QStringLiteral("BN1 VARCHAR(255)"),
                                 QStringLiteral("RN1 VARCHAR(255)"),
                                 QStringLiteral("RezeptwertGesamt2 DECIMAL(20,2)"),
                                 QStringLiteral("AR2_Datum DATETIME"),
                                 QStringLiteral("AR2_BisDatum DATE"),
                                 QStringLiteral("BN2 VARCHAR(255)"),
                                 QStringLiteral("RN2 VARCHAR(255)"),
                                 QStringLiteral("BN VARCHAR(255)"),
                                 QStringLiteral("RN VARCHAR(255)"),
                                 QStringLiteral("AR3_Datum DATETIME"),
                                 QStringLiteral("Rezeptwert DECIMAL(20,2)"),
                                 QStringLiteral("Final INT")};
    // Every column between the key and the mark of a final billing is copied as it stands.
    QStringList assignments;
    // Starts after the two key columns and stops before Final, which is no column to copy: indices
    // 2 to 16 give 15 assignments. The name is the part before the first space, so "AR INT"
    // becomes r.AR=t.AR, and a column added in between is copied without further changes.
    for (qsizetype i = 2; i + 1 < columns.size(); ++i) {
        const QString name = columns[i].section(QLatin1Char(' '), 0, 0);
        assignments << QStringLiteral("r.") + name + QStringLiteral("=t.") + name;
    }
    // istFertig is only ever raised here: a final billing sets it to 1, any other keeps the stored
    // value, so a prescription finished in another way stays finished.
    return QStringLiteral("UPDATE tab_rezepte r JOIN ") + SqlJsonRows(rows, columns) +
           QStringLiteral(" t ON t.Rezept_ID=r.Rezept_ID AND t.StandortID=r.StandortID SET ") +
           assignments.join(QLatin1Char(',')) + QStringLiteral(",r.istFertig=IF(t.Final=1,1,r.istFertig)");
}
