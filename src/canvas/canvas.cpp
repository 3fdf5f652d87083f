#include "canvas/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

bool isNoPixel(int x, int y) { return x == core::kNoPixel || y == core::kNoPixel; }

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

// A new image of the canvas. A big one is asked for in pages of 2 MiB where
// the system has them: a clear or a copy walks a box of the plot row by row,
// one row 15 KB after the other, and with pages of 4 KiB nearly every row is
// a page of its own to look up (a 4K plot's rows span 7000 of them). On a
// 4K plot that makes the clear about a third faster.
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

// Changed runs of tiles at most this many tiles apart are copied as one.
constexpr int kMergeGap = 3;

} // namespace

void Canvas::forgetGround()
{
    groundValid_ = false;
    forgetLines();
}

Canvas::Canvas(int width, int height) { resize(width, height); }

void Canvas::setNewImageColor(Color c)
{
    newImageRgb_ = toRgb(c);
}

bool Canvas::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_)
        return false;
    w_ = width;
    h_ = height;
    groundValid_ = false;
    forgetLines();
    tiles_.clear();
    boxes_.clear();
    clearedBoxes_.clear();
    tilesW_ = tilesH_ = 0;
    changes_ = false;
    if (width == 0 || height == 0) {
        img_ = QImage();
        return true;
    }
    img_ = newImage(width, height);
    // A failed allocation leaves a null image; treat it as empty rather
    // than write through a null pointer.
    if (img_.isNull()) {
        w_ = h_ = 0;
        return true;
    }
    img_.fill(newImageRgb_);
    tilesW_ = (width + kTile - 1) >> kTileShift;
    tilesH_ = (height + kTile - 1) >> kTileShift;
    tiles_.assign(std::size_t(tilesW_) * std::size_t(tilesH_), 0);
    boxes_.assign(tiles_.size(), TileBox{});
    clearedBoxes_.assign(tiles_.size(), TileBox{});
    markAll(kChanged);
    return true;
}

void Canvas::markAll(std::uint8_t bits)
{
    // Changed in full: as if the ground had been laid over every tile.
    if (bits & kChanged) {
        bits |= kCleared;
        std::fill(clearedBoxes_.begin(), clearedBoxes_.end(), kWholeTile);
    }
    std::fill(tiles_.begin(), tiles_.end(), bits);
    changes_ = !tiles_.empty() && (bits & kChanged);
}

void Canvas::mark(int x0, int y0, int x1, int y1)
{
    Q_ASSERT(x0 >= 0 && y0 >= 0 && x1 < w_ && y1 < h_ && x0 <= x1 && y0 <= y1);
    constexpr int kLast = kLastInTile;
    const int tx0 = x0 >> kTileShift, tx1 = x1 >> kTileShift;
    const std::size_t first = std::size_t(y0 >> kTileShift) * std::size_t(tilesW_);
    std::uint8_t *row = tiles_.data() + first;
    TileBox *drawnRow = boxes_.data() + first;
    for (int ty = y0 >> kTileShift, ty1 = y1 >> kTileShift; ty <= ty1; ++ty, row += tilesW_, drawnRow += tilesW_) {
        // The part of each tile under the rectangle, in the tile's coordinates.
        const int by0 = ty == (y0 >> kTileShift) ? y0 & kLast : 0;
        const int by1 = ty == ty1 ? y1 & kLast : kLast;
        for (int tx = tx0; tx <= tx1; ++tx) {
            const int bx0 = tx == tx0 ? x0 & kLast : 0;
            const int bx1 = tx == tx1 ? x1 & kLast : kLast;
            drawnRow[tx].grow(row[tx] & kDrawn, bx0, by0, bx1, by1);
            row[tx] |= kDrawn | kChanged;
        }
    }
    changes_ = true;
}

void Canvas::Column::commit()
{
    if (!canvas_ || hi_ < lo_)
        return;
    canvas_->columnWritten(x_, lo_, hi_);
    lo_ = INT32_MAX;
    hi_ = -1;
}

