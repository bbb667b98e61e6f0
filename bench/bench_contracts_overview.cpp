// The contracts overview and the controlling's prescription turnover on a big provider: 15,000
// contracts at five locations (one customer each, two services, twelve monthly invoices of which
// 1,500 requested or reminded, every tenth contract ended), 30,000 contacts, and 40,000
// prescriptions with 20 visits each over a year (800,000 visits). Measures every mode of the
// overview over a month with "alle Standorte" for a supervisor, the details of one row, and the
// turnover of one month. Needs the server of scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>

#include "contracts/controlling/controlling_sql.h"
#include "contracts/overview/vertraege_sql.h"
#include "data/core/db_connection.h"
#include "support/bench_database.h"
#include "support/bench_main.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_contracts_overview");
constexpr int Version = 1;
const QDate Von(2025, 6, 1);
const QDate Bis(2025, 6, 30);

DbConnection* g_db = nullptr;

void Fill(DbConnection& db)
{
    const QString id = QStringLiteral("CONCAT('%1', LPAD(seq, 8, '0'))");
    const QString location = QStringLiteral("(MOD(seq, 5) + 1)");
    db.execute(QStringLiteral("INSERT INTO tab_mitarbeiter (Mitarbeiter_ID, Name_1, Name_2) SELECT %1, "
                              "CONCAT('Vorname', seq), CONCAT('Nachname', seq) FROM seq_1_to_20")
                   .arg(id.arg(QStringLiteral("MA"))));
    db.execute(QStringLiteral("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname) SELECT %1, CONCAT('Modell ', seq) "
                              "FROM seq_1_to_10")
                   .arg(id.arg(QStringLiteral("VM"))));
    db.execute(
        QStringLiteral("INSERT INTO tab_vertrag_dienstleistungen (Dienstleistung_ID, Bezeichnung) SELECT 100 + seq, "
                       "ELT(seq, 'Geräte', 'Kurse', 'Sauna', 'Bad') FROM seq_1_to_4"));
    db.execute(QStringLiteral("INSERT INTO tab_kunden (Kunden_ID, StandortID, Name_1, Name_2) SELECT %1, %2, "
                              "CONCAT('Vorname', seq), CONCAT(ELT(1 + MOD(seq, 6), 'Müller', 'Schäfer', 'Becker', "
                              "'Groß', 'Weiß', 'Köhler'), seq) FROM seq_1_to_55000")
                   .arg(id.arg(QStringLiteral("KN")), location));
    db.execute(QStringLiteral("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Erfass_ID, "
                              "Vertragsabschluss, GueltigAb, GueltigBis, istFertig, FertigDatum) SELECT %1, %2, %3, "
                              "CONCAT('VM', LPAD(1 + MOD(seq, 10), 8, '0')), CONCAT('MA', LPAD(1 + MOD(seq, 20), 8, "
                              "'0')), '2024-01-01' + INTERVAL MOD(seq, 900) DAY, '2024-01-01' + INTERVAL MOD(seq, 900) "
                              "DAY, IF(MOD(seq, 3) = 0, '2024-01-01' + INTERVAL MOD(seq, 900) + 365 DAY, NULL), "
                              "IF(MOD(seq, 10) = 0, 1, 0), IF(MOD(seq, 10) = 0, '2024-06-01' + INTERVAL MOD(seq, 600) "
                              "DAY, NULL) FROM seq_1_to_15000")
                   .arg(id.arg(QStringLiteral("VG")), location, id.arg(QStringLiteral("KN"))));
    db.execute(QStringLiteral("INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, "
                              "LaufzeitStatus, VertragGueltigAb, VertragGueltigBis, VerlaengerungIntervall, "
                              "Erfass_Datum) SELECT Rezept_ID, StandortID, 1, '0', GueltigAb, GueltigBis, "
                              "IF(GueltigBis IS NULL, NULL, '0013'), GueltigAb FROM tab_vertraege"));
    db.execute(
        QStringLiteral("INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, "
                       "Dienstleistung_ID, GueltigAb, GueltigBis) SELECT v.Rezept_ID, v.StandortID, k.seq, 0, "
                       "101 + MOD(CAST(RIGHT(v.Rezept_ID, 8) AS UNSIGNED) + k.seq, 4), v.GueltigAb, v.GueltigBis "
                       "FROM tab_vertraege v CROSS JOIN seq_1_to_2 k"));
    db.execute(QStringLiteral("INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, "
                              "ZahlungsBetrag, Status) SELECT v.Rezept_ID, v.StandortID, LAST_DAY(v.GueltigAb + "
                              "INTERVAL k.seq MONTH), 39.90, IF(k.seq = 12 AND MOD(CAST(RIGHT(v.Rezept_ID, 8) AS "
                              "UNSIGNED), 10) = 1, 2 + MOD(CAST(RIGHT(v.Rezept_ID, 8) AS UNSIGNED), 2), 4) FROM "
                              "tab_vertraege v CROSS JOIN seq_1_to_12 k"));
    db.execute(QStringLiteral("INSERT INTO tab_kontakte (Kontakt_ID, StandortID, KAM_ID, Kontaktart_ID, Kontakt) "
                              "SELECT CONCAT('KO', LPAD(k.seq * 20000 + CAST(RIGHT(v.Kunden_ID, 8) AS UNSIGNED), 8, "
                              "'0')), v.StandortID, v.Kunden_ID, k.seq, CONCAT('0170 ', v.Kunden_ID) FROM "
                              "tab_vertraege v CROSS JOIN seq_1_to_2 k"));
    // 40,000 prescriptions of customers 15,001 on, at two fee positions whose fee changes in May.
    db.execute(QStringLiteral("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, WertInCent) VALUES "
                              "(90, 1, '2024-01-01', 1200), (90, 1, '2025-05-01', 1250), (90, 2, '2024-01-01', 2100), "
                              "(90, 2, '2025-05-01', 2200)"));
    db.execute(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, GueltigAb, "
                              "GueltigBis, Anzahl, RehaKatNr, RehaPosNr) SELECT %1, %2, CONCAT('KN', LPAD(15000 + "
                              "seq, 8, '0')), 1, '2025-01-01', '2025-12-31', 20, 90, 1 + MOD(seq, 2) FROM "
                              "seq_1_to_40000")
                   .arg(id.arg(QStringLiteral("RR")), location));
    db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) "
                              "SELECT CONCAT('BV', LPAD((CAST(RIGHT(r.Rezept_ID, 8) AS UNSIGNED) - 1) * 20 + k.seq, 8, "
                              "'0')), r.StandortID, r.Rezept_ID, '2025-01-02' + INTERVAL MOD(CAST(RIGHT(r.Rezept_ID, "
                              "8) AS UNSIGNED), 7) + k.seq * 17 DAY + INTERVAL 10 HOUR, 1 FROM tab_rezepte r CROSS "
                              "JOIN seq_1_to_20 k"));
}

