// Start-up: the state and the controls right after the main window is created.
#include "support.h"

#include "widgets/editbox.h"

class TstStartup : public QObject {
    Q_OBJECT
    support::Windows w;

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
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
