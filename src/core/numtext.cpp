#include "core/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace numtext {

namespace {

// Only the space is a blank: a tab, like every other control character, is a
// character the grammar does not allow.
bool isBlank(char c) { return c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- reading

// Both number forms open with optional blanks and an optional sign; returns
// the index of what follows.
std::size_t skipBlanksAndSign(std::string_view s, bool &negative)
{
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    return i;
}

// Parses the real grammar; false on any text outside it or out of range.
bool parseReal(std::string_view s, double &out)
{
    const std::size_t n = s.size();
    bool negative = false;
    std::size_t i = skipBlanksAndSign(s, negative);

    // Significant digits with leading zeros dropped; the value is
    // digits × 10^scale.
    std::string digits;
    std::int64_t scale = 0;
    bool mantissaSeen = false;

    while (i < n && isDigit(s[i])) {
        if (!digits.empty() || s[i] != '0')
            digits.push_back(s[i]);
        mantissaSeen = true;
        ++i;
    }
    if (i < n && s[i] == ',') {
        mantissaSeen = true;
        ++i;
        while (i < n && isDigit(s[i])) {
            if (!digits.empty() || s[i] != '0')
                digits.push_back(s[i]);
            --scale;
            ++i;
        }
    }
    if (!mantissaSeen)
        return false;

    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        if (i >= n || !isDigit(s[i]))
            return false;
        // Saturate: anything past a billion is out of range either way, and
        // the text may hold any number of exponent digits.
        constexpr std::int64_t kCap = 1'000'000'000;
        std::int64_t e = 0;
        while (i < n && isDigit(s[i])) {
            e = std::min<std::int64_t>(kCap, e * 10 + (s[i] - '0'));
            ++i;
        }
        scale += expNegative ? -e : e;
    }

    while (i < n && isBlank(s[i]))
        ++i;
    if (i != n)
        return false;

    if (digits.empty()) {
        out = negative ? -0.0 : 0.0;
        return true;
    }

    // Trailing zeros carry no information; moving them into the scale keeps
    // the copy handed to from_chars short.
    std::size_t last = digits.find_last_not_of('0');
    scale += static_cast<std::int64_t>(digits.size() - 1 - last);
    digits.resize(last + 1);

    // The value lies in [10^(top-1), 10^top).
    const std::int64_t top = scale + static_cast<std::int64_t>(digits.size());
    if (top > 310)
        return false;
    if (top < -330) {
        out = negative ? -0.0 : 0.0;
        return true;
    }

    digits.push_back('e');
    digits += std::to_string(scale);
    double v = 0.0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::scientific);
    if (r.ec == std::errc::result_out_of_range) {
        if (top > 0)
            return false; // overflow to infinity
        v = 0.0;          // below the smallest subnormal
    } else if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
        return false;
    }
    if (std::isinf(v))
        return false;
    out = negative ? -v : v;
    return true;
}

bool parseInt(std::string_view s, std::int32_t &out)
{
    const std::size_t n = s.size();
    bool negative = false;
    std::size_t i = skipBlanksAndSign(s, negative);
    if (i >= n)
        return false;
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        if (!isDigit(s[i]))
            return false;
        v = v * 10 + (s[i] - '0');
        if (v > limit)
            return false;
    }
    out = static_cast<std::int32_t>(negative ? -v : v);
    return true;
}

std::string quoted(std::string_view text, const char *tail)
{
    std::string m;
    m.reserve(text.size() + 40);
    m.push_back('\'');
    m.append(text);
    m.push_back('\'');
    m.append(tail);
    return m;
}

// ---------------------------------------------------------------- writing

// A double's exact expansion never has more than 767 significant digits.
constexpr int kMaxDigits = 767;

// Positive finite value as 0.d1d2… × 10^exp; digits has no trailing zeros,
// and is empty for zero.
struct Decimal {
    std::string digits;
    int exp = 0;
};

// The exact decimal expansion of a > 0: first digit, then further digits.
// to_chars is exact at any precision and, unlike printf, ignores the C
// locale's decimal point. With this many digits it has nothing left to round.
// Only the first keep + 1 digits are kept: rounding to at most `keep` digits
// looks no further, and a short string stays in place, off the heap (the
// coordinate read-out writes two numbers at every mouse move).
Decimal exactExpansion(double a, int keep)
{
    std::array<char, kMaxDigits + 16> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific, kMaxDigits);
    std::string_view t(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    const std::size_t ePos = t.find('e');
    const std::size_t room = static_cast<std::size_t>(std::max(keep, 0)) + 1;
    Decimal d;
    d.digits.reserve(std::min(ePos, room));
    for (std::size_t i = 0; i < ePos && d.digits.size() < room; ++i)
        if (t[i] != '.')
            d.digits.push_back(t[i]);
    int e10 = 0;
    std::string_view ex = t.substr(ePos + 1);
    if (!ex.empty() && ex.front() == '+')
        ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), e10);
    d.exp = e10 + 1;
    return d;
}

