// The orbit on screen: the cobweb over the plot, the time series below it, the
// basins strip, the clicks that start them and the counts that steer them.
#include "support.h"

#include "core/numtext.h"
#include "plot/plots.h"
#include "widgets/editbox.h"
#include "widgets/spinbutton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

using namespace support::colors;

QImage snapshot(PaintBox *box) { return box->canvas().image().copy(); }

int count(PaintBox *box, Color c)
{
    int n = 0;
    for (int y = 0; y < box->height(); ++y)
        for (int x = 0; x < box->width(); ++x)
            n += support::pixel(box, x, y) == c;
    return n;
}

// A box just cleared: white inside a black one-pixel frame.
bool freshlyCleared(PaintBox *box)
{
    const int w = box->width(), h = box->height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (support::pixel(box, x, y) != (frame ? kBlack : kWhite))
                return false;
        }
    return true;
}

// The n-th iterate of the map.
double iterate(double a, double x, int n)
{
    for (int i = 0; i < n; ++i)
        x = core::logistic(a, x);
    return x;
}

using support::badInt;

} // namespace

class TstOrbit : public QObject {
    Q_OBJECT
    support::Windows w;
    TMainForm *m = nullptr;

    Color px(int x, int y) const { return support::pixel(m->ui.Mapping, x, y); }
    Color tpx(int x, int y) const { return support::pixel(m->ui.TimeReal, x, y); }
    Color colour() const { return plot::periodColor(PeriodColors, m->Period); }
    // The time series' row of a value, for the default x range -1 to 3.
    static int seriesRow(double v) { return int(std::nearbyint(100 * (3 - v) / 4)); }

    // The plot without a cobweb, and the drawings started only by hand.
    void byHandOnly()
    {
        m->ui.RunFromPointRadio->click();
        m->ui.ReDrawBut->click();
    }
    void drawFrom(const char *x0)
    {
        m->ui.EditX0->setText(QString::fromLatin1(x0));
        m->ui.SpeedButton1->click();
    }
    void typeA(const char *a)
    {
        m->ui.ParamA->selectAll();
        QTest::keyClick(m->ui.ParamA, Qt::Key_Backspace);
        QTest::keyClicks(m->ui.ParamA, QString::fromLatin1(a));
    }

private slots:
    void init()
    {
        support::recordReports();
        support::reports().clear();
        w.create();
        m = w.main;
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        support::settle();
        QCOMPARE(m->ui.Mapping->size(), QSize(440, 333));
        QCOMPARE(m->ui.TimeReal->size(), QSize(440, 100));
    }
    void cleanup()
    {
        w.destroy();
        m = nullptr;
    }

    void defaultState();
    void arrow_data();
    void arrow();
    void seriesColumns();
    void seriesPoints_data();
    void seriesPoints();
    void skipping();
    void skipReachesNextClassification();
    void largeSkip();
    void periodColours_data();
    void periodColours();
    void stepCountWraps_data();
    void stepCountWraps();

    void clickOutside_data();
    void clickOutside();
    void clickInside();
    void timeRealClick_data();
    void timeRealClick();
    void timeRealRepaint();
    void missCheckBox();
    void lamereyMode();

    void badStepCount_data();
    void badStepCount();
    void badStepCountOnClick();
    void badCountsOnRepaint();
    void badSkipCount();
    void badStartPoint();
    void noSteps();

    void basins_data();
    void basins();
    void basinsButtonLeavesLastColumn();
    void basinsNarrow();
    void autoBasins();
    void stripVerdictNotShownFirst();
    void noBasinsWhileDragging();
};

// ---- The cobweb and the time series ----

