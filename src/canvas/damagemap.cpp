#include "canvas/damagemap.h"

#include <algorithm>

namespace {
// Changed runs of tiles at most this many tiles apart are copied as one.
constexpr int kMergeGap = 3;
} // namespace

void DamageMap::reset(int width, int height)
{
    w_ = width;
    h_ = height;
    tilesW_ = width > 0 && height > 0 ? tilesFor(width) : 0;
    tilesH_ = width > 0 && height > 0 ? tilesFor(height) : 0;
    tiles_.assign(std::size_t(tilesW_) * std::size_t(tilesH_), 0);
    drawn_.assign(tiles_.size(), TileBox{});
    cleared_.assign(tiles_.size(), TileBox{});
    groundEverywhere();
}

void DamageMap::groundEverywhere()
{
    std::fill(cleared_.begin(), cleared_.end(), kWholeTile);
    std::fill(tiles_.begin(), tiles_.end(), std::uint8_t(kChanged | kCleared));
    changes_ = !tiles_.empty();
}

void DamageMap::groundBackOver(std::size_t t, const TileBox &b)
{
    cleared_[t].grow(tiles_[t] & kCleared, b);
    tiles_[t] |= kChanged | kCleared;
    changes_ = true;
}

QRegion DamageMap::take()
{
    QRegion out;
    taken_.clear();
    if (!changes_)
        return out;
    changes_ = false;
    rects_.clear();
    prevRuns_.clear();
    std::size_t prevFrom = 0, prevTo = 0; // the rectangles of the row above
    for (int ty = 0; ty < tilesH_; ++ty) {
        takeRow(ty);
        joinRow(ty, prevFrom, prevTo);
    }
    out.setRects(rects_.data(), int(rects_.size()));
    return out;
}

void DamageMap::takeRow(int ty)
{
    std::uint8_t *row = tiles_.data() + std::size_t(ty) * std::size_t(tilesW_);
    const TileBox *drawnRow = drawn_.data() + std::size_t(ty) * std::size_t(tilesW_);
    const TileBox *clearedRow = cleared_.data() + std::size_t(ty) * std::size_t(tilesW_);
    const int rowTop = ty << kTileShift;
    runs_.clear();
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
            QRect &r = runs_.back();
            r.setRight(right);
            r.setTop(std::min(r.top(), top));
            r.setBottom(std::max(r.bottom(), bottom));
        } else {
            runs_.emplace_back(QPoint(left, top), QPoint(right, bottom));
        }
        lastTile = tx;
    }
    // QRegion takes its rectangles in bands: rectangles side by side share
    // their top and bottom. Runs of one row that differ there make a region
    // whose arithmetic (a repaint's clip, what is left to copy) loses parts
    // of it, and those parts stayed stale on the screen.
    if (runs_.size() > 1) {
        int top = runs_.front().top(), bottom = runs_.front().bottom();
        for (const QRect &r : runs_) {
            top = std::min(top, r.top());
            bottom = std::max(bottom, r.bottom());
        }
        for (QRect &r : runs_) {
            r.setTop(top);
            r.setBottom(bottom);
        }
    }
}

void DamageMap::joinRow(int ty, std::size_t &prevFrom, std::size_t &prevTo)
{
    // The row's runs continue those of the row above when they are as many,
    // as wide, and edge to edge with them.
    const int rowTop = ty << kTileShift;
    bool continues = !runs_.empty() && runs_.size() == prevRuns_.size() && prevTo > prevFrom;
    for (std::size_t i = 0; continues && i < runs_.size(); ++i)
        continues = runs_[i].left() == prevRuns_[i].left() && runs_[i].right() == prevRuns_[i].right() &&
                    runs_[i].top() == rowTop && rects_[prevFrom + i].bottom() == rowTop - 1;
    if (continues) {
        for (std::size_t i = 0; i < runs_.size(); ++i)
            rects_[prevFrom + i].setBottom(runs_[i].bottom());
    } else {
        prevFrom = rects_.size();
        rects_.insert(rects_.end(), runs_.begin(), runs_.end());
        prevTo = rects_.size();
    }
    prevRuns_.swap(runs_);
    if (prevRuns_.empty())
        prevFrom = prevTo = rects_.size();
}
