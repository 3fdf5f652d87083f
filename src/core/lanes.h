// Many orbits of the logistic map side by side: the classification of many
// start points at one A, and the fresh sweep's columns, each at its own A.
// The lanes of a vector register each go through exactly the operations of
// the one-orbit forms (classifyOrbit, sweepMap, sweepRow) in their order, one
// rounding each and no fused multiply-add, so every verdict, row and final
// point is the one-orbit form's, bit for bit; what runs side by side is only
// the latency of one orbit's multiplications hidden behind the others'.
#pragma once

#include <cstdint>

namespace core {

// The kernel is one source built for the processor the program is built for
// (Base: SSE2 on x86-64, NEON on arm64, scalar code elsewhere) and, on x86-64,
// once more for AVX2 (FMA is never enabled, so no multiply-add can be fused),
// chosen at start by the processor. Scalar, one double a register as on a
// processor without a vector unit, is there for the tests. All give the same
// answers.
enum class LaneKernel { Base, Avx2, Scalar };

// Whether this processor can run a kernel.
bool laneKernelSupported(LaneKernel k);
// The kernel in use: the widest supported one, unless a test chose another.
LaneKernel laneKernel();
// Chooses the kernel (only a supported one; returns whether it was taken).
// For tests that compare every variant the machine can run.
bool setLaneKernel(LaneKernel k);

// Clears the upper halves of the wide vector registers, on processors that
// have them. Left dirty by earlier code, they make every later SSE
// instruction wait for the last write to its whole register: the one orbit of
// a sweep, one step waiting for the one before it anyway, then also waits on
// its row's division, four times as long a step. The wide kernels clear them
// as they return; scalar loops call this before they start.
void clearUpperHalves();

// periods[i] := classifyOrbit(a, xs[i], transientSteps) for i < n. Each lane
// stops at its verdict: at its first failed verification test or after its
// last pass. No allocation.
void classifyOrbits(double a, const double *xs, int n, std::int16_t transientSteps, std::int8_t *periods);

// The orbits of up to kSweepBlock columns of a sweep without carry-over, each
// with its own A, all from one start point, and the rows of their points.
inline constexpr int kSweepBlock = 32;
struct SweepRowsOf {
    int height;
    double maxY, minY;
};
struct SweepLanes {
    alignas(64) double a[kSweepBlock];
    alignas(64) double x[kSweepBlock];
    // What the cycle test compares with: a point of each lane's orbit, taken
    // at the 1st, 2nd, 4th, 8th ... point plotted.
    alignas(64) double mark[kSweepBlock];
    int plotted = 0;                    // points plotted so far in every lane
    std::uint32_t cycling = 0;          // lanes whose orbit is known to repeat itself exactly
    int rowLo = 0x7fffffff, rowHi = -1; // the rows of the box that may be marked
};
// n steps of sweepMap in every lane (none for n <= 0).
void sweepLanesSkip(SweepLanes &s, int n);
// `points` times: the point of every lane plotted into `marks`, then one step
// of the map. Plotting a point of row r (sweepRow) sets the byte
// marks[r * kSweepBlock + lane]; a row outside 0 .. height - 1 goes to row
// `height`, which the caller does not draw. A lane whose point equals, bit for
// bit, one it plotted before repeats its orbit from then on: every later point
// is one it has plotted already. Such lanes are added to `cycling`. The
// rows marked widen rowLo .. rowHi.
void sweepLanesPlot(SweepLanes &s, int points, const SweepRowsOf &r, std::uint8_t *marks);

} // namespace core
