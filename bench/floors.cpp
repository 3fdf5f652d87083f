#include "floors.h"

#include "core/lanes.h"
#include "core/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace floors {

namespace {

// Textbook Bresenham from (x0, y0) to (x1, y1), end point excluded, each
// pixel clipped on its own.
void line(Pixels &p, int x0, int y0, int x1, int y1, std::uint32_t c)
{
    // kNoPixel is the lowest int, so the subtractions below could overflow on it; a line with such
    // an end is dropped whole.
    if (x0 == core::kNoPixel || y0 == core::kNoPixel || x1 == core::kNoPixel || y1 == core::kNoPixel)
        return;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int x = x0, y = y0;
    if (dx >= dy) {
        // err decides when the minor axis moves. With dx = 15 and dy = 3 it starts at -9 and gains
        // 6 per pixel, so the rows get 3, 5, 5 and 2 pixels. Equal end points give dx = 0 and draw
        // nothing.
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            p.put(x, y, c);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            p.put(x, y, c);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

constexpr std::uint32_t rgb(std::uint32_t c)
{
    // Swaps the red and blue bytes and sets alpha: 0xFF0000 becomes 0xff0000ff, blue, and 0x00FFFF
    // becomes 0xffffff00, yellow.
    return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}

double diagramF(double a, double x)
{
    if (x > 1)
        return -1;
    if (x < 0)
        return -1;
    return (a * x) * (1 - x);
}

// The viewport's transforms, rounded as the program rounds (without a libm call).
int screenX(const core::Viewport &vp, double x)
{
    return core::toPixel(vp.width * (x - vp.minX) / (vp.maxX - vp.minX));
}
int screenY(const core::Viewport &vp, double y)
{
    return core::toPixel(vp.height * (vp.maxY - y) / (vp.maxY - vp.minY));
}

int valueToRow(const Sweep &s, int h, double x) { return core::sweepRow(x, h, s.maxY, s.minY); }

} // namespace

// Out of line so that the orbit stays in a register: inlined, GCC keeps x in
// the stack slot the 80-bit comparisons read it from, and every step then
// waits for a store and a load.
[[gnu::noinline]] double transient(double a, double x, int n)
{
    for (int i = 0; i < n; ++i)
        x = core::logistic(a, x);
    return x;
}

// The window holds what the comparisons read; the orbit itself is carried in
// a register from step to step (the value just stored is the next step's
// source), so that no step waits on memory, and the ring index wraps by a
// compare instead of a division.
int classify(double a, double x, int transientSteps, std::uint64_t *steps, std::uint64_t *toVerdict)
{
    double w[core::kMaxPeriod + 1];
    double cur = transient(a, x, transientSteps);
    w[0] = cur;
    const long double start = cur;
    int p = 0;
    for (;;) {
        ++p;
        cur = core::logistic(a, cur);
        w[p] = cur;
        // The last candidate is taken without a test, which also keeps p inside w; the
        // verification then judges it.
        if (p >= core::kMaxPeriod)
            break;
        if (std::fabs(static_cast<long double>(cur) - start) < core::kCycleTolerance)
            break;
    }
    const int q = p;
    // The verification restarts from iterate q - 1, so its first step makes iterate q again and
    // compares it with w[0]. Hence q search steps plus 10 q, 11 q in total.
    double prev = w[q - 1];
    bool bad = false;
    int badAt = 10 * q; // the verification's steps up to its verdict
    for (int pass = 0; pass < 10; ++pass)
        for (int r = 0; r < q; ++r) {
            const double old = w[r];
            prev = core::logistic(a, prev);
            w[r] = prev;
            // A failure stops only the comparisons, not the stepping. For q = 2 with the first
            // failure at pass 1, r = 0, badAt is 3 and the verdict comes 5 steps after the
            // transient.
            if (!bad) {
                bad = std::fabs(static_cast<long double>(prev) - old) > core::kCycleTolerance;
                if (bad)
                    badAt = pass * q + r + 1;
            }
        }
    // A negative count makes no transient steps; cast without the clamp it would add a huge
    // number.
    const std::uint64_t skipped = std::uint64_t(transientSteps > 0 ? transientSteps : 0);
    if (steps)
        *steps += skipped + std::uint64_t(11 * q);
    if (toVerdict)
        *toVerdict += skipped + std::uint64_t(q + badAt);
    return bad ? 0 : q;
}

namespace {

// The limits' lanes: eight registers of orbits, each step three operations
// per register and no dependence but each lane's own.
template <typename V, int W>
[[gnu::always_inline]] inline double lanesRun(double a, std::uint64_t rounds)
{
    V x[8];
    for (int j = 0; j < 8; ++j)
        for (int w = 0; w < W; ++w)
            x[j][w] = 0.3 + 0.01 * (j * W + w);
    for (std::uint64_t r = 0; r < rounds; ++r) {
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            x[j] = (a * x[j]) * (1.0 - x[j]);
    }
    // The sum depends on all the orbits, so the compiler cannot drop the loop while the result is
    // used.
    double sum = 0;
    for (int j = 0; j < 8; ++j)
        for (int w = 0; w < W; ++w)
            sum += x[j][w];
    return sum;
}

typedef double V2 __attribute__((vector_size(16)));
// Rounded up to whole rounds of 16 lanes: 17 steps become 2 rounds, 32 steps.
double lanesSse2(double a, std::uint64_t steps) { return lanesRun<V2, 2>(a, (steps + 15) / 16); }

} // namespace

// Wider registers, no fused multiply-add, as in the program's kernels. The
// attribute, unlike GCC's target pragma, is honoured by clang too; lanesRun
// is inlined into it and so compiled for AVX2.
namespace {
typedef double V4 __attribute__((vector_size(32)));
[[gnu::target("avx2")]] double lanesAvx2(double a, std::uint64_t steps)
{
    return lanesRun<V4, 4>(a, (steps + 31) / 32);
}
} // namespace

bool limitsUseAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

double limitStrip(Pixels &p, const core::Viewport &vp, double a, std::uint64_t steps, std::uint32_t color)
{
    static const bool avx2 = limitsUseAvx2();
    const double sum = avx2 ? lanesAvx2(a, steps) : lanesSse2(a, steps);
    const int top = std::max(p.h - 15, 0);
    const std::uint32_t c = rgb(color);
    // The fill goes round put's clipping, so vp.width - 1 must not exceed p.w, or a row would
    // spill into the next.
    for (int y = top; y < p.h; ++y)
        std::fill(p.row(y), p.row(y) + std::max(vp.width - 1, 0), c);
    return sum;
}

void clear(Pixels &p, std::uint32_t c) { std::fill(p.px.begin(), p.px.end(), c); }

void copy(Pixels &dst, const Pixels &src)
{
    // dst must already hold at least as many pixels as src; nothing is resized here.
    std::memcpy(dst.px.data(), src.px.data(), src.px.size() * sizeof(std::uint32_t));
}

int strip(Pixels &p, const core::Viewport &vp, double a, int transientSteps, const Palette &colors)
{
    // Stays -1 when vp.width is below 2; otherwise the last column's verdict is returned.
    int period = -1;
    const int top = std::max(p.h - 15, 0);
    for (int i = 0; i <= vp.width - 2; ++i) {
        period = classify(a, vp.worldX(i), transientSteps);
        const std::uint32_t c = rgb(colors[period]);
        for (int y = top; y < p.h; ++y)
            p.row(y)[i] = c;
    }
    return period;
}

void plot(Pixels &p, const core::Viewport &vp, double a)
{
    const int w = p.w, h = p.h;
    clear(p, rgb(0xFFFFFF));
    std::fill(p.row(0), p.row(0) + w, rgb(0));
    std::fill(p.row(h - 1), p.row(h - 1) + w, rgb(0));
    for (int y = 0; y < h; ++y) {
        p.row(y)[0] = rgb(0);
        p.row(y)[w - 1] = rgb(0);
    }
    const std::uint32_t green = rgb(0x008000);
    const int r = screenY(vp, 0) - 1;
    line(p, 0, r, w, r, green);
    // Drawn out and back because line leaves out its end point: the return stroke sets the tip of
    // the barb.
    line(p, w, r, w - 15, r + 3, green);
    line(p, w - 15, r + 3, w, r, green);
    line(p, w, r, w - 15, r - 3, green);
    const int c = screenX(vp, 0);
    line(p, c, 0, c, h, green);
    line(p, c, h, c, 0, green);
    line(p, c, 0, c + 3, 15, green);
    line(p, c + 3, 15, c, 0, green);
    line(p, c, 0, c - 3, 15, green);
    line(p, 0, screenY(vp, vp.worldX(0)), w, screenY(vp, vp.worldX(w)), rgb(0));

    const std::uint32_t blue = rgb(0xFF0000);
    int prev = 0;
    // Runs one column past the box so that the last segment reaches the edge; put clips column w.
    // At i = 0 the segment has no length.
    for (int i = 0; i <= w; ++i) {
        const int y = screenY(vp, core::logistic(a, vp.worldX(i)));
        if (i == 0)
            prev = y;
        p.put(i, y, blue);
        line(p, i == 0 ? 0 : i - 1, prev, i, y, blue);
        prev = y;
    }
}

void redraw(Pixels &map, Pixels &time, const core::Viewport &vp, double a, int transientSteps, const Palette &colors,
            bool withStrip, double x0, int steps)
{
    plot(map, vp, a);
    if (withStrip)
        strip(map, vp, a, transientSteps, colors);
    const int period = classify(a, x0, transientSteps);
    const std::uint32_t c = rgb(colors[period]);

    clear(time, rgb(0xFFFFFF));
    // With time.w = 400 and 101 steps the spacing is 4: step 1 lands on column 0 and step 101 on
    // column 400, just past the edge.
    const double spacing = double(time.w) / (steps - 1);
    double x = x0;
    int sx = screenX(vp, x), trow = 0, tcol = 0;
    for (int i = 1; i <= steps; ++i) {
        const double b = core::logistic(a, x);
        x = b;
        const int yb = screenY(vp, b);
        // The cobweb rises from the axis once, then goes across to the diagonal and on to the
        // graph. With a = 2 and x0 = 0.25 it visits (0.25, 0.375), (0.375, 0.375) and (0.375,
        // 0.46875).
        if (i == 1)
            line(map, sx, screenY(vp, 0.0), sx, yb, c);
        const int sx2 = screenX(vp, b);
        line(map, sx, yb, sx2, yb, c);
        sx = sx2;
        line(map, sx, yb, sx, screenY(vp, core::logistic(a, b)), c);
        const int row = core::toPixel(time.h * (vp.maxX - b) / (vp.maxX - vp.minX));
        const int col = core::toPixel(i * spacing - spacing);
        if (i == 1) {
            trow = row;
            tcol = 0;
        }
        line(time, tcol, trow, col, row, c);
        tcol = col;
        trow = row;
    }
}

void sweepCarry(Pixels &p, const Sweep &s)
{
    // From clean upper register halves, as the program's sweep starts.
    core::clearUpperHalves();
    clear(p, rgb(0));
    const std::uint32_t c = rgb(0x00FFFF);
    const double step = (s.maxPar - s.minPar) / p.w;
    double a = s.minPar, x = s.startX;
    for (int i = 0; i < s.nUst; ++i)
        x = diagramF(a, x);
    if (s.rightToLeft) {
        a = s.maxPar;
        for (int col = p.w - 1; col >= 0; --col) {
            for (int i = 0; i < s.propusk; ++i)
                x = diagramF(a, x);
            for (int i = 0; i < s.kvo; ++i) {
                p.put(col, valueToRow(s, p.h, x), c);
                x = diagramF(a, x);
            }
            a -= step;
        }
        return;
    }
    for (int col = 0; col < p.w; ++col) {
        for (int i = 0; i < s.propusk; ++i)
            x = diagramF(a, x);
        for (int i = 0; i < s.kvo; ++i) {
            p.put(col, valueToRow(s, p.h, x), c);
            x = diagramF(a, x);
        }
        a += step;
    }
}

void sweepFresh(Pixels &p, const Sweep &s)
{
    // From clean upper register halves, as the program's sweep starts.
    core::clearUpperHalves();
    clear(p, rgb(0));
    const std::uint32_t c = rgb(0x00FFFF);
    const double step = (s.maxPar - s.minPar) / p.w;
    double a = s.minPar;
    for (int col = 0; col < p.w; ++col) {
        double x = s.startX;
        for (int i = 0; i < s.everyProp; ++i)
            x = diagramF(a, x);
        for (int i = 0; i < s.kvo; ++i) {
            p.put(col, valueToRow(s, p.h, x), c);
            x = diagramF(a, x);
        }
        a += step;
    }
}

} // namespace floors
