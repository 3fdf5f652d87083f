// The bifurcation sweep on a canvas, without the window: with and without
// carry-over, at the default counts and with 1000 points per column, at the
// design size of the box and at 4K, beside the plain loops that do the same
// arithmetic into a plain pixel buffer, and the prototype of a faster sweep.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"
#include "plot/diagram.h"
#include "proto_sweep.h"

namespace {

using benchsupport::measure;
using namespace benchcommon;

void boxSizes(benchmark::internal::Benchmark *b)
{
    b->Args({kDesign.boxW, kDesign.boxH})->Args({k4K.boxW, k4K.boxH})->Unit(benchmark::kMillisecond);
}
void boxSizesAndFull(benchmark::internal::Benchmark *b)
{
    boxSizes(b);
    b->Args({kFullW, kFullH});
}

// A sweep as DrawDiagram makes it, left to right, in the start-up settings of
// the window (range 2 .. 4.2, rows -1 .. 2.0273, counts 500, 100, 50 and 70).
struct SweepSetup {
    floors::Sweep s;
    bool carry = true;
};

enum class Impl { Library, Prototype, PrototypeOneByOne, PrototypeRoundingOnly };

void sweepOnCanvas(Canvas &c, const SweepSetup &k, Impl impl)
{
    const int w = c.width();
    // ClearClick: black brush, the default black pen.
    c.setBrushColor(plot::kSweepGround);
    c.rectangle(0, 0, w, c.height());
    const plot::DiagramRows rows{c.height(), k.s.maxY, k.s.minY};
    const double step = (k.s.maxPar - k.s.minPar) / w;
    plot::SweepState st{k.s.minPar, 0};
    if (k.carry) {
        st.x = plot::iterate(st.par, k.s.startX, k.s.nUst);
        if (impl == Impl::Library)
            plot::carryColumns(c, w, rows, false, step, k.s.propusk, k.s.kvo, plot::kSweepYellow, st);
        else
            proto::carryColumns(c, w, rows, false, step, k.s.propusk, k.s.kvo, plot::kSweepYellow, st,
                                impl == Impl::PrototypeRoundingOnly);
    } else if (impl == Impl::Library) {
        plot::freshColumns(c, w, rows, step, k.s.startX, k.s.everyProp, k.s.kvo, plot::kSweepYellow, st);
    } else {
        proto::freshColumns(c, w, rows, step, k.s.startX, k.s.everyProp, k.s.kvo, plot::kSweepYellow, st,
                            impl == Impl::Prototype);
    }
    benchmark::DoNotOptimize(st);
}

SweepSetup setup(bool carry, int kvo)
{
    SweepSetup k;
    k.carry = carry;
    k.s.kvo = kvo;
    return k;
}

void perPoint(benchmark::State &state, const SweepSetup &k, int w)
{
    const double steps =
        k.carry ? k.s.nUst + double(w) * (k.s.propusk + k.s.kvo) : double(w) * (k.s.everyProp + k.s.kvo);
    state.counters["t_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool prototypeAgrees();

void BM_Sweep(benchmark::State &state, bool carry, int kvo, Impl impl)
{
    // Figures of a prototype count only once it paints what the library paints.
    static const bool agrees = prototypeAgrees();
    if (impl != Impl::Library && !agrees) {
        state.SkipWithError("the prototype sweep differs from the library's");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const SweepSetup k = setup(carry, kvo);
    auto op = [&] { sweepOnCanvas(c, k, impl); };
    measure(state, op);
    perPoint(state, k, w);
}
BENCHMARK_CAPTURE(BM_Sweep, carry, true, 50, Impl::Library)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, fresh, false, 50, Impl::Library)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, carry_kvo1000, true, 1000, Impl::Library)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, fresh_kvo1000, false, 1000, Impl::Library)->Apply(boxSizes);

void BM_Floor_Sweep(benchmark::State &state, bool carry, int kvo)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels p(w, h);
    const SweepSetup k = setup(carry, kvo);
    for (auto _ : state) {
        if (carry)
            floors::sweepCarry(p, k.s);
        else
            floors::sweepFresh(p, k.s);
        benchmark::ClobberMemory();
    }
    perPoint(state, k, w);
}
BENCHMARK_CAPTURE(BM_Floor_Sweep, carry, true, 50)->Apply(boxSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Sweep, fresh, false, 50)->Apply(boxSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Sweep, carry_kvo1000, true, 1000)->Apply(boxSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Sweep, fresh_kvo1000, false, 1000)->Apply(boxSizesAndFull);

