// Start-up: the state and the controls right after the main window is created,
// then the settings column of the shown window: its geometry, the rule that
// places the panel at every resize, and the keyboard order.
#include "support.h"

#include "widgets/editbox.h"

#include <QScrollArea>
#include <QScrollBar>

class TstStartup : public QObject {
    Q_OBJECT
    support::Windows w;

    // The window shown at its design size (client 640 x 433).
    void showAtDesignSize()
    {
        TMainForm *m = w.main;
        if (!m->isVisible()) {
            m->show();
            QVERIFY(QTest::qWaitForWindowExposed(m));
        }
        resizeTo(433);
    }
    void resizeTo(int height)
    {
        w.main->resize(640, height);
        support::settle();
    }

private slots:
    void initTestCase()
    {
        support::recordReports();
        w.create();
    }
    void cleanupTestCase() { w.destroy(); }

    void stateAfterCreation()
    {
        TMainForm *m = w.main;
        QCOMPARE(m->ui.Mapping->width(), 440);
        QCOMPARE(m->ui.Mapping->height(), 333);
        QCOMPARE(m->ui.EditMaxY->text(), QStringLiteral("2,0273"));
        QCOMPARE(m->TransientSteps, 500);
        QVERIFY(m->AutoRedraw);
        QVERIFY(m->AutoLamerey);
        QVERIFY(!m->AutoBasins);
        QCOMPARE(m->A, 3.5);
        QCOMPARE(m->MinX, -1.0);
        QCOMPARE(m->MaxX, 3.0);
        QCOMPARE(m->MinY, -1.0);
        QCOMPARE(m->MaxY, 2.0273);
        QCOMPARE(m->Period, 1);
        QCOMPARE(PeriodColors[0], Color(0x000000FF));
        QCOMPARE(PeriodColors[9], Color(0));
        QCOMPARE(PeriodColors[70], Color(0));
        QVERIFY(!w.bifurc->isVisible());
        QVERIFY(support::reports().isEmpty());
    }

    void scrollBoxGeometry()
    {
        showAtDesignSize();
        const Ui::TMainForm &ui = w.main->ui;
        QCOMPARE(ui.Panel3->geometry(), QRect(440, 0, 200, 333));
        // Inside the panel's one-pixel bevel, all of it the client area.
        QCOMPARE(ui.ScrollBox1->geometry(), QRect(1, 1, 198, 331));
        QCOMPARE(ui.ScrollBox1->viewport()->geometry(), QRect(0, 0, 198, 331));
        QVERIFY(!ui.ScrollBox1->verticalScrollBar()->isVisible());
        QCOMPARE(ui.Panel6->geometry(), QRect(6, 2, 185, 322));
    }

    // One resize of the window in one step: the panel's left edge follows
    // the client height the scroll box has after it (the window's height
    // less 102), 0 below 322 and 6 from 322 on.
    void resizeRule_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("left");
        QTest::newRow("design to 321") << 433 << 423 << 0;
        QTest::newRow("321 to 322") << 423 << 424 << 6;
        QTest::newRow("322 to 321") << 424 << 423 << 0;
        QTest::newRow("design to 322") << 433 << 424 << 6;
        QTest::newRow("large to small") << 700 << 250 << 0;
        QTest::newRow("small to large") << 250 << 700 << 6;
        QTest::newRow("small to 322") << 250 << 424 << 6;
        QTest::newRow("large to 321") << 700 << 423 << 0;
        QTest::newRow("small to smaller") << 300 << 200 << 0;
        QTest::newRow("large to larger") << 500 << 700 << 6;
    }
    void resizeRule()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, left);
        showAtDesignSize();
        const Ui::TMainForm &ui = w.main->ui;
        resizeTo(from);
        QCOMPARE(ui.ScrollBox1->viewport()->height(), from - 102);
        resizeTo(to);
        QCOMPARE(ui.ScrollBox1->viewport()->height(), to - 102);
        QCOMPARE(ui.Panel6->x(), left);
        QCOMPARE(ui.Panel6->y(), 2);
        // Below the panel's height the platform shows the scroll bar.
        QCOMPARE(ui.ScrollBox1->verticalScrollBar()->isVisible(), to - 102 < 324);
    }

    // Tab from ByLinesCheck on: the keyboard order of the layout, through
    // the controls that can take the focus now (LeaveEdit and SpinButton10
    // are greyed once "Пропуск" is cleared by a click), and round again. The
    // two radio buttons are one stop, as in every Qt group of exclusive
    // buttons: the one that had the focus last, the first of them before that.
    void tabChain_data()
    {
        QTest::addColumn<int>("miss"); // -1 untouched, else the state clicked into the box
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("chain");
        const QStringList groupBox1 = {"ParamA", "ReDrawBut", "AutoReDrawChck", "EditMinX",
                                       "EditMaxX", "EditMaxY", "EditMinY", "ClearOldBox",
                                       "SpinButton1", "SpinButton5", "SpinButton6", "SpinButton7",
                                       "SpinButton8"};
        const QStringList tail = {"DrawBassButton", "AutoDrawBassCheck", "BifButton", "ByLinesCheck"};
        const QStringList all = QStringList{"ByLinesCheck", "EditX0", "RunFromPointRadio", "LeaveEdit",
                                            "MissCheckBox", "NumberofIteratEdit", "SpinButton9", "SpinButton10"}
                                + groupBox1 + tail;
        QStringList greyed = all;
        greyed.removeOne("LeaveEdit");
        greyed.removeOne("SpinButton10");
        QStringList second = greyed;
        second.replace(2, "AutoDrawLamirayRadio");
        QTest::newRow("at start-up") << -1 << QString() << all;
        QTest::newRow("skipping") << 1 << QString() << all;
        QTest::newRow("not skipping") << 0 << QString() << greyed;
        QTest::newRow("second radio button focused last") << 0 << QStringLiteral("AutoDrawLamirayRadio") << second;
    }
    void tabChain()
    {
        QFETCH(int, miss);
        QFETCH(QString, radio);
        QFETCH(QStringList, chain);
        showAtDesignSize();
        TMainForm *m = w.main;
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        if (miss >= 0 && bool(miss) != m->ui.MissCheckBox->isChecked())
            m->ui.MissCheckBox->click();
        if (!radio.isEmpty())
            m->findChild<QWidget *>(radio)->setFocus(Qt::MouseFocusReason);
        m->ui.ByLinesCheck->setFocus(Qt::TabFocusReason);
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, chain);
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
