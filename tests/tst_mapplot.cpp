// The map plot: its pixels, the reading of the edit boxes and what redraws it,
// driven through typed text, clicks and repaints as a user would.
#include "support.h"

#include "core/numtext.h"
#include "plot/plots.h"
#include "widgets/editbox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace support::colors;

// Written over Label8 so that the next redraw shows by replacing it.
const QString kNotRedrawn = QStringLiteral("not redrawn");

void clearBox(EditBox *e)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
}

// Empties the box and types the text key by key.
void typeInto(EditBox *e, const char *text)
{
    clearBox(e);
    QTest::keyClicks(e, QString::fromLatin1(text));
}

} // namespace

class TstMapPlot : public QObject {
    Q_OBJECT
    support::Windows w;
    TMainForm *m = nullptr;

    Color px(int x, int y) const { return support::pixel(m->ui.Mapping, x, y); }
    void markUnredrawn() { m->ui.Label8->setText(kNotRedrawn); }
    bool redrawn() const { return m->ui.Label8->text() != kNotRedrawn; }
    // x = 0.5 is the top of the parabola: the curve's row there for a given A
    // in the window y from -1 to 2.
    bool curveAtTop(int row) const { return px(165, row) == kBlue; }

private slots:
    void init()
    {
        support::recordReports();
        support::reports().clear();
        w.create();
        m = w.main;
        QCOMPARE(m->ui.Mapping->size(), QSize(440, 333));
        // The default window of the plot, y from -1 to 2, and no cobweb over it.
        m->ui.RunFromPointRadio->click();
        m->ui.EditMaxY->setText(QStringLiteral("2"));
        QCOMPARE(m->MaxY, 2.0);
        QVERIFY(!m->AutoLamerey);
    }
    void cleanup()
    {
        QVERIFY2(support::reports().isEmpty(), qPrintable(support::reports().join('\n')));
        w.destroy();
        m = nullptr;
    }

    void picture_data();
    void picture();
    void aboveFour();
    void frozenOnDiagonal();
    void keepOldCurves();
    void timing();
    void captions_data();
    void captions();

    void typedA();
    void typedUpperBelowLower();
    void corrections_data();
    void corrections();
    void badText_data();
    void badText();
    void startPointAlone();
    void autoRedrawSwitch();
    void redrawButton();
    void repaint();
};

// ---- The picture ----

void TstMapPlot::picture_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<Color>("colour");

    QTest::newRow("frame top left") << 0 << 0 << kBlack;
    QTest::newRow("frame right") << 439 << 100 << kBlack;
    QTest::newRow("frame bottom") << 300 << 332 << kBlack;
    QTest::newRow("ground") << 300 << 50 << kWhite;
    // The x axis lies one row above y = 0 (row 222).
    QTest::newRow("x axis at the left edge") << 0 << 221 << kAxisGreen;
    QTest::newRow("x axis") << 300 << 221 << kAxisGreen;
    QTest::newRow("not the row of y = 0") << 300 << 222 << kWhite;
    QTest::newRow("not the row above") << 300 << 220 << kWhite;
    QTest::newRow("x axis at the right edge") << 439 << 221 << kAxisGreen;
    // The arrow's strokes end at (425, 224) and (425, 218); the second end is
    // the last point drawn to, and a line never draws its end point.
    QTest::newRow("x arrow, lower barb end") << 425 << 224 << kAxisGreen;
    QTest::newRow("x arrow, upper barb end") << 425 << 218 << kWhite;
    QTest::newRow("x arrow, upper barb") << 426 << 218 << kAxisGreen;
    QTest::newRow("y axis at the top edge") << 110 << 0 << kAxisGreen;
    QTest::newRow("y axis") << 110 << 100 << kAxisGreen;
    QTest::newRow("left of the y axis") << 109 << 100 << kWhite;
    QTest::newRow("right of the y axis") << 111 << 100 << kWhite;
    QTest::newRow("y axis at the bottom edge") << 110 << 332 << kAxisGreen;
    QTest::newRow("y arrow, right barb end") << 113 << 15 << kAxisGreen;
    QTest::newRow("y arrow, left barb end") << 107 << 15 << kWhite;
    QTest::newRow("y arrow, left barb") << 107 << 14 << kAxisGreen;
    QTest::newRow("diagonal at (1, 1)") << 220 << 111 << kBlack;
    QTest::newRow("diagonal at x = -0,6") << 44 << 289 << kBlack;
    // The curve of A = 3.5: the top at x = 0.5 is 0.875, row 124.875.
    QTest::newRow("curve top") << 165 << 125 << kBlue;
    QTest::newRow("above the curve top") << 165 << 124 << kWhite;
    QTest::newRow("below the curve top") << 165 << 126 << kWhite;
    QTest::newRow("curve at x = 0.2") << 132 << 160 << kBlue;
    QTest::newRow("curve at x = 0.8") << 198 << 160 << kBlue;
    QTest::newRow("curve at x = 0 over both axes") << 110 << 222 << kBlue;
    QTest::newRow("curve at x = 1") << 220 << 222 << kBlue;
}

