// The SRZH transfer of 500 cases of eight signed visits each to a TLS centre server on loopback
// (the tests' harness, made with openssl): each case's attendance confirmation is made, its rows
// go to the centre in one transaction with the PDF, then it is closed here. Counters: the centre's
// statements per case (at most 6) and the longest time the window did not answer (a 10 ms timer).
// The floor is the transfer's statements run alone on both connections, the cases provided again
// before and after them. Needs the server of scripts/db-server and openssl (see
// docs/performance.md).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

#include "billing/run/billing_run.h"
#include "billing/run/edl/edl_work_folder.h"
#include "billing/run/srzh/srzh_transfer.h"
#include "components/signature/signature_data.h"
#include "data/core/db_connection.h"
#include "data/core/widget_helpers.h"
#include "data/domain/billing_state.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/plain_query.h"
#include "support/preset_dialogs.h"
#include "support/test_environment.h"
#include "tls_centre_server.h"

namespace {

// Times the transfer of prepared billing cases from the local database to a second one reached
// over TLS. Fill makes the cases with ids that follow from a running number, StartCentre brings up
// the other server and connects to it, and the benchmark hands both connections to
// TransferSrzhCases. TakeBack sets the local cases back to the state Fill gave them, which the
// runs before and after rely on. The run fails if a case stays open or the centre gets too many
// statements per case.
const QString Database = QStringLiteral("movanta_bench_srzh");
constexpr int Version = 1;
constexpr int Cases = 500;
constexpr int Visits = 8;
// Fixed, because TakeBack finds the folder of the documents by the same time that the run is
// given.
const QDateTime RunTime(QDate(2026, 3, 3), QTime(10, 0));

// Draws one zigzag stroke of 40 points that stays within the area of 400 by 100: x runs from 10 to
// 361, y from 50 to 82. The seed only shifts the zigzag and counts modulo 5, so seeds 0 and 5 give
// the same stroke.
QString BenchSignature(int seed)
{
    SignatureData signature;
    signature.setArea(QSize(400, 100));
    SignatureStroke stroke;
    for (int i = 0; i < 40; ++i)
        stroke.push_back({10.0 + i * 9, 50.0 + ((i + seed) % 5) * 8, 0.6, i * 10});
    signature.addStroke(stroke);
    signature.setWho(QStringLiteral("Bench"));
    signature.setWhen(QDateTime(QDate(2026, 2, 27), QTime(17, 0)));
    return signature.toText();
}

void Fill(DbConnection& db)
{
    // A template for an SQL expression: with KN put in, row 7 of a sequence table yields
    // KN00000007. Customer, insurance record and prescription of the same number thus refer to
    // each other without a lookup. The seq_1_to_N tables come from MariaDB's sequence engine.
    const QString id = QStringLiteral("CONCAT('%1', LPAD(seq, 8, '0'))");
    db.execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES (1, "
                              "'Mitte', 'Reha Mitte')"));
    db.execute(QStringLiteral("INSERT INTO systab_global_values (Standort_ID, name, value) VALUES (1, "
                              "'TARIFBEREICH', '5')"));
    InsertBenchBillingParties(db);
    db.execute(QStringLiteral("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung, "
                              "WertInCent) VALUES (1, '604503', '2020-01-01', 'Rehasport', 750)"));
    db.execute(QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2) SELECT 1, %1, "
                              "CONCAT('Vorname ', seq), CONCAT('Müller-', seq) FROM seq_1_to_%2")
                   .arg(id.arg(QStringLiteral("KN")))
                   .arg(Cases));
    db.execute(QStringLiteral("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, "
                              "VersichertenNr, Versichertenstatus, Statusergaenzung, Familienname, Vorname, Strasse, "
                              "PLZ, Ortsname, Geburtsdatum) SELECT %1, 1, %2, '1234567', CONCAT('A', LPAD(seq, 9, "
                              "'0')), '1000', '1', CONCAT('Müller-', seq), CONCAT('Vorname ', seq), 'Lindenweg 3', "
                              "'50667', 'Köln', '07031958' FROM seq_1_to_%3")
                   .arg(id.arg(QStringLiteral("KV")), id.arg(QStringLiteral("KN")))
                   .arg(Cases));
    // Catalogue number and position must name the row inserted into tab_hmk_rehakatalog above, and
    // the validity covers the February visits made below.
    db.execute(QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, KVK_ID, IK_lfd, "
                              "Arzt_ID, BSNR, Ausstellungsdatum, GueltigAb, GueltigBis, Anzahl, RehaKatNr, RehaPosNr) "
                              "SELECT %1, 1, %2, 1, %3, 1, 'AR00000001', '011234500', '2025-12-20', '2026-01-01', "
                              "'2026-12-31', 50, 1, '604503' FROM seq_1_to_%4")
                   .arg(id.arg(QStringLiteral("RR")), id.arg(QStringLiteral("KN")), id.arg(QStringLiteral("KV")))
                   .arg(Cases));
    // Twice a week in February, every visit signed.
    db.execute(QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) SELECT "
                              "CONCAT('BV', LPAD((CAST(RIGHT(r.Rezept_ID, 8) AS UNSIGNED) - 1) * %1 + k.seq, 8, '0')), "
                              "1, r.Rezept_ID, TIMESTAMP('2026-02-02' + INTERVAL ((k.seq - 1) DIV 2) * 7 + MOD(k.seq, "
                              "2) * 3 DAY, '10:00:00'), 2 FROM tab_rezepte r CROSS JOIN seq_1_to_%1 k")
                   .arg(Visits));
    // The visits above are numbered without gaps, (prescription - 1) * 8 + visit: the third visit
    // of prescription 2 is BV00000011, the last of all BV00004000. A running number is therefore
    // enough to name the visit a signature belongs to.
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS) VALUES "), Cases * Visits,
        [](int i) { return QStringLiteral("('%1', 1, '%2')").arg(BenchId("BV", i), BenchSignature(i % 7)); });
    // One pair of signatures serves all cases; the next statement refers to it by these two ids.
    // Both texts go in with a single arg call, so that nothing in the first can be taken for the
    // second marker.
    db.execute(QStringLiteral("INSERT INTO tab_rezepte_ar_dsig (Signatur_ID, DS) VALUES ('SU00000001', '%1'), "
                              "('SL00000001', '%2')")
                   .arg(BenchSignature(11), BenchSignature(12)));
    // Stage, date and end date are the starting state that TakeBack restores; a change here has to
    // be made there too.
    db.execute(QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, "
                              "Signatur_ID_UEL, Signatur_ID_LEB) SELECT Rezept_ID, 1, '2999-12-31', 'bereitTA', "
                              "'2026-03-01 16:00:00', 1, 'SU00000001', 'SL00000001' FROM tab_rezepte"));
    // Refreshes the table statistics after the bulk inserts, so that the optimiser plans with the
    // real row counts.
    db.execute(QStringLiteral("ANALYZE TABLE tab_rezepte_ar, tab_rezepte, tab_besuchsverlauf, tab_besuchsverlauf_dsig, "
                              "tab_kundendaten_kvk"));
}

