#include "canvas/raster.h"

#include "core/mapmodel.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

struct QuotRem {
    u64 q, r;
};

// floor(a * b / m) and its remainder, exact for a, b, m < 2^34. Line deltas
// reach 2^32, so the product needs more than 64 bits; splitting b keeps every
// intermediate below 2^53 without relying on a 128-bit integer type.
QuotRem mulDiv(u64 a, u64 b, u64 m)
{
    const u64 bHi = b >> 17, bLo = b & ((u64(1) << 17) - 1);
    const u64 t = a * bHi;
    const u64 q1 = t / m, r1 = t % m;
    const u64 u = (r1 << 17) + a * bLo;
    return {(q1 << 17) + u / m, u % m};
}

// A new image of the canvas. A big one is asked for in pages of 2 MiB where
// the system has them: a clear or a copy walks a box of the plot row by row,
// one row 15 KB after the other, and with pages of 4 KiB nearly every row is
// a page of its own to look up (a 4K plot's rows span 7000 of them).
QImage newImage(int width, int height)
{
#if defined(__linux__)
    constexpr std::size_t kPage = std::size_t(2) << 20;
    // Below two such pages, or absurdly large, the image is an ordinary one.
    constexpr std::size_t kSmallest = 2 * kPage, kLargest = std::size_t(1) << 31;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * sizeof(QRgb);
    if (bytes >= kSmallest && bytes < kLargest) {
        const std::size_t whole = (bytes + kPage - 1) & ~(kPage - 1);
        if (void *p = std::aligned_alloc(kPage, whole)) {
            madvise(p, whole, MADV_HUGEPAGE);
            QImage img(static_cast<uchar *>(p), width, height, qsizetype(width) * qsizetype(sizeof(QRgb)),
                       QImage::Format_RGB32, [](void *q) { std::free(q); }, p);
            if (!img.isNull())
                return img;
            std::free(p);
        }
    }
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

} // namespace

bool Raster::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_)
        return false;
    w_ = width;
    h_ = height;
    img_ = width == 0 || height == 0 ? QImage() : newImage(width, height);
    // A failed allocation leaves a null image; treat it as empty rather
    // than write through a null pointer.
    if (img_.isNull() && width > 0 && height > 0)
        w_ = h_ = 0;
    if (!img_.isNull())
        img_.fill(newImageRgb_);
    damage_.reset(img_.isNull() ? 0 : w_, img_.isNull() ? 0 : h_);
    return true;
}

void Raster::fillColumns(int x1, int x2, int y1, int y2, Color c)
{
    // 64-bit, so that clipping cannot overflow at the int limits.
    const i64 left = std::max<i64>(x1, 0), right = std::min<i64>(x2, w_);
    const i64 from = std::max<i64>(y1, 0), to = std::min<i64>(y2, h_);
    if (left >= right || from >= to)
        return;
    damage_.mark(int(left), int(from), int(right - 1), int(to - 1));
    QRgb *const base = reinterpret_cast<QRgb *>(img_.bits());
    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb px = toRgb(c);
    for (i64 y = from; y < to; ++y)
        fill(base + y * stride + left, right - left, px);
}

Color Raster::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return 0;
    return fromRgb(reinterpret_cast<const QRgb *>(img_.constScanLine(y))[x]);
}

bool Raster::clipSpan(i64 y, i64 &xa, i64 &xb) const
{
    if (y < 0 || y >= h_)
        return false;
    xa = std::max<i64>(xa, 0);
    xb = std::min<i64>(xb, w_ - 1);
    return xa <= xb;
}

void Raster::markedSpan(i64 y, i64 xa, i64 xb, QRgb c)
{
    if (!clipSpan(y, xa, xb))
        return;
    damage_.mark(int(xa), int(y), int(xb), int(y));
    fillSpan(y, xa, xb, c);
}

