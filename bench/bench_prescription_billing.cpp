// The prescriptions overview, the statistics and the archiving on a location with 5,000 open and
// 30,000 finished prescriptions, 400,000 visits and 20,000 billing stages, and two more locations
// for the statistics. Each benchmark's floor is its own statements run alone (support/plain_query.h).
// Needs the server of scripts/db-server (see docs/performance.md).
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <memory>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "prescriptions/lists/rezepte_statistik_frame.h"
#include "prescriptions/lists/verordnungen_archive.h"
#include "prescriptions/lists/verordnungen_frame.h"
#include "prescriptions/prescriptions_test_support.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/plain_query.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {

// setUp hands this name to EnsureBenchDatabase together with Version and fill, and then connects
// the window to the same database, so the generated rows are the ones measured.
const QString Database = QStringLiteral("movanta_bench_prescription_billing");
constexpr int Version = 2;      // a changed generator makes new rows
constexpr int Open = 5000;      // RR/FR 1..5000 at Mitte, open
constexpr int Finished = 30000; // 5001..35000 at Mitte, finished
constexpr int Others = 5000;    // per further location
constexpr int Customers = 10000;
// The first 200,000 give each of the 5,000 open prescriptions exactly 40 visits. The other 200,000
// go round the 30,000 finished ones six times and then reach the first 20,000 of them once more,
// so those have seven visits and the rest six.
constexpr int Visits = 400000; // at Mitte
const QDate OpenFrom(2024, 1, 1);
const QDate FinishedFrom(2019, 1, 1);
// Stands in for today on both sides: setUp sets the server session's clock to it, and the
// archiving benchmark passes its date as the current day. Results that depend on the date
// therefore stay the same from run to run.
const QDateTime Now(QDate(2025, 6, 11), QTime(10, 0));

