// A faster bifurcation sweep, kept here to measure it before it replaces the
// library's: the pixels of a column are written through one pointer instead
// of one clipped setPixel each, and, without carry-over, the columns' orbits
// run side by side. Every orbit value and every row is computed by the same
// operations in the same order as in plot::carryColumns / plot::freshColumns.
#pragma once

#include "canvas/canvas.h"
#include "plot/diagram.h"

namespace proto {

// plot::carryColumns, left to right or right to left. With setPixel the
// points still go through Canvas::setPixel, and only the rounding of the
// row differs from the library's (to measure the two changes apart).
void carryColumns(Canvas &c, int width, const plot::DiagramRows &rows, bool rightToLeft, double step, int propusk,
                  int kvo, Color color, plot::SweepState &s, bool setPixel = false);

// plot::freshColumns; with `lanes`, kSweepLanes columns at a time.
void freshColumns(Canvas &c, int width, const plot::DiagramRows &rows, double step, double startX, int everyProp,
                  int kvo, Color color, plot::SweepState &s, bool lanes = true);

inline constexpr int kSweepLanes = 8;

} // namespace proto
