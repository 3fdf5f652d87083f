// A seeded stream of random user actions on both windows. After every action
// the window's invariants must hold and at most one error report may be open;
// the sanitizer build turns any undefined behaviour on the way into a failure.
// TAVRON_SOAK_EVENTS sets the length of the run (CI keeps it short) and
// TAVRON_SOAK_SEED the seed of the stream; the test function's time limit
// follows the length.
#include "support.h"

#include "widgets/editbox.h"
#include "widgets/spinbutton.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>

namespace {

int eventCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TAVRON_SOAK_EVENTS", &ok);
    return ok && n > 0 ? n : 1500;
}

// Any unsigned 32-bit number, in decimal or with 0x in hexadecimal.
quint32 seed()
{
    bool ok = false;
    const quint32 s = qEnvironmentVariable("TAVRON_SOAK_SEED").toUInt(&ok, 0);
    return ok ? s : 20261222;
}

// Qt Test stops a test function after five minutes unless told otherwise;
// a long soak under the sanitizers can take longer, so each event adds 20 ms,
// several times what one takes there, to the five minutes.
qint64 timeLimitMs(int events) { return 5 * 60 * 1000 + qint64{events} * 20; }

// Texts a user may type or paste, hostile ones included.
const char *const kTexts[] = {"3,5", "3,7", "-1", "0", "1", "4", "4,5", "0,3", "1E308", "-1E308", "1E-320",
                              "1E400", "9,99999999999999E15", "", "-", ",", "1E", "--1", "2,5", "100", "500",
                              "0,125", "-0,5", "32767", "32768", "65535", "99999999999", "-2147483648",
                              "2147483647", "abc", "1.5", " 7 ", "5000", "70"};
const char kChars[] = "0123456789,-E.e a+";

} // namespace

class TstMonkey : public QObject {
    Q_OBJECT
    support::Windows w;
    const quint32 seed_ = seed();
    QRandomGenerator rng{seed_};

    int pick(int n) { return static_cast<int>(rng.bounded(n)); }
    QString anyText() { return QString::fromUtf8(kTexts[pick(int(std::size(kTexts)))]); }

    QList<EditBox *> edits() const
    {
        QList<EditBox *> all = w.main->findChildren<EditBox *>();
        all += w.bifurc->findChildren<EditBox *>();
        return all;
    }

    // The user at the dialogs: every real error box and step dialog that opens
    // is looked at and answered, and no two error boxes may ever be open.
    QTimer answerer;
    int boxesSeen = 0;
    int mostBoxesAtOnce = 0;
    QString badBox;

