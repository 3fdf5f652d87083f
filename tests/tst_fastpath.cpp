// The fast drawing paths against straightforward forms of the same arithmetic
// written out here: the classification with its window indexed as the
// algorithm states it, the rounding through nearbyint, the basins strip, the
// graph and the sweep pixel by pixel through setPixel. The fast paths may
// arrange the work differently (the orbit carried in a register, pixels
// written through one column pointer, the rounding without a libm call), but
// every verdict, every pixel and the state a sweep leaves must be the same.
// The paths that run orbits side by side are compared on every kernel
// variant (register width) the machine can run.
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bits.h"
#include "canvas/canvas.h"
#include "core/classify.h"
#include "core/extended.h"
#include "core/lanes.h"
#include "core/mapmodel.h"
#include "core/sweep.h"
#include "kernels.h"
#include "plot/diagram.h"
#include "plot/plots.h"
#include "textbuffers.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- The straightforward forms ----

double refF(double a, double x)
{
    // The freeze is tested before A, so a point beyond 1000 in size stays where it is even with A
    // above 4, and its orbit counts as period 1. Exactly 1000 is not frozen.
    if (std::fabs(x) > 1000.0)
        return x;
    // A NaN A fails this test, so for a point that is not frozen the NaN goes on into the
    // arithmetic below and the orbit is NaN from then on.
    if (a > 4.0)
        return 0.0;
    // The grouping is part of the reference: A times x first, then times 1 - x. Another order can
    // round the last bit differently, and a chaotic orbit magnifies one bit into another verdict.
    return (a * x) * (1.0 - x);
}

// The tolerance test: by the x87 where long double is its format, else by
// the program's own exact form of it (held to the x87 by tst_x87).
bool refWithin(double a, double b)
{
    if constexpr (std::numeric_limits<long double>::digits == 64)
        return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) < 0.001L;
    else
        return core::withinTolerance(a, b);
}
bool refBeyond(double a, double b)
{
    if constexpr (std::numeric_limits<long double>::digits == 64)
        return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) > 0.001L;
    else
        return core::beyondTolerance(a, b);
}

// Transient, search, then ten passes over the window in place, the source of
// window[r] found by (r + q - 1) mod q.
int refClassify(double a, double x, int transientSteps)
{
    for (int i = 0; i < transientSteps; ++i)
        x = refF(a, x);
    double window[71];
    window[0] = x;
    int p = 0;
    for (;;) {
        ++p;
        window[p] = refF(a, window[p - 1]);
        if (p >= 70)
            break;
        if (refWithin(window[p], window[0]))
            break;
    }
    const int q = p;
    bool mismatch = false;
    for (int pass = 0; pass < 10; ++pass)
        for (int r = 0; r < q; ++r) {
            const double old = window[r];
            window[r] = refF(a, window[(r + q - 1) % q]);
            if (!mismatch)
                mismatch = refBeyond(window[r], old);
        }
    return mismatch ? 0 : q;
}

int refToPixel(double v)
{
    // NaN must be taken out first: both range tests below are false for it, and converting it to
    // int is undefined.
    if (std::isnan(v))
        return core::kNoPixel;
    // The range is cut off before the conversion, because a double beyond int, such as 3e9 or
    // infinity, has no defined int value. 32767.5 also ends here, as 32767.
    if (v >= 32767.0)
        return 32767;
    if (v <= -32768.0)
        return -32768;
    // In the default rounding mode halves go to the even neighbour: 1.5 and 2.5 both give 2, and
    // -32767.5 gives -32768.
    return static_cast<int>(std::nearbyint(v));
}

double refWorldX(const core::Viewport &vp, int column)
{
    // Divide first, then scale and shift; the fast path must round in the same order. With -1 to 3
    // over 440 columns, column 110 is 0.25 * 4 - 1 = 0. A width of 0 makes column 0 the quotient
    // 0/0, which is NaN.
    return (static_cast<double>(column) / vp.width) * (vp.maxX - vp.minX) + vp.minX;
}

int refScreenY(const core::Viewport &vp, double y)
{
    // Rows count downwards from maxY. The product is formed before the division, and refRow below
    // keeps the same order. When maxY equals minY the division gives an infinity or NaN, which
    // refToPixel turns into a limit or kNoPixel.
    const double d = vp.height * (vp.maxY - y);
    return refToPixel(d / (vp.maxY - vp.minY));
}

// The period of the last column, or -1 when there is none.
int refBasins(Canvas &c, const core::Viewport &vp, double a, int transientSteps, const Color (&colors)[71])
{
    // Stays -1 for widths 0 and 1, where the loop has no column to run.
    int period = -1;
    // The loop ends at width - 2, so the last column of the image is left unpainted, and the
    // returned period belongs to the column before it.
    for (int i = 0; i <= vp.width - 2; ++i) {
        period = refClassify(a, refWorldX(vp, i), transientSteps);
        // The strip is rows height - 15 to height - 1. On a canvas of height 10, j from 11 to 15
        // gives rows -1 to -5, which lie above the image.
        for (int j = 1; j <= 15; ++j)
            c.setPixel(i, vp.height - j, colors[period]);
    }
    return period;
}

void refGraph(Canvas &c, const core::Viewport &vp, double a)
{
    c.setPenColor(plot::kGraphBlue);
    // Runs to the width inclusive, one column past the image. That last point still matters, since
    // the line towards it crosses the edge and the pen is left there.
    for (int i = 0; i <= vp.width; ++i) {
        const int r = refScreenY(vp, refF(a, refWorldX(vp, i)));
        // Only the first point moves the pen. From then on each lineTo starts where the previous
        // one ended.
        if (i == 0)
            c.moveTo(0, r);
        c.setPixel(i, r, plot::kGraphBlue);
        c.lineTo(i, r);
    }
}

double refSweepF(double a, double x)
{
    // Unlike refF, a point outside 0 to 1 goes to -1, and -1 is itself below 0, so the orbit stays
    // there. The escaping point is still plotted once: at A = 4.2, x = 0.5 gives 1.05, and only
    // the step after that gives -1.
    if (x > 1.0)
        return -1.0;
    if (x < 0.0)
        return -1.0;
    return (a * x) * (1.0 - x);
}

