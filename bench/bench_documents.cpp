// The document store on a big location: 20,000 documents of 5,000 customers, a quarter linked to
// a prescription. Measures opening the document overview and opening a stored document of 2 MB.
// Needs the server of scripts/db-server (see docs/performance.md).
#include <QCoreApplication>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <memory>

#include "customers/customers_library.h"
#include "customers/documents/document_files.h"
#include "customers/documents/documents_overview.h"
#include "customers/record/document_store.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/frames/frame_manager.h"
#include "shell/session/session_context.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/plain_query.h"
#include "support/test_database.h"

namespace {
constexpr int BigDocumentBytes = 2048000;
const QString Database = QStringLiteral("movanta_bench_documents");

QString S_(const char* text)
{
    return QString::fromUtf8(text);
}

// Version of the generator below; a change of the rows raises it.
constexpr int GeneratorVersion = 1;

void fill(DbConnection& db)
{
    db.execute(S_("INSERT INTO tab_kunden (Kunden_ID, StandortID, Name_1, Name_2) SELECT "
                  "CONCAT('KN', LPAD(seq + 1, 8, '0')), 1, CONCAT('Vorname', seq MOD 997), "
                  "CONCAT(CHAR(65 + seq MOD 26), 'name', seq) FROM seq_0_to_4999"));
    db.execute(S_("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, GueltigAb, GueltigBis) SELECT "
                  "CONCAT('RR', LPAD(seq + 1, 8, '0')), 1, CONCAT('KN', LPAD(seq + 1, 8, '0')), '2024-01-08', "
                  "'2025-07-07' FROM seq_0_to_4999"));
    // Four documents per customer; the first of each links its prescription, every tenth is archived.
    db.execute(S_("INSERT INTO tab_kunden_dokumente (Dokument_ID, Standort_ID, Kunden_ID, Bezeichnung, Dateiname, "
                  "DocType, DocZuordnung, Archiviert) SELECT CONCAT('DM', LPAD(seq + 1, 8, '0')), 1, "
                  "CONCAT('KN', LPAD(seq DIV 4 + 1, 8, '0')), CONCAT(ELT(seq MOD 4 + 1, 'Verordnung', "
                  "'Arztbericht', 'Beratungsprotokoll', 'Anamnesebogen'), ' ', seq), 'dokument.pdf', seq MOD 7 + 1, "
                  "IF(seq MOD 4 = 0, CONCAT('RR', LPAD(seq DIV 4 + 1, 8, '0')), NULL), IF(seq MOD 10 = 0, 1, 0) "
                  "FROM seq_0_to_19999"));
    db.execute(S_("INSERT INTO tab_kunden_dokumente_daten (Dokument_ID, Standort_ID, Data) VALUES "
                  "('DM00000002', 1, ?)"),
               {QByteArray(BigDocumentBytes, 'x')});
    db.execute(S_("ANALYZE TABLE tab_kunden, tab_rezepte, tab_kunden_dokumente"));
}

DbConnection* g_db = nullptr;

// Opening "Übersicht Dokumente": the frame is made, reads the location's documents with their
// customers and links, and is painted. The floor is its statements alone.
void BM_DocumentOverviewOpen(benchmark::State& state)
{
    QWidget area;
    area.resize(1200, 800);
    TZorvDevFrameManager manager;
    manager.SetDefaultParent(&area);
    StatementFloor floor(state);
    int rows = 0;
    for (auto _ : state) {
        TFRAME_Dokumentenuebersicht* overview = nullptr;
        {
            const auto recording = floor.record();
            manager.OpenFrame(overview, S_("FRAME_Dokumentenuebersicht"), nullptr, true);
            overview->resize(1200, 800);
            benchmark::DoNotOptimize(overview->grab());
        }
        rows = overview->ADOQuery_Dokumente().recordCount();
        state.PauseTiming();
        manager.CloseFrame(overview);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        floor.measure();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_DocumentOverviewOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// Records the hand-over instead of starting a viewer.
class Desktop : public QObject {
    Q_OBJECT
public:
    int opened = 0;
public Q_SLOTS:
    void open(const QUrl&) { ++opened; }
};

// Opening a stored document of 2 MB: read from the server, written read-only into the work
// folder (replacing the copy of the previous round) and handed to the desktop. The floor is its
// statements alone (reading the bytes).
void BM_OpenDocument2MB(benchmark::State& state)
{
    Desktop desktop;
    QDesktopServices::setUrlHandler(S_("file"), &desktop, "open");
    Dataset list;
    list.setConnection(g_db);
    list.setCommandText(SqlKundeDokumente(S_("KN00000001"), 1, true).join(S_("\r\n")));
    list.open();
    list.locate(S_("Dokument_ID"), S_("DM00000002"));
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&list] { benchmark::DoNotOptimize(OpenStoredDocument(list, *g_db)); });
    QDesktopServices::unsetUrlHandler(S_("file"));
    state.counters["opened"] = desktop.opened;
}
BENCHMARK(BM_OpenDocument2MB)->Unit(benchmark::kMillisecond)->Iterations(20);

std::unique_ptr<DbConnection> g_connection;
std::unique_ptr<TDM_GlobalLookup> g_lookup;
std::unique_ptr<QTemporaryDir> g_cache;
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv,
        [] {
            EnsureBenchDatabase(Database, GeneratorVersion, fill);
            g_connection = std::make_unique<DbConnection>(S_("bench_main"));
            g_connection->open(TestServerParams(Database));
            g_db = g_connection.get();
            DbConnection::setMain(g_db);
            // Opened documents go to a cache folder of this run.
            g_cache = std::make_unique<QTemporaryDir>();
            qputenv("XDG_CACHE_HOME", g_cache->path().toLocal8Bit());
            g_lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
            (void)g_lookup->LoadDoctypes();
            SetSessionSource([] { return SessionContext{g_db, 1, 1, nullptr}; });
            RegisterCustomersLibrary();
        },
        [] {
            SetSessionSource({});
            g_lookup.reset();
            DbConnection::setMain(nullptr);
            g_connection.reset();
            g_cache.reset();
        });
}

#include "bench_documents.moc"
