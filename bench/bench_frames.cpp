// What a keystroke's frame of the 4K plot must clear and copy, by the two ways
// a canvas can know what its last drawing touched: tiles of 32 x 32 pixels
// (what the canvas keeps), or one span of rows per column. The frame is the
// keystroke's: the ground with axes and diagonal, the graph at A = 3.2 or
// 3.3, the basins strip and the cobweb of X0 = 0.3.
//   Frame/full          the whole frame on a canvas that clears and reports all
//   Frame/tiles         the same on the tracking canvas, with the copy of its
//                       changed region to a second image (the paint's copy)
//   Clear/tiles         the clear alone: the ground laid again over the
//                       drawn tiles
//   Clear/columnSpans   the clear alone over per-column spans (from the top to
//                       the bottom pixel drawn in each column), column by column
// Counters: `cleared` and `copied`, the share of the plot's pixels each way
// touches.
#include <benchmark/benchmark.h>

#include <QRegion>

#include <cstring>
#include <memory>
#include <vector>

#include "benchcommon.h"
#include "canvas/canvas.h"
#include "canvas/fullwork.h"
#include "plot/plots.h"

namespace {

using namespace benchcommon;

Color g_colors[core::kMaxPeriod + 1];

void frame(Canvas &map, Canvas &time, double a)
{
    const core::Viewport vp = defaultViewport(map.width(), map.height());
    plot::drawAxes(map, vp);
    plot::drawGraph(map, vp, a);
    plot::drawBasins(map, vp, a, kTransient, g_colors);
    const int period = core::classifyOrbit(a, 0.3, kTransient);
    time.setPenColor(plot::kBlack);
    time.setBrushColor(plot::kWhite);
    time.rectangle(0, 0, time.width(), time.height());
    plot::OrbitDrawing d;
    d.x = 0.3;
    d.steps = kSteps;
    plot::drawOrbit(map, time, vp, a, plot::periodColor(g_colors, period), d);
}

std::int64_t area(const QRegion &r)
{
    std::int64_t n = 0;
    for (const QRect &q : r)
        n += std::int64_t(q.width()) * q.height();
    return n;
}

void copyRegion(QImage &dst, const QImage &src, const QRegion &r)
{
    for (const QRect &q : r)
        for (int y = q.top(); y <= q.bottom(); ++y)
            std::memcpy(reinterpret_cast<QRgb *>(dst.scanLine(y)) + q.left(),
                        reinterpret_cast<const QRgb *>(src.constScanLine(y)) + q.left(), std::size_t(q.width()) * 4);
}

void BM_Frame(benchmark::State &state, bool tiles)
{
    fillPalette(g_colors);
    auto canvas = [tiles](int w, int h) -> std::unique_ptr<Canvas> {
        if (tiles)
            return std::make_unique<Canvas>(w, h);
        return std::make_unique<FullWorkCanvas>(w, h);
    };
    const std::unique_ptr<Canvas> mapCanvas = canvas(k4K.plotW, k4K.plotH), timeCanvas = canvas(k4K.timeW, k4K.timeH);
    Canvas &map = *mapCanvas, &time = *timeCanvas;
    QImage screen(map.width(), map.height(), QImage::Format_RGB32);
    bool odd = false;
    std::int64_t copied = 0, frames = 0;
    for (auto _ : state) {
        odd = !odd;
        frame(map, time, odd ? 3.3 : 3.2);
        const QRegion r = map.takeChanged();
        copyRegion(screen, map.image(), r);
        time.takeChanged();
        copied += area(r);
        ++frames;
    }
    state.counters["copied"] = double(copied) / double(frames) / (double(k4K.plotW) * k4K.plotH);
}
BENCHMARK_CAPTURE(BM_Frame, full, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, tiles, true)->Unit(benchmark::kMillisecond);

void BM_ClearTiles(benchmark::State &state)
{
    fillPalette(g_colors);
    Canvas map(k4K.plotW, k4K.plotH), time(k4K.timeW, k4K.timeH);
    bool odd = false;
    frame(map, time, 3.2);
    std::int64_t cleared = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        odd = !odd;
        const core::Viewport vp = defaultViewport(map.width(), map.height());
        // What the frame draws over the ground, the ground itself not laid.
        map.takeChanged();
        plot::drawGraph(map, vp, odd ? 3.3 : 3.2);
        plot::drawBasins(map, vp, odd ? 3.3 : 3.2, kTransient, g_colors);
        plot::OrbitDrawing d;
        d.x = 0.3;
        d.steps = kSteps;
        const double a = odd ? 3.3 : 3.2;
        plot::drawOrbit(map, time, vp, a, plot::periodColor(g_colors, core::classifyOrbit(a, d.x, kTransient)), d);
        map.takeChanged();
        state.ResumeTiming();
        map.setPenColor(plot::kBlack);
        map.setBrushColor(plot::kWhite);
        map.rectangle(0, 0, map.width(), map.height());
        state.PauseTiming();
        cleared += area(map.takeChanged());
        ++frames;
        plot::drawAxes(map, vp);
        state.ResumeTiming();
    }
    state.counters["cleared"] = double(cleared) / double(frames) / (double(k4K.plotW) * k4K.plotH);
}
BENCHMARK(BM_ClearTiles)->Unit(benchmark::kMillisecond);

void BM_ClearColumnSpans(benchmark::State &state)
{
    fillPalette(g_colors);
    Canvas map(k4K.plotW, k4K.plotH), time(k4K.timeW, k4K.timeH);
    frame(map, time, 3.2);
    const int w = map.width(), h = map.height();
    // Each column's span: its top and bottom pixel off the ground (white
    // inside, the black frame on the ring).
    std::vector<int> top(std::size_t(w), h), bottom(std::size_t(w), -1);
    std::int64_t spanned = 0;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (map.pixel(x, y) != (ring ? plot::kBlack : plot::kWhite)) {
                top[std::size_t(x)] = std::min(top[std::size_t(x)], y);
                bottom[std::size_t(x)] = y;
            }
        }
        if (bottom[std::size_t(x)] >= 0)
            spanned += bottom[std::size_t(x)] - top[std::size_t(x)] + 1;
    }
    QImage img = map.image().copy();
    const qsizetype stride = img.bytesPerLine() / 4;
    for (auto _ : state) {
        QRgb *bits = reinterpret_cast<QRgb *>(img.bits());
        for (int x = 1; x < w - 1; ++x)
            for (int y = std::max(top[std::size_t(x)], 1); y <= std::min(bottom[std::size_t(x)], h - 2); ++y)
                bits[y * stride + x] = 0xffffffffu;
        benchmark::ClobberMemory();
    }
    state.counters["cleared"] = double(spanned) / (double(w) * h);
}
BENCHMARK(BM_ClearColumnSpans)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
