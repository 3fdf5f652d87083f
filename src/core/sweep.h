// The arithmetic of the bifurcation sweep: its own map, the row of an orbit
// value and the A of a pixel column.
#pragma once

#include "core/mapmodel.h"

namespace core {

// The logistic map as the sweep iterates it: an orbit that has left [0, 1] is
// marked -1, and -1 maps to itself, so it stays out for good.
inline double sweepMap(double a, double x)
{
    if (x > 1.0)
        return -1.0;
    if (x < 0.0)
        return -1.0;
    return (a * x) * (1.0 - x);
}

// maxY on row 0, minY on row `height` (one below the box). Rounded halves to
// even; a value beyond 16 bits is clamped to a row off the box and NaN gives
// kNoPixel, so the canvas clip drops both.
inline int sweepRow(double x, int height, double maxY, double minY)
{
    const double d = height * (maxY - x);
    return toPixel(d / (maxY - minY));
}

// The A of column x: minPar at column 0, maxPar at column `width`. A box
// without columns has no A of its own but minPar.
inline double sweepParam(int x, int width, double minPar, double maxPar)
{
    if (width <= 0)
        return minPar;
    return minPar + static_cast<double>(x) / width * (maxPar - minPar);
}

} // namespace core
