#include "plot/diagram.h"

#include "core/lanes.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plot {

namespace {

// The points of one column; the orbit advances past the last one plotted.
// They go through one column pointer: a point is then a rounding, a compare
// and a store, with no call that would send the orbit to memory and back.
inline double plotPoints(const Canvas::Column &pixels, const DiagramRows &rows, double a, double x, int kvo)
{
    for (int k = 0; k < kvo; ++k) {
        pixels.set(rows.row(x));
        x = core::sweepMap(a, x);
    }
    return x;
}

inline double plotColumn(Canvas &c, int column, const DiagramRows &rows, double a, double x, int kvo, Color color)
{
    const Canvas::Column pixels = c.column(column, color);
    return plotPoints(pixels, rows, a, x, kvo);
}

inline double run(double a, double x, int n)
{
    for (int i = 0; i < n; ++i)
        x = core::sweepMap(a, x);
    return x;
}

// ---- The sweep without carry-over, on every core ----

constexpr int B = core::kSweepBlock;
constexpr int kMarkRows = 4096;
constexpr int kChunk = 16; // points between two looks at the cycle test
// Blocks side by side that one thread takes at a time. Two blocks share a
// cache line in most rows of the image; taken apart, two threads would write
// it at once at every block's edge, taken in pairs at every other one. More
// would leave the costly blocks to fewer threads.
constexpr int kTake = 2;
// Below this many steps of the map (about a tenth of a millisecond in the
// lanes of one core) a sweep stays on the calling thread: waking the other
// cores would cost as much as they save.
constexpr double kStepsForCores = 400000;

// The threads setSweepThreads asked for: 0 for the choice by the work and
// the cores.
std::atomic<int> g_threads{0};

// The number of threads a sweep of `blocks` blocks and `steps` steps of the
// map is shared among.
int sharesFor(int blocks, double steps)
{
    const int asked = g_threads.load(std::memory_order_relaxed);
    const int n = asked > 0 ? asked : steps >= kStepsForCores ? QThread::idealThreadCount() : 1;
    return n < blocks ? n : blocks;
}

// The marks of one thread's blocks: a byte per row and lane, and the row
// `height` for every point off the box, which is marked and never read.
struct Marks {
    explicit Marks(int h) { std::memset(m, 0, std::size_t(h > 0 ? h : 0) * B); }
    alignas(64) std::uint8_t m[(kMarkRows + 1) * B];
};

// The n <= B columns of one block, from column col0 on, the first at A = a;
// a is left at the A of the last (the running sum goes on with the next
// block). Their pixels are made from `maker` into pixels[0 .. n - 1], whose
// rows go to the canvas when they are destroyed. With marks, the block's
// orbits run side by side and its marked rows are drawn after, leaving the
// marks clean again; without (a box too tall for them), one column at a time.
// Returns the point the last column's orbit leaves.
double drawBlock(Canvas::Column *pixels, const Canvas::Columns &maker, int col0, int n, double &a, double step,
                 double startX, int everyProp, int kvo, const DiagramRows &rows, bool lastBlock, std::uint8_t *marks)
{
    for (int l = 0; l < n; ++l)
        pixels[l] = maker.column(col0 + l);
    if (marks == nullptr) {
        double x = startX;
        for (int l = 0; l < n; ++l) {
            if (l > 0)
                a = a + step;
            x = run(a, startX, everyProp);
            x = plotPoints(pixels[l], rows, a, x, kvo);
        }
        return x;
    }
    core::SweepLanes lanes;
    for (int l = 0; l < B; ++l) {
        lanes.a[l] = a;
        lanes.x[l] = startX;
        if (l < n - 1)
            a = a + step;
    }
    core::sweepLanesSkip(lanes, everyProp);
    const core::SweepRowsOf rowsOf{rows.height, rows.maxY, rows.minY};
    const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
    for (int k = 0; k < kvo; k += kChunk) {
        core::sweepLanesPlot(lanes, kvo - k < kChunk ? kvo - k : kChunk, rowsOf, marks);
        if (!lastBlock && (lanes.cycling & all) == all)
            break;
    }
    // Columns past n (spare lanes) have no pixels: set() writes nothing.
    for (int r = lanes.rowLo; r <= lanes.rowHi; ++r) {
        std::uint8_t *m = marks + r * B;
        std::uint64_t w[B / 8];
        std::memcpy(w, m, B);
        if ((w[0] | w[1] | w[2] | w[3]) == 0)
            continue;
        for (int i = 0; i < B / 8; ++i)
            for (std::uint64_t v = w[i]; v != 0; v &= v - 1)
                pixels[i * 8 + __builtin_ctzll(v) / 8].set(r);
        std::memset(m, 0, B);
    }
    return lanes.x[n - 1];
}

// The sweep's own threads, kept between sweeps; apart from the global pool,
// so that a sweep never waits behind other work there.
Q_GLOBAL_STATIC(QThreadPool, sweepPool)

// The share of a sweep that the pool's threads may join. Sweeps run one at a
// time, on the thread of the windows, which opens the share, takes its own
// part, closes it and waits only for the threads inside it. A thread that
// wakes after the close finds it closed and returns without touching the
// sweep, so the sweep never waits for a thread that came too late to help.
struct Share {
    // Both seq_cst, the one against the other: a thread counts itself in
    // before it looks at `open`, and the closing thread waits for the count
    // after it cleared `open`; one of the two sees the other.
    std::atomic<bool> open{false};
    std::atomic<int> inside{0};
    // Written while closed and nobody is inside; read only inside.
    void (*work)(void *) = nullptr;
    void *context = nullptr;
};
Share g_share;

// One task for every thread, never deleted: the pool neither allocates for a
// sweep nor frees on its threads what this thread made.
struct Helper : QRunnable {
    Helper() { setAutoDelete(false); }
    void run() override
    {
        g_share.inside.fetch_add(1);
        if (g_share.open.load())
            g_share.work(g_share.context);
        g_share.inside.fetch_sub(1, std::memory_order_release);
    }
};

// A wait for another core that is about to finish: a short spin, then the
// processor given up to whatever else the machine runs.
void backOff(int &spins)
{
    if (++spins < 4096) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        __asm__ __volatile__("yield");
#endif
    } else {
        QThread::yieldCurrentThread();
    }
}