void TstOrbit::defaultState()
{
    // A = 3.5 and X0 = 0: the orbit stays at 0, a small arrow pointing down
    // at the origin (b = 0), in the colour of period 1.
    QCOMPARE(m->Period, 1);
    const Color c = PeriodColors[1];
    const int sx = m->ScreenX(0), y0 = m->ScreenY(0);
    QCOMPARE(sx, 110);
    QCOMPARE(y0, 223);
    QCOMPARE(px(sx, y0 + 5), c);      // apex below the midpoint
    QCOMPARE(px(sx - 3, y0 - 4), c);  // base above it
    QCOMPARE(px(sx + 3, y0 - 4), c);
    QCOMPARE(px(sx, y0 - 4), c);
    QVERIFY(px(sx, y0 - 5) != c);     // no apex above
    QVERIFY(px(sx - 3, y0 + 4) != c); // no base below
    QVERIFY(px(sx + 3, y0 + 4) != c);
    QVERIFY(px(sx, y0 + 6) != c);
    // The time series: a line on row round(100 * 3 / 4).
    for (int x = 0; x < 440; ++x) {
        QCOMPARE(tpx(x, 75), c);
        QVERIFY(tpx(x, 74) != c);
        QVERIFY(tpx(x, 76) != c);
    }
}

void TstOrbit::arrow_data()
{
    QTest::addColumn<QString>("x0");
    QTest::addColumn<bool>("up");

    QTest::newRow("positive first iterate") << "0,3" << true;
    QTest::newRow("small positive first iterate") << "0,95" << true;
    QTest::newRow("first iterate 0 from 0") << "0" << false;
    QTest::newRow("first iterate 0 from 1") << "1" << false;
    QTest::newRow("negative first iterate") << "1,2" << false;
    QTest::newRow("negative start") << "-0,1" << false;
}

void TstOrbit::arrow()
{
    QFETCH(QString, x0);
    QFETCH(bool, up);
    byHandOnly();
    drawFrom(qPrintable(x0));
    const double start = numtext::toReal(x0.toStdString());
    const int sx = m->ScreenX(start), y0 = m->ScreenY(0), yb = m->ScreenY(m->F(start));
    const int mid = (y0 + yb) / 2;
    const int d = up ? 1 : -1; // towards smaller rows when up
    const Color c = colour();
    QCOMPARE(px(sx, mid - 5 * d), c);
    QCOMPARE(px(sx - 3, mid + 4 * d), c);
    QCOMPARE(px(sx + 3, mid + 4 * d), c);
    QVERIFY(px(sx - 3, mid - 4 * d) != c);
    QVERIFY(px(sx + 3, mid - 4 * d) != c);
    // The base lies exactly 4 rows from the midpoint, taken truncated.
    QCOMPARE(px(sx - 2, mid + 4 * d), c);
    QVERIFY(px(sx - 2, mid + 5 * d) != c);
    QVERIFY(px(sx - 2, mid + 3 * d) != c);
}

void TstOrbit::seriesColumns()
{
    // N = 100 on a width of 440: spacing 440/99, points in columns 0, 4, 9, 13...
    m->ui.ByLinesCheck->click();
    byHandOnly();
    drawFrom("0");
    QList<int> columns;
    for (int x = 0; x < 440; ++x)
        if (tpx(x, 75) == colour())
            columns << x;
    QCOMPARE(columns.size(), 99);
    QCOMPARE(columns.mid(0, 4), (QList<int>{0, 4, 9, 13}));
    for (int k = 0; k < 99; ++k)
        QCOMPARE(columns[k], int(std::lround(k * 440.0 / 99)));
    // The 99th point is in column 436; the hundredth in column 440, the full
    // width, just off the box.
    QCOMPARE(columns.last(), 436);
    QCOMPARE(count(m->ui.TimeReal, colour()), 99);
}

void TstOrbit::seriesPoints_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<int>("pixels");

    // One pixel per step inside the box; the last step lies in column 440.
    QTest::newRow("100 points") << "100" << false << 99;
    QTest::newRow("441 points, one a column") << "441" << false << 440;
    QTest::newRow("2 points") << "2" << false << 1;
    // A single step has no spacing: its point is in column 0.
    QTest::newRow("1 point") << "1" << false << 1;
    QTest::newRow("no point") << "0" << false << 0;
    // In lines the first point only starts the polyline.
    QTest::newRow("1 point in lines") << "1" << true << 0;
    QTest::newRow("100 points in lines") << "100" << true << 440;
}

