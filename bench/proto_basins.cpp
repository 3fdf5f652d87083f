#include "proto_basins.h"

#include "floors.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace proto {

namespace {

// The lanes in SSE2 registers, two orbits per register. Each lane sees the
// scalar operations, one rounding each: multiply, subtract, multiply, and a
// bitwise choice for the guard.
struct Lanes {
    __m128d v[kLanes / 2];
};

// core::logistic in every lane. A is the same for all lanes, so its test
// (A above 4 gives 0) is made once by the caller.
template <bool AAbove4>
[[gnu::always_inline]] inline void step(Lanes &s, __m128d a)
{
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d limit = _mm_set1_pd(1000.0);
    const __m128d one = _mm_set1_pd(1.0);
#pragma GCC unroll 16
    for (int i = 0; i < kLanes / 2; ++i) {
        const __m128d x = s.v[i];
        const __m128d frozen = _mm_cmpgt_pd(_mm_and_pd(x, absMask), limit);
        const __m128d y = AAbove4 ? _mm_setzero_pd() : _mm_mul_pd(_mm_mul_pd(a, x), _mm_sub_pd(one, x));
        s.v[i] = _mm_or_pd(_mm_and_pd(frozen, x), _mm_andnot_pd(frozen, y));
    }
}

template <bool AAbove4>
void transient(Lanes &s, __m128d a, int n)
{
    for (int i = 0; i < n; ++i)
        step<AAbove4>(s, a);
}

inline bool within(double v, double ref)
{
    return std::fabs(static_cast<long double>(v) - ref) < core::kCycleTolerance;
}
inline bool beyond(double v, double ref)
{
    return std::fabs(static_cast<long double>(v) - ref) > core::kCycleTolerance;
}

template <bool AAbove4>
void tail(Lanes &s, __m128d av, int (&period)[kLanes], bool stopEarly)
{
    alignas(16) double first[kLanes];
    alignas(16) double ring[128][kLanes];
    for (int i = 0; i < kLanes / 2; ++i) {
        _mm_store_pd(first + 2 * i, s.v[i]);
        _mm_store_pd(ring[0] + 2 * i, s.v[i]);
    }
    int q[kLanes] = {};    // 0 while the lane is still searching
    int last[kLanes] = {}; // the last iterate the lane's verification looks at: 11 q - 1
    bool settled[kLanes] = {};
    int open = kLanes; // lanes whose verdict is still to be found
    int lastOfAll = 0;
    int k = 1;
    for (; open > 0; ++k) {
        step<AAbove4>(s, av);
        double *now = ring[k & 127];
        for (int i = 0; i < kLanes / 2; ++i)
            _mm_store_pd(now + 2 * i, s.v[i]);
        for (int l = 0; l < kLanes; ++l) {
            if (settled[l])
                continue;
            const double v = now[l];
            bool bad = false;
            if (q[l] == 0) {
                // The search compares iterates 1 .. 69 with iterate 0; the 70th
                // ends it without a test. Its first verification test, of
                // iterate q against iterate 0, passes whenever the search
                // stopped on a return.
                if (k < core::kMaxPeriod) {
                    if (within(v, first[l])) {
                        q[l] = k;
                        last[l] = 11 * k - 1;
                    }
                } else {
                    q[l] = core::kMaxPeriod;
                    last[l] = 11 * core::kMaxPeriod - 1;
                    bad = beyond(v, first[l]);
                }
            } else {
                bad = beyond(v, ring[(k - q[l]) & 127][l]);
            }
            // A failed test settles the verdict as chaos: classifyOrbit's
            // flag never clears, and the later tests are skipped.
            if (q[l] != 0 && (bad || k >= last[l])) {
                settled[l] = true;
                period[l] = bad ? 0 : q[l];
                lastOfAll = std::max(lastOfAll, last[l]);
                --open;
            }
        }
    }
    if (stopEarly)
        return;
    // The passes that remain after every verdict is known change no verdict;
    // they are made, as classifyOrbit makes them, and kept from being dropped
    // as dead code.
    for (; k <= lastOfAll; ++k)
        step<AAbove4>(s, av);
    for (int i = 0; i < kLanes / 2; ++i)
        asm volatile("" : "+x"(s.v[i]));
}

} // namespace

// After the transient, iterate k of a lane (iterate 0 its first value) is what
// classifyOrbit holds in window[k] during the search, and in window[k mod q]
// during the verification: the passes only carry the same orbit on. So one
// stepping of all lanes serves both; each lane looks back q iterates in a
// ring of the last 128 (q is at most 70).
void classifyLanes(double a, const double (&xs)[kLanes], std::int16_t transientSteps, int (&period)[kLanes],
                   bool stopEarly)
{
    Lanes s;
    for (int i = 0; i < kLanes / 2; ++i)
        s.v[i] = _mm_loadu_pd(xs + 2 * i);
    const __m128d av = _mm_set1_pd(a);
    if (a > 4.0) {
        transient<true>(s, av, transientSteps);
        tail<true>(s, av, period, stopEarly);
    } else {
        transient<false>(s, av, transientSteps);
        tail<false>(s, av, period, stopEarly);
    }
}

int drawBasins(Canvas &c, const core::Viewport &vp, double a, std::int16_t transientSteps,
               const Color (&colors)[core::kMaxPeriod + 1], StripWrite write, bool stopEarly)
{
    const int columns = vp.width - 1;
    if (columns <= 0)
        return -1;
    const int h = vp.height;

    // Rows h - 15 .. h - 1 that lie on the canvas, and the columns that do.
    // Prototype only: the library would get a fill call on Canvas instead.
    QImage &img = const_cast<QImage &>(c.image());
    QRgb *rows[15];
    int nRows = 0;
    if (write == StripWrite::RowPointers)
        for (int j = 1; j <= 15; ++j)
            if (h - j >= 0 && h - j < c.height())
                rows[nRows++] = reinterpret_cast<QRgb *>(img.scanLine(h - j));
    const int drawable = std::min(columns, c.width());

    int period = -1;
    for (int i0 = 0; i0 < columns; i0 += kLanes) {
        const int m = std::min(kLanes, columns - i0);
        double xs[kLanes];
        for (int l = 0; l < kLanes; ++l)
            xs[l] = vp.worldX(i0 + std::min(l, m - 1)); // spare lanes repeat the last column
        int ps[kLanes];
        classifyLanes(a, xs, transientSteps, ps, stopEarly);
        for (int l = 0; l < m; ++l) {
            const int i = i0 + l;
            const Color col = colors[ps[l]];
            if (write == StripWrite::SetPixel) {
                for (int j = 1; j <= 15; ++j)
                    c.setPixel(i, h - j, col);
            } else if (i < drawable) {
                const QRgb px = 0xff000000u | ((col & 0xffu) << 16) | (col & 0xff00u) | ((col >> 16) & 0xffu);
                for (int r = 0; r < nRows; ++r)
                    rows[r][i] = px;
            }
        }
        period = ps[m - 1];
    }
    return period;
}

int drawBasinsScalar(Canvas &c, const core::Viewport &vp, double a, std::int16_t transientSteps,
                     const Color (&colors)[core::kMaxPeriod + 1])
{
    int period = -1;
    const int h = vp.height;
    for (int i = 0; i <= vp.width - 2; ++i) {
        period = floors::classify(a, vp.worldX(i), transientSteps);
        const Color col = colors[period];
        for (int j = 1; j <= 15; ++j)
            c.setPixel(i, h - j, col);
    }
    return period;
}

} // namespace proto
