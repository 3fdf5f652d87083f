/*
 * Checks the pixel output of Canvas by drawing on small canvases and comparing the result with
 * hand-written pictures, with a separate line loop, with the same shape on a larger canvas, or
 * with a second canvas that does its clearing in full. The helpers turn a canvas into rows of
 * characters or a list of points, so the tests share one way of reading pixels and one convention:
 * white means untouched. Data functions supply the rows and the test of the same name draws one
 * row on canvases of its own, so no state passes between rows. The last two tests go beyond the
 * image to the changed region: they take it from the canvas or the damage map and check that it is
 * complete and in a form Qt can use.
 */
#include "canvas/canvas.h"
#include "canvas/damagemap.h"
#include "canvas/fullwork.h"
#include "widgets/screencopy.h"

#include "common.h"

#include <QPoint>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace support::colors;

// The canvas as rows of characters: '.' white, 'P' red (pen), 'B' blue
// (brush), '?' anything else. Failures then print as readable pictures.
QStringList picture(const Canvas &c, QRect area)
{
    // QRect's bottom() and right() are inclusive, hence the <= in both loops: QRect(0, 0, 5, 4)
    // gives rows 0 to 3 and columns 0 to 4. For an empty canvas bottom() is -1, so the result has
    // no rows.
    QStringList rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QString row;
        for (int x = area.left(); x <= area.right(); ++x) {
            const Color p = c.pixel(x, y);
            // Black comes out as '?', and so does a position off the canvas, where pixel() returns
            // Color(0). A test that leaves the default black pen in place therefore shows its
            // lines as '?'.
            row += p == kWhite ? '.' : p == kRed ? 'P' : p == kBlue ? 'B' : '?';
        }
        rows << row;
    }
    return rows;
}

QStringList picture(const Canvas &c)
{
    return picture(c, QRect(0, 0, c.width(), c.height()));
}

std::vector<QPoint> drawnPixels(const Canvas &c)
{
    // Points come out row by row, left to right, not in the order they were drawn; a caller that
    // needs drawing order has to sort. Black counts as drawn, while a pixel painted white cannot
    // be told from one never touched.
    std::vector<QPoint> pts;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) != kWhite)
                pts.emplace_back(x, y);
    return pts;
}

// The textbook incremental loop from the start point, never clipped, with
// the minor axis stepping only on a strictly positive error. The canvas
// computes its entry point arithmetically instead, so this is an
// independent account of which pixels a far-reaching line owns.
std::vector<QPoint> referenceLine(int x0, int y0, int x1, int y1)
{
    std::vector<QPoint> pts;
    // The factor 1LL widens the sum before the subtraction. Ends at -2e9 and 2e9 are 4e9 apart,
    // which does not fit in an int.
    const long long dx = std::llabs(1LL * x1 - x0), dy = std::llabs(1LL * y1 - y0);
    // Equal coordinates give a step of -1, but it is not used: that axis then has S = 0, so d
    // starts at -L and stays there, never above zero. When both are equal, L is 0 and the loop
    // does not run.
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long L = xMajor ? dx : dy, S = xMajor ? dy : dx;
    // For (0,0) to (4,1), L is 4, S is 1 and d starts at -2. It reads -2, 0 and 2 at the first
    // three pixels, all in row 0; only the 2 is positive, so the row changes after the third and
    // the fourth pixel is (3,1). The 0 at the second pixel is the exact half for x = 2, and it
    // keeps that pixel in row 0.
    long long x = x0, y = y0, d = 2 * S - L;
    for (long long i = 0; i < L; ++i) {
        // The pixel is stored before either axis moves, and the loop runs L times, so the start is
        // included and the end point is left out.
        pts.emplace_back(int(x), int(y));
        if (d > 0) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            d -= 2 * L;
        }
        d += 2 * S;
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
    return pts;
}

Canvas redPenCanvas(int w, int h)
{
    // The default brush is white, the same as an untouched canvas, so a filled inside could not be
    // seen. Red and blue give frame and inside a letter each in picture().
    Canvas c(w, h);
    c.setPenColor(kRed);
    c.setBrushColor(kBlue);
    return c;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared here. A slot whose name ends in
// _data is not a test itself: it is matched by name and fills the table for the test without the
// suffix, which then runs once per row. Renaming one of a pair without the other breaks the link.
class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void colourRoundTrip_data();
    void colourRoundTrip();
    void resizeKeepsOrReplaces();
    void emptyCanvas_data();
    void emptyCanvas();
    void groundOverPart_data();
    void groundOverPart();

    void lineShape_data();
    void lineShape();
    void tieRule_data();
    void tieRule();
    void polylineSharesVertex();
    void clippedMatchesUnclipped_data();
    void clippedMatchesUnclipped();
    void farLines_data();
    void farLines();
    void hugeLines_data();
    void hugeLines();
    void noPixel();

    void setPixelClipping_data();
    void setPixelClipping();
    void rectangle_data();
    void rectangle();

    void changesAreBands_data();
    void changesAreBands();
    void tilesMatchFullWork_data();
    void tilesMatchFullWork();
};

void TestCanvas::defaults()
{
    const Canvas none;
    QCOMPARE(none.width(), 0);
    QCOMPARE(none.height(), 0);
    QCOMPARE(none.penColor(), Color(0));
    QCOMPARE(none.brushColor(), kWhite);
    QCOMPARE(none.penX(), 0);
    QCOMPARE(none.penY(), 0);

    // Default pen and brush: a whole-image rectangle is a white image with
    // a black one-pixel frame, whatever was there before.
    Canvas c(5, 4);
    QCOMPARE(c.image().format(), QImage::Format_RGB32);
    QCOMPARE(c.image().size(), QSize(5, 4));
    // Red everywhere first, so that a rectangle which skipped its white inside would leave red
    // behind and fail the comparison.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            c.setPixel(x, y, kRed);
    c.rectangle(0, 0, 5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The second corner is not part of the rectangle: (0, 0, 5, 4) has its right side in
            // column 4 and its bottom in row 3.
            const bool frame = x == 0 || y == 0 || x == 4 || y == 3;
            QCOMPARE(c.image().pixel(x, y), frame ? 0xff000000u : 0xffffffffu);
        }
    }
}

