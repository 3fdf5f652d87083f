/*
 * Passes the canvas's calls on to the raster, except that rectangles and grounds go through the
 * ground, which draws on the raster itself. Columns write pixels directly through a pointer, so
 * their rows reach the damage map only when a column commits.
 */
#include "canvas/canvas.h"

Canvas::Canvas(int width, int height) { Canvas::resize(width, height); }

Canvas::~Canvas() = default;

bool Canvas::resize(int width, int height)
{
    if (!raster_.resize(width, height))
        return false;
    // What the ground remembers belongs to the old image.
    ground_.forget();
    return true;
}

void Canvas::setNewImageColor(Color c) { raster_.setNewImageColor(c); }

void Canvas::setPenColor(Color c) { raster_.setPenColor(c); }

void Canvas::setBrushColor(Color c) { raster_.setBrushColor(c); }

void Canvas::moveTo(int x, int y) { raster_.moveTo(x, y); }

void Canvas::lineTo(int x, int y) { raster_.lineTo(x, y); }

void Canvas::setPixel(int x, int y, Color c) { raster_.setPixel(x, y, c); }

void Canvas::fillColumns(int x1, int x2, int y1, int y2, Color c) { raster_.fillColumns(x1, x2, y1, y2, c); }

void Canvas::rectangle(int x1, int y1, int x2, int y2) { ground_.rectangle(raster_, x1, y1, x2, y2); }

void Canvas::layGround(int x2, int y2, const Sketch &sketch) { ground_.lay(raster_, x2, y2, sketch); }

Canvas::Columns Canvas::columns(Color c)
{
    Columns cols;
    const Pixels px = raster_.pixels();
    cols.base_ = px.base;
    cols.stride_ = px.stride;
    cols.w_ = px.w;
    cols.h_ = px.h;
    // Converted once here, so that no pixel written needs it.
    cols.px_ = toRgb(c);
    cols.canvas_ = this;
    return cols;
}

void Canvas::Column::commit()
{
    // A column that wrote nothing still has lo_ at INT32_MAX and hi_ at -1.
    if (!canvas_ || hi_ < lo_)
        return;
    canvas_->columnWritten(x_, lo_, hi_);
    // Emptied again, so a second commit reports nothing.
    lo_ = INT32_MAX;
    hi_ = -1;
}

void Canvas::columnWritten(int x, int lo, int hi)
{
    // Rows 3 and 9 written mark 3..9 whole; mark() requires coordinates inside the image.
    if (x < width() && hi < height())
        raster_.damage().mark(x, lo, x, hi);
}
