// Every frame of both windows against a full redraw. The canvases clear only
// the tiles drawn on since their ground was laid and hand Qt only the tiles
// they changed; here each box draws on a canvas that makes every call again on
// a shadow, which always clears in full. After every step of a sequence, run through the
// real handlers, the canvas must equal its shadow, and what the widget paints
// and what the window shows of it (its backing store, as the offscreen
// platform keeps it) must equal the canvas, bit for bit.
#include "support.h"

#include "canvas/fullwork.h"
#include "widgets/editbox.h"

#include <QInputDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

using support::sendMouse;

// The canvas comparisons need grabbed pixmaps in one layout, whatever format the platform returns,
// so the grabs are converted to 32 bits with no alpha channel.
QImage rgb32(const QImage &i) { return i.convertToFormat(QImage::Format_RGB32); }

// Where two pictures first differ, or nothing when they are the same.
QString difference(const QImage &got, const QImage &want, const char *what)
{
    // Sizes are settled first because the loops below run over the size of want and read got at
    // the same coordinates, which must therefore exist in both.
    if (got.size() != want.size())
        return QStringLiteral("%1: %2x%3 instead of %4x%5")
            .arg(what)
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    // The scan goes row by row, so the pixel reported is the topmost one that differs and, within
    // that row, the leftmost.
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if ((got.pixel(x, y) & 0xffffff) != (want.pixel(x, y) & 0xffffff))
                return QStringLiteral("%1: pixel (%2, %3) is %4, not %5")
                    .arg(what)
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(want.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
    return {};
}

// The box's frame as it stands once the event loop has painted it.
QString frameFault(PaintBox *box)
{
    support::settle();
    const auto *shadowed = dynamic_cast<const ShadowedCanvas *>(&box->canvas());
    support::settle();
    // A plain canvas would leave nothing to compare with, so it counts as a fault and cannot pass
    // unnoticed.
    if (!shadowed)
        return QStringLiteral("the canvas has no shadow");
    const Canvas &c = *shadowed;
    if (QString d = difference(c.image(), shadowed->shadowImage(), "canvas against a full redraw"); !d.isEmpty())
        return d;
    // grab() has the widget paint itself into a new pixmap, so this exercises the paint handler
    // apart from what is already on the screen.
    if (QString d = difference(rgb32(box->grab().toImage()), c.image(), "widget against its canvas"); !d.isEmpty())
        return d;
    // grabWindow takes its rectangle relative to the window, so the box's own corner has to be
    // mapped to its top-level window.
    const QPoint at = box->mapTo(box->window(), QPoint(0, 0));
    const QPixmap shown = box->screen()->grabWindow(box->window()->winId(), at.x(), at.y(), box->width(), box->height());
    return difference(rgb32(shown.toImage()), c.image(), "window against the canvas");
}

} // namespace

// Qt Test runs init and cleanup around each data row, so every sequence gets its own pair of
// windows in w and nothing carries over from the row before.
class TstFrames : public QObject {
    Q_OBJECT
    support::Windows w;

    // Read from w at each call, because a pointer kept from an earlier row would refer to windows
    // already destroyed.
    TMainForm *m() { return w.main; }
    TBifurcForm *b() { return w.bifurc; }

