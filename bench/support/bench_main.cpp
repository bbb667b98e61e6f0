#include "support/bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <exception>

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
