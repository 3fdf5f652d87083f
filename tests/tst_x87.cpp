// The 80-bit steps of the program against the x87 itself: the cycle test's
// comparison of a difference of doubles with the tolerance, and the 80-bit
// sums, products and quotients that the sweep and the proportional scaling
// form, kept as doubles. Every processor computes them with core/extended.h;
// where long double is the x87's format (x86) each answer is also computed
// by the x87 and compared. The tables' expected answers, and digests of the
// answers for millions of random inputs, were made by the x87 and are kept
// here, so that a processor without it is held to the same answers.
#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "bits.h"
#include "core/classify.h"
#include "core/extended.h"
#include "core/sweep.h"

namespace {

constexpr bool kHaveX87 = std::numeric_limits<long double>::digits == 64;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();

// ---- The x87's own answers (only where long double is its format) ----

bool x87Within(double a, double b)
{
    return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) < core::kCycleTolerance;
}
bool x87Beyond(double a, double b)
{
    return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) > core::kCycleTolerance;
}
double x87Kept(long double v)
{
    if (v > static_cast<long double>(kMax))
        return kInf;
    if (v < -static_cast<long double>(kMax))
        return -kInf;
    return static_cast<double>(v);
}
enum Op { Add, Sub, Mul, Div };
double x87Op(Op op, double a, double b)
{
    const long double x = a, y = b;
    switch (op) {
    case Add:
        return x87Kept(x + y);
    case Sub:
        return x87Kept(x - y);
    case Mul:
        return x87Kept(x * y);
    case Div:
        return x87Kept(x / y);
    }
    return kNaN;
}
// The sweep's A of a column and its step, and the upper edge of the
// proportional scaling, as the program forms them when the double formula
// overflows.
double x87Param(double q, double minPar, double maxPar)
{
    return x87Kept(minPar + q * (static_cast<long double>(maxPar) - minPar));
}
double x87Step(double minPar, double maxPar, int width)
{
    return x87Kept((static_cast<long double>(maxPar) - minPar) / width);
}
double x87Edge(double minY, double minX, double maxX, int h, int w)
{
    return x87Kept(minY + (static_cast<long double>(maxX) - minX) * h / w);
}

// ---- The same in core::Extended ----

double extOp(Op op, double a, double b)
{
    const core::Extended x(a), y(b);
    switch (op) {
    case Add:
        return (x + y).keptAsDouble();
    case Sub:
        return (x - y).keptAsDouble();
    case Mul:
        return (x * y).keptAsDouble();
    case Div:
        return (x / y).keptAsDouble();
    }
    return kNaN;
}
double extParam(double q, double minPar, double maxPar)
{
    using core::Extended;
    return (Extended(minPar) + Extended(q) * (Extended(maxPar) - Extended(minPar))).keptAsDouble();
}
double extStep(double minPar, double maxPar, int width)
{
    using core::Extended;
    return ((Extended(maxPar) - Extended(minPar)) / Extended(width)).keptAsDouble();
}
double extEdge(double minY, double minX, double maxX, int h, int w)
{
    using core::Extended;
    return (Extended(minY) + (Extended(maxX) - Extended(minX)) * Extended(h) / Extended(w)).keptAsDouble();
}
// The tolerance comparisons done the long way, as a check on the short one:
// the 80-bit difference, compared with the tolerance built exactly as
// 0.001 less the double that separates the two.
const core::Extended kTolerance = core::Extended(0.001) - core::Extended(0x1.8ap-66);
bool extWithin(double a, double b) { return abs(core::Extended(a) - core::Extended(b)) < kTolerance; }
bool extBeyond(double a, double b) { return abs(core::Extended(a) - core::Extended(b)) > kTolerance; }

bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}
using support::hex;

