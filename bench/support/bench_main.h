#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

class DbConnection;

// The main of a benchmark: an offscreen Qt application (unless QT_QPA_PLATFORM says otherwise),
// Google Benchmark's options, the set-up (a failure ends the run with its message), the
// benchmarks and the tear-down.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp, const std::function<void()>& tearDown);

// Runs the benchmarks the options chose (for a main of its own); a run with a floor shows its
// ratio to it as the counter x_floor: its time (or mean, median) over floor_ms. Answers 1 when one
// of them reported an error (a goal missed among them) or when the check of kept values finds a
// difference in the database of `checked` after them that it did not find before (both printed),
// otherwise 0.
int RunChosenBenchmarks(DbConnection* checked);

// The floor of a benchmark: the bare work its figure cannot go below (the plain statements on the
// same server, a std::sort of the same values), timed in the same run beside each iteration, so
// that the load of a shared machine hits both alike. Reports the mean as the counter floor_ms.
class Floor {
public:
    explicit Floor(benchmark::State& state) : m_state(state) {}
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Times `bare` once with the benchmark's timer paused; `after` runs untimed behind it (to
    // take back what the bare work wrote).
    void measure(const std::function<void()>& bare, const std::function<void()>& after = {});

    // A floor timed elsewhere (by workstation processes), in milliseconds.
    void note(double ms) { m_ms.push_back(ms); }

    // For a figure that is the median of the iterations (a counter of the benchmark's own, not
    // its time): floor_ms becomes the median of the floor, and x_floor the ratio of both medians,
    // which it answers (0 without a floor).
    double reportAgainstMedian(double figureMs);

private:
    benchmark::State& m_state;
    std::vector<double> m_ms;
    bool m_reported = false;
};

// The longest time the event loop did not answer between start and stop: a 10 ms timer notes how
// far each of its ticks came late. Kept over several runs (the longest of all).
class EventLoopGaps {
public:
    EventLoopGaps();
    ~EventLoopGaps();
    EventLoopGaps(const EventLoopGaps&) = delete;
    EventLoopGaps& operator=(const EventLoopGaps&) = delete;
    void start();
    void stop();
    double longestMs() const { return m_longestMs; }

private:
    std::unique_ptr<QTimer> m_tick;
    QElapsedTimer m_gap;
    double m_longestMs = 0;
};

class QString;

// The main of a benchmark on a generated database of its own (EnsureBenchDatabase): opens it as
// the program's main connection, hands it to `opened` before the benchmarks and closes it after.
int RunBenchmarksOnDatabase(int argc, char** argv, const QString& database, int version,
                            const std::function<void(DbConnection&)>& fill,
                            const std::function<void(DbConnection*)>& opened);

// The same on the large provider of support/large_provider.h.
int RunBenchmarksOnLargeProvider(int argc, char** argv, const std::function<void(DbConnection*)>& opened);