void Canvas::columnWritten(int x, int lo, int hi)
{
    if (x < w_ && hi < h_)
        mark(x, lo, x, hi);
}

QRegion Canvas::takeChanged()
{
    QRegion out;
    taken_.clear();
    if (!changes_)
        return out;
    changes_ = false;
    // Runs of changed tiles in each row of tiles, each as the box of the
    // pixels changed in it; a row whose runs continue those of the row above,
    // edge to edge and as wide, extends their rectangles downwards.
    std::vector<QRect> &rects = changedRects_, &runs = runs_, &prevRuns = prevRuns_;
    rects.clear();
    prevRuns.clear();
    std::size_t prevFrom = 0, prevTo = 0; // the rectangles of the row above
    for (int ty = 0; ty < tilesH_; ++ty) {
        std::uint8_t *row = tiles_.data() + std::size_t(ty) * std::size_t(tilesW_);
        const TileBox *drawnRow = boxes_.data() + std::size_t(ty) * std::size_t(tilesW_);
        const TileBox *clearedRow = clearedBoxes_.data() + std::size_t(ty) * std::size_t(tilesW_);
        const int rowTop = ty << kTileShift;
        runs.clear();
        int lastTile = -1; // the last changed tile of the row so far
        for (int tx = 0; tx < tilesW_; ++tx) {
            if (!(row[tx] & kChanged))
                continue;
            // A changed tile was drawn on, cleared, or both.
            TileBox b = clearedRow[tx];
            if (row[tx] & kDrawn)
                b.grow(row[tx] & kCleared, drawnRow[tx]);
            taken_.push_back({std::uint32_t(std::size_t(ty) * std::size_t(tilesW_) + std::size_t(tx)), b});
            row[tx] = std::uint8_t(row[tx] & ~(kChanged | kCleared));
            // A box laid over a whole tile can reach past the image's edge.
            const int left = (tx << kTileShift) + b.x0, right = std::min(w_ - 1, (tx << kTileShift) + b.x1);
            const int top = rowTop + b.y0, bottom = std::min(h_ - 1, rowTop + b.y1);
            // Tiles a few apart go as one: each rectangle is a request of its
            // own to the window system, and a short gap costs less.
            if (lastTile >= 0 && tx - lastTile <= kMergeGap + 1) {
                QRect &r = runs.back();
                r.setRight(right);
                r.setTop(std::min(r.top(), top));
                r.setBottom(std::max(r.bottom(), bottom));
            } else {
                runs.emplace_back(QPoint(left, top), QPoint(right, bottom));
            }
            lastTile = tx;
        }
        bool continues = !runs.empty() && runs.size() == prevRuns.size() && prevTo > prevFrom;
        for (std::size_t i = 0; continues && i < runs.size(); ++i)
            continues = runs[i].left() == prevRuns[i].left() && runs[i].right() == prevRuns[i].right() &&
                        runs[i].top() == rowTop && rects[prevFrom + i].bottom() == rowTop - 1;
        if (continues) {
            for (std::size_t i = 0; i < runs.size(); ++i)
                rects[prevFrom + i].setBottom(runs[i].bottom());
        } else {
            prevFrom = rects.size();
            rects.insert(rects.end(), runs.begin(), runs.end());
            prevTo = rects.size();
        }
        prevRuns.swap(runs);
        if (prevRuns.empty())
            prevFrom = prevTo = rects.size();
    }
    out.setRects(rects.data(), int(rects.size()));
    return out;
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
        px_ = py_ = core::kNoPixel;
        return;
    }
    px_ = x;
    py_ = y;
}

void Canvas::lineTo(int x, int y)
{
    const int x0 = px_, y0 = py_;
    px_ = x;
    py_ = y;
    if (isNoPixel(x, y))
        px_ = py_ = core::kNoPixel;
    if (isNoPixel(x0, y0) || isNoPixel(x, y))
        return;
    drawLine(x0, y0, x, y);
}

