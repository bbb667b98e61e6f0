#include <QStringList>

#include <cstdio>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/domain/kept_state.h"
#include "support/large_provider.h"
#include "support/test_database.h"

namespace {

// What the benchmarks of this process found on the provider, taken before the first of them.
QString g_database;
QStringList g_found;

// The shared rows a benchmark may change for its run and must give back: the global values, the
// record locks and the number of visits and of billing stages by kind.
QStringList SharedRows(DbConnection& db)
{
    QStringList rows;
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
    if (!g_database.isEmpty())
        return;
    DbConnection db(QStringLiteral("bench_provider_check"));
    db.open(TestServerParams(database));
    CheckKeptValues(db, "vor den Benchmarks");
    g_found = SharedRows(db);
    g_database = database;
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
