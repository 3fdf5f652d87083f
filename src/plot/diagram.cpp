#include "plot/diagram.h"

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
    double a = s.par, x = s.x;
    for (int col = 0; col < width; ++col) {
        x = startX;
        x = iterate(a, x, everyProp);
        x = plotColumn(c, col, rows, a, x, kvo, color);
        a = a + step;
    }
    s.par = a;
    s.x = x;
}

} // namespace plot
