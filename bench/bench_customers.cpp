// The customer area on a big provider: 100,000 customers at five locations with 200,000
// contacts. Measures the duplicate check of a new customer and the statements of opening a card.
// Needs the server of scripts/db-server (see docs/performance.md).
#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "customers/card/card_state.h"
#include "customers/duplicates/duplicate_candidates.h"
#include "customers/kvk/kvk_rows.h"
#include "customers/record/customer_record.h"
#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "data/dataset/dataset.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {
constexpr int CustomerCount = 100000;
constexpr int ContactCount = 200000;
const QString Database = QStringLiteral("movanta_bench_customers");

QString S_(const char* text)
{
    return QString::fromUtf8(text);
}

std::unique_ptr<DbConnection> setUpDatabase()
{
    {
        DbConnection admin(S_("bench_admin"));
        admin.open(TestServerParams());
        admin.execute(S_("CREATE DATABASE IF NOT EXISTS ") + Database +
                      S_(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }
    auto db = std::make_unique<DbConnection>(S_("bench_main"));
    db->open(TestServerParams(Database));
    const bool hasSchema = db->scalar(S_("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                         "DATABASE() AND table_name = 'tab_kunden'"))
                               .toInt() == 1;
    if (!hasSchema)
        RunSqlScriptFile(*db, SourceDir() + S_("/db/schema.sql"));
    if (db->scalar(S_("SELECT COUNT(*) FROM tab_kunden")).toInt() != CustomerCount) {
        std::fprintf(stderr, "creating %d customers and %d contacts ...\n", CustomerCount, ContactCount);
        for (const char* table : {"tab_kunden", "tab_kunden_details", "tab_kontakte", "tab_kundendaten_kvk"})
            db->execute(S_("DELETE FROM ") + QLatin1String(table));
        // Surnames spread over the alphabet, five locations, every tenth customer inactive.
        db->execute(
            S_("INSERT INTO tab_kunden (Kunden_ID, StandortID, Name_1, Name_2, Geburtsdatum, IstAktiv, Ort_ID) "
               "SELECT CONCAT('KN', LPAD(seq DIV 5 + 1, 8, '0')), seq MOD 5 + 1, CONCAT('Vorname', seq MOD 997), "
               "CONCAT(CHAR(65 + seq MOD 26), 'name', seq), '1950-01-01' + INTERVAL (seq MOD 18000) DAY, "
               "IF(seq MOD 10 = 0, 0, 1), 1 FROM seq_0_to_99999"));
        db->execute(S_("INSERT INTO tab_kunden_details (Kunden_ID, StandortID) SELECT Kunden_ID, StandortID FROM "
                       "tab_kunden"));
        db->execute(S_("INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt) "
                       "SELECT CONCAT('KO', LPAD(seq DIV 5 + 1, 8, '0')), seq MOD 5 + 1, "
                       "CONCAT('KN', LPAD((seq DIV 2) DIV 5 + 1, 8, '0')), 1, CONCAT('030 ', 1000000 + seq) "
                       "FROM seq_0_to_199999"));
        db->execute(S_("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, VersichertenNr) "
                       "SELECT CONCAT('KV', LPAD(seq + 1, 8, '0')), StandortID, Kunden_ID, '1000001', "
                       "CONCAT('A', 100000000 + seq) FROM (SELECT ROW_NUMBER() OVER () seq, StandortID, Kunden_ID "
                       "FROM tab_kunden) c"));
        db->execute(S_("ANALYZE TABLE tab_kunden, tab_kontakte, tab_kundendaten_kvk"));
    }
    return db;
}

DbConnection* g_db = nullptr;

// A new customer with a card: the card rule and both name rules over every location.
void BM_DuplicateCheck(benchmark::State& state)
{
    const QString sql =
        DuplicateCandidatesSql({S_("Mname4"), S_("Vorname4"), S_("A100000004"), S_("1000001"), QDate(1950, 1, 5)})
            .join(S_("\r\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(g_db->select(sql));
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening a stored card: customer, counters, places of its postcode, card rows.
void BM_OpenCard(benchmark::State& state)
{
    qint64 statements = 0;
    for (auto _ : state) {
        const qint64 before = DbConnection::statementCount();
        Dataset kunde;
        DefineKundeFields(kunde);
        kunde.setConnection(g_db);
        kunde.setCommandText(KundeStammdatenSql(S_("KN00012345"), 3).join(S_("\r\n")));
        kunde.open();
        benchmark::DoNotOptimize(g_db->select(KundeCountersSql(S_("KN00012345"), 3).join(S_("\r\n"))));
        benchmark::DoNotOptimize(g_db->select(S_("SELECT Ort_ID,PLZ,Ort FROM tab_orte WHERE 1=1 AND Ort_ID = 1")));
        Dataset kvk;
        AddKvkCalcFields(kvk);
        kvk.setConnection(g_db);
        kvk.setCommandText(KvkRowsSql(S_("KN00012345"), 3, false).join(S_("\r\n")));
        kvk.open();
        statements = DbConnection::statementCount() - before;
    }
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_OpenCard)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<DbConnection> db;
    try {
        db = setUpDatabase();
        g_db = db.get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Keine Datenbank: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