void TestCanvas::colourRoundTrip_data()
{
    QTest::addColumn<Color>("color");
    QTest::addColumn<QRgb>("rgb");
    QTest::newRow("red") << Color(0x0000FF) << QRgb(0xffff0000);
    QTest::newRow("blue") << Color(0xFF0000) << QRgb(0xff0000ff);
    QTest::newRow("green") << Color(0x00FF00) << QRgb(0xff00ff00);
    // Three different bytes show the channel order. The lowest byte of a Color is red and the
    // third is blue, so 0x000070B0 has red B0, green 70 and blue 00, which QRgb writes as
    // 0xffb07000 with an opaque alpha.
    QTest::newRow("0x000070B0") << Color(0x000070B0) << QRgb(0xffb07000);
    QTest::newRow("black") << Color(0) << QRgb(0xff000000);
}

void TestCanvas::colourRoundTrip()
{
    QFETCH(Color, color);
    QFETCH(QRgb, rgb);

    // The same conversion whichever tool writes the pixel.
    Canvas c(6, 6);
    c.setPixel(0, 0, color);
    c.setPenColor(color);
    c.setBrushColor(color);
    QCOMPARE(c.penColor(), color);
    QCOMPARE(c.brushColor(), color);
    c.moveTo(0, 1);
    c.lineTo(3, 1);
    c.rectangle(2, 2, 6, 6); // (3,3) is inside: brush

    // One point per tool: setPixel wrote (0,0), (2,1) is the last pixel of the line because its
    // end (3,1) is left out, and (3,3) lies inside a frame running from 2 to 5.
    for (QPoint p : {QPoint(0, 0), QPoint(2, 1), QPoint(3, 3)}) {
        QCOMPARE(c.pixel(p.x(), p.y()), color);
        QCOMPARE(c.image().pixel(p), rgb);
    }
}

void TestCanvas::resizeKeepsOrReplaces()
{
    Canvas c(6, 4);
    c.setPixel(2, 1, kRed);
    // constBits() does not detach the image, so an equal pointer after the resize means the same
    // buffer was kept. bits() could make a copy and change the address by itself.
    const uchar *bits = c.image().constBits();

    c.resize(6, 4);
    QCOMPARE(c.image().constBits(), bits);
    QCOMPARE(c.pixel(2, 1), kRed);

    // Any real change of size gives a new white image: the red pixel at (2,1) would still fit in
    // 7x4, yet it must be gone.
    c.resize(7, 4);
    QCOMPARE(c.width(), 7);
    QCOMPARE(c.height(), 4);
    QCOMPARE(c.image().size(), QSize(7, 4));
    QCOMPARE(drawnPixels(c).size(), size_t(0));

    // A negative side is stored as 0 and the other side keeps its value. The next resize shows
    // that a canvas can come back from having no image.
    c.resize(-3, 5);
    QCOMPARE(c.width(), 0);
    QCOMPARE(c.height(), 5);
    c.resize(3, 2);
    QCOMPARE(c.image().size(), QSize(3, 2));
    QCOMPARE(drawnPixels(c).size(), size_t(0));
}

void TestCanvas::emptyCanvas_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("0x0") << 0 << 0;
    QTest::newRow("0x5") << 0 << 5;
    QTest::newRow("5x0") << 5 << 0;
    QTest::newRow("negative") << -3 << 4;
}

// A ground laid over part of the canvas, after one over all of it with the
// same sketch, leaves what lies outside it as it is.
void TestCanvas::groundOverPart_data()
{
    QTest::addColumn<QSize>("part");
    QTest::addColumn<QStringList>("expected");
    // After the first ground and the three red pixels, row 1 reads PPBBPP... with its fourth
    // column still blue: P, P, B, B, P, P. The second ground rewrites columns 0 to 2 as P, B, P,
    // which removes the red at (1,1), while columns 3 to 5 stay B, P, P. Together that is PBPBPP.
    QTest::newRow("left part") << QSize(3, 4) << QStringList{"PPPPPP", "PBPBPP", "PBPBPP", "PPPPPP"};
    // A ground two rows high is all frame, so rows 0 and 1 turn red across. Row 2 lies outside it
    // and keeps its blue pixels and the red one at (4,2).
    QTest::newRow("top part") << QSize(6, 2) << QStringList{"PPPPPP", "PPPPPP", "PBBBPP", "PPPPPP"};
}

void TestCanvas::groundOverPart()
{
    QFETCH(QSize, part);
    QFETCH(QStringList, expected);
    Canvas c = redPenCanvas(6, 4);
    const Canvas::Sketch none;
    c.layGround(6, 4, none);
    c.setPixel(1, 1, kRed);
    c.setPixel(4, 1, kRed);
    c.setPixel(4, 2, kRed);
    // The pen has to be set again because a sketch starts with a black pen, and even an empty one
    // leaves it so. Without this line the second frame would be black and print as '?'. The brush
    // is still blue.
    c.setPenColor(kRed);
    c.layGround(part.width(), part.height(), none);
    QCOMPARE(picture(c), expected);
}

void TestCanvas::emptyCanvas()
{
    QFETCH(int, w);
    QFETCH(int, h);
    Canvas c(w, h);
    QCOMPARE(c.width(), std::max(w, 0));
    QCOMPARE(c.height(), std::max(h, 0));
    QVERIFY(c.image().isNull());

    // Every write is a no-op, but the pen still moves.
    c.setPixel(0, 0, kRed);
    c.moveTo(-1, -1);
    c.lineTo(10, 10);
    QCOMPARE(c.penX(), 10);
    QCOMPARE(c.penY(), 10);
    c.lineTo(0, 3);
    c.rectangle(0, 0, 5, 5);
    c.rectangle(-10, -10, 10, 10);
    // Off the canvas pixel() gives 0, not white, and on an empty canvas every position is off it.
    QCOMPARE(c.pixel(0, 0), Color(0));
    QVERIFY(c.image().isNull());
}