// A digest of a stream of answers (FNV-1a, 64 bits).
class Digest {
public:
    void add(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xff;
            h_ *= 0x100000001b3ULL;
        }
    }
    void add(double v) { add(std::isnan(v) ? std::uint64_t(0x7ff8000000000000ULL) : std::bit_cast<std::uint64_t>(v)); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Random doubles from the standard's own engine, whose output is the same
// on every machine; no distribution of the library is used.
class Inputs {
public:
    std::uint64_t bits() { return rng_(); }
    // Any double at all, NaNs, infinities and subnormals included.
    double any() { return std::bit_cast<double>(rng_()); }
    // A double of magnitude 2^lo .. 2^hi with a random significand and sign.
    double within(int lo, int hi)
    {
        const std::uint64_t r = rng_();
        const int e = lo + int(r % std::uint64_t(hi - lo + 1));
        const double m = 1.0 + double(r >> 12) * 0x1p-52; // 52 random bits
        const double v = std::ldexp(m, e);
        return (r >> 11) & 1 ? -v : v;
    }
    // The double k units of the last place away from v.
    static double step(double v, int k)
    {
        // In unsigned arithmetic: past the largest bits it wraps, to a NaN or another sign.
        const auto b = std::bit_cast<std::uint64_t>(v);
        return std::bit_cast<double>(b + static_cast<std::uint64_t>(static_cast<std::int64_t>(k)));
    }
    int small(int n) { return int(rng_() % std::uint64_t(n)); }

private:
    std::mt19937_64 rng_{20270102};
};

// A pair (a, b) for the tolerance test, most of them with |a - b| within a
// few units of the tolerance's last place, the rest anything.
void tolerancePair(Inputs &in, double &a, double &b)
{
    switch (in.small(8)) {
    case 0: // anything
        a = in.any();
        b = in.any();
        break;
    case 1: // near each other, anywhere
        a = in.within(-1074, 1023);
        b = Inputs::step(a, in.small(64) - 32);
        break;
    case 2:
    case 3: // an orbit's neighbour at the tolerance: b = a - D, D a few units from 0.001
    {
        a = in.within(-40, 11);
        const double d = Inputs::step(0.001, in.small(9) - 4);
        b = in.small(2) ? a - d : a + d;
        b = Inputs::step(b, in.small(5) - 2);
        break;
    }
    case 4: // 0.001 and its neighbours less a small double: tails of every size
    {
        a = Inputs::step(0.001, in.small(5) - 2);
        b = in.within(-120, -60);
        if (in.small(2))
            std::swap(a, b);
        if (in.small(2)) {
            a = -a;
            b = -b;
        }
        break;
    }
    case 5: // around the rounding midpoints: their leading part less their tails' neighbours
    {
        a = Inputs::step(0.001, in.small(3) - 1);
        const double tail = in.small(2) ? 0x1.8bp-66 : 0x1.89p-66;
        b = Inputs::step(tail, in.small(9) - 4);
        break;
    }
    case 6: // a large orbit value and one 0.001 from it, rounded
    {
        a = in.within(0, 40);
        b = a + Inputs::step(0.001, in.small(3) - 1);
        break;
    }
    default: // small values, subnormals among them
        a = in.within(-1074, -1000);
        b = in.within(-1074, -9);
        break;
    }
}

// Operands for one 80-bit operation: anything, or near each other (the
// differences cancel), or products and quotients near the ends of the range.
void operationPair(Inputs &in, double &a, double &b)
{
    switch (in.small(4)) {
    case 0:
        a = in.any();
        b = in.any();
        break;
    case 1:
        a = in.within(-1074, 1023);
        b = Inputs::step(a, in.small(2000) - 1000);
        break;
    case 2:
        a = in.within(-1074, 1023);
        b = in.within(-1074, 1023);
        break;
    default:
        a = in.within(900, 1023);
        b = in.within(-60, 60);
        break;
    }
}

constexpr int kTolerancePairs = 4 << 20;
constexpr int kOperationPairs = 1 << 20;
constexpr int kFormulaInputs = 1 << 18;

// The digests of the x87's answers to the random inputs above.
constexpr std::uint64_t kToleranceDigest = 0x24c6b1db66f65f66;
constexpr std::uint64_t kOperationDigest = 0xaf3c2276c0db3e8d;
constexpr std::uint64_t kFormulaDigest = 0x1bcbac6d14f670cd;

} // namespace