void TstOrbit::seriesPoints()
{
    QFETCH(QString, steps);
    QFETCH(bool, lines);
    if (!lines)
        m->ui.ByLinesCheck->click();
    QCOMPARE(m->ui.ByLinesCheck->isChecked(), lines);
    byHandOnly();
    m->ui.NumberofIteratEdit->setText(steps);
    drawFrom("0");
    QTEST(count(m->ui.TimeReal, colour()), "pixels");
    // Column 0 holds the first point.
    if (!lines && steps != "0")
        QCOMPARE(tpx(0, 75), colour());
}

void TstOrbit::skipping()
{
    // Skipping 500 steps with N = 100: the series shows x(501) to x(600), the
    // cobweb starts at the curve point of x(501) and has no arrow.
    m->ui.ByLinesCheck->click();
    m->ui.MissCheckBox->click();
    QCOMPARE(m->ui.LeaveEdit->text(), QStringLiteral("500"));
    byHandOnly();
    drawFrom("0,3");
    QCOMPARE(m->Period, 4);
    QCOMPARE(m->TransientSteps, 500);
    const Color c = colour();
    const double spacing = 440.0 / 99;
    for (int k = 1; k < 100; ++k) {
        const double v = iterate(3.5, 0.3, 500 + k);
        QCOMPARE(tpx(int(std::nearbyint(k * spacing - spacing)), seriesRow(v)), c);
    }
    QCOMPARE(count(m->ui.TimeReal, c), 99);
    // Nothing in the start point's column: no arrow, no first vertical.
    const int sx = m->ScreenX(0.3);
    for (int r = 0; r < 333; ++r)
        QVERIFY(px(sx, r) != c);
    const double x501 = iterate(3.5, 0.3, 501), x502 = m->F(x501);
    QCOMPARE(px(m->ScreenX(x501), m->ScreenY(x502)), c);
}

void TstOrbit::skipReachesNextClassification()
{
    // A drawing classifies with the skip of the drawing before it.
    m->ui.MissCheckBox->click();
    m->ui.LeaveEdit->setText(QStringLiteral("0"));
    byHandOnly();
    drawFrom("0,3");
    QCOMPARE(m->Period, 4);
    QCOMPARE(m->TransientSteps, 0);
    drawFrom("0,3");
    QCOMPARE(m->Period, 0);
}

void TstOrbit::largeSkip()
{
    // 40000 is skipped as it stands, but stored as -25536, which skips none.
    m->ui.ByLinesCheck->click();
    m->ui.MissCheckBox->click();
    m->ui.LeaveEdit->setText(QStringLiteral("40000"));
    byHandOnly();
    drawFrom("0,3");
    QCOMPARE(m->TransientSteps, -25536);
    QCOMPARE(tpx(0, seriesRow(iterate(3.5, 0.3, 40001))), colour());
    m->ClassifyOrbit(0.3);
    QCOMPARE(m->Period, 0);
}

void TstOrbit::periodColours_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<Color>("expected");

    QTest::newRow("chaos") << 0 << Color(0x000000FF);
    QTest::newRow("period 8") << 8 << Color(0x0000FF00);
    QTest::newRow("period 9") << 9 << kBlack;
    QTest::newRow("period 70") << 70 << kBlack;
    QTest::newRow("beyond the table") << 71 << kBlack;
}

void TstOrbit::periodColours()
{
    QFETCH(int, period);
    QFETCH(Color, expected);
    byHandOnly();
    m->Period = static_cast<std::int16_t>(period);
    m->DrawLamerey(0.3);
    QCOMPARE(m->ui.Mapping->canvas().penColor(), expected);
    QCOMPARE(m->ui.TimeReal->canvas().penColor(), expected);
    // The apex of the upward arrow and the first point of the series.
    const int mid = (m->ScreenY(0) + m->ScreenY(m->F(0.3))) / 2;
    QCOMPARE(px(m->ScreenX(0.3), mid - 5), expected);
    QCOMPARE(tpx(0, seriesRow(m->F(0.3))), expected);
}

