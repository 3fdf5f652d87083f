// The numeric core without any window: the map, the plot transforms and the
// classification of orbits.
#include <QTest>

#include <cmath>
#include <cstdio>
#include <limits>

#include "bits.h"
#include "core/classify.h"
#include "core/extended.h"
#include "core/mapmodel.h"
#include "core/sweep.h"

namespace {

// Doubles compared bit for bit; a failure shows both as hexadecimal floats.
using support::hex;

// The default window on the design-size plot.
core::Viewport designView() { return core::Viewport{-1, 3, -1, 2, 440, 333}; }

} // namespace

class TstCore : public QObject {
    Q_OBJECT

private slots:
    void logistic_data();
    void logistic();
    void sweepMap_data();
    void sweepMap();
    void transforms_data();
    void transforms();
    void worldBack();
    void roundTrip();
    void noArea();
    void classify_data();
    void classify();
    void classifyFixtures();
};

void TstCore::logistic_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    // The guard is strict: 1000 itself still follows the formula.
    QTest::newRow("x = 1000 follows the formula") << 3.5 << 1000.0 << 3.5 * 1000 * -999.0;
    QTest::newRow("x = -1000 follows the formula") << 3.5 << -1000.0 << (3.5 * -1000) * 1001.0;
    const double above = std::nextafter(1000.0, 2000.0);
    QTest::newRow("just above 1000 is frozen") << 3.5 << above << above;
    QTest::newRow("below -1000 is frozen") << 3.5 << -1000.5 << -1000.5;
    QTest::newRow("frozen even for A above 4") << 4.0001 << 1e6 << 1e6;
    QTest::newRow("frozen for a negative A") << -2.0 << -3e300 << -3e300;
    QTest::newRow("A = 4 is no guard") << 4.0 << 0.5 << 1.0;
    QTest::newRow("A above 4 maps to 0") << 4.0001 << 0.5 << 0.0;
    QTest::newRow("A above 4 at x = 1000") << 5.0 << 1000.0 << 0.0;
    QTest::newRow("F(0) with A = 4") << 4.0 << 0.0 << 0.0;
    QTest::newRow("F(1) with A = 4") << 4.0 << 1.0 << 0.0;
    // (-3 * 1) * 0 is the formula's negative zero.
    QTest::newRow("F(1) with A = -3") << -3.0 << 1.0 << -0.0;
    // (A x)(1 - x), not A (x (1 - x)): the two differ in the last bit here.
    QTest::newRow("evaluation order") << 3.7 << 0.02 << 0x1.290abb44e50c7p-4;
}

void TstCore::logistic()
{
    QFETCH(double, a);
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(hex(core::logistic(a, x)), hex(expected));
}

// The sweep's map: [0, 1] follows the formula, its ends included; an orbit
// that has left it is -1, for good.
void TstCore::sweepMap_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::newRow("A = 4 at 1/2") << 4.0 << 0.5 << 1.0;
    QTest::newRow("1 itself maps to 0") << 4.0 << 1.0 << 0.0;
    QTest::newRow("0 maps to 0") << 4.0 << 0.0 << 0.0;
    QTest::newRow("just above 1 has left") << 4.0 << std::nextafter(1.0, 2.0) << -1.0;
    QTest::newRow("just below 0 has left") << 4.0 << -std::numeric_limits<double>::denorm_min() << -1.0;
    QTest::newRow("-1 stays") << 3.5 << -1.0 << -1.0;
    QTest::newRow("A above 4 leaves") << 4.5 << 0.5 << 1.125;
}

void TstCore::sweepMap()
{
    QFETCH(double, a);
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(hex(core::sweepMap(a, x)), hex(expected));
}

