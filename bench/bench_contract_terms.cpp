// The daily contract checks of the first login of a day on 15,000 contracts with run-time rows,
// 300 of which the term rules change (100 pauses begin, 100 notice deadlines prolong, 100 ends
// pass) and 3,000 bound to a prescription, 50 of them cancelled. Needs the server of
// scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>

#include "contracts/terms/laufzeit_checks.h"
#include "data/core/db_connection.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/server_clock.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_contract_terms");
constexpr int Version = 1;
constexpr int Contracts = 15000;
constexpr int Bound = 3000;
const QDate CheckDay(2026, 6, 10);

DbConnection* g_db = nullptr;

// Contracts VG00000001 to VG00015000 at five locations, running 2024 to 2027 with run-time row 1;
// every fifth prolongs itself yearly with a month's notice. The last 3,000 end with their
// functional-training prescription (20 visits each).
void Fill(DbConnection& db)
{
    const QString id = QStringLiteral("CONCAT('%1', LPAD(seq, 8, '0'))");
    const QString location = QStringLiteral("(MOD(seq, 5) + 1)");
    db.execute(QStringLiteral("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, GueltigAb, GueltigBis, "
                              "EndetMitVO, Verordnung_ID) SELECT %1, %2, %3, '2024-01-01', '2027-12-31', "
                              "IF(seq > %4, 1, 0), IF(seq > %4, %5, NULL) FROM seq_1_to_%6")
                   .arg(id.arg(QStringLiteral("VG")), location, id.arg(QStringLiteral("KN")))
                   .arg(Contracts - Bound)
                   .arg(id.arg(QStringLiteral("FR")))
                   .arg(Contracts));
    db.execute(QStringLiteral("INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, "
                              "LaufzeitStatus, VertragGueltigAb, VertragGueltigBis, KuendigungIntervall, "
                              "VerlaengerungIntervall, Erfass_Datum) SELECT Rezept_ID, StandortID, 1, '0', GueltigAb, "
                              "GueltigBis, IF(MOD(CAST(RIGHT(Rezept_ID, 8) AS UNSIGNED), 5) = 0, '0012', NULL), "
                              "IF(MOD(CAST(RIGHT(Rezept_ID, 8) AS UNSIGNED), 5) = 0, '0013', NULL), GueltigAb "
                              "FROM tab_vertraege"));
    db.execute(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, GueltigAb, "
                              "GueltigBis, Anzahl) SELECT Verordnung_ID, StandortID, Kunden_ID, 2, '2026-01-01', "
                              "'2026-12-31', 40 FROM tab_vertraege WHERE Verordnung_ID IS NOT NULL"));
    db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) "
                              "SELECT CONCAT('BV', LPAD((CAST(RIGHT(r.Rezept_ID, 8) AS UNSIGNED) - %1 - 1) * 20 + "
                              "k.seq, 8, '0')), r.StandortID, r.Rezept_ID, '2026-01-05' + INTERVAL k.seq * 7 DAY, 2 "
                              "FROM tab_rezepte r CROSS JOIN seq_1_to_20 k")
                   .arg(Contracts - Bound));
}

// The 300 contracts and 50 prescriptions the day's checks change, as they stood before.
void PrepareDay(DbConnection& db)
{
    const QString first = QStringLiteral("Vertrag_ID BETWEEN 'VG00001001' AND 'VG00001300'");
    db.execute(QStringLiteral("DELETE FROM tab_vertraege_laufzeit WHERE Laufzeit_ID > 1 AND ") + first);
    db.execute(QStringLiteral(
                   "UPDATE tab_vertraege_laufzeit SET LaufzeitStatus = '0', PauseBeginn = IF(Vertrag_ID <= "
                   "'VG00001100', '2026-06-10', NULL), PauseEnde = IF(Vertrag_ID <= 'VG00001100', '2026-06-30', "
                   "NULL), KuendigungIntervall = IF(Vertrag_ID BETWEEN 'VG00001101' AND 'VG00001200', '0012', NULL), "
                   "VerlaengerungIntervall = IF(Vertrag_ID BETWEEN 'VG00001101' AND 'VG00001200', '0013', NULL), "
                   "VertragGueltigBis = CASE WHEN Vertrag_ID <= 'VG00001100' THEN '2027-12-31' WHEN Vertrag_ID <= "
                   "'VG00001200' THEN '2026-06-30' ELSE '2026-06-09' END WHERE ") +
               first);
    db.execute(QStringLiteral("UPDATE tab_vertraege v JOIN tab_vertraege_laufzeit l ON l.Vertrag_ID = v.Rezept_ID "
                              "AND l.Standort_ID = v.StandortID AND l.Laufzeit_ID = 1 SET v.istFertig = 0, "
                              "v.FertigDatum = NULL, v.GueltigBis = l.VertragGueltigBis WHERE v.Rezept_ID BETWEEN "
                              "'VG00001001' AND 'VG00001300'"));
    db.execute(QStringLiteral("UPDATE tab_rezepte SET AbgebrochenAm = IF(Rezept_ID <= 'FR00012050', '2026-06-05', "
                              "NULL)"));
    db.execute(QStringLiteral("UPDATE tab_vertraege v JOIN tab_vertraege_laufzeit l ON l.Vertrag_ID = v.Rezept_ID "
                              "AND l.Standort_ID = v.StandortID AND l.Laufzeit_ID = 1 SET v.istFertig = 0, "
                              "v.FertigDatum = NULL, v.GueltigBis = '2027-12-31', l.VertragGueltigBis = '2027-12-31', "
                              "l.LaufzeitStatus = '0' WHERE v.Verordnung_ID IS NOT NULL"));
}

void BM_DailyContractChecks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareDay(*g_db);
        state.ResumeTiming();
        const qint64 before = DbConnection::statementCount();
        const int unberuehrt = static_cast<int>(CheckVertraegeEndetMitVO(*g_db, {}).size());
        const bool ok = CheckVertraegeLaufzeit(*g_db, {});
        state.counters["statements"] = static_cast<double>(DbConnection::statementCount() - before);
        state.PauseTiming();
        const int changed =
            g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM tab_vertraege_laufzeit WHERE Laufzeit_ID = 2")).toInt();
        const int ended =
            g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM tab_vertraege WHERE istFertig = 1")).toInt();
        state.counters["changed"] = changed;
        state.counters["ended"] = ended;
        if (!ok || unberuehrt != 0 || changed != 300 || ended != 150)
            state.SkipWithError("the checks did not change what they should");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DailyContractChecks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnDatabase(argc, argv, Database, Version, Fill, [](DbConnection* db) {
        if (db)
            SetServerClock(*db, QDateTime(CheckDay, QTime(7, 30)));
        g_db = db;
    });
}