// With height 100 and a range of 0 to 1, x = 0.25 falls on row 75. Points outside the range get
// rows outside the image, or the limits of refToPixel.
int refRow(double x, int height, double maxY, double minY) { return refToPixel(height * (maxY - x) / (maxY - minY)); }

// The member order matters, as the table in sweep_data fills this struct by position.
struct Sweep {
    // A goes from minPar to maxPar across the columns, and maxPar may be the smaller one. minY and
    // maxY bound the plotted x.
    double minPar, maxPar, minY, maxY;
    // kvo is the number of points plotted per column and skip the steps run unplotted before them.
    // Zero or negative counts mean none.
    int w, h, kvo, skip;
    // rightToLeft has an effect only together with carry; the fresh sweep goes left to right
    // whatever it says.
    bool carry, rightToLeft;
};

// One sweep as DrawDiagram makes it after the texts are read: the transient
// at MinPar with carry-over, then the columns, each point one setPixel.
plot::SweepState refSweep(Canvas &c, const Sweep &k, double step)
{
    // Right to left starts at maxPar and counts down, so that each column keeps about the same A
    // in both directions.
    double a = k.rightToLeft && k.carry ? k.maxPar : k.minPar;
    double x = 0.3;
    if (k.carry) {
        // The 500 steps run at minPar in both directions, even when the columns then start from
        // maxPar.
        for (int i = 0; i < 500; ++i)
            x = refSweepF(k.minPar, x);
        for (int i = 0; i < k.w; ++i) {
            // With w = 5, right to left, i = 0 to 4 visits columns 4 down to 0.
            const int col = k.rightToLeft ? k.w - 1 - i : i;
            for (int n = 0; n < k.skip; ++n)
                x = refSweepF(a, x);
            for (int n = 0; n < k.kvo; ++n) {
                // The point is plotted before it is advanced, so the x carried into the next
                // column is one step past the last one drawn.
                c.setPixel(col, refRow(x, k.h, k.maxY, k.minY), plot::kSweepYellow);
                x = refSweepF(a, x);
            }
            // A is built up by repeated addition, rounding errors included. Working it out as
            // start plus i times step would differ in the last bits and fail the comparison of the
            // final state.
            a = k.rightToLeft ? a - step : a + step;
        }
    } else {
        for (int col = 0; col < k.w; ++col) {
            // Each column starts again from 0.3, so its points depend on its own A alone. That is
            // what lets the fast path run several columns side by side.
            x = 0.3;
            for (int n = 0; n < k.skip; ++n)
                x = refSweepF(a, x);
            for (int n = 0; n < k.kvo; ++n) {
                c.setPixel(col, refRow(x, k.h, k.maxY, k.minY), plot::kSweepYellow);
                x = refSweepF(a, x);
            }
            a = a + step;
        }
    }
    // The returned A is one step beyond the last column drawn. With no columns it is the starting
    // value.
    return {a, x};
}

} // namespace

// Lets a Sweep travel through a QTest column. The macro has to stand at global scope, hence the
// anonymous namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Sweep)

namespace {

// ---- Helpers ----

struct Palette {
    // Indexed by the verdict, 0 to 70. The largest factor is 71, and 71, 142 and 213 each fit in a
    // byte, so nothing carries between channels and no two entries are equal. Entry 0 is 0x010203
    // ^ 0x808080 = 0x818283.
    Color c[71];
    Palette()
    {
        // Every period its own colour, so that a wrong verdict shows as a wrong pixel.
        for (int i = 0; i <= 70; ++i)
            c[i] = 0x00010203u * static_cast<Color>(i + 1) ^ 0x00808080u;
    }
};

// Empty when the two canvases are equal, else where they first differ.
QByteArray firstDifference(const Canvas &want, const Canvas &got)
{
    // The sizes must be compared first, as the loops below index both canvases by the size of one.
    if (want.width() != got.width() || want.height() != got.height())
        return "sizes differ";
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (want.pixel(x, y) != got.pixel(x, y))
                return QByteArray("pixel (") + QByteArray::number(x) + ", " + QByteArray::number(y) + "): " +
                       QByteArray::number(got.pixel(x, y), 16) + " instead of " +
                       QByteArray::number(want.pixel(x, y), 16);
    // The empty result is compared through QCOMPARE with an empty QByteArray, so on failure the
    // test log prints the message built above.
    return {};
}

using support::hex;
using support::Kernel;
using support::kernels;
using support::sameBits;
using support::UseKernel;

// classifyOrbits' verdicts for the start points, against refClassify's; empty
// when they all agree.
QByteArray lanesDiffer(double a, const std::vector<double> &xs, int transient)
{
    // -1 is no verdict of refClassify, so a start point that classifyOrbits leaves unwritten shows
    // up as a difference. The largest verdict, 70, fits in eight bits.
    std::vector<std::int8_t> got(xs.size(), -1);
    // The transient is narrowed to 16 bits here while refClassify takes the int, so callers must
    // stay within -32768 to 32767.
    core::classifyOrbits(a, xs.data(), int(xs.size()), static_cast<std::int16_t>(transient), got.data());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const int want = refClassify(a, xs[i], transient);
        if (got[i] != want)
            return QByteArray("A = ") + hex(a) + ", x = " + hex(xs[i]) + ", transient " +
                   QByteArray::number(transient) + ", lane " + QByteArray::number(qulonglong(i)) + ": period " +
                   QByteArray::number(got[i]) + " instead of " + QByteArray::number(want);
    }
    return {};
}

} // namespace

class TstFastPath : public QObject {
    Q_OBJECT

private slots:
    void rounding_data();
    void rounding();
    void roundingSpread();
    void classify_data();
    void classify();
    void classifyBoundaries_data();
    void classifyBoundaries();
    void basins_data();
    void basins();
    void basinsRandom_data();
    void basinsRandom();
    void graph_data();
    void graph();
    void kernelChoice();
    void sweepLanesCycle_data();
    void sweepLanesCycle();
    void sweep_data();
    void sweep();
    void column_data();
    void column();
    void fillColumns_data();
    void fillColumns();
    void rectangle_data();
    void rectangle();
    void editText_data();
    void editText();
    void labelText();
};

// ---- Rounding ----

