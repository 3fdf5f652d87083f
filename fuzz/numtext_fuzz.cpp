// Fuzz target for the number texts.
//
// Each input is read as a real and as an integer text; its first eight bytes
// are also taken as a double and as a 64-bit integer, and the following bytes
// choose format parameters. The checks:
// - reading never crashes, and the non-throwing forms agree with the throwing
//   ones, down to the error message;
// - a text is accepted exactly when an independent matcher of the grammar
//   accepts it and its value is within the range of a double;
// - the value read is the one strtod gives for the same digits, bit for bit;
// - every written text has the shape of its format (no '.', no '+', no minus
//   sign on a zero, no leading zeros in an exponent, the switch between plain
//   and scientific notation where it belongs), holds exactly the digits of
//   the value rounded as the format says (against printf's exact expansion),
//   and reads back within the format's precision.
//
// A violation aborts with the offending text on stderr, which libFuzzer
// reports as a crash with the input saved.

#include "core/numtext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char *what, std::string_view text, double v)
{
    // Long texts are cut: the saved input holds the whole of it.
    const int shown = static_cast<int>(std::min<std::size_t>(text.size(), 200));
    std::fprintf(stderr, "numtext_fuzz: %s\n  text: '%.*s' (%zu bytes)\n  value: %.17g (%a)\n", what, shown,
                 text.data(), text.size(), v, v);
    std::abort();
}

#define CHECK(cond, what, text, v)                                                                                     \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            fail(what, text, v);                                                                                       \
    } while (0)

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- grammar

// The space is the only blank; a tab is another character.
enum Class { Blank, Sign, Digit, Comma, Exp, Other, ClassCount };

Class classOf(char c)
{
    if (c == ' ')
        return Blank;
    if (c == '+' || c == '-')
        return Sign;
    if (isDigit(c))
        return Digit;
    if (c == ',')
        return Comma;
    if (c == 'E' || c == 'e')
        return Exp;
    return Other;
}

// A real as a table-driven automaton, deliberately unlike the reader's
// hand-written scan so that the two do not share a mistake.
enum RealState { RStart, RSign, RInt, RComma, RFrac, RE, RESign, RExp, RTail, RReject, RStateCount };

constexpr RealState kRealNext[RStateCount][ClassCount] = {
    //            Blank    Sign     Digit    Comma    Exp      Other
    /* RStart */ {RStart, RSign, RInt, RComma, RReject, RReject},
    /* RSign  */ {RReject, RReject, RInt, RComma, RReject, RReject},
    /* RInt   */ {RTail, RReject, RInt, RComma, RE, RReject},
    /* RComma */ {RTail, RReject, RFrac, RReject, RE, RReject},
    /* RFrac  */ {RTail, RReject, RFrac, RReject, RE, RReject},
    /* RE     */ {RReject, RESign, RExp, RReject, RReject, RReject},
    /* RESign */ {RReject, RReject, RExp, RReject, RReject, RReject},
    /* RExp   */ {RTail, RReject, RExp, RReject, RReject, RReject},
    /* RTail  */ {RTail, RReject, RReject, RReject, RReject, RReject},
    /* RReject*/ {RReject, RReject, RReject, RReject, RReject, RReject},
};

constexpr bool kRealAccepts[RStateCount] = {false, false, true, true, true, false, false, true, true, false};

struct RealParts {
    bool negative = false;
    std::string intDigits, fracDigits;
    bool expNegative = false;
    std::string expDigits;
};

bool matchReal(std::string_view s, RealParts &parts)
{
    RealState st = RStart;
    for (char c : s) {
        const RealState next = kRealNext[st][classOf(c)];
        if (next == RSign)
            parts.negative = c == '-';
        else if (next == RESign)
            parts.expNegative = c == '-';
        else if (next == RInt)
            parts.intDigits.push_back(c);
        else if (next == RFrac)
            parts.fracDigits.push_back(c);
        else if (next == RExp)
            parts.expDigits.push_back(c);
        st = next;
        if (st == RReject)
            return false;
    }
    return kRealAccepts[st];
}

enum IntState { IStart, ISign, IDigits, IReject, IStateCount };

