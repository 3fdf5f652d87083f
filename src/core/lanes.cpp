#include "core/lanes.h"

#include "core/classify.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <immintrin.h>

namespace core {

namespace {

// The doubles either side of the 80-bit tolerance. A double difference d of
// two doubles is the exact difference rounded to 53 bits, the extended one the
// same rounded to 64 bits, and rounding keeps order: d < kBelowTolerance
// means the exact difference, and so the extended one, is below the tolerance
// too; d > kAboveTolerance means both are above. Only a d between the two,
// these bounds included, needs the extended comparison.
constexpr std::uint64_t kToleranceBits = std::bit_cast<std::uint64_t>(0.001);
constexpr bool kDoubleAbove = static_cast<long double>(0.001) > kCycleTolerance;
constexpr double kBelowTolerance = kDoubleAbove ? std::bit_cast<double>(kToleranceBits - 1) : 0.001;
constexpr double kAboveTolerance = kDoubleAbove ? 0.001 : std::bit_cast<double>(kToleranceBits + 1);
static_assert(kBelowTolerance < kCycleTolerance && kAboveTolerance > kCycleTolerance);
static_assert(std::bit_cast<std::uint64_t>(kAboveTolerance) - std::bit_cast<std::uint64_t>(kBelowTolerance) == 1);

// classifyOrbit's two comparisons, in extended precision.
inline bool withinTolerance(double v, double ref)
{
    return std::fabs(static_cast<long double>(v) - static_cast<long double>(ref)) < kCycleTolerance;
}
inline bool beyondTolerance(double v, double ref)
{
    return std::fabs(static_cast<long double>(v) - ref) > kCycleTolerance;
}

} // namespace

namespace sse2 {
namespace {
using V = __m128d;
using M = decltype(V{} < V{});
constexpr int W = 2;
constexpr int kVecs = 8;

[[gnu::always_inline]] inline V absOf(V x) { return _mm_andnot_pd(_mm_set1_pd(-0.0), x); }
[[gnu::always_inline]] inline unsigned maskBits(M m) { return unsigned(_mm_movemask_pd((V)m)); }
[[gnu::always_inline]] inline V loadAt(const double *p) { return _mm_load_pd(p); }
[[gnu::always_inline]] inline void storeAt(double *p, V x) { _mm_store_pd(p, x); }
[[gnu::always_inline]] inline V gatherAt(const double *row, const std::int32_t *back)
{
    return _mm_loadh_pd(_mm_load_sd(row + back[0]), row + back[1]);
}
using I = __m128i; // the rows of one register, in its low lanes
// toPixel in every lane: clamped to 16 bits in maxsd/minsd's operand order
// (a NaN passes through both) and rounded in the current mode; NaN gives
// kNoPixel.
[[gnu::always_inline]] inline I rowsIn(V v)
{
    // Two rows, repeated in the upper half so that minima and maxima see only them.
    const I r = _mm_cvtpd_epi32(_mm_min_pd(_mm_set1_pd(32767.0), _mm_max_pd(_mm_set1_pd(-32768.0), v)));
    return _mm_shuffle_epi32(r, _MM_SHUFFLE(1, 0, 1, 0));
}
[[gnu::always_inline]] inline I select(I m, I a, I b)
{
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}
[[gnu::always_inline]] inline I minOf(I a, I b) { return select(_mm_cmplt_epi32(a, b), a, b); }
[[gnu::always_inline]] inline I maxOf(I a, I b) { return select(_mm_cmpgt_epi32(a, b), a, b); }
[[gnu::always_inline]] inline void storeRows(std::int32_t *out, I r)
{
    _mm_storel_epi64(reinterpret_cast<I *>(out), r);
}
// A row outside 0 .. height - 1 becomes height (`off`).
[[gnu::always_inline]] inline I clampRow(I row, I off)
{
    const I out = _mm_or_si128(_mm_cmplt_epi32(row, _mm_setzero_si128()),
                               _mm_cmplt_epi32(_mm_sub_epi32(off, _mm_set1_epi32(1)), row));
    return select(out, off, row);
}
#include "core/lanes_kernel.inc"
} // namespace
} // namespace sse2

// AVX2 without FMA: no multiply-add can be fused in these functions.
#pragma GCC push_options
#pragma GCC target("avx2")
#if defined(__FMA__)
#error "the lane kernels must not enable fused multiply-add"
#endif
namespace avx2 {
namespace {
using V = __m256d;
using M = decltype(V{} < V{});
constexpr int W = 4;
constexpr int kVecs = 8;

[[gnu::always_inline]] inline V absOf(V x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
[[gnu::always_inline]] inline unsigned maskBits(M m) { return unsigned(_mm256_movemask_pd((V)m)); }
[[gnu::always_inline]] inline V loadAt(const double *p) { return _mm256_load_pd(p); }
[[gnu::always_inline]] inline void storeAt(double *p, V x) { _mm256_store_pd(p, x); }
[[gnu::always_inline]] inline V gatherAt(const double *row, const std::int32_t *back)
{
    const __m128i at = _mm_load_si128(reinterpret_cast<const __m128i *>(back));
    const V all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), row, at, all, 8);
}
using I = __m128i; // the four rows of one register
[[gnu::always_inline]] inline I rowsIn(V v)
{
    return _mm256_cvtpd_epi32(_mm256_min_pd(_mm256_set1_pd(32767.0), _mm256_max_pd(_mm256_set1_pd(-32768.0), v)));
}
[[gnu::always_inline]] inline I select(I m, I a, I b) { return _mm_blendv_epi8(b, a, m); }
[[gnu::always_inline]] inline I minOf(I a, I b) { return _mm_min_epi32(a, b); }
[[gnu::always_inline]] inline I maxOf(I a, I b) { return _mm_max_epi32(a, b); }
[[gnu::always_inline]] inline void storeRows(std::int32_t *out, I r)
{
    _mm_storeu_si128(reinterpret_cast<I *>(out), r);
}
// Negative rows are large unsigned ones: one unsigned minimum sends every row
// outside 0 .. height - 1 to height.
[[gnu::always_inline]] inline I clampRow(I row, I off) { return _mm_min_epu32(row, off); }
#include "core/lanes_kernel.inc"
} // namespace
} // namespace avx2
#pragma GCC pop_options

