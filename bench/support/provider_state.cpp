/*
 * Detects changes that benchmarks leave behind in the shared provider database. A snapshot of text
 * lines (table checksums, global values, record locks, counts) is taken once per process and
 * compared with a second one at the end; each time the kept values are checked against their rows
 * first. The snapshot and its database name live in two globals. The other functions let a
 * benchmark take back its own changes to global values and month rows, so that the comparison does
 * not report them.
 */
#include <QStringList>

#include <cstdio>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/kept_state.h"
#include "data/domain/visit_months.h"
#include "support/large_provider.h"
#include "support/test_database.h"

namespace {

// What the benchmarks of this process found on the provider, taken before the first of them.
QString g_database;
// The lines of SharedRows() at the start, compared as plain text with those at the end.
QStringList g_found;

// Every month row of the visits that counts a visit: one that counts none any more says what no
// row says.
QString CountingMonthRows()
{
    // The negation is around the whole chain: a row with 0 on all days but one still counts, and
    // only a row with 0 on every day drops out.
    QStringList zero;
    for (int day = 1; day <= kVisitMonthDays; ++day)
        zero << VisitMonthDayColumn(day) + QStringLiteral("=0");
    return QStringLiteral("NOT (") + zero.join(QStringLiteral(" AND ")) + u')';
}

// Every value of every table, as a checksum per table: the month rows of the visits without those
// that count nothing, the others through CHECKSUM TABLE.
QStringList TableChecksums(DbConnection& db)
{
    const QString months = QStringLiteral("tab_besuchsverlauf_monate");
    QStringList tables;
    for (const QVariantList& row :
         db.select(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                  "AND TABLE_TYPE='BASE TABLE' ORDER BY TABLE_NAME"))
             .rows) {
        // CHECKSUM TABLE covers whole tables and cannot leave out rows, so the month table gets
        // its own sum below.
        if (row.value(0).toString() != months)
            tables << u'`' + row.value(0).toString() + u'`';
    }
    QStringList sums;
    // The server answers the name as database.table; the part after the last dot is the table.
    for (const QVariantList& row : db.select(QStringLiteral("CHECKSUM TABLE ") + tables.join(u',')).rows)
        sums << QStringLiteral("Prüfsumme %1 %2")
                    .arg(row.value(0).toString().section(u'.', -1), row.value(1).toString());
    // CONCAT_WS skips NULL arguments, so without the "-" a value in one column and NULL in the
    // next would read the same as the reverse.
    QStringList columns{QStringLiteral("RKV_ID"),
                        QStringLiteral("StandortID"),
                        QStringLiteral("Monat"),
                        QStringLiteral("IFNULL(Kunden_ID,'-')"),
                        QStringLiteral("IFNULL(RehaKatNr,'-')"),
                        QStringLiteral("IFNULL(RehaPosNr,'-')")};
    for (int day = 1; day <= kVisitMonthDays; ++day)
        columns << VisitMonthDayColumn(day);
    // Adding up the CRC of each row makes the result independent of the order the rows are read
    // in. SUM over no rows is NULL and would turn the whole CONCAT into NULL, hence the 0.
    sums << db.scalar(
                  QStringLiteral("SELECT CONCAT('Prüfsumme %1 ',COUNT(*),' ',IFNULL(SUM(CRC32(CONCAT_WS('|',%2))),0)) "
                                 "FROM %1 WHERE %3")
                      .arg(months, columns.join(u','), CountingMonthRows()))
                .toString();
    return sums;
}

// The shared rows a benchmark may change for its run and must give back: the global values, the
// record locks, the number of visits and of billing stages by kind, and a checksum of every table.
QStringList SharedRows(DbConnection& db)
{
    QStringList rows = TableChecksums(db);
    // A differing checksum names just the table; these lines show which value, lock or count
    // differs.
    for (const QString& sql :
         {QStringLiteral("SELECT CONCAT('systab_global_values ',name,'=',IFNULL(value,'NULL')) FROM "
                         "systab_global_values"),
          QStringLiteral("SELECT CONCAT('systab_sperrtabelle ',Benutzer_ID,' ',Tabellennamen,' ',ID_in_Tabellen,' ',"
                         "StandortID) FROM systab_sperrtabelle"),
          QStringLiteral("SELECT CONCAT('tab_besuchsverlauf ',COUNT(*)) FROM tab_besuchsverlauf"),
          QStringLiteral("SELECT CONCAT('tab_rezepte_ar ',Stufe,' ',COUNT(*)) FROM tab_rezepte_ar GROUP BY Stufe")}) {
        for (const QVariantList& row : db.select(sql).rows)
            rows << row.value(0).toString();
    }
    rows.sort();
    return rows;
}

