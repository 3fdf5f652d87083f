#include "core/extended.h"

#include <limits>
#include <utility>

namespace core {

namespace {

using Wide = unsigned __int128;

int bitLength(Wide w)
{
    const auto hi = static_cast<std::uint64_t>(w >> 64);
    if (hi != 0)
        return 128 - std::countl_zero(hi);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(w));
}

} // namespace

Extended Extended::nan()
{
    Extended r;
    r.kind_ = Kind::NaN;
    return r;
}

Extended::Extended(double v)
{
    if (std::isnan(v)) {
        kind_ = Kind::NaN;
        return;
    }
    neg_ = std::signbit(v);
    if (std::isinf(v)) {
        kind_ = Kind::Infinite;
        return;
    }
    if (v == 0.0)
        return;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mant = bits & ((std::uint64_t(1) << 52) - 1);
    int exp;
    if (biased == 0) {
        exp = -1074; // subnormal: mant * 2^-1074
    } else {
        mant |= std::uint64_t(1) << 52;
        exp = biased - 1075;
    }
    const int shift = std::countl_zero(mant);
    kind_ = Kind::Finite;
    sig_ = mant << shift;
    exp_ = exp - shift;
}

Extended::Extended(int v)
{
    if (v == 0)
        return;
    neg_ = v < 0;
    const std::uint64_t mag = neg_ ? std::uint64_t(0) - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                                   : static_cast<std::uint64_t>(v);
    const int shift = std::countl_zero(mag);
    kind_ = Kind::Finite;
    sig_ = mag << shift;
    exp_ = -shift;
}

// wide * 2^exp, plus something below its last bit when sticky (then wide has
// more than 64 bits), rounded to 64 bits, halves to even.
Extended Extended::rounded(bool neg, int exp, Wide wide, bool sticky)
{
    Extended r;
    r.neg_ = neg;
    if (wide == 0)
        return r; // an exact zero; the caller gives it its sign
    r.kind_ = Kind::Finite;
    const int n = bitLength(wide);
    if (n <= 64) {
        r.sig_ = static_cast<std::uint64_t>(wide) << (64 - n);
        r.exp_ = exp - (64 - n);
        return r;
    }
    const int shift = n - 64;
    auto keep = static_cast<std::uint64_t>(wide >> shift);
    const Wide rest = wide & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    const bool up = rest > half || (rest == half && (sticky || (keep & 1) != 0));
    int e = exp + shift;
    if (up) {
        ++keep;
        if (keep == 0) { // carried out of 64 bits
            keep = std::uint64_t(1) << 63;
            ++e;
        }
    }
    r.sig_ = keep;
    r.exp_ = e;
    return r;
}

// |a| + |b| or |a| - |b| with a's sign, for finite nonzero a and b.
Extended addMagnitudes(Extended a, Extended b, bool subtract)
{
    // Keep a the larger in magnitude.
    const bool swap = b.exp_ > a.exp_ || (b.exp_ == a.exp_ && b.sig_ > a.sig_);
    if (swap)
        std::swap(a, b); // the sum has the sign of the larger
    // 62 guard bits below a's significand; b shifted into them, what falls
    // off kept as a sticky bit. A difference then still has at least 125 bits
    // whenever anything fell off.
    constexpr int kGuard = 62;
    const Wide wa = Wide(a.sig_) << kGuard;
    const int d = a.exp_ - b.exp_;
    Wide wb = 0;
    bool sticky = false;
    if (d < 128) {
        const Wide full = Wide(b.sig_) << kGuard;
        wb = full >> d;
        sticky = d > 0 && (full & ((Wide(1) << d) - 1)) != 0;
    } else {
        sticky = true;
    }
    const int exp = a.exp_ - kGuard;
    if (!subtract)
        return Extended::rounded(a.neg_, exp, wa + wb, sticky);
    // a - (wb + f), 0 < f < 1 when sticky: (wa - wb - 1) + (1 - f).
    Wide diff = wa - wb;
    if (sticky)
        --diff;
    Extended r = Extended::rounded(a.neg_, exp, diff, sticky);
    if (diff == 0 && !sticky)
        r.neg_ = false; // x - x is +0 when rounding to nearest
    return r;
}

Extended operator+(Extended a, Extended b)
{
    using K = Extended::Kind;
    if (a.kind_ == K::NaN || b.kind_ == K::NaN)
        return Extended::nan();
    if (a.kind_ == K::Infinite || b.kind_ == K::Infinite) {
        if (a.kind_ == K::Infinite && b.kind_ == K::Infinite && a.neg_ != b.neg_)
            return Extended::nan();
        return a.kind_ == K::Infinite ? a : b;
    }
    if (a.kind_ == K::Zero) {
        if (b.kind_ == K::Zero)
            b.neg_ = a.neg_ && b.neg_; // -0 only from -0 + -0
        return b;
    }
    if (b.kind_ == K::Zero)
        return a;
    return addMagnitudes(a, b, a.neg_ != b.neg_);
}

