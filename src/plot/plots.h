// The pictures of the main window, drawn on canvases from plain numbers: the
// map's graph with its axes, the basins strip, the cobweb with its time series.
#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "core/classify.h"
#include "core/mapmodel.h"

namespace plot {

inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kAxisGreen = 0x00008000;
inline constexpr Color kGraphBlue = 0x00FF0000;

// The colour of a period: the table's entry, black beyond its end.
inline Color periodColor(const Color (&colors)[core::kMaxPeriod + 1], int period)
{
    return period >= 0 && period <= core::kMaxPeriod ? colors[period] : kBlack;
}

// White box with a black frame, the green arrowed axes, the black diagonal.
void drawAxes(Canvas &c, const core::Viewport &vp);

// The blue polyline of the map's graph through the columns 0 to width.
void drawGraph(Canvas &c, const core::Viewport &vp, double a);

// Classifies the start point of every column but the last and paints the
// bottom 15 pixels of the column in its period's colour. Returns the period of
// the last column classified, or -1 when the plot is too narrow for a column.
int drawBasins(Canvas &c, const core::Viewport &vp, double a, std::int16_t transientSteps,
               const Color (&colors)[core::kMaxPeriod + 1]);

// What one drawing of an orbit needs besides the canvases.
struct OrbitDrawing {
    double x = 0;            // start point
    std::uint16_t steps = 0; // N, as an unsigned 16-bit count
    bool skipping = false;   // skip `skip` iterates first, no arrow
    std::uint16_t skip = 0;  // T
    bool byLines = true;     // time series as a polyline, else single pixels
};

// The cobweb on `map` (added to what it shows) and the time series of the same
// iterates on `time` (which the caller has cleared), both in `color`, the
// period's colour; both pens are left in it.
void drawOrbit(Canvas &map, Canvas &time, const core::Viewport &vp, double a, Color color, const OrbitDrawing &d);

} // namespace plot
