// A drawing surface with the tools of a classic paint box: a pen with a
// position, a brush, lines whose end point is not drawn, single pixels and
// framed rectangles. Every write is clipped to the image.
#pragma once

#include <QImage>
#include <cstdint>

// Colours are 0x00BBGGRR values throughout the program.
using Color = std::uint32_t;

// A coordinate that names no pixel (a transform of NaN). Moving or drawing to
// it leaves the pen undefined; a line from an undefined pen draws nothing.
inline constexpr int kNoPixel = INT32_MIN;

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    // Keeps the image when the size is unchanged; a new image is white.
    void resize(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    void setPenColor(Color c);
    Color penColor() const { return pen_; }
    void setBrushColor(Color c);
    Color brushColor() const { return brush_; }

    int penX() const { return px_; }
    int penY() const { return py_; }

    void moveTo(int x, int y);
    // From the pen position to (x, y), (x, y) itself not drawn; the pen is left there.
    void lineTo(int x, int y);
    void setPixel(int x, int y, Color c);
    // Pixels (x, y1) .. (x, y2 - 1) in colour c, clipped as setPixel clips
    // them: one column of the basins strip in one call.
    void fillColumn(int x, int y1, int y2, Color c);

    // Single pixels of one column in one colour, clipped as setPixel clips
    // them but written through one pointer, without a call or a conversion of
    // the colour per pixel: the points of a sweep. Valid while the canvas keeps
    // its image, i.e. until the next resize.
    class Column {
    public:
        void set(int y) const
        {
            if (static_cast<unsigned>(y) < static_cast<unsigned>(h_))
                top_[y * stride_] = px_;
        }

    private:
        friend class Canvas;
        QRgb *top_ = nullptr;
        qsizetype stride_ = 0;
        int h_ = 0; // 0 for a column off the image: no row is written
        QRgb px_ = 0;
    };
    Column column(int x, Color c);
    // The colour of a pixel; 0 outside the image.
    Color pixel(int x, int y) const;
    // Pixels x1..x2-1 by y1..y2-1: the outer ring in the pen colour, the inside
    // in the brush colour.
    void rectangle(int x1, int y1, int x2, int y2);

    const QImage &image() const { return img_; }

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
    // Pixels xa..xb of row y, both inclusive, clipped.
    void fillSpan(std::int64_t y, std::int64_t xa, std::int64_t xb, QRgb c);
};
