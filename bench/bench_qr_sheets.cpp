// The QR sheets of a billing run of 600 prescriptions (a fifth functional training), each billed
// for a month of eight visits after an earlier billing: the list, 600 documents with their
// visits, 600 codes and the 100 pages prepared for the preview. The floor is the statements of each
// iteration run alone. Needs the server of scripts/db-server (see docs/performance.md).
#include <benchmark/benchmark.h>

#include "billing/qr/qr_code_print_dialog.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/ado_components.h"
#include "reports/run/zorv_dev_report.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_qr_sheets");
constexpr int Version = 1;
constexpr int Codes = 600;
const QString RunTime = QStringLiteral("2026-03-03 10:00:00");

void Fill(DbConnection& db)
{
    const QString id = QStringLiteral("CONCAT('%1', LPAD(seq, 8, '0'))");
    InsertBenchBillingParties(db);
    db.execute(QStringLiteral("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, "
                              "WertInCent) VALUES (1, '604503', '2020-01-01', 'Rehasport', 750), (1, '704505', "
                              "'2020-01-01', 'Funktionstraining', 1540)"));
    db.execute(QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Geburtsdatum) SELECT 1, "
                              "%1, CONCAT('Vorname ', seq), CONCAT('Müller-', seq), '1958-03-07' + INTERVAL seq DAY "
                              "FROM seq_1_to_%2")
                   .arg(id.arg(QStringLiteral("KN")))
                   .arg(Codes));
    db.execute(QStringLiteral("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, "
                              "VersichertenNr) SELECT %1, 1, %2, '1234567', CONCAT('A', LPAD(seq, 9, '0')) FROM "
                              "seq_1_to_%3")
                   .arg(id.arg(QStringLiteral("KV")), id.arg(QStringLiteral("KN")))
                   .arg(Codes));
    db.execute(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, "
                              "Arzt_ID, BSNR, Ausstellungsdatum, GueltigAb, GueltigBis, Anzahl, RehaKatNr, RehaPosNr) "
                              "SELECT %1, 1, %2, IF(MOD(seq, 5) = 0, 2, 1), %3, 1, 'AR00000001', '011234500', "
                              "'2025-12-20', '2026-01-01', '2026-12-31', 50, 1, IF(MOD(seq, 5) = 0, '704505', "
                              "'604503') FROM seq_1_to_%4")
                   .arg(id.arg(QStringLiteral("RR")), id.arg(QStringLiteral("KN")), id.arg(QStringLiteral("KV")))
                   .arg(Codes));
    // Twice a week from January: four weeks billed before, the four of February in the run.
    db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) SELECT "
                              "CONCAT('BV', LPAD((CAST(RIGHT(r.Rezept_ID, 8) AS UNSIGNED) - 1) * 16 + k.seq, 8, '0')), "
                              "1, r.Rezept_ID, TIMESTAMP('2026-01-05' + INTERVAL ((k.seq - 1) DIV 2) * 7 + MOD(k.seq, "
                              "2) * 3 DAY, '10:00:00'), 2 FROM tab_rezepte r CROSS JOIN seq_1_to_16 k"));
    db.execute(QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, "
                              "BN) SELECT Rezept_ID, 1, b.AR_Bis, 'TA', b.AR_Datum, 1, CONCAT('0500', "
                              "RIGHT(Rezept_ID, 4)) FROM tab_rezepte CROSS JOIN (SELECT '2026-02-01' AR_Bis, "
                              "'2026-02-03 09:00:00' AR_Datum UNION ALL SELECT '2026-03-01', '%1') b")
                   .arg(RunTime));
    // Statistics as a working database has them: without, the server joins the run's stages last.
    db.execute(QStringLiteral("ANALYZE TABLE tab_rezepte_ar, tab_rezepte, tab_besuchsverlauf, tab_iknummern, "
                              "tab_hmk_rehakatalog, tab_kunden, tab_kundendaten_kvk"));
}

// From the run's time to the prepared pages in the preview's hands.
void BM_QrSheetsOf600Codes(benchmark::State& state)
{
    const PresetDialogs messages;
    int pages = 0;
    int codes = 0;
    ZorvDevReport::SetPreviewHandler(
        [&pages](ZorvDevReport&, const PreparedReport& prepared) { pages = prepared.pageCount(); });
    StatementFloor floor(state);
    for (auto _ : state) {
        floor.run([&] {
            TForm_DLG_QRCodePrint dialog;
            dialog.SetBillingRun(RunTime, QStringLiteral("260000011"), QStringLiteral("Reha-Sport Köln"));
            codes = dialog.ADOQuery_QRCode_Print().recordCount();
            dialog.PrintCodes();
        });
    }
    ZorvDevReport::SetPreviewHandler({});
    if (!messages.shown().empty())
        state.SkipWithError(qPrintable(messages.shown().front().text));
    state.counters["codes"] = codes;
    state.counters["pages"] = pages;
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_QrSheetsOf600Codes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnDatabase(argc, argv, Database, Version, Fill, [](DbConnection*) {});
}
