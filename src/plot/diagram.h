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
// A sweep with enough steps is shared among the cores in runs of columns;
// the calling thread takes its part and returns when all are drawn, with
// the pixels, the changed tiles and the state left of one thread alone.
void freshColumns(Canvas &c, int width, const DiagramRows &rows, double step, double startX, int everyProp, int kvo,
                  Color color, SweepState &s);

// How many threads a sweep without carry-over may share its columns among:
// 0, the default, for one per core the program may run on once the sweep is
// large enough to gain from them; n > 0 for exactly n (1: the calling
// thread alone), whatever the size. For tests and benchmarks, which compare
// and time the shares; the window leaves it at 0.
void setSweepThreads(int n);

} // namespace plot
