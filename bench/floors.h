// The floors: plain C++ loops doing the arithmetic of each drawing path into a
// plain pixel buffer, with no canvas, no clipping object and no Qt. What the
// program's own path costs above these is overhead it could shed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/classify.h"
#include "core/mapmodel.h"

namespace floors {

// A pixel buffer of 0xffRRGGBB words, rows packed.
struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;

    Pixels() = default;
    Pixels(int width, int height) : w(width), h(height), px(std::size_t(width) * std::size_t(height), 0xffffffffu) {}
    std::uint32_t *row(int y) { return px.data() + std::size_t(y) * std::size_t(w); }
    void put(int x, int y, std::uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            row(y)[x] = c;
    }
};

using Palette = std::uint32_t[core::kMaxPeriod + 1];

// The classification written out in one piece: transient, candidate search,
// ten verification passes, the 80-bit comparisons. Counts the map's steps it
// makes (all ten passes, as the plain loop makes them) and, in toVerdict, the
// steps up to the verdict: to the first failed test or the last pass.
int classify(double a, double x, int transientSteps, std::uint64_t *steps = nullptr,
             std::uint64_t *toVerdict = nullptr);

// Fills the whole buffer with one colour; copies one buffer into another.
void clear(Pixels &p, std::uint32_t c);
void copy(Pixels &dst, const Pixels &src);

// The basins strip: one classification per column but the last, 15 pixels each.
int strip(Pixels &p, const core::Viewport &vp, double a, int transientSteps, const Palette &colors);

// The throughput limit of a strip: `steps` steps of the map's arithmetic,
// (a x)(1 - x), spread over as many independent orbits as the widest
// registers of the processor hold in the program's kernels (16 with SSE2, 32
// with AVX2), with no guard and no comparison, then the strip's 15 rows of
// width - 1 pixels in one colour. What no classification of that many steps
// can beat on this processor.
double limitStrip(Pixels &p, const core::Viewport &vp, double a, std::uint64_t steps, std::uint32_t color);
// Whether the limits run on AVX2.
bool limitsUseAvx2();

// White box with a black frame, both axes with arrow heads, the diagonal and
// the graph of the map as a polyline through every column.
void plot(Pixels &p, const core::Viewport &vp, double a);

// A whole redraw of the main window: plot, strip when asked, the orbit from
// x0 classified and drawn as a cobweb of `steps` steps, and the time series
// cleared and drawn as a polyline.
void redraw(Pixels &map, Pixels &time, const core::Viewport &vp, double a, int transientSteps, const Palette &colors,
            bool withStrip, double x0, int steps);

// The bifurcation sweep over `p` (cleared to black first): A from minPar by
// (maxPar - minPar) / width per column, rows from maxY at the top to minY one
// row below the box.
struct Sweep {
    double minPar = 2, maxPar = 4.2, minY = -1, maxY = 2.0273, startX = 0.3;
    int nUst = 500, propusk = 100, kvo = 50, everyProp = 70;
    // Carried right to left: from the last column at maxPar, A falling.
    bool rightToLeft = false;
};
// One orbit carried through all columns, the transient at minPar.
void sweepCarry(Pixels &p, const Sweep &s);
// Every column from startX afresh.
void sweepFresh(Pixels &p, const Sweep &s);

} // namespace floors