void Canvas::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    reinterpret_cast<QRgb *>(img_.scanLine(y))[x] = toRgb(c);
    mark(x, y, x, y);
}

void Canvas::fillColumns(int x1, int x2, int y1, int y2, Color c)
{
    // 64-bit, so that clipping cannot overflow at the int limits.
    const i64 left = std::max<i64>(x1, 0), right = std::min<i64>(x2, w_);
    const i64 from = std::max<i64>(y1, 0), to = std::min<i64>(y2, h_);
    if (left >= right || from >= to)
        return;
    mark(int(left), int(from), int(right - 1), int(to - 1));
    QRgb *const base = reinterpret_cast<QRgb *>(img_.bits());
    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb px = toRgb(c);
    for (i64 y = from; y < to; ++y)
        fillPixels(base + y * stride + left, right - left, px);
}

Canvas::Column Canvas::column(int x, Color c)
{
    Column col;
    if (x < 0 || x >= w_ || h_ == 0)
        return col;
    col.canvas_ = this;
    col.x_ = x;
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

bool Canvas::clipSpan(i64 y, i64 &xa, i64 &xb) const
{
    if (y < 0 || y >= h_)
        return false;
    xa = std::max<i64>(xa, 0);
    xb = std::min<i64>(xb, w_ - 1);
    return xa <= xb;
}

void Canvas::markedSpan(i64 y, i64 xa, i64 xb, QRgb c)
{
    if (!clipSpan(y, xa, xb))
        return;
    mark(int(xa), int(y), int(xb), int(y));
    fillSpan(y, xa, xb, c);
}

void Canvas::fillSpan(i64 y, i64 xa, i64 xb, QRgb c)
{
    if (!clipSpan(y, xa, xb))
        return;
    QRgb *row = reinterpret_cast<QRgb *>(img_.scanLine(int(y)));
    fillPixels(row + xa, xb - xa + 1, c);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    rectangleHere(x1, y1, x2, y2);
}

bool Canvas::rectangleHere(int x1, int y1, int x2, int y2)
{
    // A corner that names no pixel gives no rectangle at all.
    if (isNoPixel(x1, y1) || isNoPixel(x2, y2))
        return false;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2 || w_ == 0 || h_ == 0)
        return false;

    // The whole box in the colours of its ground: the ground is still there
    // but for the tiles drawn on since it was laid, and its lines, which a
    // plain rectangle covers.
    const bool whole = x1 == 0 && y1 == 0 && x2 == w_ && y2 == h_;
    if (whole && groundValid_ && penRgb_ == groundPen_ && brushRgb_ == groundBrush_) {
        relayGround(false);
        dropLines();
        return true;
    }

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
    if (whole) {
        groundValid_ = true;
        groundPen_ = penRgb_;
        groundBrush_ = brushRgb_;
        forgetLines();
        markAll(kChanged);
        return true;
    }
    const i64 colFrom = std::max<i64>(left, 0), colTo = std::min<i64>(right, w_ - 1);
    if (colFrom <= colTo && rowFrom <= rowTo)
        mark(int(colFrom), int(rowFrom), int(colTo), int(rowTo));
    return false;
}

void Canvas::Sketch::moveTo(int x, int y)
{
    px_ = isNoPixel(x, y) ? core::kNoPixel : x;
    py_ = isNoPixel(x, y) ? core::kNoPixel : y;
}

void Canvas::Sketch::lineTo(int x, int y)
{
    const int x0 = px_, y0 = py_;
    moveTo(x, y);
    if (!isNoPixel(x0, y0) && !isNoPixel(x, y))
        lines_.push_back(Line{x0, y0, x, y, pen_});
}

