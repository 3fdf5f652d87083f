// A drawing surface with the tools of a classic paint box: a pen with a
// position, a brush, lines whose end point is not drawn, single pixels and
// framed rectangles. Every write is clipped to the image.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/color.h"
#include "canvas/tiles.h"
#include "core/mapmodel.h"

// A coordinate of core::kNoPixel (a transform of NaN) names no pixel. Moving or
// drawing to it leaves the pen undefined; a line from an undefined pen draws
// nothing.

// The canvas remembers which tiles of the image its drawing has touched, for
// two uses: a rectangle over the whole image in the colours of the last such
// rectangle (a box cleared to its ground again) refills only the tiles drawn
// on since, together with the lines laid with it (layGround), and the paint
// box copies to the screen only the tiles changed since it last asked. The
// pixels are in both cases those of the full work.
//
// The calls that draw are virtual so that a test can stand a canvas of its
// own in a paint box's place (canvas/fullwork.h).
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);
    Canvas(const Canvas &) = default;
    Canvas &operator=(const Canvas &) = default;
    Canvas(Canvas &&) = default;
    Canvas &operator=(Canvas &&) = default;
    virtual ~Canvas() = default;

    // Keeps the image when the size is unchanged; a new image is filled with
    // the new-image colour (white unless set). True when the size changed.
    virtual bool resize(int width, int height);
    virtual void setNewImageColor(Color c);
    int width() const { return w_; }
    int height() const { return h_; }

    virtual void setPenColor(Color c);
    Color penColor() const { return pen_; }
    virtual void setBrushColor(Color c);
    Color brushColor() const { return brush_; }

    int penX() const { return px_; }
    int penY() const { return py_; }

    virtual void moveTo(int x, int y);
    // From the pen position to (x, y), (x, y) itself not drawn; the pen is left there.
    virtual void lineTo(int x, int y);
    virtual void setPixel(int x, int y, Color c);
    // Columns x1 .. x2 - 1 of rows y1 .. y2 - 1 in colour c, clipped as
    // setPixel clips them: the columns of the basins strip that share a
    // colour, in one call, row by row.
    virtual void fillColumns(int x1, int x2, int y1, int y2, Color c);

    // Single pixels of one column in one colour, clipped as setPixel clips
    // them but written through one pointer, without a call or a conversion of
    // the colour per pixel: the points of a sweep. Valid while the canvas keeps
    // its image, i.e. until the next resize.
    // The rows it wrote are handed to the canvas's tiles when it is destroyed
    // or assigned over.
    class Column {
    public:
        Column() = default;
        Column(const Column &o) = default;
        Column &operator=(const Column &o)
        {
            if (this != &o) {
                commit();
                top_ = o.top_;
                stride_ = o.stride_;
                h_ = o.h_;
                px_ = o.px_;
                canvas_ = o.canvas_;
                x_ = o.x_;
                lo_ = o.lo_;
                hi_ = o.hi_;
            }
            return *this;
        }
        ~Column() { commit(); }
        void set(int y) const
        {
            if (static_cast<unsigned>(y) < static_cast<unsigned>(h_)) {
                top_[y * stride_] = px_;
                lo_ = y < lo_ ? y : lo_;
                hi_ = y > hi_ ? y : hi_;
            }
        }

    private:
        friend class Canvas;
        void commit();
        QRgb *top_ = nullptr;
        qsizetype stride_ = 0;
        int h_ = 0; // 0 for a column off the image: no row is written
        QRgb px_ = 0;
        Canvas *canvas_ = nullptr;
        int x_ = 0;
        mutable int lo_ = INT32_MAX, hi_ = -1;
    };
    Column column(int x, Color c);
    // The colour of a pixel; 0 outside the image.
    Color pixel(int x, int y) const;
    // Pixels x1..x2-1 by y1..y2-1: the outer ring in the pen colour, the inside
    // in the brush colour.
    virtual void rectangle(int x1, int y1, int x2, int y2);

    // Lines taken down for layGround: a pen that moves and draws as the
    // canvas's does, starting with no position and a black pen, but that
    // draws nothing until the sketch is laid.
    class Sketch {
    public:
        void setPenColor(Color c) { pen_ = c; }
        void moveTo(int x, int y);
        void lineTo(int x, int y);

    private:
        friend class Canvas;
        struct Line {
            int x0, y0, x1, y1;
            Color c;
            bool operator==(const Line &) const = default;
        };
        std::vector<Line> lines_;
        Color pen_ = 0x000000;
        int px_ = core::kNoPixel, py_ = core::kNoPixel;
    };
    // rectangle(0, 0, x2, y2), then the sketch's lines, and the pen left in
    // the sketch's colour where the sketch left it: the pixels of those calls
    // made one by one. Over the whole image, lines that come again become
    // part of the ground: from then on, laid again the same, they are neither
    // drawn nor copied again, only put back where something was drawn over
    // them.
    virtual void layGround(int x2, int y2, const Sketch &sketch);

    const QImage &image() const { return img_; }

    // The part of the image changed since the last call, in whole tiles,
    // merged into few rectangles; the next call starts from nothing.
    QRegion takeChanged();
    bool hasChanges() const { return changes_; }
    // The tile boxes the last takeChanged merged into its rectangles, far
    // fewer pixels than those.
    const std::vector<TileChange> &taken() const { return taken_; }