void TstFastPath::rounding_data()
{
    QTest::addColumn<double>("v");
    // The values sit where shortcuts go wrong. 0.49999999999999994 + 0.5 rounds up to 1.0, so
    // adding a half and truncating would give 1 instead of 0.
    const struct {
        const char *name;
        double v;
    } rows[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"half to even 0", 0.5},
        {"half to even 2", 1.5},
        {"half to even 2 from 2.5", 2.5},
        {"-0.5", -0.5},
        {"-1.5", -1.5},
        {"just below a half", 0.49999999999999994},
        {"just above -half", -0.49999999999999994},
        {"top half", 32766.5},
        {"top", 32767.0},
        {"above top by a half", 32767.5},
        {"just below top", std::nextafter(32767.0, 0.0)},
        {"bottom", -32768.0},
        {"just above bottom", std::nextafter(-32768.0, 0.0)},
        {"below bottom by a half", -32768.5},
        {"-32767.5", -32767.5},
        {"beyond int", 3e9},
        {"beyond -int", -3e9},
        {"huge", 1e300},
        {"-huge", -1e300},
        {"inf", kInf},
        {"-inf", -kInf},
        {"NaN", kNaN},
        {"-NaN", -kNaN},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
        {"2^52 + 0.5", 4503599627370496.5},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.v;
}

void TstFastPath::rounding()
{
    QFETCH(double, v);
    // Compares ints, so the NaN rows need no special case: both sides should give kNoPixel.
    QCOMPARE(core::toPixel(v), refToPixel(v));
}

void TstFastPath::roundingSpread()
{
    // Random bit patterns (every class of double), fine-grained values around
    // both ends of the 16-bit range, and exact halves.
    std::mt19937_64 rng(20240607);
    // The seed is fixed, so a failure comes back on the next run with the same values.
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double vs[3];
        std::memcpy(&vs[0], &bits, sizeof(double));
        // The shift by 11 leaves 53 bits, as many as a double holds, so the conversion is exact
        // and ldexp only moves the point.
        vs[1] = std::ldexp(double(bits >> 11), -37) - 40000.0;
        // nearbyint leaves a whole number, and adding a half and subtracting 20000 are both exact
        // here. For example 20002 becomes 2.5, which must round to 2.
        vs[2] = std::nearbyint(std::ldexp(double(bits >> 11), -38)) + 0.5 - 20000.0;
        for (double v : vs)
            if (core::toPixel(v) != refToPixel(v))
                QFAIL(QByteArray("rounding of ") + hex(v) + ": " + QByteArray::number(core::toPixel(v)) +
                      " instead of " + QByteArray::number(refToPixel(v)));
    }
}

// ---- Classification ----

void TstFastPath::classify_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<double>("a");
    // 4 and 4.0000001 lie on either side of the branch that returns 0, and the huge values and NaN
    // take the arithmetic out of its normal range.
    const struct {
        const char *name;
        double a;
    } rows[] = {
        {"-2", -2.0},        {"-2^40", -0x1p40}, {"0", 0.0},       {"1", 1.0},           {"2.8", 2.8},
        {"3.2", 3.2},        {"3.5", 3.5},       {"3.56", 3.56},   {"3.5699", 3.5699},   {"period 70", 3.7025408},
        {"3.83", 3.83},      {"3.9", 3.9},       {"4", 4.0},       {"4.0000001", 4.0000001}, {"4.5", 4.5},
        {"huge", 1e300},     {"-huge", -1e300},  {"NaN", kNaN},
    };
    for (const auto &r : rows)
        for (const Kernel &k : kernels())
            QTest::addRow("%s, %s", r.name, k.name) << int(k.k) << r.a;
}

void TstFastPath::classify()
{
    QFETCH(int, kernel);
    QFETCH(double, a);
    const UseKernel use(kernel);
    QVERIFY(use.ok);
    struct Range {
        double lo, hi;
    };
    // The range of 1000.5 either way crosses the limit where refF freezes a point, and the widest
    // one is frozen almost throughout.
    const Range ranges[] = {{-1, 3}, {0, 1}, {-1000.5, 1000.5}, {0.49, 0.51}, {1e-9, 2e-9}, {-1e300, 1e300}};
    const int transients[] = {500, 0, -7, 1, 70};
    for (const Range &r : ranges)
        for (int t : transients) {
            // Only the x range and the width matter to refWorldX; the y range and the height are
            // filler.
            const core::Viewport vp{r.lo, r.hi, -1, 2, 97, 100};
            std::vector<double> xs;
            for (int i = 0; i <= vp.width; ++i)
                xs.push_back(refWorldX(vp, i));
            // First the points run side by side through classifyOrbits, then the same points one
            // at a time through classifyOrbit, so both entry points are held to the plain form.
            QCOMPARE(lanesDiffer(a, xs, t), QByteArray());
            for (int i = 0; i <= vp.width; ++i) {
                const double x = refWorldX(vp, i);
                const int want = refClassify(a, x, t), got = core::classifyOrbit(a, x, static_cast<std::int16_t>(t));
                if (got != want)
                    QFAIL(QByteArray("x = ") + hex(x) + ", transient " + QByteArray::number(t) + ": period " +
                          QByteArray::number(got) + " instead of " + QByteArray::number(want));
            }
        }
}

// Orbits whose differences lie on the tolerance, where only the comparison in
// extended precision, strict in the search and not in the verification, gives
// the right verdict. Built with a negative A of about 2^40 or 2^46, so that
// x(k) = A^k x(0) while the orbit is tiny.
void TstFastPath::classifyBoundaries_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("transient");
    // Worked through for A = -2^40: from 2^-401 the search stops at period 1, x(9) has size 2^-41
    // and x(10) about 0.5, so the tenth pass finds the mismatch and the verdict is 0. From -2^-441
    // that jump comes one step later, after the last pass, and period 1 stands. One step of
    // transient turns the second case into the first.
    const struct {
        const char *name;
        double a, x;
        int transient;
    } rows[] = {
        {"x(1) - x(0) exactly -tolerance: period 2", -0x1.e8fdab71e8d28p-42, 0x1.0624dd2f1a22bp-10, 0},
        {"x(1) - x(0) inside by one extended unit", -0x1.e8fda39fe84f5p-42, 0x1.0624dd2f1a22bp-10, 0},
        {"x(10) - x(9) exactly the tolerance", -0x1.027e5966e51e6p+46, -0x1.dbda430c62699p-471, 0},
        {"mismatch in the tenth pass", -0x1p40, 0x1p-401, 0},
        {"mismatch after the tenth pass", -0x1p40, -0x1p-441, 0},
        {"one step of transient", -0x1p40, -0x1p-441, 1},
    };
    for (const auto &r : rows)
        for (const Kernel &k : kernels())
            QTest::addRow("%s, %s", r.name, k.name) << int(k.k) << r.a << r.x << r.transient;
}