void TestCanvas::lineShape_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("right") << 7 << 0;
    QTest::newRow("left") << -7 << 0;
    QTest::newRow("down") << 0 << 7;
    QTest::newRow("up") << 0 << -7;
    QTest::newRow("one pixel") << 1 << 0;
    QTest::newRow("one pixel up") << 0 << -1;
    QTest::newRow("diagonal +,+") << 5 << 5;
    QTest::newRow("diagonal -,+") << -5 << 5;
    QTest::newRow("diagonal +,-") << 5 << -5;
    QTest::newRow("diagonal -,-") << -5 << -5;
    QTest::newRow("octant ENE") << 9 << 4;
    QTest::newRow("octant SSE") << 4 << 9;
    QTest::newRow("octant SSW") << -4 << 9;
    QTest::newRow("octant WSW") << -9 << 4;
    QTest::newRow("octant WNW") << -9 << -4;
    QTest::newRow("octant NNW") << -4 << -9;
    QTest::newRow("octant NNE") << 4 << -9;
    QTest::newRow("octant ENE up") << 9 << -4;
    QTest::newRow("very shallow") << 15 << 1;
    QTest::newRow("very steep") << -1 << -15;
    QTest::newRow("zero length") << 0 << 0;
}

// One pixel per major step from the start up to, but not including, the
// end point; the pen is left at the end.
void TestCanvas::lineShape()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    const QPoint start(20, 20), end(20 + dx, 20 + dy);
    // The longest row reaches 15 pixels from (20,20), so every line stays between 5 and 35 and
    // nothing is clipped. Clipping has tests of its own below.
    Canvas c = redPenCanvas(41, 41);
    c.moveTo(start.x(), start.y());
    c.lineTo(end.x(), end.y());
    QCOMPARE(c.penX(), end.x());
    QCOMPARE(c.penY(), end.y());

    const int n = std::max(std::abs(dx), std::abs(dy));
    std::vector<QPoint> pts = drawnPixels(c);
    QCOMPARE(int(pts.size()), n);
    QCOMPARE(c.pixel(end.x(), end.y()), kWhite);
    // The zero-length row ends here: pts is empty, and front() and back() below need at least one
    // point.
    if (n == 0)
        return;
    QCOMPARE(c.pixel(start.x(), start.y()), kRed);

    // Order by distance from the start along the major axis and walk the chain.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // The distance along the major axis is a usable sort key because each step adds exactly one to
    // it, so no two pixels of a correct line share a value. The loop below checks just that by
    // asking for the value i at index i.
    auto along = [&](QPoint p) { return std::abs(xMajor ? p.x() - start.x() : p.y() - start.y()); };
    std::sort(pts.begin(), pts.end(), [&](QPoint a, QPoint b) { return along(a) < along(b); });
    QCOMPARE(pts.front(), start);
    for (int i = 1; i < n; ++i) {
        QCOMPARE(along(pts[i]), i);
        const QPoint step = pts[i] - pts[i - 1];
        QVERIFY2(std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1, "gap in the line");
        // Never a step away from the end.
        QVERIFY(step.x() * dx >= 0 && step.y() * dy >= 0);
    }
    // The last pixel must touch the end point without being it, so that a following segment
    // starting at the end leaves neither a gap nor a doubled pixel.
    const QPoint toEnd = end - pts.back();
    QCOMPARE(std::max(std::abs(toEnd.x()), std::abs(toEnd.y())), 1);
}

void TestCanvas::tieRule_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("expected");
    // An exact half rounds toward the start's minor coordinate, so the
    // same segment drawn backwards differs at the tie.
    QTest::newRow("1/4 tie at i=2") << QPoint(0, 0) << QPoint(4, 1)
                                    << QStringList{"PPP..", "...P."};
    // Half way, at x = 2, the exact row is 0.5. Coming from row 1 the pixel stays in row 1, where
    // the forward line above stays in row 0. Both lines have four pixels, each leaving out its own
    // end.
    QTest::newRow("1/4 reversed") << QPoint(4, 1) << QPoint(0, 0)
                                  << QStringList{".P...", "..PPP"};
    QTest::newRow("1/2 every other step") << QPoint(0, 0) << QPoint(4, 2)
                                          << QStringList{"PP...", "..PP.", "....."};
    QTest::newRow("1/3, odd length: 2/3 rounds up") << QPoint(0, 0) << QPoint(3, 1)
                                                    << QStringList{"PP..", "..P."};
    QTest::newRow("1/3 no ties") << QPoint(0, 0) << QPoint(6, 2)
                                 << QStringList{"PP.....", "..PPP..", ".....P."};
    QTest::newRow("steep 1/4") << QPoint(0, 0) << QPoint(1, 4)
                               << QStringList{"P.", "P.", "P.", ".P", ".."};
    // The minor axis is x here and the start is column 2. At y = 3 the exact column is 1.5, a tie,
    // so the pixel stays in column 2; at y = 2 it is exactly 1.
    QTest::newRow("steep up-left 1/2") << QPoint(2, 4) << QPoint(0, 0)
                                       << QStringList{"...", ".P.", ".P.", "..P", "..P"};
}

void TestCanvas::tieRule()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, expected);
    // The expected picture also sets the canvas size, so its rows must all be as long as the
    // first.
    Canvas c = redPenCanvas(int(expected.front().size()), int(expected.size()));
    c.moveTo(from.x(), from.y());
    c.lineTo(to.x(), to.y());
    QCOMPARE(picture(c), expected);
}

void TestCanvas::polylineSharesVertex()
{
    Canvas c = redPenCanvas(12, 12);
    c.moveTo(2, 2);
    c.lineTo(8, 5);
    c.setPenColor(kBlue);
    c.lineTo(3, 9);

    // The vertex belongs to the second segment only, the far end to neither.
    QCOMPARE(c.pixel(8, 5), kBlue);
    QCOMPARE(c.pixel(3, 9), kWhite);
    QCOMPARE(c.pixel(2, 2), kRed);
    int red = 0, blue = 0;
    QPoint lastRed;
    for (QPoint p : drawnPixels(c)) {
        if (c.pixel(p.x(), p.y()) == kRed) {
            ++red;
            // The red segment has six pixels, in columns 2 to 7, so the one in column 7 is its
            // last. It lands at (7,4): the exact row is 4.5 and the tie stays on the side of the
            // start, one row from the vertex at (8,5).
            if (p.x() == 7)
                lastRed = p;
        } else {
            ++blue;
        }
    }
    // A segment has as many pixels as its longer side: 6 for (2,2) to (8,5) and 5 for (8,5) to
    // (3,9). Drawing an end point would add to the blue count or take from the red one.
    QCOMPARE(red, 6);
    QCOMPARE(blue, 5);
    QVERIFY2(lastRed.x() == 7 && std::abs(lastRed.y() - 5) <= 1, "gap before the vertex");
}

