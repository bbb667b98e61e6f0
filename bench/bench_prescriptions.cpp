// The attendance list of a prescription on a location with 500,000 visits: loading the list of a
// prescription with 120 visits, and posting one visit through the rules and the visit writers;
// the dialogs for past attendances: opening the keyboard entry of 120 visits, saving 100 days
// picked in the calendars. Each benchmark's floor is its own statements run alone
// (support/plain_query.h). Needs the server of scripts/db-server (see docs/performance.md).
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QSet>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/kept_state.h"
#include "data/domain/visit_writers.h"
#include "prescriptions/dialogs/rehaverlauf_edit_dialog.h"
#include "prescriptions/dialogs/simulverlauf_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/prescriptions_library.h"
#include "prescriptions/prescriptions_test_support.h"
#include "support/bench_database.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {

const QString Database = QStringLiteral("movanta_bench_prescriptions");
constexpr int Version = 3; // a changed generator makes new rows
constexpr int Customers = 5000;
constexpr int Visits = 500000;    // at location 1
constexpr int TargetVisits = 120; // of RR00000001 and of FR00005001
constexpr int PickedDays = 100;   // entered afterwards for RR00005002, which has no visit yet
const QDate First(2024, 1, 8);    // a Monday
const QDateTime Now(QDate(2025, 6, 11), QTime(10, 0));

QString stamp(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void fill(DbConnection& db)
{
    db.execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                              "(1, 'Mitte', 'Movanta Mitte'), (2, 'Nord', 'Movanta Nord')"));
    db.execute(
        QStringLiteral("INSERT INTO tab_iknummern (IK_lfd, Standort_ID, RezeptArtID, IK_Nummer, Beschreibung) "
                       "VALUES (1, 1, 1, '260000011', 'Rehasport'), (2, 1, 2, '260000011', 'Funktionstraining')"));
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, IstAktiv) VALUES "),
        Customers, [](int i) {
            return QStringLiteral("(1, '%1', 'Vorname %2', 'Müller-%3', 1)").arg(BenchId("KN", i)).arg(i).arg(i % 97);
        });
    db.execute(QStringLiteral("INSERT INTO tab_kundendaten_kvk (KVK_ID, StandortID, PatientenNr, KK_Nummer, "
                              "VersichertenNr, Familienname, Vorname) VALUES ('KV00000001', 1, 'KN00000001', "
                              "'1000001', 'M123456789', 'Müller-1', 'Vorname 1')"));
    // One prescription per customer; RR00000001 (customer 1) and FR00005001 (customer 1) are the
    // ones measured, approved well beyond their 120 visits.
    InsertBenchRows(
        db,
        QStringLiteral("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, FormVersion, "
                       "Erfassungdatum, Ausstellungsdatum, KVK_ID, IK_lfd, EmpfAnzProWoche, DurchfuehrungProWoche, "
                       "EinheitenUndLaufzeit, Anzahl, GueltigAb, GueltigBis) VALUES "),
        Customers + 2, [](int i) {
            const bool ft = i == Customers + 1;
            const bool empty = i == Customers + 2;
            return QStringLiteral("('%1', 1, '%2', %3, 2, '2024-01-05 09:00:00', '2024-01-03', 'KV00000001', "
                                  "%4, 2, 2, %5, %6, '2024-01-08', '2026-01-07')")
                .arg(ft ? BenchId("FR", i) : BenchId("RR", i), BenchId("KN", ft || empty ? 1 : i))
                .arg(ft ? 2 : 1)
                .arg(ft ? 2 : 1)
                .arg(ft ? 1 : 5)
                .arg(empty ? 300 : 150);
        });
    // 120 visits each for the two measured prescriptions, twice a week; the rest spread over the
    // other prescriptions; every tenth visit an absence.
    InsertBenchRows(
        db, QStringLiteral("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES "),
        Visits, [](int i) {
            QString rkv;
            int n = 0;
            if (i <= 2 * TargetVisits) {
                rkv = i <= TargetVisits ? BenchId("RR", 1) : BenchId("FR", Customers + 1);
                n = (i - 1) % TargetVisits;
            } else {
                rkv = BenchId("RR", (i % (Customers - 1)) + 2);
                n = i / Customers;
            }
            const QDate day = First.addDays(n / 2 * 7 + (n % 2) * 3);
            const int leistung = i > 2 * TargetVisits && i % 10 == 0 ? 1 : 2;
            return QStringLiteral("('%1', 1, '%2', '%3', %4)")
                .arg(BenchId("BV", i), rkv, stamp(QDateTime(day, QTime(17, 0))))
                .arg(leistung);
        });
    // Half of the measured visits are signed, and a tenth of all others.
    InsertBenchRows(db,
                    QStringLiteral("INSERT INTO tab_besuchsverlauf_dsig (Verlauf_ID, Standort_ID, DS, "
                                   "Erfassungszeitpunkt) VALUES "),
                    Visits / 10, [](int i) {
                        const int visit = i <= TargetVisits / 2 ? i * 2 : i * 10;
                        return QStringLiteral("('%1', 1, 'MVSIG1\\nwho=Bench\\nstroke=1,1,500,0;20,5,500,30\\nend\\n', "
                                              "'2025-01-01 10:00:00')")
                            .arg(BenchId("BV", visit));
                    });
    db.execute(QStringLiteral("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, AR_Bis, Stufe, AR_Datum) VALUES "
                              "('RR00000001', 1, '2024-06-30', 'TA', '2024-07-02 09:00:00')"));
    // The values the program keeps beside these rows (summaries, month counts), as its writers
    // would have left them: a post then takes the path it takes at a provider.
    RepairKeptState(db);
}