void Canvas::layGround(int x2, int y2, const Sketch &sketch)
{
    const bool again = sketch.lines_ == groundLines_;
    // The same ground as last time: its lines are still there but where
    // something was drawn over them since.
    if (linesKept_ && again && groundValid_ && x2 == w_ && y2 == h_ && penRgb_ == groundPen_ &&
        brushRgb_ == groundBrush_) {
        relayGround(true);
    } else {
        const bool fresh = rectangleHere(0, 0, x2, y2);
        for (const Sketch::Line &l : sketch.lines_) {
            penRgb_ = toRgb(l.c);
            drawLine(l.x0, l.y0, l.x1, l.y1);
        }
        // Lines that come again are kept as part of the ground; lines that
        // change at every redraw (a drag) stay drawn, which costs less than
        // taking them down and putting them up each time.
        if (fresh) {
            groundLines_ = sketch.lines_;
            if (again)
                adoptLines();
        }
    }
    pen_ = sketch.pen_;
    penRgb_ = toRgb(pen_);
    px_ = sketch.px_;
    py_ = sketch.py_;
}

void Canvas::adoptLines()
{
    linesKept_ = true;
    linePixels_.clear();
    linePixelsFrom_.assign(tiles_.size() + 1, 0);
    const QRgb *const base = reinterpret_cast<const QRgb *>(img_.constBits());
    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
#if defined(__SSE2__)
    const __m128i brush = _mm_set1_epi32(static_cast<int>(groundBrush_));
#endif
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        linePixelsFrom_[t] = std::uint32_t(linePixels_.size());
        std::uint8_t &tile = tiles_[t];
        if (!(tile & kDrawn))
            continue;
        const TileBox &b = boxes_[t];
        const auto [left, top] = tileOrigin(t);
        for (int y = b.y0; y <= b.y1; ++y) {
            const QRgb *row = base + (top + y) * stride + left;
            const bool ring = top + y == 0 || top + y == h_ - 1;
            for (int x = b.x0; x <= b.x1; ++x) {
#if defined(__SSE2__)
                // A line crosses most rows of its box in a pixel or two: the
                // rest of the row, four pixels at a time, is the brush.
                if (!ring && x + 3 <= b.x1 && left + x > 0 && left + x + 3 < w_ - 1) {
                    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, brush)) == 0xffff) {
                        x += 3;
                        continue;
                    }
                }
#endif
                if (row[x] != plainGround(left + x, top + y))
                    linePixels_.push_back(LinePixel{std::uint8_t(x), std::uint8_t(y), row[x]});
            }
        }
        // Part of the ground now: changed, but not to be cleared again.
        clearedBoxes_[t].grow(tile & kCleared, b);
        tile = std::uint8_t((tile & ~kDrawn) | kCleared);
    }
    linePixelsFrom_[tiles_.size()] = std::uint32_t(linePixels_.size());
}

void Canvas::dropLines()
{
    if (!linePixels_.empty()) {
        QRgb *const base = reinterpret_cast<QRgb *>(img_.bits());
        const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            const std::uint32_t from = linePixelsFrom_[t], to = linePixelsFrom_[t + 1];
            if (from == to)
                continue;
            const auto [left, top] = tileOrigin(t);
            TileBox b{kLastInTile, kLastInTile, 0, 0};
            for (std::uint32_t k = from; k < to; ++k) {
                const LinePixel &p = linePixels_[k];
                base[(top + p.y) * stride + left + p.x] = plainGround(left + p.x, top + p.y);
                b.x0 = std::min(b.x0, p.x);
                b.y0 = std::min(b.y0, p.y);
                b.x1 = std::max(b.x1, p.x);
                b.y1 = std::max(b.y1, p.y);
            }
            std::uint8_t &tile = tiles_[t];
            clearedBoxes_[t].grow(tile & kCleared, b);
            tile |= kChanged | kCleared;
            changes_ = true;
        }
    }
    forgetLines();
}

void Canvas::forgetLines()
{
    groundLines_.clear();
    linesKept_ = false;
    linePixels_.clear();
    linePixelsFrom_.clear();
}