void TestCanvas::clippedMatchesUnclipped_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // On a 10x8 canvas.
    QTest::newRow("enters left") << QPoint(-7, -2) << QPoint(8, 5);
    QTest::newRow("leaves right") << QPoint(3, 2) << QPoint(17, 6);
    QTest::newRow("steep through top and bottom") << QPoint(4, -9) << QPoint(7, 12);
    QTest::newRow("corner to corner, beyond") << QPoint(-5, -4) << QPoint(14, 11);
    QTest::newRow("same, reversed") << QPoint(14, 11) << QPoint(-5, -4);
    QTest::newRow("steep up-left") << QPoint(8, 15) << QPoint(1, -6);
    // This line runs through x + y = 0, so of the whole canvas it meets only pixel (0,0).
    QTest::newRow("grazes the corner") << QPoint(-3, 3) << QPoint(3, -3);
    QTest::newRow("grazes, reversed") << QPoint(3, -3) << QPoint(-3, 3);
    QTest::newRow("ties, through") << QPoint(-6, -3) << QPoint(14, 7);
    QTest::newRow("ties, back") << QPoint(14, 7) << QPoint(-6, -3);
    QTest::newRow("enters through top, shallow") << QPoint(-30, -6) << QPoint(40, 9);
    QTest::newRow("enters through left, steep") << QPoint(-5, -30) << QPoint(11, 40);
    QTest::newRow("long shallow") << QPoint(-35, -3) << QPoint(44, 9);
    QTest::newRow("long steep") << QPoint(2, -38) << QPoint(8, 45);
    QTest::newRow("ends inside") << QPoint(-30, 20) << QPoint(4, 3);
    // Column 10 is the first one outside, but as an end point it is not drawn, so columns 5 to 9
    // are filled and nothing needs cutting.
    QTest::newRow("end on the right edge") << QPoint(5, 3) << QPoint(10, 3);
    QTest::newRow("misses below") << QPoint(-5, 10) << QPoint(20, 8);
    QTest::newRow("misses a corner") << QPoint(-4, 2) << QPoint(2, -4);
    QTest::newRow("row -1") << QPoint(-3, -1) << QPoint(15, -1);
    QTest::newRow("row 0") << QPoint(-3, 0) << QPoint(15, 0);
    QTest::newRow("row 7") << QPoint(15, 7) << QPoint(-3, 7);
    QTest::newRow("row 8") << QPoint(-3, 8) << QPoint(15, 8);
    QTest::newRow("column -1") << QPoint(-1, -3) << QPoint(-1, 12);
    QTest::newRow("column 0") << QPoint(0, 12) << QPoint(0, -3);
    QTest::newRow("column 9") << QPoint(9, -3) << QPoint(9, 12);
    QTest::newRow("column 10") << QPoint(10, -3) << QPoint(10, 12);
}

// The pixels a small canvas keeps are exactly those the same line lays
// down on a big canvas where nothing is clipped, and those are the
// textbook loop's.
void TestCanvas::clippedMatchesUnclipped()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    // The shift must keep every row of the table on the big canvas. The ends run from -38 to 45,
    // which becomes 7 to 90 on a canvas of 100x98. A row with a farther end needs a larger shift,
    // or the big line would be clipped too.
    const int off = 45;
    Canvas small = redPenCanvas(10, 8), big = redPenCanvas(10 + 2 * off, 8 + 2 * off);
    small.moveTo(from.x(), from.y());
    small.lineTo(to.x(), to.y());
    big.moveTo(from.x() + off, from.y() + off);
    big.lineTo(to.x() + off, to.y() + off);
    QCOMPARE(small.penX(), to.x());
    QCOMPARE(small.penY(), to.y());

    QCOMPARE(picture(small), picture(big, QRect(off, off, 10, 8)));

    // Built with setPixel alone, so this picture owes nothing to the line code under test.
    Canvas expected(big.width(), big.height());
    for (QPoint p : referenceLine(from.x() + off, from.y() + off, to.x() + off, to.y() + off))
        expected.setPixel(p.x(), p.y(), kRed);
    QCOMPARE(picture(big), picture(expected));
}

void TestCanvas::farLines_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // On a 16x12 canvas; every line crosses it.
    QTest::newRow("shallow") << QPoint(-30000, -20000) << QPoint(30003, 20010);
    QTest::newRow("shallow, reversed") << QPoint(30003, 20010) << QPoint(-30000, -20000);
    QTest::newRow("steep") << QPoint(-20000, -30000) << QPoint(20010, 30003);
    QTest::newRow("anti-diagonal-ish") << QPoint(30000, -29990) << QPoint(-29990, 30010);
    QTest::newRow("nearly vertical") << QPoint(7, -30000) << QPoint(8, 30000);
    QTest::newRow("nearly horizontal") << QPoint(-32768, 7) << QPoint(32767, 2);
    QTest::newRow("vertical from inside") << QPoint(5, 5) << QPoint(5, 30000);
    QTest::newRow("horizontal from inside") << QPoint(5, 5) << QPoint(-30000, 5);
}

void TestCanvas::farLines()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    Canvas c = redPenCanvas(16, 12);
    c.moveTo(from.x(), from.y());
    c.lineTo(to.x(), to.y());

    Canvas expected(16, 12);
    // The loop walks the whole line, up to about 65,000 points, and setPixel drops those off the
    // canvas. That is still quick at this length; hugeLines needs another way to get its expected
    // pixels.
    for (QPoint p : referenceLine(from.x(), from.y(), to.x(), to.y()))
        expected.setPixel(p.x(), p.y(), kRed);
    // Guards the comparison below: with a row that missed the canvas, two empty pictures would
    // agree and prove nothing.
    QVERIFY(!drawnPixels(expected).empty());
    QCOMPARE(picture(c), picture(expected));
}