// Runs work(true) on the calling thread, and work(false) on up to shares - 1
// threads of the pool as they wake, and returns once work(true) has
// returned and no other thread is still inside work.
template <class Work>
void onCores(int shares, Work &work)
{
    static Helper helper; // made before the pool, so ended after it
    QThreadPool &pool = *sweepPool();
    if (pool.maxThreadCount() < shares - 1)
        pool.setMaxThreadCount(shares - 1);
    g_share.work = [](void *w) { (*static_cast<Work *>(w))(false); };
    g_share.context = &work;
    g_share.open.store(true);
    for (int t = 1; t < shares; ++t)
        pool.start(&helper);
    work(true);
    g_share.open.store(false);
    for (int spins = 0; g_share.inside.load(std::memory_order_acquire) != 0;)
        backOff(spins);
}

// freshColumns on `shares` threads: each takes the next kTake blocks not
// taken until none is left, and draws them through columns it makes from the
// calling thread's column maker. Each column's A is the running sum one thread would
// make. The blocks go out from the largest A down: the orbits there are the
// likeliest to be chaotic and plot all their points, while a block of cycles
// stops early, so the costly blocks are shared out first and the threads end
// close together. The calling thread hands every block's rows to the canvas,
// in that order, as soon as the block and those before it are drawn, and
// returns when the last one is handed over.
void freshOnCores(Canvas &c, int width, const DiagramRows &rows, double step, double startX, int everyProp, int kvo,
                  Color color, SweepState &s, int shares)
{
    const int blocks = (width + B - 1) / B;
    std::vector<double> blockA(std::size_t(blocks), 0.0);
    double a = s.par;
    for (int col = 0; col < width; ++col) {
        if (col % B == 0)
            blockA[std::size_t(col / B)] = a;
        a = a + step;
    }
    const bool fromRight = !(step < 0);
    const auto blockAt = [&](int i) { return fromRight ? blocks - 1 - i : i; };
    // The last block's spare lanes keep columns with no pixels, as on one
    // thread: their set() writes nothing.
    std::vector<Canvas::Column> columns(std::size_t(blocks) * B);
    std::vector<std::atomic<bool>> drawn(static_cast<std::size_t>(blocks));
    const Canvas::Columns maker = c.columns(color);
    const bool tall = rows.height > kMarkRows;
    std::atomic<int> next{0};
    int handed = 0; // blocks handed to the canvas: the calling thread's alone
    const auto handOver = [&] {
        for (int b; handed < blocks && drawn[std::size_t(b = blockAt(handed))].load(std::memory_order_acquire);
             ++handed)
            for (int l = 0; l < B; ++l)
                columns[std::size_t(b) * B + l] = Canvas::Column();
        return handed == blocks;
    };
    double lastX = s.x; // the last column's point, from the thread that draws it
    auto work = [&](bool caller) {
        // Each thread's own registers, left dirty by whatever ran on it.
        core::clearUpperHalves();
        Marks marks(tall ? 0 : rows.height);
        for (int i; (i = next.fetch_add(kTake, std::memory_order_relaxed)) < blocks;)
            for (int j = i; j < i + kTake && j < blocks; ++j) {
                const int b = blockAt(j), col0 = b * B, n = width - col0 < B ? width - col0 : B;
                double ab = blockA[std::size_t(b)];
                const double x = drawBlock(columns.data() + col0, maker, col0, n, ab, step, startX, everyProp, kvo,
                                           rows, b == blocks - 1, tall ? nullptr : marks.m);
                if (b == blocks - 1)
                    lastX = x;
                drawn[std::size_t(b)].store(true, std::memory_order_release);
                if (caller)
                    handOver();
            }
        if (caller)
            for (int spins = 0; !handOver();)
                backOff(spins);
    };
    onCores(shares, work);
    s.par = a;
    s.x = lastX;
}

} // namespace