// Members are destroyed in reverse order, so the connection goes before the server it talks to.
// Keep the server declared first.
struct Centre {
    std::unique_ptr<TlsCentreServer> server;
    std::unique_ptr<DbConnection> connection;
    QTemporaryDir work;
};
Centre* g_centre = nullptr;

// The stages provided again as made, with the summary the closing refreshed on their prescriptions
// (the totals are not copied back: "opt_FixLegacyARFields" is off).
void TakeBack(DbConnection& db)
{
    // Has no WHERE clause: it resets the whole table, whatever the last run closed, and can be
    // repeated without harm. Only the local side is reset; the rows the centre received stay
    // there.
    db.execute(QStringLiteral("UPDATE tab_rezepte_ar SET Stufe='bereitTA', AR_Datum='2026-03-01 16:00:00', "
                              "AR_Bis='2999-12-31', BN=NULL, RN=NULL, EP=0, ATN=0, Benutzer_ID=0"));
    db.execute(SqlRefreshAllBillingStates());
    QDir(SrzhDocumentFolder(RunTime)).removeRecursively();
}

void BM_SrzhTransfer500(benchmark::State& state)
{
    DbConnection& db = DbConnection::mainOrThrow();
    DbConnection& centre = *g_centre->connection;
    BillingRunData data;
    data.billingIk = QStringLiteral("260000011");
    data.runKind = 1;
    data.runTime = RunTime;
    data.billingDate = QDate(2026, 3, 2);
    data.benutzerId = 1;
    // Counts from 1 like the sequence tables in Fill, so that the ids name the prescriptions made
    // there.
    for (int i = 1; i <= Cases; ++i)
        data.cases.push_back({BenchId("RR", i), 1, 0});
    int centreStatements = 0;
    StatementFloor floor(state);
    EventLoopGaps gaps;
    int closed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TakeBack(db);
        BillingRun run(db, data);
        run.CaseIndex = 0;
        // Lets waiting events through between the steps. Without it the timer behind EventLoopGaps
        // could not fire during the transfer unless the transfer handled events itself.
        run.stepProgress = [] { ProcessMessages(); };
        state.ResumeTiming();
        gaps.start();
        {
            // The block ends the recording right after the transfer. The count and the resets
            // below would otherwise be taken for statements of the transfer.
            const auto recording = floor.record();
            TransferSrzhCases(run, centre, QStringLiteral("K1001"));
        }
        gaps.stop();
        state.PauseTiming();
        // Has to be read before TakeBack, which sets RN to NULL again and would leave nothing to
        // count.
        closed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tab_rezepte_ar WHERE RN LIKE 'SRZH%'")).toInt();
        centreStatements = floor.statementsOn(centre);
        TakeBack(db);
        state.ResumeTiming();
        floor.measure([&db] { TakeBack(db); });
    }
    TakeBack(db);
    // For example, 2,501 statements at the centre give (2501 - 1) / 500 = 5 per case.
    const double perCase = static_cast<double>(centreStatements - 1) / Cases; // the transfer row aside
    state.counters["cases"] = Cases;
    state.counters["closed"] = closed;
    state.counters["centre_per_case"] = perCase;
    state.counters["longest_gap_ms"] = gaps.longestMs();
    // An incomplete transfer is reported first, since its count of statements per case would say
    // little.
    if (closed != Cases)
        state.SkipWithError("nicht jeder Fall übertragen");
    else if (perCase > 6)
        state.SkipWithError("mehr Anweisungen je Fall am Rechenzentrum als erlaubt");
}
BENCHMARK(BM_SrzhTransfer500)->Unit(benchmark::kMillisecond)->Iterations(1);