class TstX87 : public QObject {
    Q_OBJECT

private slots:
    void tolerance_data();
    void tolerance();
    void randomTolerance();
    void operation_data();
    void operation();
    void randomOperations();
    void chain_data();
    void chain();
    void formulas_data();
    void formulas();
    void randomFormulas();
};

void TstX87::tolerance_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("within"); // |a - b| < tolerance, by the x87
    QTest::addColumn<bool>("beyond"); // |a - b| > tolerance, by the x87

    // The double 0.001 lies above the 80-bit tolerance; the double before it below.
    QTest::newRow("0.001 - 0") << 0.001 << 0.0 << false << true;
    QTest::newRow("0 - 0.001") << 0.0 << 0.001 << false << true;
    QTest::newRow("the double before 0.001") << 0x1.0624dd2f1a9fbp-10 << 0.0 << true << false;
    // Differences that are the tolerance itself: neither below nor above.
    QTest::newRow("exactly the tolerance") << 0.001 << 0x1.8ap-66 << false << false;
    QTest::newRow("exactly minus the tolerance") << -0.001 << -0x1.8ap-66 << false << false;
    QTest::newRow("the tolerance, from the other side") << 0x1.8ap-66 << 0.001 << false << false;
    // The rounding midpoints: the tolerance's significand is odd, so a tie
    // goes to the even neighbour, away from the tolerance.
    QTest::newRow("lower midpoint, a tie: rounds below") << 0.001 << 0x1.8bp-66 << true << false;
    QTest::newRow("just above the lower midpoint") << 0.001 << 0x1.8afffffffffffp-66 << false << false;
    QTest::newRow("just below the lower midpoint") << 0.001 << 0x1.8b00000000001p-66 << true << false;
    QTest::newRow("upper midpoint, a tie: rounds above") << 0.001 << 0x1.89p-66 << false << true;
    QTest::newRow("just below the upper midpoint") << 0.001 << 0x1.8900000000001p-66 << false << false;
    QTest::newRow("just above the upper midpoint") << 0.001 << 0x1.88fffffffffffp-66 << false << true;
    QTest::newRow("upper midpoint, negative") << -0.001 << -0x1.89p-66 << false << true;
    QTest::newRow("lower midpoint, reversed") << 0x1.8bp-66 << 0.001 << true << false;
    // The tolerance's 80-bit neighbours, a unit of 2^-73 either side.
    QTest::newRow("one unit below the tolerance") << 0.001 << 0x1.8ap-66 + 0x1p-73 << true << false;
    QTest::newRow("one unit above the tolerance") << 0.001 << 0x1.8ap-66 - 0x1p-73 << false << true;
    // A double difference that rounds to 0.001 exactly, while the exact one is
    // a hair below the tolerance, and one whose tail is below every double.
    QTest::newRow("tail below the subnormals' reach") << 0.001 << kMinSub << false << true;
    QTest::newRow("tail of the smallest subnormal, below") << 0x1.0624dd2f1a9fbp-10 << -kMinSub << true << false;
    // Differences that the double subtraction loses entirely.
    QTest::newRow("large neighbours") << 0x1p40 << 0x1p40 + 0x1p-12 << true << false;
    QTest::newRow("large, a unit apart: 2^-10") << 0x1p42 << 0x1.0000000000001p42 << true << false;
    QTest::newRow("large, two units apart") << 0x1p42 << 0x1.0000000000002p42 << false << true;
    // Signed zeros, infinities and NaN.
    QTest::newRow("+0 - -0") << 0.0 << -0.0 << true << false;
    QTest::newRow("-0 - +0") << -0.0 << 0.0 << true << false;
    QTest::newRow("-0 - -0") << -0.0 << -0.0 << true << false;
    QTest::newRow("inf - 0") << kInf << 0.0 << false << true;
    QTest::newRow("0 - inf") << 0.0 << kInf << false << true;
    QTest::newRow("inf - inf") << kInf << kInf << false << false;
    QTest::newRow("-inf - inf") << -kInf << kInf << false << true;
    QTest::newRow("NaN - 0") << kNaN << 0.0 << false << false;
    QTest::newRow("0 - NaN") << 0.0 << kNaN << false << false;
    QTest::newRow("NaN - NaN") << kNaN << kNaN << false << false;
    // A difference that overflows a double but not the x87.
    QTest::newRow("max - -max") << kMax << -kMax << false << true;
    // Subnormals: differences far below the tolerance.
    QTest::newRow("subnormals") << kMinSub << -kMinSub << true << false;
}