void TstMapPlot::picture()
{
    QFETCH(int, x);
    QFETCH(int, y);
    m->ui.ReDrawBut->click();
    QTEST(px(x, y), "colour");
}

void TstMapPlot::aboveFour()
{
    typeInto(m->ui.ParamA, "4,5");
    QCOMPARE(m->A, 4.5);
    // Every column maps to 0: the line on row 222, one below the axis (which
    // the diagonal crosses near the y axis).
    for (int c = 0; c < 440; ++c) {
        QCOMPARE(px(c, 222), kBlue);
        if (c > 0 && c < 439 && std::abs(c - 110) > 2)
            QCOMPARE(px(c, 221), kAxisGreen);
        QVERIFY(px(c, 223) != kBlue);
    }
}

void TstMapPlot::frozenOnDiagonal()
{
    // Beyond x = 1000 the map returns x itself: the graph is the diagonal.
    m->AutoRedraw = false;
    m->ui.EditMinX->setText(QStringLiteral("990"));
    m->ui.EditMaxX->setText(QStringLiteral("1010"));
    m->ui.EditMinY->setText(QStringLiteral("990"));
    m->ui.EditMaxY->setText(QStringLiteral("1010"));
    m->ui.ParamA->setText(QStringLiteral("4,5"));
    m->ui.ReDrawBut->click();
    QCOMPARE(m->MinX, 990.0);
    for (int c = 221; c < 439; ++c) {
        QVERIFY(m->WorldX(c) > 1000);
        QCOMPARE(px(c, m->ScreenY(m->WorldX(c))), kBlue);
        for (int r = 1; r < 332; ++r)
            QVERIFY2(px(c, r) != kBlack, qPrintable(QStringLiteral("black left at %1, %2").arg(c).arg(r)));
    }
    // Up to x = 1000 the graph is at 0, far below this window.
    for (int r = 1; r < 332; ++r)
        QVERIFY(px(100, r) != kBlue);
}

void TstMapPlot::keepOldCurves()
{
    m->ui.ClearOldBox->click();
    QVERIFY(!m->ui.ClearOldBox->isChecked());
    // A stray pixel where the axis was: without clearing the axes are not redrawn.
    m->ui.Mapping->canvas().setPixel(300, 221, kRed);
    typeInto(m->ui.ParamA, "3");
    typeInto(m->ui.ParamA, "2,5");
    QVERIFY(curveAtTop(125)); // 3,5 from before
    QVERIFY(curveAtTop(139)); // 3
    QVERIFY(curveAtTop(153)); // 2,5
    QCOMPARE(px(300, 221), kRed);

    // With clearing on again, the next redraw shows one curve on fresh axes.
    m->ui.ClearOldBox->click();
    typeInto(m->ui.ParamA, "3");
    QVERIFY(curveAtTop(139));
    QVERIFY(!curveAtTop(125));
    QVERIFY(!curveAtTop(153));
    QCOMPARE(px(300, 221), kAxisGreen);
}

void TstMapPlot::timing()
{
    // The plain plot redraws well within half a hundredth of a second.
    markUnredrawn();
    m->ui.ReDrawBut->click();
    QCOMPARE(m->ui.Label8->text(), QStringLiteral("Всё вместе 0 сотых сек."));
}

