// The copy of a paint box's canvas kept in the window's backing store: what
// it still lacks, and when only a full copy will do.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <vector>

#include "canvas/canvas.h"

class ScreenCopy {
public:
    // The canvas has a new image, of this size: the copy lacks all of it.
    void newCanvas(int width, int height);
    // Something else may have been painted where the box is (the box was
    // hidden, the window has a new backing store).
    void lostSync() { inSync_ = false; }

    // The changes just taken from the canvas: owed until the next paint into
    // the store.
    void owe(const Canvas::Changes &changes);

    // A paint of `canvas` asked for `asked`, into the window's backing store,
    // where `to` is that store's image when the canvas's rows may go straight
    // into it at `offset` (else null), and `covered` tells that another
    // widget may paint over the box. Copies what the store is owed when that
    // is all it lacks, and returns what must still be copied in full.
    QRegion paint(const Canvas &canvas, QImage *to, QPoint offset, const QRegion &asked, bool covered);

private:
    // Copies the owed pixels of `from` into `to` with from's top left corner
    // at `offset`, clipped to `to`; nothing is owed after.
    void copyOwed(const QImage &from, QImage &to, QPoint offset);
    // The owed pixels of one row of tiles.
    void copyOwedRow(int ty, const QImage &from, QImage &to, QPoint offset, const QRect &onTarget);
    // Nothing is owed any more: the copy was made in full some other way.
    void dropOwed();

    // The changed part of the canvas handed to Qt since the last paint.
    QRegion owedRegion_;
    // Per tile of the canvas, whether part of it is owed and the box of its
    // owed pixels; the pixels all the owed boxes hold.
    std::vector<std::uint8_t> owed_;
    std::vector<TileBox> owedBoxes_;
    std::int64_t owedArea_ = 0;
    int tilesW_ = 0, tilesH_ = 0;
    // After a new canvas only a full copy will do.
    bool owesAll_ = false;
    // Whether the image the last paint went into (the backing store, at that
    // offset and size) held all of the box's pixels but the owed ones after it.
    bool inSync_ = false;
    const uchar *syncedBits_ = nullptr;
    QSize syncedSize_;
    QPoint syncedOffset_;
    // copyOwed's working list: the owed tiles of a row.
    std::vector<int> owedRow_;
};