    // The steps of the sequences, each through the handlers a user reaches.
    void step(const QString &s)
    {
        Ui::TMainForm &u = m()->ui;
        Ui::TBifurcForm &v = b()->ui;
        const QString arg = s.section(QLatin1Char(':'), 1);
        const QString name = s.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("up") || name == QLatin1String("down")) {
            u.ParamA->setFocus();
            QTest::keyClick(u.ParamA, name == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        } else if (name == QLatin1String("type")) {
            QWidget *e = m()->findChild<QWidget *>(arg.section(QLatin1Char('='), 0, 0));
            QVERIFY(e);
            e->setFocus();
            // The field is emptied from its end by 12 backspaces, so a text longer than 12
            // characters would keep its beginning. Going key by key lets the field's handlers see
            // each change.
            QTest::keyClick(e, Qt::Key_End);
            for (int i = 0; i < 12; ++i)
                QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, arg.section(QLatin1Char('='), 1));
        } else if (name == QLatin1String("click")) {
            // "b." names a control of the bifurcation window.
            QAbstractButton *button = arg.startsWith(QLatin1String("b."))
                                          ? b()->findChild<QAbstractButton *>(arg.mid(2))
                                          : m()->findChild<QAbstractButton *>(arg);
            // A name that matches no button fails here, before the pointer is used.
            QVERIFY2(button, qPrintable(arg));
            button->click();
        } else if (name == QLatin1String("drag")) {
            // A middle-button drag from the lower right quarter.
            PaintBox *p = u.Mapping;
            // In a plot of 800 by 600 the drag starts at (600, 450) and, after six moves of 7
            // right and 5 up, ends at (642, 420).
            QPoint at(p->width() * 3 / 4, p->height() * 3 / 4);
            sendMouse(p, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, at);
            for (int k = 0; k < 6; ++k) {
                at += QPoint(7, -5);
                // A move has no button of its own as its cause; the middle one is passed only as
                // held down.
                sendMouse(p, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, at);
                // Each intermediate frame is compared too. A failure leaves checkMain but not this
                // loop, so the release below is still sent.
                checkMain("drag motion");
            }
            sendMouse(p, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, at);
        } else if (name == QLatin1String("plotClick")) {
            // A left click at a tenth of the plot's width from its middle.
            PaintBox *p = u.Mapping;
            // With a width of 500 this is x = 200, 50 to the left of the middle at 250.
            const QPoint at(p->width() * 2 / 5, p->height() / 2);
            // The real cursor is put where the event says it is, so code that asks QCursor for the
            // position gets the same point.
            QCursor::setPos(p->mapToGlobal(at));
            sendMouse(p, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
            sendMouse(p, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        } else if (name == QLatin1String("resize")) {
            // The first letter picks the window and the rest is the size: "m1400x900" resizes the
            // main window to 1400 by 900. The cast gives both branches of the conditional one
            // pointer type.
            QWidget *win = arg.startsWith(QLatin1String("b")) ? static_cast<QWidget *>(b()) : m();
            const QStringList wh = arg.mid(1).split(QLatin1Char('x'));
            win->resize(wh[0].toInt(), wh[1].toInt());
        } else if (name == QLatin1String("minimize")) {
            QWidget *win = arg == QLatin1String("b") ? static_cast<QWidget *>(b()) : m();
            win->showMinimized();
            // The minimized state has to be processed before the window is restored, or the two
            // changes could merge into none.
            support::settle();
            win->showNormal();
        } else if (name == QLatin1String("stepDialog")) {
            // The step of A edited in the input dialog, which opens over the plot.
            m()->StepEdit = u.ParamA;
            // Queued before the trigger, because a modal dialog holds up the caller in its own
            // event loop; the timer fires inside that loop and answers it. The text is captured by
            // value since the lambda runs later.
            QTimer::singleShot(0, [arg] {
                if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                    d->setTextValue(arg);
                    d->accept();
                }
            });
            m()->N1->trigger();
        } else if (name == QLatin1String("hideBifurc")) {
            b()->close();
        } else if (name == QLatin1String("open")) {
            u.BifButton->click();
            // Whatever size the window had before, it starts from 632 by 426 here, which the sizes
            // in blackUntilSwept_data are chosen against.
            b()->showNormal();
            b()->resize(632, 426);
        } else {
            // A misspelt step in a table fails the row instead of being skipped.
            QFAIL(qPrintable("no step " + s));
        }
        Q_UNUSED(v);
    }

    // Stops at the first faulty box, so a fault in Mapping leaves TimeReal uncompared. The text in
    // after only goes into the message.
    void checkMain(const QString &after)
    {
        for (PaintBox *box : {m()->ui.Mapping, m()->ui.TimeReal}) {
            const QString fault = frameFault(box);
            QVERIFY2(fault.isEmpty(), qPrintable(box->objectName() + " after " + after + ": " + fault));
        }
    }
    void checkBifurc(const QString &after)
    {
        const QString fault = frameFault(b()->ui.BifurcD);
        QVERIFY2(fault.isEmpty(), qPrintable("BifurcD after " + after + ": " + fault));
    }

private slots:
    void initTestCase()
    {
        // Must be set before init creates the first windows, or their boxes would get canvases
        // without a shadow and frameFault would reject them.
        PaintBox::setCanvasMaker([] { return std::make_unique<ShadowedCanvas>(); });
        support::recordReports();
    }

    void init()
    {
        w.create();
        m()->show();
        // A fixed size gives every row the same starting geometry.
        m()->resize(900, 640);
        support::settle();
    }

    // Qt Test calls this after a failed row as well, so the next one still starts fresh.
    void cleanup() { w.destroy(); }

