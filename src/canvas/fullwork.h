// Canvases for the tests and benchmarks, which the program never makes: one
// that does all the work a drawing asks for, and one that draws every call on
// itself and again on such a full-work canvas, so that a test can compare the
// two after any sequence of calls.
#pragma once

#include "canvas/canvas.h"

// Every rectangle over the whole image is drawn in full and every ground is
// laid with all of its lines: no tile left out, no line kept.
class FullWorkCanvas : public Canvas {
public:
    using Canvas::Canvas;

    void rectangle(int x1, int y1, int x2, int y2) override
    {
        forgetGround();
        Canvas::rectangle(x1, y1, x2, y2);
    }
    void layGround(int x2, int y2, const Sketch &sketch) override
    {
        forgetGround();
        Canvas::layGround(x2, y2, sketch);
    }
};

// A canvas with a shadow: every call is made on both, the shadow doing the
// full work.
class ShadowedCanvas : public Canvas {
public:
    const QImage &shadowImage() const { return shadow_.image(); }

    bool resize(int width, int height) override
    {
        shadow_.resize(width, height);
        return Canvas::resize(width, height);
    }
    void setNewImageColor(Color c) override
    {
        shadow_.setNewImageColor(c);
        Canvas::setNewImageColor(c);
    }
    void setPenColor(Color c) override
    {
        shadow_.setPenColor(c);
        Canvas::setPenColor(c);
    }
    void setBrushColor(Color c) override
    {
        shadow_.setBrushColor(c);
        Canvas::setBrushColor(c);
    }
    void moveTo(int x, int y) override
    {
        shadow_.moveTo(x, y);
        Canvas::moveTo(x, y);
    }
    void lineTo(int x, int y) override
    {
        shadow_.lineTo(x, y);
        Canvas::lineTo(x, y);
    }
    void setPixel(int x, int y, Color c) override
    {
        shadow_.setPixel(x, y, c);
        Canvas::setPixel(x, y, c);
    }
    void fillColumns(int x1, int x2, int y1, int y2, Color c) override
    {
        shadow_.fillColumns(x1, x2, y1, y2, c);
        Canvas::fillColumns(x1, x2, y1, y2, c);
    }
    void rectangle(int x1, int y1, int x2, int y2) override
    {
        shadow_.rectangle(x1, y1, x2, y2);
        Canvas::rectangle(x1, y1, x2, y2);
    }
    void layGround(int x2, int y2, const Sketch &sketch) override
    {
        shadow_.layGround(x2, y2, sketch);
        Canvas::layGround(x2, y2, sketch);
    }

protected:
    // The shadow takes a column's points as they are: they are single pixels,
    // and what is checked there is what clearing leaves behind.
    void columnWritten(int x, int lo, int hi) override
    {
        Canvas::columnWritten(x, lo, hi);
        if (shadow_.width() != width() || shadow_.height() != height() || x >= width() || hi >= height())
            return;
        for (int y = lo; y <= hi; ++y)
            shadow_.setPixel(x, y, pixel(x, y));
    }

private:
    FullWorkCanvas shadow_;
};