protected:
    // A column's rows lo..hi of column x were written.
    virtual void columnWritten(int x, int lo, int hi);
    // The ground is not known any more: the next rectangle over the whole
    // image is drawn in full, and no line is kept.
    void forgetGround();

private:
    QImage img_;
    int w_ = 0, h_ = 0;
    Color pen_ = 0x000000;   // black pen
    Color brush_ = 0xFFFFFF; // white brush
    int px_ = 0, py_ = 0;
    // The colours converted once to the image's 0xffRRGGBB pixels.
    QRgb penRgb_ = 0xff000000u;
    QRgb brushRgb_ = 0xffffffffu;

    // Both ends already known to be real coordinates.
    void drawLine(int x0, int y0, int x1, int y1);
    // Clips a span of row y to the image; false when nothing of it is left.
    bool clipSpan(std::int64_t y, std::int64_t &xa, std::int64_t &xb) const;
    // Pixels xa..xb of row y, both inclusive, clipped; the second marks them.
    void fillSpan(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb c);
    void markedSpan(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb c);

    // Per tile: kDrawn, drawn on since the ground was laid; kChanged, changed
    // since the changes were last taken.
    // kCleared: the ground was laid back over part of it since the changes
    // were last taken.
    enum : std::uint8_t { kDrawn = 1, kChanged = 2, kCleared = 4 };
    std::vector<std::uint8_t> tiles_;
    // Per drawn tile, the box of its pixels drawn on since the ground was
    // laid, in the tile's own coordinates (0 .. kTile - 1, both ends in): the
    // ground goes back over that box only. A tile crossed by one line needs a
    // column or a row of it, not all of its rows.
    std::vector<TileBox> boxes_;
    // Per cleared tile, the box the ground was laid back over since the
    // changes were last taken. With the drawn box it covers every pixel of
    // the tile changed since: what the paint box copies of it.
    std::vector<TileBox> clearedBoxes_;
    int tilesW_ = 0, tilesH_ = 0;
    bool changes_ = false;
    // The colours of the last rectangle laid over the whole image, while every
    // pixel not in a drawn tile still shows it.
    bool groundValid_ = false;
    QRgb groundPen_ = 0, groundBrush_ = 0;
    QRgb newImageRgb_ = 0xffffffffu;

    // Marks the tiles of pixels x0..x1 by y0..y1 (inclusive, inside the image).
    void mark(int x0, int y0, int x1, int y1);
    void markAll(std::uint8_t bits);
    // rectangle() as the canvas itself draws it; true when it laid the ground over the
    // whole image and nothing is drawn on it yet.
    bool rectangleHere(int x1, int y1, int x2, int y2);
    // Lays the ground again over the drawn tiles only, and with `withLines`
    // the ground's lines too, where they were drawn over.
    void relayGround(bool withLines);
    // The ground's pixels where the image's ring is (the pen's) or not (the
    // brush's), before any line.
    QRgb plainGround(int x, int y) const
    {
        return x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1 ? groundPen_ : groundBrush_;
    }
    // The image's coordinates of tile t's top left pixel.
    std::pair<int, int> tileOrigin(std::size_t t) const
    {
        return {int(t % std::size_t(tilesW_)) << kTileShift, int(t / std::size_t(tilesW_)) << kTileShift};
    }
    // The ground's lines drawn just now on a ground with nothing else on it
    // become part of it: their pixels are kept, and their tiles count as
    // cleared, not drawn.
    void adoptLines();
    // The ground's lines are taken off again: their pixels are given the
    // plain ground's colours.
    void dropLines();
    // The ground has no lines any more; no pixel is touched.
    void forgetLines();

    // The lines the ground was last laid with; once they came again, they are
    // part of it (linesKept_), and the pixels they left are kept tile by tile
    // (those of tile t from linePixelsFrom_[t] to linePixelsFrom_[t + 1]):
    // only those that differ from the plain ground.
    struct LinePixel {
        std::uint8_t x, y; // in the tile
        QRgb c;
    };
    std::vector<Sketch::Line> groundLines_;
    bool linesKept_ = false;
    std::vector<LinePixel> linePixels_;
    std::vector<std::uint32_t> linePixelsFrom_;

    // takeChanged's working lists, kept so that a frame allocates none.
    std::vector<QRect> changedRects_, runs_, prevRuns_;
    std::vector<TileChange> taken_;
};
