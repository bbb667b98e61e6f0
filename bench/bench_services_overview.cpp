// The services overview on a big location: 20,000 active customers (and 2,000 inactive ones) with
// 30,000 listed services (18,000 open prescriptions, 12,000 running or paused contracts; 2,000
// finished prescriptions and 1,000 ended contracts besides), 60,000
// contacts and 200,000 visits. Measures the list (statement, rows, letter salutation, the grouping
// order and the bands) and the details of a row change. Needs the server of scripts/db-server
// (see docs/performance.md).
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "components/panels/chevron_panel.h"
#include "customers/overview/services_overview_frame.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/session/session_context.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/plain_query.h"
#include "support/test_database.h"

namespace {
const QString Database = QStringLiteral("movanta_bench_services");
constexpr int Version = 1;

QString S_(const char* text)
{
    return QString::fromUtf8(text);
}

void fillTables(DbConnection& db)
{
    db.execute(S_("INSERT INTO tab_orte (Ort_ID, PLZ, Ort) SELECT seq + 1, 10000 + seq * 37, "
                  "ELT(1 + seq MOD 8, 'Köln', 'Bonn', 'Düsseldorf', 'Münster', 'Aachen', 'Essen', 'Lüdenscheid', "
                  "'Gütersloh') FROM seq_0_to_499"));
    // Surnames of a stem and an ending, many with umlauts; every eleventh customer inactive.
    db.execute(
        S_("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, "
           "Geburtsdatum) SELECT 1, CONCAT('KN', LPAD(seq + 1, 8, '0')), "
           "ELT(1 + seq MOD 12, 'Anna', 'Jürgen', 'Birgit', 'Klaus', 'Sören', 'Ute', 'Thomas', 'Özlem', 'Maria', "
           "'Hans-Peter', 'Gisela', 'Lukas'), "
           "CONCAT(ELT(1 + seq MOD 24, 'Arn', 'Äbi', 'Baum', 'Berg', 'Blüm', 'Böhm', 'Brück', 'Busch', 'Dörr', "
           "'Eich', 'Feld', 'Förs', 'Fröh', 'Fuchs', 'Gärt', 'Gräf', 'Grün', 'Hahn', 'Häus', 'Heck', 'Höf', 'Holz', "
           "'Hüb', 'Jäg'), ELT(1 + (seq DIV 24) MOD 20, 'er', 'ler', 'ner', 'mann', 'müller', 'bach', 'berg', 'dorf', "
           "'feld', 'hardt', 'hausen', 'höfer', 'huber', 'inger', 'kämper', 'lein', 'maier', 'reiter', 'stein', "
           "'wald')), CONCAT('Hauptstraße ', 1 + seq MOD 150), 1 + seq MOD 500, IF(seq MOD 11 = 10, 0, 1), "
           "1 + seq MOD 2, '1940-01-01' + INTERVAL (seq MOD 20000) DAY FROM seq_0_to_21999"));
    db.execute(S_("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, VersichertenNr, "
                  "Gueltigkeit) SELECT CONCAT('KV', LPAD(seq + 1, 8, '0')), 1, CONCAT('KN', LPAD(seq + 1, 8, '0')), "
                  "'1000001', CONCAT('A', 100000000 + seq), CONCAT(LPAD(1 + seq MOD 12, 2, '0'), '28') "
                  "FROM seq_0_to_21999"));
    db.execute(S_("INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung) VALUES "
                  "(1, 1, 1, '260000011', 'Rehasport Mitte'), (2, 1, 2, '260000011', 'Funktionstraining Mitte')"));
    db.execute(S_("INSERT INTO tab_vertrag_dienstleister (Dienstleister_ID, Name_1, Name_2) VALUES "
                  "('DL00000001', 'Movanta', 'Gesundheitsstudio'), ('DL00000002', 'Aqua', 'Vital')"));
    db.execute(S_("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname, Dienstleister_ID) SELECT "
                  "CONCAT('VM', LPAD(seq + 1, 8, '0')), CONCAT('Modell ', seq + 1), "
                  "IF(seq MOD 2, 'DL00000002', 'DL00000001') FROM seq_0_to_9"));
    // Active customers are the ids whose number is not a multiple of eleven; the services go to
    // them in turn, 20,000 prescriptions (2,000 finished) and 13,000 contracts (1,000 ended).
    const QString activeId = S_("CONCAT('KN', LPAD((seq MOD 20000) + (seq MOD 20000) DIV 10 + 1, 8, '0'))");
    db.execute(S_("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, IK_lfd, KVK_ID, "
                  "Ausstellungsdatum, GueltigAb, GueltigBis, Anzahl, istFertig) SELECT "
                  "CONCAT(IF(seq MOD 3, 'RR', 'FR'), LPAD(seq + 1, 8, '0')), 1, ") +
               activeId +
               S_(", IF(seq MOD 3, 1, 2), IF(seq MOD 3, 1, 2), CONCAT('KV', LPAD((seq MOD 20000) + (seq MOD 20000) "
                  "DIV 10 + 1, 8, '0')), '2024-01-02', '2024-01-08' + INTERVAL (seq MOD 300) DAY, "
                  "'2025-07-01' + INTERVAL (seq MOD 300) DAY, IF(seq MOD 3, 50, 30), IF(seq MOD 10 = 9, 1, 0) "
                  "FROM seq_0_to_19999"));
    db.execute(S_("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Dienstleister_ID, GueltigAb, "
                  "istFertig) SELECT CONCAT('VG', LPAD(seq + 1, 8, '0')), 1, ") +
               S_("CONCAT('KN', LPAD(((seq * 7) MOD 20000) + ((seq * 7) MOD 20000) DIV 10 + 1, 8, '0'))") +
               S_(", CONCAT('VM', LPAD(1 + seq MOD 10, 8, '0')), IF(seq MOD 10 MOD 2, 'DL00000002', 'DL00000001'), "
                  "'2024-02-01' + INTERVAL (seq MOD 400) DAY, CASE seq MOD 13 WHEN 0 THEN 2 WHEN 12 THEN 1 ELSE 0 "
                  "END FROM seq_0_to_12999"));
    db.execute(S_("INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt, Bemerkungen, "
                  "istPrivat) SELECT CONCAT('KO', LPAD(seq + 1, 8, '0')), 1, ") +
               S_("CONCAT('KN', LPAD((seq DIV 3) + (seq DIV 3) DIV 10 + 1, 8, '0'))") +
               S_(", 1 + seq MOD 3, IF(seq MOD 3 = 2, CONCAT('kunde', seq, '@example.org'), CONCAT('030 ', 1000000 + "
                  "seq)), IF(seq MOD 5 = 0, 'abends', ''), seq MOD 2 FROM seq_0_to_59999"));
    db.execute(S_("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) SELECT "
                  "CONCAT('BV', LPAD(seq + 1, 8, '0')), 1, CONCAT(IF((seq MOD 20000) MOD 3, 'RR', 'FR'), "
                  "LPAD((seq MOD 20000) + 1, 8, '0')), '2024-01-08 10:00:00' + INTERVAL (seq DIV 20000) WEEK, "
                  "IF(seq MOD 17 = 0, 1, 2) FROM seq_0_to_199999"));
}

std::unique_ptr<DbConnection> setUpDatabase()
{
    EnsureBenchDatabase(Database, Version, fillTables);
    auto db = std::make_unique<DbConnection>(S_("bench_main"));
    db->open(TestServerParams(Database));
    DbConnection::setMain(db.get());
    return db;
}

// The overview as the user opens it, on every letter or on "A".
struct Overview {
    explicit Overview(int tab)
    {
        frame.resize(1200, 800);
        frame.AfterConstruction();
        frame.FilterTabSet()->SetTabIndex(tab);
        frame.LoadList();
    }
    TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl frame;
};

// Search, refresh or a filter: the statement, the rows with their letter salutation, the grouping
// order, the bands and the count. The floor is the statement alone, every value read.
void BM_OverviewLoadAndBand(benchmark::State& state, int tab)
{
    Overview overview(tab);
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&overview] { overview.frame.LoadList(); });
    state.counters["rows"] = overview.frame.ADOQuery_Liste().recordCount();
    state.counters["bands"] = static_cast<double>(overview.frame.BandCustomers().size());
}