constexpr IntState kIntNext[IStateCount][ClassCount] = {
    //            Blank    Sign     Digit    Comma    Exp      Other
    /* IStart */ {IStart, ISign, IDigits, IReject, IReject, IReject},
    /* ISign  */ {IReject, IReject, IDigits, IReject, IReject, IReject},
    /* IDigits*/ {IReject, IReject, IDigits, IReject, IReject, IReject},
    /* IReject*/ {IReject, IReject, IReject, IReject, IReject, IReject},
};

bool matchInt(std::string_view s, bool &negative, std::string &digits)
{
    IntState st = IStart;
    for (char c : s) {
        st = kIntNext[st][classOf(c)];
        if (st == ISign)
            negative = c == '-';
        else if (st == IDigits)
            digits.push_back(c);
        else if (st == IReject)
            return false;
    }
    return st == IDigits;
}

// ---------------------------------------------------------------- references

// strtod in the "C" locale, whatever the process locale: it is correctly
// rounded, takes any number of digits and saturates huge exponents.
double cStrtod(const std::string &s)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(s.c_str(), nullptr, c);
}

// The double a grammatical real stands for; false when it is beyond the range.
// The digits are rebuilt with a point and an explicit zero where a part is
// missing, as strtod wants a digit on one side of the point.
bool referenceReal(const RealParts &p, double &out)
{
    std::string t;
    t.reserve(p.intDigits.size() + p.fracDigits.size() + p.expDigits.size() + 8);
    if (p.negative)
        t.push_back('-');
    t += p.intDigits.empty() ? "0" : p.intDigits;
    t.push_back('.');
    t += p.fracDigits.empty() ? "0" : p.fracDigits;
    t.push_back('e');
    if (p.expNegative)
        t.push_back('-');
    t += p.expDigits.empty() ? "0" : p.expDigits;
    const double v = cStrtod(t);
    if (std::isinf(v))
        return false;
    out = v;
    return true;
}

bool referenceInt(bool negative, const std::string &digits, std::int32_t &out)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        out = 0;
        return true;
    }
    if (digits.size() - first > 10)
        return false;
    std::int64_t v = 0;
    for (std::size_t i = first; i < digits.size(); ++i)
        v = v * 10 + (digits[i] - '0');
    if (negative)
        v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// ---------------------------------------------------------------- reading

bool checkReadReal(std::string_view text, double &value)
{
    double viaTry = 0;
    const bool okTry = numtext::tryToReal(text, viaTry);

    double viaThrow = 0;
    bool okThrow = false;
    try {
        viaThrow = numtext::toReal(text);
        okThrow = true;
    } catch (const numtext::ConvertError &e) {
        // strcmp stops at an embedded NUL on both sides alike.
        const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
        CHECK(std::strcmp(e.what(), expected.c_str()) == 0, "toReal: wrong message", text, 0.0);
    }
    CHECK(okTry == okThrow, "tryToReal and toReal disagree", text, viaTry);
    if (okTry)
        CHECK(sameBits(viaTry, viaThrow), "tryToReal and toReal read different values", text, viaTry);

    RealParts parts;
    if (!matchReal(text, parts)) {
        CHECK(!okTry, "real accepted outside the grammar", text, viaTry);
        return false;
    }
    double ref = 0;
    const bool inRange = referenceReal(parts, ref);
    CHECK(okTry == inRange, inRange ? "grammatical real rejected" : "real beyond range accepted", text, ref);
    if (okTry) {
        CHECK(!std::isnan(viaTry) && !std::isinf(viaTry), "real read as non-finite", text, viaTry);
        CHECK(sameBits(viaTry, ref), "real read differs from the correctly rounded value", text, viaTry);
    }
    value = viaTry;
    return okTry;
}

bool checkReadInt(std::string_view text, std::int32_t &value)
{
    std::int32_t viaTry = 0;
    const bool okTry = numtext::tryToInt(text, viaTry);

    std::int32_t viaThrow = 0;
    bool okThrow = false;
    try {
        viaThrow = numtext::toInt(text);
        okThrow = true;
    } catch (const numtext::ConvertError &e) {
        const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
        CHECK(std::strcmp(e.what(), expected.c_str()) == 0, "toInt: wrong message", text, 0.0);
    }
    CHECK(okTry == okThrow, "tryToInt and toInt disagree", text, viaTry);
    if (okTry)
        CHECK(viaTry == viaThrow, "tryToInt and toInt read different values", text, viaTry);

    bool negative = false;
    std::string digits;
    if (!matchInt(text, negative, digits)) {
        CHECK(!okTry, "integer accepted outside the grammar", text, viaTry);
        return false;
    }
    std::int32_t ref = 0;
    const bool inRange = referenceInt(negative, digits, ref);
    CHECK(okTry == inRange, inRange ? "grammatical integer rejected" : "integer beyond range accepted", text, ref);
    if (okTry)
        CHECK(viaTry == ref, "integer read wrongly", text, viaTry);
    value = viaTry;
    return okTry;
}

