// The same pictures on every processor: scenes of both windows, driven
// through their handlers on the offscreen platform, each canvas reduced to a
// digest of its pixels and compared with the digest kept here, made on
// x86-64. Only canvases are digested, never widgets, so the fonts and the
// style play no part; a changed pixel fails the scene that shows it.
#include "support.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

// The digest of a canvas: its size and the first 16 hex digits of the SHA-256
// of its pixels, row by row, without the rows' padding.
QString digest(PaintBox *box)
{
    const QImage &img = box->canvas().image();
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (int y = 0; y < img.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char *>(img.constScanLine(y)), img.width() * 4));
    return QStringLiteral("%1x%2:%3")
        .arg(img.width())
        .arg(img.height())
        .arg(QString::fromLatin1(h.result().toHex().left(16)));
}

// The text of an edit box replaced by typing, as a user would.
void type(QWidget *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 16; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TstPixels : public QObject {
    Q_OBJECT
    support::Windows w;

    // One step of a scene: "A=..." types A, "X0=..." the start point, "strip" switches the automatic
    // basins strip, "cobweb" the automatic Lamerey diagram on, "drag" drags the plot with the middle button, "open"
    // opens the bifurcation window, "min=..."/"max=..." type its range,
    // "carry", "fresh", "ltr", "rtl" choose its mode and direction, "build"
    // sweeps.
    void step(const QString &s)
    {
        Ui::TMainForm &u = w.main->ui;
        Ui::TBifurcForm &v = w.bifurc->ui;
        const QString arg = s.section(QLatin1Char('='), 1);
        if (s.startsWith(QLatin1String("A="))) {
            type(u.ParamA, arg);
        } else if (s.startsWith(QLatin1String("X0="))) {
            type(u.EditX0, arg);
        } else if (s == QLatin1String("strip")) {
            u.AutoDrawBassCheck->click();
        } else if (s == QLatin1String("cobweb")) {
            u.AutoDrawLamirayRadio->click();
        } else if (s == QLatin1String("drag")) {
            PaintBox *p = u.Mapping;
            QPoint at(p->width() * 3 / 4, p->height() * 3 / 4);
            support::sendMouse(p, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, at);
            for (int k = 0; k < 6; ++k) {
                at += QPoint(9, -6);
                support::sendMouse(p, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, at);
                support::settle();
            }
            support::sendMouse(p, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, at);
        } else if (s == QLatin1String("open")) {
            u.BifButton->click();
            w.bifurc->showNormal();
            w.bifurc->resize(632, 426);
        } else if (s.startsWith(QLatin1String("min="))) {
            type(v.MinParEdit, arg);
        } else if (s.startsWith(QLatin1String("max="))) {
            type(v.MaxParEdit, arg);
        } else if (s == QLatin1String("carry")) {
            v.WithNaslRadio->click();
        } else if (s == QLatin1String("fresh")) {
            v.WithOutNaslRadio->click();
        } else if (s == QLatin1String("ltr")) {
            v.RadioButton3->click();
        } else if (s == QLatin1String("rtl")) {
            v.RadioButton4->click();
        } else if (s == QLatin1String("build")) {
            v.Button1->click();
        } else {
            QFAIL(qPrintable("no step " + s));
        }
        support::settle();
    }

private slots:
    void initTestCase() { support::recordReports(); }

    void init()
    {
        w.create();
        // The design size: plot 440 x 333, time series 440 x 100.
        w.main->show();
        support::settle();
    }

    void cleanup() { w.destroy(); }

    void scenes_data()
    {
        QTest::addColumn<QStringList>("steps");
        // What the canvases hold afterwards, "box=size:digest" for each box.
        QTest::addColumn<QStringList>("want");

        const QStringList strip{"strip", "cobweb", "X0=0,3"};
        const auto main = [](const char *mapping, const char *timeReal) {
            return QStringList{QStringLiteral("Mapping=440x333:") + QLatin1String(mapping),
                               QStringLiteral("TimeReal=440x100:") + QLatin1String(timeReal)};
        };
        const auto diagram = [](const char *d) { return QStringList{QStringLiteral("BifurcD=497x424:") + QLatin1String(d)}; };
        QTest::newRow("start-up") << QStringList{} << main("a5334d22eb748670", "95dfcad9672ae72e");
        const struct {
            const char *a, *mapping, *timeReal;
        } orbits[] = {
            {"2,9", "58e5849e18b9eac4", "80fa6975a6697ba5"},  {"3,2", "2be090c550e63816", "fec2faadc7eab2b0"},
            {"3,5", "a287bb392319584f", "2cdb193318b86b83"},  {"3,83", "7207a6f221ec6fb7", "32a8e9a8fe409018"},
            {"4", "5fda24cff7b06996", "767bff7a7e32d809"},
        };
        for (const auto &o : orbits)
            QTest::newRow(qPrintable(QStringLiteral("orbit at A = %1, strip on").arg(QLatin1String(o.a))))
                << (strip + QStringList{QStringLiteral("A=%1").arg(QLatin1String(o.a))}) << main(o.mapping, o.timeReal);
        QTest::newRow("a drag, strip on") << (strip + QStringList{"A=3,5", "drag"})
                                          << main("d0377e6da347163b", "dbbec315eecfb043");
        QTest::newRow("diagram with carry-over, left to right")
            << QStringList{"open", "carry", "ltr", "build"} << diagram("c490b1ea252242dd");
        QTest::newRow("diagram with carry-over, right to left over left to right")
            << QStringList{"open", "max=4", "carry", "ltr", "build", "rtl", "build"} << diagram("7654accc4886e68c");
        QTest::newRow("diagram with carry-over, right to left alone")
            << QStringList{"open", "max=4", "carry", "rtl", "build", "build"} << diagram("192567a2803a6733");
        QTest::newRow("diagram without carry-over")
            << QStringList{"open", "min=2,8", "fresh", "build"} << diagram("c2bb97ff9acdc59f");
    }

    void scenes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, want);
        for (const QString &s : steps) {
            step(s);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(support::reports().isEmpty(), qPrintable(support::reports().join(QLatin1Char('\n'))));
        QStringList got, saved;
        for (const QString &entry : want) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            PaintBox *box = w.main->findChild<PaintBox *>(name);
            if (!box)
                box = w.bifurc->findChild<PaintBox *>(name);
            QVERIFY2(box, qPrintable(name));
            got << name + QLatin1Char('=') + digest(box);
            // A picture that differs is left behind to be looked at.
            if (got.last() != entry) {
                QString file = QStringLiteral("%1/tst_pixels %2 %3.png")
                                   .arg(QDir::tempPath(), QString::fromLatin1(QTest::currentDataTag()), name);
                file.replace(QLatin1Char(','), QLatin1Char('.'));
                if (box->canvas().image().save(file))
                    saved << file;
            }
        }
        QVERIFY2(got == want, qPrintable(QStringLiteral("%1: the pictures differ: %2 instead of %3 (%4)")
                                             .arg(QString::fromLatin1(QTest::currentDataTag()),
                                                  got.join(QLatin1String(", ")), want.join(QLatin1String(", ")),
                                                  saved.join(QLatin1String(", ")))));
    }
};

QTEST_MAIN(TstPixels)
#include "tst_pixels.moc"