void TstOrbit::stepCountWraps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("same");

    // Counts are 16-bit: -1 draws 65535 steps.
    QTest::newRow("-1") << "-1" << "65535";
    QTest::newRow("65536") << "65536" << "0";
    QTest::newRow("65537") << "65537" << "1";
}

void TstOrbit::stepCountWraps()
{
    QFETCH(QString, steps);
    QFETCH(QString, same);
    typeA("4");
    byHandOnly();
    m->ui.NumberofIteratEdit->setText(same);
    drawFrom("0,3");
    const QImage plot = snapshot(m->ui.Mapping), series = snapshot(m->ui.TimeReal);
    m->ui.ReDrawBut->click();
    m->ui.NumberofIteratEdit->setText(steps);
    drawFrom("0,3");
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(snapshot(m->ui.TimeReal), series);
    QVERIFY(support::reports().isEmpty());
}

// ---- Clicks, repaints and the switches ----

void TstOrbit::clickOutside_data()
{
    QTest::addColumn<int>("column");

    QTest::newRow("x = -1") << 0;
    QTest::newRow("x = 0") << 110;
    QTest::newRow("x = 1") << 220;
    QTest::newRow("x = 2.27") << 360;
}

void TstOrbit::clickOutside()
{
    QFETCH(int, column);
    drawFrom("0,3");
    const QImage plot = snapshot(m->ui.Mapping), series = snapshot(m->ui.TimeReal);
    const int period = m->Period;
    QTest::mouseClick(m->ui.Mapping, Qt::LeftButton, {}, QPoint(column, 100));
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("Расходящийся"));
    QCOMPARE(int(m->Period), period);
    QCOMPARE(m->ui.EditX0->text(), QStringLiteral("0,3"));
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(snapshot(m->ui.TimeReal), series);
}

void TstOrbit::clickInside()
{
    byHandOnly();
    // Column 149 is x = 0.3545...: written as 0,35, drawn from the exact
    // value, whose column is 149 (0,35 would be column 148).
    QTest::mouseClick(m->ui.Mapping, Qt::LeftButton, {}, QPoint(149, 100));
    QCOMPARE(m->ui.EditX0->text(), QStringLiteral("0,35"));
    QCOMPARE(m->X0, 0.0);
    QCOMPARE(m->Period, 4);
    const Color c = colour();
    const int y0 = m->ScreenY(0);
    QCOMPARE(px(149, y0 - 2), c);
    QVERIFY(px(148, y0 - 2) != c);
    QCOMPARE(tpx(0, seriesRow(m->F(m->WorldX(149)))), c);
}

void TstOrbit::timeRealClick_data()
{
    QTest::addColumn<bool>("skipping");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("written");

    QTest::newRow("with skipping") << true << "500" << 120 << "620";
    QTest::newRow("without skipping") << false << "500" << 120 << "120";
    QTest::newRow("negative skip") << true << "-5" << 7 << "2";
    // The sum is cut to 16 bits.
    QTest::newRow("beyond 16 bits") << true << "32700" << 120 << "-32716";
}

void TstOrbit::timeRealClick()
{
    QFETCH(bool, skipping);
    QFETCH(QString, skip);
    QFETCH(int, column);
    if (skipping)
        m->ui.MissCheckBox->click();
    m->ui.LeaveEdit->setText(skip);
    const QImage series = snapshot(m->ui.TimeReal);
    QTest::mouseClick(m->ui.TimeReal, Qt::LeftButton, {}, QPoint(column, 50));
    QTEST(m->ui.LeaveEdit->text(), "written");
    QCOMPARE(snapshot(m->ui.TimeReal), series);
    QVERIFY(support::reports().isEmpty());
}