void TstFastPath::classifyBoundaries()
{
    QFETCH(int, kernel);
    QFETCH(double, a);
    QFETCH(double, x);
    QFETCH(int, transient);
    const UseKernel use(kernel);
    QVERIFY(use.ok);
    // Also the start points a few units of the last place away, whose orbits
    // straddle the same boundaries.
    std::vector<double> xs;
    // d = 0 is the start point itself; the others are one to three neighbouring doubles below and
    // above it.
    for (int d = -3; d <= 3; ++d) {
        double v = x;
        for (int i = 0; i < (d < 0 ? -d : d); ++i)
            v = std::nextafter(v, d < 0 ? -kInf : kInf);
        QCOMPARE(core::classifyOrbit(a, v, static_cast<std::int16_t>(transient)), refClassify(a, v, transient));
        xs.push_back(v);
    }
    // Side by side, in every lane of a block, beside orbits that end early
    // (0 is a fixed point) and so leave these lanes to run on alone.
    for (int shift = 0; shift < 40; shift += 7) {
        // The seven points move on by seven places per round, so over the six rounds each of the
        // 40 places holds one of them once.
        std::vector<double> block(shift, 0.0);
        block.insert(block.end(), xs.begin(), xs.end());
        // Pads with zeros up to 40. In the last round, with shift 35, it instead cuts off the
        // final two points, which earlier rounds have already run.
        block.resize(40, 0.0);
        QCOMPARE(lanesDiffer(a, block, transient), QByteArray());
    }
}

// ---- The basins strip ----

void TstFastPath::basins_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("transient");
    // Adds one row per available kernel, so the column order above has to match the order streamed
    // here.
    const auto row = [](const char *name, double minX, double maxX, double a, int width, int height, int transient) {
        for (const Kernel &k : kernels())
            QTest::addRow("%s, %s", name, k.name) << int(k.k) << minX << maxX << a << width << height << transient;
    };

    row("start-up", -1.0, 3.0, 3.5, 440, 333, 500);
    row("start-up, 441 wide", -1.0, 3.0, 3.5, 441, 333, 500);
    row("start-up at 4K", -1.0, 3.0, 3.5, 3640, 2000, 500);
    row("chaos at 4K", 0.0, 1.0, 4.0, 3640, 2000, 500);
    row("chaos, no transient", 0.0, 1.0, 4.0, 3640, 20, 0);
    row("period 3", -1.0, 3.0, 3.83, 441, 40, 500);
    // With A above 4 and a transient, each of these orbits is at 0 after one step and the whole
    // strip is period 1.
    row("A above 4", -1.0, 3.0, 4.5, 441, 40, 500);
    // The next double above 4: the test for A above 4 must already take it.
    row("A just above 4", 0.0, 1.0, 4.0000000000000009, 441, 40, 500);
    row("negative A", -1.0, 3.0, -2.0, 441, 40, 500);
    row("huge A", -1.0, 3.0, 1e300, 441, 40, 500);
    row("huge negative A", -1.0, 3.0, -1e300, 441, 40, 500);
    // The orbits are NaN, so the plain form gives period 70 and the strip must take the last
    // palette entry.
    row("NaN A", -1.0, 3.0, kNaN, 40, 20, 500);
    row("no transient", 0.2, 0.8, 3.56, 441, 20, 0);
    row("negative transient", 0.49, 0.51, 3.5699, 441, 64, -3);
    row("longest transient", -1.0, 3.0, 3.83, 97, 20, 32767);
    row("wide window", -1000.5, 1000.5, 3.9, 441, 40, 500);
    row("widest window", -1e300, 1e300, 3.9, 441, 16, 500);
    row("tiny window", 0.3, 0.3 + 1e-12, 3.9, 441, 16, 500);
    row("window through 0 and 1", -1e-9, 1.0 + 1e-9, 4.0, 200, 16, 500);
    // No column is drawn, and both forms must return -1.
    row("width 0", -1.0, 3.0, 3.5, 0, 30, 500);
    // The strip covers the image exactly, rows 0 to 14; the next row down in the table pushes part
    // of it above the top.
    row("height 15", -1.0, 3.0, 3.5, 100, 15, 500);
    row("height 10, strip clipped", -1.0, 3.0, 3.5, 100, 10, 500);
    row("height 1", -1.0, 3.0, 3.2, 100, 1, 500);
    row("height 0", -1.0, 3.0, 3.2, 100, 0, 500);

    // The period-doubling edges (where orbits settle slowly and verifications
    // run long), the end of the cascade, chaos and beyond, on a whole and on
    // a tiny range, with every kind of transient, at widths around a block of
    // lanes and at 4K.
    const struct {
        const char *name;
        double a;
    } as[] = {{"A 3", 3.0},
              {"A 1+sqrt6", 3.449489742783178},
              {"A 3.5441", 3.5440903595519228},
              {"A 3.5644", 3.5644072660954026},
              {"A 3.5699", 3.5699456718709449},
              {"A 3.8284", 3.8284271247461903},
              {"A 4", 4.0},
              {"A 4.2", 4.2}};
    const struct {
        const char *name;
        double lo, hi;
    } ranges[] = {{"-1..3", -1.0, 3.0}, {"0.5 + 1e-13", 0.5, 0.5 + 1e-13}};
    // 0 and -5 both mean no transient, and 32767 is the largest count the 16-bit parameter can
    // hold.
    const int transients[] = {500, 0, -5, 32767};
    const int widths[] = {1, 2, 15, 16, 17, 33, 3640};
    for (const auto &a : as)
        for (const auto &r : ranges)
            for (int t : transients)
                for (int w : widths) {
                    // The longest transient therefore runs only at widths up to 33. That leaves 27
                    // pairs of transient and width for each A and range, or 432 rows per kernel.
                    if (t == 32767 && w > 33)
                        continue; // 3640 columns of 32767 steps: the plain form alone would take seconds
                    const QByteArray name = QByteArray(a.name) + ", " + r.name + ", transient " +
                                            QByteArray::number(t) + ", width " + QByteArray::number(w);
                    row(name.constData(), r.lo, r.hi, a.a, w, 20, t);
                }
}

