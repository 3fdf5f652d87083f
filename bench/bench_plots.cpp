// The pictures of the main window drawn on canvases, without any window:
// axes, graph, basins strip and orbit at the design size and at 4K, beside
// the plain loops that do the same arithmetic into plain pixel buffers, and
// the prototype of a faster strip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "alloccount.h"
#include "benchcommon.h"
#include "floors.h"
#include "plot/plots.h"
#include "proto_basins.h"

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

// Steps of the map in one strip, for the time per step.
double stripSteps(const core::Viewport &vp, double a)
{
    std::uint64_t steps = 0;
    for (int i = 0; i <= vp.width - 2; ++i)
        floors::classify(a, vp.worldX(i), kTransient, &steps);
    return double(steps);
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
        plot::drawOrbit(map, time, vp, kA, d);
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
        time.setPenColor(plot::periodColor(palettes().canvas, period));
        map.setPenColor(plot::periodColor(palettes().canvas, period));
        plot::drawOrbit(map, time, vp, kA, d);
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

// ---- The prototype strip ----

bool prototypeAgrees();

void BM_Proto_DrawBasins(benchmark::State &state, bool worst, proto::StripWrite write, bool stopEarly)
{
    // Figures of a prototype count only once it paints what the library paints.
    static const bool agrees = prototypeAgrees();
    if (!agrees) {
        state.SkipWithError("the prototype strip differs from drawBasins'");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const core::Viewport vp = stripViewport(worst, w, h);
    const double a = stripA(worst);
    auto op = [&] {
        benchmark::DoNotOptimize(proto::drawBasins(c, vp, a, kTransient, palettes().canvas, write, stopEarly));
    };
    measure(state, op);
    perStep(state, stripSteps(vp, a));
}
void BM_Proto_DrawBasinsScalar(benchmark::State &state, bool worst)
{
    static const bool agrees = prototypeAgrees();
    if (!agrees) {
        state.SkipWithError("the prototype strip differs from drawBasins'");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas c(w, h);
    const core::Viewport vp = stripViewport(worst, w, h);
    const double a = stripA(worst);
    for (auto _ : state)
        benchmark::DoNotOptimize(proto::drawBasinsScalar(c, vp, a, kTransient, palettes().canvas));
    perStep(state, stripSteps(vp, a));
}
BENCHMARK_CAPTURE(BM_Proto_DrawBasinsScalar, default, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_Proto_DrawBasinsScalar, worst, true)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_Proto_DrawBasins, default_setPixel, false, proto::StripWrite::SetPixel, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_Proto_DrawBasins, default, false, proto::StripWrite::RowPointers, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_Proto_DrawBasins, worst, true, proto::StripWrite::RowPointers, false)->Apply(plotSizes);
BENCHMARK_CAPTURE(BM_Proto_DrawBasins, worst_stopEarly, true, proto::StripWrite::RowPointers, true)->Apply(plotSizes);

// The prototype strip must paint what plot::drawBasins paints and return the
// same period, pixel for pixel, on a table of viewports, values of A and
// plot sizes (short plots included, where the strip is clipped).
bool prototypeAgrees()
{
    struct Case {
        double minX, maxX, a;
        int w, h;
        std::int16_t transient;
    };
    const Case cases[] = {
        {-1, 3, 3.5, 440, 333, 500},  {-1, 3, 3.5, 3640, 2000, 500},
        {0, 1, 4.0, 440, 333, 500},   {0, 1, 4.0, 3640, 2000, 500},
        {-1, 3, 3.2, 441, 20, 500},   {-1, 3, 3.83, 17, 10, 500},
        {0.2, 0.8, 3.56, 300, 15, 0}, {-1000.5, 1000.5, 3.9, 500, 40, 500},
        {-1, 3, 4.5, 100, 100, 500},  {0.49, 0.51, 3.5699, 257, 64, -3},
        {-1, 3, 3.5, 2, 30, 500},     {-1, 3, 3.5, 1, 30, 500},
    };
    for (const Case &k : cases) {
        const core::Viewport vp{k.minX, k.maxX, -1, 2, k.w, k.h};
        for (bool early : {false, true})
            for (proto::StripWrite write : {proto::StripWrite::SetPixel, proto::StripWrite::RowPointers}) {
                Canvas want(k.w, k.h), got(k.w, k.h);
                const int pw = plot::drawBasins(want, vp, k.a, k.transient, palettes().canvas);
                const int pg = proto::drawBasins(got, vp, k.a, k.transient, palettes().canvas, write, early);
                Canvas scalar(k.w, k.h);
                const int ps = proto::drawBasinsScalar(scalar, vp, k.a, k.transient, palettes().canvas);
                if (pw != pg || want.image() != got.image() || pw != ps || want.image() != scalar.image()) {
                    std::fprintf(stderr, "prototype strip differs: A=%g over %g..%g at %dx%d\n", k.a, k.minX, k.maxX,
                                 k.w, k.h);
                    return false;
                }
            }
    }
    std::printf("prototype strip: %zu cases, every pixel and period equal to drawBasins'\n",
                sizeof cases / sizeof cases[0]);
    return true;
}

} // namespace

BENCHMARK_MAIN();
