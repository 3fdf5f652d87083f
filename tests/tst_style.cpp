// The windows' style and group boxes, which keep part of their work from one
// paint to the next: what they paint must be what Qt's own would.
#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "app/application.h"
#include "widgets/editbox.h"
#include "widgets/groupbox.h"

namespace {

// Two titled boxes around an edit box each, side by side in one window, as
// the settings column has them: ours on the left, Qt's own on the right. The
// edits take no focus, so that no caret tells them apart.
struct Form {
    // Made before the window whose box it draws, gone after it.
    std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
    QWidget window;
    QGroupBox *boxes[2];
    EditBox *edits[2];
    Form()
    {
        auto *row = new QHBoxLayout(&window);
        boxes[0] = new GroupBox(&window);
        boxes[1] = new QGroupBox(&window);
        for (int i = 0; i < 2; ++i) {
            row->addWidget(boxes[i]);
            auto *inner = new QVBoxLayout(boxes[i]);
            edits[i] = new EditBox(boxes[i]);
            edits[i]->setFocusPolicy(Qt::NoFocus);
            inner->addWidget(edits[i]);
            boxes[i]->setTitle(QStringLiteral("Диаграмма Ламерея, бассейны"));
            QFont bold = windowFont();
            bold.setBold(true);
            boxes[i]->setFont(bold);
            edits[i]->setFont(windowFont());
        }
        // Qt's box is drawn by a Fusion style of its own, which keeps nothing.
        boxes[1]->setStyle(fusion.get());
        window.resize(360, 90);
    }
    // The two halves of the window as it shows them.
    bool same()
    {
        QCoreApplication::processEvents();
        const QImage all =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect a = boxes[0]->geometry(), b = boxes[1]->geometry();
        return !all.isNull() && a.size() == b.size() && all.copy(a) == all.copy(b);
    }
};

} // namespace

class TstStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setupApplication(*qApp); }

    // The style keeps the group box parts it measured; asked again with any
    // input changed it must measure again. Every answer is compared with a
    // Fusion style of its own, which keeps nothing.
    void groupBoxParts()
    {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        QGroupBox box(QStringLiteral("Диаграмма Ламерея"));
        QGroupBox other(QStringLiteral("Бассейны притяжения"));
        QStyle *style = QApplication::style();
        const QStyle::SubControl parts[] = {QStyle::SC_GroupBoxLabel, QStyle::SC_GroupBoxCheckBox,
                                            QStyle::SC_GroupBoxFrame, QStyle::SC_GroupBoxContents};
        auto check = [&](QGroupBox &b, const char *step) {
            for (int round = 0; round < 2; ++round) // the second round is answered from what was kept
                for (QStyle::SubControl part : parts) {
                    QStyleOptionGroupBox o;
                    o.initFrom(&b);
                    o.text = b.title();
                    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                    if (b.isCheckable())
                        o.subControls |= QStyle::SC_GroupBoxCheckBox;
                    o.lineWidth = 1;
                    o.textAlignment = b.alignment();
                    o.rect = b.rect();
                    const QRect got = style->subControlRect(QStyle::CC_GroupBox, &o, part, &b);
                    const QRect want = fusion->subControlRect(QStyle::CC_GroupBox, &o, part, &b);
                    QVERIFY2(got == want, qPrintable(QStringLiteral("%1, part %2, round %3").arg(step).arg(part).arg(round)));
                }
        };
        box.resize(190, 60);
        other.resize(190, 60);
        check(box, "first");
        check(other, "a second box of the same size");
        QFont f = box.font();
        f.setBold(true);
        box.setFont(f);
        check(box, "bold");
        f.setPixelSize(19);
        box.setFont(f);
        check(box, "larger");
        box.setTitle(QStringLiteral("Бифуркационная диаграмма..."));
        check(box, "longer title");
        box.resize(120, 80);
        check(box, "narrower");
        box.setAlignment(Qt::AlignRight);
        check(box, "title on the right");
        box.setCheckable(true);
        check(box, "checkable");
        box.setLayoutDirection(Qt::RightToLeft);
        check(box, "right to left");
        check(other, "the second box again");
    }

    // A group box under an edit box is repainted at every keystroke, and
    // leaves its title out when the repaint misses it: the window must show
    // what Qt's own group box shows, after every step.
    void groupBoxRepaints()
    {
        Form f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QVERIFY2(f.same(), "shown");
        for (EditBox *e : f.edits)
            QTest::keyClicks(e, QStringLiteral("3,5"));
        QVERIFY2(f.same(), "typed");
        for (QGroupBox *b : f.boxes)
            b->update(QRect(0, 0, 40, 8)); // over the title alone
        QVERIFY2(f.same(), "title repainted");
        // Row by row below the title, where ours leaves it out: no glyph of
        // Qt's own reaches there.
        for (int y = 0; y < 24; ++y) {
            for (QGroupBox *b : f.boxes)
                b->update(QRect(0, y, b->width(), 1));
            QVERIFY2(f.same(), qPrintable(QStringLiteral("row %1 repainted").arg(y)));
        }
        for (QGroupBox *b : f.boxes)
            b->update(b->rect().adjusted(0, b->height() - 4, 0, 0)); // the frame's bottom
        QVERIFY2(f.same(), "frame repainted");
        for (QGroupBox *b : f.boxes)
            b->setTitle(QStringLiteral("A"));
        QVERIFY2(f.same(), "title changed");
        f.window.resize(420, 120);
        QVERIFY2(f.same(), "resized");
    }
};

QTEST_MAIN(TstStyle)
#include "tst_style.moc"
