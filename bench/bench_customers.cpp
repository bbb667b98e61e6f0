// The customer area on a big provider: 100,000 customers at five locations with 200,000
// contacts. Measures the customer list (a letter tab, the free-text search by a name part and by
// a telephone part), the duplicate check of a new customer and opening a card.
// Needs the server of scripts/db-server (see docs/performance.md).
#include <QAction>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "components/panels/tabs_control.h"
#include "customers/card/customer_card.h"
#include "customers/duplicates/duplicates_sql.h"
#include "customers/list/customer_list.h"
#include "data/core/db_connection.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/session/session_context.h"
#include "support/bench_main.h"
#include "support/own_database.h"
#include "support/plain_query.h"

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
    auto db = OpenOwnBenchDatabase(Database, S_("tab_kunden"));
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
        SqlDuplicateCandidates({S_("Mname4"), S_("Vorname4"), S_("A100000004"), S_("1000001"), QDate(1950, 1, 5)})
            .join(S_("\r\n"));
    Floor floor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_db->select(sql));
        floor.measure([&sql] { ReadEveryValue(*g_db, sql); });
    }
}
BENCHMARK(BM_DuplicateCheck)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening a stored card as the main window does: the frame is made and loads the customer, its
// counters, its place and its contacts.
void BM_OpenCard(benchmark::State& state)
{
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([] {
            TFRAME_Kundenstammdaten_ZorvDevCtrl card;
            card.AfterConstruction();
            benchmark::DoNotOptimize(card.LoadKunde(S_("KN00012345")));
        });
    }
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_OpenCard)->Unit(benchmark::kMillisecond)->Iterations(20);

// The customer list at location 3 (20,000 customers, 40,000 contacts), shown at 1200 x 800:
// what the user waits for after a letter or Enter, including the first paint. Its floor is the same
// statements alone.
class ListBench {
public:
    explicit ListBench(benchmark::State& state) : floor(state)
    {
        list.AfterConstruction();
        list.resize(1200, 800);
        list.show();
    }
    // One round of the user's action and the first paint, then its statements alone.
    void measure(const std::function<void()>& action)
    {
        floor.run([this, &action] {
            action();
            list.grab();
        });
    }
    void record(benchmark::State& state)
    {
        state.counters["rows"] = list.ADOQuery_Kunden().recordCount();
        state.counters["statements"] = floor.statements();
    }
    TFRAME_Kundenuebersicht list;
    StatementFloor floor;
};

// A letter tab: "M" and "N" in turn (some 690 active customers each).
void BM_ListLetterTab(benchmark::State& state)
{
    ListBench bench(state);
    TZorvDevTabsControl* tabs = bench.list.FilterTabSet()->FilterTabSet();
    int letter = 12;
    for (auto _ : state) {
        bench.measure([tabs, letter] { tabs->SetTabIndex(letter); });
        letter = letter == 12 ? 13 : 12;
    }
    bench.record(state);
}
BENCHMARK(BM_ListLetterTab)->Unit(benchmark::kMillisecond)->Iterations(20);

// The free-text search: the text in names, address, number and contacts, one statement.
void BM_ListSearch(benchmark::State& state, const char* text)
{
    ListBench bench(state);
    bench.list.Edit_Suchen()->setText(S_(text));
    for (auto _ : state)
        bench.measure([&bench] { bench.list.Action_Search()->trigger(); });
    bench.record(state);
}
BENCHMARK_CAPTURE(BM_ListSearch, name_part, "name4712")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_ListSearch, telephone_part, "004712")->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<DbConnection> db;
    std::unique_ptr<TDM_GlobalLookup> lookup;
    return RunBenchmarks(
        argc, argv,
        [&db, &lookup] {
            db = setUpDatabase();
            g_db = db.get();
            DbConnection::setMain(g_db);
            // What the login loads for the lists' lookups.
            lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
            (void)lookup->LoadOrte();
            (void)lookup->LoadAnreden();
            SetSessionSource([] { return SessionContext{g_db, 3, 1, nullptr}; });
        },
        [&db, &lookup] {
            SetSessionSource({});
            lookup.reset();
            DbConnection::setMain(nullptr);
            db.reset();
        });
}
