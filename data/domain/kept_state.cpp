/*
 * Reports where kept values have drifted from the rows they come from, and sets them right again.
 * The SQL does the comparing and returns only rows with a difference; the helpers here pick out
 * the columns concerned and turn them into text for one sorted list. Listing and repair are
 * separate calls, and only RepairKeptState writes.
 */
#include "data/domain/kept_state.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/domain/billing_state.h"
#include "data/domain/kept_state_sql.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"

namespace {

// Names NULL explicitly, so that a missing value differs from 0 or an empty text both in the
// comparison and in the message.
QString KeptValueText(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

QString MonthText(const QVariant& monat)
{
    return QStringLiteral(" (") + monat.toDate().toString(QStringLiteral("yyyy-MM")) + u')';
}

// Rows of record, location, the month where `withMonth`, then a kept and a derived value per column.
void CollectDifferences(const SqlRows& rows, const QStringList& columns, bool withMonth,
                        std::vector<KeptDifference>& differences)
{
    // Values come in pairs behind the key columns: with a month the first column is at 3 and 4,
    // the second at 5 and 6; without one they start at 2. The names must be in the order of the
    // SELECT.
    const int first = withMonth ? 3 : 2;
    for (const QVariantList& row : rows.rows) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString kept = KeptValueText(row.value(first + 2 * i));
            const QString derived = KeptValueText(row.value(first + 1 + 2 * i));
            // One differing column brings in the whole row, so the equal ones are dropped here.
            if (kept != derived)
                differences.push_back({row.value(0).toString(), row.value(1).toInt(),
                                       withMonth ? columns.at(i) + MonthText(row.value(2)) : columns.at(i), kept,
                                       derived});
        }
    }
}

// The first day whose count differs names the month.
void CollectMonthDifferences(const SqlRows& rows, std::vector<KeptDifference>& differences)
{
    for (const QVariantList& row : rows.rows) {
        for (int day = 1; day <= kVisitMonthDays; ++day) {
            // The pairs start behind record, location and month: day 1 is at 3 and 4, day 12 at 25
            // and 26.
            const QString kept = KeptValueText(row.value(1 + 2 * day));
            const QString counted = KeptValueText(row.value(2 + 2 * day));
            if (kept == counted)
                continue;
            differences.push_back({row.value(0).toString(), row.value(1).toInt(),
                                   VisitMonthDayColumn(day) + MonthText(row.value(2)), kept, counted});
            // The counts run on through the month, so without this a visit missing on day 12 would
            // be reported again for the days after it.
            break;
        }
    }
}

} // namespace

QString KeptDifference::text() const
{
    return QStringLiteral("%1 (Standort %2) %3: gespeichert %4, aus den Zeilen %5")
        .arg(record)
        .arg(standort)
        .arg(column, kept, derived);
}

std::vector<KeptDifference> KeptStateDifferences(DbConnection& db)
{
    std::vector<KeptDifference> differences;
    Transaction snapshot(db);
    // VisitSummaryColumns() also drives the loop that builds this SELECT, which keeps names and
    // values in step.
    CollectDifferences(db.select(SqlVisitSummaryDifferences()), VisitSummaryColumns(), false, differences);
    CollectDifferences(db.select(SqlBillingStateDifferences()), BillingStateColumns(), false, differences);
    CollectMonthDifferences(db.select(SqlVisitMonthDifferences()), differences);
    CollectDifferences(db.select(SqlVisitMonthPrescriptionDifferences()),
                       {QStringLiteral("Kunden_ID"), QStringLiteral("RehaKatNr"), QStringLiteral("RehaPosNr")}, true,
                       differences);
    snapshot.commit();
    // The differences arrive query by query; sorting brings those of one record together.
    std::sort(differences.begin(), differences.end(), [](const KeptDifference& a, const KeptDifference& b) {
        return std::tie(a.record, a.standort, a.column) < std::tie(b.record, b.standort, b.column);
    });
    return differences;
}

namespace {
// Expects a SELECT of visit number and location, in that order.
QStringList namedSignatures(DbConnection& db, const QString& sql)
{
    QStringList signatures;
    for (const QVariantList& row : db.select(sql).rows)
        signatures << QStringLiteral("%1 (Standort %2)").arg(row.value(0).toString()).arg(row.value(1).toInt());
    return signatures;
}
} // namespace

QStringList SignaturesWithoutVisit(DbConnection& db)
{
    // Uses the same condition as the repair's DELETE, so the list shows what RepairKeptState would
    // remove.
    return namedSignatures(db, SqlSignaturesWithoutVisit());
}

QStringList SignaturesBeforeTheirVisit(DbConnection& db)
{
    // Lists only signatures whose visit exists; the others appear in SignaturesWithoutVisit.
    return namedSignatures(db, SqlSignaturesBeforeTheirVisit());
}

void RepairKeptState(DbConnection& db)
{
    Transaction transaction(db);
    // The order matters: the month table is emptied before it is filled, and its prescription
    // columns are set last. The commit is reached only after every statement has run.
    for (const QString& sql : SqlRepairKeptState())
        db.execute(sql);
    transaction.commit();
}