// The centre server with its tables and the customer's account, and its connection as the login
// opens it.
void StartCentre()
{
    g_centre = new Centre;
    g_centre->server = std::make_unique<TlsCentreServer>();
    TlsCentreServer& server = *g_centre->server;
    QFile tables(SourceDir() + QStringLiteral("/db/centre/srzh.sql"));
    // The parts are joined into one batch, so that USE srzh also holds for the tables read from
    // the file. The account can only connect over TLS and may only read and insert. The conditions
    // are checked in order: no SQL is sent if the server has a problem or the file does not open.
    if (!server.problem().isEmpty() || !tables.open(QIODevice::ReadOnly) ||
        !server.sql(QStringLiteral("CREATE DATABASE srzh; USE srzh;") + QString::fromUtf8(tables.readAll()) +
                    QStringLiteral("CREATE USER 'K1001'@'%' IDENTIFIED BY 'bench' REQUIRE SSL;"
                                   "GRANT SELECT, INSERT ON srzh.* TO 'K1001'@'%';")))
        throw std::runtime_error("Rechenzentrum: " + server.problem().toStdString());
    ConnectionParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = server.port();
    params.database = QStringLiteral("srzh");
    params.user = QStringLiteral("K1001");
    params.password = QStringLiteral("bench");
    // Client key and certificate identify this side, and the CA file is there to check the
    // server's certificate. All three come from the test server itself.
    params.sslKey = server.file(QStringLiteral("client-key.pem"));
    params.sslCert = server.file(QStringLiteral("client-cert.pem"));
    params.sslCa = server.file(QStringLiteral("ca.pem"));
    g_centre->connection = std::make_unique<DbConnection>(QStringLiteral("ADOConnection_Abrechnungszentrum"));
    g_centre->connection->open(params);
    // A settings file of the bench's own, so that the workstation's stays as it is.
    qputenv("MOVANTA_CONFIG_FILE", QDir(g_centre->work.path()).filePath(QStringLiteral("movanta.ini")).toLocal8Bit());
    // Comes after the environment variable is set, so that the work folder is not stored in the
    // workstation's settings. The folder belongs to the Centre and disappears with it.
    if (!SetBillingWorkFolder(g_centre->work.path()))
        throw std::runtime_error("Arbeitsordner");
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnDatabase(argc, argv, Database, Version, Fill, [](DbConnection* db) {
        // The same callback serves both ends: with a connection it sets up, with null it cleans
        // up.
        if (db) {
            StartCentre();
        } else {
            // Closes the connection, stops the server and deletes the work folder while main is
            // still running.
            delete g_centre;
            g_centre = nullptr;
        }
    });
}
