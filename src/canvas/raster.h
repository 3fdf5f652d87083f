// The image of a canvas and the tools of a classic paint box that draw on it:
// a pen with a position, a brush, lines whose end point is not drawn, single
// pixels, runs of columns and framed rectangles. Every write is clipped to the
// image, and every primitive tells the damage map which pixels it wrote.
#pragma once

#include <QImage>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "canvas/color.h"
#include "canvas/damagemap.h"
#include "core/mapmodel.h"

// The image's pixels for writing, row by row, with nothing marked: what the
// ground lays itself.
struct Pixels {
    QRgb *base;
    qsizetype stride; // in pixels
    int w, h;
    QRgb *row(int y) const { return base + y * stride; }
};

class Raster {
public:
    // Keeps the image when the size is unchanged; a new image is filled with
    // the new-image colour, and all of it is changed. True when the size
    // changed.
    bool resize(int width, int height);
    void setNewImageColor(Color c) { newImageRgb_ = toRgb(c); }
    int width() const { return w_; }
    int height() const { return h_; }
    const QImage &image() const { return img_; }
    DamageMap &damage() { return damage_; }
    const DamageMap &damage() const { return damage_; }

    void setPenColor(Color c)
    {
        pen_ = c;
        penRgb_ = toRgb(c);
    }
    Color penColor() const { return pen_; }
    QRgb penRgb() const { return penRgb_; }
    void setBrushColor(Color c)
    {
        brush_ = c;
        brushRgb_ = toRgb(c);
    }
    Color brushColor() const { return brush_; }
    QRgb brushRgb() const { return brushRgb_; }

    int penX() const { return px_; }
    int penY() const { return py_; }
    // The pen's position as it is, core::kNoPixel included.
    void setPen(int x, int y)
    {
        px_ = x;
        py_ = y;
    }

    // The calls a graph makes at every column are defined below, where the
    // canvas's own calls take them in.
    void moveTo(int x, int y);
    // From the pen position to (x, y), (x, y) itself not drawn; the pen is left there.
    void lineTo(int x, int y);
    // The same between two real coordinates, in the pen's colour; the pen stays.
    void line(int x0, int y0, int x1, int y1);
    void setPixel(int x, int y, Color c);
    // Columns x1 .. x2 - 1 of rows y1 .. y2 - 1 in colour c, row by row.
    void fillColumns(int x1, int x2, int y1, int y2, Color c);
    // The colour of a pixel; 0 outside the image.
    Color pixel(int x, int y) const;
    // Pixels x1..x2-1 by y1..y2-1: the outer ring in the pen colour, the inside
    // in the brush colour.
    void rectangle(int x1, int y1, int x2, int y2);
    // Whether rectangle(x1, y1, x2, y2) covers the whole image, in whatever
    // order its corners come.
    bool isWhole(int x1, int y1, int x2, int y2) const;

    Pixels pixels();
    // n pixels from p on in colour c.
    static void fill(QRgb *p, std::int64_t n, QRgb c);
    // Whether (x, y) names no pixel.
    static bool isNoPixel(int x, int y) { return x == core::kNoPixel || y == core::kNoPixel; }

private:
    QImage img_;
    int w_ = 0, h_ = 0;
    Color pen_ = 0x000000;   // black pen
    Color brush_ = 0xFFFFFF; // white brush
    int px_ = 0, py_ = 0;
    // The colours converted once to the image's 0xffRRGGBB pixels.
    QRgb penRgb_ = 0xff000000u;
    QRgb brushRgb_ = 0xffffffffu;
    QRgb newImageRgb_ = 0xffffffffu;
    DamageMap damage_;

    // Clips a span of row y to the image; false when nothing of it is left.
    bool clipSpan(std::int64_t y, std::int64_t &xa, std::int64_t &xb) const;
    // Pixels xa..xb of row y, both inclusive, clipped; the second marks them.
    void fillSpan(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb c);
    void markedSpan(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb c);
    // Rows ya..yb of column x, inside the image, in the pen's colour, marked.
    void columnSpan(int x, std::int64_t ya, std::int64_t yb);
};

inline Pixels Raster::pixels()
{
    // One detach check for the whole pass: scanLine() makes one per row.
    return {reinterpret_cast<QRgb *>(img_.bits()), img_.bytesPerLine() / qsizetype(sizeof(QRgb)), w_, h_};
}

// At -O2 (scripts/build's RelWithDebInfo) GCC 12 leaves std::fill of 32-bit
// words a loop of single stores; stores of four pixels at a time are as fast
// as what -O3, the packaged Release build's level, makes of it
// (bench/README.md).
inline void Raster::fill(QRgb *p, std::int64_t n, QRgb c)
{
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(c));
    for (; n >= 4; n -= 4, p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), four);
#endif
    for (; n > 0; --n)
        *p++ = c;
}

inline void Raster::moveTo(int x, int y)
{
    if (isNoPixel(x, y)) {
        px_ = py_ = core::kNoPixel;
        return;
    }
    px_ = x;
    py_ = y;
}

inline void Raster::lineTo(int x, int y)
{
    const int x0 = px_, y0 = py_;
    px_ = x;
    py_ = y;
    if (isNoPixel(x, y))
        px_ = py_ = core::kNoPixel;
    if (isNoPixel(x0, y0) || isNoPixel(x, y))
        return;
    line(x0, y0, x, y);
}

inline void Raster::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    reinterpret_cast<QRgb *>(img_.scanLine(y))[x] = toRgb(c);
    damage_.mark(x, y, x, y);
}