void TestCanvas::hugeLines_data()
{
    QTest::addColumn<QPoint>("farFrom");
    QTest::addColumn<QPoint>("farTo");
    QTest::addColumn<QPoint>("nearFrom");
    QTest::addColumn<QPoint>("nearTo");
    QTest::addColumn<int>("count");
    // On a 12x9 canvas. Each far line has the slope and tie pattern of the
    // near one over the whole canvas, so both must lay down the same pixels.
    const int G = 1'000'000'000;
    QTest::newRow("1/2, a tie every other column")
        << QPoint(-2 * G, -G) << QPoint(2 * G, G) << QPoint(-20, -10) << QPoint(20, 10) << 12;
    QTest::newRow("1/2 reversed")
        << QPoint(2 * G, G) << QPoint(-2 * G, -G) << QPoint(20, 10) << QPoint(-20, -10) << 12;
    QTest::newRow("1/3")
        << QPoint(-2'100'000'000, -700'000'000) << QPoint(2'100'000'000, 700'000'000)
        << QPoint(-30, -10) << QPoint(30, 10) << 12;
    QTest::newRow("3/1 steep")
        << QPoint(-700'000'000, -2'100'000'000) << QPoint(700'000'000, 2'100'000'000)
        << QPoint(-10, -30) << QPoint(10, 30) << 9;
    // On this line y = x / 2 - 3. At x = 5 the exact row is -0.5, a tie that goes to row -1 on the
    // side of the start and so off the canvas. At x = 6 it is 0, which leaves columns 6 to 11, six
    // pixels.
    QTest::newRow("enters through the top")
        << QPoint(-2 * G, -G - 3) << QPoint(2 * G, G - 3) << QPoint(-20, -13) << QPoint(20, 7) << 6;
    QTest::newRow("ends inside")
        << QPoint(-2 * G, -G) << QPoint(10, 5) << QPoint(-20, -10) << QPoint(10, 5) << 10;
    QTest::newRow("starts inside")
        << QPoint(10, 5) << QPoint(-2 * G, -G) << QPoint(10, 5) << QPoint(-20, -10) << 11;
    // The middle of the line is at y = 0 with x exactly 5.5. The tie keeps column 5 there, and
    // rows 1 to 8 take column 6, nine pixels in all. An entry point computed with the wrong
    // rounding would put row 0 in column 6.
    QTest::newRow("tie exactly on row 0")
        << QPoint(5, -2 * G) << QPoint(6, 2 * G) << QPoint(5, -20) << QPoint(6, 20) << 9;
    QTest::newRow("diagonal at the int limits")
        << QPoint(INT32_MIN + 1, INT32_MIN + 1) << QPoint(INT32_MAX, INT32_MAX)
        << QPoint(-1, -1) << QPoint(20, 20) << 9;
    // The coordinates of both ends add up to 8, since INT32_MAX + INT32_MIN is -1. The near line
    // from (9,-1) lies on the same diagonal, which crosses the canvas from (8,0) to (0,8).
    QTest::newRow("anti-diagonal at the int limits")
        << QPoint(INT32_MAX, INT32_MIN + 9) << QPoint(INT32_MIN + 9, INT32_MAX)
        << QPoint(9, -1) << QPoint(-1, 9) << 9;
    QTest::newRow("horizontal")
        << QPoint(-2 * G, 4) << QPoint(2 * G, 4) << QPoint(-1, 4) << QPoint(20, 4) << 12;
    QTest::newRow("vertical, upwards")
        << QPoint(3, 2 * G) << QPoint(3, -2 * G) << QPoint(3, 20) << QPoint(3, -1) << 9;
    // The near line has no length and so draws nothing, which is the picture expected of a far
    // line passing well below row 8.
    QTest::newRow("misses") << QPoint(-2 * G, 50) << QPoint(2 * G, 60)
                            << QPoint(0, 0) << QPoint(0, 0) << 0;
}

void TestCanvas::hugeLines()
{
    QFETCH(QPoint, farFrom);
    QFETCH(QPoint, farTo);
    QFETCH(QPoint, nearFrom);
    QFETCH(QPoint, nearTo);
    QFETCH(int, count);

    Canvas far = redPenCanvas(12, 9), nearby = redPenCanvas(12, 9);
    far.moveTo(farFrom.x(), farFrom.y());
    // Stepping the invisible part of a 4e9-pixel line would take minutes: an
    // unclipped line shows as this test hanging.
    far.lineTo(farTo.x(), farTo.y());
    QCOMPARE(far.penX(), farTo.x());
    QCOMPARE(far.penY(), farTo.y());

    nearby.moveTo(nearFrom.x(), nearFrom.y());
    nearby.lineTo(nearTo.x(), nearTo.y());
    QCOMPARE(picture(far), picture(nearby));
    // Both pictures come from the same line code, so the count, worked out apart from it, is what
    // catches a mistake that both lines share.
    QCOMPARE(int(drawnPixels(far).size()), count);
}

void TestCanvas::noPixel()
{
    Canvas c = redPenCanvas(10, 10);
    auto drawn = [&] { return int(drawnPixels(c).size()); };

    // One undefined coordinate makes the whole position undefined: the 3 is not kept.
    c.moveTo(core::kNoPixel, 3);
    QCOMPARE(c.penX(), core::kNoPixel);
    QCOMPARE(c.penY(), core::kNoPixel);
    // From an undefined pen: nothing drawn, the pen lands on the target.
    c.lineTo(4, 4);
    QCOMPARE(drawn(), 0);
    QCOMPARE(c.penX(), 4);
    QCOMPARE(c.penY(), 4);
    c.lineTo(6, 4);
    // The pixels are (4,4) and (5,4). The count stays at 2 for the rest of the test, which is how
    // each later call is shown to draw nothing.
    QCOMPARE(drawn(), 2);

    // To an undefined end: nothing drawn, the pen becomes undefined.
    c.lineTo(core::kNoPixel, 2);
    QCOMPARE(c.penX(), core::kNoPixel);
    QCOMPARE(c.penY(), core::kNoPixel);
    c.lineTo(8, 8);
    c.lineTo(8, core::kNoPixel);
    QCOMPARE(c.penY(), core::kNoPixel);
    QCOMPARE(c.penX(), core::kNoPixel);
    c.moveTo(1, 1);
    // The good position (1,1) must be given up as a whole. If the pen stayed there, the next line
    // would add the eight pixels from (1,1) to (1,8).
    c.moveTo(1, core::kNoPixel);
    c.lineTo(1, 9);
    QCOMPARE(drawn(), 2);

    c.setPixel(core::kNoPixel, 0, kRed);
    c.setPixel(0, core::kNoPixel, kRed);
    c.rectangle(core::kNoPixel, 0, 5, 5);
    c.rectangle(0, 0, 5, core::kNoPixel);
    QCOMPARE(drawn(), 2);
}