void TstOrbit::timeRealRepaint()
{
    // A repaint of the series draws the cobweb of X0 on the plot too, in the
    // current period's colour, without classifying.
    byHandOnly();
    m->ui.EditX0->setText(QStringLiteral("0,3"));
    m->ui.ReDrawBut->click();
    QCOMPARE(m->X0, 0.3);
    m->Period = 5;
    m->ui.ModeLabel->setText(QStringLiteral("marker"));
    const Color c = PeriodColors[5];
    const int sx = m->ScreenX(0.3), mid = (m->ScreenY(0) + m->ScreenY(m->F(0.3))) / 2;
    QVERIFY(px(sx, mid - 5) != c);
    m->ui.TimeReal->requestRepaint();
    m->ui.TimeReal->flushRepaint();
    QCOMPARE(px(sx, mid - 5), c);
    QCOMPARE(m->Period, 5);
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("marker"));
}

void TstOrbit::missCheckBox()
{
    QWidget *const controls[] = {m->ui.LeaveEdit, m->ui.SpinButton10, m->ui.Label9};
    const QColor window = QApplication::palette(m->ui.LeaveEdit).color(QPalette::Base);
    const QColor face = QApplication::palette(m->ui.LeaveEdit).color(QPalette::Button);
    QVERIFY(window != face);
    // Before the first click: enabled, in the window colour, the box off.
    QVERIFY(!m->ui.MissCheckBox->isChecked());
    for (QWidget *c : controls)
        QVERIFY(c->isEnabled());
    QCOMPARE(m->ui.LeaveEdit->palette().color(QPalette::Base), window);

    const QImage plot = snapshot(m->ui.Mapping), series = snapshot(m->ui.TimeReal);
    m->ui.MissCheckBox->click();
    for (QWidget *c : controls)
        QVERIFY(c->isEnabled());
    QCOMPARE(m->ui.LeaveEdit->palette().color(QPalette::Base), window);
    m->ui.MissCheckBox->click();
    for (QWidget *c : controls)
        QVERIFY(!c->isEnabled());
    QCOMPARE(m->ui.LeaveEdit->palette().color(QPalette::Base), face);
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(snapshot(m->ui.TimeReal), series);
}

void TstOrbit::lamereyMode()
{
    // The radio buttons switch the automatic cobweb; the switch draws nothing.
    const QImage plot = snapshot(m->ui.Mapping);
    m->ui.RunFromPointRadio->click();
    QVERIFY(!m->AutoLamerey);
    QCOMPARE(snapshot(m->ui.Mapping), plot);

    // A redraw now draws no cobweb and leaves the verdict alone.
    m->Period = 42;
    m->ui.ModeLabel->setText(QStringLiteral("marker"));
    const QImage series = snapshot(m->ui.TimeReal);
    typeA("3");
    QCOMPARE(m->Period, 42);
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("marker"));
    QCOMPARE(snapshot(m->ui.TimeReal), series);

    m->ui.AutoDrawLamirayRadio->click();
    QVERIFY(m->AutoLamerey);
    QCOMPARE(m->Period, 42);
    typeA("3,5");
    QCOMPARE(m->Period, 1);
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("цикл периодa 1"));
}

// ---- Bad counts ----

void TstOrbit::badStepCount_data()
{
    QTest::addColumn<QString>("steps");

    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("a real") << "1,5";
    QTest::newRow("beyond 32 bits") << "99999999999";
}

void TstOrbit::badStepCount()
{
    QFETCH(QString, steps);
    m->ui.MissCheckBox->click();
    m->ui.LeaveEdit->setText(QStringLiteral("7"));
    byHandOnly();
    m->ui.NumberofIteratEdit->setText(steps);
    const QImage plot = snapshot(m->ui.Mapping), series = snapshot(m->ui.TimeReal);
    drawFrom("0,3");
    QCOMPARE(support::reports(), QStringList{badInt(steps)});
    // Abandoned before anything is drawn or the skip is stored.
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(snapshot(m->ui.TimeReal), series);
    QCOMPARE(m->TransientSteps, 500);
}

