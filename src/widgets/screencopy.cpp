#include "widgets/screencopy.h"

#include <algorithm>
#include <cstring>
#include <utility>

void ScreenCopy::newCanvas(int width, int height)
{
    owesAll_ = true;
    tilesW_ = tilesFor(width);
    tilesH_ = tilesFor(height);
    owed_.assign(std::size_t(tilesW_) * std::size_t(tilesH_), 0);
    owedBoxes_.assign(owed_.size(), TileBox{});
    owedArea_ = 0;
}

void ScreenCopy::owe(const Canvas::Changes &changes)
{
    owedRegion_ += changes.region;
    for (const TileChange &c : changes.boxes) {
        Q_ASSERT(c.tile < owed_.size());
        TileBox &box = owedBoxes_[c.tile];
        if (owed_[c.tile])
            owedArea_ -= box.area();
        box.grow(owed_[c.tile], c.box);
        owedArea_ += box.area();
        owed_[c.tile] = 1;
    }
}

QRegion ScreenCopy::paint(const Canvas &canvas, QImage *to, QPoint offset, const QRegion &asked, bool covered)
{
    const QRegion owed = std::exchange(owedRegion_, QRegion());
    // The backing store still holds the canvas as the last paint left it, but
    // for what the canvas owes it since: then only the owed pixels move, not
    // the whole of the rectangles Qt was asked to repaint. The rest of what
    // Qt repaints, for reasons of its own, is copied in full.
    const bool sameTarget = to && inSync_ && to->constBits() == syncedBits_ && to->size() == syncedSize_ &&
                            offset == syncedOffset_ && !owesAll_ && !covered;
    const bool owedAsked = (owed - asked).isEmpty();
    // Where the boxes fill most of the rectangles (a sweep's dense columns),
    // the rectangles' long rows cost less than the walk over the boxes.
    qint64 owedRects = 0;
    for (const QRect &r : owed)
        owedRects += qint64(r.width()) * r.height();
    QRegion rest = asked;
    if (sameTarget && owedAsked && 5 * owedArea_ < 4 * owedRects) {
        copyOwed(canvas.image(), *to, offset);
        rest -= owed;
    } else {
        dropOwed();
    }
    inSync_ = to && ((sameTarget && owedAsked) || (QRegion(canvas.image().rect()) - asked).isEmpty());
    syncedBits_ = to ? to->constBits() : nullptr;
    syncedSize_ = to ? to->size() : QSize();
    syncedOffset_ = offset;
    return rest;
}

void ScreenCopy::dropOwed()
{
    owesAll_ = false;
    if (owedArea_ == 0)
        return;
    owedArea_ = 0;
    std::fill(owed_.begin(), owed_.end(), 0);
}

void ScreenCopy::copyOwed(const QImage &from, QImage &to, QPoint offset)
{
    // Every owed box holds a pixel at least.
    if (owedArea_ == 0)
        return;
    owedArea_ = 0;
    // The part of the canvas that lands on `to`, in the canvas's coordinates.
    const QRect onTarget = QRect(-offset, to.size()) & from.rect();
    for (int ty = 0; ty < tilesH_; ++ty)
        copyOwedRow(ty, from, to, offset, onTarget);
}

void ScreenCopy::copyOwedRow(int ty, const QImage &from, QImage &to, QPoint offset, const QRect &onTarget)
{
    std::uint8_t *row = owed_.data() + std::size_t(ty) * std::size_t(tilesW_);
    const TileBox *boxRow = owedBoxes_.data() + std::size_t(ty) * std::size_t(tilesW_);
    std::vector<int> &owed = owedRow_;
    owed.clear();
    for (int tx = 0; tx < tilesW_; ++tx)
        if (row[tx]) {
            row[tx] = 0;
            owed.push_back(tx);
        }
    if (owed.empty())
        return;
    const QRgb *const src0 = reinterpret_cast<const QRgb *>(from.constBits());
    const qsizetype fromStride = from.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb *const dst0 = reinterpret_cast<QRgb *>(to.bits());
    const qsizetype intoStride = to.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int top = ty << kTileShift;
    const int yFrom = std::max(top, onTarget.top()), yTo = std::min(top + kTile - 1, onTarget.bottom());
    // Row by row, the boxes that reach the row, those edge to edge as one span.
    for (int y = yFrom; y <= yTo; ++y) {
        const int in = y - top;
        const QRgb *src = src0 + y * fromStride;
        QRgb *dst = dst0 + (y + offset.y()) * intoStride + offset.x();
        int xa = 0, xb = -2; // the span being gathered; none yet
        auto copySpan = [&] {
            xa = std::max(xa, onTarget.left());
            xb = std::min(xb, onTarget.right());
            if (xa <= xb)
                std::memcpy(dst + xa, src + xa, std::size_t(xb - xa + 1) * sizeof(QRgb));
        };
        for (const int tx : owed) {
            const TileBox &b = boxRow[tx];
            if (in < b.y0 || in > b.y1)
                continue;
            const int left = (tx << kTileShift) + b.x0, right = (tx << kTileShift) + b.x1;
            if (left == xb + 1) {
                xb = right;
                continue;
            }
            if (xb >= xa)
                copySpan();
            xa = left;
            xb = right;
        }
        if (xb >= xa)
            copySpan();
    }
}
