#include "canvas/ground.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void Sketch::moveTo(int x, int y)
{
    px_ = Raster::isNoPixel(x, y) ? core::kNoPixel : x;
    py_ = Raster::isNoPixel(x, y) ? core::kNoPixel : y;
}

void Sketch::lineTo(int x, int y)
{
    const int x0 = px_, y0 = py_;
    moveTo(x, y);
    if (!Raster::isNoPixel(x0, y0) && !Raster::isNoPixel(x, y))
        lines_.push_back(Line{x0, y0, x, y, pen_});
}

void Ground::forget()
{
    valid_ = false;
    forgetLines();
}

void Ground::forgetLines()
{
    lines_.clear();
    kept_ = false;
    linePixels_.clear();
    linePixelsFrom_.clear();
}

bool Ground::rectangle(Raster &raster, int x1, int y1, int x2, int y2)
{
    // The whole box in the colours of its ground: the ground is still there
    // but for the tiles drawn on since it was laid, and its lines, which a
    // plain rectangle covers.
    const bool whole = raster.isWhole(x1, y1, x2, y2);
    if (whole && isGround(raster)) {
        relay(raster, false);
        dropLines(raster);
        return true;
    }
    raster.rectangle(x1, y1, x2, y2);
    if (!whole)
        return false;
    valid_ = true;
    pen_ = raster.penRgb();
    brush_ = raster.brushRgb();
    forgetLines();
    raster.damage().groundEverywhere();
    return true;
}

void Ground::lay(Raster &raster, int x2, int y2, const Sketch &sketch)
{
    const bool again = sketch.lines() == lines_;
    // The same ground as last time: its lines are still there but where
    // something was drawn over them since.
    if (kept_ && again && isGround(raster) && x2 == raster.width() && y2 == raster.height()) {
        relay(raster, true);
    } else {
        const bool fresh = rectangle(raster, 0, 0, x2, y2);
        for (const Sketch::Line &l : sketch.lines()) {
            raster.setPenColor(l.c);
            raster.line(l.x0, l.y0, l.x1, l.y1);
        }
        // Lines that come again are kept as part of the ground; lines that
        // change at every redraw (a drag) stay drawn, which costs less than
        // taking them down and putting them up each time.
        if (fresh) {
            lines_ = sketch.lines();
            if (again)
                adoptLines(raster);
        }
    }
    raster.setPenColor(sketch.penColor());
    raster.setPen(sketch.penX(), sketch.penY());
}

void Ground::relay(Raster &raster, bool withLines)
{
    withLines = withLines && !linePixels_.empty();
    const Pixels px = raster.pixels();
    const std::size_t tilesW = std::size_t(raster.damage().tilesWide());
    raster.damage().takeDrawn([&](int ty, int from, int to, const TileBox *boxes) {
        layRun(px, ty, from, to, boxes);
        if (withLines)
            putLinesBack(px, std::size_t(ty) * tilesW, ty, from, to);
    });
}

void Ground::layRun(const Pixels &px, int ty, int from, int to, const TileBox *boxes) const
{
    // The box around all of the run's boxes. Every pixel outside the tiles'
    // own boxes still shows the ground, so laying it over the whole run's box
    // changes nothing there: where the boxes fill most of it (a sweep, a
    // dense cobweb), that is a few long rows instead of many short ones.
    const int top = ty << kTileShift;
    int y0 = kTile, y1 = -1;
    long area = 0;
    for (int t = from; t < to; ++t) {
        y0 = std::min<int>(y0, boxes[t].y0);
        y1 = std::max<int>(y1, boxes[t].y1);
        area += boxes[t].area();
    }
    const int xa = (from << kTileShift) + boxes[from].x0, xb = ((to - 1) << kTileShift) + boxes[to - 1].x1;
    if (2 * area >= long(xb - xa + 1) * long(y1 - y0 + 1)) {
        layBox(px, xa, xb, top + y0, top + y1);
        return;
    }
    for (int t = from; t < to; ++t) {
        const TileBox &b = boxes[t];
        layBox(px, (t << kTileShift) + b.x0, (t << kTileShift) + b.x1, top + b.y0, top + b.y1);
    }
}