// ---------------------------------------------------------------- writing

// A decimal 0.d1d2… × 10^exp with no trailing zeros; no digits is zero.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool operator==(const Decimal &) const = default;
};

void trimTrailingZeros(Decimal &d)
{
    const std::size_t last = d.digits.find_last_not_of('0');
    d.digits.resize(last == std::string::npos ? 0 : last + 1);
    if (d.digits.empty())
        d.exp = 0;
}

// The exact value of |v| (finite): glibc's printf writes every digit asked
// for exactly, and no double has more than 767 significant digits.
Decimal exactDecimal(double v)
{
    Decimal d;
    if (v == 0)
        return d;
    char buf[800];
    const int n = std::snprintf(buf, sizeof buf, "%.766e", std::fabs(v));
    const char *e = std::strchr(buf, 'e');
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf || e == nullptr)
        std::abort();
    for (const char *q = buf; q < e; ++q)
        if (isDigit(*q))
            d.digits.push_back(*q);
    d.exp = std::atoi(e + 1) + 1;
    trimTrailingZeros(d);
    return d;
}

// x rounded to `keep` significant digits, halves away from zero.
Decimal roundDecimal(const Decimal &x, int keep)
{
    if (keep < 0 || x.digits.empty())
        return Decimal{};
    const std::size_t k = static_cast<std::size_t>(keep);
    if (k >= x.digits.size())
        return x;
    Decimal r{x.digits.substr(0, k), x.exp};
    if (x.digits[k] >= '5') {
        // Add one unit in the last kept place.
        std::size_t i = r.digits.size();
        for (;;) {
            if (i == 0) {
                r.digits.insert(r.digits.begin(), '1');
                ++r.exp;
                break;
            }
            --i;
            if (r.digits[i] != '9') {
                ++r.digits[i];
                break;
            }
            r.digits[i] = '0';
        }
    }
    trimTrailingZeros(r);
    return r;
}

// The value a written finite text stands for, without its sign.
Decimal textDecimal(std::string_view s)
{
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    const std::size_t ePos = s.find('E');
    std::string_view mant = s.substr(0, ePos);
    int shift = 0;
    if (ePos != std::string_view::npos)
        shift = std::atoi(std::string(s.substr(ePos + 1)).c_str());
    Decimal d;
    int point = static_cast<int>(mant.find(','));
    if (point < 0)
        point = static_cast<int>(mant.size());
    for (char c : mant)
        if (isDigit(c))
            d.digits.push_back(c);
    d.exp = point + shift;
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Decimal{};
    d.digits.erase(0, first);
    d.exp -= static_cast<int>(first);
    trimTrailingZeros(d);
    return d;
}

double pow10(int k) { return std::pow(10.0, k); }

// Characters any written finite text may hold.
void checkAlphabet(const std::string &s, double v)
{
    CHECK(!s.empty(), "empty text written", s, v);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        CHECK(isDigit(c) || c == ',' || c == 'E' || (c == '-' && (i == 0 || s[i - 1] == 'E')),
              "written text holds a foreign character", s, v);
    }
    RealParts parts;
    CHECK(matchReal(s, parts), "written text outside the reading grammar", s, v);
}

void checkNonFinite(const std::string &s, double v)
{
    const char *expected = std::isnan(v) ? "NAN" : v < 0 ? "-INF" : "INF";
    CHECK(s == expected, "non-finite value written wrongly", s, v);
    double r;
    CHECK(!numtext::tryToReal(s, r), "non-finite text read back", s, v);
}

// The written text reads back within `bound` of v, allowing for the rounding
// of the decimal to a double. A value close to the largest double may round up
// to a text beyond the range of a double; that, and only that, may not read.
void checkReadsBack(const std::string &s, double v, double bound)
{
    double r = 0;
    if (!checkReadReal(s, r)) {
        CHECK(std::fabs(v) > 1e308, "written text does not read back", s, v);
        return;
    }
    const double err = std::fabs(r - v);
    const double tol = bound * (1 + 1e-9) + std::fabs(r) * 0x1p-52 + std::numeric_limits<double>::denorm_min();
    CHECK(err <= tol, "written text reads back too far from the value", s, v);
}