// Keeps `keep` leading digits (keep may be 0), rounding the exact remainder
// half away from zero; the result may be zero.
Decimal roundTo(const Decimal &x, int keep)
{
    Decimal r;
    r.exp = x.exp;
    if (keep < 0)
        return Decimal{}; // below half a unit of the kept position
    const std::size_t k = static_cast<std::size_t>(keep);
    r.digits = x.digits.substr(0, std::min(k, x.digits.size()));
    const bool up = k < x.digits.size() && x.digits[k] >= '5';
    if (up) {
        std::size_t i = r.digits.size();
        while (i > 0 && r.digits[i - 1] == '9') {
            r.digits.pop_back();
            --i;
        }
        if (i == 0) {
            r.digits.assign(1, '1');
            ++r.exp;
        } else {
            ++r.digits[i - 1];
        }
    }
    const std::size_t last = r.digits.find_last_not_of('0');
    if (last == std::string::npos)
        return Decimal{};
    r.digits.resize(last + 1);
    return r;
}

const char *nonFinite(double v)
{
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

int clampPrecision(int p) { return std::clamp(p, 1, kMaxDigits); }

std::string writeGeneral(bool negative, const Decimal &d, int p)
{
    if (d.digits.empty())
        return "0";
    std::string s;
    if (negative)
        s.push_back('-');
    const int len = static_cast<int>(d.digits.size());
    const int e = d.exp;
    if (e >= -3 && e <= p) {
        if (e <= 0) {
            s += "0,";
            s.append(static_cast<std::size_t>(-e), '0');
            s += d.digits;
        } else if (len <= e) {
            s += d.digits;
            s.append(static_cast<std::size_t>(e - len), '0');
        } else {
            s.append(d.digits, 0, static_cast<std::size_t>(e));
            s.push_back(',');
            s.append(d.digits, static_cast<std::size_t>(e));
        }
    } else {
        s.push_back(d.digits[0]);
        if (len > 1) {
            s.push_back(',');
            s.append(d.digits, 1);
        }
        s.push_back('E');
        s += std::to_string(e - 1);
    }
    return s;
}

} // namespace

bool tryToReal(std::string_view text, double &out)
{
    double v;
    if (!parseReal(text, v))
        return false;
    out = v;
    return true;
}

bool tryToInt(std::string_view text, std::int32_t &out)
{
    std::int32_t v;
    if (!parseInt(text, v))
        return false;
    out = v;
    return true;
}

double toReal(std::string_view text)
{
    double v;
    if (!parseReal(text, v))
        throw ConvertError(quoted(text, " is not a valid floating point value"));
    return v;
}

std::int32_t toInt(std::string_view text)
{
    std::int32_t v;
    if (!parseInt(text, v))
        throw ConvertError(quoted(text, " is not a valid integer value"));
    return v;
}

std::string general(double v, int precision)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    if (v == 0)
        return "0";
    const int p = clampPrecision(precision);
    return writeGeneral(std::signbit(v), roundTo(exactExpansion(std::fabs(v), p), p), p);
}

std::string plain(double v) { return general(v, 15); }

std::string fixed(double v, int precision, int decimals)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    const int p = clampPrecision(precision);
    // The smallest subnormal ends at the 1074th decimal.
    const int dec = std::clamp(decimals, 0, 1100);

    Decimal d;
    if (v != 0) {
        const Decimal x = exactExpansion(std::fabs(v), p);
        d = roundTo(x, std::min(p, x.exp + dec));
        if (d.exp > p && !d.digits.empty())
            return general(v, p);
    }

    std::string s;
    if (!d.digits.empty() && std::signbit(v))
        s.push_back('-');
    const int len = static_cast<int>(d.digits.size());
    if (d.digits.empty() || d.exp <= 0) {
        s.push_back('0');
    } else {
        s.append(d.digits, 0, static_cast<std::size_t>(std::min(len, d.exp)));
        if (len < d.exp)
            s.append(static_cast<std::size_t>(d.exp - len), '0');
    }
    if (dec > 0) {
        s.push_back(',');
        for (int i = 0; i < dec; ++i) {
            const int idx = d.exp + i;
            s.push_back(!d.digits.empty() && idx >= 0 && idx < len ? d.digits[static_cast<std::size_t>(idx)] : '0');
        }
    }
    return s;
}

std::string integer(std::int64_t v)
{
    std::array<char, 24> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

std::int32_t roundToInt32(double v)
{
    const double r = std::nearbyint(v);
    if (!(r > -2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

std::string raisedBound(double lower)
{
    double v;
    std::string t = plain(lower + 1);
    if (tryToReal(t, v) && v > lower)
        return t;
    // Ten units of the lower bound's 15th significant digit: its decimal
    // exponent from the value, as log10 rounds up just below a power of ten.
    const double mag = std::fabs(lower);
    int e = static_cast<int>(std::floor(std::log10(mag)));
    if (std::pow(10.0, e) > mag)
        --e;
    else if (std::pow(10.0, e + 1) <= mag)
        ++e;
    t = plain(lower + std::pow(10.0, e - 13));
    if (tryToReal(t, v) && v > lower)
        return t;
    return {};
}

} // namespace numtext