void BM_OverviewMode(benchmark::State& state)
{
    VertraegeAuswahl auswahl;
    auswahl.modus = static_cast<VertraegeModus>(state.range(0));
    auswahl.supervisor = true;
    auswahl.von = Von;
    auswahl.bis = Bis;
    const QString sql = VertraegeSql(auswahl);
    for (auto _ : state) {
        const SqlRows rows = g_db->select(sql);
        state.counters["rows"] = static_cast<double>(rows.rows.size());
    }
    state.SetLabel(VertraegeModusText(auswahl.modus).toStdString());
}
BENCHMARK(BM_OverviewMode)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OverviewDetails(benchmark::State& state)
{
    const QString sql = VertragDetailsSql(QStringLiteral("KN00007001"), 2);
    for (auto _ : state) {
        if (g_db->select(sql).rows.size() != 1)
            state.SkipWithError("no details");
    }
}
BENCHMARK(BM_OverviewDetails)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ControllingTurnoverOfAMonth(benchmark::State& state)
{
    const QString sql = ControllingSql(ControllingAbfrage::Umsaetze, Von, Bis);
    for (auto _ : state) {
        const SqlRows rows = g_db->select(sql);
        state.counters["rows"] = static_cast<double>(rows.rows.size());
    }
}
BENCHMARK(BM_ControllingTurnoverOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnDatabase(argc, argv, Database, Version, Fill, [](DbConnection* db) { g_db = db; });
}
