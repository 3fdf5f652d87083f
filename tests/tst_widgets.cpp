// The stand-in controls on their own: the edit box, the spin button with its
// popup menu, the paint box and the error report.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

#include "common.h"
#include "events.h"
#include "widgets/editbox.h"
#include "widgets/errorreport.h"
#include "widgets/paintbox.h"
#include "widgets/spinbutton.h"

namespace {

// Drives the edit box, the spin button, the popup menu, the paint box and the error report, mostly
// with events sent straight to a control the test has just made. Lambdas hung on the controls'
// handler members log what they are given, and the log is compared with the expected one. A
// failure that a control's guard catches ends in the list below, through the hook that
// recordReports sets; init empties the list before each row. One test, reportBox, takes the hook
// out to meet the real message box and must set it again for the tests that follow.
QStringList g_reports;

// Stores a report as caption and text joined by a bar, as in "Таврон|other.". With the hook in
// place no modal box opens, which would otherwise hold up the test until someone closed it.
void recordReports()
{
    errors::setHook([](const QString &caption, const QString &text) { g_reports << caption + "|" + text; });
}

// Makes the exception that a test's handler throws. The function of the same name in support gives
// the list entry expected for it, so a test throws one and compares with the other.
numtext::ConvertError badReal(const char *text)
{
    return numtext::ConvertError(std::string("'") + text + "' is not a valid floating point value");
}

using support::sendMouse;
using support::settle;

// A paint box that knows when it is inside its own paintEvent.
class ProbedPaintBox : public PaintBox {
public:
    using PaintBox::PaintBox;
    // True only during the base class's paintEvent, so a paint handler that reads it can tell
    // whether it was called from there.
    bool inPaintEvent = false;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        inPaintEvent = true;
        PaintBox::paintEvent(e);
        inPaintEvent = false;
    }
};

// The ways to change the text that editChange carries out in its switch; a new value needs a case
// there and a row in its table.
enum class Edit { CodeWrite, CodeWriteSame, Type, TypeSwallowed, RetypeSelection, Backspace, Undo, Paste };

} // namespace