BENCHMARK_CAPTURE(BM_Sweep, proto_carry_roundingOnly, true, 50, Impl::PrototypeRoundingOnly)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, proto_carry, true, 50, Impl::Prototype)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, proto_fresh_oneByOne, false, 50, Impl::PrototypeOneByOne)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, proto_fresh, false, 50, Impl::Prototype)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, proto_carry_kvo1000_roundingOnly, true, 1000, Impl::PrototypeRoundingOnly)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, proto_carry_kvo1000, true, 1000, Impl::Prototype)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, proto_fresh_kvo1000, false, 1000, Impl::Prototype)->Apply(boxSizes);

// The prototype must paint what the library paints, on a table of ranges,
// counts and box sizes: falling A, a range reaching past 4 (orbits leaving
// for -1), rows squeezed, no points at all, a box narrower than the lanes.
bool prototypeAgrees()
{
    struct Case {
        double minPar, maxPar, minY, maxY;
        int w, h, kvo, skip;
        bool carry, rightToLeft;
    };
    const Case cases[] = {
        {2, 4.2, -1, 2.0273, 497, 424, 50, 100, true, false},    {2, 4.2, -1, 2.0273, 497, 424, 50, 70, false, false},
        {2, 4.2, -1, 2.0273, 497, 424, 50, 100, true, true},     {2.5, 4, -0.1, 1.1, 301, 200, 300, 5, true, true},
        {4.2, 2, -1, 2.0273, 333, 111, 40, 70, false, false},    {3.5, 3.5, 0, 1, 100, 64, 20, 0, false, false},
        {3.8, 3.9, 0.45, 0.55, 250, 300, 200, 70, false, false}, {2, 4.2, -1, 2.0273, 7, 50, 50, 70, false, false},
        {2, 4.2, -1, 2.0273, 60, 50, 0, 70, false, false},       {0, 5, -3, 3, 3700, 2100, 50, 100, true, false},
        {0, 5, -3, 3, 3700, 2100, 50, 70, false, false},         {3.99, 4.01, 1e-9, 2e-9, 129, 40, 60, 3, false, false},
    };
    for (const Case &k : cases) {
        for (Impl impl : {Impl::Prototype, Impl::PrototypeOneByOne, Impl::PrototypeRoundingOnly}) {
            Canvas want(k.w, k.h), got(k.w, k.h);
            const plot::DiagramRows rows{k.h, k.maxY, k.minY};
            const double step = (k.maxPar - k.minPar) / k.w;
            plot::SweepState sw{k.rightToLeft ? k.maxPar : k.minPar, 0.3}, sg = sw;
            if (k.carry) {
                sw.x = sg.x = plot::iterate(k.minPar, 0.3, 500);
                plot::carryColumns(want, k.w, rows, k.rightToLeft, step, k.skip, k.kvo, plot::kSweepYellow, sw);
                proto::carryColumns(got, k.w, rows, k.rightToLeft, step, k.skip, k.kvo, plot::kSweepYellow, sg,
                                    impl == Impl::PrototypeRoundingOnly);
            } else {
                plot::freshColumns(want, k.w, rows, step, 0.3, k.skip, k.kvo, plot::kSweepYellow, sw);
                proto::freshColumns(got, k.w, rows, step, 0.3, k.skip, k.kvo, plot::kSweepYellow, sg,
                                    impl == Impl::Prototype);
            }
            const bool sameState = std::memcmp(&sw, &sg, sizeof sw) == 0;
            if (!sameState || want.image() != got.image()) {
                std::fprintf(stderr, "prototype sweep differs: %g..%g at %dx%d, kvo %d, %s\n", k.minPar, k.maxPar, k.w,
                             k.h, k.kvo, sameState ? "pixels" : "state");
                return false;
            }
        }
    }
    std::printf("prototype sweep: %zu cases, every pixel and the state left equal to the library's\n",
                sizeof cases / sizeof cases[0]);
    return true;
}

} // namespace

BENCHMARK_MAIN();