QString Day(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Every third prescription is functional training.
QString RezeptId(int i)
{
    // The prefix belongs to the key: 3 gives FR00000003, 4 gives RR00000004. The same test on i %
    // 3 stands in the prescription rows of fill and, as SQL, in its contracts. All three must
    // change together, or contracts point to prescriptions that do not exist and the kind
    // contradicts the ID.
    return BenchId(i % 3 == 0 ? "FR" : "RR", i);
}

// The date follows from the number alone, so visits and billing stages compute it again instead of
// reading the prescription back. Number 5000 gives 2024-01-01 (remainder 0), number 5001 gives
// 2021-09-28 (remainder 1001 from 2019-01-01).
QDate IssueDate(int i)
{
    return i <= Open ? OpenFrom.addDays(i % 500) : FinishedFrom.addDays(i % 2000);
}

// The further locations are smaller: a seventh of their prescriptions open, the rest finished
// over the years before, as at Mitte.
QDate OtherIssueDate(int i)
{
    // Times seven stretches 1..5000 over the 35,000 numbers of Mitte. Number 714 becomes 4998 and
    // counts as open, 715 becomes 5005 and counts as finished. fill makes the same comparison with
    // i * 7 for istFertig, so date and state agree.
    return IssueDate(i * 7);
}

// Every value is computed from a row number, with no randomness, so a rebuilt database has the
// same rows. The locations reuse the same customer, card, prescription and visit numbers, so a row
// is identified by its ID together with its location.
void fill(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                              "(1, 'Mitte', 'Movanta Mitte'), (2, 'Nord', 'Movanta Nord'), (3, 'Süd', 'Movanta Süd')"));
    // Crosses three locations with two kinds into six rows. IK_lfd equals the kind, which is why
    // the prescriptions below can fill RezeptArtID and IK_lfd from one placeholder.
    db.execute(QStringLiteral("INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung) "
                              "SELECT k, s.seq, k, '260000011', IF(k = 1, 'Rehasport', 'Funktionstraining') "
                              "FROM seq_1_to_3 s, (SELECT 1 k UNION SELECT 2) kinds"));
    // The seq_1_to_N tables come from MariaDB's sequence engine and need no creation. The numbers
    // run from 1000001 to 1000050, the range the insurance cards below draw from with i % 50 + 1.
    db.execute(QStringLiteral("INSERT INTO tab_krankenkassen_daten (KassenNr, KK_Name) SELECT 1000000 + seq, "
                              "CONCAT('Kasse ', seq) FROM seq_1_to_50"));
    db.execute(QStringLiteral("INSERT INTO tab_aerzte (Arzt_ID, Name_1, Name_2, VertragsArztNr) SELECT CONCAT('MD', "
                              "LPAD(seq, 8, '0')), CONCAT('Arzt ', seq), 'Dr.', LPAD(seq, 9, '1') FROM seq_1_to_200"));
    // Position 604503 is there twice with different start dates. The second starts after the day
    // in Now, so a lookup by number alone finds two rows, one of them not yet valid.
    db.execute(QStringLiteral("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung) VALUES "
                              "(1, 604503, '2024-01-01', 'Rehasport'), (1, 604503, '2025-07-01', 'Rehasport neu'), "
                              "(1, 704505, '2024-01-01', 'Funktionstraining')"));
    for (int standort = 1; standort <= 3; ++standort) {
        // At Mitte 35,000 prescriptions fall on 10,000 customers, so the first 5,000 customers
        // have four and the others three. The further locations have 2,500 customers with two
        // each. The prescription generator repeats this expression and has to match it, or
        // prescriptions name missing customers.
        const int customers = standort == 1 ? Customers : Others / 2;
        InsertBenchRows(
            db, QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, IstAktiv) VALUES "),
            customers, [standort](int i) {
                // Every fiftieth customer is inactive, 200 of them at Mitte. Customers 50, 100 and
                // so on up to 1000 also hold prescriptions of the archiving benchmark, which is
                // why it asks for inactive customers too.
                return QStringLiteral("(%1, '%2', 'Vorname %3', 'Name-%4', %5)")
                    .arg(standort)
                    .arg(BenchId("KN", i))
                    .arg(i)
                    .arg(i % 997)
                    .arg(i % 50 == 0 ? 0 : 1);
            });
        InsertBenchRows(db,
                        QStringLiteral("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer) "
                                       "VALUES "),
                        customers, [standort](int i) {
                            return QStringLiteral("('%1', %2, '%3', '%4')")
                                .arg(BenchId("KV", i))
                                .arg(standort)
                                .arg(BenchId("KN", i))
                                .arg(1000000 + i % 50 + 1);
                        });
    }
    db.execute(QStringLiteral("INSERT INTO tab_etk (Etk_ID, Bezeichnung) VALUES ('ET00000001', 'Herzsport'), "
                              "('ET00000002', 'Warteliste')"));
    // Labels every tenth customer of Mitte, alternating: customer 10 gets the first label,
    // customer 20 the second. The last one is 1000 * 10 = 10,000, just within Customers.
    db.execute(QStringLiteral("INSERT INTO tab_etk_zuordnungen (Standort_ID, FK_ID, Etk_ID) SELECT 1, CONCAT('KN', "
                              "LPAD(seq * 10, 8, '0')), IF(seq % 2, 'ET00000001', 'ET00000002') FROM seq_1_to_1000"));
    db.execute(QStringLiteral("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname) VALUES ('VM00000001', 'Studio')"));

    auto rezepte = [&db](int standort, int count) {
        InsertBenchRows(
            db,
            QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, "
                           "Ausstellungsdatum, Arzt_ID, BSNR, KVK_ID, IK_lfd, EinheitenUndLaufzeit, Anzahl, "
                           "DurchfuehrungProWoche, GueltigAb, GueltigBis, RehaKatNr, RehaPosNr, istFertig, "
                           "FertigDatum) VALUES "),
            count, [standort](int i) {
                const bool ft = i % 3 == 0;
                const bool finished = standort == 1 ? i > Open : i * 7 > Open;
                const QDate issued = standort == 1 ? IssueDate(i) : OtherIssueDate(i);
                const int customers = standort == 1 ? Customers : Others / 2;
                const QString kunde = BenchId("KN", (i - 1) % customers + 1);
                // %4 stands twice, for RezeptArtID and IK_lfd, and one arg call fills both. The
                // last value brings its own quotes, so that an open prescription can get a bare
                // NULL. The card ID is the customer ID with KN exchanged for KV, as the card rows
                // were made.
                return QStringLiteral("('%1', %2, '%3', %4, 2, '%5', '%6', '721234500', '%7', %4, 1, %8, %9, "
                                      "'%10', '%11', 1, '%12', %13, %14)")
                    .arg(RezeptId(i))
                    .arg(standort)
                    .arg(kunde)
                    .arg(ft ? 2 : 1)
                    .arg(Day(issued), BenchId("MD", i % 200 + 1), QString(kunde).replace(0, 2, QStringLiteral("KV")))
                    .arg(ft ? 52 : 50)
                    .arg(ft ? 1 : 0)
                    .arg(Day(issued.addDays(7)), Day(issued.addDays(540)),
                         ft ? QStringLiteral("704505") : QStringLiteral("604503"))
                    .arg(finished ? 1 : 0)
                    .arg(finished ? QStringLiteral("'%1'").arg(Day(issued.addDays(560))) : QStringLiteral("NULL"));
            });
    };
    rezepte(1, Open + Finished);
    rezepte(2, Others);
    rezepte(3, Others);

    // 40 visits of each open prescription, 200,000 over the finished ones; every tenth an absence.
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "),
        Visits, [](int i) {
            int rezept = 0;
            int n = 0;
            // Both halves deal visits out in rounds: the remainder picks the prescription, the
            // quotient n is the round. Visit 5001 is the second one of prescription 1 (n = 1), 11
            // days after its issue; visit 200,001 is the first one of prescription 5001. Each
            // round lies four days after the one before.
            if (i <= Visits / 2) {
                rezept = (i - 1) % Open + 1;
                n = (i - 1) / Open;
            } else {
                rezept = Open + 1 + (i - Visits / 2 - 1) % Finished;
                n = (i - Visits / 2 - 1) / Finished;
            }
            const QDate day = IssueDate(rezept).addDays(7 + n * 4);
            return QStringLiteral("('%1', 1, '%2', '%3 17:00:00', %4)")
                .arg(BenchId("BV", i), RezeptId(rezept), Day(day))
                .arg(i % 10 == 0 ? 1 : 2);
        });
    for (int standort = 2; standort <= 3; ++standort) {
        InsertBenchRows(db,
                        QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, "
                                       "Leistung) VALUES "),
                        Others * 10, [standort](int i) {
                            const int rezept = (i - 1) % Others + 1;
                            // The whole-number division has to come before the multiplication: it
                            // yields the round 0 to 9, so the ten visits of a prescription lie 7
                            // to 43 days after its issue.
                            const QDate day = OtherIssueDate(rezept).addDays(7 + (i - 1) / Others * 4);
                            return QStringLiteral("('%1', %2, '%3', '%4 17:00:00', 2)")
                                .arg(BenchId("BV", i))
                                .arg(standort)
                                .arg(RezeptId(rezept), Day(day));
                        });
    }

    // 20,000 stages: a partial billing of each open prescription, 1,500 of them provided again,
    // 500 finally billed without being finished, 13,000 final billings of finished ones.
    InsertBenchRows(
        db,
        QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum, IK_lfd, BN, RN, "
                       "ATN) VALUES "),
        20000, [](int i) {
            QString stufe = QStringLiteral("TA");
            int rezept = i;
            QDate bis;
            // The row number decides the stage: 1 to 5000 are prescriptions 1 to 5000, 5001 to
            // 6500 are 1 to 1500 again, 6501 to 7000 are 1501 to 2000, and 7001 to 20,000 are the
            // finished 5001 to 18,000. Finished prescriptions above 18,000 have no stage.
            if (i <= Open) {
                bis = IssueDate(rezept).addDays(60);
            } else if (i <= Open + 1500) {
                rezept = i - Open;
                stufe = QStringLiteral("bereitTA");
                bis = QDate(2999, 12, 31);
            } else if (i <= Open + 2000) {
                rezept = i - Open;
                stufe = QStringLiteral("EA");
                bis = IssueDate(rezept).addDays(120);
            } else {
                rezept = Open + (i - Open - 2000);
                stufe = QStringLiteral("EA");
                bis = IssueDate(rezept).addDays(540);
            }
            // The provided stages carry an end date in 2999, so their run date cannot be derived
            // from it and is fixed shortly before Now. The others ran three days after their end
            // date.
            const QDate run = stufe == QLatin1String("bereitTA") ? QDate(2025, 6, 1) : bis.addDays(3);
            return QStringLiteral("('%1', 1, '%2', '%3', '%4', 1, '%5', 'R%6', 10)")
                .arg(RezeptId(rezept), Day(bis), stufe, Day(run), BenchId("BN", i).mid(2))
                .arg(i);
        });
    // Prescription n up to 10,000 belongs to customer n, so contract, customer and prescription
    // can share one sequence number. The 500 prescriptions are all open ones.
    db.execute(QStringLiteral("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, Vertragsabschluss, "
                              "Verordnung_ID, EndetMitVO, istFertig) SELECT CONCAT('VG', LPAD(seq, 8, '0')), 1, "
                              "CONCAT('KN', LPAD(seq, 8, '0')), 'VM00000001', '2024-02-01', CONCAT(IF(seq % 3 = 0, "
                              "'FR', 'RR'), LPAD(seq, 8, '0')), 1, 0 FROM seq_1_to_500"));
}