// The slots run in the order of their declaration, a _data slot filling the table for the test it
// is named after.
class TstWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Reports carry this name as their caption, which guardedRun and reportBox compare with,
        // so it has to be set before the first report.
        QCoreApplication::setApplicationName(QStringLiteral("Таврон"));
        recordReports();
    }
    // Qt Test calls this before each row too, so the tests can compare the list with exact counts.
    void init() { g_reports.clear(); }

    // ---- Edit box ----

    void editChange_data()
    {
        // Every row starts from "3,5" with the cursor at the end. The last column is the number of
        // onChange calls, which counts changes of the text and not keys or writes.
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("code write") << Edit::CodeWrite << "4,25" << 1;
        QTest::newRow("code write of the same text") << Edit::CodeWriteSame << "3,5" << 0;
        QTest::newRow("typed digit") << Edit::Type << "3,57" << 1;
        QTest::newRow("typed character swallowed") << Edit::TypeSwallowed << "3,5" << 0;
        QTest::newRow("selection retyped as itself") << Edit::RetypeSelection << "3,5" << 0;
        QTest::newRow("backspace") << Edit::Backspace << "3," << 1;
        // Two calls: the digit makes "3,57" and the undo brings back "3,5".
        QTest::newRow("undo of a typed digit") << Edit::Undo << "3,5" << 2;
        QTest::newRow("paste") << Edit::Paste << "3,51" << 1;
    }
    void editChange()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, after);
        QFETCH(int, changes);
        EditBox e;
        // Written before the handler is set, so this first change is not counted.
        e.setText(QStringLiteral("3,5"));
        QStringList seen;
        // The handler sees the new text, before the write returns.
        e.onChange = [&] { seen << e.text(); };
        // A key handler gets the character by reference and swallows it by setting it to zero.
        // Here only the full stop is refused.
        e.onKeyPress = [](QChar &k) {
            if (k == QLatin1Char('.'))
                k = QChar(0);
        };
        e.setFocus();
        // Puts the cursor at the end without selecting; with a selection the typed digit would
        // replace text instead of following it.
        e.end(false);
        switch (edit) {
        case Edit::CodeWrite: e.setText(QStringLiteral("4,25")); break;
        case Edit::CodeWriteSame: e.setText(QStringLiteral("3,5")); break;
        case Edit::Type: QTest::keyClick(&e, Qt::Key_7, Qt::NoModifier); break;
        case Edit::TypeSwallowed: QTest::keyClick(&e, Qt::Key_Period, Qt::NoModifier); break;
        case Edit::RetypeSelection:
            // Selects one character from index 2, the 5 of "3,5", so typing 5 replaces it with
            // itself.
            e.setSelection(2, 1);
            QTest::keyClick(&e, Qt::Key_5, Qt::NoModifier);
            break;
        case Edit::Backspace: QTest::keyClick(&e, Qt::Key_Backspace); break;
        case Edit::Undo:
            QTest::keyClick(&e, Qt::Key_7, Qt::NoModifier);
            QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
            break;
        case Edit::Paste:
            QGuiApplication::clipboard()->setText(QStringLiteral("1"));
            QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        QCOMPARE(e.text(), after);
        QCOMPARE(seen.size(), changes);
        // A row without changes leaves the list empty, and last() must not be called on an empty
        // list.
        if (changes)
            QCOMPARE(seen.last(), after);
    }

    // A code write runs the handler inside the writer's frames, so a failure
    // reaches the writer; a user edit ends at the box's own guard.
    void editChangeFailure()
    {
        EditBox e;
        // The handler fails both times it runs below; only the cause of the change differs.
        e.onChange = [] { throw badReal("x"); };
        bool thrown = false;
        try {
            e.setText(QStringLiteral("x"));
        } catch (const numtext::ConvertError &) {
            thrown = true;
        }
        // The exception has come out of setText itself, so nothing may have been reported on the
        // way.
        QVERIFY(thrown);
        QVERIFY(g_reports.isEmpty());
        // This time the box's guard catches the failure and reports it. The digit stays, giving
        // "x1", because the text is changed before the handler runs.
        QTest::keyClick(&e, Qt::Key_1);
        QCOMPARE(g_reports, QStringList{support::badReal("x")});
        QCOMPARE(e.text(), QStringLiteral("x1"));
    }

    void editTag()
    {
        EditBox e;
        QCOMPARE(e.tag(), 0);
        // setProperty returns true only for a property declared in the class, so this also fails
        // if "tag" were merely added at run time.
        QVERIFY(e.setProperty("tag", 1234)); // how the layout sets it
        QCOMPARE(e.tag(), 1234);
        e.setTag(-7);
        QCOMPARE(e.property("tag").toInt(), -7);
    }

    // The rows start from "1|2", the cursor between the two digits. An accepted 4 gives "14|2",
    // while a swallowed character leaves "1|2" even though the filter saw it.
    void editKeyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("offered"); // the character the filter saw, -1 none
        QTest::addColumn<QString>("after"); // | the cursor, [] the selection
        const int none = Qt::NoModifier;
        QTest::newRow("digit") << int(Qt::Key_4) << "4" << none << int('4') << "14|2";
        QTest::newRow("comma") << int(Qt::Key_Comma) << "," << none << int(',') << "1,|2";
        QTest::newRow("full stop swallowed") << int(Qt::Key_Period) << "." << none << int('.') << "1|2";
        QTest::newRow("letter swallowed") << int(Qt::Key_A) << "a" << none << int('a') << "1|2";
        // The key code is 0x0416 and the text 0x0436: the filter has to be given the text, not the
        // key code.
        QTest::newRow("cyrillic swallowed") << 0x0416 << QString(QChar(0x0436)) << none << 0x0436 << "1|2";
        QTest::newRow("blank swallowed") << int(Qt::Key_Space) << " " << none << int(' ') << "1|2";
        QTest::newRow("shifted digit swallowed") << int(Qt::Key_Exclam) << "!" << int(Qt::ShiftModifier) << int('!')
                                                 << "1|2";
        QTest::newRow("enter swallowed") << int(Qt::Key_Return) << "\r" << none << 13 << "1|2";
        // Backspace passes through the filter as character 8, so a filter that forgets it would
        // block deleting. Let through, it removes the 1.
        QTest::newRow("backspace offered as 8") << int(Qt::Key_Backspace) << "\b" << none << 8 << "|2";
        // Delete brings a text with it as well, yet the filter is not asked and the 2 goes.
        QTest::newRow("delete not offered") << int(Qt::Key_Delete) << "\x7f" << none << -1 << "1|";
        QTest::newRow("cursor key not offered") << int(Qt::Key_Left) << "" << none << -1 << "|12";
        // With Ctrl held the character goes past the filter, and the edit selects all its text.
        QTest::newRow("ctrl+a is a command") << int(Qt::Key_A) << "\x01" << int(Qt::ControlModifier) << -1 << "[12]";
        // Alt with a letter types nothing here: it must not slip past the filter.
        QTest::newRow("alt+letter swallowed") << int(Qt::Key_F) << "f" << int(Qt::AltModifier) << int('f') << "1|2";
    }
    void editKeyFilter()
    {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(int, modifiers);
        QFETCH(int, offered);
        QFETCH(QString, after);
        EditBox e;
        e.setText(QStringLiteral("12"));
        e.setCursorPosition(1);
        // Stays at -1 if the filter is not called, a value no character code can have.
        int seen = -1;
        // Lets digits, the comma and character 8 pass and zeroes the rest.
        e.onKeyPress = [&](QChar &k) {
            seen = k.unicode();
            if (!(k.isDigit() || k == QLatin1Char(',') || k.unicode() == 8))
                k = QChar(0);
        };
        // Sends key and text separately, so that a row can pair a key with exactly the text it
        // names.
        QTest::sendKeyEvent(QTest::KeyAction::Click, &e, Qt::Key(key), keyText, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(seen, offered);
        QString shown = e.text();
        // The closing bracket goes in first, because the opening one would shift the position
        // behind it. For "12" fully selected this gives "12]" and then "[12]".
        if (e.hasSelectedText())
            shown.insert(e.selectionStart() + e.selectedText().size(), QLatin1Char(']'))
                .insert(e.selectionStart(), QLatin1Char('['));
        else
            shown.insert(e.cursorPosition(), QLatin1Char('|'));
        QCOMPARE(shown, after);
    }

    // Characters composed by an input method are typed characters too.
    void editKeyFilterInputMethod()
    {
        EditBox e;
        e.setText(QStringLiteral("12"));
        e.end(false);
        QString seen;
        // Called once for each composed character, so the log collects the commit string one
        // character at a time.
        e.onKeyPress = [&](QChar &k) {
            seen += k;
            if (!k.isDigit())
                k = QChar(0);
        };
        QInputMethodEvent ime;
        ime.setCommitString(QStringLiteral("3.é4"));
        // One commit brings four characters: the filter refuses the full stop and the é, and 3 and
        // 4 are added to "12".
        QCoreApplication::sendEvent(&e, &ime);
        QCOMPARE(seen, QStringLiteral("3.é4"));
        QCOMPARE(e.text(), QStringLiteral("1234"));
    }

    // The code belongs to the key and not to the character typed: the comma key gives 188 here,
    // while the key filter sees the character 44 for it.
    void editKeyDown_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::newRow("up") << int(Qt::Key_Up) << 38;
        QTest::newRow("down") << int(Qt::Key_Down) << 40;
        QTest::newRow("left") << int(Qt::Key_Left) << 37;
        QTest::newRow("right") << int(Qt::Key_Right) << 39;
        QTest::newRow("home") << int(Qt::Key_Home) << 36;
        QTest::newRow("end") << int(Qt::Key_End) << 35;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 33;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 34;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 8;
        QTest::newRow("enter") << int(Qt::Key_Return) << 13;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 46;
        QTest::newRow("insert") << int(Qt::Key_Insert) << 45;
        QTest::newRow("space") << int(Qt::Key_Space) << 32;
        QTest::newRow("shift") << int(Qt::Key_Shift) << 16;
        QTest::newRow("control") << int(Qt::Key_Control) << 17;
        QTest::newRow("F1") << int(Qt::Key_F1) << 112;
        QTest::newRow("digit 5") << int(Qt::Key_5) << 53;
        // For letters and digits the code equals Qt's own key value: 65 for A, and 53 for 5 in the
        // row above.
        QTest::newRow("letter A") << int(Qt::Key_A) << 65;
        // The punctuation keys of a US layout, shifted or not.
        QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << 186;
        // Qt has separate key values for the shifted and unshifted character, so both must lead to
        // the one code of their common key.
        QTest::newRow("colon") << int(Qt::Key_Colon) << 186;
        QTest::newRow("equals") << int(Qt::Key_Equal) << 187;
        QTest::newRow("comma") << int(Qt::Key_Comma) << 188;
        QTest::newRow("minus") << int(Qt::Key_Minus) << 189;
        QTest::newRow("full stop") << int(Qt::Key_Period) << 190;
        QTest::newRow("slash") << int(Qt::Key_Slash) << 191;
        QTest::newRow("grave accent") << int(Qt::Key_QuoteLeft) << 192;
        QTest::newRow("tilde") << int(Qt::Key_AsciiTilde) << 192;
        QTest::newRow("left bracket") << int(Qt::Key_BracketLeft) << 219;
        QTest::newRow("backslash") << int(Qt::Key_Backslash) << 220;
        QTest::newRow("right brace") << int(Qt::Key_BraceRight) << 221;
        QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << 222;
        // Keys without a code of their own must never pass for an arrow.
        QTest::newRow("scroll lock") << int(Qt::Key_ScrollLock) << 145;
        QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << 20;
        // A key with no code still reaches the handler, with 0.
        QTest::newRow("unknown key") << int(Qt::Key_MediaPlay) << 0;
    }
    void editKeyDown()
    {
        QFETCH(int, key);
        QFETCH(int, code);
        EditBox e;
        // Starts at -1 so that a handler that never ran differs from one that was given 0.
        int seen = -1;
        e.onKeyDown = [&](int &k) { seen = k; };
        QTest::keyPress(&e, Qt::Key(key));
        QCOMPARE(seen, code);
    }

    // Key-down comes first, even for a character the filter then swallows,
    // and leaves the key to the edit afterwards.
    void editKeyDownOrder()
    {
        EditBox e;
        e.setText(QStringLiteral("12"));
        e.end(false);
        QStringList order;
        // Notes the cursor along with the code, which shows whether the edit has already acted on
        // the key.
        e.onKeyDown = [&](int &k) { order << QStringLiteral("down %1 at %2").arg(k).arg(e.cursorPosition()); };
        e.onKeyPress = [&](QChar &k) {
            order << QStringLiteral("press ") + k;
            k = QChar(0);
        };
        QTest::keyClick(&e, Qt::Key_Left);
        QTest::keyClick(&e, Qt::Key_X);
        // Left arrives while the cursor is still at 2, and the edit moves it to 1 afterwards. X
        // then arrives at 1 and is offered as a character, which Left is not. The extra
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(order, (QStringList{"down 37 at 2", "down 88 at 1", "press x"}));
        QCOMPARE(e.text(), QStringLiteral("12"));
        QCOMPARE(e.cursorPosition(), 1);
    }

    // A failing key handler ends at the box's guard.
    void editKeyDownFailure()
    {
        EditBox e;
        e.onKeyDown = [](int &) { throw badReal("-"); };
        // A click is a press and a release, yet one report is expected: only the press runs the
        // handler.
        QTest::keyClick(&e, Qt::Key_Up);
        QCOMPARE(g_reports, QStringList{support::badReal("-")});
    }

    // ---- Spin button ----

    void spinHalves()
    {
        SpinButton s;
        for (QToolButton *h : {s.upHalf(), s.downHalf()}) {
            QVERIFY(h->autoRepeat());
            QCOMPARE(h->autoRepeatDelay(), 400);
            QCOMPARE(h->autoRepeatInterval(), 100);
            // Without focus of their own the halves cannot take the keyboard from the spin button,
            // which handles the arrow keys itself.
            QCOMPARE(h->focusPolicy(), Qt::NoFocus);
        }
        s.resize(15, 20);
        s.show(); // a hidden widget gets its resize when shown
        // The height of 20 is shared evenly: rows 0 to 9 for the upper half, 10 to 19 for the
        // lower.
        QCOMPARE(s.upHalf()->geometry(), QRect(0, 0, 15, 10));
        QCOMPARE(s.downHalf()->geometry(), QRect(0, 10, 15, 10));
    }

    void spinPressActsOnce_data()
    {
        QTest::addColumn<bool>("up");
        QTest::newRow("up half") << true;
        QTest::newRow("down half") << false;
    }
    // Counts both handlers, so that a press on one half that also ran the other's handler would
    // fail.
    void spinPressActsOnce()
    {
        QFETCH(bool, up);
        SpinButton s;
        s.resize(15, 20);
        int ups = 0, downs = 0;
        s.onUpClick = [&] { ++ups; };
        s.onDownClick = [&] { ++downs; };
        QToolButton *half = up ? s.upHalf() : s.downHalf();
        // A Qt button emits clicked at the release, so a handler tied to that signal would still
        // have a count of 0 at the next line.
        QTest::mousePress(half, Qt::LeftButton);
        QCOMPARE(up ? ups : downs, 1); // at the press, not at the release
        QTest::mouseRelease(half, Qt::LeftButton);
        QCOMPARE(ups, up ? 1 : 0);
        QCOMPARE(downs, up ? 0 : 1);
    }

    // Held: the first repetition after about 400 ms, then about every 100 ms;
    // releasing stops it. Only lower bounds are timed, so that a slow machine
    // cannot fail it.
    void spinHoldRepeats()
    {
        SpinButton s;
        s.resize(15, 20);
        s.show();
        QList<qint64> at;
        QElapsedTimer clock;
        s.onUpClick = [&] { at << clock.elapsed(); };
        // Started before the press, because the first call comes inside mousePress.
        clock.start();
        QTest::mousePress(s.upHalf(), Qt::LeftButton);
        QCOMPARE(at.size(), 1);
        // Three calls give the two gaps measured below. The five seconds are only a limit for
        // giving up.
        QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 3, 5000);
        QTest::mouseRelease(s.upHalf(), Qt::LeftButton);
        // Both bounds lie a little under the nominal 400 and 100 ms, to leave room for a timer
        // that fires slightly early.
        QVERIFY2(at[1] - at[0] >= 370, qPrintable(QString::number(at[1] - at[0])));
        QVERIFY2(at[2] - at[1] >= 85, qPrintable(QString::number(at[2] - at[1])));
        const auto n = at.size();
        // About three intervals long, so a repetition still running would add to the list.
        QTest::qWait(300);
        QCOMPARE(at.size(), n);
    }

    // A handler that fails reports once and stops the repetition; so does
    // disabling the button.
    void spinRepeatStops_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("failing handler") << true;
        QTest::newRow("disabled while held") << false;
    }
    // One body for both causes: the handler throws in the first row, and in the second the test
    // disables the button after a call that succeeded.
    void spinRepeatStops()
    {
        QFETCH(bool, fail);
        SpinButton s;
        s.resize(15, 20);
        s.show();
        int calls = 0;
        s.onDownClick = [&] {
            ++calls;
            if (fail)
                throw badReal("abc");
        };
        QTest::mousePress(s.downHalf(), Qt::LeftButton);
        QCOMPARE(calls, 1);
        if (!fail)
            s.setEnabled(false);
        // Checked before the release is sent: the half has to come up by itself, although the
        // mouse button still counts as held.
        QVERIFY(!s.downHalf()->isDown());
        // Longer than the first delay of 400 ms and two or more intervals of 100 ms, so a timer
        // left running would raise the count.
        QTest::qWait(700);
        QCOMPARE(calls, 1);
        QCOMPARE(g_reports.size(), fail ? 1 : 0);
        if (fail)
            QCOMPARE(g_reports[0], support::badReal("abc"));
        QTest::mouseRelease(s.downHalf(), Qt::LeftButton);
    }

    // An arrow key shows its half pressed until the key comes up again.
    void spinKeyShowsPressed_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("up") << int(Qt::Key_Up);
        QTest::newRow("down") << int(Qt::Key_Down);
    }
    // Compares pictures of the half because what counts is how it looks. The key goes to the spin
    // button, as the halves take no focus.
    void spinKeyShowsPressed()
    {
        QFETCH(int, key);
        SpinButton s;
        s.resize(15, 20);
        s.show();
        QToolButton *h = key == Qt::Key_Up ? s.upHalf() : s.downHalf();
        // Taken before the key press, as the picture that the half has to return to exactly.
        const QImage released = h->grab().toImage();
        QTest::keyPress(&s, Qt::Key(key));
        QVERIFY(h->grab().toImage() != released);
        QTest::keyRelease(&s, Qt::Key(key));
        QCOMPARE(h->grab().toImage(), released);
    }

    // Disabling the button lets go of the half held, and presses neither.
    void spinDisabledLetsGo_data()
    {
        QTest::addColumn<bool>("upHeld");
        QTest::newRow("upper half held") << true;
        QTest::newRow("lower half held") << false;
    }
    void spinDisabledLetsGo()
    {
        QFETCH(bool, upHeld);
        SpinButton s;
        s.resize(15, 20);
        s.show();
        QToolButton *held = upHeld ? s.upHalf() : s.downHalf();
        QTest::mousePress(held, Qt::LeftButton);
        QVERIFY(held->isDown());
        s.setEnabled(false);
        // Both halves are checked, as letting go of one must not leave the other down.
        QVERIFY(!s.upHalf()->isDown());
        QVERIFY(!s.downHalf()->isDown());
        QTest::mouseRelease(held, Qt::LeftButton);
    }

    // The focus mark is a frame 2 pixels inside the marked half, the upper
    // one until a half is pressed; nothing else changes with the focus.
    void spinFocusMark_data()
    {
        QTest::addColumn<bool>("downMarked");
        QTest::newRow("upper half") << false;
        QTest::newRow("lower half after a press") << true;
    }
    void spinFocusMark()
    {
        QFETCH(bool, downMarked);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *s = new SpinButton;
        s->setFixedSize(17, 30);
        // Gives the window a second control that can hold the focus, so that the first picture can
        // show the spin button without it.
        layout->addWidget(new EditBox);
        layout->addWidget(s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click comes before both pictures, so that the focus is the only thing that differs
        // between them.
        if (downMarked) {
            QTest::mouseClick(s->downHalf(), Qt::LeftButton);
            settle();
        }
        const QImage unfocused = s->grab().toImage();
        s->setFocus(Qt::TabFocusReason);
        settle();
        const QImage focused = s->grab().toImage();
        // Grows to the smallest rectangle around the pixels that differ. A stray change elsewhere
        // in the button would widen it and fail the comparison below.
        QRect changed;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        const QToolButton *h = downMarked ? s->downHalf() : s->upHalf();
        // Halves of 17 by 15 pixels would give a frame of 13 by 11, starting 2 pixels in from the
        // half's corner.
        QCOMPARE(changed, h->geometry().adjusted(2, 2, -2, -2));
    }

    void spinFocusControl()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *a = new EditBox;
        a->setObjectName(QStringLiteral("First"));
        auto *b = new EditBox;
        b->setObjectName(QStringLiteral("Second"));
        auto *s = new SpinButton;
        // The casts give the braced list one element type; without them the loop cannot deduce it
        // from the different pointers.
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(s)})
            layout->addWidget(w);
        QVERIFY(!s->focusControl());
        // Set through the property here and through the setter below: both have to lead to the
        // widget with that object name.
        QVERIFY(s->setProperty("focusControlName", QStringLiteral("Second")));
        QCOMPARE(s->focusControl(), b);
        s->setFocusControlName(QStringLiteral("First"));
        QCOMPARE(s->focusControl(), a);
        // With its target deleted, the spin button has to answer null and not a pointer to the
        // dead widget.
        delete a;
        QVERIFY(!s->focusControl());
    }

    // The context menu, opened on the button or on either half, records the
    // button and runs the popup handler before it shows.
    void spinContextMenu_data()
    {
        QTest::addColumn<int>("target"); // 0 the button, 1 up half, 2 down half
        QTest::newRow("on the button") << 0;
        QTest::newRow("on the up half") << 1;
        QTest::newRow("on the down half") << 2;
    }
    void spinContextMenu()
    {
        QFETCH(int, target);
        QWidget other;
        SpinButton s;
        s.resize(15, 20);
        PopupMenu menu;
        menu.addAction(QStringLiteral("item"));
        s.setPopupMenu(&menu);
        // Opened once elsewhere first, so that the recording is fresh.
        menu.popupFor(&other, QPoint(0, 0));
        menu.hide();
        QWidget *seen = nullptr;
        // Starts as true, so the check below also fails if the popup handler never runs.
        bool shownAtPopup = true;
        menu.onPopup = [&] {
            seen = menu.popupComponent();
            shownAtPopup = menu.isVisible();
        };
        // The cast gives the conditional a common type, QWidget, for the spin button and its
        // halves.
        QWidget *w = target == 0 ? static_cast<QWidget *>(&s) : target == 1 ? s.upHalf() : s.downHalf();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), w->mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(w, &e);
        // Also for a menu opened on a half, the component recorded is the whole spin button.
        QCOMPARE(seen, &s);
        QCOMPARE(menu.popupComponent(), &s);
        QVERIFY(!shownAtPopup);
        QVERIFY(menu.isVisible());
        menu.hide();
    }

    void popupHandlerFailure()
    {
        PopupMenu menu;
        menu.addAction(QStringLiteral("item"));
        menu.onPopup = [] { throw badReal(""); };
        QWidget w;
        // Returns normally although the handler throws: the failure ends in a report inside
        // popupFor.
        menu.popupFor(&w, QPoint(0, 0));
        QCOMPARE(g_reports, QStringList{support::badReal("")});
        menu.hide();
    }

    // ---- Paint box ----

    // The paint handler runs after the event that asked for it, once however
    // often it was asked, never inside paintEvent, and only while shown.
    void paintHandlerRuns()
    {
        ProbedPaintBox box;
        box.resize(50, 40);
        int runs = 0;
        bool inPaint = false;
        box.onPaint = [&] {
            ++runs;
            // Stays true once set, so the single check near the end covers all the runs before it.
            inPaint = inPaint || box.inPaintEvent;
        };
        // Asked while hidden, which must not run the handler even after the events have been
        // processed.
        box.requestRepaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // hidden

        box.show();
        QCOMPARE(runs, 0); // not inside show()
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Showing the box is enough to ask for one run, which comes from the event loop.
        QTRY_COMPARE(runs, 1);

        // A resize and two requests before the events are processed make a single run, and by then
        // the canvas has the new size.
        box.resize(60, 45);
        box.requestRepaint();
        box.requestRepaint();
        QCOMPARE(runs, 1);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 2);
        QCOMPARE(box.canvas().width(), 60);
        QCOMPARE(box.canvas().height(), 45);

        box.requestRepaint();
        QVERIFY(box.repaintPending());
        // Runs the pending handler at once and takes back the request, so processing the events
        // afterwards does not run it a second time.
        box.flushRepaint();
        QCOMPARE(runs, 3);
        QVERIFY(!box.repaintPending());
        QCoreApplication::processEvents();
        QCOMPARE(runs, 3);

        box.repaint(); // a paint event alone copies the picture
        box.update();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 3);
        QVERIFY(!inPaint);

        box.hide();
        box.requestRepaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 3);
        // One more run and no more: the request made while hidden and the showing itself count
        // together.
        box.show();
        QTRY_COMPARE(runs, 4);
    }

    void paintHandlerOnRestore()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new PaintBox;
        layout->addWidget(box);
        window.resize(80, 60);
        int runs = 0;
        box->onPaint = [&] { ++runs; };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // At least one run is enough here, as the layout may resize the box and ask again. The
        // exact number is taken as a baseline below.
        QTRY_VERIFY(runs >= 1);
        // Clears what is still pending, so that a later increase can come only from minimizing and
        // restoring.
        QCoreApplication::processEvents();
        const int before = runs;
        window.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        window.setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(runs > before);
    }

    // What the box draws on reaches the screen as it is: paintEvent copies
    // the canvas without running anything.
    void paintShowsCanvas()
    {
        PaintBox box;
        box.resize(20, 10);
        // The canvas keeps red in the lowest byte, so 0x000000FF is the QColor(255, 0, 0) expected
        // below.
        box.canvas().setPixel(3, 4, 0x000000FF);
        QImage shot(20, 10, QImage::Format_RGB32);
        box.render(&shot);
        QCOMPARE(shot.pixelColor(3, 4), QColor(255, 0, 0));
        QCOMPARE(box.canvas().pixel(3, 4), Color(0x000000FF));
    }

    // Into an image of another format or scale, the pixel lands where the
    // image's own painting puts it.
    void renderShowsCanvas_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("scale");
        QTest::newRow("premultiplied ARGB") << int(QImage::Format_ARGB32_Premultiplied) << 1;
        QTest::newRow("24-bit RGB") << int(QImage::Format_RGB888) << 1;
        QTest::newRow("16-bit RGB") << int(QImage::Format_RGB16) << 1;
        QTest::newRow("twice the scale") << int(QImage::Format_RGB32) << 2;
    }
    void renderShowsCanvas()
    {
        QFETCH(int, format);
        QFETCH(int, scale);
        PaintBox box;
        box.resize(20, 10);
        box.canvas().setPixel(3, 4, 0x000000FF);
        QImage shot(20 * scale, 10 * scale, QImage::Format(format));
        // The ratio makes the painter scale: the image has 40 by 20 pixels at scale 2 but still
        // measures 20 by 10 for the box.
        shot.setDevicePixelRatio(scale);
        // Black occurs nowhere in the expected picture, so a pixel that render fails to cover
        // shows up.
        shot.fill(Qt::black);
        box.render(&shot);
        // At scale 2 the canvas pixel (3, 4) covers x 6 to 7 and y 8 to 9. Full red and white
        // survive the 16-bit format unchanged, so the comparison can be exact.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                QCOMPARE(shot.pixelColor(x, y),
                         x / scale == 3 && y / scale == 4 ? QColor(255, 0, 0) : QColor(255, 255, 255));
    }

    // The window shows the canvas pixel for pixel after each frame, whatever
    // else painted into the window's backing store or asked for the box.
    void paintAfterOthers_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("nothing") << "";
        QTest::newRow("a widget laid over the box while it draws") << "over";
        QTest::newRow("a widget shown and hidden between frames") << "flash";
        QTest::newRow("a render into an image between frames") << "render";
        QTest::newRow("the window resized and back") << "resize";
        QTest::newRow("the box hidden while the window repaints") << "hide";
        QTest::newRow("the box alone made larger, shown before it draws") << "grow";
    }

    void paintAfterOthers()
    {
        // Three ordinary frames come first, then the disturbance named by the row, then a
        // comparison and three more frames. The last ones show whether the disturbance left a
        // later frame incomplete.
        QFETCH(QString, other);
        QWidget window;
        window.resize(300, 200);
        auto *box = new PaintBox(&window);
        box->setGeometry(10, 20, 260, 150);
        // Stacked above the box, opaque, inside one 32-pixel tile of it.
        auto *cover = new QWidget(&window);
        // In the box's own coordinates this is 40 to 55 both ways, since the box starts at (10,
        // 20).
        cover->setGeometry(50, 60, 16, 16);
        cover->setAutoFillBackground(true);
        QPalette pal = cover->palette();
        pal.setColor(QPalette::Window, Qt::magenta);
        cover->setPalette(pal);
        cover->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A frame as the plots draw one: the ground again, then lines.
        using Line = std::array<int, 4>;
        // Counts lines and not frames: it goes up with each line drawn, which gives the next frame
        // other colours and places.
        int frame = 0;
        auto draw = [&](const std::vector<Line> &lines) {
            Canvas &c = box->canvas();
            c.setPenColor(0x000000);
            c.setBrushColor(0xFFFFFF);
            // Paints the whole canvas white first, so a frame keeps nothing of the one before it.
            c.rectangle(0, 0, c.width(), c.height());
            for (const Line &l : lines) {
                c.setPenColor(Color(0x2040C0 + 0x101010 * (frame++ % 8)));
                c.moveTo(l[0], l[1]);
                c.lineTo(l[2], l[3]);
            }
        };
        auto drawAny = [&] {
            // The remainders keep the end points inside the 260 by 150 box.
            std::vector<Line> lines;
            for (int i = 0; i < 12; ++i)
                lines.push_back({(i * 37 + frame * 11) % 260, (i * 23) % 150, (i * 53 + frame * 29) % 260,
                                 (i * 41 + frame * 7) % 150});
            draw(lines);
        };
        // Grabs the box's part of the window, with whatever lies over it. The conversion is needed
        // because images are compared in equal formats.
        auto shown = [&] {
            const QPoint at = box->mapTo(&window, QPoint(0, 0));
            return window.screen()
                ->grabWindow(window.winId(), at.x(), at.y(), box->width(), box->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Clear of the cover's tile (box pixels 32 .. 63 both ways).
        const std::vector<Line> away = {{0, 120, 250, 120}};
        for (int i = 0; i < 3; ++i) {
            draw(other == "over" ? away : std::vector<Line>{});
            if (other != "over")
                drawAny();
            settle();
        }
        if (other == "over") {
            cover->show();
            settle();
            // Draws the ground under the cover again, and the cover must still be what the window
            // shows there, as the pixel check confirms.
            draw(away);
            settle();
            QCOMPARE(shown().pixelColor(45, 45), QColor(Qt::magenta));
            // Lines in the tiles either side of the cover's: the rectangle
            // Qt is asked to repaint spans the cover's tile too, though none
            // of its pixels changed.
            cover->hide();
            draw({{0, 33, 20, 33}, {70, 62, 90, 62}});
        } else if (other == "flash") {
            cover->show();
            settle();
            cover->hide();
        } else if (other == "render") {
            // Left unsettled on purpose: the render meets a frame the window has not shown yet,
            // and must not use up the changes the window still needs.
            drawAny();
            QImage elsewhere(box->size(), QImage::Format_RGB32);
            box->render(&elsewhere);
            QCOMPARE(elsewhere, box->canvas().image());
        } else if (other == "resize") {
            window.resize(320, 210);
            settle();
            window.resize(300, 200);
            settle();
        } else if (other == "grow") {
            // A frame handed to Qt but not yet painted, then a new size: Qt
            // paints the box before anything draws on the new canvas, and
            // all of it goes to the window, not only what the frame changed.
            drawAny();
            // Delivers the events posted to the box alone, which hands the frame over without
            // painting the window.
            QCoreApplication::sendPostedEvents(box, 0);
            box->resize(270, 160);
            // Delivers only update requests, so the window paints while other posted events, such
            // as a run of the paint handler, still wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QCOMPARE(shown(), box->canvas().image());
        } else if (other == "hide") {
            box->hide();
            // Drawn while the box is hidden, so the window has to catch up with this frame once
            // the box is shown again.
            drawAny();
            window.update();
            settle();
            box->show();
        }
        settle();
        QCOMPARE(shown(), box->canvas().image());
        for (int i = 0; i < 3; ++i) {
            drawAny();
            settle();
            QCOMPARE(shown(), box->canvas().image());
        }
    }

    void paintHandlerFailure()
    {
        PaintBox box;
        box.resize(10, 10);
        box.onPaint = [] { throw badReal("q"); };
        box.show();
        // Waited for, because the handler runs from the event loop after show() has returned.
        QTRY_COMPARE(g_reports.size(), 1);
        QCOMPARE(g_reports[0], support::badReal("q"));
    }

    // Mouse sequences as a widget receives them, and what the handlers see.
    void paintMouse_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QStringList>("expected");
        // p press, r release, d double click, m move; L left, R right, M middle;
        // o: position outside the box.
        QTest::newRow("left click") << "pL rL" << QStringList{"down L 5,6", "click 5,6", "up L 5,6"};
        // Compared with a plain left click, the release outside the box loses only the click; the
        // up still comes, with the outside position.
        QTest::newRow("left release outside: no click")
            << "pL rLo" << QStringList{"down L 5,6", "up L -7,300"};
        QTest::newRow("right click: no click") << "pR rR" << QStringList{"down R 5,6", "up R 5,6"};
        // The click comes before the up. The second press arrives as a double click and makes both
        // dblclick and down, while its release makes no second click.
        QTest::newRow("double click")
            << "pL rL dL rL"
            << QStringList{"down L 5,6", "click 5,6", "up L 5,6", "dblclick 5,6", "down L 5,6", "up L 5,6"};
        // The right button has no double click of its own: the event counts as a plain press.
        QTest::newRow("right double click") << "pR rR dR rR"
                                           << QStringList{"down R 5,6", "up R 5,6", "down R 5,6", "up R 5,6"};
        QTest::newRow("move") << "m mo" << QStringList{"move 5,6", "move -7,300"};
        // The release of the left button during a right press: the left
        // press came while another button was held.
        QTest::newRow("left press while right held")
            << "pR pL rL rR" << QStringList{"down R 5,6", "down L 5,6", "click 5,6", "up L 5,6", "up R 5,6"};
        // A release the box never got (a modal box took it): the next move
        // without the button ends the press first.
        QTest::newRow("release lost") << "pR m" << QStringList{"down R 5,6", "up R 5,6", "move 5,6"};
        QTest::newRow("left release lost: no click")
            << "pL m" << QStringList{"down L 5,6", "up L 5,6", "move 5,6"};
    }
    void paintMouse()
    {
        QFETCH(QString, sequence);
        QFETCH(QStringList, expected);
        PaintBox box;
        box.resize(100, 80);
        QStringList seen;
        auto name = [](Qt::MouseButton b) {
            return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : b == Qt::MiddleButton ? "M" : "?";
        };
        // mousePos is the position of the event being handled.
        auto pos = [&](int x, int y) {
            QString t = QStringLiteral("%1,%2").arg(x).arg(y);
            // A mismatch is written into the log entry, so it fails the comparison at the end and
            // shows the wrong position.
            if (box.mousePos() != QPoint(x, y))
                t += QStringLiteral(" but mousePos %1,%2").arg(box.mousePos().x()).arg(box.mousePos().y());
            return t;
        };
        box.onMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            seen << QStringLiteral("down ") + name(b) + " " + pos(x, y);
        };
        box.onMouseUp = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            seen << QStringLiteral("up ") + name(b) + " " + pos(x, y);
        };
        box.onMouseMove = [&](Qt::KeyboardModifiers, int x, int y) { seen << "move " + pos(x, y); };
        box.onClick = [&] { seen << "click " + pos(box.mousePos().x(), box.mousePos().y()); };
        box.onDblClick = [&] { seen << "dblclick " + pos(box.mousePos().x(), box.mousePos().y()); };

        // The buttons reported with the events: a press includes its own button, and a release no
        // longer does.
        Qt::MouseButtons held;
        for (const QString &step : sequence.split(QLatin1Char(' '))) {
            const QPoint p = step.endsWith(QLatin1Char('o')) ? QPoint(-7, 300) : QPoint(5, 6);
            Qt::MouseButton b = Qt::NoButton;
            // The second letter names a button unless it is the "o" of "mo"; a bare "m" has none.
            if (step.size() > 1 && step[1] != QLatin1Char('o'))
                b = step[1] == QLatin1Char('L') ? Qt::LeftButton
                    : step[1] == QLatin1Char('R') ? Qt::RightButton
                                                  : Qt::MiddleButton;
            switch (step[0].toLatin1()) {
            case 'p':
                held |= b;
                sendMouse(&box, QEvent::MouseButtonPress, b, held, p);
                break;
            case 'd':
                held |= b;
                sendMouse(&box, QEvent::MouseButtonDblClick, b, held, p);
                break;
            case 'r':
                held &= ~Qt::MouseButtons(b);
                sendMouse(&box, QEvent::MouseButtonRelease, b, held, p);
                break;
            case 'm':
                // A move reports the buttons really held: none once a release was lost.
                held = Qt::NoButton;
                sendMouse(&box, QEvent::MouseMove, Qt::NoButton, held, p);
                break;
            }
        }
        QCOMPARE(seen, expected);
    }

    // The same through the window system: what Qt makes of a real double
    // click, and a release outside the box reaching it through the grab.
    void paintMouseThroughWindow()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The margins put the box's corner at (20, 20) in the window, which the outside release
        // below relies on.
        layout->setContentsMargins(20, 20, 20, 20);
        auto *box = new PaintBox;
        layout->addWidget(box);
        window.resize(120, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList seen;
        box->onMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
            seen << QStringLiteral("down %1,%2").arg(x).arg(y);
        };
        box->onMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
            seen << QStringLiteral("up %1,%2").arg(x).arg(y);
        };
        box->onClick = [&] { seen << "click"; };
        box->onDblClick = [&] { seen << "dblclick"; };
        const QPoint at = box->mapTo(&window, QPoint(5, 6));
        // Here Qt makes the double click itself from events sent to the window, and the handlers
        // must see the same order as in the made-up sequence.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(seen, (QStringList{"down 5,6", "click", "up 5,6", "dblclick", "down 5,6", "up 5,6"}));
        seen.clear();
        QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, at);
        // The window position (2, 2) is (-18, -18) for the box, which still gets the release
        // because it took the press.
        QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(seen, (QStringList{"down 5,6", "up -18,-18"}));
    }

    // Positions reach the handlers as 16-bit values.
    void paintMousePositionRange()
    {
        PaintBox box;
        box.resize(10, 10);
        QPoint seen;
        box.onMouseMove = [&](Qt::KeyboardModifiers, int x, int y) { seen = QPoint(x, y); };
        // Both values lie outside 16 bits and must stop at its limits. Cutting off the upper bits
        // would turn 40000 into -25536, on the other side of the box.
        sendMouse(&box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(40000, -40000));
        QCOMPARE(seen, QPoint(32767, -32768));
    }

    // ---- Error report ----

    void reportBox()
    {
        // Without the hook the report opens its real message box.
        errors::setHook(nullptr);
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int nestedBoxes = 0;
        bool openSeen = false;
        // Queued before the report, because the call does not return while the box is open; the
        // lambda runs from the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            openSeen = errors::isOpen();
            // A report met while the box is open is dropped.
            errors::report(QStringLiteral("second"));
            // Counts the message boxes visible now. If the second report had opened one of its
            // own, there would be two.
            const QWidgetList tops = QApplication::topLevelWidgets();
            nestedBoxes = int(std::count_if(tops.begin(), tops.end(), [](QWidget *w) {
                return qobject_cast<QMessageBox *>(w) && w->isVisible();
            }));
            // Closes the box and so lets the report below return; without it the test would wait
            // for ever.
            box->accept();
        });
        errors::report(QStringLiteral("'1,2,3' is not a valid floating point value"));
        // Set again before the comparisons, as a failing one leaves the test and the later tests
        // need the list.
        recordReports();
        QCOMPARE(caption, QStringLiteral("Таврон"));
        // The report adds the full stop that the text given to it lacks.
        QCOMPARE(text, QStringLiteral("'1,2,3' is not a valid floating point value."));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(openSeen);
        QCOMPARE(nestedBoxes, 1);
        QVERIFY(!errors::isOpen());
    }

    void guardedRun()
    {
        // True means that the function ran through. A thrown exception gives false and one report,
        // even for an int, which has no text and is reported as "Unexpected error.".
        QVERIFY(errors::guarded([] {}));
        QVERIFY(!errors::guarded([] { throw numtext::ConvertError("'-' is not a valid integer value"); }));
        QVERIFY(!errors::guarded([] { throw std::runtime_error("other"); }));
        QVERIFY(!errors::guarded([] { throw 1; }));
        QCOMPARE(g_reports, (QStringList{support::badInt("-"), "Таврон|other.",
                                         "Таврон|Unexpected error."}));
    }

    // A repeated drawing reports a bad text once, until a run succeeds or the
    // message changes; forget() lets a user's own request report again.
    void reportOnce()
    {
        errors::ReportOnce once;
        // Makes a function that fails with the given text. It keeps only the pointer, which is
        // enough for the string literals used here.
        auto fail = [](const char *t) { return [t] { throw badReal(t); }; };
        QVERIFY(!once.run(fail("a")));
        QVERIFY(!once.run(fail("a")));
        QCOMPARE(g_reports.size(), 1);
        QVERIFY(!once.run(fail("b")));
        QCOMPARE(g_reports.size(), 2);
        // Reported although "a" was reported before: only the latest message is remembered, and
        // that was "b".
        QVERIFY(!once.run(fail("a")));
        QCOMPARE(g_reports.size(), 3);
        QVERIFY(once.run([] {}));
        // The successful run has cleared the memory, so the same text counts as new and the list
        // grows to 4.
        QVERIFY(!once.run(fail("a")));
        QCOMPARE(g_reports.size(), 4);
        // Does without a successful run what that run did above: the next failure is reported
        // though its text is unchanged.
        once.forget();
        QVERIFY(!once.run(fail("a")));
        QCOMPARE(g_reports.size(), 5);
        QCOMPARE(g_reports.last(), support::badReal("a"));
    }
};

// Creates the QApplication that the widgets, the clipboard and the modal box need.
QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