void Ground::layBox(const Pixels &px, int xa, int xb, int yFrom, int yTo) const
{
    const int ia = std::max(xa, 1), ib = std::min(xb, px.w - 2);
    for (int y = yFrom; y <= yTo; ++y) {
        QRgb *row = px.row(y);
        if (y == 0 || y == px.h - 1) {
            Raster::fill(row + xa, xb - xa + 1, pen_);
            continue;
        }
        if (ia <= ib)
            Raster::fill(row + ia, ib - ia + 1, brush_);
        if (xa == 0)
            row[0] = pen_;
        if (xb == px.w - 1)
            row[px.w - 1] = pen_;
    }
}

void Ground::putLinesBack(const Pixels &px, std::size_t first, int ty, int from, int to) const
{
    const int top = ty << kTileShift;
    for (int t = from; t < to; ++t) {
        const int left = t << kTileShift;
        for (std::uint32_t k = linePixelsFrom_[first + t], end = linePixelsFrom_[first + t + 1]; k < end; ++k) {
            const LinePixel &p = linePixels_[k];
            px.row(top + p.y)[left + p.x] = p.c;
        }
    }
}

void Ground::adoptLines(Raster &raster)
{
    kept_ = true;
    linePixels_.clear();
    DamageMap &damage = raster.damage();
    const std::size_t tiles = damage.tileCount(), tilesW = std::size_t(damage.tilesWide());
    linePixelsFrom_.assign(tiles + 1, 0);
    const Pixels px = raster.pixels();
    std::size_t next = 0; // the first tile whose start in linePixels_ is not yet set
    // Part of the ground now: changed, but not to be cleared again.
    damage.takeDrawn([&](int ty, int from, int to, const TileBox *boxes) {
        for (int tx = from; tx < to; ++tx) {
            const std::size_t t = std::size_t(ty) * tilesW + std::size_t(tx);
            for (; next <= t; ++next)
                linePixelsFrom_[next] = std::uint32_t(linePixels_.size());
            keepLinePixels(px, tx << kTileShift, ty << kTileShift, boxes[tx]);
        }
    });
    for (; next <= tiles; ++next)
        linePixelsFrom_[next] = std::uint32_t(linePixels_.size());
}

void Ground::keepLinePixels(const Pixels &px, int left, int top, const TileBox &b)
{
#if defined(__SSE2__)
    const __m128i brush = _mm_set1_epi32(static_cast<int>(brush_));
#endif
    for (int y = b.y0; y <= b.y1; ++y) {
        const QRgb *row = px.row(top + y) + left;
        const bool ring = top + y == 0 || top + y == px.h - 1;
        for (int x = b.x0; x <= b.x1; ++x) {
#if defined(__SSE2__)
            // A line crosses most rows of its box in a pixel or two: the
            // rest of the row, four pixels at a time, is the brush.
            if (!ring && x + 3 <= b.x1 && left + x > 0 && left + x + 3 < px.w - 1) {
                const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, brush)) == 0xffff) {
                    x += 3;
                    continue;
                }
            }
#endif
            if (row[x] != plain(px, left + x, top + y))
                linePixels_.push_back(LinePixel{std::uint8_t(x), std::uint8_t(y), row[x]});
        }
    }
}

void Ground::dropLines(Raster &raster)
{
    if (!linePixels_.empty()) {
        const Pixels px = raster.pixels();
        DamageMap &damage = raster.damage();
        for (std::size_t t = 0; t < damage.tileCount(); ++t) {
            const std::uint32_t from = linePixelsFrom_[t], to = linePixelsFrom_[t + 1];
            if (from == to)
                continue;
            const auto [left, top] = damage.origin(t);
            TileBox b{kLastInTile, kLastInTile, 0, 0};
            for (std::uint32_t k = from; k < to; ++k) {
                const LinePixel &p = linePixels_[k];
                px.row(top + p.y)[left + p.x] = plain(px, left + p.x, top + p.y);
                b.x0 = std::min(b.x0, p.x);
                b.y0 = std::min(b.y0, p.y);
                b.x1 = std::max(b.x1, p.x);
                b.y1 = std::max(b.y1, p.y);
            }
            damage.groundBackOver(t, b);
        }
    }
    forgetLines();
}