void Canvas::relayGround(bool withLines)
{
    withLines = withLines && !linePixels_.empty();
    // One detach check for the whole pass: scanLine() makes one per row.
    QRgb *const base = reinterpret_cast<QRgb *>(img_.bits());
    const qsizetype stride = img_.bytesPerLine() / qsizetype(sizeof(QRgb));
    // Pixels xa..xb, both inclusive, in rows yFrom..yTo: the frame on the
    // image's outer ring, the brush inside.
    auto lay = [&](int xa, int xb, int yFrom, int yTo) {
        const int ia = std::max(xa, 1), ib = std::min(xb, w_ - 2);
        for (int y = yFrom; y <= yTo; ++y) {
            QRgb *px = base + y * stride;
            if (y == 0 || y == h_ - 1) {
                fillPixels(px + xa, xb - xa + 1, groundPen_);
                continue;
            }
            if (ia <= ib)
                fillPixels(px + ia, ib - ia + 1, groundBrush_);
            if (xa == 0)
                px[0] = groundPen_;
            if (xb == w_ - 1)
                px[w_ - 1] = groundPen_;
        }
    };
    for (int ty = 0; ty < tilesH_; ++ty) {
        std::uint8_t *row = tiles_.data() + std::size_t(ty) * std::size_t(tilesW_);
        const TileBox *boxRow = boxes_.data() + std::size_t(ty) * std::size_t(tilesW_);
        TileBox *clearedRow = clearedBoxes_.data() + std::size_t(ty) * std::size_t(tilesW_);
        const int top = ty << kTileShift;
        for (int tx = 0; tx < tilesW_;) {
            if (!(row[tx] & kDrawn)) {
                ++tx;
                continue;
            }
            // A run of drawn tiles side by side, and the box around all of
            // theirs. Every pixel outside the tiles' own boxes still shows the
            // ground, so laying it over the whole run's box changes nothing
            // there: where the boxes fill most of it (a sweep, a dense
            // cobweb), that is a few long rows instead of many short ones.
            const int start = tx;
            int y0 = kTile, y1 = -1;
            long area = 0;
            for (; tx < tilesW_ && (row[tx] & kDrawn); ++tx) {
                const TileBox &b = boxRow[tx];
                clearedRow[tx].grow(row[tx] & kCleared, b);
                row[tx] = kChanged | kCleared;
                y0 = std::min<int>(y0, b.y0);
                y1 = std::max<int>(y1, b.y1);
                area += b.area();
            }
            changes_ = true;
            const int xa = (start << kTileShift) + boxRow[start].x0, xb = ((tx - 1) << kTileShift) + boxRow[tx - 1].x1;
            if (2 * area >= long(xb - xa + 1) * long(y1 - y0 + 1)) {
                lay(xa, xb, top + y0, top + y1);
            } else {
                for (int t = start; t < tx; ++t) {
                    const TileBox &b = boxRow[t];
                    lay((t << kTileShift) + b.x0, (t << kTileShift) + b.x1, top + b.y0, top + b.y1);
                }
            }
            if (!withLines)
                continue;
            // The ground's lines back where the run's ground went over them.
            const std::size_t first = std::size_t(ty) * std::size_t(tilesW_);
            for (int t = start; t < tx; ++t) {
                const int left = t << kTileShift;
                for (std::uint32_t k = linePixelsFrom_[first + t], to = linePixelsFrom_[first + t + 1]; k < to; ++k) {
                    const LinePixel &p = linePixels_[k];
                    base[(top + p.y) * stride + left + p.x] = p.c;
                }
            }
        }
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
            markedSpan(y0, x0, i64(x1) - 1, penRgb_);
        else
            markedSpan(y0, i64(x1) + 1, x0, penRgb_);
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
        mark(x0, int(ya), x0, int(yb));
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
        mark(int(std::min(xa, xb)), int(std::min(ya, yb)), int(std::max(xa, xb)), int(std::max(ya, yb)));
        left -= run;
        if (left > 0)
            step();
    }
}
