// The arithmetic of the bifurcation sweep: its own map, the row of an orbit
// value and the A of a pixel column.
#pragma once

#include "core/extended.h"
#include "core/mapmodel.h"

#include <cmath>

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
// without columns has no A of its own but minPar. A range wider than a double
// (-1E308 to 1E308) is taken in 80-bit extended precision, as the formula
// allows, so that a column inside the box still has a finite A to hand over.
inline double sweepParam(int x, int width, double minPar, double maxPar)
{
    if (width <= 0)
        return minPar;
    const double q = static_cast<double>(x) / width;
    const double a = minPar + q * (maxPar - minPar);
    if (std::isfinite(a) || !std::isfinite(minPar) || !std::isfinite(maxPar))
        return a;
    return (Extended(minPar) + Extended(q) * (Extended(maxPar) - Extended(minPar))).keptAsDouble();
}

// The change of A from one column to the next; for a range wider than a
// double, in 80-bit extended precision as above.
inline double sweepStep(double minPar, double maxPar, int width)
{
    const double step = (maxPar - minPar) / width;
    if (std::isfinite(step) || !std::isfinite(minPar) || !std::isfinite(maxPar))
        return step;
    return ((Extended(maxPar) - Extended(minPar)) / Extended(width)).keptAsDouble();
}

} // namespace core