void TstOrbit::badStepCountOnClick()
{
    byHandOnly();
    m->ui.NumberofIteratEdit->setText(QStringLiteral("abc"));
    const QImage plot = snapshot(m->ui.Mapping), series = snapshot(m->ui.TimeReal);
    QTest::mouseClick(m->ui.Mapping, Qt::LeftButton, {}, QPoint(143, 100));
    QCOMPARE(support::reports(), QStringList{badInt("abc")});
    // The click has written the start point before the drawing failed.
    QCOMPARE(m->ui.EditX0->text(), QStringLiteral("0,30"));
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(snapshot(m->ui.TimeReal), series);
}

void TstOrbit::badCountsOnRepaint()
{
    // Every repaint of a box draws the orbit again; a bad count is reported
    // once, not at every repaint, and not once for each box.
    m->ui.NumberofIteratEdit->setText(QStringLiteral("x"));
    support::reports().clear();
    for (int i = 0; i < 3; ++i) {
        for (PaintBox *box : {m->ui.TimeReal, m->ui.Mapping})
            box->requestRepaint();
        support::settle();
    }
    QCOMPARE(support::reports(), QStringList{badInt("x")});

    // A repaint that draws no orbit (the plot with the cobweb by click only)
    // does not make the series' repaint report the same text again.
    m->ui.RunFromPointRadio->click();
    for (int i = 0; i < 2; ++i) {
        m->ui.Mapping->requestRepaint();
        m->ui.TimeReal->requestRepaint();
        support::settle();
    }
    QCOMPARE(support::reports(), QStringList{badInt("x")});
    m->ui.AutoDrawLamirayRadio->click();

    // Another bad text is a new report; a good one ends the series, and the
    // same bad text afterwards is reported again.
    support::reports().clear();
    const auto repaintSeries = [this] {
        m->ui.TimeReal->requestRepaint();
        support::settle();
    };
    m->ui.NumberofIteratEdit->setText(QStringLiteral("y"));
    repaintSeries();
    repaintSeries();
    m->ui.NumberofIteratEdit->setText(QStringLiteral("100"));
    repaintSeries();
    m->ui.NumberofIteratEdit->setText(QStringLiteral("y"));
    repaintSeries();
    QCOMPARE(support::reports(), (QStringList{badInt("y"), badInt("y")}));
}

void TstOrbit::badSkipCount()
{
    // With skipping, a bad skip count fails after the series is cleared.
    m->ui.MissCheckBox->click();
    m->ui.LeaveEdit->setText(QStringLiteral("5-"));
    byHandOnly();
    const QImage plot = snapshot(m->ui.Mapping);
    QVERIFY(!freshlyCleared(m->ui.TimeReal));
    drawFrom("0,3");
    QCOMPARE(support::reports(), QStringList{badInt("5-")});
    QVERIFY(freshlyCleared(m->ui.TimeReal));
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(m->TransientSteps, 500);

    // The click on the series converts it with the box on or off.
    for (int i = 0; i < 2; ++i) {
        support::reports().clear();
        QTest::mouseClick(m->ui.TimeReal, Qt::LeftButton, {}, QPoint(120, 50));
        QCOMPARE(support::reports(), QStringList{badInt("5-")});
        QCOMPARE(m->ui.LeaveEdit->text(), QStringLiteral("5-"));
        m->ui.MissCheckBox->click();
    }
}

void TstOrbit::badStartPoint()
{
    byHandOnly();
    m->ui.ModeLabel->setText(QStringLiteral("marker"));
    m->Period = 42;
    const QImage plot = snapshot(m->ui.Mapping), series = snapshot(m->ui.TimeReal);
    drawFrom("0,3,");
    const QString report = support::badReal("0,3,");
    QCOMPARE(support::reports(), QStringList{report});
    QCOMPARE(m->Period, 42);
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("marker"));
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(snapshot(m->ui.TimeReal), series);
}

