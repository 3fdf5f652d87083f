// The few steps that the program takes in the x87's 80-bit extended format
// (64-bit significand), computed from doubles with double and integer
// arithmetic only, so that every processor gives the x87's answers: on arm64
// `long double` is a 128-bit format, elsewhere it may be a plain double.
//
// x86-64 uses this code too, not its own x87: then one code path is the one
// every test runs, the x87 serves only as the tests' reference, and the
// tolerance test is cheaper than loading both operands onto the x87 stack.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>

namespace core {

// ---- The cycle tolerance ----

// The tolerance is the 80-bit value nearest to 0.001: significand
// 0x83126E978D4FDF3B (odd) times 2^-73, a little below the double 0.001.
inline constexpr std::uint64_t kToleranceSignificand = 0x83126E978D4FDF3BULL;
inline constexpr int kToleranceExponent = -73;

namespace tolerance {

// The doubles either side of the tolerance: 0.001 just above, the double
// before it just below. The difference of two doubles rounded to 53 bits and
// the same rounded to 64 bits lie on the same side of any double, so a double
// difference below kBelow is below the tolerance in 80 bits too, one above
// kAbove above it, and only the two doubles between need the exact test.
inline constexpr double kAbove = 0.001;
inline constexpr double kBelow = std::bit_cast<double>(std::bit_cast<std::uint64_t>(0.001) - 1);

// The x87 rounds the exact difference x to 64 bits, halves to the even
// significand. The tolerance's significand is odd, so both neighbours are
// even: |x| rounds below the tolerance when |x| <= its lower midpoint, above
// when |x| >= its upper one. Each midpoint as a sum of two doubles (exactly):
// the tolerance -+ 2^-74.
inline constexpr double kMidHigh = 0x1.0624dd2f1a9fcp-10; // both midpoints' leading part (= 0.001)
inline constexpr double kLowerMidTail = -0x1.8bp-66;
inline constexpr double kUpperMidTail = -0x1.89p-66;

// The sign (-1, 0, 1) of (d + t) - (kMidHigh + tail), exactly, for d one of
// kBelow and kAbove and |t| <= 2^-63 (half a unit of d's last place): d and
// kMidHigh lie within a few units of each other in one binade, so d - kMidHigh
// is exact, a multiple of 2^-62; t - tail (both at most 2^-63) is split
// error-free into u + e, and u, finer than 2^-62, decides unless d - kMidHigh
// + u is 0, when e does.
inline int againstMidpoint(double d, double t, double tail)
{
    const double gap = d - kMidHigh;
    const double u = t - tail;
    const double bv = u - t;
    const double e = (t - (u - bv)) + (-tail - bv);
    const double s = gap + u;
    if (s != 0.0)
        return s > 0.0 ? 1 : -1;
    return e > 0.0 ? 1 : e < 0.0 ? -1 : 0;
}

// |a - b| as the exact difference's magnitude d + t, d = |fl(a - b)|: the
// error of the double subtraction found error-free (TwoSum), its sign turned
// with the difference's.
inline double tailOf(double a, double b, double s)
{
    const double c = -b;
    const double bv = s - a;
    const double t = (a - (s - bv)) + (c - bv);
    return s < 0.0 ? -t : t;
}

} // namespace tolerance

// |a - b| < tolerance, as the x87 computes it from the two doubles: the
// difference rounded to 64 bits, then compared. NaN anywhere gives false.
inline bool withinTolerance(double a, double b)
{
    const double s = a - b;
    const double d = std::fabs(s);
    if (d < tolerance::kBelow)
        return true;
    if (!(d <= tolerance::kAbove))
        return false;
    const double t = tolerance::tailOf(a, b, s);
    return tolerance::againstMidpoint(d, t, tolerance::kLowerMidTail) <= 0;
}

// |a - b| > tolerance, in the same way. NaN anywhere gives false; an infinite
// difference is beyond it.
inline bool beyondTolerance(double a, double b)
{
    const double s = a - b;
    const double d = std::fabs(s);
    if (d > tolerance::kAbove)
        return true;
    if (!(d >= tolerance::kBelow))
        return false;
    const double t = tolerance::tailOf(a, b, s);
    return tolerance::againstMidpoint(d, t, tolerance::kUpperMidTail) >= 0;
}

// ---- 80-bit arithmetic ----

// A real of the 80-bit format: its operations round to a 64-bit significand,
// halves to even, as the x87 does in its default mode. The exponent has no
// bounds of its own: the sums, products and quotients of doubles and ints
// that the program forms stay far inside the x87's range, so neither
// overflows or underflows there.
class Extended {
public:
    Extended() = default;
    explicit Extended(double v);
    explicit Extended(int v);

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend Extended operator-(Extended a)
    {
        a.neg_ = !a.neg_;
        return a;
    }
    friend Extended abs(Extended a)
    {
        a.neg_ = false;
        return a;
    }
    // Exact; NaN is unordered, and the two zeros are equal.
    friend std::partial_ordering operator<=>(Extended a, Extended b);
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    // Kept as a double, as keptAsDouble keeps a long double: beyond the
    // double range an infinity, otherwise rounded to the nearest double
    // (halves to even), subnormals included.
    double keptAsDouble() const;

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };
    Kind kind_ = Kind::Zero;
    bool neg_ = false;
    int exp_ = 0;            // value = sig_ * 2^exp_
    std::uint64_t sig_ = 0;  // top bit set when finite

    static Extended nan();
    static Extended rounded(bool neg, int exp, unsigned __int128 wide, bool sticky);
    friend Extended addMagnitudes(Extended a, Extended b, bool subtract);
};

} // namespace core
