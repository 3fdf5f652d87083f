// The mouse on the plot (read-out, dragging the edges, proportional scaling)
// and the stepping of the fields with the step-editing menu, on the main
// window as the program creates it.
#include "support.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cmath>

#include "widgets/editbox.h"
#include "widgets/spinbutton.h"

namespace {

// spinButtonLinks compares this with every listed button's tool tip by exact equality, so the text
// here and the one set on the buttons have to change together, letter for letter.
const QString kSpinHint = QStringLiteral("Щёлкните правой кнопкой для измения шага");

using support::badReal;

using support::sendMouse;

// The four bound texts, in the order the release writes them.
QStringList boundTexts(TMainForm *m)
{
    // The texts are returned as copies, so a list taken before a step stays as it was and can be
    // compared with a second call afterwards. The bounds arrays in edgeSelection and dragStep
    // follow the same order, both x bounds first.
    return {m->ui.EditMinX->text(), m->ui.EditMaxX->text(), m->ui.EditMinY->text(), m->ui.EditMaxY->text()};
}

// Each value names one preparation in proportionalScaling. The expected text, bound and redraw
// stand beside it in the data table, so a new value needs both a case in the switch and a row.
enum class Scale { Design, Wide, Unchanged, AutoRedrawOff, BadText, NoWidth, NoHeight };
// Names the first move in dragToDegenerateRange. The distances are worked out in its switch from
// the starting ranges and the 440 by 333 plot.
enum class Move { ZeroX, NegativeX, ZeroY, FarOutside };

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data and runs it once per
// row, with init() and cleanup() around every run. The rows therefore start from a freshly created
// window and may change bounds, tags and check boxes without putting them back. What belongs to
// the application, such as the hint settings and the error hook, does outlive a run and has to be
// restored by hand.
class TstInteraction : public QObject {
    Q_OBJECT
    support::Windows w;
    // Borrowed from w, which creates and destroys the window. It is set in init() and null after
    // cleanup(), so the helpers below may be called only while a test runs.
    TMainForm *m = nullptr;

    // Every redraw writes the drawing time into Label8.
    void markUndrawn() { m->ui.Label8->setText(QStringLiteral("?")); }
    // Works as a flag that markUndrawn() clears and a redraw sets. Asking does not reset it, so a
    // test that wants to know about one particular step must mark again just before that step.
    bool redrawn() const { return m->ui.Label8->text() != QLatin1String("?"); }

    // Resizes the hidden window and applies its layouts, parents first.
    void resizeWindow(int width, int height)
    {
        // A window that is not shown gets no resize event until it appears, so the new size alone
        // would leave the plot as it was. Applying the layouts by hand passes the size down. For
        // example, 641 by 433 here gives a plot of 441 by 333.
        m->resize(width, height);
        // Layouts once applied only apply again when told that they must.
        m->layout()->invalidate();
        m->layout()->activate();
        // findChildren lists a widget before its own children. That order matters, because an
        // inner layout divides the space its parent's layout has just assigned; the other way
        // round it would work with the old size.
        for (QWidget *c : m->findChildren<QWidget *>())
            if (c->layout()) {
                c->layout()->invalidate();
                c->layout()->activate();
            }
    }

    // The mouse helpers below send their events straight to this widget, in its own coordinates.
    // That lets them use points outside it and buttons in any combination without a visible
    // window.
    PaintBox *plot() const { return m->ui.Mapping; }
    void press(Qt::MouseButton b, Qt::MouseButtons held, QPoint p)
    {
        // Qt counts the button being pressed among the buttons held during a press, but no longer
        // during its release. So press() adds b to the held set, while release() passes on just
        // those that stay down.
        sendMouse(plot(), QEvent::MouseButtonPress, b, held | b, p);
    }
    // A move has no button of its own. The buttons held are what tells a drag from hovering, so a
    // drag step has to name the button again here.
    void move(Qt::MouseButtons held, QPoint p) { sendMouse(plot(), QEvent::MouseMove, Qt::NoButton, held, p); }
    void release(Qt::MouseButton b, Qt::MouseButtons stillHeld, QPoint p)
    {
        sendMouse(plot(), QEvent::MouseButtonRelease, b, stillHeld, p);
    }

    // Both look-ups return null for an unknown name. The data tables carry object names as plain
    // text, so a widget renamed in the form shows up when the tests run and not when they are
    // built.
    EditBox *edit(const QString &name) const { return m->findChild<EditBox *>(name); }
    SpinButton *spin(const QString &name) const { return m->findChild<SpinButton *>(name); }

    // Opens the context menu on a spin button's half, as a right click does.
    void openMenuOn(SpinButton *s)
    {
        // The event goes to the half and not to the spin button around it, since the half is the
        // widget under the pointer in a real click. The local and the global position describe the
        // same point.
        QToolButton *half = s->downHalf();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), half->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(half, &e);
    }

private slots:
    void initTestCase()
    {
        QApplication *app = qApp;
        // Runs once, before the first window is created. The first row of hintSettings checks what
        // this call leaves in the tool tip palette and the application style.
        setupApplication(*app);
        support::recordReports();
    }
    void init()
    {
        support::recordReports(); // also after a test that showed the real box
        // Cleared before the windows are created, so that a report raised while they are being
        // built stays in the list and fails the tests that expect it to be empty.
        support::reports().clear();
        w.create();
        m = w.main;
    }
    void cleanup()
    {
        // The windows go first and the pointer after them, so nothing is left pointing at a
        // destroyed window between two runs.
        w.destroy();
        m = nullptr;
    }

    // ---- Hints ----