void TstMapPlot::captions_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("caption");

    // "xаос" starts with a Latin x, "цикл периодa " ends with a Latin a and a blank.
    const QString cycle =
        QString::fromUtf16(u"\u0446\u0438\u043A\u043B \u043F\u0435\u0440\u0438\u043E\u0434\u0061\u0020");
    QTest::newRow("chaos") << 4.0 << 0.3 << 0 << QString::fromUtf16(u"\u0078\u0430\u043E\u0441");
    QTest::newRow("period 1") << 3.5 << 0.0 << 1 << cycle + "1";
    QTest::newRow("period 4") << 3.5 << 0.3 << 4 << cycle + "4";
    QTest::newRow("period 70") << 3.7025408 << 0.3 << 70 << cycle + "70";
}

void TstMapPlot::captions()
{
    QFETCH(double, a);
    QFETCH(double, x);
    m->A = a;
    m->ClassifyOrbit(x);
    QTEST(int(m->Period), "period");
    QTEST(m->ui.ModeLabel->text(), "caption");
}

// ---- Reading the edit boxes and the triggers ----

void TstMapPlot::typedA()
{
    EditBox *e = m->ui.ParamA;
    // Emptying the box reads and draws nothing.
    m->A = 99;
    markUnredrawn();
    clearBox(e);
    QCOMPARE(e->text(), QString());
    QCOMPARE(m->A, 99.0);
    QVERIFY(!redrawn());

    // Every keystroke that leaves a number reads and redraws: "3", "3," (3) and "3,7".
    const struct {
        const char *key;
        double a;
        int top;
    } steps[] = {{"3", 3.0, 139}, {",", 3.0, 139}, {"7", 3.7, 119}};
    for (const auto &s : steps) {
        m->A = 99;
        markUnredrawn();
        QTest::keyClicks(e, QString::fromLatin1(s.key));
        QCOMPARE(m->A, s.a);
        QVERIFY2(redrawn(), s.key);
        QVERIFY2(curveAtTop(s.top), s.key);
    }
    QCOMPARE(e->text(), QStringLiteral("3,7"));

    // Emptying the last box reads none of the boxes before it either.
    m->A = m->X0 = m->MinX = m->MaxX = m->MinY = 99;
    markUnredrawn();
    clearBox(m->ui.EditMaxY);
    for (double f : {m->A, m->X0, m->MinX, m->MaxX, m->MinY})
        QCOMPARE(f, 99.0);
    QVERIFY(!redrawn());
}

void TstMapPlot::typedUpperBelowLower()
{
    EditBox *e = m->ui.EditMaxX;
    clearBox(e);
    QCOMPARE(m->MaxX, 3.0);

    // A lone minus sign fails silently: A, X0 and MinX are read again, no drawing.
    m->A = m->X0 = m->MinX = 99;
    markUnredrawn();
    QTest::keyClicks(e, QStringLiteral("-"));
    QCOMPARE(e->text(), QStringLiteral("-"));
    QCOMPARE(m->A, 3.5);
    QCOMPARE(m->X0, 0.0);
    QCOMPARE(m->MinX, -1.0);
    QCOMPARE(m->MaxX, 3.0);
    QVERIFY(!redrawn());

    // -2 is below MinX = -1: the upper bound becomes -1 + 1 and the plot is drawn.
    QTest::keyClicks(e, QStringLiteral("2"));
    QCOMPARE(e->text(), QStringLiteral("0"));
    QCOMPARE(m->MaxX, 0.0);
    QVERIFY(redrawn());
    // The y axis at x = 0 is now the right edge, column 440, off the box.
    QCOMPARE(m->ScreenX(0), 440);
}

