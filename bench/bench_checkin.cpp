// The front desk's card check-in, end to end: a member card goes into the simulated terminal,
// is read, the engine checks the customer in directly, the visit is stored and the open day list
// (400 visits of the day, details, course panel) reads it and is painted offscreen. The reader's
// poll period is left out (the card is read at once). On the demo provider and on the large provider of
// support/large_provider.h. The floor is the statements of each check-in run alone after it, the
// day set back before and after them. Needs the server of scripts/db-server (see docs/performance.md).
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "attendance/checkin/check_in_out.h"
#include "attendance/checkin_test_support.h"
#include "attendance/daylist/daylist_course_panel.h"
#include "attendance/daylist/daylist_frame.h"
#include "components/cardreader/card_reader.h"
#include "components/cards/card_test_support.h"
#include "components/snapline/snap_line.h"
#include "data/core/db_connection.h"
#include "data/core/sql_script.h"
#include "data/dataset/dataset.h"
#include "data/domain/kept_state.h"
#include "data/domain/visit_writers.h"
#include "data/session/global_lookup.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "support/bench_main.h"
#include "support/large_provider.h"
#include "support/plain_query.h"
#include "support/test_database.h"
#include "support/test_environment.h"

namespace {

constexpr quint16 kTerminal = 61;
const QString kDemoDatabase = QStringLiteral("movanta_bench_demo");

// The desk of one provider: the stand-in main window with its frame manager, the day list open and
// read, the engine and the member-card reader on the simulated terminal.
struct Desk {
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<TZorvDevFrameManager> manager;
    std::unique_ptr<TDM_GlobalLookup> lookup;
    std::unique_ptr<TCheckInOut> engine;
    std::unique_ptr<TZorvDevCardReader> reader;
    TFRAME_TAGESLISTE* list = nullptr;
    QStringList customers; // checked in by turns
    QStringList records;   // their prescriptions
    QDateTime now;
    QString lastVisit; // the day's visits up to this one stay