std::unique_ptr<TestMainWindow> setUp()
{
    EnsureBenchDatabase(Database, Version, fill);
    auto window = MakePrescriptionWindow();
    window->dm->connectTo(TestServerParams(Database));
    window->dm->connection().execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')").arg(stamp(Now)));
    window->standorte.OpenStandort(1, QStringLiteral("Mitte"), true);
    window->signaturesOn = true;
    // As after a login: the keep-alive runs, so the server time comes from its cache.
    window->dm->Timer_AutoSelect().start();
    SetMainWindow(window.get());
    RegisterPrescriptionsLibrary();
    return window;
}

TFRAME_Rezept_DEFAULT* openFrame(TestCardOwner& owner, int kind, const QString& rezeptId)
{
    PrescriptionFrame* frame = PrescriptionFrameFactory::Installed()->CreateRezeptFrame(&owner, kind, 2);
    frame->LoadRezept(QStringLiteral("KN00000001"), QStringLiteral("1"), kind, rezeptId);
    return dynamic_cast<TFRAME_Rezept_DEFAULT*>(frame);
}

// The list of a prescription with 120 visits (pseudo rows, billed marks, signatures), its edit
// copy and the grid, as showing "Rezeptverlauf" or reloading after a change does.
void BM_AttendanceList120(benchmark::State& state)
{
    TestCardOwner owner(QStringLiteral("KN00000001"), 1);
    TFRAME_Rezept_DEFAULT* frame = openFrame(owner, 1, QStringLiteral("RR00000001"));
    frame->resize(1100, 760);
    frame->show();
    QApplication::processEvents();
    StatementFloor floor(state);
    for (auto _ : state)
        floor.run([frame] { frame->LoadRezeptverlauf(QStringLiteral("1"), QStringLiteral("RR00000001")); });
    state.counters["rows"] = frame->ClientDataSet_Rezeptverlauf().recordCount();
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_AttendanceList120)->Unit(benchmark::kMillisecond)->Iterations(30);

// Takes back the visits of the record through the program's delete, which counts them off their
// months and refreshes the summary, then drops the month rows that left at zero: the record is
// as the generator made it, and the statements run again alone find the rows as the work did.
void takeBackVisits(const QString& rkvId, const QString& where = {})
{
    DbConnection& db = DbConnection::mainOrThrow();
    if (where.isEmpty()) {
        (void)DeleteVisits(rkvId, 1, dvRkvId);
    } else {
        QStringList ids;
        for (const QVariantList& row :
             db.select(QStringLiteral("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE StandortID = 1 AND RKV_ID = ? "
                                      "AND ") +
                           where,
                       {rkvId})
                 .rows)
            ids << QLatin1Char('\'') + row.value(0).toString() + QLatin1Char('\'');
        if (!ids.isEmpty())
            (void)DeleteVisits(ids.join(u','), 1, dvVerlaufIdList);
    }
    LargeProvider::DropEmptyVisitMonths(db, {rkvId});
}

// Posting one new visit: the rules, then the visit writer: the numbering lock, the transaction
// with the insert, the summary (which counts the month along where its row is there) and the
// month's row, the commit, the release. The reload of the list and the functional-training
// recount that follow are not part of it. The visit goes again after the post and after its
// statements ran alone, and with it its month's row: every post is the first of its month, the
// one with the most statements. Above `goal` statements the benchmark fails.
void postVisit(benchmark::State& state, int kind, const QString& rezeptId, int goal)
{
    TestCardOwner owner(QStringLiteral("KN00000001"), 1);
    TFRAME_Rezept_DEFAULT* frame = openFrame(owner, kind, rezeptId);
    frame->LoadRezeptverlauf(QStringLiteral("1"), rezeptId);
    const auto removeVisit = [&rezeptId] { takeBackVisits(rezeptId, QStringLiteral("Datum = '2025-06-10 17:00:00'")); };
    StatementFloor floor(state);
    for (auto _ : state) {
        state.PauseTiming();
        if (!frame->AddVisit()) {
            state.SkipWithError("Die Teilnahme konnte nicht angelegt werden.");
            break;
        }
        Dataset& visit = frame->ClientDataSet_Rezeptverlauf_Edit();
        visit.fieldByName(QStringLiteral("Datum")).setValue(QDateTime(QDate(2025, 6, 10), QTime(17, 0)));
        state.ResumeTiming();
        {
            const auto recording = floor.record();
            visit.post();
        }
        state.PauseTiming();
        removeVisit();
        state.ResumeTiming();
        floor.measure(removeVisit);
    }
    state.counters["statements"] = floor.statements();
    if (floor.statements() > goal)
        state.SkipWithError(("mehr Anweisungen für einen Besuch als erlaubt: " + std::to_string(floor.statements()) +
                             " statt höchstens " + std::to_string(goal))
                                .c_str());
}