void TstFastPath::basins()
{
    QFETCH(int, kernel);
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, a);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, transient);
    const UseKernel use(kernel);
    QVERIFY(use.ok);
    // Static, so the palette is built once and shared by the rows.
    static const Palette pal;
    const core::Viewport vp{minX, maxX, -1, 2, width, height};
    Canvas want(width, height), got(width, height);
    // Something under the strip, so that a pixel left out would show.
    for (Canvas *c : {&want, &got}) {
        // No palette entry equals this colour: its top channel 0x12 would need a factor of 0x92 =
        // 146, and the factors end at 71.
        c->setBrushColor(0x00123456);
        c->rectangle(0, 0, width, height);
    }
    const int pw = refBasins(want, vp, a, transient, pal.c);
    const int pg = plot::drawBasins(got, vp, a, static_cast<std::int16_t>(transient), pal.c);
    // The returned period is checked apart from the pixels, because widths 0 and 1 draw nothing
    // and show their result only here.
    QCOMPARE(pg, pw);
    QCOMPARE(firstDifference(want, got), QByteArray());
}

// Random strips: values of A spread over the interesting range, near the
// edges of the cascade and anywhere at all, ranges from tiny to wide, random
// transients and widths; every column's verdict against the plain form.
void TstFastPath::basinsRandom_data()
{
    QTest::addColumn<int>("kernel");
    for (const Kernel &k : kernels())
        QTest::newRow(k.name) << int(k.k);
}

void TstFastPath::basinsRandom()
{
    QFETCH(int, kernel);
    const UseKernel use(kernel);
    QVERIFY(use.ok);
    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The same edges as in basins_data, without the last value above 4.
    const double edges[] = {3.0, 3.449489742783178, 3.5440903595519228, 3.5644072660954026, 3.5699456718709449,
                            3.8284271247461903, 4.0};
    constexpr int kCases = 600;
    long columns = 0;
    for (int n = 0; n < kCases; ++n) {
        double a;
        // The four kinds of A take turns, 150 strips each.
        switch (n % 4) {
        case 0: a = 2.8 + 1.2 * unit(rng); break;
        // Within half a unit of an edge at most, and down to about 2^-40 of it, where orbits
        // settle slowest.
        case 1: a = edges[rng() % 7] + std::ldexp(unit(rng) - 0.5, -int(rng() % 40)); break;
        case 2: a = 3.5 + 0.5 * unit(rng); break;
        default: a = std::ldexp(unit(rng) - 0.5, int(rng() % 8)); break; // -64 .. 64
        }
        // The middle lies between -0.5 and 1.5, and the half width between almost nothing and 1.
        const double mid = -0.5 + 2.0 * unit(rng), half = std::ldexp(unit(rng), -int(rng() % 50));
        // From -50 to 649, so some of the strips run with a negative count, which means no
        // transient.
        const int transient = int(rng() % 700) - 50;
        const int width = 1 + int(rng() % 70);
        std::vector<double> xs;
        for (int i = 0; i < width; ++i)
            xs.push_back(mid - half + 2.0 * half * i / width);
        // The start points go straight to classifyOrbits here, with no canvas or colours between,
        // so a failure names the orbit itself.
        const QByteArray diff = lanesDiffer(a, xs, transient);
        if (!diff.isEmpty())
            QFAIL(QByteArray("random case ") + QByteArray::number(n) + ": " + diff);
        columns += width;
    }
    qInfo("%d random strips (%ld start points), every verdict equal to the plain form's", kCases, columns);
}

// ---- The graph ----

void TstFastPath::graph_data()
{
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("a");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("start-up") << -1.0 << 3.0 << -1.0 << 2.0273 << 3.5 << 440 << 333;
    QTest::newRow("start-up at 4K") << -1.0 << 3.0 << -1.0 << 2.0273 << 3.5 << 3640 << 2000;
    QTest::newRow("A = 4 on the unit square") << 0.0 << 1.0 << 0.0 << 1.0 << 4.0 << 441 << 441;
    QTest::newRow("A above 4") << -1.0 << 3.0 << -1.0 << 2.0 << 4.5 << 441 << 100;
    QTest::newRow("negative A") << -1.0 << 3.0 << -1.0 << 2.0 << -2.0 << 441 << 100;
    QTest::newRow("huge A: rows clamped") << -1.0 << 3.0 << -1.0 << 2.0 << 1e300 << 441 << 100;
    // The vertical range is 1e-7: y = 0 lands near 333 * 0.5 / 1e-7, about 1.7e9, and is cut to
    // 32767.
    QTest::newRow("rows beyond 16 bits") << -1.0 << 3.0 << 0.5 << 0.5000001 << 3.83 << 441 << 333;
    // Beyond 1000 in size refF returns x itself, so the ends of the graph follow the diagonal y =
    // x.
    QTest::newRow("frozen beyond 1000") << -2000.0 << 2000.0 << -2000.0 << 2000.0 << 3.5 << 441 << 333;
    QTest::newRow("no vertical range: NaN rows") << -1.0 << 3.0 << 1.0 << 1.0 << 3.5 << 441 << 100;
    // Column 0 of width 0 is NaN, so the single point gets kNoPixel as its row, and drawing and
    // pen must cope with it.
    QTest::newRow("width 0") << -1.0 << 3.0 << -1.0 << 2.0 << 3.5 << 0 << 50;
    QTest::newRow("width 1") << -1.0 << 3.0 << -1.0 << 2.0 << 3.5 << 1 << 50;
    QTest::newRow("width 2") << -1.0 << 3.0 << -1.0 << 2.0 << 3.5 << 2 << 50;
}