void Raster::fillSpan(i64 y, i64 xa, i64 xb, QRgb c)
{
    if (!clipSpan(y, xa, xb))
        return;
    QRgb *row = reinterpret_cast<QRgb *>(img_.scanLine(int(y)));
    fill(row + xa, xb - xa + 1, c);
}

bool Raster::isWhole(int x1, int y1, int x2, int y2) const
{
    if (isNoPixel(x1, y1) || isNoPixel(x2, y2) || w_ == 0 || h_ == 0)
        return false;
    return std::min(x1, x2) == 0 && std::min(y1, y2) == 0 && std::max(x1, x2) == w_ && std::max(y1, y2) == h_;
}

void Raster::rectangle(int x1, int y1, int x2, int y2)
{
    // A corner that names no pixel gives no rectangle at all.
    if (isNoPixel(x1, y1) || isNoPixel(x2, y2))
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2 || w_ == 0 || h_ == 0)
        return;
    // 64-bit so that x2 - 1 and x1 + 1 cannot overflow at the int limits.
    const i64 left = x1, right = i64(x2) - 1, top = y1, bottom = i64(y2) - 1;
    const i64 rowFrom = std::max<i64>(top, 0), rowTo = std::min<i64>(bottom, h_ - 1);
    const bool leftIn = left >= 0 && left < w_;
    const bool rightIn = right >= 0 && right < w_;
    for (i64 y = rowFrom; y <= rowTo; ++y) {
        if (y == top || y == bottom) {
            fillSpan(y, left, right, penRgb_);
            continue;
        }
        fillSpan(y, left + 1, right - 1, brushRgb_);
        QRgb *row = reinterpret_cast<QRgb *>(img_.scanLine(int(y)));
        if (leftIn)
            row[left] = penRgb_;
        if (rightIn)
            row[right] = penRgb_;
    }
    const i64 colFrom = std::max<i64>(left, 0), colTo = std::min<i64>(right, w_ - 1);
    if (colFrom <= colTo && rowFrom <= rowTo)
        damage_.mark(int(colFrom), int(rowFrom), int(colTo), int(rowTo));
}

void Raster::columnSpan(int x, i64 ya, i64 yb)
{
    damage_.mark(x, int(ya), x, int(yb));
    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb *p = reinterpret_cast<QRgb *>(img_.bits()) + ya * stride + x;
    for (i64 n = yb - ya;; --n) {
        *p = penRgb_;
        if (n == 0)
            break;
        p += stride;
    }
}

