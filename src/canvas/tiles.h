// The canvas's image is cut into tiles of kTile x kTile pixels, counted row by
// row from the top left; what a drawing changed is known tile by tile, as a
// box of pixels inside each tile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

inline constexpr int kTileShift = 5;
inline constexpr int kTile = 1 << kTileShift;
inline constexpr std::uint8_t kLastInTile = kTile - 1;

// How many tiles cover n pixels.
constexpr int tilesFor(int n) { return (n + kTile - 1) >> kTileShift; }

// Pixels x0..x1 by y0..y1 of one tile, in the tile's own coordinates
// (0 .. kTile - 1, both ends in).
struct TileBox {
    std::uint8_t x0, y0, x1, y1;
    // Grows to take in x0..x1 by y0..y1; a box not yet in use becomes that.
    void grow(bool inUse, int ax0, int ay0, int ax1, int ay1)
    {
        if (inUse) {
            ax0 = std::min<int>(x0, ax0);
            ay0 = std::min<int>(y0, ay0);
            ax1 = std::max<int>(x1, ax1);
            ay1 = std::max<int>(y1, ay1);
        }
        x0 = std::uint8_t(ax0);
        y0 = std::uint8_t(ay0);
        x1 = std::uint8_t(ax1);
        y1 = std::uint8_t(ay1);
    }
    void grow(bool inUse, const TileBox &b) { grow(inUse, b.x0, b.y0, b.x1, b.y1); }
    int area() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

inline constexpr TileBox kWholeTile{0, 0, kLastInTile, kLastInTile};

// The box of one tile's pixels changed since the changes were last taken.
struct TileChange {
    std::uint32_t tile; // its index, row by row
    TileBox box;
};