void TstFastPath::graph()
{
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, minY);
    QFETCH(double, maxY);
    QFETCH(double, a);
    QFETCH(int, width);
    QFETCH(int, height);
    const core::Viewport vp{minX, maxX, minY, maxY, width, height};
    Canvas want(width, height), got(width, height);
    refGraph(want, vp, a);
    plot::drawGraph(got, vp, a);
    QCOMPARE(firstDifference(want, got), QByteArray());
    // The pen is part of the result: a later lineTo would start from it. refGraph leaves it at
    // column width, on the row of the last point.
    QCOMPARE(got.penX(), want.penX());
    QCOMPARE(got.penY(), want.penY());
}

// ---- The sweep ----

// Every machine runs the base and the scalar kernel; the AVX2 one runs, and is
// chosen at start, exactly where the processor has AVX2.
void TstFastPath::kernelChoice()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
#else
    const bool avx2 = false;
#endif
    QVERIFY(core::laneKernelSupported(core::LaneKernel::Base));
    QVERIFY(core::laneKernelSupported(core::LaneKernel::Scalar));
    QCOMPARE(core::laneKernelSupported(core::LaneKernel::Avx2), avx2);
    QCOMPARE(core::laneKernel(), avx2 ? core::LaneKernel::Avx2 : core::LaneKernel::Base);
    for (const Kernel &k : kernels()) {
        const UseKernel use(int(k.k));
        QVERIFY(use.ok);
        QCOMPARE(core::laneKernel(), k.k);
    }
    QCOMPARE(core::laneKernel(), avx2 ? core::LaneKernel::Avx2 : core::LaneKernel::Base);
}

// The lanes whose orbits repeat themselves exactly are the ones a sweep may
// stop plotting: every lane at a superstable A, none in chaos.
void TstFastPath::sweepLanesCycle_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<double>("a");
    QTest::addColumn<uint>("cycling");
    const struct {
        const char *name;
        double a;
        uint cycling;
    } rows[] = {
        {"fixed point at A = 2", 2.0, ~0u},
        {"2-cycle at A = 1 + sqrt 5", 3.2360679774997896, ~0u},
        {"chaos at A = 3.9", 3.9, 0u},
    };
    for (const auto &r : rows)
        for (const Kernel &k : kernels())
            QTest::addRow("%s, %s", r.name, k.name) << int(k.k) << r.a << r.cycling;
}

void TstFastPath::sweepLanesCycle()
{
    QFETCH(int, kernel);
    QFETCH(double, a);
    QFETCH(uint, cycling);
    const UseKernel use(kernel);
    QVERIFY(use.ok);
    core::SweepLanes lanes;
    for (int l = 0; l < core::kSweepBlock; ++l) {
        lanes.a[l] = a;
        lanes.x[l] = 0.3 + l * 1e-3;
    }
    std::vector<std::uint8_t> marks((100 + 1) * core::kSweepBlock);
    core::sweepLanesPlot(lanes, 200, core::SweepRowsOf{100, 1.0, 0.0}, marks.data());
    QCOMPARE(lanes.plotted, 200);
    QCOMPARE(uint(lanes.cycling), cycling);
}

void TstFastPath::sweep_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<Sweep>("k");
    const struct {
        const char *name;
        Sweep k;
    } rows[] = {
        {"carry, start-up", {2, 4.2, -1, 2.0273, 497, 424, 50, 100, true, false}},
        {"fresh, start-up", {2, 4.2, -1, 2.0273, 497, 424, 50, 70, false, false}},
        {"carry, right to left", {2, 4.2, -1, 2.0273, 497, 424, 50, 100, true, true}},
        {"carry, right to left inside [0, 4]", {2.5, 4, -0.1, 1.1, 301, 200, 300, 5, true, true}},
        {"carry at 4K", {2, 4.2, -1, 2.0273, 3700, 2100, 50, 100, true, false}},
        {"fresh at 4K", {0, 5, -3, 3, 3700, 2100, 50, 70, false, false}},
        {"carry, Kvo 1000", {2, 4.2, -1, 2.0273, 497, 424, 1000, 100, true, false}},
        {"fresh, Kvo 1000", {2, 4.2, -1, 2.0273, 497, 424, 1000, 70, false, false}},
        {"falling A", {4.2, 2, -1, 2.0273, 333, 111, 40, 70, false, false}},
        {"one A", {3.5, 3.5, 0, 1, 100, 64, 20, 0, false, false}},
        {"narrow rows", {3.8, 3.9, 0.45, 0.55, 250, 300, 200, 70, false, false}},
        {"rows beyond 16 bits", {3.99, 4.01, 1e-9, 2e-9, 129, 40, 60, 3, false, false}},
        {"rows beyond 16 bits, carry", {3.5, 3.9, 0.5, 0.5000001, 129, 40, 60, 3, true, false}},
        {"no vertical range: NaN rows", {2, 4.2, 1, 1, 129, 40, 60, 3, true, false}},
        {"Kvo 0", {2, 4.2, -1, 2.0273, 60, 50, 0, 70, true, false}},
        {"negative counts", {2, 4.2, -1, 2.0273, 60, 50, -5, -3, false, false}},
        {"width 0", {2, 4.2, -1, 2.0273, 0, 50, 50, 100, true, false}},
        {"width 1", {2, 4.2, -1, 2.0273, 1, 50, 50, 100, true, true}},
        {"width 2", {2, 4.2, -1, 2.0273, 2, 50, 50, 70, false, false}},
        {"width 7, fresh", {2, 4.2, -1, 2.0273, 7, 50, 50, 70, false, false}},
        {"width 15, fresh", {2, 4.2, -1, 2.0273, 15, 50, 50, 70, false, false}},
        {"width 16, fresh", {2, 4.2, -1, 2.0273, 16, 50, 50, 70, false, false}},
        {"width 17, fresh", {2, 4.2, -1, 2.0273, 17, 50, 50, 70, false, false}},
        {"width 33, fresh", {2, 4.2, -1, 2.0273, 33, 50, 50, 70, false, false}},
        {"fresh at 4K, Kvo 1000", {2, 4.2, -1, 2.0273, 3700, 2100, 1000, 70, false, false}},
        {"fresh, Kvo 65, no skip", {2.9, 4.1, -0.5, 1.5, 97, 80, 65, 0, false, false}},
        {"fresh, NaN start of A", {kNaN, 4.2, -1, 2.0273, 40, 50, 50, 70, false, false}},
        {"fresh, box taller than the marks", {2, 4.2, -1, 2.0273, 40, 5000, 50, 70, false, false}},
        {"height 0", {2, 4.2, -1, 2.0273, 60, 0, 50, 70, true, false}},
        {"height 1", {2, 4.2, -1, 2.0273, 60, 1, 50, 70, false, false}},
        // The orbits repeat exactly long before the end, and the last block
        // still runs to it: the point it leaves is that of an odd count.
        // (A * 0.3) * 0.7 is exactly 1, which maps to 0 and stays there.
        {"an orbit through 1, fresh", {0x1.30c30c30c30c3p+2, 0x1.30c30c30c30c3p+2, -0.1, 1, 20, 50, 20, 0, false, false}},
        {"one block of 2-cycles, Kvo odd", {3.2360679774997896, 3.2360679774997896, 0, 1, 20, 50, 101, 0, false, false}},
    };
    for (const auto &r : rows)
        for (const Kernel &k : kernels())
            QTest::addRow("%s, %s", r.name, k.name) << int(k.k) << r.k;
}