namespace {

struct Kernels {
    void (*classify)(double, const double *, int, std::int16_t, std::int8_t *);
    void (*skip)(SweepLanes &, int);
    void (*plot)(SweepLanes &, int, const SweepRowsOf &, std::uint8_t *);
};
constexpr Kernels kSse2{sse2::classifyMany, sse2::sweepSkip, sse2::sweepPlot};
constexpr Kernels kAvx2{avx2::classifyMany, avx2::sweepSkip, avx2::sweepPlot};

bool hasAvx2()
{
    // Also checks that the system saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

LaneKernel widest() { return hasAvx2() ? LaneKernel::Avx2 : LaneKernel::Sse2; }

// Chosen once at start; zero (SSE2, which every x86-64 has) until then.
LaneKernel g_kernel = widest();

const Kernels &kernels() { return g_kernel == LaneKernel::Avx2 ? kAvx2 : kSse2; }

} // namespace

bool laneKernelSupported(LaneKernel k) { return k == LaneKernel::Sse2 || hasAvx2(); }

LaneKernel laneKernel() { return g_kernel; }

bool setLaneKernel(LaneKernel k)
{
    if (!laneKernelSupported(k))
        return false;
    g_kernel = k;
    return true;
}

void classifyOrbits(double a, const double *xs, int n, std::int16_t transientSteps, std::int8_t *periods)
{
    if (n > 0)
        kernels().classify(a, xs, n, transientSteps, periods);
}

void sweepLanesSkip(SweepLanes &s, int n) { kernels().skip(s, n); }

void sweepLanesPlot(SweepLanes &s, int points, const SweepRowsOf &r, std::uint8_t *marks)
{
    kernels().plot(s, points, r, marks);
}

} // namespace core
