// core::toPixel without the call into libm: std::nearbyint is not inlined on
// plain x86-64 (roundsd needs SSE4.1), and the call forces every live
// floating-point value to the stack and back, orbit included. cvtsd2si rounds
// in the current mode, as nearbyint does, and its answer for NaN is INT32_MIN,
// which is kNoPixel; min/max in this operand order pass a NaN through.
#pragma once

#include "core/mapmodel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace proto {

inline int toPixel(double v)
{
#if defined(__SSE2__)
    static_assert(core::kNoPixel == INT32_MIN, "cvtsd2si's NaN answer must name no pixel");
    const __m128d clamped = _mm_min_sd(_mm_set_sd(32767.0), _mm_max_sd(_mm_set_sd(-32768.0), _mm_set_sd(v)));
    return _mm_cvtsd_si32(clamped);
#else
    return core::toPixel(v);
#endif
}

// core::sweepRow with that rounding.
inline int sweepRow(double x, int height, double maxY, double minY)
{
    const double d = height * (maxY - x);
    return toPixel(d / (maxY - minY));
}

} // namespace proto