void TstFastPath::sweep()
{
    QFETCH(int, kernel);
    QFETCH(Sweep, k);
    const UseKernel use(kernel);
    QVERIFY(use.ok);
    Canvas want(k.w, k.h), got(k.w, k.h);
    // The step is worked out once and given to both forms, so a difference can only come from the
    // drawing. With no columns it is not needed, and 0 stands in.
    const double step = k.w > 0 ? core::sweepStep(k.minPar, k.maxPar, k.w) : 0.0;
    const plot::SweepState ws = refSweep(want, k, step);

    const plot::DiagramRows rows{k.h, k.maxY, k.minY};
    // Must start from the same A as refSweep, under the same condition; x is set below in the
    // carry case.
    plot::SweepState gs{k.rightToLeft && k.carry ? k.maxPar : k.minPar, 0};
    if (k.carry) {
        // carryColumns takes up an orbit already settled, so the 500 steps at minPar are made here
        // first. freshColumns is instead given the start point 0.3.
        gs.x = plot::iterate(k.minPar, 0.3, 500);
        plot::carryColumns(got, k.w, rows, k.rightToLeft, step, k.skip, k.kvo, plot::kSweepYellow, gs);
    } else {
        plot::freshColumns(got, k.w, rows, step, 0.3, k.skip, k.kvo, plot::kSweepYellow, gs);
    }
    QCOMPARE(firstDifference(want, got), QByteArray());
    // Compared bit for bit, because this state shows rounding differences that are too small to
    // move a pixel.
    QVERIFY2(sameBits(gs.par, ws.par), hex(gs.par) + " instead of " + hex(ws.par));
    QVERIFY2(sameBits(gs.x, ws.x), hex(gs.x) + " instead of " + hex(ws.x));
}

// ---- The canvas's column writers ----

void TstFastPath::column_data()
{
    QTest::addColumn<int>("x");
    QTest::newRow("first") << 0;
    QTest::newRow("inside") << 7;
    QTest::newRow("last") << 19;
    QTest::newRow("right of the image") << 20;
    QTest::newRow("left of the image") << -1;
    QTest::newRow("no pixel") << core::kNoPixel;
    QTest::newRow("int max") << std::numeric_limits<int>::max();
}

void TstFastPath::column()
{
    QFETCH(int, x);
    Canvas want(20, 12), got(20, 12);
    // The image has rows 0 to 11, so 11 and 12 lie on either side of the bottom edge. The extreme
    // values would overflow an offset worked out before the range check.
    const int rows[] = {0, 5, 11, 12, 13, -1, -32768, 32767, core::kNoPixel, std::numeric_limits<int>::max()};
    // The column is taken once and written many times, also for an x outside the image, where each
    // write must leave the same pixels as setPixel does.
    const Canvas::Column col = got.column(x, 0x00ABCDEF);
    for (int y : rows) {
        want.setPixel(x, y, 0x00ABCDEF);
        col.set(y);
    }
    QCOMPARE(firstDifference(want, got), QByteArray());
    // A canvas without an image has no column to write.
    Canvas empty;
    // Nothing is compared after this: the check is that the write returns without touching memory.
    empty.column(0, 0x00ABCDEF).set(0);
}

void TstFastPath::fillColumns_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("y2");
    // With these limits x2 - x1 does not fit in an int, so the size of a range must not be taken
    // before it is clipped.
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // x2 and y2 are exclusive: this row covers column 3, rows 2 to 8. Equal or reversed ends
    // therefore mean nothing to fill.
    QTest::newRow("inside") << 3 << 4 << 2 << 9;
    QTest::newRow("one pixel") << 3 << 4 << 4 << 5;
    QTest::newRow("empty") << 3 << 4 << 5 << 5;
    QTest::newRow("reversed") << 3 << 4 << 9 << 2;
    QTest::newRow("no columns") << 6 << 6 << 0 << 12;
    QTest::newRow("columns reversed") << 9 << 2 << 0 << 12;
    QTest::newRow("through the top") << 0 << 1 << -4 << 3;
    QTest::newRow("through the bottom") << 19 << 20 << 9 << 40;
    QTest::newRow("whole column and more") << 5 << 6 << -100 << 100;
    QTest::newRow("above the image") << 5 << 6 << -20 << -1;
    QTest::newRow("below the image") << 5 << 6 << 12 << 30;
    QTest::newRow("left of the image") << -1 << 0 << 0 << 12;
    QTest::newRow("right of the image") << 20 << 21 << 0 << 12;
    QTest::newRow("int limits") << 6 << 7 << kMin << kMax;
    QTest::newRow("a run of columns") << 2 << 11 << 9 << 12;
    QTest::newRow("a run through the left edge") << -3 << 4 << 1 << 5;
    QTest::newRow("a run through the right edge") << 15 << 25 << 1 << 5;
    QTest::newRow("every column, int limits") << kMin << kMax << 10 << 11;
}

