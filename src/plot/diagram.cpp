#include "plot/diagram.h"

#include "core/lanes.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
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

// The n <= B columns of one block, the first at A = a; a is left at the A of
// the last (the running sum goes on with the next block). column(l) makes
// pixels[l] ready before a pixel of column l is set. Returns the point the
// last column's orbit leaves; the marks are clean again after.
template <class MakeColumn>
double freshBlock(Canvas::Column *pixels, int n, double &a, double step, double startX, int everyProp, int kvo,
                  const core::SweepRowsOf &rowsOf, bool lastBlock, std::uint8_t *marks, MakeColumn &&column)
{
    core::SweepLanes lanes;
    for (int l = 0; l < B; ++l) {
        lanes.a[l] = a;
        lanes.x[l] = startX;
        if (l < n - 1)
            a = a + step;
    }
    core::sweepLanesSkip(lanes, everyProp);
    const std::uint32_t all = n == 32 ? ~0u : (1u << n) - 1;
    for (int k = 0; k < kvo; k += kChunk) {
        core::sweepLanesPlot(lanes, kvo - k < kChunk ? kvo - k : kChunk, rowsOf, marks);
        if (!lastBlock && (lanes.cycling & all) == all)
            break;
    }
    // Columns past n (spare lanes) have no pixels: set() writes nothing.
    for (int l = 0; l < n; ++l)
        column(l);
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

// The sweep whose work the pool's threads share. Sweeps run one at a time,
// on the thread of the windows. The tasks capture nothing and read this
// first, so that all the calling thread wrote before it published the sweep
// here is seen by them: only what is read after this load is ordered by it.
struct Shared {
    void (*work)(void *);
    void *context;
    std::mutex m;
    std::condition_variable cv;
    int left;
};
std::atomic<Shared *> g_shared{nullptr};

void shareOnPool()
{
    Shared *sh = g_shared.load(std::memory_order_acquire);
    sh->work(sh->context);
    // Under the mutex, so that the calling thread sees all this thread drew.
    const std::lock_guard<std::mutex> lock(sh->m);
    if (--sh->left == 0)
        sh->cv.notify_one();
}

// Runs work() on the calling thread and on shares - 1 threads of the pool
// at once, and returns when every one has returned.
template <class Work>
void onCores(int shares, Work &work)
{
    QThreadPool &pool = *sweepPool();
    if (pool.maxThreadCount() < shares - 1)
        pool.setMaxThreadCount(shares - 1);
    Shared sh{[](void *w) { (*static_cast<Work *>(w))(); }, &work, {}, {}, shares - 1};
    g_shared.store(&sh, std::memory_order_release);
    // One task for every share, never deleted: the pool neither allocates
    // for a sweep nor frees on its threads what this thread made.
    struct Task : QRunnable {
        Task() { setAutoDelete(false); }
        void run() override { shareOnPool(); }
    };
    static Task task;
    for (int t = 1; t < shares; ++t)
        pool.start(&task);
    work();
    std::unique_lock<std::mutex> lock(sh.m);
    sh.cv.wait(lock, [&] { return sh.left == 0; });
}

// freshColumns on `shares` threads: each takes the next run of blocks not
// taken until none is left, and draws it through the columns made here, since
// only the calling thread may ask the canvas for them. Each column's A is
// the running sum one thread would make; the columns hand their rows to the
// canvas in order when they are destroyed, after every thread is done.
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
    // The last block's spare lanes get columns off the image, as on one
    // thread: their set() writes nothing.
    std::vector<Canvas::Column> columns(std::size_t(blocks) * B);
    for (int col = 0; col < width; ++col)
        columns[std::size_t(col)] = c.column(col, color);
    const int h = rows.height;
    const core::SweepRowsOf rowsOf{h, rows.maxY, rows.minY};
    // Runs of blocks side by side go to one thread, so that two threads
    // share a cache line of a row of the image only where their runs meet;
    // four runs a thread leave enough to even out columns that cost more.
    const int take = blocks / (4 * shares) > 1 ? blocks / (4 * shares) : 1;
    std::atomic<int> next{0};
    double lastX = s.x; // the last column's point, from the thread that draws it
    auto work = [&] {
        const bool tall = h > kMarkRows;
        Marks marks(tall ? 0 : h);
        for (int b0; (b0 = next.fetch_add(take, std::memory_order_relaxed)) < blocks;)
            for (int b = b0; b < b0 + take && b < blocks; ++b) {
                const int col0 = b * B, n = width - col0 < B ? width - col0 : B;
                double ab = blockA[std::size_t(b)], x = startX;
                Canvas::Column *pixels = columns.data() + col0;
                if (tall) {
                    for (int l = 0; l < n; ++l) {
                        x = run(ab, startX, everyProp);
                        x = plotPoints(pixels[l], rows, ab, x, kvo);
                        ab = ab + step;
                    }
                } else {
                    x = freshBlock(pixels, n, ab, step, startX, everyProp, kvo, rowsOf, b == blocks - 1, marks.m,
                                   [](int) {});
                }
                if (b == blocks - 1)
                    lastX = x;
            }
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
    if (h > kMarkRows) {
        // Too tall for the marks: one column at a time.
        double a = s.par, x = s.x;
        for (int col = 0; col < width; ++col) {
            x = run(a, startX, everyProp);
            x = plotColumn(c, col, rows, a, x, kvo, color);
            a = a + step;
        }
        s.par = a;
        s.x = x;
        return;
    }
    const core::SweepRowsOf rowsOf{h, rows.maxY, rows.minY};
    Marks marks(h);
    double a = s.par, x = s.x;
    for (int col0 = 0; col0 < width; col0 += B) {
        const int n = width - col0 < B ? width - col0 : B;
        Canvas::Column pixels[B];
        // The block's own columns, made as its points are drawn: their rows
        // go to the canvas as each block ends.
        x = freshBlock(pixels, n, a, step, startX, everyProp, kvo, rowsOf, col0 + n >= width, marks.m,
                       [&](int l) { pixels[l] = c.column(col0 + l, color); });
        a = a + step;
    }
    s.par = a;
    s.x = x;
}

void setSweepThreads(int n) { g_threads.store(n > 0 ? n : 0, std::memory_order_relaxed); }

} // namespace plot
