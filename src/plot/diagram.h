// The bifurcation diagram drawn on a canvas from plain numbers: the columns of
// a sweep with the orbit carried over from one A to the next, or restarted in
// every column.
#pragma once

#include "canvas/canvas.h"
#include "core/sweep.h"

namespace plot {

inline constexpr Color kSweepYellow = 0x0000FFFF;
inline constexpr Color kSweepGreen = 0x0000FF00;
inline constexpr Color kSweepGround = 0x00000000;

// How orbit values map to the rows of the box.
struct DiagramRows {
    int height = 0;
    double maxY = 0, minY = 0;
    int row(double x) const { return core::sweepRow(x, height, maxY, minY); }
};

// What one column leaves to the next: its A and the orbit's point.
struct SweepState {
    double par = 0;
    double x = 0;
};

// n steps of the sweep's map at A = a (none for n <= 0).
double iterate(double a, double x, int n);

// Columns with the orbit carried over: left to right from column 0, A rising
// by `step` after each column, or right to left from column width - 1, A
// falling by `step`. Each column skips `propusk` steps, then plots `kvo`
// points, each followed by one more step.
void carryColumns(Canvas &c, int width, const DiagramRows &rows, bool rightToLeft, double step, int propusk, int kvo,
                  Color color, SweepState &s);

// Columns 0 to width - 1, each orbit restarted from startX: `everyProp` steps
// skipped, then `kvo` points plotted; A rises by `step` after each column.
void freshColumns(Canvas &c, int width, const DiagramRows &rows, double step, double startX, int everyProp, int kvo,
                  Color color, SweepState &s);

} // namespace plot
