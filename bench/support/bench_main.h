#pragma once

#include <functional>

// The main of a benchmark: an offscreen Qt application (unless QT_QPA_PLATFORM says otherwise),
// Google Benchmark's options, the set-up (a failure ends the run with its message), the
// benchmarks and the tear-down.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp, const std::function<void()>& tearDown);