// Bresenham's line, end point excluded. With L the major and S the minor
// length, pixel i (0 <= i < L) lies i steps along the major axis and m(i)
// along the minor one, where m(i) is i*S/L rounded to nearest and an exact
// half rounds toward the start: m(i) = floor((2*i*S + L - 1) / (2*L)). That
// is the textbook loop that steps the minor axis only when the error is
// strictly positive. Because m(i) depends on i alone, clipping may start the
// loop at any i and still lay down the very pixels of the unclipped line.
// (Ties depend on direction: A->B and B->A may differ at exact halves.)
void Raster::line(int x0, int y0, int x1, int y1)
{
    if (w_ == 0 || h_ == 0)
        return;
    const i64 dx = i64(x1) - x0, dy = i64(y1) - y0;
    if (dx == 0 && dy == 0)
        return;

    if (dy == 0) {
        if (dx > 0)
            markedSpan(y0, x0, i64(x1) - 1, penRgb_);
        else
            markedSpan(y0, i64(x1) + 1, x0, penRgb_);
        return;
    }
    if (dx == 0) {
        if (x0 < 0 || x0 >= w_)
            return;
        const i64 ya = std::max<i64>(dy > 0 ? i64(y0) : i64(y1) + 1, 0);
        const i64 yb = std::min<i64>(dy > 0 ? i64(y1) - 1 : i64(y0), h_ - 1);
        if (ya <= yb)
            columnSpan(x0, ya, yb);
        return;
    }

    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const i64 majD = xMajor ? dx : dy, minD = xMajor ? dy : dx;
    const i64 L = std::abs(majD), S = std::abs(minD);
    const i64 majS = majD > 0 ? 1 : -1, minS = minD > 0 ? 1 : -1;
    const i64 maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    const i64 majN = xMajor ? w_ : h_, minN = xMajor ? h_ : w_;

    // Steps i whose major coordinate lies inside the image.
    i64 lo = 0, hi = L - 1;
    if (majS > 0) {
        lo = std::max(lo, -maj0);
        hi = std::min(hi, majN - 1 - maj0);
    } else {
        lo = std::max(lo, maj0 - (majN - 1));
        hi = std::min(hi, maj0);
    }
    if (lo > hi)
        return;

    // Minor offsets k whose minor coordinate lies inside the image; m(i) is
    // non-decreasing with values 0..S, so they map to a range of steps.
    const i64 kLo = minS > 0 ? -min0 : min0 - (minN - 1);
    const i64 kHi = minS > 0 ? minN - 1 - min0 : min0;
    if (kHi < 0 || kLo > S)
        return;
    // First i with m(i) >= k, for 1 <= k <= S: ceil(((2k-1)L + 1) / 2S).
    auto firstAt = [L, S](i64 k) { return i64(mulDiv(u64(2 * k - 1), u64(L), u64(2 * S)).q) + 1; };
    if (kLo >= 1)
        lo = std::max(lo, firstAt(kLo));
    if (kHi < S)
        hi = std::min(hi, firstAt(kHi + 1) - 1);
    if (lo > hi)
        return;

    // Error term at the entry step, computed directly instead of stepping
    // up to it: m(lo) and the remainder of 2*lo*S + L - 1 over 2L. A line
    // that starts inside the image enters at step 0, with no division.
    const i64 twoL = 2 * L, twoS = 2 * S;
    QuotRem e{0, 0};
    if (lo > 0)
        e = mulDiv(u64(lo), u64(twoS), u64(twoL));
    e.r += u64(L - 1);
    if (e.r >= u64(twoL)) {
        e.r -= u64(twoL);
        ++e.q;
    }
    i64 maj = maj0 + majS * lo, mnr = min0 + minS * i64(e.q);
    Q_ASSERT((xMajor ? maj : mnr) >= 0 && (xMajor ? maj : mnr) < w_ && (xMajor ? mnr : maj) >= 0 &&
             (xMajor ? mnr : maj) < h_);

    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype xStep = xMajor ? majS : minS;
    const qsizetype yStep = (xMajor ? minS : majS) * stride;
    const qsizetype majStep = xMajor ? xStep : yStep, minStep = xMajor ? yStep : xStep;
    QRgb *p = reinterpret_cast<QRgb *>(img_.bits()) + (xMajor ? mnr : maj) * stride + (xMajor ? maj : mnr);
    i64 r = i64(e.r);
    const QRgb c = penRgb_;
    auto step = [&] {
        p += majStep;
        maj += majS;
        r += twoS;
        if (r >= twoL) {
            r -= twoL;
            p += minStep;
            mnr += minS;
        }
    };
    // A tile's length of steps at a time; the pixels of a run lie in the box
    // of its first and last, and that box marks the tiles under it.
    for (i64 left = hi - lo + 1; left > 0;) {
        const i64 run = std::min<i64>(left, kTile);
        const i64 maj1 = maj, mnr1 = mnr;
        for (i64 k = 1;; ++k) {
            *p = c;
            if (k == run)
                break;
            step();
        }
        const i64 xa = xMajor ? maj1 : mnr1, xb = xMajor ? maj : mnr;
        const i64 ya = xMajor ? mnr1 : maj1, yb = xMajor ? mnr : maj;
        damage_.mark(int(std::min(xa, xb)), int(std::min(ya, yb)), int(std::max(xa, xb)), int(std::max(ya, yb)));
        left -= run;
        if (left > 0)
            step();
    }
}