void TstCore::transforms_data()
{
    QTest::addColumn<double>("minX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");

    QTest::newRow("origin of the default window")
        << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << 0.0 << 0.0 << 110 << 222;
    QTest::newRow("lower edges") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << -1.0 << -1.0 << 0 << 333;
    QTest::newRow("upper edges") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << 3.0 << 2.0 << 440 << 0;
    // 1.5 and 4.5 go to the even neighbour, as do -1.5 and the row 2.5.
    QTest::newRow("half to even, down") << 0.0 << 4.0 << 0.0 << 4.0 << 6 << 5 << 1.0 << 2.0 << 2 << 2;
    QTest::newRow("half to even, up") << 0.0 << 4.0 << 0.0 << 4.0 << 6 << 7 << 3.0 << 2.0 << 4 << 4;
    QTest::newRow("negative half") << 0.0 << 4.0 << 0.0 << 4.0 << 6 << 6 << -1.0 << 4.0 << -2 << 0;
    QTest::newRow("far outside") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << 30.0 << 5.0 << 3410 << -333;
    // Beyond 16 bits a pixel stays at the end of the range, off the box.
    QTest::newRow("beyond 16 bits") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << 1e9 << -1e9 << 32767 << 32767;
    QTest::newRow("beyond 16 bits, negative") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << -1e9 << 1e300 << -32768
                                              << -32768;
    QTest::newRow("infinities") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << -qInf() << qInf() << -32768 << -32768;
    QTest::newRow("NaN names no pixel") << -1.0 << 3.0 << -1.0 << 2.0 << 440 << 333 << qQNaN() << qQNaN()
                                        << core::kNoPixel << core::kNoPixel;
    // A window wider than a double: the quotient is NaN, never converted.
    QTest::newRow("infinite range") << -1e308 << 1e308 << -1e308 << 1e308 << 440 << 333 << qInf() << -qInf()
                                    << core::kNoPixel << core::kNoPixel;
}

void TstCore::transforms()
{
    QFETCH(double, minX);
    QFETCH(double, maxX);
    QFETCH(double, minY);
    QFETCH(double, maxY);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, x);
    QFETCH(double, y);
    const core::Viewport vp{minX, maxX, minY, maxY, w, h};
    QTEST(vp.screenX(x), "column");
    QTEST(vp.screenY(y), "row");
}

void TstCore::worldBack()
{
    const core::Viewport vp = designView();
    QCOMPARE(hex(vp.worldX(0)), hex(-1.0));
    QCOMPARE(hex(vp.worldX(110)), hex(0.0));
    QCOMPARE(hex(vp.worldX(440)), hex(3.0));
    QCOMPARE(hex(vp.worldY(333)), hex(-1.0));
    QCOMPARE(hex(vp.worldY(0)), hex(2.0));
    // Row 222 is y = 0 only up to rounding.
    QVERIFY(std::fabs(vp.worldY(222)) < 1e-15);
    // The quotient first, then the range: other orders differ in the last bit.
    const core::Viewport odd{-0.7, 2.3, -1.1, 2.0273, 440, 333};
    QCOMPARE(hex(odd.worldX(23)), hex(-0x1.161bed61bed62p-1));
    QCOMPARE(hex(odd.worldY(4)), hex(0x1.fd5f431b53dc2p+0));
    // Columns and rows outside the box extrapolate.
    QCOMPARE(hex(vp.worldX(-110)), hex(-2.0));
    QCOMPARE(hex(vp.worldY(666)), hex(-4.0));
}

void TstCore::roundTrip()
{
    // Every grid line of the box maps back to itself, for a window that is
    // not a binary fraction.
    const core::Viewport vp{-0.7, 2.3, -1.1, 2.0273, 440, 333};
    for (int c = 0; c <= vp.width; ++c)
        QCOMPARE(vp.screenX(vp.worldX(c)), c);
    for (int r = 0; r <= vp.height; ++r)
        QCOMPARE(vp.screenY(vp.worldY(r)), r);
}

void TstCore::noArea()
{
    // A box without area divides by zero; what comes of it names no pixel.
    const core::Viewport vp{-1, 3, -1, 2, 0, 0};
    QVERIFY(std::isnan(vp.worldX(0)));
    QVERIFY(std::isnan(vp.worldY(0)));
    QCOMPARE(vp.screenY(core::logistic(3.5, vp.worldX(0))), core::kNoPixel);
    QCOMPARE(vp.screenX(0.5), 0);
}

