#include "plot/plots.h"

#include "core/lanes.h"

#include <cmath>

namespace plot {

void drawAxes(Canvas &c, const core::Viewport &vp)
{
    const int w = vp.width, h = vp.height;
    c.setPenColor(kBlack);
    c.setBrushColor(kWhite);

    // The axes and the diagonal change only with the bounds: laid with the
    // ground, a redraw puts them back only where the last one drew over them.
    Canvas::Sketch s;
    s.setPenColor(kAxisGreen);
    // The x axis runs one row above the row of y = 0.
    const int r = vp.screenY(0) == core::kNoPixel ? core::kNoPixel : vp.screenY(0) - 1;
    s.moveTo(0, r);
    s.lineTo(w, r);
    s.lineTo(w - 15, r == core::kNoPixel ? r : r + 3);
    s.lineTo(w, r);
    s.lineTo(w - 15, r == core::kNoPixel ? r : r - 3);

    const int col = vp.screenX(0);
    const bool colOk = col != core::kNoPixel;
    s.moveTo(col, 0);
    s.lineTo(col, h);
    s.lineTo(col, 0);
    s.lineTo(colOk ? col + 3 : col, 15);
    s.lineTo(col, 0);
    s.lineTo(colOk ? col - 3 : col, 15);

    s.setPenColor(kBlack);
    s.moveTo(0, vp.screenY(vp.worldX(0)));
    s.lineTo(w, vp.screenY(vp.worldX(w)));
    c.layGround(w, h, s);
}

void drawGraph(Canvas &c, const core::Viewport &vp, double a)
{
    c.setPenColor(kGraphBlue);
    const int w = vp.width;
    for (int i = 0; i <= w; ++i) {
        const int r = vp.screenY(core::logistic(a, vp.worldX(i)));
        if (i == 0)
            c.moveTo(0, r);
        c.setPixel(i, r, kGraphBlue);
        c.lineTo(i, r);
    }
}

int drawBasins(Canvas &c, const core::Viewport &vp, double a, std::int16_t transientSteps,
               const Color (&colors)[core::kMaxPeriod + 1])
{
    // The columns are classified side by side, a batch at a time, with the
    // verdicts of classifyOrbit; then each column gets its colour.
    constexpr int kBatch = 256;
    const int columns = vp.width - 1;
    const int h = vp.height;
    int period = -1;
    for (int i0 = 0; i0 < columns; i0 += kBatch) {
        const int n = columns - i0 < kBatch ? columns - i0 : kBatch;
        double xs[kBatch];
        std::int8_t periods[kBatch];
        for (int l = 0; l < n; ++l)
            xs[l] = vp.worldX(i0 + l);
        core::classifyOrbits(a, xs, n, transientSteps, periods);
        // Neighbouring columns of one verdict go in one call.
        for (int l = 0; l < n;) {
            int end = l + 1;
            while (end < n && periods[end] == periods[l])
                ++end;
            c.fillColumns(i0 + l, i0 + end, h - 15, h, colors[periods[l]]);
            l = end;
        }
        period = periods[n - 1];
    }
    return period;
}

namespace {
// Adds or subtracts pixel offsets only where the coordinate names a pixel.
int off(int v, int d) { return v == core::kNoPixel ? v : v + d; }
} // namespace

void drawOrbit(Canvas &map, Canvas &time, const core::Viewport &vp, double a, Color color, const OrbitDrawing &d)
{
    map.setPenColor(color);
    time.setPenColor(color);
    double x = d.x;
    int sx = vp.screenX(x);
    if (d.skipping)
        for (unsigned k = 0; k < d.skip; ++k)
            x = core::logistic(a, x);

    // N - 1 wraps like the 16-bit count it is: N = 0 gives 65535. N = 1 leaves
    // no gap to divide the width by; its one point goes to column 0, as the
    // first point of every series does.
    const std::uint16_t gaps = static_cast<std::uint16_t>(d.steps - 1);
    const double spacing = gaps == 0 ? 0.0 : static_cast<double>(time.width()) / gaps;
    const int th = time.height();
    const double xRange = vp.maxX - vp.minX;

    for (unsigned i = 1; i <= d.steps; ++i) {
        const double b = core::logistic(a, x);
        x = b;
        const bool first = i == 1;
        if (first && !d.skipping) {
            const int y0 = vp.screenY(0.0), yb = vp.screenY(b);
            const int m = (y0 == core::kNoPixel || yb == core::kNoPixel) ? core::kNoPixel : (y0 + yb) / 2;
            map.moveTo(sx, y0);
            if (b > 0) {
                map.lineTo(sx, off(m, -5));
                map.lineTo(off(sx, -3), off(m, 4));
                map.lineTo(off(sx, 3), off(m, 4));
                map.lineTo(sx, off(m, -5));
            } else {
                map.lineTo(sx, off(m, 5));
                map.lineTo(off(sx, -3), off(m, -4));
                map.lineTo(off(sx, 3), off(m, -4));
                map.lineTo(sx, off(m, 5));
            }
            map.lineTo(sx, yb);
        } else {
            map.moveTo(sx, vp.screenY(b));
        }
        sx = vp.screenX(b);
        const bool drawSteps = !(first && d.skipping);
        if (drawSteps)
            map.lineTo(sx, vp.screenY(b));
        const double c = core::logistic(a, b);
        if (drawSteps)
            map.lineTo(sx, vp.screenY(c));

        const int row = core::toPixel(th * (vp.maxX - b) / xRange);
        const int column = core::toPixel(i * spacing - spacing);
        if (first)
            time.moveTo(0, row);
        if (d.byLines)
            time.lineTo(column, row);
        else
            time.setPixel(column, row, color);
    }
}

} // namespace plot
