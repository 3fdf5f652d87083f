// The logistic map and the transforms between world units and plot pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <climits>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {

// A pixel coordinate for a world value that has none (a NaN); the canvas draws
// nothing to or from it.
inline constexpr int kNoPixel = INT32_MIN;

// Rounds a real to the nearest pixel, halves to even. Pixels are 16-bit: a
// value beyond that range is clamped to its end (it lies off the box either
// way), and NaN gives kNoPixel, so no conversion is ever undefined.
//
// With SSE2 this takes three instructions and no call: std::nearbyint is not
// inlined on plain x86-64 (roundsd needs SSE4.1), and its call makes every
// live floating-point value, the orbit of a sweep included, go to the stack
// and back. maxsd/minsd clamp (in this operand order a NaN passes through
// both), and cvtsd2si rounds in the current mode as nearbyint does; its
// answer for NaN, the "integer indefinite" 0x80000000, is kNoPixel.
inline int toPixel(double v)
{
#if defined(__SSE2__)
    static_assert(kNoPixel == INT32_MIN, "cvtsd2si's answer for NaN must name no pixel");
    const __m128d clamped = _mm_min_sd(_mm_set_sd(32767.0), _mm_max_sd(_mm_set_sd(-32768.0), _mm_set_sd(v)));
    return _mm_cvtsd_si32(clamped);
#else
    if (std::isnan(v))
        return kNoPixel;
    if (v >= 32767.0)
        return 32767;
    if (v <= -32768.0)
        return -32768;
    return static_cast<int>(std::nearbyint(v));
#endif
}

// The logistic map x -> A x (1 - x) with two guards: an orbit beyond 1000 in
// magnitude is frozen where it is, and A above 4 maps everything to 0.
inline double logistic(double a, double x)
{
    if (std::fabs(x) > 1000.0)
        return x;
    if (a > 4.0)
        return 0.0;
    return (a * x) * (1.0 - x);
}

// The visible window of the plane and the plot box it is mapped onto.
struct Viewport {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    int width = 0, height = 0;

    // MinX at column 0, MaxX at column width; MaxY at row 0, MinY at row height.
    int screenX(double x) const
    {
        const double d = width * (x - minX);
        return toPixel(d / (maxX - minX));
    }
    int screenY(double y) const
    {
        const double d = height * (maxY - y);
        return toPixel(d / (maxY - minY));
    }
    double worldX(int column) const { return (static_cast<double>(column) / width) * (maxX - minX) + minX; }
    double worldY(int row) const { return (1.0 - static_cast<double>(row) / height) * (maxY - minY) + minY; }
};

} // namespace core
