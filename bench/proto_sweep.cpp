/*
 * Draws the bifurcation sweep column by column, either carrying one orbit across the columns or
 * starting each column afresh. Both entry points take A and the orbit point from SweepState, work
 * on local copies and write them back at the end, with A one step past the last column. Pixels go
 * through Target, which turns a column into a pointer and a row into an offset, or through
 * Canvas::setPixel when carryColumns is asked to. The fresh sweep can step eight columns together
 * in SSE2 registers and finishes the remainder singly.
 */
#include "proto_sweep.h"

#include "proto_pixel.h"

#include <algorithm>

#include <emmintrin.h>

namespace proto {

namespace {

constexpr QRgb toRgb(Color c) { return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu); }

// The image's pixels, written directly. Prototype only: the library would
// give Canvas a column writer instead.
struct Target {
    QRgb *bits;
    // Counted in pixels, not bytes, because it is added to a QRgb pointer.
    qsizetype stride;
    int w, h;
    explicit Target(Canvas &c)
    {
        QImage &img = const_cast<QImage &>(c.image());
        // bits() detaches an image whose data is shared, so the pointer is taken once per call and
        // holds only while the canvas keeps this image.
        bits = img.isNull() ? nullptr : reinterpret_cast<QRgb *>(img.bits());
        stride = img.isNull() ? 0 : img.bytesPerLine() / qsizetype(sizeof(QRgb));
        w = c.width();
        h = c.height();
    }
    // Pixel (column, row), dropped when off the image, as setPixel drops it.
    void put(QRgb *column, int row, QRgb px) const
    {
        // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails, and so does
        // kNoPixel.
        if (unsigned(row) < unsigned(h))
            column[row * stride] = px;
    }
    QRgb *column(int x) const { return unsigned(x) < unsigned(w) ? bits + x : nullptr; }
};

inline double plotColumn(const Target &t, int col, const plot::DiagramRows &rows, double a, double x, int kvo, QRgb px)
{
    QRgb *column = t.column(col);
    // A column off the image still makes its kvo steps, since the returned point is where a
    // carried orbit goes on.
    if (!column) {
        for (int k = 0; k < kvo; ++k)
            x = core::sweepMap(a, x);
        return x;
    }
    for (int k = 0; k < kvo; ++k) {
        // Plotted before stepping, so the value returned is one iterate past the last point drawn.
        t.put(column, sweepRow(x, rows.height, rows.maxY, rows.minY), px);
        x = core::sweepMap(a, x);
    }
    return x;
}

} // namespace

namespace {

void carryThroughSetPixel(Canvas &c, int width, const plot::DiagramRows &rows, bool rightToLeft, double step,
                          int propusk, int kvo, Color color, plot::SweepState &s)
{
    double a = s.par, x = s.x;
    for (int i = 0; i < width; ++i) {
        const int col = rightToLeft ? width - 1 - i : i;
        x = plot::iterate(a, x, propusk);
        for (int k = 0; k < kvo; ++k) {
            c.setPixel(col, sweepRow(x, rows.height, rows.maxY, rows.minY), color);
            x = core::sweepMap(a, x);
        }
        // A moves with the column: going right to left, the incoming s.par belongs to column width
        // - 1 and falls from there.
        a = rightToLeft ? a - step : a + step;
    }
    s.par = a;
    s.x = x;
}

} // namespace

void carryColumns(Canvas &c, int width, const plot::DiagramRows &rows, bool rightToLeft, double step, int propusk,
                  int kvo, Color color, plot::SweepState &s, bool setPixel)
{
    if (setPixel) {
        carryThroughSetPixel(c, width, rows, rightToLeft, step, propusk, kvo, color, s);
        return;
    }
    const Target t(c);
    const QRgb px = toRgb(color);
    double a = s.par, x = s.x;
    if (rightToLeft) {
        for (int col = width - 1; col >= 0; --col) {
            x = plot::iterate(a, x, propusk);
            x = plotColumn(t, col, rows, a, x, kvo, px);
            a = a - step;
        }
    } else {
        for (int col = 0; col < width; ++col) {
            x = plot::iterate(a, x, propusk);
            x = plotColumn(t, col, rows, a, x, kvo, px);
            a = a + step;
        }
    }
    s.par = a;
    s.x = x;
}

