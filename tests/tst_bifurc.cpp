// The bifurcation window: its controls, the sweep's pictures on a 497 x 424
// box, the hand-over of A to the main window, and the handling of bad texts.
#include "support.h"

#include "plot/diagram.h"
#include "widgets/editbox.h"
#include "widgets/spinbutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

using namespace support::colors;
constexpr Color kMarker = 0x00FFFFFF;

// The design size of the box, and the rows of x = 1, 0.5 and 0 in it for the
// main window's vertical range -1 .. 2.0273.
constexpr int kW = 497, kH = 424;
constexpr int kRowOne = 144, kRowHalf = 214, kRowZero = 284;

QString caption(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return {};
}

using support::sendMouse;

// Groups of adjacent rows: the distinct points a column shows.
int clusters(const QList<int> &rows)
{
    int n = 0;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] > rows[i - 1] + 1)
            ++n;
    return n;
}

} // namespace

class TstBifurc : public QObject {
    Q_OBJECT
    support::Windows w;

    TBifurcForm *b() { return w.bifurc; }
    Ui::TBifurcForm &ui() { return w.bifurc->ui; }
    PaintBox *box() { return w.bifurc->ui.BifurcD; }

    // Opens the window as the user does, then gives it its design size.
    bool open()
    {
        w.main->ui.BifButton->click();
        b()->showNormal();
        b()->resize(632, 426);
        support::settle();
        return b()->isVisible() && box()->width() == kW && box()->height() == kH && !box()->repaintPending();
    }
    void close()
    {
        b()->close();
        support::settle();
    }
    void build() { ui().Button1->click(); }
    void repaint()
    {
        box()->requestRepaint();
        box()->flushRepaint();
    }
    void setMode(const QString &mode)
    {
        if (mode == QLatin1String("fresh")) {
            ui().WithOutNaslRadio->click();
            return;
        }
        ui().WithNaslRadio->click();
        (mode == QLatin1String("rtl") ? ui().RadioButton4 : ui().RadioButton3)->click();
    }
    void setRange(const char *min, const char *max)
    {
        ui().MinParEdit->setText(QString::fromUtf8(min));
        ui().MaxParEdit->setText(QString::fromUtf8(max));
    }

    // A pixel no sweep of the default vertical range can reach (x = 2.0273).
    void putMarker() { box()->canvas().setPixel(0, 0, kMarker); }
    bool markerKept() { return box()->canvas().pixel(0, 0) == kMarker; }