// The order matters: the database must exist before the window connects, and SET timestamp holds
// for one session, so it has to follow the connect on that same connection. SetMainWindow gets a
// bare pointer, so the caller must keep the returned window alive while benchmarks run.
std::unique_ptr<TestMainWindow> setUp()
{
    EnsureBenchDatabase(Database, Version, fill);
    auto window = MakePrescriptionWindow();
    window->dm->connectTo(TestServerParams(Database));
    window->dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')")
                                         .arg(Now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    window->user.IstAdmin = true;
    window->user.Supervisor = true;
    window->user.AendAbrechnungsmanagement = true;
    window->user.StandortListe = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    window->dm->Timer_AutoSelect().start();
    SetMainWindow(window.get());
    return window;
}

// One filter of the overview with its default parameter: the statement, the rows and their
// calculated columns, as choosing it in the list does.
void BM_VerordnungenFilter(benchmark::State& state)
{
    TFRAME_Verordnungen frame;
    const int filter = static_cast<int>(state.range(0));
    frame.ComboBox_Filter_Verordnungen()->setCurrentIndex(filter);
    // Setting the index from code does not make a QComboBox emit activated, which it keeps for a
    // choice by the user. The signal is therefore sent by hand, before the timed loop.
    Q_EMIT frame.ComboBox_Filter_Verordnungen()->activated(filter);
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame.LoadList(); });
    state.SetLabel(QString::fromUtf8(VerordnungenFilters()[static_cast<size_t>(filter)].caption).toStdString());
    state.counters["rows"] = frame.ADOQuery_Verordnungen().recordCount();
    state.counters["statements"] = floor.statements();
}
// Both ends count, so this runs 18 filters, 0 to 17. The argument indexes the combo box and
// VerordnungenFilters() alike; the range has to follow when that list grows or shrinks.
BENCHMARK(BM_VerordnungenFilter)->DenseRange(0, 17)->Unit(benchmark::kMillisecond)->Iterations(5);

