// The orbit classification and the cost of one step of the map: the library's
// classifyOrbit, the same algorithm written out as a plain loop, the bare
// stepping of one and of eight orbits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"

namespace {

using benchsupport::measure;

// Google Benchmark multiplies the value by the iteration count, divides by the elapsed time and,
// with kInvert, flips the result. For example, 10000 steps in an operation of 20 us give 2 ns, so
// stepsPerOp must cover exactly one iteration.
void stepsCounter(benchmark::State &state, double stepsPerOp)
{
    // Seconds per step of the map, shown as ns.
    state.counters["t_step"] =
        benchmark::Counter(stepsPerOp, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClassifyOrbit(benchmark::State &state, double a, double x)
{
    // The plain loop runs once untimed, both as the reference for the period and as the source of
    // the step count. t_step therefore divides the library's time by the plain loop's steps.
    std::uint64_t steps = 0;
    const int period = floors::classify(a, x, benchcommon::kTransient, &steps);
    if (core::classifyOrbit(a, x, benchcommon::kTransient) != period)
        state.SkipWithError("classifyOrbit disagrees with the plain loop");
    auto op = [&] {
        // Making a and x opaque on each call keeps the compiler from folding the constant
        // arguments or hoisting the call out of the loop.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(core::classifyOrbit(a, x, benchcommon::kTransient));
    };
    measure(state, op);
    state.counters["period"] = period;
    stepsCounter(state, double(steps));
}
BENCHMARK_CAPTURE(BM_ClassifyOrbit, period1, 2.8, 0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ClassifyOrbit, period4, 3.5, 0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ClassifyOrbit, chaotic, 4.0, 0.3)->Unit(benchmark::kMicrosecond);

void BM_Floor_ClassifyOrbit(benchmark::State &state, double a, double x)
{
    std::uint64_t steps = 0;
    const int period = floors::classify(a, x, benchcommon::kTransient, &steps);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(x);
        // No counter is passed here; the steps were counted once before the timing.
        benchmark::DoNotOptimize(floors::classify(a, x, benchcommon::kTransient));
    }
    state.counters["period"] = period;
    stepsCounter(state, double(steps));
}
BENCHMARK_CAPTURE(BM_Floor_ClassifyOrbit, period1, 2.8, 0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor_ClassifyOrbit, period4, 3.5, 0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor_ClassifyOrbit, chaotic, 4.0, 0.3)->Unit(benchmark::kMicrosecond);

// The bare map: 10000 steps of one orbit, and of eight independent ones.
constexpr int kRun = 10000;

void BM_Floor_OrbitSteps1(benchmark::State &state)
{
    // x lives outside the timed loop, so the orbit runs on from one iteration to the next. Each
    // step needs the previous result, which makes this a serial chain.
    double a = 3.9, x = 0.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        for (int i = 0; i < kRun; ++i)
            x = core::logistic(a, x);
        benchmark::DoNotOptimize(x);
    }
    stepsCounter(state, kRun);
}
BENCHMARK(BM_Floor_OrbitSteps1)->Unit(benchmark::kMicrosecond);

void BM_Floor_OrbitSteps8(benchmark::State &state)
{
    double a = 3.9;
    double x[8] = {0.1, 0.2, 0.3, 0.4, 0.45, 0.55, 0.6, 0.7};
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        // The eight orbits don't depend on one another, so their steps can overlap or be
        // vectorised.
        for (int i = 0; i < kRun; ++i)
            for (double &v : x)
                v = core::logistic(a, v);
        benchmark::DoNotOptimize(x);
    }
    // One iteration makes 8 x 10000 = 80000 steps, which keeps t_step comparable with the single
    // orbit's.
    stepsCounter(state, 8.0 * kRun);
}
BENCHMARK(BM_Floor_OrbitSteps8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
