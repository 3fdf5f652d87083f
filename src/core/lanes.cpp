#include "core/lanes.h"

#include "core/classify.h"
#include "core/extended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace core {

namespace {

// The kernels' vector test compares double differences with the doubles
// either side of the tolerance (see core/extended.h); only a difference
// between them needs withinTolerance's or beyondTolerance's exact test.
constexpr double kBelowTolerance = tolerance::kBelow;
constexpr double kAboveTolerance = tolerance::kAbove;
static_assert(std::bit_cast<std::uint64_t>(kAboveTolerance) - std::bit_cast<std::uint64_t>(kBelowTolerance) == 1);

} // namespace

// The kernel for the processor the program is built for, in its own
// registers.
namespace base {
namespace {
#if defined(__AVX__)
#define TAVRON_LANE_BYTES 32
#else
#define TAVRON_LANE_BYTES 16
#endif
#include "core/lanes_kernel.inc"
} // namespace
} // namespace base

// The same kernel with one double a register: what a processor without a
// vector unit runs, compiled lane by lane. Chosen only by tests, which hold
// it to the same answers.
namespace scalar {
namespace {
#define TAVRON_LANE_BYTES 8
#include "core/lanes_kernel.inc"
} // namespace
} // namespace scalar

// On x86-64, the same kernel once more for processors with AVX2, chosen at
// start. Only the functions of this kernel get AVX2; FMA is never enabled,
// so no multiply-add can be fused in them.
#if defined(__x86_64__)
#define TAVRON_LANES_AVX2 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#if defined(__FMA__)
#error "the lane kernels must not enable fused multiply-add"
#endif
namespace avx2 {
namespace {
#define TAVRON_LANE_BYTES 32
#include "core/lanes_kernel.inc"
} // namespace
} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

namespace {

struct Kernels {
    void (*classify)(double, const double *, int, std::int16_t, std::int8_t *);
    void (*skip)(SweepLanes &, int);
    void (*plot)(SweepLanes &, int, const SweepRowsOf &, std::uint8_t *);
};
constexpr Kernels kBase{base::classifyMany, base::sweepSkip, base::sweepPlot};
constexpr Kernels kScalar{scalar::classifyMany, scalar::sweepSkip, scalar::sweepPlot};
#if defined(TAVRON_LANES_AVX2)
constexpr Kernels kAvx2{avx2::classifyMany, avx2::sweepSkip, avx2::sweepPlot};

bool hasAvx2()
{
    // Also checks that the system saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
bool hasAvx2() { return false; }
#endif

LaneKernel widest() { return hasAvx2() ? LaneKernel::Avx2 : LaneKernel::Base; }

// Chosen once at start; zero (the build's own) until then.
LaneKernel g_kernel = widest();

const Kernels &kernels()
{
    if (g_kernel == LaneKernel::Scalar)
        return kScalar;
#if defined(TAVRON_LANES_AVX2)
    if (g_kernel == LaneKernel::Avx2)
        return kAvx2;
#endif
    return kBase;
}

} // namespace

#if defined(__x86_64__)
namespace {
// vzeroupper is AVX's, so any processor with AVX has the wide registers
// whose halves it clears.
[[gnu::target("avx")]] void vzeroupper() { __builtin_ia32_vzeroupper(); }
bool hasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
} // namespace
#endif

void clearUpperHalves()
{
#if defined(__x86_64__)
    static const bool wide = hasAvx();
    if (wide)
        vzeroupper();
#endif
}

bool laneKernelSupported(LaneKernel k) { return k != LaneKernel::Avx2 || hasAvx2(); }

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