void BM_VisitPostRehasport(benchmark::State& state)
{
    // The numbering lock and its release, the transaction and its commit, the summary, the
    // insert, the month's row.
    postVisit(state, 1, QStringLiteral("RR00000001"), 7);
}
BENCHMARK(BM_VisitPostRehasport)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VisitPostFunktionstraining(benchmark::State& state)
{
    // The same and the rules' read of the units left.
    postVisit(state, 2, QStringLiteral("FR00005001"), 8);
}
BENCHMARK(BM_VisitPostFunktionstraining)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the keyboard entry of a prescription with 120 visits: the dialog, its list and first
// showing.
void BM_KeyboardEntryOpen120(benchmark::State& state)
{
    StatementFloor floor(state);
    int rows = 0;
    for (auto _ : state) {
        {
            const auto recording = floor.record();
            TFORM_DLG_REHAVERLAUF_EDIT dialog;
            dialog.Prepare({QStringLiteral("RR00000001"), 1, 150, true, true, QDate(2024, 1, 3), true, 2, QDate(),
                            QDate(2024, 6, 30)});
            dialog.show();
            QApplication::processEvents();
            rows = dialog.ClientDataSet_Besuchsverlauf().recordCount();
            state.PauseTiming();
            dialog.hide();
            state.ResumeTiming();
        }
        floor.measure();
    }
    state.counters["rows"] = rows;
    state.counters["statements"] = floor.statements();
}
BENCHMARK(BM_KeyboardEntryOpen120)->Unit(benchmark::kMillisecond)->Iterations(20);

// The picked day n: Monday and Thursday from July 2024.
QDate PickedDay(int n)
{
    return QDate(2024, 7, 1).addDays(n / 2 * 7 + (n % 2) * 3);
}

// Saving 100 days picked in the calendars: the inserts, the numbering lock around them and the
// reload of the list. Picking them is not part of it. The visits go again after the save and after
// its statements ran alone. Each day is written by the one visit writer, as a post is: its
// transaction and commit, the summary and the insert (4), the month's row on a month's first day;
// with the lock, its release and the list read once. Above that the benchmark fails.
void BM_CalendarSave100(benchmark::State& state)
{
    const auto removeVisits = [] { takeBackVisits(QStringLiteral("RR00005002")); };
    QSet<int> months;
    for (int n = 0; n < PickedDays; ++n)
        months.insert(PickedDay(n).year() * 12 + PickedDay(n).month());
    const qint64 goal = 4 * PickedDays + months.size() + 3;
    StatementFloor floor(state);
    for (auto _ : state) {
        state.PauseTiming();
        TFORM_DLG_SIMULVERLAUF dialog;
        if (!dialog.LoadPrescription(QStringLiteral("1"), QStringLiteral("RR00005002"))) {
            state.SkipWithError("Die Verordnung fehlt.");
            break;
        }
        for (int i = 0; i < 5; ++i)
            dialog.Option(i)->setChecked(false);
        for (int n = 0; n < PickedDays; ++n)
            (void)dialog.AddDay(PickedDay(n).toString(QStringLiteral("dd.MM.yyyy")));
        state.ResumeTiming();
        bool saved = false;
        {
            const auto recording = floor.record();
            saved = dialog.SaveList();
        }
        state.PauseTiming();
        if (!saved || dialog.ClientDataSet_Verlauf().recordCount() != PickedDays)
            state.SkipWithError("Die Tage wurden nicht gespeichert.");
        removeVisits();
        state.ResumeTiming();
        floor.measure(removeVisits);
    }
    state.counters["statements"] = floor.statements();
    if (floor.statements() > goal)
        state.SkipWithError(("mehr Anweisungen für die Tage als erlaubt: " + std::to_string(floor.statements()) +
                             " statt höchstens " + std::to_string(goal))
                                .c_str());
}
BENCHMARK(BM_CalendarSave100)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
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
