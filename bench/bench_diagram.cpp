// The bifurcation sweep on a canvas, without the window: with and without
// carry-over, at the default counts and with 1000 points per column, at the
// design size of the box and at 4K, beside the plain loops that do the same
// arithmetic into a plain pixel buffer.
#include <benchmark/benchmark.h>

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"
#include "plot/diagram.h"

namespace {

using benchsupport::measure;
using namespace benchcommon;

// A large box of a window on an ordinary screen: 1500 x 940.
constexpr int kLargeW = 1500, kLargeH = 940;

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

// ClearClick: black brush, the default black pen.
void clearBox(Canvas &c)
{
    c.setBrushColor(plot::kSweepGround);
    c.rectangle(0, 0, c.width(), c.height());
}

// The sweep's own columns, on a cleared box.
void sweepColumns(Canvas &c, const SweepSetup &k)
{
    const int w = c.width();
    const plot::DiagramRows rows{c.height(), k.s.maxY, k.s.minY};
    const double step = (k.s.maxPar - k.s.minPar) / w;
    plot::SweepState st{k.s.minPar, 0};
    if (k.carry) {
        st.x = plot::iterate(st.par, k.s.startX, k.s.nUst);
        if (k.s.rightToLeft)
            st.par = k.s.maxPar;
        plot::carryColumns(c, w, rows, k.s.rightToLeft, step, k.s.propusk, k.s.kvo, plot::kSweepYellow, st);
    } else {
        plot::freshColumns(c, w, rows, step, k.s.startX, k.s.everyProp, k.s.kvo, plot::kSweepYellow, st);
    }
    benchmark::DoNotOptimize(st);
}

void sweepOnCanvas(Canvas &c, const SweepSetup &k)
{
    clearBox(c);
    sweepColumns(c, k);
}

SweepSetup setup(bool carry, int kvo)
{
    SweepSetup k;
    k.carry = carry;
    k.s.kvo = kvo;
    return k;
}

// The largest counts the edits take: Kvo, Propusk and EveryProp at 32767
// (NUst stays at its start-up 500).
SweepSetup largest(bool carry)
{
    SweepSetup k = setup(carry, 32767);
    k.s.propusk = 32767;
    k.s.everyProp = 32767;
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

// The floor of a sweep: the same map and row rounding into a plain pixel
// array, one orbit at a time.
void floorSweep(benchmark::State &state, const SweepSetup &k)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels p(w, h);
    for (auto _ : state) {
        if (k.carry)
            floors::sweepCarry(p, k.s);
        else
            floors::sweepFresh(p, k.s);
        benchmark::ClobberMemory();
    }
    perPoint(state, k, w);
}
void BM_Floor_Sweep(benchmark::State &state, bool carry, int kvo) { floorSweep(state, setup(carry, kvo)); }
BENCHMARK_CAPTURE(BM_Floor_Sweep, carry, true, 50)->Apply(boxSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Sweep, fresh, false, 50)->Apply(boxSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Sweep, carry_kvo1000, true, 1000)->Apply(boxSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Sweep, fresh_kvo1000, false, 1000)->Apply(boxSizesAndFull);

// The largest counts, in a box of 1500 x 940 and of 3840 x 2160: with
// carry-over left to right and right to left, and without. Right to left
// the range ends at 4 (2 .. 4), since from 4.2 the orbit leaves [0, 1] at
// once and nothing is drawn.
void largestSizes(benchmark::internal::Benchmark *b)
{
    b->Args({kLargeW, kLargeH})
        ->Args({kFullW, kFullH})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
}
SweepSetup largestOf(bool carry, bool rightToLeft)
{
    SweepSetup k = largest(carry);
    if (rightToLeft) {
        k.s.maxPar = 4;
        k.s.rightToLeft = true;
    }
    return k;
}
void BM_SweepLargest(benchmark::State &state, bool carry, bool rightToLeft)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const SweepSetup k = largestOf(carry, rightToLeft);
    for (auto _ : state)
        sweepOnCanvas(c, k);
    perPoint(state, k, w);
}
BENCHMARK_CAPTURE(BM_SweepLargest, carry, true, false)->Apply(largestSizes);
BENCHMARK_CAPTURE(BM_SweepLargest, carry_rightToLeft, true, true)->Apply(largestSizes);
BENCHMARK_CAPTURE(BM_SweepLargest, fresh, false, false)->Apply(largestSizes);

