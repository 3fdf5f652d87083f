#include "plot/diagram.h"

#include "core/lanes.h"

namespace plot {

namespace {

// The points of one column; the orbit advances past the last one plotted.
// They go through one column pointer: a point is then a rounding, a compare
// and a store, with no call that would send the orbit to memory and back.
inline double plotColumn(Canvas &c, int column, const DiagramRows &rows, double a, double x, int kvo, Color color)
{
    const Canvas::Column pixels = c.column(column, color);
    for (int k = 0; k < kvo; ++k) {
        pixels.set(rows.row(x));
        x = core::sweepMap(a, x);
    }
    return x;
}

} // namespace

double iterate(double a, double x, int n)
{
    for (int i = 0; i < n; ++i)
        x = core::sweepMap(a, x);
    return x;
}

void carryColumns(Canvas &c, int width, const DiagramRows &rows, bool rightToLeft, double step, int propusk, int kvo,
                  Color color, SweepState &s)
{
    // Locals, so that the compiler keeps the orbit in registers.
    double a = s.par, x = s.x;
    if (rightToLeft) {
        for (int col = width - 1; col >= 0; --col) {
            x = iterate(a, x, propusk);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a - step;
        }
    } else {
        for (int col = 0; col < width; ++col) {
            x = iterate(a, x, propusk);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a + step;
        }
    }
    s.par = a;
    s.x = x;
}

void freshColumns(Canvas &c, int width, const DiagramRows &rows, double step, double startX, int everyProp, int kvo,
                  Color color, SweepState &s)
{
    // The columns are independent: their orbits run side by side, a block at
    // a time, each lane through sweepMap and sweepRow at its column's A. A is
    // the same running sum as one column at a time.
    constexpr int B = core::kSweepBlock;
    const core::SweepRowsOf rowsOf{rows.height, rows.maxY, rows.minY};
    double a = s.par, x = s.x;
    alignas(64) std::int32_t found[core::kSweepPoints][B];
    for (int col0 = 0; col0 < width; col0 += B) {
        const int n = width - col0 < B ? width - col0 : B;
        core::SweepLanes lanes;
        lanes.n = n;
        for (int l = 0; l < B; ++l) {
            lanes.a[l] = a;
            lanes.x[l] = startX;
            if (l < n - 1)
                a = a + step;
        }
        core::sweepLanesSkip(lanes, everyProp);
        Canvas::Column pixels[B];
        for (int l = 0; l < n; ++l)
            pixels[l] = c.column(col0 + l, color);
        for (int k = 0; k < kvo; k += core::kSweepPoints) {
            const int points = kvo - k < core::kSweepPoints ? kvo - k : core::kSweepPoints;
            core::sweepLanesRows(lanes, points, rowsOf, found);
            for (int p = 0; p < points; ++p)
                for (int l = 0; l < n; ++l)
                    pixels[l].set(found[p][l]);
        }
        a = a + step;
        x = lanes.x[n - 1];
    }
    s.par = a;
    s.x = x;
}

} // namespace plot