void TstOrbit::noSteps()
{
    // N = 0: the series is cleared and the skip is made and stored, no step drawn.
    m->ui.MissCheckBox->click();
    m->ui.LeaveEdit->setText(QStringLiteral("321"));
    m->ui.NumberofIteratEdit->setText(QStringLiteral("0"));
    byHandOnly();
    const QImage plot = snapshot(m->ui.Mapping);
    drawFrom("0,3");
    QVERIFY(freshlyCleared(m->ui.TimeReal));
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    QCOMPARE(m->TransientSteps, 321);
    QVERIFY(support::reports().isEmpty());
}

// ---- The basins strip ----

void TstOrbit::basins_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<int>("inside");
    QTest::addColumn<int>("outside");

    QTest::newRow("3,5") << "3,5" << 4 << 1;
    QTest::newRow("3,2") << "3,2" << 2 << 1;
    QTest::newRow("4") << "4" << 0 << 1;
    QTest::newRow("4,5") << "4,5" << 1 << 1;
}

void TstOrbit::basins()
{
    QFETCH(QString, a);
    QFETCH(int, inside);
    QFETCH(int, outside);
    typeA(qPrintable(a));
    const QImage before = snapshot(m->ui.Mapping);
    m->ui.DrawBassButton->click();

    int chaotic = 0, insideColumns = 0;
    for (int c = 0; c < 439; ++c) {
        const double x = m->WorldX(c);
        const bool in = 0 < x && x < 1;
        Color expected = PeriodColors[in ? inside : outside];
        if (in && inside == 0) {
            // Chaos nearly everywhere; 0.5 goes to 1 and then to the fixed point 0.
            ++insideColumns;
            if (px(c, 332) == PeriodColors[0])
                ++chaotic;
            expected = x == 0.5 ? PeriodColors[1] : px(c, 332);
        }
        for (int r = 318; r < 333; ++r)
            QCOMPARE(px(c, r), expected);
    }
    if (inside == 0) {
        QCOMPARE(px(165, 332), PeriodColors[1]);
        QVERIFY2(chaotic > insideColumns * 9 / 10, qPrintable(QString::number(chaotic)));
    }
    // Row 317 and the last column are left as the plot had them.
    QImage after = snapshot(m->ui.Mapping);
    for (int c = 0; c < 440; ++c)
        QCOMPARE(after.pixel(c, 317), before.pixel(c, 317));
    for (int r = 0; r < 333; ++r)
        QCOMPARE(after.pixel(439, r), before.pixel(439, r));
}

void TstOrbit::basinsButtonLeavesLastColumn()
{
    // Column 438 of the window -1 to 0,5 starts at 0.49, period 4; X0 = 0 is
    // period 1. After the button the verdict is the last column's...
    m->ui.EditMaxX->setText(QStringLiteral("0,5"));
    QCOMPARE(m->Period, 1);
    // The button neither reads the boxes nor redraws the plot.
    m->AutoRedraw = false;
    m->ui.ParamA->setText(QStringLiteral("4,5"));
    m->AutoRedraw = true;
    m->ui.Label8->setText(QStringLiteral("marker"));
    m->ui.DrawBassButton->click();
    QCOMPARE(m->A, 3.5);
    QCOMPARE(m->ui.Label8->text(), QStringLiteral("marker"));
    QCOMPARE(m->Period, 4);
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("цикл периодa 4"));
    // ...and a repaint of the series draws the cobweb of X0 in its colour.
    const int sx = m->ScreenX(0), y0 = m->ScreenY(0);
    QVERIFY(px(sx, y0 + 5) != PeriodColors[4]);
    m->ui.TimeReal->requestRepaint();
    m->ui.TimeReal->flushRepaint();
    QCOMPARE(px(sx, y0 + 5), PeriodColors[4]);
    // The series of X0 = 0 lies on row round(100 * 0.5 / 1.5).
    QCOMPARE(tpx(1, 33), PeriodColors[4]);
}