// Throws with every kept value of the provider that differs from its rows.
void CheckKeptValues(DbConnection& db, const char* when)
{
    const std::vector<KeptDifference> differences = KeptStateDifferences(db);
    if (differences.empty())
        return;
    QStringList lines;
    for (const KeptDifference& difference : differences)
        lines << difference.text();
    // Keeps the message readable but still gives the full number: 25 differences become 20 lines
    // and "... (25 in all)".
    if (lines.size() > 20)
        lines = lines.mid(0, 20) << QStringLiteral("... (%1 in all)").arg(differences.size());
    throw DataError(QStringLiteral("Gespeicherte Werte des großen Anbieters weichen %1 ab (movanta-admin check "
                                   "--repair stellt sie wieder her):\n")
                        .arg(QLatin1String(when)) +
                    lines.join(u'\n'));
}

} // namespace

namespace LargeProvider {

void TakeStateBeforeBenchmarks(const QString& database)
{
    // The first call of the process decides: a later one returns at once, whatever database it
    // names, so the snapshot is not replaced by one taken after benchmarks have run.
    if (!g_database.isEmpty())
        return;
    DbConnection db(QStringLiteral("bench_provider_check"));
    db.open(TestServerParams(database));
    CheckKeptValues(db, "vor den Benchmarks");
    g_found = SharedRows(db);
    // Set last, because a non-empty name means that the snapshot exists. If a check above throws,
    // the state stays untaken and the check at the end does nothing.
    g_database = database;
}

FoundGlobalValues::FoundGlobalValues(DbConnection& db, const QStringList& names) : m_names(names)
{
    for (const QString& name : names) {
        // A name can have a row for each of several locations, so each value is kept with its
        // location.
        for (const QVariantList& row :
             db.select(QStringLiteral("SELECT Standort_ID, value FROM systab_global_values WHERE name=?"), {name}).rows)
            m_found.emplace_back(name, row.value(0).toInt(), row.value(1));
    }
}

void FoundGlobalValues::putBack(DbConnection& db) const
{
    for (const QString& name : m_names) {
        // The -1 keeps the IN list from being empty, which would be a syntax error. With rows
        // found at locations 1 and 2 the delete spares -1, 1 and 2; with none found it spares only
        // -1.
        QStringList kept{QStringLiteral("-1")};
        for (const auto& [found, standort, value] : m_found) {
            if (found != name)
                continue;
            db.execute(QStringLiteral("UPDATE systab_global_values SET value=? WHERE name=? AND Standort_ID=?"),
                       {value, name, standort});
            kept << QString::number(standort);
        }
        db.execute(QStringLiteral("DELETE FROM systab_global_values WHERE name=? AND Standort_ID NOT IN(") +
                       kept.join(u',') + u')',
                   {name});
    }
}

void DropEmptyVisitMonths(DbConnection& db, const QStringList& records)
{
    // Without records the statement would end up with an empty IN list, which the server rejects.
    if (records.isEmpty())
        return;
    QStringList marks;
    QVariantList binds;
    for (const QString& record : records) {
        marks << QStringLiteral("?");
        binds << record;
    }
    // The condition for counting rows begins with NOT itself; the second NOT in front cancels it
    // and leaves the rows whose days are all 0.
    db.execute(QStringLiteral("DELETE FROM tab_besuchsverlauf_monate WHERE RKV_ID IN(") + marks.join(u',') +
                   QStringLiteral(") AND NOT ") + CountingMonthRows(),
               binds);
}

bool StateTakenOf(const QString& database)
{
    return !g_database.isEmpty() && g_database == database;
}

void CheckStateAfterBenchmarks()
{
    if (g_database.isEmpty())
        return;
    DbConnection db(QStringLiteral("bench_provider_check"));
    db.open(TestServerParams(g_database));
    CheckKeptValues(db, "nach den Benchmarks");
    const QStringList left = SharedRows(db);
    QStringList changed;
    // A changed value shows up twice, with its old line under "vorher" and its new one under
    // "nachher"; an added or removed line shows up once.
    for (const QString& row : g_found) {
        if (!left.contains(row))
            changed << QStringLiteral("vorher: ") + row;
    }
    for (const QString& row : left) {
        if (!g_found.contains(row))
            changed << QStringLiteral("nachher: ") + row;
    }
    if (!changed.isEmpty())
        throw DataError(QStringLiteral("Die Benchmarks haben den großen Anbieter verändert:\n") + changed.join(u'\n'));
}

} // namespace LargeProvider