    ~Desk()
    {
        engine.reset();
        reader.reset();
        manager.reset();
        window.reset();
        SetMainWindow(nullptr);
    }
};

// A fresh demo provider with today's rows, as scripts/run has it.
void makeDemo()
{
    DbConnection admin(QStringLiteral("bench_checkin_admin"));
    admin.open(TestServerParams());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kDemoDatabase);
    admin.execute(QStringLiteral("CREATE DATABASE ") + kDemoDatabase +
                  QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    DbConnection filler(QStringLiteral("bench_checkin_fill"));
    filler.open(TestServerParams(kDemoDatabase));
    QStringList scripts{QStringLiteral("schema.sql"), QStringLiteral("reference.sql"), QStringLiteral("demo.sql")};
    for (const char* folder : {"demo.d", "demo-daily.d"}) {
        const QDir parts(SourceDir() + QStringLiteral("/db/") + QLatin1String(folder));
        for (const QString& part : parts.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            scripts << QLatin1String(folder) + u'/' + part;
    }
    for (const QString& script : scripts)
        RunSqlScriptFile(filler, SourceDir() + QStringLiteral("/db/") + script);
    // A full day as on the large provider: 400 visits at Mitte from 07:00 on, shared by the demo's
    // other records, four in five checked out an hour later.
    filler.execute(QStringLiteral(
        "INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) "
        "SELECT CONCAT('BV', LPAD(9000000+s.seq, 8, '0')), 1, r.Rezept_ID, "
        "TIMESTAMP(CURDATE(), SEC_TO_TIME(25200+s.seq*113)), IF(r.Rezept_ID LIKE 'PR%', 6, 2) FROM seq_1_to_400 s "
        "JOIN (SELECT Rezept_ID, ROW_NUMBER() OVER (ORDER BY Rezept_ID)-1 rn, COUNT(*) OVER () n FROM ("
        "SELECT Rezept_ID FROM tab_rezepte WHERE StandortID=1 AND Kunden_ID<>'KN00000701' UNION ALL "
        "SELECT Rezept_ID FROM tab_rezepte_pt WHERE StandortID=1 UNION ALL "
        "SELECT Rezept_ID FROM tab_vertraege WHERE StandortID=1) x) r ON r.rn=MOD(s.seq, r.n)"));
    filler.execute(QStringLiteral(
        "INSERT INTO tab_tagesliste (Verlauf_ID, Standort_ID, Umkleide_ID, Schrank_ID, Ende) "
        "SELECT Verlauf_ID, 1, '', '', IF(MOD(CAST(RIGHT(Verlauf_ID, 7) AS UNSIGNED), 5)=0, NULL, "
        "ADDTIME(TIME(Datum), '01:00:00')) FROM tab_besuchsverlauf WHERE Verlauf_ID>'BV09000000' AND StandortID=1 "
        "ON DUPLICATE KEY UPDATE Ende=VALUES(Ende)"));
    // The visits above were written alone: their month counts and summaries are set from them.
    RepairKeptState(filler);
}

// The visits at Mitte that meet the condition go through the program's own delete, which counts
// them off their months and refreshes their prescriptions' summaries, with their day-list and detail rows.
void deleteVisitsWhere(DbConnection& db, const QString& condition, const QVariantList& binds)
{
    const SqlRows found = db.select(
        QStringLiteral("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE StandortID=1 AND ") + condition, binds);
    QStringList ids;
    for (const QVariantList& row : found.rows)
        ids << u'\'' + row.value(0).toString() + u'\'';
    if (!ids.isEmpty() && !DeleteVisits(ids.join(u','), 1, dvVerlaufIdList))
        throw DataError(QStringLiteral("Besuche nicht gelöscht"));
}

std::unique_ptr<Desk> openDesk(const QString& database, const QDateTime& now)
{
    auto desk = std::make_unique<Desk>();
    desk->now = now;
    desk->window = MakeAttendanceWindow();
    desk->lookup = OpenBenchDesk(*desk->window, database, now);
    desk->manager = EquipCheckInDesk(*desk->window);
    RegisterFrameClass<TFRAME_TAGESLISTE>();
    desk->window->resize(1300, 800);
    desk->manager->OpenFrame(desk->list, TFRAME_TAGESLISTE::FrameName(), nullptr, true);
    desk->list->resize(1300, 800);
    desk->list->CoursePanel()->ZorvDevSnapLineKurstermine()->Snap();
    if (!desk->list->CoursePanel()->Expanded())
        throw DataError(QStringLiteral("Kursleiste nicht geöffnet"));
    desk->engine = std::make_unique<TCheckInOut>(nullptr);
    // Visits of an earlier run that ended early go; the day's own stay.
    DbConnection& db = desk->window->dm->connection();
    deleteVisitsWhere(db, QStringLiteral("Datum=?"), {now});
    desk->lastVisit =
        db.scalar(QStringLiteral("SELECT MAX(Verlauf_ID) FROM tab_besuchsverlauf WHERE StandortID=1")).toString();
    desk->reader = std::make_unique<TZorvDevCardReader>();
    desk->reader->setCTDll(SimulatedTerminal::libraryPath());
    desk->reader->setCTTerminal(kTerminal);
    desk->reader->setCTPort(0);
    if (!desk->reader->Reconnect())
        throw DataError(QStringLiteral("Kartenleser-Simulator nicht verbunden"));
    return desk;
}

// What the check-ins of the run wrote goes again (the floor's second run of their statements too),
// and the list shows the day as before. The month rows a check-in made go with its visit: the
// floor's statements were recorded without them, and run again onto a row left at zero they would
// count the visit twice.
void resetDay(Desk& desk)
{
    DbConnection& db = desk.window->dm->connection();
    deleteVisitsWhere(db, QStringLiteral("Verlauf_ID>?"), {desk.lastVisit});
    LargeProvider::DropEmptyVisitMonths(db, desk.records);
    desk.list->LoadDayList(true);
}

void runCheckIns(benchmark::State& state, Desk& desk)
{
    SimulatedTerminal& sim = SimulatedTerminal::instance();
    resetDay(desk);
    StatementFloor floor(state);
    std::vector<double> times;
    int turn = 0;
    for (auto _ : state) {
        const QString customer = desk.customers.at(turn++ % desk.customers.size());
        const int rowsBefore = desk.list->ClientDataSet_Tagesliste().recordCount();
        QElapsedTimer timer;
        QImage painted;
        {
            const auto recording = floor.record();
            timer.start();
            sim.insert(kTerminal, "demo:member:" + customer.toStdString());
            if (desk.reader->ReadCard() != TZorvDevCardReader::MemberCard)
                state.SkipWithError("Karte nicht gelesen");
            desk.engine->CheckInByCustomerNo(desk.reader->MemberCardData.MemberKey, 0, QDateTime());
            painted = desk.list->grab().toImage();
        }
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        if (painted.isNull() || desk.list->ClientDataSet_Tagesliste().recordCount() != rowsBefore + 1)
            state.SkipWithError("nicht direkt eingecheckt");
        desk.reader->EjectCard();
        sim.remove(kTerminal);
        resetDay(desk);
        floor.measure([&desk] { resetDay(desk); });
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times.at(times.size() / 2);
        state.counters["worst_ms"] = times.back();
        floor.floor().reportAgainstMedian(times.at(times.size() / 2));
    }
    state.counters["statements"] = floor.statements();
    state.counters["rows"] = desk.list->ClientDataSet_Tagesliste().recordCount();
}

// Klaus Bergmann of the demo trains in today's 09:30 spine group.
void BM_CardCheckInDemo(benchmark::State& state)
{
    makeDemo();
    auto desk = openDesk(kDemoDatabase, QDateTime(QDate::currentDate(), QTime(9, 30)));
    desk->customers = {QStringLiteral("KN00000701")};
    runCheckIns(state, *desk);
}
BENCHMARK(BM_CardCheckInDemo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Customers at Mitte with one open prescription and nothing else; for the run they take part in a
// course of the day (assignments dated the day, gone afterwards).
void BM_CardCheckInLarge(benchmark::State& state)
{
    const QString database = LargeProvider::Ensure();
    auto desk = openDesk(database, QDateTime(LargeProvider::Day(), QTime(19, 50)));
    DbConnection& db = desk->window->dm->connection();
    const QString runAssignments = QStringLiteral("DELETE FROM tab_kurse_zuordnungen WHERE Standort_ID=1 AND "
                                                  "GueltigAb=CURDATE()");
    db.execute(runAssignments);
    const SqlRows rows = db.select(QStringLiteral(
        "SELECT r.Kunden_ID, r.Rezept_ID FROM tab_rezepte r WHERE r.StandortID=1 AND r.RezeptArtID=1 AND "
        "r.istFertig=0 AND r.Rezept_ID>'RR00020000' "
        "AND NOT EXISTS (SELECT 1 FROM tab_rezepte f WHERE f.Kunden_ID=r.Kunden_ID AND f.StandortID=1 AND "
        "f.Rezept_ID<>r.Rezept_ID AND f.istFertig=0) "
        "AND NOT EXISTS (SELECT 1 FROM tab_rezepte_pt p WHERE p.Kunden_ID=r.Kunden_ID AND p.StandortID=1) "
        "AND NOT EXISTS (SELECT 1 FROM tab_vertraege c WHERE c.Kunden_ID=r.Kunden_ID AND c.StandortID=1) "
        "AND NOT EXISTS (SELECT 1 FROM tab_besuchsverlauf v WHERE v.RKV_ID=r.Rezept_ID AND v.StandortID=1 AND "
        "v.Datum>=CURDATE()) ORDER BY r.Rezept_ID LIMIT 50"));
    const QString series =
        db.scalar(QStringLiteral("SELECT MIN(Serien_ID) FROM tab_kurs_serien WHERE Standort_ID=1 AND "
                                 "DAYOFWEEK(GueltigAb)=DAYOFWEEK(CURDATE())"))
            .toString();
    for (const QVariantList& row : rows.rows) {
        desk->customers << row.at(0).toString();
        desk->records << row.at(1).toString();
        db.execute(QStringLiteral("INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb) "
                                  "VALUES ('%1', 1, '%2', CURDATE())")
                       .arg(row.at(1).toString(), series));
    }
    if (desk->customers.isEmpty() || series.isEmpty()) {
        state.SkipWithError("keine Kunden für den Kurs des Tages");
        return;
    }
    runCheckIns(state, *desk);
    db.execute(runAssignments);
}
BENCHMARK(BM_CardCheckInLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv, [] { SimulatedTerminal::instance().reset(); }, [] {});
}
