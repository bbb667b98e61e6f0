// New record ids on big tables: a visit id for a location with 1,000,000 visits, a customer id
// for 22,000 customers, and eight workstations (processes) drawing visit ids at the same time.
// Needs the server of scripts/db-server (see docs/performance.md).
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/core/db_connection.h"
#include "data/core/server_lock.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "data/session/record_id_rules.h"
#include "support/bench_main.h"
#include "support/own_database.h"
#include "support/test_database.h"
#include "support/workstation_processes.h"

namespace {
constexpr int VisitCount = 1000000;
constexpr int CustomerCount = 22000;
constexpr int Workstations = 8;
constexpr int IdsPerWorkstation = 50;
// The median id of eight workstations at once over the bare id drawn by the same eight inside the
// same numbering lock: both wait behind the same queue, so the ratio follows the work done while
// holding the lock (docs/performance.md).
constexpr double EightAtOnceGoal = 4.0;
const QString Database = QStringLiteral("movanta_bench_record_ids");

QString S_(const char* text)
{
    return QString::fromUtf8(text);
}

// A workstation of the benchmark: the helper on a connection of its own at location 1.
struct Workstation {
    TDM dm{nullptr, false};
    TZorvHelperClass helper{&dm};
    int user;

    explicit Workstation(int index) : user(100 + index)
    {
        dm.connectTo(TestServerParams(Database));
        helper.setCurrentUser(user);
        helper.setStandortSource([] { return 1; });
    }

    // The floor of a new id: the greatest key of the location (one look-up in the index) and the
    // reservation written, without the numbering lock and the checks around them; answers the id.
    // With others drawing at the same time the same statement reads the greatest reservation too:
    // an id reserved whose row is not yet written must not be given again.
    QString bareId(const QString& table, const QString& prefix, bool othersDraw = false)
    {
        const IdRule* rule = FindIdRule(table, prefix);
        DbConnection& db = dm.connection();
        QString top = S_("(SELECT RIGHT(MAX(%1), 8) FROM %2 WHERE %3=1)")
                          .arg(QLatin1String(rule->keyColumn), table, QLatin1String(rule->locationColumn));
        if (othersDraw)
            top = S_("GREATEST(%1, IFNULL((SELECT MAX(RIGHT(ID_in_Tabellen, 8)) FROM systab_sperrtabelle WHERE "
                     "StandortID=1 AND Tabellennamen='%2'), '00000000'))")
                      .arg(top, table);
        const qint64 last = db.scalar(S_("SELECT ") + top).toLongLong();
        const QString id = prefix + QString::number(last + 1).rightJustified(8, u'0');
        db.execute(S_("INSERT INTO systab_sperrtabelle (Benutzer_ID, Tabellennamen, ID_in_Tabellen, StandortID) "
                      "VALUES (?, ?, ?, 1)"),
                   {user, table, id});
        return id;
    }
    void releaseBareId(const QString& table, const QString& id)
    {
        dm.connection().execute(S_("DELETE FROM systab_sperrtabelle WHERE Tabellennamen=? AND ID_in_Tabellen=? AND "
                                   "StandortID=1"),
                                {table, id});
    }

    // One new visit as the check-in saves it: a new id, the row, the id released.
    qint64 saveVisit()
    {
        QElapsedTimer timer;
        timer.start();
        const QString id = helper.NextRecordId(S_("tab_besuchsverlauf"), S_("BV"), 0, user);
        const qint64 ns = timer.nsecsElapsed();
        saveRow(id);
        if (!helper.UnlockRecord(S_("tab_besuchsverlauf"), id, false, user))
            throw DataError(S_("Freigabe fehlgeschlagen: ") + id);
        return ns;
    }