Extended operator-(Extended a, Extended b) { return a + (-b); }

Extended operator*(Extended a, Extended b)
{
    using K = Extended::Kind;
    const bool neg = a.neg_ != b.neg_;
    if (a.kind_ == K::NaN || b.kind_ == K::NaN)
        return Extended::nan();
    if (a.kind_ == K::Infinite || b.kind_ == K::Infinite) {
        if (a.kind_ == K::Zero || b.kind_ == K::Zero)
            return Extended::nan();
        Extended r;
        r.kind_ = K::Infinite;
        r.neg_ = neg;
        return r;
    }
    if (a.kind_ == K::Zero || b.kind_ == K::Zero) {
        Extended r;
        r.neg_ = neg;
        return r;
    }
    return Extended::rounded(neg, a.exp_ + b.exp_, Wide(a.sig_) * b.sig_, false);
}

Extended operator/(Extended a, Extended b)
{
    using K = Extended::Kind;
    const bool neg = a.neg_ != b.neg_;
    if (a.kind_ == K::NaN || b.kind_ == K::NaN)
        return Extended::nan();
    if (a.kind_ == K::Infinite) {
        if (b.kind_ == K::Infinite)
            return Extended::nan();
        a.neg_ = neg;
        return a;
    }
    if (b.kind_ == K::Infinite || a.kind_ == K::Zero) {
        if (b.kind_ == K::Zero)
            return Extended::nan(); // 0 / 0
        Extended r;
        r.neg_ = neg;
        return r;
    }
    if (b.kind_ == K::Zero) {
        Extended r;
        r.kind_ = K::Infinite;
        r.neg_ = neg;
        return r;
    }
    // sig_a * 2^64 / sig_b: 64 or 65 bits of quotient, then one more from
    // the remainder, and the rest sticky.
    const Wide num = Wide(a.sig_) << 64;
    const Wide q = num / b.sig_;
    const Wide rem = num % b.sig_;
    const Wide twice = rem << 1;
    const bool guard = twice >= b.sig_;
    const bool sticky = (guard ? twice - b.sig_ : twice) != 0;
    return Extended::rounded(neg, a.exp_ - b.exp_ - 65, (q << 1) | (guard ? 1 : 0), sticky);
}

std::partial_ordering operator<=>(Extended a, Extended b)
{
    using K = Extended::Kind;
    if (a.kind_ == K::NaN || b.kind_ == K::NaN)
        return std::partial_ordering::unordered;
    // -1, 0 or 1 times a magnitude class: zero, finite, infinite.
    const auto rank = [](const Extended &v) { return v.kind_ == K::Zero ? 0 : v.kind_ == K::Finite ? 1 : 2; };
    const int sa = a.kind_ == K::Zero ? 0 : a.neg_ ? -1 : 1;
    const int sb = b.kind_ == K::Zero ? 0 : b.neg_ ? -1 : 1;
    if (sa != sb)
        return sa <=> sb;
    if (sa == 0)
        return std::partial_ordering::equivalent;
    // Same sign: compare magnitudes, then turn for negatives.
    std::strong_ordering m = rank(a) <=> rank(b);
    if (m == 0 && a.kind_ == K::Finite)
        m = a.exp_ != b.exp_ ? a.exp_ <=> b.exp_ : a.sig_ <=> b.sig_;
    return sa > 0 ? std::partial_ordering(m) : std::partial_ordering(0 <=> m);
}

double Extended::keptAsDouble() const
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (kind_) {
    case Kind::NaN:
        return std::numeric_limits<double>::quiet_NaN();
    case Kind::Infinite:
        return neg_ ? -kInf : kInf;
    case Kind::Zero:
        return neg_ ? -0.0 : 0.0;
    case Kind::Finite:
        break;
    }
    // The value is sig_ * 2^exp_, its leading bit at 2^(exp_ + 63). Beyond
    // the largest double, (2^53 - 1) * 2^971, it is an infinity.
    const int lead = exp_ + 63;
    if (lead > 1023 || (lead == 1023 && (sig_ >> 11) == (std::uint64_t(1) << 53) - 1 && (sig_ & 0x7ff) != 0))
        return neg_ ? -kInf : kInf;
    // The last bit a double keeps: 52 below the leading one, or 2^-1074.
    const int last = lead - 52 > -1074 ? lead - 52 : -1074;
    const int shift = last - exp_; // at least 11
    std::uint64_t keep;
    bool up;
    if (shift >= 64) {
        keep = 0;
        // Only a value of at least half of 2^-1074 can round up to it.
        up = shift == 64 && (sig_ > (std::uint64_t(1) << 63));
    } else {
        keep = sig_ >> shift;
        const std::uint64_t rest = sig_ & ((std::uint64_t(1) << shift) - 1);
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        up = rest > half || (rest == half && (keep & 1) != 0);
    }
    if (up)
        ++keep;
    const double mag = std::ldexp(static_cast<double>(keep), last);
    return neg_ ? -mag : mag;
}

} // namespace core
