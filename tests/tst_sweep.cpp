// The sweep without carry-over shared among threads against the same sweep
// on the calling thread alone: the same pixels, the same tiles marked as
// drawn and changed, and the same A and point left for the next sweep, for
// every number of threads from 1 to all the cores, and on every kernel
// variant the machine can run. Built once more under ThreadSanitizer
// (scripts/test-tsan), which watches the threads' shares for races.
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "bits.h"
#include "canvas/canvas.h"
#include "core/lanes.h"
#include "core/sweep.h"
#include "kernels.h"
#include "plot/diagram.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Fresh {
    double minPar, maxPar, minY, maxY;
    int w, h, everyProp, kvo;
};

} // namespace

Q_DECLARE_METATYPE(Fresh)

namespace {

// What a sweep leaves: the picture, its damage and the state for the next.
struct Result {
    QImage image;
    QRegion changed;
    std::vector<TileChange> taken;
    plot::SweepState s;
};

// A canvas with a picture on it already, so that the sweep's marks join
// those of earlier drawing as in the window; then the sweep on `threads`.
Result sweep(const Fresh &k, int threads)
{
    Canvas c(k.w, k.h);
    c.setPenColor(0x00FF0000);
    c.moveTo(0, 0);
    c.lineTo(k.w, k.h);
    c.takeChanged();
    plot::setSweepThreads(threads);
    const double step = k.w > 0 ? core::sweepStep(k.minPar, k.maxPar, k.w) : 0.0;
    plot::SweepState s{k.minPar, 0.25};
    plot::freshColumns(c, k.w, plot::DiagramRows{k.h, k.maxY, k.minY}, step, 0.3, k.everyProp, k.kvo,
                       plot::kSweepYellow, s);
    plot::setSweepThreads(0);
    Result r;
    const Canvas::Changes changes = c.takeChanges();
    r.changed = changes.region;
    r.taken.assign(changes.boxes.begin(), changes.boxes.end());
    r.image = c.image().copy();
    r.s = s;
    return r;
}

using support::hex;
using support::sameBits;

// Empty when the two agree, else the first difference.
QByteArray difference(const Result &want, const Result &got)
{
    for (int y = 0; y < want.image.height(); ++y)
        for (int x = 0; x < want.image.width(); ++x)
            if (want.image.pixel(x, y) != got.image.pixel(x, y))
                return "pixel (" + QByteArray::number(x) + ", " + QByteArray::number(y) + ")";
    if (want.changed != got.changed)
        return "the changed region";
    if (want.taken.size() != got.taken.size())
        return "the number of changed tiles";
    for (std::size_t i = 0; i < want.taken.size(); ++i)
        if (want.taken[i].tile != got.taken[i].tile || std::memcmp(&want.taken[i].box, &got.taken[i].box,
                                                                   sizeof(TileBox)) != 0)
            return "changed tile " + QByteArray::number(qulonglong(i));
    if (!sameBits(want.s.par, got.s.par))
        return "A left: " + hex(got.s.par) + " instead of " + hex(want.s.par);
    if (!sameBits(want.s.x, got.s.x))
        return "point left: " + hex(got.s.x) + " instead of " + hex(want.s.x);
    return {};
}

} // namespace

class TstSweep : public QObject {
    Q_OBJECT
private slots:
    void sharedAmongThreads_data();
    void sharedAmongThreads();
    void rowsHandedOverHere();
};

void TstSweep::sharedAmongThreads_data()
{
    QTest::addColumn<Fresh>("k");
    QTest::addColumn<int>("kernel");
    const struct {
        const char *name;
        Fresh k;
    } rows[] = {
        {"start-up", {2, 4.2, -1, 2.0273, 497, 424, 70, 50}},
        {"Kvo 1000", {2, 4.2, -1, 2.0273, 497, 424, 70, 1000}},
        {"at 4K", {0, 5, -3, 3, 3700, 2100, 70, 50}},
        {"two blocks and a bit", {2.9, 4.1, -0.5, 1.5, 67, 80, 0, 65}},
        {"one column more than a block", {2, 4.2, -1, 2.0273, 33, 50, 70, 50}},
        {"chaotic, long runs", {3.6, 4, 0, 1, 301, 200, 3000, 2000}},
        {"falling A", {4.2, 2, -1, 2.0273, 333, 111, 40, 70}},
        {"NaN start of A", {kNaN, 4.2, -1, 2.0273, 100, 50, 70, 50}},
        {"rows beyond 16 bits", {3.99, 4.01, 1e-9, 2e-9, 129, 40, 3, 60}},
        {"box taller than the marks", {2, 4.2, -1, 2.0273, 100, 5000, 70, 50}},
        {"height 0", {2, 4.2, -1, 2.0273, 100, 0, 70, 50}},
        {"Kvo 0", {2, 4.2, -1, 2.0273, 100, 50, 70, 0}},
    };
    for (const auto &r : rows)
        for (const support::Kernel &k : support::kernels())
            QTest::addRow("%s, %s", r.name, k.name) << r.k << int(k.k);
}

void TstSweep::sharedAmongThreads()
{
    QFETCH(Fresh, k);
    QFETCH(int, kernel);
    const support::UseKernel use(kernel);
    QVERIFY(use.ok);
    const Result one = sweep(k, 1);
    // 2, an odd count that leaves some threads a block fewer, all the
    // cores, and more threads than most rows have blocks.
    for (int threads : {2, 3, QThread::idealThreadCount(), 64}) {
        const QByteArray diff = difference(one, sweep(k, threads));
        if (!diff.isEmpty())
            QFAIL(QByteArray::number(threads) + " threads: " + diff);
    }
}

namespace {

// A canvas that notes every column whose rows it is handed, and on which
// thread: a canvas of the window's may do anything there (the tests' full
// work canvas copies pixels), so it must be the canvas's own thread.
class Witness : public Canvas {
public:
    using Canvas::Canvas;
    std::vector<int> xs;
    int elsewhere = 0;

protected:
    void columnWritten(int x, int lo, int hi) override
    {
        if (QThread::currentThread() != thread_)
            ++elsewhere;
        xs.push_back(x);
        Canvas::columnWritten(x, lo, hi);
    }

private:
    QThread *thread_ = QThread::currentThread();
};

} // namespace

void TstSweep::rowsHandedOverHere()
{
    // Sweeps back to back, so that threads still waking from one sweep meet
    // the next: every column's rows come to the calling thread, once,
    // whatever the threads.
    for (int threads : {2, QThread::idealThreadCount(), 64})
        for (int i = 0; i < 20; ++i) {
            Witness c(1000, 300);
            plot::setSweepThreads(threads);
            plot::SweepState s{3.4, 0.25};
            plot::freshColumns(c, c.width(), plot::DiagramRows{c.height(), 1.0, 0.0}, 0.0006, 0.3, 20, 200,
                               plot::kSweepYellow, s);
            plot::setSweepThreads(0);
            QCOMPARE(c.elsewhere, 0);
            std::sort(c.xs.begin(), c.xs.end());
            QCOMPARE(int(c.xs.size()), c.width());
            for (int x = 0; x < c.width(); ++x)
                QCOMPARE(c.xs[std::size_t(x)], x);
        }
}

QTEST_GUILESS_MAIN(TstSweep)
#include "tst_sweep.moc"
