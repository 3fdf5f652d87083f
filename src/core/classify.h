// Whether an orbit of the logistic map settles on a cycle, and of which period.
#pragma once

#include <cstdint>

namespace core {

// Longest period told apart from chaos; also the size of the colour table - 1.
inline constexpr int kMaxPeriod = 70;

// Tolerance of the cycle test, in 80-bit extended precision: differences of
// doubles are formed and compared at that precision, by withinTolerance and
// beyondTolerance (core/extended.h) on every processor. This constant is
// that value only where long double is the x87's format (x86).
inline constexpr long double kCycleTolerance = 0.001L;

// Skips transientSteps iterates (none when 0 or below), looks for the first of
// the next 69 iterates that comes back within the tolerance of the start, and
// verifies the candidate period q over ten further stretches of q iterates.
// Returns q for a cycle, 0 for chaos. The verification ends at its first
// failed test. At most transientSteps + 770 steps of the map, no allocation.
// (classifyOrbits in core/lanes.h gives the same verdicts for many points.)
int classifyOrbit(double a, double x, std::int16_t transientSteps);

} // namespace core