// Significant digits of a mantissa: leading and trailing zeros and the comma
// dropped.
std::size_t significantDigits(std::string_view m)
{
    std::string d;
    for (char c : m)
        if (c != ',')
            d.push_back(c);
    const std::size_t a = d.find_first_not_of('0');
    if (a == std::string::npos)
        return 0;
    const std::size_t b = d.find_last_not_of('0');
    return b - a + 1;
}

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

void checkGeneral(double v, const Decimal &x, int p)
{
    const std::string s = numtext::general(v, p);
    if (!std::isfinite(v)) {
        checkNonFinite(s, v);
        return;
    }
    checkAlphabet(s, v);
    if (v == 0) {
        CHECK(s == "0", "zero written wrongly in general format", s, v);
        checkReadsBack(s, v, 0);
        return;
    }
    // p significant digits never round a nonzero value to zero.
    CHECK(s != "0", "nonzero value written as 0", s, v);
    const bool neg = s[0] == '-';
    CHECK(neg == std::signbit(v), "general: wrong sign", s, v);
    const std::string_view body = std::string_view(s).substr(neg ? 1 : 0);
    const std::size_t ePos = body.find('E');
    const std::string_view mant = body.substr(0, ePos);
    CHECK(significantDigits(mant) >= 1 && significantDigits(mant) <= static_cast<std::size_t>(p),
          "general: wrong number of significant digits", s, v);

    if (ePos != std::string_view::npos) {
        // d or d,ddd with no trailing zero; E, an optional minus, no leading zero.
        CHECK(mant[0] >= '1' && mant[0] <= '9', "general: scientific mantissa must start with 1..9", s, v);
        if (mant.size() > 1)
            CHECK(mant[1] == ',' && mant.size() > 2 && allDigits(mant.substr(2)) && mant.back() != '0',
                  "general: bad scientific mantissa", s, v);
        std::string_view ex = body.substr(ePos + 1);
        const bool exNeg = !ex.empty() && ex[0] == '-';
        if (exNeg)
            ex.remove_prefix(1);
        CHECK(!ex.empty() && ex.size() <= 4 && allDigits(ex) && ex[0] != '0', "general: bad exponent", s, v);
        int n = 0;
        for (char c : ex)
            n = n * 10 + (c - '0');
        if (exNeg)
            n = -n;
        CHECK(n <= -5 || n >= p, "general: scientific notation inside the plain range", s, v);
    } else {
        const std::size_t comma = mant.find(',');
        const std::string_view ip = mant.substr(0, comma);
        CHECK(!ip.empty() && allDigits(ip) && (ip == "0" || ip[0] != '0'), "general: bad integer part", s, v);
        CHECK(ip.size() <= static_cast<std::size_t>(p), "general: plain notation past 10^p", s, v);
        if (comma != std::string_view::npos) {
            const std::string_view fp = mant.substr(comma + 1);
            CHECK(!fp.empty() && allDigits(fp) && fp.back() != '0', "general: bad fraction", s, v);
            if (ip == "0")
                CHECK(fp.find_first_not_of('0') <= 3, "general: plain notation below 0,0001", s, v);
        } else {
            CHECK(ip != "0", "general: nonzero value written as 0", s, v);
        }
    }

    CHECK(textDecimal(s) == roundDecimal(x, p), "general: not rounded to p digits, halves away from zero", s, v);
    checkReadsBack(s, v, 0.5 * pow10(1 - p) * std::fabs(v));

    // Up to 15 digits survive the trip through a double, so writing the value
    // read back gives the same text. Subnormals carry fewer digits.
    double r = 0;
    if (p <= 15 && std::fabs(v) >= DBL_MIN && numtext::tryToReal(s, r) && std::fabs(r) >= DBL_MIN)
        CHECK(numtext::general(r, p) == s, "general: text not stable through reading", s, v);
}