    // The same with the bare id drawn inside the numbering lock of the location: what a new id
    // cannot go below while the others queue for that lock too.
    qint64 saveVisitWithBareId()
    {
        const QString table = S_("tab_besuchsverlauf");
        QElapsedTimer timer;
        timer.start();
        QString id;
        {
            const ServerLock lock(dm.connection(), NumberingLockName(table, 1), kNumberingLockSeconds);
            if (!lock.acquired())
                throw DataError(S_("Die Nummernvergabe ist belegt."));
            id = bareId(table, S_("BV"), true);
        }
        const qint64 ns = timer.nsecsElapsed();
        saveRow(id);
        releaseBareId(table, id);
        return ns;
    }

private:
    void saveRow(const QString& id)
    {
        dm.connection().execute(S_("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum) "
                                   "VALUES (?, 1, 'RR00000001', NOW())"),
                                {id});
    }
};

// A workstation that saves its visits one way; it reports the nanoseconds of every id it drew.
WorkstationRole savingVisits(qint64 (Workstation::*save)())
{
    return [save](const WorkstationContext& context) {
        Workstation w(context.index);
        context.ready();
        for (int i = 0; i < IdsPerWorkstation; ++i)
            context.report(QString::number((w.*save)()));
        return 0;
    };
}
const bool g_drawVisitIds = RegisterWorkstationRole("draw-visit-ids", savingVisits(&Workstation::saveVisit));
const bool g_drawBareVisitIds =
    RegisterWorkstationRole("draw-bare-visit-ids", savingVisits(&Workstation::saveVisitWithBareId));

void fill(DbConnection& db, const QString& table, int count, const QString& insert)
{
    if (db.scalar(S_("SELECT COUNT(*) FROM ") + table + S_(" WHERE StandortID=1")).toInt() == count)
        return;
    db.execute(S_("DELETE FROM ") + table);
    std::fprintf(stderr, "creating %d rows in %s ...\n", count, qPrintable(table));
    for (int start = 1; start <= count; start += 100000)
        db.execute(insert.arg(start).arg(std::min(start + 99999, count)));
}

std::unique_ptr<DbConnection> setUpDatabase()
{
    auto db = OpenOwnBenchDatabase(Database, S_("tab_besuchsverlauf"));
    // Visits of many prescriptions over two years; a second location with visits of its own.
    fill(*db, S_("tab_besuchsverlauf"), VisitCount,
         S_("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) "
            "SELECT CONCAT('BV', LPAD(seq, 8, '0')), 1, CONCAT('RR', LPAD(seq MOD 9000, 8, '0')), "
            "'2024-01-01 08:00:00' + INTERVAL (seq MOD 730) DAY, 2 FROM seq_%1_to_%2"));
    db->execute(S_("DELETE FROM tab_besuchsverlauf WHERE StandortID=2"));
    db->execute(S_("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum) "
                   "SELECT CONCAT('BV', LPAD(seq, 8, '0')), 2, 'RR00000001', '2024-01-01' FROM seq_1_to_50000"));
    fill(*db, S_("tab_kunden"), CustomerCount,
         S_("INSERT INTO tab_kunden (Kunden_ID, StandortID, Name_1, Name_2) "
            "SELECT CONCAT('KN', LPAD(seq, 8, '0')), 1, 'Vorname', CONCAT('Name', seq) FROM seq_%1_to_%2"));
    db->execute(S_("DELETE FROM systab_sperrtabelle"));
    return db;
}

// Visits saved by a run go again, so that every run starts from the same table.
void removeNewVisits(DbConnection& db)
{
    db.execute(S_("DELETE FROM tab_besuchsverlauf WHERE StandortID=1 AND Verlauf_ID>'BV%1'")
                   .arg(VisitCount, 8, 10, QLatin1Char('0')));
}

DbConnection* g_db = nullptr;

// The ids of one workstation beside their floor.
void drawIds(benchmark::State& state, const char* table, const char* prefix)
{
    Workstation w(0);
    Floor floor(state);
    QString bare;
    for (auto _ : state) {
        const QString id = w.helper.NextRecordId(S_(table), S_(prefix), 0, w.user);
        state.PauseTiming();
        if (!w.helper.UnlockRecord(S_(table), id, false, w.user))
            state.SkipWithError("release failed");
        state.ResumeTiming();
        floor.measure([&] { bare = w.bareId(S_(table), S_(prefix)); }, [&] { w.releaseBareId(S_(table), bare); });
    }
}

void BM_NextVisitId(benchmark::State& state)
{
    drawIds(state, "tab_besuchsverlauf", "BV");
}
BENCHMARK(BM_NextVisitId)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_NextCustomerId(benchmark::State& state)
{
    drawIds(state, "tab_kunden", "KN");
}
BENCHMARK(BM_NextCustomerId)->Unit(benchmark::kMillisecond)->Iterations(200);

// Eight workstations at once in the role; adds the milliseconds of every id drawn to `ms` and
// answers what went wrong (empty when every id came).
QString drawAtOnce(const char* role, std::vector<double>& ms)
{
    const std::vector<WorkstationRun> runs = RunWorkstationProcesses(S_(role), Workstations);
    const QString failed = FailedWorkstations(runs);
    if (!failed.isEmpty())
        return failed;
    const QStringList lines = ReportedLines(runs);
    if (lines.size() != Workstations * IdsPerWorkstation)
        return S_("%1 Nummern statt %2").arg(lines.size()).arg(Workstations * IdsPerWorkstation);
    for (const QString& line : lines)
        ms.push_back(line.toDouble() / 1e6);
    return {};
}

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<size_t>(percent) / 100)];
}