double iterate(double a, double x, int n)
{
    core::clearUpperHalves();
    return run(a, x, n);
}

void carryColumns(Canvas &c, int width, const DiagramRows &rows, bool rightToLeft, double step, int propusk, int kvo,
                  Color color, SweepState &s)
{
    core::clearUpperHalves();
    // Locals, so that the compiler keeps the orbit in registers.
    double a = s.par, x = s.x;
    if (rightToLeft) {
        for (int col = width - 1; col >= 0; --col) {
            x = run(a, x, propusk);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a - step;
        }
    } else {
        for (int col = 0; col < width; ++col) {
            x = run(a, x, propusk);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a + step;
        }
    }
    s.par = a;
    s.x = x;
}

void freshColumns(Canvas &c, int width, const DiagramRows &rows, double step, double startX, int everyProp, int kvo,
                  Color color, SweepState &s)
{
    // The columns are independent: their orbits run side by side, a block at
    // a time, each lane through sweepMap and sweepRow at its column's A (the
    // same running sum as one column at a time). A block marks the rows its
    // points fall on, a byte per row and column, and then draws each marked
    // pixel once, row by row: a point set twice is set once, and the image is
    // walked in order instead of at random. A block whose orbits all repeat
    // themselves exactly stops plotting: every later point is one drawn
    // already. The last block runs to its end, for the point it leaves.
    const int h = rows.height;
    core::clearUpperHalves();
    const int blocks = width > 0 ? (width + B - 1) / B : 0;
    const double steps = double(width) * (double(everyProp > 0 ? everyProp : 0) + double(kvo > 0 ? kvo : 0));
    const int shares = sharesFor(blocks, steps);
    if (shares > 1) {
        freshOnCores(c, width, rows, step, startX, everyProp, kvo, color, s, shares);
        return;
    }
    const bool tall = h > kMarkRows;
    Marks marks(tall ? 0 : h);
    const Canvas::Columns maker = c.columns(color);
    double a = s.par, x = s.x;
    for (int col0 = 0; col0 < width; col0 += B) {
        const int n = width - col0 < B ? width - col0 : B;
        // The block's columns hand their rows to the canvas as it ends.
        Canvas::Column pixels[B];
        x = drawBlock(pixels, maker, col0, n, a, step, startX, everyProp, kvo, rows, col0 + n >= width,
                      tall ? nullptr : marks.m);
        a = a + step;
    }
    s.par = a;
    s.x = x;
}

void setSweepThreads(int n) { g_threads.store(n > 0 ? n : 0, std::memory_order_relaxed); }

} // namespace plot