    QList<int> rowsOf(int column, Color c)
    {
        QList<int> rows;
        const Canvas &cv = box()->canvas();
        for (int y = 0; y < cv.height(); ++y)
            if (cv.pixel(column, y) == c)
                rows << y;
        return rows;
    }
    int count(Color c)
    {
        int n = 0;
        const Canvas &cv = box()->canvas();
        for (int y = 0; y < cv.height(); ++y)
            for (int x = 0; x < cv.width(); ++x)
                n += cv.pixel(x, y) == c;
        return n;
    }
    bool allBlack() { return count(kBlack) == kW * kH; }

private slots:
    void initTestCase()
    {
        // The headless platform cannot raise a window; opening asks it to.
        static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &msg) {
            if (!msg.contains(QLatin1String("does not support raise()")))
                previous(type, context, msg);
        });
        support::recordReports();
        w.create();
        w.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.main));
        support::settle();
    }
    void cleanupTestCase() { w.destroy(); }

    // Each test starts from the settings of a fresh start with the window closed.
    void init()
    {
        if (b()->isVisible())
            close();
        b()->MinPar = b()->MaxPar = 0;
        ui().KvoEdit->setText("50");
        ui().NUstEdit->setText("500");
        ui().PropuskEdit->setText("100");
        ui().EveryPropEdit->setText("70");
        ui().WithNaslRadio->click();
        ui().RadioButton3->click();
        support::reports().clear();
    }

    // ---- The window's controls, as created ----

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char *name, const char *parent, QRect r, const char *text, bool enabled = true) {
            QTest::newRow(name) << name << parent << r << QString::fromUtf8(text) << enabled;
        };
        row("Panel1", "TBifurcForm", {499, 0, 133, 426}, "");
        row("Panel2", "TBifurcForm", {0, 0, 499, 426}, "");
        row("BifurcD", "Panel2", {1, 1, 497, 424}, "");
        row("WithNaslRadio", "Panel1", {10, 6, 113, 17}, "С наследованием");
        row("GroupBox1", "Panel1", {6, 8, 121, 153}, "");
        row("RadioButton3", "GroupBox1", {8, 20, 97, 17}, "Слева направо");
        row("RadioButton4", "GroupBox1", {8, 36, 97, 17}, "Справо налево");
        row("Label1", "GroupBox1", {8, 56, 97, 13}, "Пропускать шагов:");
        row("NUstEdit", "GroupBox1", {8, 72, 81, 21}, "500");
        row("SpinButton1", "GroupBox1", {91, 72, 15, 20}, "");
        row("Label2", "GroupBox1", {8, 96, 91, 26}, "Пропускать на каждой итерации:");
        row("PropuskEdit", "GroupBox1", {8, 124, 81, 21}, "100");
        row("SpinButton2", "GroupBox1", {91, 124, 15, 20}, "");
        row("WithOutNaslRadio", "Panel1", {10, 166, 113, 17}, "Без наследования");
        row("GroupBox2", "Panel1", {6, 168, 121, 81}, "");
        row("Label4", "GroupBox2", {8, 20, 91, 26}, "Пропускать на каждой итерации:", false);
        row("EveryPropEdit", "GroupBox2", {8, 52, 81, 21}, "70", false);
        row("SpinButton3", "GroupBox2", {91, 52, 15, 20}, "", false);
        row("Label5", "Panel1", {16, 254, 96, 13}, "Отображать точек:");
        row("KvoEdit", "Panel1", {16, 268, 81, 21}, "50");
        row("SpinButton4", "Panel1", {99, 268, 15, 20}, "");
        row("Bevel1", "Panel1", {8, 296, 121, 4}, "");
        row("Label6", "Panel1", {8, 304, 116, 13}, "Изменение параметра");
        row("MinParEdit", "Panel1", {8, 320, 41, 21}, "2");
        row("Label13", "Panel1", {55, 322, 29, 16}, "≤   ≤");
        row("ALabel", "Panel1", {64, 320, 11, 16}, "A");
        row("MaxParEdit", "Panel1", {88, 320, 41, 21}, "3");
        row("Button1", "Panel1", {29, 360, 75, 25}, "Построить");
        row("Clear", "Panel1", {29, 392, 75, 25}, "Очистить");
        // Sizes itself to its text: only its place is fixed.
        row("CoordsLabel", "Panel1", {59, 344, -1, -1}, "0,0");
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        auto *c = b()->findChild<QWidget *>(name);
        QVERIFY(c);
        QCOMPARE(c->parentWidget()->objectName(), parent);
        if (place.width() < 0)
            QCOMPARE(c->pos(), place.topLeft());
        else
            QCOMPARE(c->geometry(), place);
        QCOMPARE(caption(c), text);
        QCOMPARE(c->isEnabled(), enabled);
    }

    void windowSettings()
    {
        QCOMPARE(b()->windowTitle(), QStringLiteral("Бифуркационная диаграмма"));
        QCOMPARE(b()->font().pixelSize(), 11);
        QVERIFY(!b()->isVisible());
        QVERIFY(ui().WithNaslRadio->isChecked());
        QVERIFY(!ui().WithOutNaslRadio->isChecked());
        QVERIFY(ui().RadioButton3->isChecked());
        QVERIFY(!ui().RadioButton4->isChecked());
        QVERIFY(ui().Label2->wordWrap());
        QVERIFY(ui().Label4->wordWrap());
        // Two less-than-or-equal signs three blanks apart.
        QCOMPARE(ui().Label13->text(), QString(QChar(0x2264)) + "   " + QChar(0x2264));
        for (QLabel *l : {ui().Label13, ui().ALabel}) {
            QVERIFY(l->font().bold());
            QCOMPARE(l->font().pixelSize(), 13);
        }
        const std::pair<SpinButton *, EditBox *> links[] = {{ui().SpinButton1, ui().NUstEdit},
                                                            {ui().SpinButton2, ui().PropuskEdit},
                                                            {ui().SpinButton3, ui().EveryPropEdit},
                                                            {ui().SpinButton4, ui().KvoEdit}};
        for (auto [spin, edit] : links)
            QCOMPARE(spin->focusControl(), edit);
    }

    // ---- Opening ----

    void firstOpening()
    {
        QVERIFY(open());
        QVERIFY(b()->isVisible());
        QCOMPARE(ui().MinParEdit->text(), QStringLiteral("2,000"));
        QCOMPARE(ui().MaxParEdit->text(), QStringLiteral("4,200"));
        QCOMPARE(b()->StartX, 0.3);
        QCOMPARE(b()->DiagMinY, -1.0);
        QCOMPARE(b()->DiagMaxY, 2.0273);
        QVERIFY(!b()->LastRightToLeft);
        QVERIFY(count(kYellow) > 0);
        // FormShow brought the "A" above the opaque signs' label.
        const QObjectList &z = ui().Panel1->children();
        QVERIFY(z.indexOf(ui().ALabel) > z.indexOf(ui().Label13));
        QVERIFY(support::reports().isEmpty());
    }

    void reopening_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("built");
        QTest::addColumn<QString>("shownMin");
        QTest::addColumn<QString>("shownMax");
        QTest::newRow("both 0: the default range again") << "0" << "0" << true << "2,000" << "4,200";
        QTest::newRow("one 0 stays") << "0" << "3,5" << true << "0,000" << "3,500";
        QTest::newRow("built range, 3 decimals") << "2,5" << "3,75" << true << "2,500" << "3,750";
        QTest::newRow("rounded to 3 decimals") << "3,14159" << "4" << true << "3,142" << "4,000";
        QTest::newRow("typed, not built") << "3" << "4" << false << "2,000" << "4,200";
    }
    void reopening()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, built);
        QFETCH(QString, shownMin);
        QFETCH(QString, shownMax);
        QVERIFY(open());
        ui().MinParEdit->setText(min);
        ui().MaxParEdit->setText(max);
        if (built)
            build();
        close();
        QVERIFY(open());
        QCOMPARE(ui().MinParEdit->text(), shownMin);
        QCOMPARE(ui().MaxParEdit->text(), shownMax);
        QVERIFY(support::reports().isEmpty());
    }

    // Opened maximized, closed by its close box and opened again, any number
    // of times: the geometry to restore to stays the design one. (What the
    // window manager makes of it is checked end to end, under openbox: the
    // headless platform restores no window that was first shown maximized.)
    void restoredGeometry()
    {
        const QRect normal = b()->normalGeometry();
        QCOMPARE(normal.size(), QSize(632, 426));
        b()->setWindowState(Qt::WindowMaximized); // as created
        for (int opening = 1; opening <= 3; ++opening) {
            w.main->ui.BifButton->click();
            support::settle();
            QVERIFY(b()->isVisible());
            QVERIFY2(b()->isMaximized(), qPrintable(QString("opening %1").arg(opening)));
            QCOMPARE(b()->normalGeometry(), normal);
            close();
        }
        // The other tests open the window in its normal state.
        b()->setWindowState(Qt::WindowNoState);
    }

    // A sweep that fails while the main window is active (the diagram window
    // being restored or raised has not become active yet) reports over the
    // diagram window, which is in front once the box is answered.
    void errorBoxOverItsWindow()
    {
        QVERIFY(open());
        ui().KvoEdit->setText("5x");
        w.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.main));
        errors::setHook(nullptr);
        QPointer<QWidget> parent;
        QString text;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                parent = mb->parentWidget();
                text = mb->text();
                mb->done(QMessageBox::Ok);
            }
        });
        answer.start(10);
        repaint();
        answer.stop();
        support::recordReports();
        QCOMPARE(text, QStringLiteral("'5x' is not a valid integer value."));
        QCOMPARE(parent.data(), static_cast<QWidget *>(b()));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(b()));
        ui().KvoEdit->setText("50");
    }

    // ---- The pictures ----

    void defaultDiagram()
    {
        QVERIFY(open());
        // The picture of the opening itself, left to right with carry-over.
        QCOMPARE(count(kBlack) + count(kYellow), kW * kH);

        // A = 2: the orbit sits on the fixed point 0.5, near half the height.
        QCOMPARE(rowsOf(0, kYellow), QList<int>{kRowHalf});

        const double step = 2.2 / kW;
        for (int c = 0; c < kW; ++c) {
            const double a = 2 + c * step;
            const QList<int> rows = rowsOf(c, kYellow);
            // Every point lies in [0, 1]: between a third and two thirds of the height.
            for (int r : rows)
                QVERIFY2(r >= kRowOne && r <= kRowZero, qPrintable(QString("column %1 row %2").arg(c).arg(r)));
            if (a < 2.9) {
                // The fixed point 1 - 1/A.
                const double x = 1 - 1 / a;
                const int expected = int(std::lround(kH * (2.0273 - x) / 3.0273));
                QVERIFY2(!rows.isEmpty() && rows.first() >= expected - 1 && rows.last() <= expected + 1,
                         qPrintable(QString("column %1").arg(c)));
            }
            // Up to A = 4 every column shows the attractor; soon after, the
            // orbit has left [0, 1] and the columns stay black.
            if (a < 4.0)
                QVERIFY2(!rows.isEmpty(), qPrintable(QString("column %1").arg(c)));
            if (a > 4.02)
                QVERIFY2(rows.isEmpty(), qPrintable(QString("column %1").arg(c)));
        }

        // The period-doubling cascade.
        auto column = [&](double a) { return int(std::lround((a - 2) / step)); };
        QCOMPARE(clusters(rowsOf(column(2.5), kYellow)), 1);
        QCOMPARE(clusters(rowsOf(column(3.2), kYellow)), 2);
        QCOMPARE(clusters(rowsOf(column(3.5), kYellow)), 4);
        QVERIFY(clusters(rowsOf(column(3.9), kYellow)) > 10);
    }

    void rightToLeftDefaultRange()
    {
        QVERIFY(open());
        const int yellow = count(kYellow);
        setMode("rtl");
        // The first column drawn has A = 4.2: the orbit leaves [0, 1] at once.
        // Drawn over the picture of the opening, which stays.
        build();
        QCOMPARE(count(kGreen), 0);
        QCOMPARE(count(kYellow), yellow);
        QVERIFY(b()->LastRightToLeft);
        // The second sweep in that direction clears first and draws nothing.
        build();
        QVERIFY(allBlack());
    }

    void overlay()
    {
        QVERIFY(open());
        setRange("2", "4");
        build();
        const int yellow = count(kYellow);
        QVERIFY(yellow > 0);
        QCOMPARE(count(kGreen), 0);
        setMode("rtl");
        build();
        QVERIFY(count(kGreen) > 0);
        // Both pictures: green covers part of the yellow one only.
        QVERIFY(count(kYellow) > 0);
        QVERIFY(count(kYellow) < yellow);
        // A repaint is another right-to-left sweep: it clears first.
        repaint();
        QVERIFY(count(kGreen) > 0);
        QCOMPARE(count(kYellow), 0);
        QCOMPARE(count(kBlack) + count(kGreen), kW * kH);
    }

    void clearingRule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<Color>("color");
        QTest::newRow("ltr, ltr") << "ltr" << "ltr" << true << kYellow;
        QTest::newRow("rtl, rtl") << "rtl" << "rtl" << true << kGreen;
        QTest::newRow("ltr, rtl") << "ltr" << "rtl" << false << kGreen;
        QTest::newRow("rtl, ltr") << "rtl" << "ltr" << false << kYellow;
        QTest::newRow("fresh, fresh") << "fresh" << "fresh" << true << kYellow;
        QTest::newRow("rtl, fresh") << "rtl" << "fresh" << true << kYellow;
        QTest::newRow("fresh, rtl") << "fresh" << "rtl" << false << kGreen;
        QTest::newRow("fresh, ltr") << "fresh" << "ltr" << true << kYellow;
    }
    void clearingRule()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, cleared);
        QFETCH(Color, color);
        QVERIFY(open());
        setRange("2", "4");
        setMode(first);
        build();
        putMarker();
        setMode(second);
        build();
        QCOMPARE(!markerKept(), cleared);
        QVERIFY(count(color) > 0);
        QCOMPARE(b()->LastRightToLeft, second == QLatin1String("rtl"));
    }

    // Without carry-over the direction buttons play no part.
    void freshIsYellowEitherWay()
    {
        QVERIFY(open());
        setRange("2", "4");
        setMode("rtl");
        build();
        setMode("fresh");
        QVERIFY(ui().RadioButton4->isChecked());
        putMarker();
        build();
        QVERIFY(!markerKept());
        QVERIFY(count(kYellow) > 0);
        QCOMPARE(count(kGreen), 0);
    }

    // One point per column, no skipping: the orbit's first steps show where
    // each sweep starts, which A it uses and whether it carries its point over.
    void orbitStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("nust");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        // x = 0.3 on row 242; at A = 2 it maps to 0.42 (row 225), then at the
        // second column's A to 0.488 (row 216).
        QTest::newRow("ltr: start point") << "ltr" << "0" << 0 << 242;
        QTest::newRow("ltr: carried over") << "ltr" << "0" << 1 << 225;
        QTest::newRow("ltr: at the next A") << "ltr" << "0" << 2 << 216;
        // Right to left from A = 4: 0.3 maps to 0.84 (row 166), then 0.537 (row 209).
        QTest::newRow("rtl: start point") << "rtl" << "0" << kW - 1 << 242;
        QTest::newRow("rtl: carried over") << "rtl" << "0" << kW - 2 << 166;
        QTest::newRow("rtl: at the next A") << "rtl" << "0" << kW - 3 << 209;
        // The transient runs at the range's lower end in both directions.
        QTest::newRow("rtl: transient at A = 2") << "rtl" << "1" << kW - 1 << 225;
        // Without carry-over every column starts afresh from 0.3.
        QTest::newRow("fresh: first column") << "fresh" << "0" << 0 << 242;
        QTest::newRow("fresh: second column") << "fresh" << "0" << 1 << 242;
        QTest::newRow("fresh: last column") << "fresh" << "0" << kW - 1 << 242;
    }
    void orbitStart()
    {
        QFETCH(QString, mode);
        QFETCH(QString, nust);
        QFETCH(int, column);
        QFETCH(int, row);
        QVERIFY(open());
        setRange("2", "4");
        ui().NUstEdit->setText(nust);
        ui().PropuskEdit->setText("0");
        ui().EveryPropEdit->setText("0");
        ui().KvoEdit->setText("1");
        setMode(mode);
        // A sweep of the same direction as the last one, so that it clears.
        build();
        build();
        QCOMPARE(rowsOf(column, mode == QLatin1String("rtl") ? kGreen : kYellow), QList<int>{row});
    }

    // The vertical range is the main window's at the time of opening.
    void verticalRangeTakenAtOpening()
    {
        QVERIFY(open());
        QCOMPARE(rowsOf(0, kYellow), QList<int>{kRowHalf});
        ui().MinParEdit->setText("2");
        w.main->ui.EditMinY->setText("-2");
        QCOMPARE(w.main->MinY, -2.0);
        repaint();
        QCOMPARE(rowsOf(0, kYellow), QList<int>{kRowHalf});
        // Pressed again while open: no showing, the edits stay as typed, and
        // the next sweep uses the new range (x = 0.5 on row 161).
        w.main->ui.BifButton->click();
        support::settle();
        QCOMPARE(ui().MinParEdit->text(), QStringLiteral("2"));
        repaint();
        QCOMPARE(rowsOf(0, kYellow), QList<int>{161});
        w.main->ui.EditMinY->setText("-1");
        QCOMPARE(w.main->MinY, -1.0);
    }

    void counts_data()
    {
        QTest::addColumn<QString>("kvo");
        QTest::addColumn<QString>("mode");
        // Empty: nothing is drawn. Otherwise the picture of that count.
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("0") << "0" << "ltr" << "";
        QTest::newRow("-5") << "-5" << "ltr" << "";
        QTest::newRow("0 without carry-over") << "0" << "fresh" << "";
        QTest::newRow("65536 keeps 16 bits: 0") << "65536" << "ltr" << "";
        QTest::newRow("65537 keeps 16 bits: 1") << "65537" << "ltr" << "1";
        QTest::newRow("-65535 keeps 16 bits: 1") << "-65535" << "fresh" << "1";
    }
    void counts()
    {
        QFETCH(QString, kvo);
        QFETCH(QString, mode);
        QFETCH(QString, sameAs);
        QVERIFY(open());
        setMode(mode);
        QImage reference;
        if (!sameAs.isEmpty()) {
            ui().KvoEdit->setText(sameAs);
            build();
            reference = box()->canvas().image().copy();
        }
        putMarker();
        ui().KvoEdit->setText(kvo);
        build();
        // Cleared in every case: the first sweep of each direction after showing.
        QVERIFY(!markerKept());
        if (sameAs.isEmpty())
            QVERIFY(allBlack());
        else
            QCOMPARE(box()->canvas().image(), reference);
        QVERIFY(support::reports().isEmpty());
    }

    void fallingRange()
    {
        QVERIFY(open());
        setRange("4", "2");
        build();
        // A falls from 4 at the left edge to about 2 at the right one.
        QVERIFY(clusters(rowsOf(0, kYellow)) > 10);
        QCOMPARE(rowsOf(kW - 1, kYellow), QList<int>{kRowHalf});
        sendMouse(box(), QEvent::MouseMove, {0, 10});
        QCOMPARE(ui().CoordsLabel->text(), QStringLiteral("4,00"));
        sendMouse(box(), QEvent::MouseMove, {248, 10});
        QCOMPARE(b()->CursorPar, 4 + 248.0 / kW * -2);
        QCOMPARE(ui().CoordsLabel->text(), QStringLiteral("3,00"));
    }

    void equalRange()
    {
        QVERIFY(open());
        setRange("3,2", "3,2");
        setMode("fresh");
        build();
        const QList<int> first = rowsOf(0, kYellow);
        QCOMPARE(clusters(first), 2);
        for (int c = 1; c < kW; ++c)
            QCOMPARE(rowsOf(c, kYellow), first);
    }

    // A vertical range so narrow that the rows lie beyond 16 bits: nothing is
    // drawn, and no row is converted out of range on the way.
    void rowsBeyond16Bits()
    {
        QVERIFY(open());
        b()->DiagMinY = 0.25;
        b()->DiagMaxY = 0.25 + 1e-9;
        build();
        QVERIFY(allBlack());
        setMode("fresh");
        build();
        QVERIFY(allBlack());
    }

    void zeroWidth_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("ltr") << "ltr";
        QTest::newRow("rtl") << "rtl";
        QTest::newRow("fresh") << "fresh";
    }
    void zeroWidth()
    {
        QFETCH(QString, mode);
        QVERIFY(open());
        setMode(mode);
        b()->resize(ui().Panel1->width() + 2, 426);
        support::settle();
        QCOMPARE(box()->width(), 0);
        build();
        QVERIFY(support::reports().isEmpty());
        QCOMPARE(b()->LastRightToLeft, mode == QLatin1String("rtl"));
        // Widened again, the repaint draws the diagram.
        b()->resize(632, 426);
        support::settle();
        QCOMPARE(box()->width(), kW);
        QVERIFY(count(mode == QLatin1String("rtl") ? kGreen : kYellow) + count(kBlack) == kW * kH);
    }

    // ---- The read-out and the hand-over ----

    void readOutFollowsBuiltRange()
    {
        QVERIFY(open());
        setRange("3", "4");
        sendMouse(box(), QEvent::MouseMove, {0, 50});
        QCOMPARE(ui().CoordsLabel->text(), QStringLiteral("2,00"));
        sendMouse(box(), QEvent::MouseMove, {226, 50});
        QCOMPARE(ui().CoordsLabel->text(), QStringLiteral("3,00"));
        build();
        sendMouse(box(), QEvent::MouseMove, {226, 50});
        QCOMPARE(ui().CoordsLabel->text(), QStringLiteral("3,45"));
        QCOMPARE(ui().CoordsLabel->pos(), QPoint(59, 344));
    }

    // The hand-over writes A as the main window's edit shows it: in 5 digits
    // with 3 decimals.
    void handOverLongParameter_data()
    {
        QTest::addColumn<QByteArray>("minPar");
        QTest::addColumn<QByteArray>("maxPar");
        QTest::addColumn<QString>("param");
        QTest::newRow("three digits before the comma") << QByteArray("123,4567") << QByteArray("124") << "123,460";
        QTest::newRow("six: the general form") << QByteArray("123456,7") << QByteArray("123457") << "1,2346E5";
    }
    void handOverLongParameter()
    {
        QFETCH(QByteArray, minPar);
        QFETCH(QByteArray, maxPar);
        QFETCH(QString, param);
        QVERIFY(open());
        setRange(minPar.constData(), maxPar.constData());
        build();
        sendMouse(box(), QEvent::MouseMove, {0, 100});
        sendMouse(box(), QEvent::MouseButtonPress, {0, 100});
        sendMouse(box(), QEvent::MouseButtonRelease, {0, 100});
        sendMouse(box(), QEvent::MouseButtonDblClick, {0, 100});
        sendMouse(box(), QEvent::MouseButtonRelease, {0, 100});
        QVERIFY(!b()->isVisible());
        QCOMPARE(w.main->ui.ParamA->text(), param);
        QCOMPARE(w.main->ui.EditX0->text(), QStringLiteral("0,30"));
    }

    void handOver()
    {
        TMainForm *m = w.main;
        m->ui.RunFromPointRadio->click();
        QVERIFY(!m->AutoLamerey);
        m->ui.ReDrawBut->click();
        QCOMPARE(support::pixel(m->ui.Mapping, 0, 0), kBlack);
        auto yellowIn = [](PaintBox *p) {
            for (int y = 0; y < p->height(); ++y)
                for (int x = 0; x < p->width(); ++x)
                    if (support::pixel(p, x, y) == PeriodColors[1])
                        return true;
            return false;
        };
        QVERIFY(!yellowIn(m->ui.Mapping));

        QVERIFY(open());
        sendMouse(box(), QEvent::MouseMove, {200, 100});
        QCOMPARE(ui().CoordsLabel->text(), QStringLiteral("2,89"));
        sendMouse(box(), QEvent::MouseButtonPress, {200, 100});
        sendMouse(box(), QEvent::MouseButtonRelease, {200, 100});
        sendMouse(box(), QEvent::MouseButtonDblClick, {200, 100});
        sendMouse(box(), QEvent::MouseButtonRelease, {200, 100});

        // A = 2 + 200 / 497 * 2.2 = 2.88531...
        QVERIFY(!b()->isVisible());
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("2,885"));
        QCOMPARE(m->ui.EditX0->text(), QStringLiteral("0,30"));
        QVERIFY(m->AutoLamerey);
        QVERIFY(m->ui.RunFromPointRadio->isChecked());
        QCOMPARE(m->AutoRedraw, m->ui.AutoReDrawChck->isChecked());

        // The uncovered main window draws itself, with the cobweb for that A.
        QVERIFY(m->ui.Mapping->repaintPending());
        m->ui.Mapping->flushRepaint();
        m->ui.TimeReal->flushRepaint();
        QCOMPARE(m->A, 2.885);
        QCOMPARE(m->X0, 0.3);
        QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("цикл период") + QStringLiteral("a 1"));
        QVERIFY(yellowIn(m->ui.Mapping));
        QVERIFY(yellowIn(m->ui.TimeReal));
        QVERIFY(support::reports().isEmpty());
    }

    void closeBoxSwitchesLamerey()
    {
        w.main->ui.RunFromPointRadio->click();
        QVERIFY(!w.main->AutoLamerey);
        QVERIFY(open());
        b()->close();
        QVERIFY(!b()->isVisible());
        QVERIFY(w.main->AutoLamerey);
        QVERIFY(w.main->ui.Mapping->repaintPending());
        support::settle();
        w.main->ui.AutoDrawLamirayRadio->click();
    }

    // Mapping the shown window afresh (how a Wayland session gets a minimized
    // window back) runs neither the show nor the hide handler.
    void remapRunsNoHandlers()
    {
        w.main->ui.RunFromPointRadio->click();
        QVERIFY(open());
        ui().MinParEdit->setText("3");
        b()->remap();
        QVERIFY(b()->isVisible());
        QCOMPARE(ui().MinParEdit->text(), QString("3")); // FormShow would write 2,000
        QVERIFY(!w.main->AutoLamerey);                   // FormHide would set it
        close();
        w.main->ui.AutoDrawLamirayRadio->click();
    }

    // ---- The settings ----

    void modeSwitch_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::newRow("without carry-over") << false;
        QTest::newRow("with carry-over") << true;
    }
    void modeSwitch()
    {
        QFETCH(bool, carry);
        QVERIFY(open());
        ui().WithOutNaslRadio->click();
        if (carry)
            ui().WithNaslRadio->click();
        putMarker();
        QCOMPARE(ui().WithNaslRadio->isChecked(), carry);
        QCOMPARE(ui().WithOutNaslRadio->isChecked(), !carry);
        // The direction stays as it was.
        QVERIFY(ui().RadioButton3->isChecked());
        for (QWidget *c : {static_cast<QWidget *>(ui().GroupBox1), static_cast<QWidget *>(ui().RadioButton3),
                           static_cast<QWidget *>(ui().RadioButton4), static_cast<QWidget *>(ui().Label1),
                           static_cast<QWidget *>(ui().NUstEdit), static_cast<QWidget *>(ui().SpinButton1),
                           static_cast<QWidget *>(ui().Label2), static_cast<QWidget *>(ui().PropuskEdit),
                           static_cast<QWidget *>(ui().SpinButton2)})
            QVERIFY2(c->isEnabled() == carry, qPrintable(c->objectName()));
        for (QWidget *c : {static_cast<QWidget *>(ui().Label4), static_cast<QWidget *>(ui().EveryPropEdit),
                           static_cast<QWidget *>(ui().SpinButton3)})
            QVERIFY2(c->isEnabled() == !carry, qPrintable(c->objectName()));
        for (QWidget *c : {static_cast<QWidget *>(ui().GroupBox2), static_cast<QWidget *>(ui().KvoEdit),
                           static_cast<QWidget *>(ui().SpinButton4), static_cast<QWidget *>(ui().MinParEdit),
                           static_cast<QWidget *>(ui().MaxParEdit), static_cast<QWidget *>(ui().Button1),
                           static_cast<QWidget *>(ui().Clear)})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        // The switch starts no sweep.
        QVERIFY(markerKept());
        QVERIFY(!box()->repaintPending());
    }

    void spinButtons_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("report");
        QTest::newRow("0 down") << "SpinButton1" << "0" << false << "-5" << "";
        QTest::newRow("up") << "SpinButton2" << "100" << true << "105" << "";
        QTest::newRow("down") << "SpinButton4" << "50" << false << "45" << "";
        QTest::newRow("without carry-over") << "SpinButton3" << "70" << true << "75" << "";
        QTest::newRow("blanks") << "SpinButton4" << "  7" << true << "12" << "";
        QTest::newRow("stops at the top") << "SpinButton4" << "2147483645" << true << "2147483647" << "";
        QTest::newRow("at the top") << "SpinButton4" << "2147483647" << true << "2147483647" << "";
        QTest::newRow("stops at the bottom") << "SpinButton1" << "-2147483646" << false << "-2147483648" << "";
        QTest::newRow("not a number") << "SpinButton2" << "abc" << true << "abc" << support::badInt("abc");
        QTest::newRow("beyond 32 bits") << "SpinButton4" << "2147483648" << false << "2147483648"
                                        << support::badInt("2147483648");
    }
    void spinButtons()
    {
        QFETCH(QString, spin);
        QFETCH(QString, before);
        QFETCH(bool, up);
        QFETCH(QString, after);
        QFETCH(QString, report);
        QVERIFY(open());
        auto *s = b()->findChild<SpinButton *>(spin);
        QVERIFY(s);
        if (!s->isEnabled())
            setMode("fresh");
        EditBox *e = s->focusControl();
        e->setText(before);
        putMarker();
        QTest::mouseClick(up ? s->upHalf() : s->downHalf(), Qt::LeftButton);
        QCOMPARE(e->text(), after);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        QVERIFY(markerKept());
    }

    void enterAndEsc()
    {
        QVERIFY(open());
        b()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b()));
        ui().KvoEdit->setFocus();
        putMarker();
        QTest::keyClick(ui().KvoEdit, Qt::Key_Return);
        QVERIFY(!markerKept());
        QVERIFY(count(kYellow) > 0);
        QTest::keyClick(ui().KvoEdit, Qt::Key_Escape);
        QVERIFY(allBlack());
        // On a focused button Enter presses that button.
        build();
        ui().Clear->setFocus();
        QTest::keyClick(ui().Clear, Qt::Key_Return);
        QVERIFY(allBlack());
    }

    // ---- Bad texts ----

    void badText_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        // The range's lower end once the sweep has stopped (the range edits hold 3 and 4).
        QTest::addColumn<double>("minPar");
        QTest::addColumn<bool>("black");
        using support::badInt;
        using support::badReal;
        QTest::newRow("MinParEdit") << "MinParEdit" << "2.5" << "ltr" << badReal("2.5") << 2.0 << false;
        QTest::newRow("MaxParEdit") << "MaxParEdit" << "" << "ltr" << badReal("") << 3.0 << false;
        QTest::newRow("KvoEdit") << "KvoEdit" << "5x" << "ltr" << badInt("5x") << 3.0 << false;
        QTest::newRow("NUstEdit") << "NUstEdit" << "abc" << "rtl" << badInt("abc") << 3.0 << false;
        QTest::newRow("PropuskEdit") << "PropuskEdit" << "1e3" << "ltr" << badInt("1e3") << 3.0 << false;
        // Without carry-over the box is cleared before this count is read.
        QTest::newRow("EveryPropEdit") << "EveryPropEdit" << "x" << "fresh" << badInt("x") << 3.0 << true;
    }
    void badText()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QFETCH(double, minPar);
        QFETCH(bool, black);
        QVERIFY(open());
        setMode(mode);
        setRange("3", "4");
        auto *e = b()->findChild<EditBox *>(edit);
        e->setText(text);
        putMarker();

        // Repaints meet the text again and again; it is reported once.
        for (int i = 0; i < 3; ++i)
            repaint();
        QCOMPARE(support::reports(), QStringList{message});
        QCOMPARE(markerKept(), !black);
        if (black)
            QVERIFY(allBlack());
        QCOMPARE(b()->MinPar, minPar);
        sendMouse(box(), QEvent::MouseMove, {0, 0});
        QCOMPARE(ui().CoordsLabel->text(), QString::fromStdString(numtext::fixed(minPar, 5, 2)));

        // The button reports it every time.
        build();
        build();
        QCOMPARE(support::reports().size(), 3);
        // Another bad text is another report.
        e->setText(text + "z");
        repaint();
        repaint();
        QCOMPARE(support::reports().size(), 4);
        // Once corrected, the sweep runs to its end.
        e->setText(edit == QLatin1String("MaxParEdit") ? "4" : edit == QLatin1String("MinParEdit") ? "3" : "50");
        repaint();
        QCOMPARE(support::reports().size(), 4);
        QVERIFY(count(mode == QLatin1String("rtl") ? kGreen : kYellow) > 0);
    }
};

QTEST_MAIN(TstBifurc)
#include "tst_bifurc.moc"