// A row change with the details expanded: the details statement and the texts; the floor is the
// details statement alone.
void BM_RowChangeDetails(benchmark::State& state)
{
    Overview overview(26);
    overview.frame.ZorvDevChevronPanel_Kundendetails()->SetExpanded(true);
    QCoreApplication::sendPostedEvents();
    Dataset& list = overview.frame.ADOQuery_Liste();
    list.setRecNo(list.recordCount() / 2);
    int step = 1;
    StatementFloor floor(state);
    for (auto _ : state) {
        if (list.recNo() >= list.recordCount() - 1 || list.recNo() <= 1)
            step = -step;
        floor.run([&list, step] { list.moveBy(step); });
    }
    state.counters["details"] = overview.frame.ADOQuery_Details().recordCount();
}

BENCHMARK_CAPTURE(BM_OverviewLoadAndBand, all_letters, 26)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_OverviewLoadAndBand, letter_A, 0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RowChangeDetails)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<DbConnection> db;
    return RunBenchmarks(
        argc, argv,
        [&db] {
            db = setUpDatabase();
            SetSessionSource([&db] {
                SessionContext context;
                context.db = db.get();
                context.standort = 1;
                return context;
            });
        },
        [] {
            SetSessionSource({});
            DbConnection::setMain(nullptr);
        });
}