void BM_Floor_SweepLargest(benchmark::State &state, bool carry, bool rightToLeft)
{
    floorSweep(state, largestOf(carry, rightToLeft));
}
BENCHMARK_CAPTURE(BM_Floor_SweepLargest, carry, true, false)->Apply(largestSizes);
BENCHMARK_CAPTURE(BM_Floor_SweepLargest, carry_rightToLeft, true, true)->Apply(largestSizes);
BENCHMARK_CAPTURE(BM_Floor_SweepLargest, fresh, false, false)->Apply(largestSizes);

// The sweep without carry-over shared among a given number of threads (the
// third argument; 1 is the calling thread alone), for the scaling over the
// cores that taskset leaves the process. The box is cleared outside the
// time: ClearClick's fill, one thread's, comes before the sweep.
void BM_SweepThreads(benchmark::State &state, int kvo)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    plot::setSweepThreads(int(state.range(2)));
    Canvas c(w, h);
    const SweepSetup k = kvo == 32767 ? largest(false) : setup(false, kvo);
    for (auto _ : state) {
        state.PauseTiming();
        clearBox(c);
        state.ResumeTiming();
        sweepColumns(c, k);
    }
    plot::setSweepThreads(0);
    perPoint(state, k, w);
}
void threadCounts(benchmark::internal::Benchmark *b)
{
    for (int t : {1, 2, 4, 8, 15})
        b->Args({k4K.boxW, k4K.boxH, t});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK_CAPTURE(BM_SweepThreads, fresh_kvo1000, 1000)->Apply(threadCounts);
BENCHMARK_CAPTURE(BM_SweepThreads, fresh_largest, 32767)
    ->Args({kFullW, kFullH, 1})
    ->Args({kFullW, kFullH, 2})
    ->Args({kFullW, kFullH, 4})
    ->Args({kFullW, kFullH, 8})
    ->Args({kFullW, kFullH, 15})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// The floor of sharing anything among threads here: the time until n - 1
// idle threads of a QThreadPool, each sent one task by the calling thread,
// have all begun it, and (`wakes`) the sum of their waits. A thread that
// begins w later than the calling thread does w less of the work, so a sweep
// of one thread's time T on n threads takes at least (T + wakes) / n. The
// threads sleep between the rounds, as they do between two sweeps.
void BM_Floor_PoolWake(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int helpers = int(state.range(0)) - 1;
    QThreadPool pool;
    pool.setMaxThreadCount(helpers);
    pool.setExpiryTimeout(-1);
    struct Begin : QRunnable {
        std::atomic<int> *begun = nullptr;
        std::atomic<Clock::rep> *sum = nullptr;
        Clock::time_point sent;
        Begin() { setAutoDelete(false); }
        void run() override
        {
            sum->fetch_add((Clock::now() - sent).count());
            begun->fetch_add(1);
        }
    };
    std::atomic<int> begun{0};
    std::atomic<Clock::rep> sum{0};
    Begin task;
    task.begun = &begun;
    task.sum = &sum;
    double wakes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Not waitForDone(), which ends the pool's threads.
        while (pool.activeThreadCount() != 0)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        begun = 0;
        sum = 0;
        state.ResumeTiming();
        task.sent = Clock::now();
        for (int t = 0; t < helpers; ++t)
            pool.start(&task);
        // Yielding, so that on fewer cores than threads they still run.
        while (begun.load() < helpers)
            std::this_thread::yield();
        wakes += std::chrono::duration<double>(Clock::duration(sum.load())).count();
    }
    state.counters["wakes_us"] = benchmark::Counter(wakes * 1e6 / double(state.iterations()));
}
BENCHMARK(BM_Floor_PoolWake)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(300);

} // namespace

BENCHMARK_MAIN();
