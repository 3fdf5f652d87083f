// The ground of a canvas: the rectangle laid over the whole image, and the
// lines laid with it. Once laid, the ground knows its colours while every
// pixel outside the drawn tiles still shows it, so that laying it again goes
// back over the drawn tiles only; lines that come again with it are kept, and
// only put back where something was drawn over them.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/raster.h"
#include "core/mapmodel.h"

// Lines taken down for a ground: a pen that moves and draws as the canvas's
// does, starting with no position and a black pen, but that draws nothing
// until the sketch is laid.
class Sketch {
public:
    struct Line {
        int x0, y0, x1, y1;
        Color c;
        bool operator==(const Line &) const = default;
    };

    void setPenColor(Color c) { pen_ = c; }
    void moveTo(int x, int y);
    void lineTo(int x, int y);

    const std::vector<Line> &lines() const { return lines_; }
    Color penColor() const { return pen_; }
    int penX() const { return px_; }
    int penY() const { return py_; }

private:
    std::vector<Line> lines_;
    Color pen_ = 0x000000;
    int px_ = core::kNoPixel, py_ = core::kNoPixel;
};

class Ground {
public:
    // raster.rectangle(x1, y1, x2, y2), with the same pixels; over the whole
    // image in the ground's colours, the ground is laid back over the drawn
    // tiles only. True when it laid the ground over the whole image and
    // nothing is drawn on it yet.
    bool rectangle(Raster &raster, int x1, int y1, int x2, int y2);
    // rectangle(0, 0, x2, y2), then the sketch's lines, and the pen left in
    // the sketch's colour where the sketch left it: the pixels of those calls
    // made one by one. Over the whole image, lines that come again become
    // part of the ground: from then on, laid again the same, they are neither
    // drawn nor copied again, only put back where something was drawn over
    // them.
    void lay(Raster &raster, int x2, int y2, const Sketch &sketch);
    // Nothing is known of the ground any more (a new image); no pixel is
    // touched.
    void forget();

private:
    // The colours of the last rectangle laid over the whole image, while every
    // pixel not in a drawn tile still shows it.
    bool valid_ = false;
    QRgb pen_ = 0, brush_ = 0;
    // The lines the ground was last laid with; once they came again, they are
    // part of it (kept_), and the pixels they left are kept tile by tile
    // (those of tile t from linePixelsFrom_[t] to linePixelsFrom_[t + 1]):
    // only those that differ from the plain ground.
    struct LinePixel {
        std::uint8_t x, y; // in the tile
        QRgb c;
    };
    std::vector<Sketch::Line> lines_;
    bool kept_ = false;
    std::vector<LinePixel> linePixels_;
    std::vector<std::uint32_t> linePixelsFrom_;

    bool isGround(const Raster &raster) const
    {
        return valid_ && raster.penRgb() == pen_ && raster.brushRgb() == brush_;
    }
    // The ground's pixels where the image's ring is (the pen's) or not (the
    // brush's), before any line.
    QRgb plain(const Pixels &px, int x, int y) const
    {
        return x == 0 || y == 0 || x == px.w - 1 || y == px.h - 1 ? pen_ : brush_;
    }
    // Lays the ground again over the drawn tiles only, and with `withLines`
    // the kept lines too, where they were drawn over.
    void relay(Raster &raster, bool withLines);
    // Tiles from .. to - 1 of tile row ty, with their drawn boxes.
    void layRun(const Pixels &px, int ty, int from, int to, const TileBox *boxes) const;
    // Pixels xa..xb, both inclusive, in rows yFrom..yTo: the frame on the
    // image's outer ring, the brush inside.
    void layBox(const Pixels &px, int xa, int xb, int yFrom, int yTo) const;
    void putLinesBack(const Pixels &px, std::size_t first, int ty, int from, int to) const;
    // The lines drawn just now on a ground with nothing else on it become
    // part of it: their pixels are kept, and their tiles count as laid back,
    // not drawn.
    void adoptLines(Raster &raster);
    // The pixels of tile t's box b that differ from the plain ground.
    void keepLinePixels(const Pixels &px, int left, int top, const TileBox &b);
    // The kept lines are taken off again: their pixels are given the plain
    // ground's colours.
    void dropLines(Raster &raster);
    // The ground has no lines any more; no pixel is touched.
    void forgetLines();
};
