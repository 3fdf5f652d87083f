#include "canvas/canvas.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// 0x00BBGGRR -> 0xffRRGGBB; the unused top byte of a colour is ignored.
constexpr QRgb toRgb(Color c) { return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu); }

constexpr Color fromRgb(QRgb p) { return ((p >> 16) & 0xffu) | (p & 0xff00u) | ((p & 0xffu) << 16); }

bool isNoPixel(int x, int y) { return x == kNoPixel || y == kNoPixel; }

// n pixels from p on in colour c. At -O2, the shipped build's level, GCC 12
// leaves std::fill of 32-bit words a loop of single stores, and clearing a
// 4K image then takes 2.8 ms instead of 1.2; stores of four pixels at a time
// give the -O3 figure at either level.
void fillPixels(QRgb *p, i64 n, QRgb c)
{
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(c));
    for (; n >= 4; n -= 4, p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), four);
#endif
    for (; n > 0; --n)
        *p++ = c;
}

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

} // namespace

Canvas::Canvas(int width, int height) { resize(width, height); }

void Canvas::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_)
        return;
    w_ = width;
    h_ = height;
    if (width == 0 || height == 0) {
        img_ = QImage();
        return;
    }
    img_ = QImage(width, height, QImage::Format_RGB32);
    // A failed allocation leaves a null image; treat it as empty rather
    // than write through a null pointer.
    if (img_.isNull()) {
        w_ = h_ = 0;
        return;
    }
    img_.fill(0xffffffffu);
}

void Canvas::setPenColor(Color c)
{
    pen_ = c;
    penRgb_ = toRgb(c);
}

void Canvas::setBrushColor(Color c)
{
    brush_ = c;
    brushRgb_ = toRgb(c);
}

void Canvas::moveTo(int x, int y)
{
    if (isNoPixel(x, y)) {
        px_ = py_ = kNoPixel;
        return;
    }
    px_ = x;
    py_ = y;
}

void Canvas::lineTo(int x, int y)
{
    const int x0 = px_, y0 = py_;
    moveTo(x, y);
    if (isNoPixel(x0, y0) || isNoPixel(x, y))
        return;
    drawLine(x0, y0, x, y);
}

void Canvas::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    reinterpret_cast<QRgb *>(img_.scanLine(y))[x] = toRgb(c);
}

void Canvas::fillColumn(int x, int y1, int y2, Color c)
{
    // 64-bit, so that clipping cannot overflow at the int limits.
    const i64 from = std::max<i64>(y1, 0), to = std::min<i64>(y2, h_);
    if (x < 0 || x >= w_ || from >= to)
        return;
    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb *p = reinterpret_cast<QRgb *>(img_.scanLine(int(from))) + x;
    const QRgb px = toRgb(c);
    for (i64 n = to - from - 1;; --n) {
        *p = px;
        if (n == 0)
            break;
        p += stride;
    }
}

Canvas::Column Canvas::column(int x, Color c)
{
    Column col;
    if (x < 0 || x >= w_ || h_ == 0)
        return col;
    col.top_ = reinterpret_cast<QRgb *>(img_.bits()) + x;
    col.stride_ = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    col.h_ = h_;
    col.px_ = toRgb(c);
    return col;
}

Color Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return 0;
    return fromRgb(reinterpret_cast<const QRgb *>(img_.constScanLine(y))[x]);
}

void Canvas::fillSpan(i64 y, i64 xa, i64 xb, QRgb c)
{
    if (y < 0 || y >= h_)
        return;
    xa = std::max<i64>(xa, 0);
    xb = std::min<i64>(xb, w_ - 1);
    if (xa > xb)
        return;
    QRgb *row = reinterpret_cast<QRgb *>(img_.scanLine(int(y)));
    fillPixels(row + xa, xb - xa + 1, c);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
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
}

// Bresenham's line, end point excluded. With L the major and S the minor
// length, pixel i (0 <= i < L) lies i steps along the major axis and m(i)
// along the minor one, where m(i) is i*S/L rounded to nearest and an exact
// half rounds toward the start: m(i) = floor((2*i*S + L - 1) / (2*L)). That
// is the textbook loop that steps the minor axis only when the error is
// strictly positive. Because m(i) depends on i alone, clipping may start the
// loop at any i and still lay down the very pixels of the unclipped line.
// (Ties depend on direction: A->B and B->A may differ at exact halves.)
void Canvas::drawLine(int x0, int y0, int x1, int y1)
{
    if (w_ == 0 || h_ == 0)
        return;
    const i64 dx = i64(x1) - x0, dy = i64(y1) - y0;
    if (dx == 0 && dy == 0)
        return;

    if (dy == 0) {
        if (dx > 0)
            fillSpan(y0, x0, i64(x1) - 1, penRgb_);
        else
            fillSpan(y0, i64(x1) + 1, x0, penRgb_);
        return;
    }

    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));

    if (dx == 0) {
        if (x0 < 0 || x0 >= w_)
            return;
        i64 ya = dy > 0 ? i64(y0) : i64(y1) + 1;
        i64 yb = dy > 0 ? i64(y1) - 1 : i64(y0);
        ya = std::max<i64>(ya, 0);
        yb = std::min<i64>(yb, h_ - 1);
        if (ya > yb)
            return;
        QRgb *p = reinterpret_cast<QRgb *>(img_.bits()) + ya * stride + x0;
        for (i64 n = yb - ya;; --n) {
            *p = penRgb_;
            if (n == 0)
                break;
            p += stride;
        }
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
    // up to it: m(lo) and the remainder of 2*lo*S + L - 1 over 2L.
    const i64 twoL = 2 * L, twoS = 2 * S;
    QuotRem e = mulDiv(u64(lo), u64(twoS), u64(twoL));
    e.r += u64(L - 1);
    if (e.r >= u64(twoL)) {
        e.r -= u64(twoL);
        ++e.q;
    }
    const i64 maj = maj0 + majS * lo, mnr = min0 + minS * i64(e.q);
    const i64 x = xMajor ? maj : mnr, y = xMajor ? mnr : maj;
    Q_ASSERT(x >= 0 && x < w_ && y >= 0 && y < h_);

    const qsizetype xStep = xMajor ? majS : minS;
    const qsizetype yStep = (xMajor ? minS : majS) * stride;
    const qsizetype majStep = xMajor ? xStep : yStep, minStep = xMajor ? yStep : xStep;
    QRgb *p = reinterpret_cast<QRgb *>(img_.bits()) + y * stride + x;
    i64 r = i64(e.r);
    const QRgb c = penRgb_;
    for (i64 n = hi - lo;; --n) {
        *p = c;
        if (n == 0)
            break;
        p += majStep;
        r += twoS;
        if (r >= twoL) {
            r -= twoL;
            p += minStep;
        }
    }
}