void checkFixed(double v, const Decimal &x, int p, int d)
{
    const std::string s = numtext::fixed(v, p, d);
    if (!std::isfinite(v)) {
        checkNonFinite(s, v);
        return;
    }
    checkAlphabet(s, v);
    // Rounded at the coarser of the p-th digit and the d-th decimal; with more
    // than p integer digits left, the general format instead.
    const Decimal rounded = roundDecimal(x, std::min(p, x.exp + d));
    if (!rounded.digits.empty() && rounded.exp > p) {
        CHECK(s == numtext::general(v, p), "fixed: too many integer digits but not the general format", s, v);
        return;
    }
    CHECK(textDecimal(s) == rounded, "fixed: not rounded to p digits and d decimals, halves away from zero", s, v);

    const bool neg = s[0] == '-';
    const std::string_view body = std::string_view(s).substr(neg ? 1 : 0);
    const std::size_t comma = body.find(',');
    const std::string_view ip = body.substr(0, comma);
    CHECK(!ip.empty() && allDigits(ip) && (ip == "0" || ip[0] != '0'), "fixed: bad integer part", s, v);
    CHECK(ip.size() <= static_cast<std::size_t>(p), "fixed: more than p integer digits", s, v);
    if (d == 0) {
        CHECK(comma == std::string_view::npos, "fixed: comma with no decimals", s, v);
    } else {
        CHECK(comma != std::string_view::npos, "fixed: no comma", s, v);
        const std::string_view fp = body.substr(comma + 1);
        CHECK(fp.size() == static_cast<std::size_t>(d) && allDigits(fp), "fixed: wrong number of decimals", s, v);
    }
    const std::size_t sig = significantDigits(body);
    CHECK(sig <= static_cast<std::size_t>(p), "fixed: more than p significant digits", s, v);
    if (sig == 0)
        CHECK(!neg, "fixed: minus sign on zero", s, v);
    else
        CHECK(neg == std::signbit(v), "fixed: wrong sign", s, v);

    checkReadsBack(s, v, std::max(0.5 * pow10(-d), 0.5 * pow10(1 - p) * std::fabs(v)));

    double r = 0;
    if (p <= 15 && (v == 0 || std::fabs(v) >= DBL_MIN) && numtext::tryToReal(s, r) &&
        (r == 0 || std::fabs(r) >= DBL_MIN))
        CHECK(numtext::fixed(r, p, d) == s, "fixed: text not stable through reading", s, v);
}

void checkInteger(std::int64_t n)
{
    const std::string s = numtext::integer(n);
    CHECK(s == std::to_string(n), "integer written wrongly", s, static_cast<double>(n));

    std::int32_t back = 0;
    const bool ok = checkReadInt(s, back);
    const bool fits = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
    CHECK(ok == fits, fits ? "integer text does not read back" : "integer beyond range read", s,
          static_cast<double>(n));
    if (ok)
        CHECK(back == n, "integer reads back wrongly", s, static_cast<double>(n));

    // An integer text is a real text too; conversion rounds to nearest.
    double r = 0;
    CHECK(checkReadReal(s, r) && sameBits(r, static_cast<double>(n)), "integer text reads as a wrong real", s,
          static_cast<double>(n));
}

// Mostly the few decimals the windows show, now and then many.
int decimalsFrom(std::uint8_t b) { return b < 192 ? b % 12 : (b - 192) * 17; }

void checkWriting(double v, int p, int fp, int fd)
{
    // The formats the windows use, then those the input picks.
    const Decimal x = std::isfinite(v) ? exactDecimal(v) : Decimal{};
    checkGeneral(v, x, 5);
    checkGeneral(v, x, 15);
    checkGeneral(v, x, p);
    const std::string pl = numtext::plain(v);
    CHECK(pl == numtext::general(v, 15), "plain is not general with precision 15", pl, v);
    checkFixed(v, x, 5, 2);
    checkFixed(v, x, 5, 3);
    checkFixed(v, x, 2, 4);
    checkFixed(v, x, fp, fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const int p = size > 8 ? 1 + data[8] % 18 : 15;
    const int fp = size > 9 ? 1 + data[9] % 18 : 5;
    const int fd = size > 10 ? decimalsFrom(data[10]) : 2;

    double real = 0;
    if (checkReadReal(text, real))
        checkWriting(real, p, fp, fd);

    std::int32_t whole = 0;
    if (checkReadInt(text, whole))
        checkInteger(whole);

    if (size >= 8) {
        double v;
        std::memcpy(&v, data, sizeof v);
        checkWriting(v, p, fp, fd);
        std::int64_t n;
        std::memcpy(&n, data, sizeof n);
        checkInteger(n);
        checkInteger(static_cast<std::int32_t>(n));
    }
    return 0;
}
