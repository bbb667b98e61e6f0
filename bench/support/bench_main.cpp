#include "support/bench_main.h"

#include <QApplication>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <numeric>

#include "data/core/db_connection.h"
#include "data/domain/kept_state.h"
#include "support/bench_database.h"
#include "support/large_provider.h"
#include "support/test_database.h"

namespace {
const char* const FloorCounter = "floor_ms";
const char* const RatioCounter = "x_floor";

double milliseconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return value / 1e6;
    case benchmark::kMicrosecond:
        return value / 1e3;
    case benchmark::kMillisecond:
        return value;
    case benchmark::kSecond:
        return value * 1e3;
    }
    return value;
}

// The display of the chosen format, with x_floor added to every run that has a floor: its time
// over the floor (for the aggregates the mean or median of both; a spread has no ratio).
class FloorRatioReporter : public benchmark::BenchmarkReporter {
public:
    FloorRatioReporter() : m_display(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> withRatios = runs;
        for (Run& run : withRatios) {
            const auto floor = run.counters.find(FloorCounter);
            const bool spread =
                run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median";
            if (run.error_occurred || spread || floor == run.counters.end() || floor->second.value <= 0 ||
                run.counters.count(RatioCounter) != 0)
                continue;
            run.counters[RatioCounter] = milliseconds(run.GetAdjustedRealTime(), run.time_unit) / floor->second.value;
        }
        m_display->ReportRuns(withRatios);
    }
    void Finalize() override { m_display->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
};

// A run with a floor ended with an error since the last report: with the aggregates alone reported,
// the failed repetition itself never reaches the reporter.
bool g_errorSinceReport = false;

// Remembers the benchmarks that reported an error (a goal missed among them) for the exit code.
class ErrorNotingReporter : public FloorRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred || g_errorSinceReport)
                note(QString::fromStdString(run.run_name.str()));
        g_errorSinceReport = false;
        FloorRatioReporter::ReportRuns(runs);
    }
    const QStringList& failed() const { return m_failed; }

private:
    void note(const QString& name)
    {
        if (!m_failed.contains(name))
            m_failed << name;
    }
    QStringList m_failed;
};

// What the check of kept values finds in the database; empty without one, or in a database of the
// benchmark's own tables alone (no program schema, nothing kept).
QStringList keptDifferences(DbConnection* db)
{
    if (!db || !db->isOpen())
        return {};
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema=DATABASE() AND "
                                  "table_name='tab_rezepte'"))
            .toInt() == 0)
        return {};
    QStringList lines;
    for (const KeptDifference& difference : KeptStateDifferences(*db))
        lines << difference.text();
    return lines;
}
} // namespace

int RunChosenBenchmarks(DbConnection* checked)
{
    // A benchmark leaves the values kept beside their rows as it found them.
    const QStringList before = keptDifferences(checked);
    const QSet<QString> keptBefore(before.begin(), before.end());
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int code = 0;
    if (!reporter.failed().isEmpty()) {
        std::fprintf(stderr, "Benchmarks mit Fehler: %s\n", qPrintable(reporter.failed().join(QStringLiteral(", "))));
        code = 1;
    }
    QStringList left;
    for (const QString& line : keptDifferences(checked))
        if (!keptBefore.contains(line))
            left << line;
    if (!left.isEmpty()) {
        std::fprintf(stderr, "Gespeicherte Werte weichen nach den Benchmarks von ihren Zeilen ab:\n%s\n",
                     qPrintable(left.join(u'\n')));
        code = 1;
    }
    return code;
}

int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp, const std::function<void()>& tearDown)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        setUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Keine Datenbank: %s\n", e.what());
        return 1;
    }
    // The shared large provider has checks of its own, which cover its kept values.
    DbConnection* checked = DbConnection::main();
    if (checked && LargeProvider::StateTakenOf(checked->params().database))
        checked = nullptr;
    int code = 0;
    try {
        code = RunChosenBenchmarks(checked);
    } catch (const std::exception& e) {
        // The tear-down still runs: the windows must go before the application does.
        std::fprintf(stderr, "%s\n", e.what());
        code = 1;
    }
    benchmark::Shutdown();
    tearDown();
    try {
        LargeProvider::CheckStateAfterBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return code;
}

Floor::~Floor()
{
    if (m_state.error_occurred())
        g_errorSinceReport = true;
    if (m_reported || m_ms.empty())
        return;
    m_state.counters[FloorCounter] = std::accumulate(m_ms.begin(), m_ms.end(), 0.0) / static_cast<double>(m_ms.size());
}

void Floor::measure(const std::function<void()>& bare, const std::function<void()>& after)
{
    // After an error the loop still runs its fixed iterations, and the timer may not be touched.
    if (m_state.error_occurred())
        return;
    m_state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    bare();
    m_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (after)
        after();
    m_state.ResumeTiming();
}

double Floor::reportAgainstMedian(double figureMs)
{
    if (m_ms.empty())
        return 0;
    std::vector<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    m_state.counters[FloorCounter] = median;
    m_state.counters[RatioCounter] = figureMs / median;
    m_reported = true;
    return figureMs / median;
}

namespace {
int runOnDatabase(int argc, char** argv, const std::function<QString()>& ensure,
                  const std::function<void(DbConnection*)>& opened)
{
    std::unique_ptr<DbConnection> db;
    return RunBenchmarks(
        argc, argv,
        [&] {
            const QString database = ensure();
            db = std::make_unique<DbConnection>(database);
            db->open(TestServerParams(database));
            DbConnection::setMain(db.get());
            opened(db.get());
        },
        [&] {
            DbConnection::setMain(nullptr);
            opened(nullptr);
            db.reset();
        });
}
} // namespace

int RunBenchmarksOnDatabase(int argc, char** argv, const QString& database, int version,
                            const std::function<void(DbConnection&)>& fill,
                            const std::function<void(DbConnection*)>& opened)
{
    return runOnDatabase(
        argc, argv,
        [&] {
            EnsureBenchDatabase(database, version, fill);
            return database;
        },
        opened);
}

int RunBenchmarksOnLargeProvider(int argc, char** argv, const std::function<void(DbConnection*)>& opened)
{
    return runOnDatabase(argc, argv, &LargeProvider::Ensure, opened);
}

EventLoopGaps::EventLoopGaps() : m_tick(std::make_unique<QTimer>())
{
    m_tick->setInterval(10);
    QObject::connect(m_tick.get(), &QTimer::timeout,
                     [this] { m_longestMs = std::max(m_longestMs, m_gap.restart() - 10.0); });
}

EventLoopGaps::~EventLoopGaps() = default;

void EventLoopGaps::start()
{
    m_gap.start();
    m_tick->start();
}

void EventLoopGaps::stop()
{
    m_tick->stop();
}
