// A drawing surface with the tools of a classic paint box: a pen with a
// position, a brush, lines whose end point is not drawn, single pixels and
// framed rectangles. Every write is clipped to the image.
//
// The canvas is the face of three parts: the raster (the image and what draws
// on it), the damage map the raster tells what it wrote, and the ground (a
// rectangle over the whole image, with lines laid with it), which goes back
// only over what was drawn on it since. The paint box copies to the screen
// only what changed since it last asked. The pixels are in every case those
// of the full work.
//
// The calls that draw are virtual so that a test can stand a canvas of its
// own in a paint box's place (canvas/fullwork.h).
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "canvas/color.h"
#include "canvas/damagemap.h"
#include "canvas/ground.h"
#include "canvas/raster.h"
#include "canvas/tiles.h"
#include "core/mapmodel.h"

// A coordinate of core::kNoPixel (a transform of NaN) names no pixel. Moving or
// drawing to it leaves the pen undefined; a line from an undefined pen draws
// nothing.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);
    Canvas(const Canvas &) = default;
    Canvas &operator=(const Canvas &) = default;
    Canvas(Canvas &&) = default;
    Canvas &operator=(Canvas &&) = default;
    virtual ~Canvas();

    // Keeps the image when the size is unchanged; a new image is filled with
    // the new-image colour (white unless set). True when the size changed.
    virtual bool resize(int width, int height);
    virtual void setNewImageColor(Color c);
    int width() const { return raster_.width(); }
    int height() const { return raster_.height(); }

    virtual void setPenColor(Color c);
    Color penColor() const { return raster_.penColor(); }
    virtual void setBrushColor(Color c);
    Color brushColor() const { return raster_.brushColor(); }

    int penX() const { return raster_.penX(); }
    int penY() const { return raster_.penY(); }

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
    // The rows it wrote are handed to the canvas when it is destroyed or
    // assigned over.
    class Columns;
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
        friend class Columns;
        void commit();
        QRgb *top_ = nullptr;
        qsizetype stride_ = 0;
        int h_ = 0; // 0 for a column off the image: no row is written
        QRgb px_ = 0;
        Canvas *canvas_ = nullptr;
        int x_ = 0;
        mutable int lo_ = INT32_MAX, hi_ = -1;
    };
    Column column(int x, Color c) { return columns(c).column(x); }
    // Columns of one colour made without a call into the canvas: what
    // column(x, c) gives, for any x. A sweep's threads make their columns
    // from one of these, made on the canvas's own thread; the columns must
    // still hand their rows over there, where they are destroyed.
    class Columns {
    public:
        Column column(int x) const
        {
            Column col;
            if (x < 0 || x >= w_ || h_ == 0)
                return col;
            col.canvas_ = canvas_;
            col.x_ = x;
            col.top_ = base_ + x;
            col.stride_ = stride_;
            col.h_ = h_;
            col.px_ = px_;
            return col;
        }

    private:
        friend class Canvas;
        QRgb *base_ = nullptr;
        qsizetype stride_ = 0;
        int w_ = 0, h_ = 0;
        QRgb px_ = 0;
        Canvas *canvas_ = nullptr;
    };
    Columns columns(Color c);
    // The colour of a pixel; 0 outside the image.
    Color pixel(int x, int y) const { return raster_.pixel(x, y); }
    // Pixels x1..x2-1 by y1..y2-1: the outer ring in the pen colour, the inside
    // in the brush colour.
    virtual void rectangle(int x1, int y1, int x2, int y2);

    using Sketch = ::Sketch;
    // rectangle(0, 0, x2, y2), then the sketch's lines, and the pen left in
    // the sketch's colour where the sketch left it (Ground::lay).
    virtual void layGround(int x2, int y2, const Sketch &sketch);

    const QImage &image() const { return raster_.image(); }

    // What changed since the changes were last taken: the boxes of changed
    // pixels inside their tiles, and the few rectangles they merge into,
    // which hold far more pixels. The boxes stay valid until the next take.
    struct Changes {
        QRegion region;
        std::span<const TileChange> boxes;
    };
    // Takes the changes; the next take starts from nothing.
    Changes takeChanges()
    {
        QRegion region = raster_.damage().take();
        return {std::move(region), raster_.damage().taken()};
    }
    // The same, the region alone.
    QRegion takeChanged() { return raster_.damage().take(); }
    bool hasChanges() const { return raster_.damage().hasChanges(); }

protected:
    // A column's rows lo..hi of column x were written.
    virtual void columnWritten(int x, int lo, int hi);
    // The ground is not known any more: the next rectangle over the whole
    // image is drawn in full, and no line is kept.
    void forgetGround() { ground_.forget(); }

private:
    Raster raster_;
    Ground ground_;
};