// Eight processes save visits at the same moment; the figure is the time of one id as each
// workstation sees it (waiting for the others included): median and 95th percentile over all
// iterations. The floor is the same eight drawing bare ids inside the same numbering lock, right
// before: they queue as the program does, so the ratio is what the program adds beyond the
// queue, and the load of the machine hits both. alone_ms: the median bare id of one workstation
// alone.
void BM_EightWorkstationsAtOnce(benchmark::State& state)
{
    Workstation alone(Workstations);
    const QString table = S_("tab_besuchsverlauf");
    Floor floor(state);
    std::vector<double> figure;
    std::vector<double> queued;
    std::vector<double> single;
    for (auto _ : state) {
        state.PauseTiming();
        QString failed = drawAtOnce("draw-bare-visit-ids", queued);
        removeNewVisits(*g_db);
        state.ResumeTiming();
        if (failed.isEmpty())
            failed = drawAtOnce("draw-visit-ids", figure);
        state.PauseTiming();
        removeNewVisits(*g_db);
        for (int i = 0; i < IdsPerWorkstation && failed.isEmpty(); ++i) {
            QElapsedTimer timer;
            timer.start();
            const QString bare = alone.bareId(table, S_("BV"));
            single.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            alone.releaseBareId(table, bare);
        }
        state.ResumeTiming();
        if (!failed.isEmpty()) {
            state.SkipWithError(qPrintable(failed));
            break;
        }
    }
    if (state.error_occurred() || figure.empty())
        return;
    for (const double ms : queued)
        floor.note(ms);
    const double ratio = floor.reportAgainstMedian(percentile(figure, 50));
    state.counters["median_ms"] = percentile(figure, 50);
    state.counters["p95_ms"] = percentile(figure, 95);
    state.counters["max_ms"] = percentile(figure, 100);
    state.counters["floor_p95_ms"] = percentile(queued, 95);
    state.counters["alone_ms"] = percentile(single, 50);
    if (ratio > EightAtOnceGoal)
        state.SkipWithError(
            qPrintable(S_("Eine Nummer dauert bei acht Arbeitsplätzen zugleich das %1-fache der bloßen Nummer "
                          "unter derselben Sperre, erlaubt ist das %2-fache")
                           .arg(QString::number(ratio, 'f', 1).replace(u'.', u','),
                                QString::number(EightAtOnceGoal, 'f', 1).replace(u'.', u','))));
}
BENCHMARK(BM_EightWorkstationsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const int code = RunWorkstationRoleIfAsked(); code >= 0)
        return code;
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<DbConnection> db;
    try {
        db = setUpDatabase();
        g_db = db.get();
        removeNewVisits(*db);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Keine Datenbank: %s\n", e.what());
        return 1;
    }
    int code = 1;
    try {
        code = RunChosenBenchmarks(db.get());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    benchmark::Shutdown();
    return code;
}
