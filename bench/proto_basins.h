// A faster basins strip, kept here to measure it before it replaces the
// library's: several columns' orbits run side by side so that the latency of
// one orbit's multiplications is hidden behind the others'. Every column still
// goes through exactly the operations of core::classifyOrbit in their order,
// so every verdict is the same.
#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "core/classify.h"
#include "core/mapmodel.h"

namespace proto {

// How many orbits run side by side.
inline constexpr int kLanes = 16;

// The verdicts of core::classifyOrbit(a, x[l], transientSteps) for every lane.
// With stopEarly, a lane whose verification has already failed stops
// stepping: the verdict is chaos whatever the later passes would find.
void classifyLanes(double a, const double (&x)[kLanes], std::int16_t transientSteps, int (&period)[kLanes],
                   bool stopEarly = false);

// How the strip's pixels are written.
enum class StripWrite {
    SetPixel,   // one clipped Canvas::setPixel per pixel, as the library does now
    RowPointers // the 15 row pointers fetched once per strip
};

// plot::drawBasins with only the scalar classification restructured (the
// orbit kept in a register; floors::classify is that form), columns one at a
// time, pixels through setPixel: what the smallest library change gives.
int drawBasinsScalar(Canvas &c, const core::Viewport &vp, double a, std::int16_t transientSteps,
                     const Color (&colors)[core::kMaxPeriod + 1]);

// plot::drawBasins with the columns classified kLanes at a time.
int drawBasins(Canvas &c, const core::Viewport &vp, double a, std::int16_t transientSteps,
               const Color (&colors)[core::kMaxPeriod + 1], StripWrite write = StripWrite::RowPointers,
               bool stopEarly = false);

} // namespace proto