// The statistics of a year over the three locations.
void BM_RezepteStatistikJahr(benchmark::State& state)
{
    TFRAME_Rezepte_Statistik frame;
    frame.AfterConstruction();
    // The settings come after AfterConstruction, so nothing it presets can replace them. The upper
    // bound ends at 23:59:59 to take in the whole last day.
    frame.CheckBox_AlleStandorte()->setChecked(true);
    frame.DateTimePicker_Von()->setDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    frame.DateTimePicker_Bis()->setDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([&frame] { frame.LoadStatistics(); });
    state.counters["rows"] = frame.ADOQuery_Statistik().recordCount();
}
BENCHMARK(BM_RezepteStatistikJahr)->Unit(benchmark::kMillisecond)->Iterations(10);

// Archiving 1,000 rows in slices on the event loop: the whole run and the longest time the
// event loop had to wait (counter longest_slice_ms). The rows are open again after the run and
// after its statements ran alone.
void BM_Archivierung1000(benchmark::State& state)
{
    DbConnection& db = DbConnection::mainOrThrow();
    // The rows as the overview lists them ("Alle", inactive customers too), as the frame hands
    // them over: each is read again under its locks before it is archived.
    VerordnungenQuery shown;
    shown.filter = vfAlle;
    shown.inaktiveKunden = true;
    shown.standort = 1;
    shown.today = Now.date();
    std::vector<ArchiveRow> rows;
    const SqlRows listed = db.select(SqlBuildVerordnungen(shown));
    for (size_t i = 0; i < listed.rows.size(); ++i) {
        const QString id = listed.value(i, QStringLiteral("Rezept_ID")).toString();
        // Takes the digits behind the two-letter prefix, so RR and FR both count: FR00000003 gives
        // 3. Numbers up to 1000 were generated open. The limit has to match the one in reopen
        // below.
        if (id.mid(2).toInt() <= 1000)
            rows.push_back({id, 1, listed.value(i, QStringLiteral("Stufe")).toString(),
                            listed.value(i, QStringLiteral("cAR")).toInt()});
    }
    // Puts back the two columns as fill wrote them for open prescriptions. SUBSTRING counts from
    // 1, so position 3 is the same cut as mid(2) above. Without this the next pass would meet rows
    // that are already finished.
    const auto reopen = [&db] {
        db.execute(QStringLiteral("UPDATE tab_rezepte SET istFertig = 0, FertigDatum = NULL WHERE StandortID = 1 AND "
                                  "CAST(SUBSTRING(Rezept_ID, 3) AS UNSIGNED) <= 1000"));
    };
    StatementFloor floor(state);
    qint64 longest = 0;
    for (auto _ : state) {
        TVerordnungenArchivierung archive(rows, shown, Now.date());
        QEventLoop loop;
        QObject::connect(&archive, &TVerordnungenArchivierung::finished, &loop, &QEventLoop::quit);
        // A tick every pass of the loop shows how long each slice held it.
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        // A timer of interval 0 fires whenever the loop gets round to it, so the time since the
        // last tick is how long other work kept the loop busy. The maximum is kept across all
        // iterations, so the counter reports the worst slice of the three runs.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.elapsed());
            sinceTick.restart();
        });
        tick.start(0);
        {
            // The recording lasts as long as this block, and loop.exec returns when the archive
            // emits finished. The UPDATE of reopen thus stays out of the recorded statements.
            const auto recording = floor.record();
            archive.Start();
            loop.exec();
        }
        state.PauseTiming();
        tick.stop();
        // The rows must be open again before measure runs the recorded statements alone, or these
        // would find other rows than the archiving did. measure gets reopen as well, to restore
        // the rows after its own run.
        reopen();
        state.ResumeTiming();
        floor.measure(reopen);
    }
    state.counters["longest_slice_ms"] = static_cast<double>(longest);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_Archivierung1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Lives in main because both callbacks capture it by reference: the first fills it once the
    // test environment is installed, the second clears the global main window before destroying
    // the object, so that no dangling pointer remains.
    std::unique_ptr<TestMainWindow> window;
    return RunBenchmarks(
        argc, argv,
        [&window] {
            InstallTestEnvironment();
            window = setUp();
        },
        [&window] {
            SetMainWindow(nullptr);
            window.reset();
        });
}
