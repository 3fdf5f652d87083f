// The pictures of the main window drawn on canvases, without any window:
// axes, graph, basins strip and orbit at the design size and at 4K, beside
// the plain loops that do the same arithmetic into plain pixel buffers (one
// orbit at a time) and the throughput limits (many orbits at once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"
#include "plot/plots.h"

namespace {

using benchsupport::measure;
using namespace benchcommon;

struct Palettes {
    Color canvas[core::kMaxPeriod + 1];
    std::uint32_t plain[core::kMaxPeriod + 1];
    Palettes()
    {
        fillPalette(canvas);
        fillPalette(plain);
    }
};
const Palettes &palettes()
{
    static const Palettes p;
    return p;
}

// The main window's two sizes, and the whole 4K screen of the figures.
void plotSizes(benchmark::internal::Benchmark *b)
{
    b->Args({kDesign.plotW, kDesign.plotH})->Args({k4K.plotW, k4K.plotH})->Unit(benchmark::kMillisecond);
}
void plotSizesAndFull(benchmark::internal::Benchmark *b)
{
    plotSizes(b);
    b->Args({kFullW, kFullH});
}

core::Viewport stripViewport(bool worst, int w, int h) { return worst ? worstViewport(w, h) : defaultViewport(w, h); }
double stripA(bool worst) { return worst ? kWorstA : kA; }

// Steps of the map in one strip as the plain loop makes them (all ten
// passes), for the time per step; and the steps up to each column's verdict.
double stripSteps(const core::Viewport &vp, double a, bool toVerdict = false)
{
    std::uint64_t steps = 0, needed = 0;
    for (int i = 0; i <= vp.width - 2; ++i)
        floors::classify(a, vp.worldX(i), kTransient, &steps, &needed);
    return double(toVerdict ? needed : steps);
}

void perStep(benchmark::State &state, double steps)
{
    state.counters["t_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- The library's drawing functions on a Canvas ----

void BM_DrawAxes(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const core::Viewport vp = defaultViewport(w, h);
    auto op = [&] {
        plot::drawAxes(c, vp);
        benchmark::ClobberMemory();
    };
    measure(state, op);
}
BENCHMARK(BM_DrawAxes)->Apply(plotSizes);

void BM_DrawGraph(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const core::Viewport vp = defaultViewport(w, h);
    auto op = [&] {
        plot::drawGraph(c, vp, kA);
        benchmark::ClobberMemory();
    };
    measure(state, op);
}
BENCHMARK(BM_DrawGraph)->Apply(plotSizes);

void BM_DrawBasins(benchmark::State &state, bool worst)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const core::Viewport vp = stripViewport(worst, w, h);
    const double a = stripA(worst);
    auto op = [&] { benchmark::DoNotOptimize(plot::drawBasins(c, vp, a, kTransient, palettes().canvas)); };
    measure(state, op);
    perStep(state, stripSteps(vp, a));
}
BENCHMARK_CAPTURE(BM_DrawBasins, default, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_DrawBasins, worst, true)->Apply(plotSizes);

void BM_DrawOrbit(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas map(w, h), time(w, 100);
    const core::Viewport vp = defaultViewport(w, h);
    plot::OrbitDrawing d;
    d.x = 0;
    d.steps = kSteps;
    auto op = [&] {
        plot::drawOrbit(map, time, vp, kA, plot::kBlack, d);
        benchmark::ClobberMemory();
    };
    measure(state, op);
}
BENCHMARK(BM_DrawOrbit)->Apply(plotSizes);

// What RedrawMapping draws, through the plot functions alone: the cleared
// plot, the graph, the strip when asked, the orbit from X0 classified, the
// time series cleared and drawn.
void BM_PlotRedraw(benchmark::State &state, bool withStrip)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas map(w, h), time(w, 100);
    const core::Viewport vp = defaultViewport(w, h);
    plot::OrbitDrawing d;
    d.x = 0;
    d.steps = kSteps;
    auto op = [&] {
        plot::drawAxes(map, vp);
        plot::drawGraph(map, vp, kA);
        if (withStrip)
            plot::drawBasins(map, vp, kA, kTransient, palettes().canvas);
        const int period = core::classifyOrbit(kA, d.x, kTransient);
        time.setBrushColor(plot::kWhite);
        time.setPenColor(plot::kBlack);
        time.rectangle(0, 0, w, 100);
        plot::drawOrbit(map, time, vp, kA, plot::periodColor(palettes().canvas, period), d);
        benchmark::ClobberMemory();
    };
    measure(state, op);
}
BENCHMARK_CAPTURE(BM_PlotRedraw, default, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_PlotRedraw, basins, true)->Apply(plotSizes);

// A canvas of a new size: a fresh image, allocated and cleared.
void BM_CanvasNewSize(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    bool odd = false;
    auto op = [&] {
        odd = !odd;
        c.resize(w, h + (odd ? 1 : 0));
        benchmark::ClobberMemory();
    };
    measure(state, op);
}
BENCHMARK(BM_CanvasNewSize)->Apply(plotSizesAndFull);

// ---- The floors ----

void BM_Floor_Strip(benchmark::State &state, bool worst)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels p(w, h);
    const core::Viewport vp = stripViewport(worst, w, h);
    const double a = stripA(worst);
    for (auto _ : state)
        benchmark::DoNotOptimize(floors::strip(p, vp, a, kTransient, palettes().plain));
    perStep(state, stripSteps(vp, a));
}
BENCHMARK_CAPTURE(BM_Floor_Strip, default, false)->Apply(plotSizesAndFull);
BENCHMARK_CAPTURE(BM_Floor_Strip, worst, true)->Apply(plotSizesAndFull);

