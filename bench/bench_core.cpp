// The orbit classification and the cost of one step of the map: the library's
// classifyOrbit, the same algorithm written out as a plain loop, the bare
// stepping of one and of eight orbits, and the side-by-side prototype.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"
#include "proto_basins.h"
#include "proto_pixel.h"

#include <cstring>
#include <limits>
#include <random>

namespace {

using benchsupport::measure;

void stepsCounter(benchmark::State &state, double stepsPerOp)
{
    // Seconds per step of the map, shown as ns.
    state.counters["t_step"] =
        benchmark::Counter(stepsPerOp, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClassifyOrbit(benchmark::State &state, double a, double x)
{
    std::uint64_t steps = 0;
    const int period = floors::classify(a, x, benchcommon::kTransient, &steps);
    if (core::classifyOrbit(a, x, benchcommon::kTransient) != period)
        state.SkipWithError("classifyOrbit disagrees with the plain loop");
    auto op = [&] {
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
        for (int i = 0; i < kRun; ++i)
            for (double &v : x)
                v = core::logistic(a, v);
        benchmark::DoNotOptimize(x);
    }
    stepsCounter(state, 8.0 * kRun);
}
BENCHMARK(BM_Floor_OrbitSteps8)->Unit(benchmark::kMicrosecond);

bool prototypeAgrees();
bool roundingAgrees();

// Figures of a prototype count only once it gives the library's answers.
bool prototypesChecked()
{
    static const bool ok = prototypeAgrees() && roundingAgrees();
    return ok;
}

// The prototype: kLanes orbits classified side by side; time per orbit.
void BM_Proto_ClassifyLanes(benchmark::State &state, double a, double x, bool stopEarly)
{
    if (!prototypesChecked()) {
        state.SkipWithError("the prototype differs from the library");
        return;
    }
    double xs[proto::kLanes];
    for (int l = 0; l < proto::kLanes; ++l)
        xs[l] = x + 1e-3 * l;
    std::uint64_t steps = 0;
    for (double v : xs)
        floors::classify(a, v, benchcommon::kTransient, &steps);
    int ps[proto::kLanes];
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        proto::classifyLanes(a, xs, benchcommon::kTransient, ps, stopEarly);
        benchmark::DoNotOptimize(ps);
    }
    state.counters["t_orbit"] =
        benchmark::Counter(proto::kLanes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    stepsCounter(state, double(steps));
}
BENCHMARK_CAPTURE(BM_Proto_ClassifyLanes, period1, 2.8, 0.3, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Proto_ClassifyLanes, period4, 3.5, 0.3, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Proto_ClassifyLanes, chaotic, 4.0, 0.3, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Proto_ClassifyLanes, chaotic_stopEarly, 4.0, 0.3, true)->Unit(benchmark::kMicrosecond);

// The prototype must give classifyOrbit's verdict for every column of a
// table of viewports, values of A and transients; a benchmark of a wrong
// answer would be worthless.
bool prototypeAgrees()
{
    const double as[] = {-2.0, 0.0, 1.0, 2.8, 3.2, 3.5, 3.56, 3.5699, 3.83, 3.9, 4.0, 4.0000001, 4.5, NAN};
    struct Range {
        double lo, hi;
    };
    const Range ranges[] = {{-1, 3}, {0, 1}, {-1000.5, 1000.5}, {0.49, 0.51}, {1e-9, 2e-9}, {-1e300, 1e300}};
    const std::int16_t transients[] = {500, 0, -5, 1, 70, 2000};
    long columns = 0;
    for (double a : as)
        for (const Range &r : ranges)
            for (std::int16_t t : transients) {
                const core::Viewport vp{r.lo, r.hi, -1, 2, 441, 100};
                for (bool early : {false, true})
                    for (int i0 = 0; i0 < vp.width; i0 += proto::kLanes) {
                        double xs[proto::kLanes];
                        for (int l = 0; l < proto::kLanes; ++l)
                            xs[l] = vp.worldX(i0 + l);
                        int ps[proto::kLanes];
                        proto::classifyLanes(a, xs, t, ps, early);
                        for (int l = 0; l < proto::kLanes; ++l, ++columns) {
                            const int want = core::classifyOrbit(a, xs[l], t);
                            if (ps[l] != want) {
                                std::fprintf(stderr, "prototype differs: A=%.17g x=%.17g T=%d: %d, not %d\n", a, xs[l],
                                             t, ps[l], want);
                                return false;
                            }
                        }
                    }
            }
    std::printf("prototype classification: %ld start points, every verdict equal to classifyOrbit's\n", columns);
    return true;
}

// The rounding without libm must give core::toPixel's pixel for every value:
// halves, both ends of the 16-bit range, infinities, NaN, and a spread of
// random bit patterns.
bool roundingAgrees()
{
    std::vector<double> vs = {0.0,
                              -0.0,
                              0.5,
                              1.5,
                              2.5,
                              -0.5,
                              -1.5,
                              32766.5,
                              32767.0,
                              32767.5,
                              -32767.5,
                              -32768.0,
                              -32768.5,
                              1e300,
                              -1e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::denorm_min(),
                              4503599627370496.5,
                              0.49999999999999994,
                              -0.49999999999999994};
    std::mt19937_64 rng(7);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        vs.push_back(v);
        vs.push_back(std::ldexp(double(bits >> 11), -37) - 40000.0); // -40000 .. 25536, fine-grained
        vs.push_back(std::nearbyint(std::ldexp(double(bits >> 11), -38)) + 0.5 - 20000.0); // exact halves
    }
    for (double v : vs)
        if (proto::toPixel(v) != core::toPixel(v)) {
            std::fprintf(stderr, "rounding differs at %.17g: %d, not %d\n", v, proto::toPixel(v), core::toPixel(v));
            return false;
        }
    std::printf("prototype rounding: %zu values, every pixel equal to toPixel's\n", vs.size());
    return true;
}

} // namespace

BENCHMARK_MAIN();