void TestCanvas::setPixelClipping_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");
    // On a 6x4 canvas.
    QTest::newRow("top left") << 0 << 0 << true;
    QTest::newRow("top right") << 5 << 0 << true;
    QTest::newRow("bottom left") << 0 << 3 << true;
    QTest::newRow("bottom right") << 5 << 3 << true;
    QTest::newRow("left of 0") << -1 << 0 << false;
    QTest::newRow("right of w-1") << 6 << 0 << false;
    QTest::newRow("above 0") << 0 << -1 << false;
    QTest::newRow("below h-1") << 0 << 4 << false;
    QTest::newRow("beyond the corner") << 6 << 4 << false;
    QTest::newRow("+30000") << 30000 << 2 << false;
    QTest::newRow("-30000") << 2 << -30000 << false;
    QTest::newRow("+2e9") << 2 << 2'000'000'000 << false;
    QTest::newRow("-2e9") << -2'000'000'000 << 2 << false;
    QTest::newRow("int max") << INT32_MAX << INT32_MAX << false;
    QTest::newRow("no pixel x") << core::kNoPixel << 1 << false;
    QTest::newRow("no pixel y") << 1 << core::kNoPixel << false;
}

void TestCanvas::setPixelClipping()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    Canvas c(6, 4);
    // Gives the pen a known position, to show that setPixel neither uses nor moves it.
    c.moveTo(1, 1);
    c.setPixel(x, y, kRed);
    QCOMPARE(c.penX(), 1);
    QCOMPARE(c.penY(), 1);

    const std::vector<QPoint> pts = drawnPixels(c);
    if (inside) {
        QCOMPARE(pts, std::vector<QPoint>{QPoint(x, y)});
        QCOMPARE(c.pixel(x, y), kRed);
    } else {
        QVERIFY(pts.empty());
        // Color(0) can only mean "off the canvas" here, as every pixel on this one is white.
        QCOMPARE(c.pixel(x, y), Color(0));
    }
}

void TestCanvas::rectangle_data()
{
    QTest::addColumn<QRect>("corners"); // x1, y1, x2, y2 as left, top, right, bottom
    QTest::addColumn<QStringList>("expected");
    // setCoords stores the four numbers as given, so right() and bottom() return x2 and y2
    // unchanged, also when the corners are reversed. The usual constructor takes a width and a
    // height, and for corners at -2e9 and 2e9 that width would not fit in an int.
    auto corners = [](int x1, int y1, int x2, int y2) {
        QRect r;
        r.setCoords(x1, y1, x2, y2);
        return r;
    };
    // On a 5x4 canvas: '.' untouched, 'P' pen (frame), 'B' brush (inside).
    const QStringList whole{"PPPPP", "PBBBP", "PBBBP", "PPPPP"};
    const QStringList allBrush{"BBBBB", "BBBBB", "BBBBB", "BBBBB"};
    const QStringList untouched{".....", ".....", ".....", "....."};
    QTest::newRow("whole image") << corners(0, 0, 5, 4) << whole;
    QTest::newRow("reversed") << corners(5, 4, 0, 0) << whole;
    QTest::newRow("reversed x only") << corners(5, 0, 0, 4) << whole;
    QTest::newRow("1x1") << corners(2, 1, 3, 2) << QStringList{".....", "..P..", ".....", "....."};
    // Covers columns 1 and 2 and rows 1 and 2. Each pixel lies on some side, so there is no
    // inside; 3x3 is the smallest size that shows the brush.
    QTest::newRow("2x2") << corners(1, 1, 3, 3) << QStringList{".....", ".PP..", ".PP..", "....."};
    QTest::newRow("1 wide") << corners(1, 0, 2, 4) << QStringList{".P...", ".P...", ".P...", ".P..."};
    QTest::newRow("2 high") << corners(0, 1, 5, 3) << QStringList{".....", "PPPPP", "PPPPP", "....."};
    QTest::newRow("3x3") << corners(1, 0, 4, 3) << QStringList{".PPP.", ".PBP.", ".PPP.", "....."};
    QTest::newRow("right side on the first column") << corners(-2, 0, 1, 4)
                                                    << QStringList{"P....", "P....", "P....", "P...."};
    QTest::newRow("left side on the last column") << corners(4, 0, 7, 4)
                                                  << QStringList{"....P", "....P", "....P", "....P"};
    QTest::newRow("zero width") << corners(2, 0, 2, 4) << untouched;
    QTest::newRow("zero height") << corners(0, 3, 5, 3) << untouched;
    // Covers columns -2 to 2 and rows -1 to 2. The left and top sides are off the canvas and must
    // not be moved to its edge, so column 0 and row 0 show the brush up to the right side in
    // column 2.
    QTest::newRow("out top left") << corners(-2, -1, 3, 3)
                                  << QStringList{"BBP..", "BBP..", "PPP..", "....."};
    QTest::newRow("out bottom right") << corners(2, 2, 6, 5)
                                      << QStringList{".....", ".....", "..PPP", "..PBB"};
    QTest::newRow("frame just outside") << corners(-1, -1, 6, 5) << allBrush;
    QTest::newRow("+-30000") << corners(-30000, -30000, 30000, 30000) << allBrush;
    QTest::newRow("+-2e9") << corners(-2'000'000'000, 2'000'000'000, 2'000'000'000, -2'000'000'000)
                           << allBrush;
    QTest::newRow("int limits") << corners(INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX) << allBrush;
    QTest::newRow("right of the image") << corners(5, 0, 9, 4) << untouched;
    QTest::newRow("frame row only inside") << corners(-3, 3, 8, 9)
                                           << QStringList{".....", ".....", ".....", "PPPPP"};
}

void TestCanvas::rectangle()
{
    QFETCH(QRect, corners);
    QFETCH(QStringList, expected);
    Canvas c = redPenCanvas(5, 4);
    // A rectangle has to leave the pen where it was; the two checks at the end look for this
    // position.
    c.moveTo(1, 2);
    c.rectangle(corners.left(), corners.top(), corners.right(), corners.bottom());
    QCOMPARE(picture(c), expected);
    QCOMPARE(c.penX(), 1);
    QCOMPARE(c.penY(), 2);
}