void TstFastPath::fillColumns()
{
    QFETCH(int, x1);
    QFETCH(int, x2);
    QFETCH(int, y1);
    QFETCH(int, y2);
    // The plain loops below are clipped to one pixel beyond each edge. Without that, the rows with
    // int limits would take billions of passes; long long keeps the clipping itself free of mixed
    // types.
    Canvas want(20, 12), got(20, 12);
    // Through setPixel one pixel at a time, only those that can be on the image.
    for (long long x = std::max<long long>(x1, -1); x < std::min<long long>(x2, 21); ++x)
        for (long long y = std::max<long long>(y1, -1); y < std::min<long long>(y2, 13); ++y)
            want.setPixel(int(x), int(y), 0x00ABCDEF);
    got.fillColumns(x1, x2, y1, y2, 0x00ABCDEF);
    QCOMPARE(firstDifference(want, got), QByteArray());
}

// The rows of a rectangle are filled several pixels per store: spans of every
// length modulo the store's width, clipped on either side.
void TstFastPath::rectangle_data()
{
    QTest::addColumn<QRect>("corners"); // (x1, y1) and (x2, y2) as left/top and width/height
    QTest::newRow("whole canvas") << QRect(0, 0, 21, 12);
    // Widths 1 and 2 have no inside and come out in the pen colour alone; from 3 on there is a
    // brush span of width - 2.
    for (int w = 1; w <= 10; ++w)
        QTest::addRow("width %d", w) << QRect(3, 2, w, 7);
    // Covers columns -5 to 8 and rows -3 to 3, so the left and top outlines fall off the canvas
    // and the visible left and top edges show the brush.
    QTest::newRow("clipped left and top") << QRect(-5, -3, 14, 7);
    QTest::newRow("clipped right and bottom") << QRect(15, 8, 25, 32);
    QTest::newRow("clipped all round") << QRect(-9, -9, 40, 40);
    QTest::newRow("one row") << QRect(0, 5, 21, 1);
    QTest::newRow("two rows") << QRect(1, 5, 19, 2);
}

void TstFastPath::rectangle()
{
    QFETCH(QRect, corners);
    // x2 and y2 are exclusive ends, x plus width. QRect's own right() and bottom() are one less
    // and would shrink the rectangle.
    const int x1 = corners.x(), y1 = corners.y(), x2 = x1 + corners.width(), y2 = y1 + corners.height();
    Canvas want(21, 12), got(21, 12);
    const Color pen = 0x00112233, brush = 0x00445566;
    // The outline is the outermost pixel on each side of the unclipped rectangle, so clipping must
    // not draw a new outline along the canvas edge.
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            want.setPixel(x, y, x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1 ? pen : brush);
    got.setPenColor(pen);
    got.setBrushColor(brush);
    got.rectangle(x1, y1, x2, y2);
    QCOMPARE(firstDifference(want, got), QByteArray());
}

// ---- The texts read and written without allocations ----

void TstFastPath::editText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("number") << QStringLiteral("3,5");
    QTest::newRow("blanks and exponent") << QStringLiteral("  -1,25E-3\t");
    // 64 and 65 characters are neighbouring lengths, so that a text one character longer is shown
    // to come through whole.
    QTest::newRow("64 characters") << QString(64, QLatin1Char('7'));
    QTest::newRow("65 characters") << QString(65, QLatin1Char('7'));
    // The Cyrillic word takes two bytes per letter in UTF-8, so its length in bytes is not its
    // length in characters.
    QTest::newRow("Cyrillic") << QStringLiteral("три");
    QTest::newRow("no-break space") << QStringLiteral("3,5\u00a0");
    QTest::newRow("DEL, the last ASCII") << QStringLiteral("1\u007f");
    // One character that is two units in a QString and four bytes in UTF-8; converting unit by
    // unit would break it.
    QTest::newRow("beyond the BMP") << QStringLiteral("1\U0001F600");
}

void TstFastPath::editText()
{
    QFETCH(QString, text);
    QLineEdit e;
    e.setText(text);
    // Kept as a named object because the view taken from it on the next line owns nothing, and
    // must not outlive what it points to.
    const EditText t(&e);
    const std::string_view v = t;
    // toStdString gives UTF-8, so the view must hold the same bytes, whatever characters the text
    // has.
    QCOMPARE(std::string(v), e.text().toStdString());
    // Confirms that the edit box kept the text as given; otherwise the row would be testing some
    // other input.
    QCOMPARE(e.text(), text);
}

void TstFastPath::labelText()
{
    // Texts written in turn, each given to a label as it is written: every
    // text the label shows is the one just written, whichever buffer it took.
    QLabel label;
    // Used in rounds: fresh() hands out an empty string to write into, and current() then gives
    // the text last written.
    LabelText t;
    // Equal texts in a row too: the label then keeps the buffer it holds.
    const long long numbers[] = {0, 7, 7, -12, 123456789012345, 7, 0};
    for (long long n : numbers) {
        QString &s = t.fresh();
        // The text is built by appending, so anything left over from an earlier round would end up
        // in front of it.
        QVERIFY(s.isEmpty());
        s.append(u"Всё вместе ");
        LabelText::appendNumber(s, n);
        LabelText::appendAscii(s, " ; 0,25");
        label.setText(s);
        const QString want = QStringLiteral("Всё вместе ") + QString::number(n) + QStringLiteral(" ; 0,25");
        QCOMPARE(label.text(), want);
        QCOMPARE(t.current(), want);
    }
    // A copy held elsewhere stays as it was when the buffers are written again.
    const QString kept = t.current();
    // At this point kept and the label both hold the text of the last number, 0. Two further
    // rounds are written over the buffers, and neither holder may change.
    for (int i = 0; i < 2; ++i) {
        QString &s = t.fresh();
        // The smallest long long has no positive counterpart, so taking its sign off before
        // forming the digits would overflow.
        LabelText::appendNumber(s, std::numeric_limits<long long>::min());
    }
    QCOMPARE(kept, QStringLiteral("Всё вместе 0 ; 0,25"));
    QCOMPARE(label.text(), QStringLiteral("Всё вместе 0 ; 0,25"));
    QCOMPARE(t.current(), QString::number(std::numeric_limits<long long>::min()));
}

// With Qt Widgets in use this makes a QApplication, which the QLineEdit and QLabel above need. The
// moc file is included after the class because a Q_OBJECT class declared in a .cpp has its
// generated code compiled in with it.
QTEST_MAIN(TstFastPath)
#include "tst_fastpath.moc"