void TstCore::classify_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("transient");
    QTest::addColumn<int>("period");

    QTest::newRow("fixed point 0") << 3.5 << 0.0 << 500 << 1;
    QTest::newRow("period 2") << 3.2 << 0.3 << 500 << 2;
    QTest::newRow("period 4") << 3.5 << 0.3 << 500 << 4;
    QTest::newRow("period 3") << 3.83 << 0.5 << 500 << 3;
    QTest::newRow("chaos") << 4.0 << 0.3 << 500 << 0;
    QTest::newRow("frozen beyond -1000") << 3.5 << -0.5 << 500 << 1;
    QTest::newRow("A above 4") << 4.5 << 0.3 << 500 << 1;
    QTest::newRow("A above 4, start beyond 1000") << 4.5 << -5000.0 << 500 << 1;
    // Without a transient the orbit from 0.3 has not reached its 4-cycle.
    QTest::newRow("no transient") << 3.5 << 0.3 << 0 << 0;
    QTest::newRow("negative transient skips none") << 3.5 << 0.3 << -7 << 0;
    // No return within 69 iterates, and every iterate within the tolerance of
    // the one 70 steps earlier.
    QTest::newRow("period 70") << 3.7025408 << 0.3 << 500 << 70;

    // Orbits built with a negative A of 2^40: x(k) = (-2^40)^k x(0) while tiny.
    // Here x(10) is about 0.5: the jump falls into the tenth pass of q = 1...
    QTest::newRow("mismatch in the tenth pass") << -0x1p40 << 0x1p-401 << 0 << 0;
    // ...and here into iterate 11, which no pass looks at.
    QTest::newRow("mismatch after the tenth pass") << -0x1p40 << -0x1p-441 << 0 << 1;
    // One skipped step brings the jump back into the tenth pass.
    QTest::newRow("one step of transient") << -0x1p40 << -0x1p-441 << 1 << 0;
}

void TstCore::classify()
{
    QFETCH(double, a);
    QFETCH(double, x);
    QFETCH(int, transient);
    QTEST(core::classifyOrbit(a, x, static_cast<std::int16_t>(transient)), "period");
}

void TstCore::classifyFixtures()
{
    // Orbits whose iterates differ by exactly the tolerance, as the extended
    // difference of two doubles: the return test needs less than it, the
    // verification passes it. The tolerance is 0.001 less 0x1.8ap-66, and the
    // 80-bit value before it one unit of 2^-73 less.
    using core::Extended;
    const Extended eps = Extended(0.001) - Extended(0x1.8ap-66);
    const Extended belowEps = Extended(0.001) - Extended(0x1.8cp-66);
    const auto diff = [](double a, double b) { return Extended(a) - Extended(b); };

    // x(1) - x(0) is exactly -eps and x(2) is back within eps of x(0): the
    // search must skip p = 1 and find 2 (taking p = 1 would give period 1).
    {
        const double a = -0x1.e8fdab71e8d28p-42, x0 = 0x1.0624dd2f1a22bp-10;
        const double x1 = core::logistic(a, x0);
        QVERIFY(diff(x1, x0) == -eps);
        QCOMPARE(core::classifyOrbit(a, x0, 0), 2);
    }
    // x(1) - x(0) one extended unit inside eps, while the same difference in
    // double rounds to beyond it: a return at p = 1 in extended precision.
    {
        const double a = -0x1.e8fda39fe84f5p-42, x0 = 0x1.0624dd2f1a22bp-10;
        const double x1 = core::logistic(a, x0);
        QVERIFY(diff(x1, x0) == -belowEps);
        QVERIFY(Extended(std::fabs(x1 - x0)) > eps);
        QCOMPARE(core::classifyOrbit(a, x0, 0), 1);
    }
    // q = 1, and x(10) - x(9), compared in the tenth pass, is exactly -eps:
    // not a mismatch (a mismatch there would give chaos).
    {
        const double a = -0x1.027e5966e51e6p+46, x0 = -0x1.dbda430c62699p-471;
        double x[11] = {x0};
        for (int i = 1; i <= 10; ++i)
            x[i] = core::logistic(a, x[i - 1]);
        QVERIFY(abs(diff(x[10], x[9])) == eps);
        QVERIFY(abs(diff(x[1], x[0])) < eps);
        QCOMPARE(core::classifyOrbit(a, x0, 0), 1);
    }
}

QTEST_APPLESS_MAIN(TstCore)
#include "tst_core.moc"