    void hintSettings_data()
    {
        // The colour has red in its lowest byte: 0x00123456 means red 0x56, green 0x34, blue 0x12.
        // In the start-up row the colour is not passed to anything, because that row sets nothing
        // and only looks; its expected result is in the ground column.
        QTest::addColumn<bool>("fromStartUp");
        QTest::addColumn<uint>("color");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("as start-up sets them") << true << 0x00E1FFFFu << 2000 << QColor(0xFF, 0xFF, 0xE1);
        QTest::newRow("colour is 00BBGGRR") << false << 0x00123456u << 750 << QColor(0x56, 0x34, 0x12);
    }
    void hintSettings()
    {
        QFETCH(bool, fromStartUp);
        QFETCH(uint, color);
        QFETCH(int, delay);
        QFETCH(QColor, ground);
        // The start-up row skips the call, as it would otherwise check its own values and not
        // those that setupApplication() chose.
        if (!fromStartUp)
            setHintSettings(Color(color), delay);
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), ground);
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), delay);
        // Asked a second time through the button's own style and with the button as the widget,
        // since a widget can have a style other than the application's and a style may answer
        // differently for each widget.
        QCOMPARE(m->ui.SpinButton1->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, m->ui.SpinButton1),
                 delay);
        // Palette and style belong to the application and are not renewed by init(), so the
        // start-up values are put back here for the tests that follow.
        setHintSettings(0x00E1FFFF, 2000);
    }

    // Every spin button steps its edit, shows the hint and opens the menu
    // that records that edit.
    void spinButtonLinks_data()
    {
        // The numbers in the names do not follow the order of the bounds: 6 belongs to MinY and 7
        // to MaxX. Go by these pairs when adding a row for one of the edits.
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<QString>("editName");
        QTest::newRow("SpinButton1") << "SpinButton1" << "ParamA";
        QTest::newRow("SpinButton5") << "SpinButton5" << "EditMinX";
        QTest::newRow("SpinButton6") << "SpinButton6" << "EditMinY";
        QTest::newRow("SpinButton7") << "SpinButton7" << "EditMaxX";
        QTest::newRow("SpinButton8") << "SpinButton8" << "EditMaxY";
        QTest::newRow("SpinButton9") << "SpinButton9" << "NumberofIteratEdit";
        QTest::newRow("SpinButton10") << "SpinButton10" << "LeaveEdit";
    }
    void spinButtonLinks()
    {
        QFETCH(QString, spinName);
        QFETCH(QString, editName);
        SpinButton *s = spin(spinName);
        QVERIFY(s);
        QCOMPARE(s->focusControl(), edit(editName));
        QCOMPARE(s->toolTip(), kSpinHint);
        QCOMPARE(s->popupMenu(), m->PopupMenu1);
        // No edit is recorded in a new window. Checking this first proves that the value found
        // after the menu opens was set by opening it.
        QCOMPARE(m->StepEdit, nullptr);
        openMenuOn(s);
        QCOMPARE(m->PopupMenu1->popupComponent(), s);
        QCOMPARE(m->StepEdit, edit(editName));
        // Opening the menu does not block: openMenuOn() has returned and the menu is still up. It
        // therefore has to be hidden here before the test goes on.
        QVERIFY(m->PopupMenu1->isVisible());
        m->PopupMenu1->hide();
        QCOMPARE(m->N1->text(), QStringLiteral("&Изменить шаг..."));
    }

    // ---- Read-out ----

    void readout_data()
    {
        // With y running from -1 to 2, 110 columns are one unit of x and 111 rows one unit of y,
        // counted down from the top. The point (55, 111) gives x = -1 + 55 / 110 = -0,50 and y = 2
        // - 111 / 111 = 1,00. Points outside follow the same lines and are not clamped: column 880
        // gives 7,00.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("caption");
        QTest::newRow("top left") << QPoint(0, 0) << "Координаты -1,00 ; 2,00";
        QTest::newRow("bottom right") << QPoint(440, 333) << "Координаты 3,00 ; -1,00";
        QTest::newRow("inside") << QPoint(55, 111) << "Координаты -0,50 ; 1,00";
        QTest::newRow("outside, negative") << QPoint(-44, -333) << "Координаты -1,40 ; 5,00";
        QTest::newRow("outside, beyond") << QPoint(880, 666) << "Координаты 7,00 ; -4,00";
    }
    void readout()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, caption);
        // The starting upper bound of 2,0273 would give awkward fractions per row. With 2 the
        // range is 3 over 333 rows and the expected captions come out exact.
        m->ui.EditMaxY->setText(QStringLiteral("2"));
        QCOMPARE(m->MaxY, 2.0);
        // The caption has no decimals until the first move over the plot writes it, so the text
        // compared below must come from the move.
        QCOMPARE(m->ui.CoordsLabel->text(), QStringLiteral("Координаты 0 ; 0"));
        markUndrawn();
        move(Qt::NoButton, at); // hovering, no button
        QCOMPARE(m->ui.CoordsLabel->text(), caption);
        QVERIFY(!redrawn());
        QCOMPARE(m->MinX, -1.0);
        QCOMPARE(m->MaxY, 2.0);
    }

    // ---- Dragging the edges ----

    // The halves split at width div 2 and height div 2; the press draws
    // nothing and moves no bound.
    void edgeSelection_data()
    {
        // For a plot of 441 by 333 the halves are 220 and 166. Column 220 still picks MinX and 221
        // picks MaxX; row 166 still picks MaxY, because rows count downwards, and 167 picks MinY.
        // Empty edge names mark a press that must not start a drag.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("edgeX");
        QTest::addColumn<QString>("edgeY");
        const int right = Qt::RightButton, middle = Qt::MiddleButton;
        QTest::newRow("220,166") << QPoint(220, 166) << right << "MinX" << "MaxY";
        QTest::newRow("221,166") << QPoint(221, 166) << right << "MaxX" << "MaxY";
        QTest::newRow("220,167") << QPoint(220, 167) << middle << "MinX" << "MinY";
        QTest::newRow("221,167") << QPoint(221, 167) << middle << "MaxX" << "MinY";
        QTest::newRow("corner 0,0") << QPoint(0, 0) << right << "MinX" << "MaxY";
        QTest::newRow("corner 440,332") << QPoint(440, 332) << right << "MaxX" << "MinY";
        QTest::newRow("left button: no drag") << QPoint(10, 10) << int(Qt::LeftButton) << "" << "";
    }
    void edgeSelection()
    {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(QString, edgeX);
        QFETCH(QString, edgeY);
        resizeWindow(641, 433);
        QCOMPARE(plot()->width(), 441);
        QCOMPARE(plot()->height(), 333);
        // The texts, bounds and picture to compare with are taken after the resize is over, so
        // that a difference found later is due to the press.
        support::settle();
        const QStringList texts = boundTexts(m);
        const double bounds[4] = {m->MinX, m->MaxX, m->MinY, m->MaxY};
        const QImage before = plot()->canvas().image();
        markUndrawn();

        press(Qt::MouseButton(button), Qt::NoButton, at);
        QCOMPARE(m->Dragging, !edgeX.isEmpty());
        if (!edgeX.isEmpty()) {
            // The drag keeps pointers to the form's own bound fields, and a later move writes
            // through them. Comparing addresses shows which field is meant even when two bounds
            // happen to hold equal values.
            QCOMPARE(m->DragEdgeX, edgeX == QLatin1String("MinX") ? &m->MinX : &m->MaxX);
            QCOMPARE(m->DragEdgeY, edgeY == QLatin1String("MinY") ? &m->MinY : &m->MaxY);
            QCOMPARE(int(m->DragLastX), at.x());
            QCOMPARE(int(m->DragLastY), at.y());
        }
        QCOMPARE(m->MinX, bounds[0]);
        QCOMPARE(m->MaxX, bounds[1]);
        QCOMPARE(m->MinY, bounds[2]);
        QCOMPARE(m->MaxY, bounds[3]);
        QCOMPARE(boundTexts(m), texts);
        QVERIFY(!redrawn());
        QVERIFY(plot()->canvas().image() == before);
        release(Qt::MouseButton(button), Qt::NoButton, at);
        QVERIFY(!m->Dragging);
    }

    // A move shifts the two chosen edges by the world distance of the move
    // (ranges taken before the step) and redraws, whatever AutoRedraw holds;
    // the read-out uses the bounds before the step; the edits stay.
    void dragStep_data()
    {
        // The x edge moves against the mouse and the y edge follows the rows. In the first row, 44
        // columns to the right turn MinX from -1 into -1,4, and 33 rows down turn MaxY from 2,33
        // into 2,66. The caption is taken with the old range: column 144 is -1 + 144 / 110 = 0,31,
        // and row 133 is 2,33 - 1,33 = 1,00.
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("autoRedraw");
        QTest::addColumn<QList<double>>("bounds"); // MinX, MaxX, MinY, MaxY after the step
        QTest::addColumn<QString>("caption");
        // Start: -1 <= x <= 3 over 440 columns, -1 <= y <= 2,33 over 333 rows,
        // so 44 columns are 0.4 and 33 rows 0.33.
        QTest::newRow("right, upper left")
            << int(Qt::RightButton) << QPoint(100, 100) << QPoint(144, 133) << true
            << QList<double>{-1.4, 3, -1, 2.66} << "Координаты 0,31 ; 1,00";
        QTest::newRow("middle, lower right")
            << int(Qt::MiddleButton) << QPoint(300, 300) << QPoint(256, 267) << true
            << QList<double>{-1, 3.4, -1.33, 2.33} << "Координаты 1,33 ; -0,34";
        QTest::newRow("beyond the plot")
            << int(Qt::RightButton) << QPoint(400, 20) << QPoint(510, -13) << true << QList<double>{-1, 2, -1, 2}
            << "Координаты 3,64 ; 2,46";
        QTest::newRow("automatic redraw off")
            << int(Qt::RightButton) << QPoint(100, 100) << QPoint(144, 133) << false
            << QList<double>{-1.4, 3, -1, 2.66} << "Координаты 0,31 ; 1,00";
    }
    void dragStep()
    {
        QFETCH(int, button);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, autoRedraw);
        QFETCH(QList<double>, bounds);
        QFETCH(QString, caption);
        // An upper bound of 2,33 makes the y range 3,33, which is exactly 0,01 for each of the 333
        // rows.
        m->ui.EditMaxY->setText(QStringLiteral("2,33"));
        QCOMPARE(m->MaxY, 2.33);
        if (!autoRedraw) {
            m->ui.AutoReDrawChck->click();
            QVERIFY(!m->AutoRedraw);
        }
        const QStringList texts = boundTexts(m);
        const Qt::MouseButton b = Qt::MouseButton(button);
        press(b, Qt::NoButton, from);
        // Marked between press and move, so that the redraw found below belongs to the move.
        markUndrawn();
        move(b, to);
        QCOMPARE(m->ui.CoordsLabel->text(), caption);
        // QCOMPARE allows doubles a tiny relative difference, which the sums behind these bounds
        // need: -1 - 44 * 4 / 440 need not be the same bits as the literal -1.4.
        QCOMPARE(m->MinX, bounds[0]);
        QCOMPARE(m->MaxX, bounds[1]);
        QCOMPARE(m->MinY, bounds[2]);
        QCOMPARE(m->MaxY, bounds[3]);
        QVERIFY(redrawn());
        QCOMPARE(boundTexts(m), texts);
        QCOMPARE(m->AutoRedraw, autoRedraw);

        // The step starts from where the last one ended: no move, no shift.
        markUndrawn();
        // Had the first move not stored its end point, this one would shift the edges by the whole
        // distance again, MinX to about -1,8 in the first row. A step of no distance still
        // redraws.
        move(b, to);
        QCOMPARE(m->MinX, bounds[0]);
        QCOMPARE(m->MaxX, bounds[1]);
        QCOMPARE(m->MinY, bounds[2]);
        QCOMPARE(m->MaxY, bounds[3]);
        QVERIFY(redrawn());
        release(b, Qt::NoButton, to);
    }

    // While dragging, the redraw leaves the basins strip out.
    void dragLeavesBasinsOut()
    {
        m->ui.AutoDrawBassCheck->click();
        QVERIFY(m->AutoBasins);
        // Counts the white points of a single row, 8 above the lower edge of the plot. Of about
        // 440 points, fewer than 40 white means that the strip is painted and more than 400 that
        // it was left out; the gap between the limits leaves room for other lines crossing the
        // row.
        auto whiteInStrip = [this] {
            const int y = plot()->height() - 8;
            int white = 0;
            for (int x = 0; x < plot()->width(); ++x)
                white += support::pixel(plot(), x, y) == Color(0x00FFFFFF);
            return white;
        };
        // A full redraw outside a drag shows the strip painted first. Without this the blank strip
        // found during the drag would prove nothing.
        m->ui.ReDrawBut->click();
        QVERIFY2(whiteInStrip() < 40, qPrintable(QString::number(whiteInStrip())));
        press(Qt::MiddleButton, Qt::NoButton, QPoint(100, 100));
        // One column is enough, since it is the move that redraws and not the press. The middle
        // button is used because its release does not scale, and so brings no redraw that would
        // paint the strip again.
        move(Qt::MiddleButton, QPoint(101, 100));
        QVERIFY2(whiteInStrip() > 400, qPrintable(QString::number(whiteInStrip())));
        release(Qt::MiddleButton, Qt::NoButton, QPoint(101, 100));
        QVERIFY2(whiteInStrip() > 400, "the release draws nothing");
    }

    // A right click without moving changes no bound until the release, which
    // writes the four bounds with 2 decimals and makes the y range
    // proportional.
    void rightClickWithoutMoving()
    {
        // A bound of 5 is clearly out of proportion. On release the scaling turns it into -1 + 4 *
        // 333 / 440 = 2,0273, a new text, and this change is what redraws the plot.
        m->ui.EditMaxY->setText(QStringLiteral("5"));
        QCOMPARE(m->MaxY, 5.0);
        press(Qt::RightButton, Qt::NoButton, QPoint(50, 50));
        QCOMPARE(boundTexts(m), (QStringList{"-1", "3", "-1", "5"}));
        QCOMPARE(m->MaxY, 5.0);
        markUndrawn();
        release(Qt::RightButton, Qt::NoButton, QPoint(50, 50));
        QVERIFY(!m->Dragging);
        // Three edits keep the two decimals written by the release, while the fourth has already
        // been replaced by the scaling, which writes 5 significant digits. A text of 5,00 here
        // would mean that the scaling did not run.
        QCOMPARE(boundTexts(m), (QStringList{"-1,00", "3,00", "-1,00", "2,0273"}));
        QCOMPARE(m->MaxY, 2.0273);
        QVERIFY(redrawn()); // through the scaling's write, with AutoRedraw on
        QVERIFY(m->AutoRedraw);
    }

    // A left click also rewrites the four edits, without reading them back.
    void leftClickRewritesEdits()
    {
        // A value with three decimals shows the difference between text and bound: the edit is
        // rewritten as 0,13, but MinX stays 0.125. Typing in the same edit does change the bound,
        // as the next line checks, so the rewriting must not act like typing even though
        // AutoRedraw is on again afterwards.
        m->ui.EditMinX->setText(QStringLiteral("0,125"));
        QCOMPARE(m->MinX, 0.125);
        press(Qt::LeftButton, Qt::NoButton, QPoint(100, 100));
        QVERIFY(!m->Dragging);
        release(Qt::LeftButton, Qt::NoButton, QPoint(100, 100));
        QCOMPARE(boundTexts(m), (QStringList{"0,13", "3,00", "-1,00", "2,03"}));
        QCOMPARE(m->MinX, 0.125);
        QCOMPARE(m->MaxY, 2.0273);
        QVERIFY(m->AutoRedraw);
        // The click itself belongs to the cobweb: x = 0,778 starts it.
        QCOMPARE(m->ui.EditX0->text(), QStringLiteral("0,78"));
    }

    // What a click writes back is each bound in 5 digits with 2 decimals.
    void leftClickRewritesLongBounds_data()
    {
        // Rounding to 5 significant digits comes before the decimals are filled in. So 1234,56
        // becomes 1234,6 and is written as 1234,60, while 123456 has too many digits before the
        // comma and is written as 1,2346E5.
        QTest::addColumn<QStringList>("typed"); // MinX, MaxX, MinY, MaxY
        QTest::addColumn<QStringList>("written");
        QTest::newRow("four digits before the comma") << QStringList{"-1234,56", "1234,56", "-1234,56", "1234,56"}
                                                      << QStringList{"-1234,60", "1234,60", "-1234,60", "1234,60"};
        QTest::newRow("six: the general form") << QStringList{"-123456", "123456", "-123456", "123456"}
                                               << QStringList{"-1,2346E5", "1,2346E5", "-1,2346E5", "1,2346E5"};
    }
    void leftClickRewritesLongBounds()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, written);
        // The edits are filled in the order of the columns. Starting from the range -1 to 3, this
        // lowers each lower bound before it raises the upper one, so the minimum stays below the
        // maximum after every single text.
        EditBox *const edits[] = {m->ui.EditMinX, m->ui.EditMaxX, m->ui.EditMinY, m->ui.EditMaxY};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(typed[i]);
        QCOMPARE(m->MaxY, numtext::toReal(typed[3].toStdString()));
        press(Qt::LeftButton, Qt::NoButton, QPoint(100, 100));
        release(Qt::LeftButton, Qt::NoButton, QPoint(100, 100));
        QCOMPARE(boundTexts(m), written);
    }

    // During a middle drag: the right press does nothing, its release ends the
    // drag and scales, the middle release rewrites the edits once more.
    void rightPressDuringMiddleDrag()
    {
        // The press in the upper left half takes MinX and MaxY. The move of 22 columns is 22 * 4 /
        // 440 = 0,2, which brings MinX to -1,2 and widens the x range to 4,2.
        press(Qt::MiddleButton, Qt::NoButton, QPoint(100, 100));
        move(Qt::MiddleButton, QPoint(122, 100));
        QCOMPARE(m->MinX, -1.2);
        double *edgeX = m->DragEdgeX, *edgeY = m->DragEdgeY;
        markUndrawn();
        // The point lies in the lower right half on purpose. If this press started a drag of its
        // own, it would choose MaxX and MinY and store (300, 300), and the checks below would
        // notice.
        press(Qt::RightButton, Qt::MiddleButton, QPoint(300, 300));
        QVERIFY(m->Dragging);
        QCOMPARE(m->DragEdgeX, edgeX);
        QCOMPARE(m->DragEdgeY, edgeY);
        QCOMPARE(int(m->DragLastX), 122);
        QCOMPARE(int(m->DragLastY), 100);
        QVERIFY(!redrawn());
        release(Qt::RightButton, Qt::MiddleButton, QPoint(300, 300));
        QVERIFY(!m->Dragging);
        // -1 + 4.2 * 333 / 440 in the general format of 5 digits
        QCOMPARE(boundTexts(m), (QStringList{"-1,20", "3,00", "-1,00", "2,1786"}));
        QCOMPARE(m->MaxY, 2.1786);
        // Moves with the middle button still held no longer drag.
        move(Qt::MiddleButton, QPoint(200, 200));
        QCOMPARE(m->MinX, -1.2);
        QCOMPARE(m->MaxY, 2.1786);
        // The drag is over by now, yet this release still writes the four edits: 2,1786 turns into
        // 2,18. MaxY keeps its four decimals, so the text is not read back and the scaling does
        // not run again.
        release(Qt::MiddleButton, Qt::NoButton, QPoint(200, 200));
        QCOMPARE(boundTexts(m), (QStringList{"-1,20", "3,00", "-1,00", "2,18"}));
        QCOMPARE(m->MaxY, 2.1786);
    }

    // The left button pressed during a drag reaches no click handler: the
    // drag holds the mouse. Its release ends the drag without scaling.
    void leftClickDuringDrag()
    {
        const QString x0 = m->ui.EditX0->text();
        const QString mode = m->ui.ModeLabel->text();
        press(Qt::RightButton, Qt::NoButton, QPoint(100, 100));
        // One row down raises MaxY by about 0,009 to about 2,036. That is enough to tell the two
        // outcomes apart: a plain release writes 2,04, while scaling would bring back 2,0273,
        // because the x range has not changed.
        move(Qt::RightButton, QPoint(100, 101));
        press(Qt::LeftButton, Qt::RightButton, QPoint(100, 101));
        release(Qt::LeftButton, Qt::RightButton, QPoint(100, 101));
        QVERIFY(!m->Dragging);
        QCOMPARE(m->ui.EditX0->text(), x0);
        QCOMPARE(m->ui.ModeLabel->text(), mode);
        QCOMPARE(m->ui.EditMaxY->text(), QString::fromStdString(numtext::fixed(m->MaxY, 5, 2)));
        // The right button comes up after the drag has already ended. This release must not reach
        // the cobweb either, so the start value is compared once more.
        release(Qt::RightButton, Qt::NoButton, QPoint(100, 101));
        QCOMPARE(m->ui.EditX0->text(), x0);
    }

    // Through the window: the plot holds the mouse during a drag, so moves
    // and the release outside it reach it with positions relative to it.
    void dragHoldsTheMouse()
    {
        // The window has to be visible here, because the events go in at the window and Qt itself
        // decides which widget receives them. The tests that use sendMouse() skip that decision
        // and could not show that the plot holds the mouse.
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        support::settle();
        QWindow *win = m->windowHandle();
        const QPoint origin = plot()->mapTo(m, QPoint(0, 0));
        QTest::mousePress(win, Qt::RightButton, {}, origin + QPoint(100, 100));
        QVERIFY(m->Dragging);
        // Over the settings column, to the right of the plot.
        QTest::mouseMove(win, origin + QPoint(540, 100));
        // The move is 440 columns to the right, so MinX goes from -1 to -5. The caption uses the
        // range before the step: column 540 is -1 + 540 / 110 = 3,91, and row 100 is 2,0273 -
        // 0,9091 = 1,12.
        QCOMPARE(m->MinX, -5.0); // 440 columns are 4 units
        QCOMPARE(m->MaxX, 3.0);
        QCOMPARE(m->ui.CoordsLabel->text(), QStringLiteral("Координаты 3,91 ; 1,12"));
        QTest::mouseRelease(win, Qt::RightButton, {}, origin + QPoint(540, 100));
        QVERIFY(!m->Dragging);
        QCOMPARE(m->ui.EditMinX->text(), QStringLiteral("-5,00"));
        // -1 + 8 * 333 / 440
        QCOMPARE(m->ui.EditMaxY->text(), QStringLiteral("5,0545"));
        QVERIFY(support::reports().isEmpty());
    }

    // A release that a modal error box took ends the drag at the next move:
    // the drag does not go on, box after box, under a button no longer held.
    void releaseTakenByErrorBox()
    {
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        support::settle();
        QWindow *win = m->windowHandle();
        const QPoint origin = plot()->mapTo(m, QPoint(0, 0));
        // Every redraw now fails in the cobweb's step count.
        m->ui.NumberofIteratEdit->setText(QStringLiteral("abc"));
        // Turns the recording of reports off, so that a failing redraw opens a real message box
        // with its own event loop. The next lines depend on that loop; recording is turned on
        // again near the end of the test, and by init() in any case.
        errors::setHook(nullptr);
        int boxes = 0;
        auto answerBox = [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                // The button comes up while the box is open.
                QTest::mouseRelease(win, Qt::RightButton, {}, origin + QPoint(120, 100));
                box->accept();
            }
        };
        QTest::mousePress(win, Qt::RightButton, {}, origin + QPoint(100, 100));
        // The timer is armed before the move, since the box opens inside the handling of the move
        // and the code after it has to wait. The timer fires in the box's own event loop and
        // closes it.
        QTimer::singleShot(0, answerBox);
        QTest::mouseMove(win, origin + QPoint(110, 100));
        QTRY_COMPARE(boxes, 1);
        QVERIFY(m->Dragging); // the release never reached the plot
        // The first move was 10 columns, so this is -1 - 10 / 110, about -1,0909. The release step
        // writes it as -1,09 and the scaling reads that text back, which is why MinX is exactly
        // -1.09 below. Dragging on to column 130 would have given about -1,27.
        const double minX = m->MinX;
        // The next move, with no button held, ends the drag (and scales: it
        // was the right button) instead of dragging on.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                box->accept();
            }
        });
        QTest::mouseMove(win, origin + QPoint(130, 100));
        QVERIFY(!m->Dragging);
        // The release step wrote the bounds and the scaling read them back.
        QCOMPARE(m->ui.EditMinX->text(), QString::fromStdString(numtext::fixed(minX, 5, 2)));
        QCOMPARE(m->MinX, -1.09);
        QCOMPARE(boxes, 2); // the scaling's redraw meets the bad text once more
        // Recording is back before the last move, so that an unexpected error would land in the
        // list checked below and not open a box that nothing here would close.
        support::recordReports();
        QTest::mouseMove(win, origin + QPoint(150, 100));
        QCOMPARE(m->MinX, -1.09);
        QVERIFY(support::reports().isEmpty());
    }

    // A range dragged to zero or below is drawn as the transforms give it;
    // nothing undefined happens and the next reading restores order.
    void dragToDegenerateRange_data()
    {
        // The drag starts at (10, 10), in the upper left half, and so moves MinX and MaxY. Moving
        // left raises MinX towards MaxX, and moving up lowers MaxY towards MinY.
        QTest::addColumn<Move>("how");
        QTest::newRow("x range to zero") << Move::ZeroX;
        QTest::newRow("x range negative") << Move::NegativeX;
        QTest::newRow("y range to zero") << Move::ZeroY;
        QTest::newRow("far outside") << Move::FarOutside;
    }
    void dragToDegenerateRange()
    {
        QFETCH(Move, how);
        const QPoint from(10, 10); // MinX and MaxY
        press(Qt::RightButton, Qt::NoButton, from);
        QPoint to = from;
        switch (how) {
        // 440 columns are the whole range of 4, so MinX arrives at MaxX. The 484 columns of the
        // next case are 4,4 and carry it past, to 3,4. The 333 rows of the third case are the
        // whole y range. The last case sends MinX to about -299 and MaxY far below MinY.
        case Move::ZeroX: to = from - QPoint(440, 0); break;
        case Move::NegativeX: to = from - QPoint(484, 0); break;
        case Move::ZeroY: to = from - QPoint(0, 333); break;
        case Move::FarOutside: to = QPoint(32767, -32768); break;
        }
        move(Qt::RightButton, to);
        // The end of the move is a computed sum, so the range is compared with a small limit and
        // not with zero.
        if (how == Move::ZeroX)
            QVERIFY(std::fabs(m->MaxX - m->MinX) < 1e-12);
        if (how == Move::NegativeX)
            QVERIFY(m->MinX > m->MaxX);
        if (how == Move::ZeroY)
            QVERIFY(std::fabs(m->MaxY - m->MinY) < 1e-12);
        // Further steps on the degenerate range, here and far away.
        move(Qt::RightButton, to + QPoint(7, -9));
        move(Qt::RightButton, QPoint(-32768, 32767));
        move(Qt::RightButton, from);
        release(Qt::RightButton, Qt::NoButton, from);
        QVERIFY(!m->Dragging);
        // The scaling's reading put the texts the release wrote back in order.
        QVERIFY(m->ReadParams());
        QVERIFY(m->MinX < m->MaxX);
        QVERIFY(m->MinY < m->MaxY);
        m->ui.ReDrawBut->click();
        QVERIFY(support::reports().isEmpty());
    }

    // ---- Proportional scaling ----

    void proportionalScaling_data()
    {
        // The upper bound becomes MinY + (MaxX - MinX) * height / width. For 441 columns this is
        // -1 + 4 * 333 / 441 = 2,0204. A failed reading or a plot side of zero leaves text and
        // bound alone, and neither raises a report.
        QTest::addColumn<Scale>("setup");
        QTest::addColumn<QString>("maxYText");
        QTest::addColumn<double>("maxY");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("440 x 333") << Scale::Design << "2,0273" << 2.0273 << true;
        QTest::newRow("441 x 333") << Scale::Wide << "2,0204" << 2.0204 << true;
        QTest::newRow("text unchanged: no redraw") << Scale::Unchanged << "2,0273" << 2.0273 << false;
        QTest::newRow("automatic redraw off") << Scale::AutoRedrawOff << "3,0273" << 2.0273 << false;
        QTest::newRow("reading fails") << Scale::BadText << "2" << 2.0273 << false;
        QTest::newRow("plot without width") << Scale::NoWidth << "2" << 2.0 << false;
        QTest::newRow("plot without height") << Scale::NoHeight << "2" << 2.0 << false;
    }
    void proportionalScaling()
    {
        QFETCH(Scale, setup);
        QFETCH(QString, maxYText);
        QFETCH(double, maxY);
        QFETCH(bool, drawn);
        switch (setup) {
        case Scale::Design: m->ui.EditMaxY->setText(QStringLiteral("2")); break;
        case Scale::Wide:
            m->ui.EditMaxY->setText(QStringLiteral("2"));
            resizeWindow(641, 433);
            QCOMPARE(plot()->width(), 441);
            break;
        case Scale::Unchanged: break;
        // Redraw is switched off before the edit is changed, so the new MinY is at first just
        // text. The expected 3,0273 = 0 + 3,0273 shows that the scaling reads the texts itself.
        // The text it writes is not read back in this mode, so the field MaxY stays at 2,0273.
        case Scale::AutoRedrawOff:
            m->ui.AutoReDrawChck->click();
            m->ui.EditMinY->setText(QStringLiteral("0"));
            break;
        // The texts are changed while redraw is off, so the fields keep the old values. The
        // unreadable MinX then makes the scaling's own reading fail, and MaxY is still 2,0273
        // although its edit says 2.
        case Scale::BadText:
            m->ui.AutoReDrawChck->click();
            m->ui.EditMaxY->setText(QStringLiteral("2"));
            m->ui.EditMinX->setText(QStringLiteral("-"));
            m->ui.AutoReDrawChck->click();
            break;
        case Scale::NoWidth:
        case Scale::NoHeight:
            // Just one side of the plot is set to zero and the other keeps its usual size. The
            // width is the divisor in the scaling, and a height of zero would collapse the y
            // range.
            m->ui.EditMaxY->setText(QStringLiteral("2"));
            plot()->resize(setup == Scale::NoWidth ? 0 : 440, setup == Scale::NoHeight ? 0 : 333);
            break;
        }
        // Whatever the preparation still has to draw is finished before the mark is set, so that
        // the flag speaks for the scaling alone.
        support::settle();
        markUndrawn();
        m->MakeProportionalClick(m);
        QCOMPARE(m->ui.EditMaxY->text(), maxYText);
        QCOMPARE(m->MaxY, maxY);
        QCOMPARE(redrawn(), drawn);
        QVERIFY(support::reports().isEmpty());
    }

    // ---- Typing and stepping ----

    void keyFilter_data()
    {
        // The filter judges single characters, not numbers: a minus is taken even after the 1,
        // which gives 1-. For A, X0 and the bounds the rows show a full stop or a letter refused,
        // while the iterations and skip edits take whatever is typed and leave the judgement to
        // the reading.
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("A: digit") << "ParamA" << "7" << "17";
        QTest::newRow("A: comma") << "ParamA" << "," << "1,";
        QTest::newRow("A: minus") << "ParamA" << "-" << "1-";
        QTest::newRow("A: full stop") << "ParamA" << "." << "1";
        QTest::newRow("A: blank") << "ParamA" << " " << "1";
        QTest::newRow("A: letter e") << "ParamA" << "e" << "1";
        QTest::newRow("A: plus") << "ParamA" << "+" << "1";
        QTest::newRow("A: cyrillic") << "ParamA" << "б" << "1";
        QTest::newRow("A: backspace") << "ParamA" << "\b" << "";
        QTest::newRow("X0: full stop") << "EditX0" << "." << "1";
        QTest::newRow("MinX: full stop") << "EditMinX" << "." << "1";
        QTest::newRow("MaxX: letter") << "EditMaxX" << "x" << "1";
        QTest::newRow("MinY: full stop") << "EditMinY" << "." << "1";
        QTest::newRow("MaxY: full stop") << "EditMaxY" << "." << "1";
        QTest::newRow("iterations: full stop") << "NumberofIteratEdit" << "." << "1.";
        QTest::newRow("iterations: letter") << "NumberofIteratEdit" << "б" << "1б";
        QTest::newRow("skip: full stop") << "LeaveEdit" << "." << "1.";
    }
    void keyFilter()
    {
        QFETCH(QString, editName);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        if (editName == QLatin1String("LeaveEdit"))
            m->ui.MissCheckBox->click(); // enables it
        EditBox *e = edit(editName);
        e->setText(QStringLiteral("1"));
        e->setFocus();
        // Puts the cursor behind the 1 without selecting it. A selected text would be replaced by
        // the typed character, and the digit row would give 7 in place of 17.
        e->end(false);
        const QChar c = typed[0];
        // Qt's key codes for Latin letters are those of the capitals, hence toUpper(): typed e
        // becomes Key_E. The Cyrillic letter has no code in this range and is sent as an unknown
        // key. What the edit inserts is the text passed along with the key.
        const Qt::Key key = c.unicode() == 8 ? Qt::Key_Backspace
                            : c.unicode() < 128 ? Qt::Key(QChar(c).toUpper().unicode())
                                                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::KeyAction::Click, e, key, typed, Qt::NoModifier);
        QCOMPARE(e->text(), after);
    }

    // Up and Down step A only from ParamA; the key then goes on to the edit.
    void arrowKeys()
    {
        // The handler is called directly to see what it does with the key code, which must come
        // out unchanged for the key to travel on. The same code that steps A from ParamA has no
        // effect when EditMinX is the sender.
        int key = 38;
        m->ParamKeyDown(m->ui.EditMinX, key);
        QCOMPARE(key, 38);
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,5"));
        QTest::keyClick(m->ui.EditMinX, Qt::Key_Up);
        QCOMPARE(m->ui.EditMinX->text(), QStringLiteral("-1"));
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,5"));
        key = 40;
        m->ParamKeyDown(m->ui.ParamA, key);
        QCOMPARE(key, 40);
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,4"));
        QTest::keyClick(m->ui.ParamA, Qt::Key_Left); // other keys do nothing here
        QTest::keyClick(m->ui.ParamA, Qt::Key_PageUp);
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,4"));
    }

    void stepping_data()
    {
        // Tag holds the step of A in units of 0,0001: 1000 is 0,1, 1 is 0,0001, and a negative
        // value reverses the direction. A redraw follows a changed text, not a changed value: step
        // 0 turns 3,50 into 3,5 and draws, but leaves 3,5 as it is and does not draw. A text that
        // cannot be read is reported and kept.
        QTest::addColumn<QString>("by");       // a spin button's name, or "Up" / "Down"
        QTest::addColumn<bool>("up");          // the half
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("tag");          // 0x7fffffff: keep the layout's
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("drawn");
        const int keep = 0x7fffffff;
        auto row = [&](const char *name, const char *by, bool up, const char *e, const char *before, int tag,
                       const char *after, QString report, bool drawn) {
            QTest::newRow(name) << by << up << e << before << tag << after << report << drawn;
        };
        row("A 3,5 up by half", "SpinButton1", true, "ParamA", "3,5", keep, "3,6", "", true);
        row("A 3,5 down by half", "SpinButton1", false, "ParamA", "3,5", keep, "3,4", "", true);
        row("A 3,5 up by Up", "Up", true, "ParamA", "3,5", keep, "3,6", "", true);
        row("A 3,5 down by Down", "Down", false, "ParamA", "3,5", keep, "3,4", "", true);
        row("A 0,1 down to zero", "SpinButton1", false, "ParamA", "0,1", keep, "0", "", true);
        row("A step 0,0001", "SpinButton1", true, "ParamA", "3,5", 1, "3,5001", "", true);
        row("A step 0 on a plain text", "SpinButton1", true, "ParamA", "3,5", 0, "3,5", "", false);
        row("A step 0 rewrites the text", "Up", true, "ParamA", "3,50", 0, "3,5", "", true);
        row("A negative step reverses", "SpinButton1", true, "ParamA", "3,5", -1000, "3,4", "", true);
        row("A negative step by Down", "Down", false, "ParamA", "3,5", -1000, "3,6", "", true);
        row("A bad text", "SpinButton1", true, "ParamA", "-", keep, "-", badReal("-"), false);
        row("A empty text", "Down", false, "ParamA", "", keep, "", badReal(""), false);
        // The bounds first step by 1 and are then rounded to a whole number, with halves going to
        // the even one. So 0,5 up is 1,5 and gives 2, and 2,5 up is 3,5 and gives 4, while 2,5
        // down is 1,5 and gives 2.
        row("MinX 0,5 up", "SpinButton5", true, "EditMinX", "0,5", keep, "2", "", true);
        row("MinX 0,5 down", "SpinButton5", false, "EditMinX", "0,5", keep, "0", "", true);
        row("MinX 2,5 up", "SpinButton5", true, "EditMinX", "2,5", keep, "4", "", true);
        row("MinX 2,5 down", "SpinButton5", false, "EditMinX", "2,5", keep, "2", "", true);
        row("MinX steps by 1 whatever its Tag", "SpinButton5", true, "EditMinX", "-1", 5000, "0", "", true);
        row("MaxX up", "SpinButton7", true, "EditMaxX", "3", keep, "4", "", true);
        row("MinY down", "SpinButton6", false, "EditMinY", "-1", keep, "-2", "", true);
        row("MaxY up snaps", "SpinButton8", true, "EditMaxY", "2,0273", keep, "3", "", true);
        row("iterations up", "SpinButton9", true, "NumberofIteratEdit", "100", keep, "101", "", false);
        // The same rounding applies to the count: 1,5 + 1 = 2,5 goes to the even 2, not to 3.
        row("iterations 1,5 up", "SpinButton9", true, "NumberofIteratEdit", "1,5", keep, "2", "", false);
        row("skip down", "SpinButton10", false, "LeaveEdit", "500", keep, "499", "", false);
        row("bound bad text", "SpinButton5", true, "EditMinX", "x", keep, "x", badReal("x"), false);
        row("iterations bad text", "SpinButton9", false, "NumberofIteratEdit", "1.5", keep, "1.5", badReal("1.5"),
            false);
        // Results that do not fit 32 bits stop at the nearest end and do not wrap round. The last
        // row starts at the end itself, where one more step changes nothing.
        row("beyond 32 bits up", "SpinButton9", true, "NumberofIteratEdit", "3000000000", keep, "2147483647", "",
            false);
        row("beyond 32 bits down", "SpinButton9", false, "NumberofIteratEdit", "-3000000000", keep, "-2147483648",
            "", false);
        row("at the 32-bit end", "SpinButton9", true, "NumberofIteratEdit", "2147483647", keep, "2147483647", "",
            false);
    }
    void stepping()
    {
        QFETCH(QString, by);
        QFETCH(bool, up);
        QFETCH(QString, editName);
        QFETCH(QString, before);
        QFETCH(int, tag);
        QFETCH(QString, after);
        QFETCH(QString, report);
        QFETCH(bool, drawn);
        if (editName == QLatin1String("LeaveEdit"))
            m->ui.MissCheckBox->click();
        EditBox *e = edit(editName);
        e->setText(before);
        if (tag != 0x7fffffff)
            e->setTag(tag);
        // Setting the text above can redraw, and may report a text that cannot be read. The list
        // is emptied and the mark set after it, so that the comparisons below concern the step
        // alone.
        support::reports().clear();
        markUndrawn();
        // The keys go to ParamA whatever the row's edit is, so rows by Up or Down make sense for
        // ParamA alone. Which key is sent depends on the column up, which must agree with the
        // name.
        if (by == QLatin1String("Up") || by == QLatin1String("Down")) {
            QTest::keyClick(m->ui.ParamA, up ? Qt::Key_Up : Qt::Key_Down);
        } else {
            QToolButton *half = up ? spin(by)->upHalf() : spin(by)->downHalf();
            QVERIFY(half->isEnabled());
            // The press makes the step and the prompt release keeps the half from repeating it, so
            // a row sees exactly one step.
            QTest::mousePress(half, Qt::LeftButton);
            QTest::mouseRelease(half, Qt::LeftButton);
        }
        QCOMPARE(e->text(), after);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        QCOMPARE(redrawn(), drawn);
        // A is compared just where a redraw was expected, as in the other rows the text is either
        // unreadable or the same as before.
        if (editName == QLatin1String("ParamA") && drawn)
            QCOMPARE(m->A, numtext::toReal(after.toStdString()));
    }

    // With automatic redraw off the step writes the text only; A and the plot
    // follow at the next reading.
    void stepWithoutAutoRedraw()
    {
        m->ui.AutoReDrawChck->click();
        QVERIFY(!m->AutoRedraw);
        markUndrawn();
        QTest::mousePress(m->ui.SpinButton1->upHalf(), Qt::LeftButton);
        QTest::mouseRelease(m->ui.SpinButton1->upHalf(), Qt::LeftButton);
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,6"));
        // A keeps the old 3,5 while the edit already shows 3,6. The redraw button then reads the
        // edits, and the field catches up.
        QCOMPARE(m->A, 3.5);
        QVERIFY(!redrawn());
        m->ui.ReDrawBut->click();
        QCOMPARE(m->A, 3.6);
        QVERIFY(redrawn());
    }

    // A held half repeats the step, and every repetition redraws.
    void heldHalfRepeats()
    {
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        support::settle();
        QStringList texts;
        int draws = 0;
        auto change = m->ui.ParamA->onChange;
        // Wraps the edit's handler to look at every single step. The mark is set before the
        // original handler runs, so each true result, added as 1, stands for a redraw made by that
        // very step. The original is captured as a copy, because the member it came from is being
        // overwritten.
        m->ui.ParamA->onChange = [&, change] {
            texts << m->ui.ParamA->text();
            markUndrawn();
            change();
            draws += redrawn();
        };
        QTest::mousePress(m->ui.SpinButton1->upHalf(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(texts.size() >= 3, 5000);
        QTest::mouseRelease(m->ui.SpinButton1->upHalf(), Qt::LeftButton);
        // More than three steps may have arrived by the time the half is released, so the list is
        // cut to three here. The comparisons after it use the full list, whatever its length.
        QCOMPARE(texts.mid(0, 3), (QStringList{"3,6", "3,7", "3,8"}));
        QCOMPARE(draws, texts.size());
        QCOMPARE(m->ui.ParamA->text(), texts.last());
        const auto n = texts.size();
        QTest::qWait(250);
        QCOMPARE(texts.size(), n);
        // The wrapper refers to local variables of this test, while the edit lives until
        // cleanup(). Putting the old handler back keeps later changes from reaching variables that
        // are gone.
        m->ui.ParamA->onChange = change;
    }

    // The window shown short, its settings column scrolled a little: ParamA
    // still in view, and room to scroll both ways.
    void showShort()
    {
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        // A height of 250 is too small for the settings column, so its scroll bar appears. The
        // tests that call this compare the bar with 20 afterwards; away from the end of its range,
        // a stray key would move it in either direction.
        m->resize(640, 250);
        support::settle();
        QScrollBar *bar = m->ui.ScrollBox1->verticalScrollBar();
        QVERIFY(bar->isVisible());
        bar->setValue(20);
        QCOMPARE(bar->value(), 20);
    }

    // Up and Down (and the page keys) end at the edit box: ParamA steps A by
    // them, every edit box keeps its text, and the column does not scroll.
    void keysStayInEdits_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("a");
        QTest::newRow("ParamA Up") << "ParamA" << int(Qt::Key_Up) << "3,6";
        QTest::newRow("ParamA Down") << "ParamA" << int(Qt::Key_Down) << "3,4";
        QTest::newRow("ParamA PageDown") << "ParamA" << int(Qt::Key_PageDown) << "3,5";
        QTest::newRow("ParamA PageUp") << "ParamA" << int(Qt::Key_PageUp) << "3,5";
        QTest::newRow("EditMinX Up") << "EditMinX" << int(Qt::Key_Up) << "3,5";
        QTest::newRow("EditMaxY Down") << "EditMaxY" << int(Qt::Key_Down) << "3,5";
        QTest::newRow("EditX0 Down") << "EditX0" << int(Qt::Key_Down) << "3,5";
        QTest::newRow("NumberofIteratEdit Up") << "NumberofIteratEdit" << int(Qt::Key_Up) << "3,5";
        QTest::newRow("LeaveEdit PageDown") << "LeaveEdit" << int(Qt::Key_PageDown) << "3,5";
    }
    void keysStayInEdits()
    {
        QFETCH(QString, editName);
        QFETCH(int, key);
        QFETCH(QString, a);
        showShort();
        EditBox *e = edit(editName);
        const QString before = e->text();
        QTest::keyClick(e, Qt::Key(key));
        QCOMPARE(m->ui.ParamA->text(), a);
        // ParamA is left out because its text is meant to change with Up and Down, and it has
        // already been compared with the expected value of A.
        if (e != m->ui.ParamA)
            QCOMPARE(e->text(), before);
        QCOMPARE(m->ui.ScrollBox1->verticalScrollBar()->value(), 20);
        QVERIFY(support::reports().isEmpty());
    }

    // A spin button focused from the keyboard shows a focus mark, and Up
    // and Down press its halves, in either window; the column stays put.
    void spinButtonKeys_data()
    {
        // Both windows have a SpinButton1 with a different edit, so a row needs the flag as well
        // as the name. The two rows for the diagram window step by 5: 50 becomes 55 and 500
        // becomes 495.
        QTest::addColumn<bool>("bifurc");
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("report");
        QTest::newRow("A up") << false << "SpinButton1" << int(Qt::Key_Up) << "ParamA" << "3,5" << "3,6" << "";
        QTest::newRow("A down") << false << "SpinButton1" << int(Qt::Key_Down) << "ParamA" << "3,5" << "3,4" << "";
        QTest::newRow("MinX up snaps") << false << "SpinButton5" << int(Qt::Key_Up) << "EditMinX" << "0,5" << "2"
                                       << "";
        QTest::newRow("iterations down") << false << "SpinButton9" << int(Qt::Key_Down) << "NumberofIteratEdit"
                                         << "100" << "99" << "";
        QTest::newRow("skip up") << false << "SpinButton10" << int(Qt::Key_Up) << "LeaveEdit" << "500" << "501"
                                 << "";
        QTest::newRow("page key does nothing") << false << "SpinButton1" << int(Qt::Key_PageDown) << "ParamA"
                                               << "3,5" << "3,5" << "";
        QTest::newRow("bad text") << false << "SpinButton6" << int(Qt::Key_Down) << "EditMinY" << "x" << "x"
                                  << badReal("x");
        QTest::newRow("diagram points up") << true << "SpinButton4" << int(Qt::Key_Up) << "KvoEdit" << "50" << "55"
                                           << "";
        QTest::newRow("diagram transient down") << true << "SpinButton1" << int(Qt::Key_Down) << "NUstEdit"
                                                << "500" << "495" << "";
    }
    void spinButtonKeys()
    {
        QFETCH(bool, bifurc);
        QFETCH(QString, spinName);
        QFETCH(int, key);
        QFETCH(QString, editName);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, report);
        showShort();
        QWidget *win = m;
        if (bifurc) {
            m->ui.BifButton->click();
            win = w.bifurc;
            support::settle();
        }
        // Keyboard focus belongs to the active window, so without waiting for activation the focus
        // checks below would have nothing to look at.
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        auto *s = win->findChild<SpinButton *>(spinName);
        auto *e = win->findChild<EditBox *>(editName);
        QVERIFY(s && e);
        e->setText(before);
        // Taken after the text is set and before the focus arrives, so that the focus is the only
        // thing this test changes on the button between the two pictures.
        const QImage unfocused = s->grab().toImage();
        s->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), s);
        support::settle();
        QVERIFY(s->grab().toImage() != unfocused);
        support::reports().clear();
        // The key is sent to whichever widget has the focus, as a real keyboard would do it. The
        // last check makes sure that stepping has not handed the focus to the edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(e->text(), after);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        QCOMPARE(m->ui.ScrollBox1->verticalScrollBar()->value(), 20);
        QCOMPARE(QApplication::focusWidget(), s);
    }

    // A held key repeats the step once for each of its own repetitions; the
    // half is not repeated by the button's timer as well.
    void spinButtonKeyRepeat()
    {
        showShort();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        SpinButton *s = m->ui.SpinButton1;
        s->setFocus(Qt::TabFocusReason);
        // Builds the events by hand to control the repeat flag, which tells a held key's
        // repetitions from its first press.
        auto key = [&](QEvent::Type type, bool repeated) {
            QKeyEvent e(type, Qt::Key_Up, Qt::NoModifier, QString(), repeated);
            QCoreApplication::sendEvent(s, &e);
        };
        key(QEvent::KeyPress, false);
        key(QEvent::KeyPress, true);
        key(QEvent::KeyPress, true);
        // Three presses take A from 3,5 to 3,8. Had the key also started the half's own timer,
        // more steps would have been added during this wait. The second wait checks the same after
        // the release.
        QTest::qWait(600); // longer than the halves' repeat delay
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,8"));
        key(QEvent::KeyRelease, false);
        QTest::qWait(150);
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,8"));
        QVERIFY(!s->upHalf()->isDown());
    }

    // ---- Editing the step ----

    void stepDialog_data()
    {
        // The offered text is the tag divided by 10000, in 2 significant digits with 4 decimals:
        // 1234 gives 0,1200. Cancel counts as that offered text and is read back like an answer,
        // so 1234 becomes 1200 either way and 995000, offered as 1E2, becomes 1000000. Answers are
        // multiplied by 10000 and halves go to the even number: 0,00025 is 2,5 and gives 2. A bad
        // answer is reported and leaves the tag.
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<int>("tag");       // 0x7fffffff: keep the layout's
        QTest::addColumn<QString>("answer"); // "<cancel>" presses Cancel
        QTest::addColumn<QString>("offered");
        QTest::addColumn<int>("newTag");
        QTest::addColumn<QString>("report");
        const int keep = 0x7fffffff;
        auto row = [](const char *name, const char *spin, int tag, const char *answer, const char *offered,
                      int newTag, QString report) {
            QTest::newRow(name) << spin << tag << answer << offered << newTag << report;
        };
        row("MinX offers 0,0001", "SpinButton5", keep, "<cancel>", "0,0001", 1, "");
        row("MinX takes 0,5", "SpinButton5", keep, "0,5", "0,0001", 5000, "");
        row("MaxY offers 0,0002", "SpinButton8", keep, "<cancel>", "0,0002", 2, "");
        row("iterations offer 0,0008", "SpinButton9", keep, "<cancel>", "0,0008", 8, "");
        row("A offers 0,1000", "SpinButton1", keep, "<cancel>", "0,1000", 1000, "");
        row("0,1234 offered as 0,1200, OK", "SpinButton1", 1234, "0,1200", "0,1200", 1200, "");
        row("0,1234 offered as 0,1200, Cancel", "SpinButton1", 1234, "<cancel>", "0,1200", 1200, "");
        row("100 offered as 1E2", "SpinButton1", 1000000, "1E2", "1E2", 1000000, "");
        row("99,5 offered as 1E2", "SpinButton1", 995000, "<cancel>", "1E2", 1000000, "");
        row("zero step", "SpinButton1", keep, "0", "0,1000", 0, "");
        row("negative step", "SpinButton1", keep, "-0,1", "0,1000", -1000, "");
        row("half a unit to even, down", "SpinButton1", keep, "0,00005", "0,1000", 0, "");
        row("half a unit to even, up", "SpinButton1", keep, "0,00025", "0,1000", 2, "");
        row("bad answer", "SpinButton1", keep, "abc", "0,1000", 1000, badReal("abc"));
        row("empty answer", "SpinButton5", keep, "", "0,0001", 1, badReal(""));
        row("beyond 32 bits", "SpinButton1", keep, "1E6", "0,1000", 2147483647, "");
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be written as a single int literal.
        row("beyond 32 bits, negative", "SpinButton1", keep, "-1E6", "0,1000", -2147483647 - 1, "");
    }
    void stepDialog()
    {
        QFETCH(QString, spinName);
        QFETCH(int, tag);
        QFETCH(QString, answer);
        QFETCH(QString, offered);
        QFETCH(int, newTag);
        QFETCH(QString, report);
        SpinButton *s = spin(spinName);
        EditBox *e = s->focusControl();
        if (tag != 0x7fffffff)
            e->setTag(tag);
        // Includes the edit whose step is being changed, as it may be one, such as the iterations,
        // that is not among the bounds and A. The comparison at the end shows that a new step
        // alters no text.
        const QStringList texts = boundTexts(m) << m->ui.ParamA->text() << e->text();
        openMenuOn(s);
        QCOMPARE(m->StepEdit, e);
        // The recorded edit outlives the menu: the menu is closed here, and the action triggered
        // below still finds StepEdit.
        m->PopupMenu1->hide();
        markUndrawn();

        QString caption, prompt, shown;
        bool answered = false;
        // The dialog runs inside trigger(), which does not return before it is closed, so the
        // answer has to be scheduled beforehand. If no dialog is open when the timer fires,
        // answered stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            caption = d->windowTitle();
            prompt = d->labelText();
            shown = d->textValue();
            answered = true;
            if (answer == QLatin1String("<cancel>")) {
                // The text left behind is no number. If Cancel still handed over what was typed,
                // it would show up as a report and not pass unnoticed.
                d->setTextValue(QStringLiteral("edited, then cancelled"));
                d->reject();
            } else {
                d->setTextValue(answer);
                d->accept();
            }
        });
        m->N1->trigger();
        QVERIFY(answered);
        QCOMPARE(caption, QStringLiteral("Таврон"));
        QCOMPARE(prompt, QStringLiteral("Введите новый шаг"));
        QCOMPARE(shown, offered);
        QCOMPARE(e->tag(), newTag);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        QCOMPARE(boundTexts(m) << m->ui.ParamA->text() << e->text(), texts);
        QVERIFY(!redrawn());
    }

    // The new step applies from the next step of A.
    void newStepApplies()
    {
        openMenuOn(m->ui.SpinButton1);
        m->PopupMenu1->hide();
        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                d->setTextValue(QStringLiteral("0,25"));
                d->accept();
            }
        });
        m->N1->trigger();
        // 0,25 is stored as 0,25 * 10000 = 2500, and the next Up gives 3,5 + 0,25 = 3,75. The
        // second decimal is kept although the old step had just one.
        QCOMPARE(m->ui.ParamA->tag(), 2500);
        QTest::keyClick(m->ui.ParamA, Qt::Key_Up);
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("3,75"));
    }
};

// Supplies main() with the application object that initTestCase() sets up. The class is declared
// in this source file and uses Q_OBJECT, so the generated moc code has to be included after it.
QTEST_MAIN(TstInteraction)
#include "tst_interaction.moc"
