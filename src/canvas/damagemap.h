// What the drawing on a canvas changed, tile by tile (canvas/tiles.h), for
// two readers: the ground, which goes back only over the tiles drawn on since
// it was laid, and the paint box, which copies to the screen only the tiles
// changed since it last took them.
#pragma once

#include <QRect>
#include <QRegion>
#include <cstdint>
#include <utility>
#include <vector>

#include "canvas/tiles.h"

class DamageMap {
public:
    // A map of an image of width x height pixels, all of them changed, none
    // drawn on: the image is as new as a ground laid over all of it.
    void reset(int width, int height);

    int tilesWide() const { return tilesW_; }
    std::size_t tileCount() const { return tiles_.size(); }
    // The image's coordinates of tile t's top left pixel.
    std::pair<int, int> origin(std::size_t t) const
    {
        return {int(t % std::size_t(tilesW_)) << kTileShift, int(t / std::size_t(tilesW_)) << kTileShift};
    }

    // Pixels x0..x1 by y0..y1 (inclusive, inside the image) were drawn on.
    void mark(int x0, int y0, int x1, int y1);
    // A ground was laid over the whole image: every pixel changed, none is
    // drawn on.
    void groundEverywhere();
    // The ground was laid back over box b of tile t.
    void groundBackOver(std::size_t t, const TileBox &b);
    // Hands every run of drawn tiles side by side to lay(ty, from, to, boxes):
    // tiles from .. to - 1 of tile row ty, whose drawn boxes are boxes[from]
    // .. boxes[to - 1]. They count as laid back over those boxes after: changed,
    // no longer drawn.
    template <class Lay>
    void takeDrawn(Lay &&lay);

    // The part of the image changed since the last call, in the boxes of the
    // changed tiles, merged into few rectangles; the next call starts from
    // nothing.
    QRegion take();
    bool hasChanges() const { return changes_; }
    // The tile boxes the last take() merged into its rectangles.
    const std::vector<TileChange> &taken() const { return taken_; }

private:
    // Per tile: kDrawn, drawn on since the ground was laid; kChanged, changed
    // since the changes were last taken; kCleared, the ground was laid back
    // over part of it since the changes were last taken.
    enum : std::uint8_t { kDrawn = 1, kChanged = 2, kCleared = 4 };
    std::vector<std::uint8_t> tiles_;
    // Per drawn tile, the box of its pixels drawn on since the ground was
    // laid: the ground goes back over that box only. A tile crossed by one
    // line needs a column or a row of it, not all of its rows.
    std::vector<TileBox> drawn_;
    // Per cleared tile, the box the ground was laid back over since the
    // changes were last taken. With the drawn box it covers every pixel of
    // the tile changed since.
    std::vector<TileBox> cleared_;
    int w_ = 0, h_ = 0;
    int tilesW_ = 0, tilesH_ = 0;
    bool changes_ = false;

    // take()'s steps for tile row ty: its changed tiles into runs_ (taken_
    // gets their boxes), then runs_ into the rectangles, where a run that
    // continues one of the row above extends its rectangle downwards.
    void takeRow(int ty);
    void joinRow(int ty, std::size_t &prevFrom, std::size_t &prevTo);
    // take()'s working lists, kept so that a frame allocates none.
    std::vector<QRect> rects_, runs_, prevRuns_;
    std::vector<TileChange> taken_;
};

inline void DamageMap::mark(int x0, int y0, int x1, int y1)
{
    Q_ASSERT(x0 >= 0 && y0 >= 0 && x1 < w_ && y1 < h_ && x0 <= x1 && y0 <= y1);
    constexpr int kLast = kLastInTile;
    const int tx0 = x0 >> kTileShift, tx1 = x1 >> kTileShift;
    const std::size_t first = std::size_t(y0 >> kTileShift) * std::size_t(tilesW_);
    std::uint8_t *row = tiles_.data() + first;
    TileBox *drawnRow = drawn_.data() + first;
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

template <class Lay>
void DamageMap::takeDrawn(Lay &&lay)
{
    for (int ty = 0; ty < tilesH_; ++ty) {
        std::uint8_t *row = tiles_.data() + std::size_t(ty) * std::size_t(tilesW_);
        const TileBox *drawnRow = drawn_.data() + std::size_t(ty) * std::size_t(tilesW_);
        TileBox *clearedRow = cleared_.data() + std::size_t(ty) * std::size_t(tilesW_);
        for (int tx = 0; tx < tilesW_;) {
            if (!(row[tx] & kDrawn)) {
                ++tx;
                continue;
            }
            const int from = tx;
            for (; tx < tilesW_ && (row[tx] & kDrawn); ++tx) {
                clearedRow[tx].grow(row[tx] & kCleared, drawnRow[tx]);
                row[tx] = kChanged | kCleared;
            }
            changes_ = true;
            lay(ty, from, tx, drawnRow);
        }
    }
}