void TstMapPlot::corrections_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("corrected");

    QTest::newRow("equal bounds") << false << "3" << "3" << true << "4";
    QTest::newRow("2,5 over 2") << true << "2,5" << "2" << true << "3,5";
    QTest::newRow("-0,5 over -1") << false << "-0,5" << "-1" << true << "0,5";
    QTest::newRow("in order") << true << "-1" << "2" << true << "2";
    QTest::newRow("just below 10^15") << false << "999999999999999" << "0" << true << "1E15";
    // From 10^15 on, the text of lower + 1 reads back as lower itself; the
    // bound is raised by ten units of the fifteenth digit instead.
    QTest::newRow("10^15") << false << "1E15" << "1E15" << true << "1,0000000000001E15";
    QTest::newRow("10^20") << true << "1E20" << "-5" << true << "1,0000000000001E20";
    QTest::newRow("-10^20") << false << "-1E20" << "-1E20" << true << "-9,999999999999E19";
    // Nothing above the largest double can be written: the reading fails.
    QTest::newRow("largest double") << true << "1,7976931348623157E308" << "1,7976931348623157E308" << false
                                    << "1,7976931348623157E308";
}

void TstMapPlot::corrections()
{
    QFETCH(bool, vertical);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, corrected);
    EditBox *lo = vertical ? m->ui.EditMinY : m->ui.EditMinX;
    EditBox *hi = vertical ? m->ui.EditMaxY : m->ui.EditMaxX;
    // Written with automatic redraw off, so that only the call below reads them.
    m->AutoRedraw = false;
    lo->setText(lower);
    hi->setText(upper);
    m->AutoRedraw = true;

    markUnredrawn();
    QTEST(m->ReadParams(), "ok");
    QCOMPARE(hi->text(), corrected);
    QCOMPARE(lo->text(), lower);
    const double low = vertical ? m->MinY : m->MinX;
    const double high = vertical ? m->MaxY : m->MaxX;
    QCOMPARE(low, numtext::toReal(lower.toStdString()));
    QCOMPARE(high, numtext::toReal(corrected.toStdString()));
    // A correction writes the box, and its change handling reads and redraws.
    QCOMPARE(redrawn(), upper != corrected);
    // Whatever the fields now hold, a redraw converts nothing undefined.
    m->ui.ReDrawBut->click();
}

void TstMapPlot::badText_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("A, lone minus") << 0 << "-";
    QTest::newRow("X0 empty") << 1 << "";
    QTest::newRow("MinX, minus after digits") << 2 << "1-";
    QTest::newRow("MaxX beyond a double") << 3 << "1E400";
    QTest::newRow("MinY, lone minus") << 4 << "-";
    QTest::newRow("MaxY, two commas") << 5 << "1,2,3";
}

void TstMapPlot::badText()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    EditBox *const edits[] = {m->ui.ParamA,   m->ui.EditX0,   m->ui.EditMinX,
                              m->ui.EditMaxX, m->ui.EditMinY, m->ui.EditMaxY};
    double *const fields[] = {&m->A, &m->X0, &m->MinX, &m->MaxX, &m->MinY, &m->MaxY};
    const double fromTexts[] = {3.5, 0, -1, 3, -1, 2};

    m->AutoRedraw = false;
    edits[box]->setText(text);
    m->AutoRedraw = true;
    for (double *f : fields)
        *f = 77;

    QVERIFY(!m->ReadParams());
    // Fields before the failing box take their texts, it and all after keep theirs.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(*fields[i], i < box ? fromTexts[i] : 77.0);
    QCOMPARE(edits[box]->text(), text);
}

void TstMapPlot::startPointAlone()
{
    // X0 has no change handling: typing draws nothing and sets no field.
    markUnredrawn();
    typeInto(m->ui.EditX0, "0,3");
    QVERIFY(!redrawn());
    QCOMPARE(m->X0, 0.0);
    // The next reading, here from a keystroke in A, takes the new start point.
    typeInto(m->ui.ParamA, "3");
    QCOMPARE(m->X0, 0.3);
}

