#include "plot/diagram.h"

#include "core/lanes.h"

#include <cstdint>
#include <cstring>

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

inline double run(double a, double x, int n)
{
    for (int i = 0; i < n; ++i)
        x = core::sweepMap(a, x);
    return x;
}

} // namespace

double iterate(double a, double x, int n)
{
    core::clearUpperHalves();
    return run(a, x, n);
}

void carryColumns(Canvas &c, int width, const DiagramRows &rows, bool rightToLeft, double step, int propusk, int kvo,
                  Color color, SweepState &s)
{
    core::clearUpperHalves();
    // Locals, so that the compiler keeps the orbit in registers.
    double a = s.par, x = s.x;
    if (rightToLeft) {
        for (int col = width - 1; col >= 0; --col) {
            x = run(a, x, propusk);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a - step;
        }
    } else {
        for (int col = 0; col < width; ++col) {
            x = run(a, x, propusk);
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
    // a time, each lane through sweepMap and sweepRow at its column's A (the
    // same running sum as one column at a time). A block marks the rows its
    // points fall on, a byte per row and column, and then draws each marked
    // pixel once, row by row: a point set twice is set once, and the image is
    // walked in order instead of at random. A block whose orbits all repeat
    // themselves exactly stops plotting: every later point is one drawn
    // already. The last block runs to its end, for the point it leaves.
    constexpr int B = core::kSweepBlock;
    constexpr int kMarkRows = 4096;
    constexpr int kChunk = 16; // points between two looks at the cycle test
    const int h = rows.height;
    core::clearUpperHalves();
    if (h > kMarkRows) {
        // Too tall for the marks: one column at a time.
        double a = s.par, x = s.x;
        for (int col = 0; col < width; ++col) {
            x = run(a, startX, everyProp);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a + step;
        }
        s.par = a;
        s.x = x;
        return;
    }
    const core::SweepRowsOf rowsOf{h, rows.maxY, rows.minY};
    const int markRows = h > 0 ? h : 0;
    alignas(64) std::uint8_t marks[(kMarkRows + 1) * B];
    std::memset(marks, 0, std::size_t(markRows) * B);
    double a = s.par, x = s.x;
    for (int col0 = 0; col0 < width; col0 += B) {
        const int n = width - col0 < B ? width - col0 : B;
        core::SweepLanes lanes;
        for (int l = 0; l < B; ++l) {
            lanes.a[l] = a;
            lanes.x[l] = startX;
            if (l < n - 1)
                a = a + step;
        }
        core::sweepLanesSkip(lanes, everyProp);
        const bool lastBlock = col0 + n >= width;
        const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
        for (int k = 0; k < kvo; k += kChunk) {
            core::sweepLanesPlot(lanes, kvo - k < kChunk ? kvo - k : kChunk, rowsOf, marks);
            if (!lastBlock && (lanes.cycling & all) == all)
                break;
        }
        // Columns past n (spare lanes) have no pixels: set() writes nothing.
        Canvas::Column pixels[B];
        for (int l = 0; l < n; ++l)
            pixels[l] = c.column(col0 + l, color);
        for (int r = lanes.rowLo; r <= lanes.rowHi; ++r) {
            std::uint8_t *m = marks + r * B;
            std::uint64_t w[B / 8];
            std::memcpy(w, m, B);
            if ((w[0] | w[1] | w[2] | w[3]) == 0)
                continue;
            for (int i = 0; i < B / 8; ++i)
                for (std::uint64_t v = w[i]; v != 0; v &= v - 1)
                    pixels[i * 8 + __builtin_ctzll(v) / 8].set(r);
            std::memset(m, 0, B);
        }
        a = a + step;
        x = lanes.x[n - 1];
    }
    s.par = a;
    s.x = x;
}

} // namespace plot
