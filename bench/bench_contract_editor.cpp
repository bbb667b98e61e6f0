// The contract editor as a card tab: a contract with 500 visits and 30 cost rows opens (goal
// 300 ms in a fixed number of statements), and a save writes the changed rows only (goal: changed
// rows + at most 4 statements: the transaction's two, the locked read of the billed time and the
// contract read again). The floor of each is its statements run alone. Needs the server of
// scripts/db-server (see docs/performance.md).
#include <QWidget>

#include <benchmark/benchmark.h>
#include <memory>

#include "contracts/editor/contract_editor_frame.h"
#include "data/core/db_connection.h"
#include "data/session/global_lookup.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "shell/session/session_context.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/plain_query.h"
#include "support/test_database.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_contract_editor");
constexpr int Version = 1;
constexpr int Visits = 500;
constexpr int CostRows = 30;
const QString Vertrag = QStringLiteral("VG00000001");
const QString Kunde = QStringLiteral("KN00000001");

DbConnection* g_db = nullptr;

// The card's side: nothing changed, no customer controls.
class BenchCard : public QWidget, public ContractFrameOwner {
public:
    bool KundeDataChanged() const override { return true; }
    void SetDataChangedSubframe() override {}
    void SetVertragTabCaption(QWidget*, const QString&) override {}
    QString KundeControlText(const QString&) const override { return {}; }
    Dataset* KontaktListe(const QString&) override { return nullptr; }
};

// One customer with one contract of the six services of the catalogue, 500 visits and 30 cost rows, among 2,000 other
// contracts of other customers with their visits, so that the statements find theirs by key.
void Fill(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_kunden (Kunden_ID, StandortID, Name_1, Name_2) SELECT "
                              "CONCAT('KN', LPAD(seq, 8, '0')), 1, 'Vorname', CONCAT('Name', seq) FROM seq_1_to_2000"));
    db.execute(QStringLiteral("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, GueltigAb, GueltigBis, "
                              "ZahlungsIntervall) SELECT CONCAT('VG', LPAD(seq, 8, '0')), 1, CONCAT('KN', LPAD(seq, 8, "
                              "'0')), '2024-01-01', '2027-12-31', 12 FROM seq_1_to_2000"));
    db.execute(QStringLiteral("INSERT INTO tab_vertraege_laufzeit (Vertrag_ID, Standort_ID, Laufzeit_ID, "
                              "VertragGueltigAb, VertragGueltigBis) SELECT Rezept_ID, 1, 1, GueltigAb, GueltigBis FROM "
                              "tab_vertraege"));
    db.execute(QStringLiteral("INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, "
                              "Dienstleistung_ID) SELECT v.Rezept_ID, 1, s.seq, s.seq FROM tab_vertraege v CROSS JOIN "
                              "seq_1_to_6 s"));
    InsertBenchRows(db,
                    QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, "
                                   "Leistung) VALUES "),
                    2000 * 50 + Visits, [](int i) {
                        const int vertrag = i <= Visits ? 1 : 2 + (i - Visits) % 1999;
                        return QStringLiteral("('%1', 1, '%2', '2024-01-01' + INTERVAL %3 HOUR, 2)")
                            .arg(BenchId("BV", i), BenchId("VG", vertrag))
                            .arg(i * 7);
                    });
    db.execute(QStringLiteral("INSERT INTO tab_vertraege_kosten (Vertrag_ID, Standort_ID, Kosten_LFN, "
                              "Kosten_Betrag, Kosten_Von, Kosten_Intervall) SELECT 'VG00000001', 1, seq, 10 + seq, "
                              "'2024-01-01' + INTERVAL seq MONTH, 12 FROM seq_1_to_%1")
                   .arg(CostRows));
}

struct Editor {
    BenchCard card;
    TFRAME_Vertrag_Default* frame = nullptr;
    bool open()
    {
        frame = dynamic_cast<TFRAME_Vertrag_Default*>(VertragFrameFactory::instance().CreateVertragFrame(&card));
        return frame && frame->LoadVertrag(Kunde, QStringLiteral("1"), Vertrag);
    }
};

void BM_OpenContractTab(benchmark::State& state)
{
    StatementFloor floor(state);
    for (auto _ : state) {
        Editor editor;
        bool ok = false;
        floor.run([&] { ok = editor.open(); });
        state.counters["statements"] = floor.statements();
        if (!ok || editor.frame->ClientDataSet_Vertrag_Besuchsverlauf_Show().recordCount() != Visits ||
            editor.frame->ClientDataSet_Vertrag_Kosten().recordCount() != CostRows)
            state.SkipWithError("the contract did not open with its rows");
    }
}
BENCHMARK(BM_OpenContractTab)->Unit(benchmark::kMillisecond)->Iterations(10);

// Two cost rows and the payment kind changed: 3 rows.
void BM_SaveChangedRows(benchmark::State& state)
{
    Editor editor;
    if (!editor.open()) {
        state.SkipWithError("the contract did not open");
        return;
    }
    int art = 1;
    StatementFloor floor(state);
    for (auto _ : state) {
        Dataset& kosten = editor.frame->ClientDataSet_Vertrag_Kosten();
        for (int lfn : {3, 17}) {
            kosten.locate(QStringLiteral("Kosten_LFN"), lfn);
            kosten.edit();
            kosten.fieldByName(QStringLiteral("Kosten_Bezeichnung")).setValue(QStringLiteral("Satz %1").arg(art));
            kosten.post();
        }
        Dataset& vertrag = editor.frame->ADOQuery_Vertrag();
        vertrag.edit();
        vertrag.fieldByName(QStringLiteral("ZahlungsArt")).setValue(art);
        art = art % 4 + 1;
        bool ok = false;
        floor.run([&] { ok = editor.frame->SaveVertrag(); });
        const double writes = floor.statements();
        state.counters["statements"] = writes;
        state.counters["changed_rows"] = 3;
        if (!ok || writes > 3 + 4)
            state.SkipWithError("the save wrote more than the changed rows and four more");
    }
}
BENCHMARK(BM_SaveChangedRows)->Unit(benchmark::kMillisecond)->Iterations(10);

TZorvBenutzerClass g_user;
std::unique_ptr<TDM_GlobalLookup> g_lookup;
// The main data module answers the units of a service (the column's enum values).
std::unique_ptr<TDM> g_dm;

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnDatabase(argc, argv, Database, Version, Fill, [](DbConnection* db) {
        g_db = db;
        if (db) {
            // An administrator: without the money right the editor reads no prices.
            g_user.IstAdmin = true;
            SetSessionSource([] { return SessionContext{g_db, 1, 1, nullptr, &g_user}; });
            g_dm = std::make_unique<TDM>(nullptr, true);
            g_dm->connectTo(TestServerParams(Database));
            g_lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
            (void)g_lookup->LoadZahlungsintervalle();
            (void)g_lookup->LoadAbrechnenAm();
            (void)g_lookup->LoadKostenGruende();
        } else {
            g_lookup.reset();
            g_dm.reset();
            SetSessionSource({});
        }
    });
}