void TstX87::tolerance()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, within);
    QFETCH(bool, beyond);
    if constexpr (kHaveX87) {
        QCOMPARE(x87Within(a, b), within);
        QCOMPARE(x87Beyond(a, b), beyond);
    }
    QCOMPARE(core::withinTolerance(a, b), within);
    QCOMPARE(core::beyondTolerance(a, b), beyond);
    QCOMPARE(extWithin(a, b), within);
    QCOMPARE(extBeyond(a, b), beyond);
}

void TstX87::randomTolerance()
{
    Inputs in;
    Digest digest;
    int near = 0;
    for (int i = 0; i < kTolerancePairs; ++i) {
        double a, b;
        tolerancePair(in, a, b);
        const bool within = core::withinTolerance(a, b), beyond = core::beyondTolerance(a, b);
        if constexpr (kHaveX87) {
            if (within != x87Within(a, b) || beyond != x87Beyond(a, b))
                QFAIL("a = " + hex(a) + ", b = " + hex(b) + ": not the x87's answer");
        }
        if (within != extWithin(a, b) || beyond != extBeyond(a, b))
            QFAIL("a = " + hex(a) + ", b = " + hex(b) + ": not the 80-bit difference's answer");
        const double d = std::fabs(a - b);
        near += d >= 0x1.0624dd2f1a9fbp-10 && d <= 0.001;
        digest.add(std::uint64_t(within) | std::uint64_t(beyond) << 1);
    }
    qInfo("%d random pairs (%d of them with a double difference next to the tolerance), digest %016llx, %s",
          kTolerancePairs, near, static_cast<unsigned long long>(digest.value()),
          kHaveX87 ? "each compared with the x87" : "against the x87's digest");
    QCOMPARE(digest.value(), kToleranceDigest);
}

void TstX87::operation_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("want"); // by the x87, kept as a double

    // Double rounding: to 64 bits first, then to 53, where a halfway case of
    // the second rounding was made by the first.
    QTest::newRow("1 + 2^-53 + 2^-64: twice rounded") << int(Add) << 1.0 << 0x1.0000000000008p-53 << 1.0;
    QTest::newRow("1 + 2^-53: tie, to even") << int(Add) << 1.0 << 0x1p-53 << 1.0;
    QTest::newRow("1 + 3 * 2^-54") << int(Add) << 1.0 << 0x1.8p-53 << 0x1.0000000000001p0;
    QTest::newRow("cancellation") << int(Sub) << 0x1.0000000000001p0 << 1.0 << 0x1p-52;
    QTest::newRow("x - x is +0") << int(Sub) << 3.5 << 3.5 << 0.0;
    QTest::newRow("-0 + -0") << int(Add) << -0.0 << -0.0 << -0.0;
    QTest::newRow("-0 + 0") << int(Add) << -0.0 << 0.0 << 0.0;
    QTest::newRow("-0 * 5") << int(Mul) << -0.0 << 5.0 << -0.0;
    QTest::newRow("max + max: beyond a double") << int(Add) << kMax << kMax << kInf;
    QTest::newRow("max - -max") << int(Sub) << kMax << -kMax << kInf;
    QTest::newRow("max + 2^960: above max, below its rounding") << int(Add) << kMax << 0x1p960 << kInf;
    QTest::newRow("-max - 2^960") << int(Sub) << -kMax << 0x1p960 << -kInf;
    QTest::newRow("-max - max") << int(Sub) << -kMax << kMax << -kInf;
    QTest::newRow("max * 2 / 2 stays finite") << int(Mul) << kMax << 0.5 << 0x1.fffffffffffffp1022;
    QTest::newRow("a product beyond the double range") << int(Mul) << 0x1p600 << 0x1p600 << kInf;
    QTest::newRow("a product below the subnormals") << int(Mul) << 0x1p-600 << 0x1p-600 << 0.0;
    QTest::newRow("a product rounding to the smallest subnormal") << int(Mul) << 0x1.8p-600 << 0x1p-475 << kMinSub;
    QTest::newRow("half the smallest subnormal: tie to 0") << int(Mul) << 0x1p-600 << 0x1p-475 << 0.0;
    QTest::newRow("a subnormal product") << int(Mul) << 0x1.123456789abcdp-537 << 0x1.fedcba9876543p-500
                                         << 0x0.000446616237dp-1022;
    QTest::newRow("1 / 3") << int(Div) << 1.0 << 3.0 << 0x1.5555555555555p-2;
    QTest::newRow("2 / 3") << int(Div) << 2.0 << 3.0 << 0x1.5555555555555p-1;
    QTest::newRow("1 / 0") << int(Div) << 1.0 << 0.0 << kInf;
    QTest::newRow("-1 / 0") << int(Div) << -1.0 << 0.0 << -kInf;
    QTest::newRow("0 / 0") << int(Div) << 0.0 << 0.0 << kNaN;
    QTest::newRow("inf - inf") << int(Sub) << kInf << kInf << kNaN;
    QTest::newRow("inf + 1") << int(Add) << kInf << 1.0 << kInf;
    QTest::newRow("1 - inf") << int(Sub) << 1.0 << kInf << -kInf;
    QTest::newRow("inf * 0") << int(Mul) << kInf << 0.0 << kNaN;
    QTest::newRow("NaN + 1") << int(Add) << kNaN << 1.0 << kNaN;
    QTest::newRow("the smallest subnormal / 2") << int(Div) << kMinSub << 2.0 << 0.0;
    QTest::newRow("max / the smallest subnormal") << int(Div) << kMax << kMinSub << kInf;
}