void TstOrbit::basinsNarrow()
{
    const Color marker = 0x00123456;
    struct Case {
        int width, height, columns, period;
    };
    // 1 pixel wide: no strip; 2 wide: one column; less than 15 high: clipped.
    for (const Case k : {Case{1, 20, 0, -1}, Case{2, 20, 1, 4}, Case{3, 10, 2, 4}}) {
        Canvas c(k.width, k.height);
        const core::Viewport vp{0.2, 0.8, -1, 2, k.width, k.height};
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                c.setPixel(x, y, marker);
        QCOMPARE(plot::drawBasins(c, vp, 3.5, 500, PeriodColors), k.period);
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                const bool strip = x < k.columns && y >= k.height - 15;
                QCOMPARE(c.pixel(x, y), strip ? PeriodColors[4] : marker);
            }
    }
}

void TstOrbit::autoBasins()
{
    // The check box only switches; the next redraw draws the strip.
    const QImage plot = snapshot(m->ui.Mapping);
    m->ui.AutoDrawBassCheck->click();
    QVERIFY(m->AutoBasins);
    QCOMPARE(snapshot(m->ui.Mapping), plot);
    m->ui.EditX0->setText(QStringLiteral("0,3"));
    typeA("3,5");
    QCOMPARE(px(165, 325), PeriodColors[4]);
    QCOMPARE(px(300, 325), PeriodColors[1]);
    // With the cobweb on, X0's verdict comes last...
    QCOMPARE(m->Period, 4);
    // ...without it, the last column's (x = 2.98, period 1) stays.
    m->ui.RunFromPointRadio->click();
    typeA("3,5");
    QCOMPARE(m->Period, 1);

    // Switching off erases nothing; the next redraw has no strip.
    const QImage withStrip = snapshot(m->ui.Mapping);
    m->ui.AutoDrawBassCheck->click();
    QVERIFY(!m->AutoBasins);
    QCOMPARE(snapshot(m->ui.Mapping), withStrip);
    typeA("3");
    QCOMPARE(px(165, 325), kWhite);
}

void TstOrbit::stripVerdictNotShownFirst()
{
    // At A = 4 the strip's last column (x = 2.98) is a cycle of period 1 and
    // X0 = 0,3 is chaos. With the cobweb on, X0's verdict replaces the
    // strip's in the same redraw: the caption stays as it was, never set to
    // the wider one in between and measured for it.
    m->ui.AutoDrawBassCheck->click();
    m->ui.EditX0->setText(QStringLiteral("0,3"));
    typeA("4");
    const QString chaos = QStringLiteral("x") + QStringLiteral("аос");
    QCOMPARE(m->ui.ModeLabel->text(), chaos);
    QCOMPARE(m->Period, 0);
    struct Resizes : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            count += e->type() == QEvent::Resize;
            return false;
        }
    } resizes;
    m->ui.ModeLabel->installEventFilter(&resizes);
    m->ui.ReDrawBut->click();
    QCOMPARE(m->ui.ModeLabel->text(), chaos);
    QCOMPARE(resizes.count, 0);

    // Without the cobweb the strip's verdict is the redraw's last, and shows.
    m->ui.RunFromPointRadio->click();
    m->ui.ReDrawBut->click();
    QCOMPARE(m->Period, 1);
    QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("цикл период") + QStringLiteral("a 1"));
    QCOMPARE(resizes.count, 1);
}

void TstOrbit::noBasinsWhileDragging()
{
    m->ui.AutoDrawBassCheck->click();
    m->ui.ReDrawBut->click();
    QCOMPARE(px(300, 325), PeriodColors[1]);
    // A drag with the middle button redraws at every move, without the strip.
    QTest::mousePress(m->ui.Mapping, Qt::MiddleButton, {}, QPoint(300, 100));
    QVERIFY(m->Dragging);
    QTest::mouseMove(m->ui.Mapping, QPoint(290, 100));
    QVERIFY(m->MaxX != 3.0);
    QCOMPARE(px(300, 325), kWhite);
    QTest::mouseRelease(m->ui.Mapping, Qt::MiddleButton, {}, QPoint(290, 100));
    QVERIFY(!m->Dragging);
    m->ui.ReDrawBut->click();
    QCOMPARE(px(300, 325), PeriodColors[1]);
}

QTEST_MAIN(TstOrbit)
#include "tst_orbit.moc"