    void answerDialogs()
    {
        int open = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(top) && top->isVisible())
                ++open;
        mostBoxesAtOnce = qMax(mostBoxesAtOnce, open);
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dlg = qobject_cast<QInputDialog *>(modal)) {
            dlg->setTextValue(anyText());
            if (pick(4) == 0)
                dlg->reject();
            else
                dlg->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            ++boxesSeen;
            if (box->windowTitle() != QStringLiteral("Таврон") || !box->text().endsWith(QLatin1Char('.')) ||
                box->icon() != QMessageBox::Critical)
                badBox = box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        }
    }

    void act()
    {
        TMainForm *m = w.main;
        switch (pick(14)) {
        case 0: case 1: { // type characters into an edit
            const auto list = edits();
            EditBox *e = list[pick(int(list.size()))];
            if (!e->isEnabled() || !e->isVisible())
                break;
            const int n = 1 + pick(3);
            for (int i = 0; i < n; ++i) {
                if (pick(5) == 0) {
                    QTest::keyClick(e, Qt::Key_Backspace);
                } else {
                    const char c = kChars[pick(int(sizeof kChars) - 1)];
                    QTest::keyClick(e, c);
                }
            }
            break;
        }
        case 2: { // paste a whole text over an edit's contents
            const auto list = edits();
            EditBox *e = list[pick(int(list.size()))];
            if (!e->isEnabled() || !e->isVisible())
                break;
            e->selectAll();
            e->insert(pick(20) == 0 ? QString(4000, QLatin1Char('9')) : anyText());
            break;
        }
        case 3: { // a spin button half, pressed and released
            QList<SpinButton *> spins = m->findChildren<SpinButton *>();
            spins += w.bifurc->findChildren<SpinButton *>();
            SpinButton *s = spins[pick(int(spins.size()))];
            if (!s->isEnabled() || !s->isVisible())
                break;
            QToolButton *half = pick(2) ? s->upHalf() : s->downHalf();
            QTest::mousePress(half, Qt::LeftButton);
            QTest::mouseRelease(half, Qt::LeftButton);
            break;
        }
        case 4: { // a check box, radio button or button of either window
            QList<QAbstractButton *> buttons = m->findChildren<QAbstractButton *>();
            buttons += w.bifurc->findChildren<QAbstractButton *>();
            QAbstractButton *b = buttons[pick(int(buttons.size()))];
            if (!b->isEnabled() || !b->isVisible() || qobject_cast<QToolButton *>(b->parentWidget()))
                break;
            if (b == m->ui.BifButton && pick(2))
                break;
            b->click();
            break;
        }
        case 5: case 6: { // a click or a drag on the plot
            PaintBox *p = m->ui.Mapping;
            const QPoint a(pick(p->width() + 40) - 20, pick(p->height() + 40) - 20);
            const Qt::MouseButton btn = pick(3) == 0 ? Qt::LeftButton : (pick(2) ? Qt::RightButton : Qt::MiddleButton);
            support::sendMouse(p, QEvent::MouseButtonPress, btn, btn, a);
            const int moves = pick(4);
            for (int i = 0; i < moves; ++i)
                support::sendMouse(p, QEvent::MouseMove, Qt::NoButton, btn,
                                   QPoint(pick(3 * p->width() + 1) - p->width(), pick(3 * p->height() + 1) - p->height()));
            if (pick(6) == 0) { // another button during the drag
                support::sendMouse(p, QEvent::MouseButtonPress, Qt::RightButton, btn | Qt::RightButton, a);
                support::sendMouse(p, QEvent::MouseButtonRelease, Qt::RightButton, btn, a);
            }
            support::sendMouse(p, QEvent::MouseButtonRelease, btn, Qt::NoButton, a);
            break;
        }
        case 7: { // a click on the time series
            PaintBox *t = m->ui.TimeReal;
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(pick(qMax(1, t->width())), pick(qMax(1, t->height()))));
            break;
        }
        case 8: { // a move or a double click over the diagram
            if (!w.bifurc->isVisible())
                break;
            PaintBox *d = w.bifurc->findChild<PaintBox *>(QStringLiteral("BifurcD"));
            if (!d)
                break;
            const QPoint at(pick(qMax(1, d->width())), pick(qMax(1, d->height())));
            support::sendMouse(d, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
            if (pick(3) == 0)
                QTest::mouseDClick(d, Qt::LeftButton, {}, at);
            break;
        }
        case 9: { // resize a window, to nothing at times
            QWidget *win = pick(3) == 0 ? static_cast<QWidget *>(w.bifurc) : m;
            const int k = pick(4);
            const QSize size = k == 0 ? QSize(pick(3), pick(3)) : QSize(100 + pick(900), 80 + pick(700));
            win->resize(size);
            break;
        }
        case 10: // open or close the bifurcation window
            if (w.bifurc->isVisible())
                w.bifurc->close();
            else
                m->ui.BifButton->click();
            break;
        case 11: { // the step dialog of a spin button's menu
            QList<SpinButton *> spins = m->findChildren<SpinButton *>();
            m->PopupMenu1->popupFor(spins[pick(int(spins.size()))], QPoint(10, 10));
            m->PopupMenu1->hide();
            m->N1->trigger();
            break;
        }
        case 12: // the arrow keys in the A box
            QTest::keyClick(m->ui.ParamA, pick(2) ? Qt::Key_Up : Qt::Key_Down);
            break;
        case 13: // a repaint as if uncovered
            m->ui.Mapping->requestRepaint();
            m->ui.TimeReal->requestRepaint();
            break;
        }
        QCoreApplication::processEvents();
    }

    void checkInvariants(int event)
    {
        // Where it went wrong, so that the run can be repeated to that point.
        const QString step = QStringLiteral("%1 (seed %2)").arg(event).arg(seed_);
        TMainForm *m = w.main;
        QVERIFY2(m->Period >= 0 && m->Period <= 70, qPrintable(QString("Period %1 at event %2").arg(m->Period).arg(step)));
        QVERIFY2(!errors::isOpen(), qPrintable(QString("a report left open at event %1").arg(step)));
        QVERIFY2(mostBoxesAtOnce <= 1, qPrintable(QString("%1 error boxes at once at event %2").arg(mostBoxesAtOnce).arg(step)));
        QVERIFY2(badBox.isEmpty(), qPrintable(badBox));
        if (!m->Dragging && m->ReadParams()) {
            QVERIFY2(m->MinX < m->MaxX, qPrintable(QString("MinX %1 MaxX %2 at event %3").arg(m->MinX).arg(m->MaxX).arg(step)));
            QVERIFY2(m->MinY < m->MaxY, qPrintable(QString("MinY %1 MaxY %2 at event %3").arg(m->MinY).arg(m->MaxY).arg(step)));
        }
    }

public:
    // Runs before the application is made. Qt Test reads the limit once,
    // when the first test function starts; a limit set by hand is kept.
    static void initMain()
    {
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(timeLimitMs(eventCount())));
    }

private slots:
    void initTestCase()
    {
        support::quietPlatform();
        // The real boxes, answered as they open.
        errors::setHook(nullptr);
        connect(&answerer, &QTimer::timeout, this, &TstMonkey::answerDialogs);
        answerer.start(1);
        w.create();
        w.main->show();
        support::settle();
    }
    void cleanupTestCase() { w.destroy(); }

    void soak()
    {
        const int n = eventCount();
        for (int i = 0; i < n; ++i) {
            act();
            checkInvariants(i);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d events soaked with seed %u, %d error boxes answered", n, seed_, boxesSeen);
    }
};

QTEST_MAIN(TstMonkey)
#include "tst_monkey.moc"
