// The bifurcation sweep on a canvas, without the window: with and without
// carry-over, at the default counts and with 1000 points per column, at the
// design size of the box and at 4K, beside the plain loops that do the same
// arithmetic into a plain pixel buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"
#include "plot/diagram.h"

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

void sweepOnCanvas(Canvas &c, const SweepSetup &k)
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
        plot::carryColumns(c, w, rows, false, step, k.s.propusk, k.s.kvo, plot::kSweepYellow, st);
    } else {
        plot::freshColumns(c, w, rows, step, k.s.startX, k.s.everyProp, k.s.kvo, plot::kSweepYellow, st);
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

void BM_Sweep(benchmark::State &state, bool carry, int kvo)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const SweepSetup k = setup(carry, kvo);
    auto op = [&] { sweepOnCanvas(c, k); };
    measure(state, op);
    perPoint(state, k, w);
}
BENCHMARK_CAPTURE(BM_Sweep, carry, true, 50)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, fresh, false, 50)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, carry_kvo1000, true, 1000)->Apply(boxSizes);
BENCHMARK_CAPTURE(BM_Sweep, fresh_kvo1000, false, 1000)->Apply(boxSizes);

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

} // namespace

BENCHMARK_MAIN();