// The throughput limit: as many steps of the map as the strip's verdicts
// need (each column's transient and its analysis up to the first failed test
// or the last pass), made on independent lanes with no comparisons at all.
void BM_Limit_Strip(benchmark::State &state, bool worst)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels p(w, h);
    const core::Viewport vp = stripViewport(worst, w, h);
    const double a = stripA(worst);
    const double steps = stripSteps(vp, a, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(floors::limitStrip(p, vp, a, std::uint64_t(steps), palettes().plain[0]));
    perStep(state, steps);
    state.counters["avx2"] = floors::limitsUseAvx2();
}
BENCHMARK_CAPTURE(BM_Limit_Strip, default, false)->Apply(plotSizesAndFull);
BENCHMARK_CAPTURE(BM_Limit_Strip, worst, true)->Apply(plotSizesAndFull);

void BM_Floor_PlotStrip(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels p(w, h);
    const core::Viewport vp = defaultViewport(w, h);
    for (auto _ : state) {
        floors::plot(p, vp, kA);
        benchmark::DoNotOptimize(floors::strip(p, vp, kA, kTransient, palettes().plain));
    }
}
BENCHMARK(BM_Floor_PlotStrip)->Apply(plotSizesAndFull);

void BM_Floor_Redraw(benchmark::State &state, bool withStrip)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels map(w, h), time(w, 100);
    const core::Viewport vp = defaultViewport(w, h);
    for (auto _ : state) {
        floors::redraw(map, time, vp, kA, kTransient, palettes().plain, withStrip, 0.0, kSteps);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_Floor_Redraw, default, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_Floor_Redraw, basins, true)->Apply(plotSizes);

void BM_Floor_ImageClear(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels p(w, h);
    for (auto _ : state) {
        floors::clear(p, 0xffffffffu);
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = double(p.px.size()) * 4 / 1e6;
}
BENCHMARK(BM_Floor_ImageClear)->Apply(plotSizesAndFull)->Args({k4K.boxW, k4K.boxH});

void BM_Floor_ImageCopy(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels src(w, h), dst(w, h);
    for (auto _ : state) {
        floors::copy(dst, src);
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = double(src.px.size()) * 4 / 1e6;
}
BENCHMARK(BM_Floor_ImageCopy)->Apply(plotSizesAndFull)->Args({k4K.boxW, k4K.boxH});

} // namespace

BENCHMARK_MAIN();
