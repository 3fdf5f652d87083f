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

// The kernels are built for two register widths and one is chosen at start
// by the processor: SSE2 (two doubles a register, every x86-64) or AVX2 (four;
// FMA is never enabled, so no multiply-add can be fused).
enum class LaneKernel { Sse2, Avx2 };

// Whether this processor can run a kernel.
bool laneKernelSupported(LaneKernel k);
// The kernel in use: the widest supported one, unless a test chose another.
LaneKernel laneKernel();
// Chooses the kernel (only a supported one; returns whether it was taken).
// For tests that compare every variant the machine can run.
bool setLaneKernel(LaneKernel k);

// periods[i] := classifyOrbit(a, xs[i], transientSteps) for i < n. Each lane
// stops at its verdict: at its first failed verification test or after its
// last pass. No allocation.
void classifyOrbits(double a, const double *xs, int n, std::int16_t transientSteps, std::int8_t *periods);

// The orbits of up to kSweepBlock columns of a sweep without carry-over, each
// with its own A, all from one start point. Rows are those of sweepRow.
inline constexpr int kSweepBlock = 32;
struct SweepRowsOf {
    int height;
    double maxY, minY;
};
struct SweepLanes {
    alignas(64) double a[kSweepBlock];
    alignas(64) double x[kSweepBlock];
    int n = 0; // columns in use; the other lanes repeat the last one
};
// n steps of sweepMap in every lane (none for n <= 0).
void sweepLanesSkip(SweepLanes &s, int n);
// `points` times: rows[k][l] := sweepRow(x of lane l), then one step of the
// map, for k < points (at most kSweepPoints a call).
inline constexpr int kSweepPoints = 64;
void sweepLanesRows(SweepLanes &s, int points, const SweepRowsOf &r, std::int32_t (*rows)[kSweepBlock]);

} // namespace core