void TstX87::operation()
{
    QFETCH(int, op);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, want);
    if constexpr (kHaveX87)
        QVERIFY2(sameDouble(x87Op(Op(op), a, b), want), hex(x87Op(Op(op), a, b)));
    const double got = extOp(Op(op), a, b);
    QVERIFY2(sameDouble(got, want), hex(got) + " instead of " + hex(want));
}

void TstX87::randomOperations()
{
    Inputs in;
    Digest digest;
    for (int i = 0; i < kOperationPairs; ++i) {
        double a, b;
        operationPair(in, a, b);
        for (Op op : {Add, Sub, Mul, Div}) {
            const double got = extOp(op, a, b);
            if constexpr (kHaveX87) {
                const double want = x87Op(op, a, b);
                if (!sameDouble(got, want))
                    QFAIL("operation " + QByteArray::number(op) + " of " + hex(a) + " and " + hex(b) + ": " +
                          hex(got) + " instead of the x87's " + hex(want));
            }
            digest.add(got);
        }
    }
    qInfo("%d random pairs, 4 operations each, digest %016llx, %s", kOperationPairs,
          static_cast<unsigned long long>(digest.value()),
          kHaveX87 ? "each compared with the x87" : "against the x87's digest");
    QCOMPARE(digest.value(), kOperationDigest);
}

// (c + a * b) - c, each step in 80 bits: the product keeps all 64 bits of
// its significand, so the sum rounds what a double's 53 never hold.
void TstX87::chain_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("want"); // by the x87, kept as a double

    // a * b = 2^63 + 2; 2^127 + 2^63 + 2 lies just above the halfway point,
    // 2^63, between two 64-bit neighbours, by what falls off the sum.
    QTest::newRow("just above halfway, by the bits shifted out") << 484486610.0 << 19037413721.0 << 0x1p127
                                                                  << 0x1p64;
    QTest::newRow("halfway: to even") << 0x1p31 << 0x1p32 << 0x1p127 << 0.0;
    QTest::newRow("just below halfway") << 4294967298.0 << 2147483647.0 << 0x1p127 << 0.0;
}