// Random frames drawn twice: on a canvas that clears only the tiles drawn on
// since its ground was laid, and on one that always clears in full. The two
// must agree after every frame, and a screen that takes only the changed
// region of the first after each frame must show what it shows.
void TestCanvas::tilesMatchFullWork_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("seed");
    QTest::newRow("1x1") << QSize(1, 1) << 1;
    QTest::newRow("2x3") << QSize(2, 3) << 2;
    QTest::newRow("31x33") << QSize(31, 33) << 3;
    QTest::newRow("64x64") << QSize(64, 64) << 4;
    QTest::newRow("97x70") << QSize(97, 70) << 5;
    QTest::newRow("200x130") << QSize(200, 130) << 6;
    QTest::newRow("130x200, other seed") << QSize(130, 200) << 7;
}

void TestCanvas::tilesMatchFullWork()
{
    QFETCH(QSize, size);
    QFETCH(int, seed);
    const int w = size.width(), h = size.height();
    Canvas tiles(w, h);
    FullWorkCanvas full(w, h);
    // A deep copy, so drawing on the canvas cannot reach it. From here on it changes only inside
    // the regions the canvas reports.
    QImage screen = tiles.image().copy();
    std::srand(unsigned(seed));
    // Both ends are included: rnd(0, 3) gives 0, 1, 2 or 3. Seeding with the row's number repeats
    // the same frames on each run with the same C library, so a failure can be reproduced. Adding
    // or moving a call changes everything drawn after it.
    auto rnd = [](int lo, int hi) { return lo + std::rand() % (hi - lo + 1); };
    const Color colours[] = {kWhite, kRed, kBlue, 0x000000, 0x00FF00};
    // Grounds with lines: a few sketches, one of them mostly the same as the
    // last, with lines across the image, along its ring, off it, or from no
    // position at all.
    // The full-work canvas makes a sketch's calls one by one instead.
    struct SketchCall {
        enum { Pen, Move, Line } kind;
        int x, y;
        Color c;
    };
    std::vector<std::vector<SketchCall>> calls(3);
    for (std::vector<SketchCall> &s : calls)
        for (int n = rnd(0, 8); n > 0; --n) {
            const int x = rnd(-w, 2 * w), y = rnd(-h, 2 * h);
            switch (rnd(0, 5)) {
            case 0:
                s.push_back({SketchCall::Pen, 0, 0, colours[rnd(0, 4)]});
                break;
            case 1:
                // One move in four has no position, so the next line of the sketch draws nothing
                // and only sets the pen down.
                s.push_back({SketchCall::Move, rnd(0, 3) ? x : core::kNoPixel, y, 0});
                break;
            case 2: {
                // Along the ring, in the brush's colour as often as not.
                const int cx = rnd(0, 1) ? 0 : w - 1, cy = rnd(0, 1) ? 0 : h - 1;
                if (rnd(0, 1))
                    s.push_back({SketchCall::Pen, 0, 0, kWhite});
                s.push_back({SketchCall::Move, cx, rnd(0, h - 1), 0});
                // The end may be h, one past the last row, because a line leaves its end out; with
                // h - 1 as the limit a downward line could not cover the corner pixel. The same
                // goes for w in the next call.
                s.push_back({SketchCall::Line, cx, rnd(0, h), 0});
                s.push_back({SketchCall::Line, rnd(0, w), cy, 0});
                break;
            }
            default:
                s.push_back({SketchCall::Line, x, y, 0});
            }
        }
    // The target is generic because a sketch and a canvas take the same three calls. The recorded
    // list thus fills the sketches once and is later played directly on the full-work canvas.
    auto replay = [](auto &target, const std::vector<SketchCall> &s) {
        for (const SketchCall &k : s) {
            if (k.kind == SketchCall::Pen)
                target.setPenColor(k.c);
            else if (k.kind == SketchCall::Move)
                target.moveTo(k.x, k.y);
            else
                target.lineTo(k.x, k.y);
        }
    };
    std::vector<Canvas::Sketch> sketches(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
        replay(sketches[i], calls[i]);
    int sketch = 0;
    // A second screen that takes only what the canvas owes it, placed off
    // its corner as a box is in a window, and painted as the paint box
    // paints its backing store: Qt asks for the changed region.
    const QPoint offset(3, 2);
    QImage owedScreen(w + 5, h + 4, QImage::Format_RGB32);
    // A colour that none of the drawing uses, so any pixel that is never painted shows up as a
    // difference.
    owedScreen.fill(0xff123456u);
    ScreenCopy copy;
    copy.newCanvas(w, h);
    QRegion asked;
    for (int frame = 0; frame < 150; ++frame) {
        // Runs one operation on both canvases. Random values must be drawn before the call and
        // captured: a rnd() inside the operation would run twice and give each canvas different
        // numbers.
        auto both = [&](auto &&op) {
            op(tiles);
            op(full);
        };
        // Mostly the usual ground, with or without lines; now and then
        // another, or none at all.
        const int ground = rnd(0, 13);
        if (ground >= 10) {
            // The sketch changes in about three of ten such frames and may be picked again, so the
            // same ground is often laid twice running, the case where clearing only the tiles
            // drawn on matters.
            if (rnd(0, 9) < 3)
                sketch = rnd(0, 2);
            const bool usual = ground < 13;
            const Color pen = usual ? 0x000000 : colours[rnd(0, 4)];
            const Color brush = usual ? kWhite : colours[rnd(0, 4)];
            const int x2 = usual || rnd(0, 1) ? w : rnd(1, w), y2 = usual || rnd(0, 1) ? h : rnd(1, h);
            both([&](Canvas &c) {
                c.setPenColor(pen);
                c.setBrushColor(brush);
            });
            // The calls on the full-work canvas below spell out what this one must amount to, and
            // their order counts: the rectangle uses the pen just set, and only then does the pen
            // lose its position and turn black for the sketch. The pen state left behind is
            // compared as well.
            tiles.layGround(x2, y2, sketches[std::size_t(sketch)]);
            // A sketch starts with no pen position and a black pen.
            full.rectangle(0, 0, x2, y2);
            full.moveTo(core::kNoPixel, core::kNoPixel);
            full.setPenColor(0x000000);
            replay(full, calls[std::size_t(sketch)]);
        } else if (ground < 7) {
            const Color pen = ground < 5 ? 0x000000 : colours[rnd(0, 4)];
            const Color brush = ground < 5 ? kWhite : colours[rnd(0, 4)];
            both([&](Canvas &c) {
                c.setPenColor(pen);
                c.setBrushColor(brush);
                c.rectangle(0, 0, w, h);
            });
        }
        for (int n = rnd(1, 10); n > 0; --n) {
            const Color col = colours[rnd(0, 4)];
            const int x = rnd(-w, 2 * w), y = rnd(-h, 2 * h), x2 = rnd(-w, 2 * w), y2 = rnd(-h, 2 * h);
            switch (rnd(0, 6)) {
            case 0:
                both([&](Canvas &c) { c.moveTo(x, y); });
                break;
            case 1:
            case 2:
                both([&](Canvas &c) {
                    c.setPenColor(col);
                    c.lineTo(x, y);
                });
                break;
            case 3: {
                const int px = rnd(-1, w), py = rnd(-1, h);
                both([&](Canvas &c) { c.setPixel(px, py, col); });
                break;
            }
            case 4: {
                // The remainder keeps the sign of x, so x1 lies between -w and w: for w = 31, x =
                // 40 gives 8 and x = -20 stays -20. x2 can be one less than x1 or equal to it,
                // which tries empty spans along with narrow ones.
                const int x1 = x % (w + 1), x2 = x1 + rnd(-1, 4);
                both([&](Canvas &c) { c.fillColumns(x1, x2, y, y2, col); });
                break;
            }
            case 5: {
                // One column past either side is possible, and the rows go two past top and
                // bottom, unsorted and with repeats. They are collected first so that both
                // canvases get the same list.
                const int cx = rnd(-1, w);
                std::vector<int> rows;
                for (int k = rnd(0, 20); k > 0; --k)
                    rows.push_back(rnd(-2, h + 1));
                both([&](Canvas &c) {
                    const Canvas::Column pixels = c.column(cx, col);
                    for (int r : rows)
                        pixels.set(r);
                });
                break;
            }
            default:
                both([&](Canvas &c) {
                    c.setBrushColor(col);
                    c.rectangle(x, y, x2, y2);
                });
            }
        }
        QCOMPARE(tiles.image(), full.image());
        QCOMPARE(tiles.penColor(), full.penColor());
        QCOMPARE(QPoint(tiles.penX(), tiles.penY()), QPoint(full.penX(), full.penY()));
        // Taking the changes also resets them, as the hasChanges() check shows, so this must
        // happen once per frame and the result must serve both screens.
        const Canvas::Changes changes = tiles.takeChanges();
        const QRegion &changed = changes.region;
        for (const QRect &r : changed)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    screen.setPixel(x, y, tiles.image().pixel(x, y));
        // Finds any pixel that changed without being reported. A region larger than needed passes,
        // as copying an unchanged pixel does no harm.
        QCOMPARE(screen, tiles.image());
        QVERIFY(!tiles.hasChanges());
        // Every fifth frame waits for the next one's paint, which is asked
        // for what both changed.
        copy.owe(changes);
        asked += changed;
        if (frame % 5 == 4)
            continue;
        // The rectangles returned are in canvas coordinates and are the part left for the caller
        // to paint, so the offset is added by hand. std::exchange passes on the region asked for
        // and leaves an empty one, so the next paint starts afresh.
        for (const QRect &r : copy.paint(tiles, &owedScreen, offset, std::exchange(asked, QRegion()), false))
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    owedScreen.setPixel(x + offset.x(), y + offset.y(), tiles.image().pixel(x, y));
        QCOMPARE(owedScreen.copy(QRect(offset, tiles.image().size())), tiles.image());
    }
}

// The changes go to Qt as a region: Qt's region arithmetic (what a repaint
// clips to, what is left to copy) needs its rectangles in bands, side by side
// ones sharing their top and bottom. Marks of one tile row at other heights
// once made rectangles that broke this, and a fast drag left pieces of earlier
// frames on the screen.
void TestCanvas::changesAreBands_data()
{
    QTest::addColumn<QList<QRect>>("marks");
    QTest::newRow("one row, two heights") << QList<QRect>{{10, 20, 1, 1}, {900, 2, 1, 1}};
    QTest::newRow("one run continued below, one not")
        << QList<QRect>{{10, 10, 1, 60}, {900, 40, 1, 1}};
    QTest::newRow("two runs continued below") << QList<QRect>{{10, 10, 1, 60}, {900, 10, 1, 60}};
    QTest::newRow("the lower of two heights first") << QList<QRect>{{20, 60, 2, 2}, {300, 0, 1, 64}, {700, 30, 5, 1}};
    QTest::newRow("three rows of their own")
        << QList<QRect>{{5, 3, 1, 1}, {600, 70, 1, 1}, {100, 140, 300, 1}, {900, 130, 1, 40}};
}

void TestCanvas::changesAreBands()
{
    QFETCH(QList<QRect>, marks);
    DamageMap map;
    map.reset(1000, 200);
    // The first result is thrown away, so that whatever a newly reset map reports does not mix
    // with the marks tested below.
    map.take();
    for (const QRect &m : marks)
        map.mark(m.left(), m.top(), m.right(), m.bottom());
    const QRegion changed = map.take();

    const QRect *prev = nullptr;
    for (const QRect &r : changed) {
        if (prev) {
            // Within a band there must be at least one free column between neighbours. After a
            // rectangle ending in column 31, one starting at 32 fails, since the two should have
            // been a single rectangle, and one starting at 33 passes. Anything else has to start
            // below the previous rectangle.
            const bool sameBand = r.top() == prev->top() && r.bottom() == prev->bottom() && r.left() > prev->right() + 1;
            QVERIFY2(sameBand || r.top() > prev->bottom(), "rectangles out of bands");
        }
        // The pointer stays valid because r refers to a rectangle stored in the region, which
        // outlives the loop. Taking r by value would leave prev pointing at a dead copy.
        prev = &r;
    }
    QRegion marked;
    for (const QRect &m : marks) {
        marked += m;
        QVERIFY(changed.contains(m.topLeft()));
        QVERIFY(changed.contains(m.bottomRight()));
    }
    // The region may cover more than the marks but never less. This check and the next use Qt's
    // region arithmetic, which itself relies on bands, so they mean something only after the loop
    // above has passed.
    QVERIFY((marked - changed).isEmpty());
    QCOMPARE(changed.intersected(marked), marked);
}

// Starts the tests with a QCoreApplication, so they need no display. The include after it brings
// in the moc output, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TestCanvas)
#include "tst_canvas.moc"