void TstMapPlot::autoRedrawSwitch()
{
    // Switching it off does nothing more.
    markUnredrawn();
    m->ui.AutoReDrawChck->click();
    QVERIFY(!m->AutoRedraw);
    QVERIFY(!redrawn());

    // Typing reads and draws nothing.
    markUnredrawn();
    typeInto(m->ui.ParamA, "3");
    typeInto(m->ui.EditMinX, "0");
    QCOMPARE(m->A, 3.5);
    QCOMPARE(m->MinX, -1.0);
    QVERIFY(!redrawn());

    // The redraw button reads and draws.
    m->ui.ReDrawBut->click();
    QCOMPARE(m->A, 3.0);
    QCOMPARE(m->MinX, 0.0);
    QVERIFY(redrawn());

    // Switching it on with valid texts reads and redraws at once...
    m->ui.ParamA->setText(QStringLiteral("3,7"));
    m->ui.EditMinX->setText(QStringLiteral("-1"));
    QCOMPARE(m->A, 3.0);
    markUnredrawn();
    m->ui.AutoReDrawChck->click();
    QVERIFY(m->AutoRedraw);
    QCOMPARE(m->A, 3.7);
    QCOMPARE(m->MinX, -1.0);
    QVERIFY(redrawn());
    QVERIFY(curveAtTop(119));

    // ...and with a bad text it reads up to it and draws nothing.
    m->ui.AutoReDrawChck->click();
    m->ui.EditMinY->setText(QStringLiteral("-"));
    m->ui.ParamA->setText(QStringLiteral("3"));
    markUnredrawn();
    m->ui.AutoReDrawChck->click();
    QCOMPARE(m->A, 3.0);
    QVERIFY(!redrawn());
}

void TstMapPlot::redrawButton()
{
    // Without "Стирать старое" the button still draws on a cleared box.
    m->ui.ClearOldBox->click();
    m->ui.Mapping->canvas().setPixel(300, 50, kRed);
    m->ui.ReDrawBut->click();
    QCOMPARE(px(300, 50), kWhite);
    QCOMPARE(px(300, 221), kAxisGreen);

    // A failed reading still draws, from the fields as they then are: A = 3
    // was read before the bad MinY.
    m->ui.ParamA->setText(QStringLiteral("3"));
    m->ui.EditMinY->setText(QStringLiteral("-"));
    m->ui.Mapping->canvas().setPixel(300, 50, kRed);
    markUnredrawn();
    m->ui.ReDrawBut->click();
    QVERIFY(redrawn());
    QCOMPARE(px(300, 50), kWhite);
    QCOMPARE(m->A, 3.0);
    QVERIFY(curveAtTop(139));
}

void TstMapPlot::repaint()
{
    m->show();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    support::settle();
    QCOMPARE(m->ui.Mapping->size(), QSize(440, 333));
    PaintBox *box = m->ui.Mapping;
    auto repaintNow = [box] {
        box->requestRepaint();
        box->flushRepaint();
    };

    // With automatic redraw on, a repaint reads the boxes.
    m->AutoRedraw = false;
    m->ui.ParamA->setText(QStringLiteral("3"));
    m->AutoRedraw = true;
    QCOMPARE(m->A, 3.5);
    markUnredrawn();
    repaintNow();
    QCOMPARE(m->A, 3.0);
    QVERIFY(curveAtTop(139));
    QVERIFY(!curveAtTop(125));

    // With it off, a repaint draws from the fields without reading.
    m->ui.AutoReDrawChck->click();
    m->ui.ParamA->setText(QStringLiteral("2,5"));
    box->canvas().setPixel(300, 50, kRed);
    markUnredrawn();
    repaintNow();
    QCOMPARE(m->A, 3.0);
    QVERIFY(redrawn());
    QCOMPARE(px(300, 50), kWhite);
    QVERIFY(curveAtTop(139));

    // An empty box fails the reading silently; the repaint still reads the
    // boxes before it (the change handling called for EditMinX does not, its
    // box being empty) and draws.
    m->ui.EditMinX->setText(QString());
    m->ui.ParamA->setText(QStringLiteral("3,7"));
    m->ui.AutoReDrawChck->setChecked(true);
    m->AutoRedraw = true;
    QCOMPARE(m->A, 3.0);
    markUnredrawn();
    repaintNow();
    QCOMPARE(m->A, 3.7);
    QVERIFY(redrawn());
    QVERIFY(curveAtTop(119));
}

QTEST_MAIN(TstMapPlot)
#include "tst_mapplot.moc"