void TstX87::chain()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, want);
    if constexpr (kHaveX87) {
        const long double x87 = (static_cast<long double>(c) + static_cast<long double>(a) * b) - c;
        QVERIFY2(sameDouble(x87Kept(x87), want), hex(x87Kept(x87)));
    }
    const core::Extended x(a), y(b), z(c);
    const double got = ((z + x * y) - z).keptAsDouble();
    QVERIFY2(sameDouble(got, want), hex(got) + " instead of " + hex(want));
}

void TstX87::formulas_data()
{
    QTest::addColumn<double>("minPar");
    QTest::addColumn<double>("maxPar");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("param"); // sweepParam, by the x87
    QTest::addColumn<double>("step");  // sweepStep, by the x87

    QTest::newRow("-1E308 .. 1E308, column 0") << -1e308 << 1e308 << 0 << 497 << -1e308 << 0x1.2567c29203a56p+1015;
    QTest::newRow("-1E308 .. 1E308, middle") << -1e308 << 1e308 << 248 << 497 << -0x1.2567c29203a77p+1014
                                             << 0x1.2567c29203a56p+1015;
    QTest::newRow("-1E308 .. 1E308, last") << -1e308 << 1e308 << 496 << 497 << 0x1.1ba9d09c2a866p+1023
                                           << 0x1.2567c29203a56p+1015;
    QTest::newRow("max .. -max, one column") << kMax << -kMax << 0 << 1 << kMax << -kInf;
    QTest::newRow("-max .. max, two columns") << -kMax << kMax << 1 << 2 << 0.0 << kMax;
    QTest::newRow("max .. -max, three columns") << kMax << -kMax << 2 << 3 << -0x1.5555555555553p+1022
                                                << -0x1.5555555555555p1023;
}

void TstX87::formulas()
{
    QFETCH(double, minPar);
    QFETCH(double, maxPar);
    QFETCH(int, column);
    QFETCH(int, width);
    QFETCH(double, param);
    QFETCH(double, step);
    const double q = static_cast<double>(column) / width;
    if constexpr (kHaveX87) {
        QVERIFY2(sameDouble(x87Param(q, minPar, maxPar), param), hex(x87Param(q, minPar, maxPar)));
        QVERIFY2(sameDouble(x87Step(minPar, maxPar, width), step), hex(x87Step(minPar, maxPar, width)));
    }
    const double gotParam = core::sweepParam(column, width, minPar, maxPar);
    const double gotStep = core::sweepStep(minPar, maxPar, width);
    QVERIFY2(sameDouble(gotParam, param), hex(gotParam));
    QVERIFY2(sameDouble(gotStep, step), hex(gotStep));
}

void TstX87::randomFormulas()
{
    Inputs in;
    Digest digest;
    for (int i = 0; i < kFormulaInputs; ++i) {
        // Ranges near the ends of the double range, where the program takes
        // these formulas in 80 bits; boxes of any size.
        const double lo = in.within(1000, 1023), hi = in.within(1000, 1023);
        const int width = 1 + in.small(4000), height = 1 + in.small(3000);
        const double q = static_cast<double>(in.small(width + 1)) / width;
        const double minY = in.within(-100, 1023);
        const double got[3] = {extParam(q, lo, hi), extStep(lo, hi, width), extEdge(minY, lo, hi, height, width)};
        if constexpr (kHaveX87) {
            const double want[3] = {x87Param(q, lo, hi), x87Step(lo, hi, width), x87Edge(minY, lo, hi, height, width)};
            for (int k = 0; k < 3; ++k)
                if (!sameDouble(got[k], want[k]))
                    QFAIL("formula " + QByteArray::number(k) + " of " + hex(lo) + ", " + hex(hi) + ", q " + hex(q) +
                          ", " + QByteArray::number(width) + " x " + QByteArray::number(height) + ": " +
                          hex(got[k]) + " instead of the x87's " + hex(want[k]));
        }
        for (double g : got)
            digest.add(g);
    }
    qInfo("%d random ranges and boxes, 3 formulas each, digest %016llx, %s", kFormulaInputs,
          static_cast<unsigned long long>(digest.value()),
          kHaveX87 ? "each compared with the x87" : "against the x87's digest");
    QCOMPARE(digest.value(), kFormulaDigest);
}

QTEST_APPLESS_MAIN(TstX87)
#include "tst_x87.moc"