    // Typed values use a decimal comma. A check box clicked twice in one row goes back to its
    // earlier state, so the later keys run with the setting reversed.
    void mainWindow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("keys in A") << QStringList{"up", "up", "down", "type:ParamA=3,9", "up", "down", "down"};
        QTest::newRow("keys with the strip") << QStringList{"click:AutoDrawBassCheck", "up", "down", "type:ParamA=4",
                                                            "down", "click:AutoDrawBassCheck", "up", "down"};
        QTest::newRow("strip button, then keys")
            << QStringList{"click:DrawBassButton", "up", "click:DrawBassButton", "down"};
        QTest::newRow("a drag with the strip on")
            << QStringList{"click:AutoDrawBassCheck", "drag", "up", "drag", "click:AutoDrawBassCheck", "down"};
        QTest::newRow("without clearing the old") << QStringList{"click:ClearOldBox", "up", "up", "drag",
                                                                 "click:ReDrawBut", "click:ClearOldBox", "down"};
        QTest::newRow("cobwebs of clicks and X0")
            << QStringList{"plotClick", "click:SpeedButton1", "up", "type:EditX0=0,3", "click:SpeedButton1", "down"};
        QTest::newRow("time series by points and skipping")
            << QStringList{"click:ByLinesCheck", "up", "click:MissCheckBox", "down", "type:NumberofIteratEdit=7",
                           "up", "click:ByLinesCheck", "down"};
        QTest::newRow("resizes") << QStringList{"up", "resize:m1400x900", "down", "resize:m700x500",
                                                "click:AutoDrawBassCheck", "up", "resize:m1000x700", "down"};
        // The second minimize comes last, so the restored frame is compared without a key press
        // having redrawn it.
        QTest::newRow("minimize and restore")
            << QStringList{"click:AutoDrawBassCheck", "up", "minimize:m", "down", "minimize:m"};
        QTest::newRow("the step dialog over the plot")
            << QStringList{"stepDialog:0,05", "up", "up", "stepDialog:1", "down", "click:AutoDrawBassCheck", "up"};
        QTest::newRow("the diagram hands A back")
            << QStringList{"open", "hideBifurc", "up", "open", "hideBifurc", "down"};
        QTest::newRow("viewport edits") << QStringList{"type:EditMinX=-0,5", "type:EditMaxX=1,5", "up",
                                                       "type:EditMaxY=1", "type:EditMinY=0", "down"};
    }

    void mainWindow()
    {
        QFETCH(QStringList, steps);
        // Comparing before any step keeps a fault in the first drawing from being blamed on the
        // first step.
        checkMain("start-up");
        for (const QString &s : steps) {
            step(s);
            if (QTest::currentTestFailed())
                return;
            checkMain(s);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void bifurcWindow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("builds") << QStringList{"click:b.Button1", "click:b.Button1"};
        QTest::newRow("both directions, overlaid and cleared")
            << QStringList{"click:b.RadioButton4", "click:b.Button1", "click:b.RadioButton3", "click:b.Button1",
                           "click:b.Button1", "click:b.RadioButton4", "click:b.Button1", "click:b.Button1"};
        QTest::newRow("without carry-over, then with")
            << QStringList{"click:b.WithOutNaslRadio", "click:b.Button1", "click:b.WithNaslRadio", "click:b.Button1"};
        QTest::newRow("the clear button") << QStringList{"click:b.Clear", "click:b.Button1", "click:b.Clear"};
        QTest::newRow("resizes") << QStringList{"resize:b1200x800", "click:b.Button1", "resize:b500x300",
                                                "resize:b1300x900", "click:b.Button1"};
        QTest::newRow("minimize and restore") << QStringList{"minimize:b", "click:b.Button1", "minimize:b"};
        // The fields belong to the main window, so the diagram is closed and opened again after
        // they are typed, and then built.
        QTest::newRow("a narrow vertical range")
            << QStringList{"type:EditMinY=0,2", "type:EditMaxY=0,9", "hideBifurc", "open", "click:b.Button1"};
    }

    void bifurcWindow()
    {
        QFETCH(QStringList, steps);
        step("open");
        checkBifurc("opening");
        for (const QString &s : steps) {
            step(s);
            if (QTest::currentTestFailed())
                return;
            // After hideBifurc there is no visible window to compare, so checking resumes with the
            // next open.
            if (b()->isVisible())
                checkBifurc(s);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Between a new size and the sweep that the new size queues, the box shows
    // black: nothing white is painted, in the canvas or on the screen.
    void blackUntilSwept_data()
    {
        // Against the opening size of 632 by 426, the first two change both sides and the last
        // only the width.
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(1100, 800);
        QTest::newRow("smaller") << QSize(400, 300);
        QTest::newRow("wider only") << QSize(900, 426);
    }

    void blackUntilSwept()
    {
        QFETCH(QSize, size);
        step("open");
        // Lets the work queued by opening finish, so that a repaint pending below comes from the
        // resize.
        support::settle();
        PaintBox *box = b()->ui.BifurcD;
        b()->resize(size);
        QVERIFY(box->repaintPending());
        // What Qt paints now, before the sweep has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QPoint at = box->mapTo(b(), QPoint(0, 0));
        const QImage shown = rgb32(box->screen()->grabWindow(b()->winId(), at.x(), at.y(), box->width(),
                                                             box->height()).toImage());
        for (const QImage &img : {rgb32(box->grab().toImage()), shown}) {
            // A picture of the wrong size, or an empty one, could hold no white for the wrong
            // reason.
            QCOMPARE(img.size(), box->size());
            int white = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    white += (img.pixel(x, y) & 0xffffff) == 0xffffff;
            QCOMPARE(white, 0);
        }
        // Still pending, which shows that neither the paint nor the grabs ran the sweep and that
        // the pictures really date from before it.
        QVERIFY(box->repaintPending());
        support::settle();
        QVERIFY(!box->repaintPending());
        checkBifurc("the sweep after the resize");
    }
};

QTEST_MAIN(TstFrames)
#include "tst_frames.moc"