namespace {

// core::sweepMap in two lanes, each with its own A: out of [0, 1] gives -1,
// else (a x)(1 - x), one rounding per operation.
inline __m128d sweepMap2(__m128d a, __m128d x)
{
    const __m128d one = _mm_set1_pd(1.0);
    // Both comparisons are false for a NaN, which therefore passes on through the product.
    const __m128d out = _mm_or_pd(_mm_cmpgt_pd(x, one), _mm_cmplt_pd(x, _mm_setzero_pd()));
    const __m128d y = _mm_mul_pd(_mm_mul_pd(a, x), _mm_sub_pd(one, x));
    // The mask picks per lane: with A = 4 in both, x = (0.5, 1.05) gives products (1, -0.21) and
    // the result (1, -1).
    return _mm_or_pd(_mm_and_pd(out, _mm_set1_pd(-1.0)), _mm_andnot_pd(out, y));
}

} // namespace

void freshColumns(Canvas &c, int width, const plot::DiagramRows &rows, double step, double startX, int everyProp,
                  int kvo, Color color, plot::SweepState &s, bool lanes)
{
    const Target t(c);
    const QRgb px = toRgb(color);
    double a = s.par, x = s.x;
    int col = 0;
    if (lanes) {
        constexpr int L = kSweepLanes;
        // Whole groups only: a width of 20 makes two groups of 8 here and leaves 4 columns to the
        // loop below.
        for (; col + L <= width; col += L) {
            // The A of each column by the same running sum as one at a time.
            alignas(16) double as[L];
            for (int l = 0; l < L; ++l) {
                as[l] = a;
                a = a + step;
            }
            __m128d av[L / 2], xv[L / 2];
            for (int i = 0; i < L / 2; ++i) {
                // Register i holds columns col + 2i and col + 2i + 1. The aligned load needs the
                // alignas(16) on the array.
                av[i] = _mm_load_pd(as + 2 * i);
                xv[i] = _mm_set1_pd(startX);
            }
            for (int k = 0; k < everyProp; ++k)
#pragma GCC unroll 8
                for (int i = 0; i < L / 2; ++i)
                    xv[i] = sweepMap2(av[i], xv[i]);
            QRgb *columns[L];
            for (int l = 0; l < L; ++l)
                columns[l] = t.column(col + l);
            alignas(16) double xs[L];
            for (int k = 0; k < kvo; ++k) {
                for (int i = 0; i < L / 2; ++i)
                    _mm_store_pd(xs + 2 * i, xv[i]);
                // Points are drawn across the columns in turn instead of column by column; with a
                // single colour the picture is the same.
                for (int l = 0; l < L; ++l)
                    if (columns[l])
                        t.put(columns[l], sweepRow(xs[l], rows.height, rows.maxY, rows.minY), px);
#pragma GCC unroll 8
                for (int i = 0; i < L / 2; ++i)
                    xv[i] = sweepMap2(av[i], xv[i]);
            }
            // The orbit point the last column leaves, as one at a time leaves it.
            x = _mm_cvtsd_f64(_mm_unpackhi_pd(xv[L / 2 - 1], xv[L / 2 - 1]));
        }
    }
    // Takes the columns left over, or the whole width when lanes is false. col, a and x go on from
    // the groups, so the running sum of A is unbroken.
    for (; col < width; ++col) {
        x = startX;
        x = plot::iterate(a, x, everyProp);
        x = plotColumn(t, col, rows, a, x, kvo, px);
        a = a + step;
    }
    // With no columns to draw, both values go back as they came.
    s.par = a;
    s.x = x;
}

} // namespace proto
