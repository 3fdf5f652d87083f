// Hostile values through the real handlers of both windows: extreme, empty and
// malformed number texts, counts beyond 16 and 32 bits, steps at the ends of
// the 32-bit range, plots shrunk to nothing and drags that cross the edges.
// Each case must end in its defined result with the state in order; built with
// the sanitizers, any undefined behaviour on the way aborts the run.
#include "support.h"

#include <QInputDialog>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/classify.h"
#include "core/numtext.h"
#include "widgets/editbox.h"
#include "widgets/spinbutton.h"

namespace {

using namespace support::colors;
using support::badInt;
using support::badReal;
constexpr Color kMarker = 0x00123456;

// 4000 characters: digits far beyond the range of a double, and a fraction far
// below its smallest subnormal.
QString hugeDigits()
{
    return QString(4000, QLatin1Char('9'));
}
QString tinyFraction()
{
    return QStringLiteral("0,") + QString(3997, QLatin1Char('0')) + QLatin1Char('1');
}

// Select all and paste, as the user does; the edit reports it as an edit.
void paste(QLineEdit *e, const QString &t)
{
    e->selectAll();
    e->insert(t);
}

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
QByteArray exact(double v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
QByteArray differ(double actual, double expected)
{
    return "got " + exact(actual) + ", want " + exact(expected);
}

// The exponent of the first of a value's 15 significant digits.
int decimalExponent(double v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return std::atoi(std::strchr(buf, 'e') + 1);
}

// Empty when `written` reads back above `lower` and no further above it than
// ten units of the lower bound's 15th significant digit, give or take the
// rounding of the written text itself; else what is wrong with it.
QString fewUnitsAbove(const QString &written, double lower)
{
    double upper = 0;
    if (!numtext::tryToReal(written.toStdString(), upper))
        return QStringLiteral("'%1' does not read").arg(written);
    const double unit = std::pow(10.0, decimalExponent(lower) - 14);
    const double writtenUnit = std::pow(10.0, decimalExponent(upper) - 14);
    if (upper > lower && upper - lower <= 10 * unit + writtenUnit / 2)
        return {};
    return QStringLiteral("%1 written above %2: %3 units of its last digit")
        .arg(written, QString::number(lower, 'g', 17))
        .arg((upper - lower) / unit);
}

bool reads(const QString &t)
{
    double v;
    return numtext::tryToReal(t.toStdString(), v);
}

using support::sendMouse;

int countColour(PaintBox *box, Color c)
{
    int n = 0;
    for (int y = 0; y < box->height(); ++y)
        for (int x = 0; x < box->width(); ++x)
            n += support::pixel(box, x, y) == c;
    return n;
}

enum class Via { StartPoint, StepA, StepWhole, SweepFrom, SweepTo };

} // namespace

class TstHostile : public QObject {
    Q_OBJECT
    support::Windows w;
    TMainForm *m = nullptr;
    TBifurcForm *b = nullptr;

    EditBox *edit(const QString &name) const
    {
        if (auto *e = m->findChild<EditBox *>(name))
            return e;
        return b->findChild<EditBox *>(name);
    }
    SpinButton *spin(QWidget *window, const QString &name) const { return window->findChild<SpinButton *>(name); }

    double &field(const QString &editName)
    {
        if (editName == QLatin1String("ParamA"))
            return m->A;
        if (editName == QLatin1String("EditX0"))
            return m->X0;
        if (editName == QLatin1String("EditMinX"))
            return m->MinX;
        if (editName == QLatin1String("EditMaxX"))
            return m->MaxX;
        if (editName == QLatin1String("EditMinY"))
            return m->MinY;
        return m->MaxY;
    }
    std::int16_t sweepCount(const QString &editName) const
    {
        if (editName == QLatin1String("KvoEdit"))
            return b->Kvo;
        if (editName == QLatin1String("NUstEdit"))
            return b->NUst;
        if (editName == QLatin1String("PropuskEdit"))
            return b->Propusk;
        return b->EveryProp;
    }

    // Every redraw of the plot writes its drawing time into Label8.
    void markUndrawn() { m->ui.Label8->setText(QStringLiteral("?")); }
    bool redrawn() const { return m->ui.Label8->text() != QLatin1String("?"); }

    void autoRedraw(bool on)
    {
        if (m->ui.AutoReDrawChck->isChecked() != on)
            m->ui.AutoReDrawChck->click();
    }

    void openBifurcation()
    {
        m->ui.BifButton->click();
        b->showNormal();
        b->resize(632, 426);
        support::settle();
    }

    // Runs the paint handlers of both boxes of the main window, as uncovering does.
    void repaintMain()
    {
        m->ui.Mapping->requestRepaint();
        m->ui.TimeReal->requestRepaint();
        support::settle();
    }

    // What must hold after every case: Period a table index, no report box
    // left open, and after a successful reading the bounds in order.
    QString stateProblem()
    {
        if (m->Period < 0 || m->Period > core::kMaxPeriod)
            return QStringLiteral("Period %1").arg(m->Period);
        if (errors::isOpen())
            return QStringLiteral("a report box left open");
        if (!m->Dragging && m->ReadParams()) {
            if (!(m->MinX < m->MaxX))
                return QStringLiteral("MinX %1 not below MaxX %2").arg(m->MinX).arg(m->MaxX);
            if (!(m->MinY < m->MaxY))
                return QStringLiteral("MinY %1 not below MaxY %2").arg(m->MinY).arg(m->MaxY);
        }
        return {};
    }

    // Answers the next step dialog: records the offered text, then gives the
    // answer ("<cancel>" presses Cancel).
    void answerStepDialog(const QString &answer, QString *offered)
    {
        QTimer::singleShot(0, this, [answer, offered] {
            auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            *offered = d->textValue();
            if (answer == QLatin1String("<cancel>")) {
                d->reject();
            } else {
                d->setTextValue(answer);
                d->accept();
            }
        });
    }

private slots:
    void initTestCase()
    {
        support::quietPlatform();
        setupApplication(*qApp);
    }
    void init()
    {
        support::recordReports();
        w.create();
        m = w.main;
        b = w.bifurc;
        m->show();
        support::settle();
        support::reports().clear();
    }
    void cleanup()
    {
        const QString problem = m ? stateProblem() : QString();
        w.destroy();
        m = nullptr;
        b = nullptr;
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // ---- Number texts in the six edits that ReadParams reads ----

    void realTexts_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOk");
        QTest::addColumn<double>("value");      // the edit's field afterwards
        QTest::addColumn<QString>("upperName"); // the upper bound the reading may rewrite
        QTest::addColumn<QString>("upperText"); // ... and its text afterwards

        struct Text {
            const char *label;
            QString text;
            bool ok;
            double value;
            // The text a lower bound's upper bound gets. None: no rewrite.
            // "~": lower + 1 reads back as the lower bound, so a text some ten
            // units of its last digit above. "!": no text lies above it, the
            // reading fails.
            const char *raised;
            // The text an upper bound gets when it is not above the lower -1.
            const char *corrected;
        };
        const Text texts[] = {
            {"1E308", "1E308", true, 1e308, "~", nullptr},
            {"-1E308", "-1E308", true, -1e308, nullptr, "0"},
            {"1E-320", "1E-320", true, 1e-320, nullptr, nullptr},
            {"1E400 pasted", "1E400", false, 0, nullptr, nullptr},
            {"empty", "", false, 0, nullptr, nullptr},
            {"minus", "-", false, 0, nullptr, nullptr},
            {"comma", ",", true, 0, nullptr, nullptr},
            {"1E", "1E", false, 0, nullptr, nullptr},
            {"--1", "--1", false, 0, nullptr, nullptr},
            {"4000 digits", hugeDigits(), false, 0, nullptr, nullptr},
            {"4000-character fraction", tinyFraction(), true, 0, nullptr, nullptr},
            {"9,99999999999999E15", "9,99999999999999E15", true, 9.99999999999999e15, "~", nullptr},
            {"largest 15-digit", "1,79769313486231E308", true, 1.79769313486231e308, "!", nullptr},
        };
        struct Edit {
            const char *name;
            double old;
            const char *upper;     // for a lower bound: its upper bound
            const char *upperText; // ... and that bound's text at start
            bool isUpper;
        };
        const Edit edits[] = {
            {"ParamA", 3.5, nullptr, nullptr, false},      {"EditX0", 0, nullptr, nullptr, false},
            {"EditMinX", -1, "EditMaxX", "3", false},      {"EditMaxX", 3, nullptr, nullptr, true},
            {"EditMinY", -1, "EditMaxY", "2,0273", false}, {"EditMaxY", 2.0273, nullptr, nullptr, true},
        };
        for (const Edit &e : edits)
            for (const Text &t : texts) {
                bool ok = t.ok;
                double value = ok ? t.value : e.old;
                QString upperName, upperText;
                if (e.upper && t.ok) {
                    upperName = e.upper;
                    upperText = e.upperText;
                    if (t.raised && QByteArray(t.raised) == "!")
                        ok = false;
                    else if (t.raised)
                        upperText = t.raised;
                }
                if (e.isUpper && t.corrected) {
                    upperName = e.name;
                    upperText = t.corrected;
                    value = numtext::toReal(t.corrected);
                }
                QTest::addRow("%s %s", e.name, t.label) << e.name << t.text << ok << value << upperName << upperText;
            }
    }
    void realTexts()
    {
        QFETCH(QString, editName);
        QFETCH(QString, text);
        QFETCH(bool, readOk);
        QFETCH(double, value);
        QFETCH(QString, upperName);
        QFETCH(QString, upperText);
        EditBox *e = edit(editName);
        const bool hasChangeHandler = editName != QLatin1String("EditX0");

        markUndrawn();
        paste(e, text);
        QCOMPARE(redrawn(), hasChangeHandler && readOk);
        // For EditX0 this is the reading that takes it; elsewhere it must agree
        // with the one the change ran.
        QCOMPARE(m->ReadParams(), readOk);
        QVERIFY2(same(field(editName), value), differ(field(editName), value));
        if (upperText == QLatin1String("~")) {
            const QString problem = fewUnitsAbove(edit(upperName)->text(), field(editName));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        } else if (!upperName.isEmpty()) {
            QCOMPARE(edit(upperName)->text(), upperText);
        }
        if (upperName != editName)
            QCOMPARE(e->text(), text);

        // Everything that draws, with these values in the fields.
        m->ui.ReDrawBut->click();
        repaintMain();
        m->ui.DrawBassButton->click();
        m->ui.SpeedButton1->click();
        QVERIFY(m->Period >= 0 && m->Period <= core::kMaxPeriod);

        // The scaling writes a top edge that reads back: the reading succeeds
        // afterwards whenever it did before.
        m->MakeProportionalClick(m);
        if (readOk)
            QVERIFY2(reads(m->ui.EditMaxY->text()), qPrintable(m->ui.EditMaxY->text()));
        QCOMPARE(m->ReadParams(), readOk);
        // Only the X0= button converts EditX0 with a report.
        const bool reported = editName == QLatin1String("EditX0") && !readOk;
        QCOMPARE(support::reports(), reported ? QStringList{badReal(text)} : QStringList());
    }

    // The top edge the scaling computes from far bounds: (MaxX - MinX) * H
    // leaves the double range although the edge itself lies well inside it.
    void scalingWithFarBounds_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("maxYText"); // "~": raised a few units above MinY
        // -1 + (3 + 1e308) * 333 / 440 and its likes, to 5 digits.
        QTest::newRow("MinX -1E308") << "EditMinX"
                                     << "-1E308"
                                     << "7,5682E307";
        QTest::newRow("MaxX 1E308") << "EditMaxX"
                                    << "1E308"
                                    << "7,5682E307";
        QTest::newRow("MaxX 1,79769313486231E308") << "EditMaxX"
                                                   << "1,79769313486231E308"
                                                   << "1,3605E308";
        // -1E308 + 3,03 is -1E308 at 5 digits: the reading then raises it.
        QTest::newRow("MinY -1E308") << "EditMinY"
                                     << "-1E308"
                                     << "~";
    }
    void scalingWithFarBounds()
    {
        QFETCH(QString, editName);
        QFETCH(QString, text);
        QFETCH(QString, maxYText);
        paste(edit(editName), text);
        QVERIFY(m->ReadParams());
        m->MakeProportionalClick(m);
        if (maxYText == QLatin1String("~")) {
            const QString problem = fewUnitsAbove(m->ui.EditMaxY->text(), m->MinY);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        } else {
            QCOMPARE(m->ui.EditMaxY->text(), maxYText);
            QVERIFY2(same(m->MaxY, numtext::toReal(maxYText.toStdString())),
                     differ(m->MaxY, numtext::toReal(maxYText.toStdString())));
        }
        QVERIFY(m->ReadParams());
        QCOMPARE(support::reports(), QStringList());
    }

    // ---- The same texts where a conversion failure is reported ----

    void realTextsReported_data()
    {
        QTest::addColumn<Via>("via");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("result"); // the stepped edit's text afterwards
        QTest::addColumn<double>("value");   // the field read from the text

        struct Text {
            const char *label;
            QString text;
            bool ok;
            double value;
            const char *stepA;     // A's text after a step up by 0,1
            const char *stepWhole; // a bound's text after a whole-unit step up
        };
        const Text texts[] = {
            {"1E308", "1E308", true, 1e308, "1E308", "2147483647"},
            {"-1E308", "-1E308", true, -1e308, "-1E308", "-2147483648"},
            {"1E-320", "1E-320", true, 1e-320, "0,1", "1"},
            {"1E400 pasted", "1E400", false, 0, nullptr, nullptr},
            {"empty", "", false, 0, nullptr, nullptr},
            {"minus", "-", false, 0, nullptr, nullptr},
            {"comma", ",", true, 0, "0,1", "1"},
            {"1E", "1E", false, 0, nullptr, nullptr},
            {"--1", "--1", false, 0, nullptr, nullptr},
            {"4000 digits", hugeDigits(), false, 0, nullptr, nullptr},
            {"4000-character fraction", tinyFraction(), true, 0, "0,1", "1"},
            {"9,99999999999999E15", "9,99999999999999E15", true, 9.99999999999999e15, "9,99999999999999E15",
             "2147483647"},
        };
        const struct {
            Via via;
            const char *label;
        } handlers[] = {{Via::StartPoint, "X0= button"},
                        {Via::StepA, "A spin"},
                        {Via::StepWhole, "MinX spin"},
                        {Via::SweepFrom, "sweep from"},
                        {Via::SweepTo, "sweep to"}};
        for (const auto &h : handlers)
            for (const Text &t : texts) {
                QString result;
                if (h.via == Via::StepA)
                    result = t.ok ? QString(t.stepA) : t.text;
                if (h.via == Via::StepWhole)
                    result = t.ok ? QString(t.stepWhole) : t.text;
                QTest::addRow("%s: %s", h.label, t.label)
                    << h.via << t.text << (t.ok ? QString() : badReal(t.text)) << result << t.value;
            }
    }
    void realTextsReported()
    {
        QFETCH(Via, via);
        QFETCH(QString, text);
        QFETCH(QString, report);
        QFETCH(QString, result);
        QFETCH(double, value);
        const bool ok = report.isEmpty();
        switch (via) {
        case Via::StartPoint:
            paste(m->ui.EditX0, text);
            m->ui.SpeedButton1->click();
            if (ok)
                QCOMPARE(int(m->Period), core::classifyOrbit(m->A, value, m->TransientSteps));
            break;
        case Via::StepA:
            paste(m->ui.ParamA, text);
            m->ui.SpinButton1->upHalf()->click();
            QCOMPARE(m->ui.ParamA->text(), result);
            if (ok)
                QCOMPARE(m->A, numtext::toReal(result.toStdString()));
            break;
        case Via::StepWhole:
            paste(m->ui.EditMinX, text);
            m->ui.SpinButton5->upHalf()->click();
            QCOMPARE(m->ui.EditMinX->text(), result);
            break;
        case Via::SweepFrom:
        case Via::SweepTo: {
            openBifurcation();
            support::reports().clear();
            const double before = b->MinPar;
            paste(via == Via::SweepFrom ? b->ui.MinParEdit : b->ui.MaxParEdit, text);
            b->ui.Button1->click();
            if (via == Via::SweepFrom) {
                QVERIFY2(same(b->MinPar, ok ? value : before), differ(b->MinPar, ok ? value : before));
            } else {
                QCOMPARE(b->MinPar, 2.0); // read before the failing text
                if (ok)
                    QVERIFY2(same(b->MaxPar, value), differ(b->MaxPar, value));
            }
            // A repaint meets the same text: it is not reported again.
            b->ui.BifurcD->requestRepaint();
            support::settle();
            break;
        }
        }
        QCOMPARE(support::reports(), ok ? QStringList() : QStringList{report});
    }

    // Ranges of A at the ends of the double range; the read-out and the
    // hand-over of A must stay numbers the main window can show and read.
    void sweepRangeFar_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("-1E308 to 1E308") << "-1E308"
                                         << "1E308";
        QTest::newRow("1E308 to -1E308") << "1E308"
                                         << "-1E308";
        QTest::newRow("1E-320 to 1E-320") << "1E-320"
                                          << "1E-320";
        QTest::newRow("9,99999999999999E15 to 1E16") << "9,99999999999999E15"
                                                     << "1E16";
    }
    void sweepRangeFar()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        openBifurcation();
        for (const QString &mode : {QStringLiteral("ltr"), QStringLiteral("rtl"), QStringLiteral("fresh")}) {
            if (mode == QLatin1String("fresh"))
                b->ui.WithOutNaslRadio->click();
            else
                (mode == QLatin1String("rtl") ? b->ui.RadioButton4 : b->ui.RadioButton3)->click();
            paste(b->ui.MinParEdit, from);
            paste(b->ui.MaxParEdit, to);
            b->ui.Button1->click();
            // A swept column by column stays a number from end to end.
            QVERIFY2(std::isfinite(b->CurPar), qPrintable(mode + QStringLiteral(": %1").arg(b->CurPar)));
            b->ui.BifurcD->requestRepaint();
            support::settle();
        }
        PaintBox *box = b->ui.BifurcD;
        for (int x : {0, box->width() / 2, box->width() - 1}) {
            sendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(x, 10));
            QVERIFY2(std::isfinite(b->CursorPar), qPrintable(QStringLiteral("column %1: %2").arg(x).arg(b->CursorPar)));
            QVERIFY2(reads(b->ui.CoordsLabel->text()), qPrintable(b->ui.CoordsLabel->text()));
        }
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(0, 10));
        QVERIFY(!b->isVisible());
        QVERIFY2(reads(m->ui.ParamA->text()), qPrintable(m->ui.ParamA->text()));
        support::settle();
        QCOMPARE(support::reports(), QStringList());
    }

    // ---- Counts of the main window ----

    void counts_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("steps");     // N as the drawing counts it
        QTest::addColumn<int>("skip");      // T as the drawing counts it
        QTest::addColumn<int>("transient"); // TransientSteps afterwards
        const QString none;
        auto steps = [&](const char *label, const char *text, int n) {
            QTest::addRow("steps %s", label) << "NumberofIteratEdit" << text << none << n << 0 << 500;
        };
        steps("0", "0", 0);
        steps("1", "1", 1);
        steps("-1: 65535", "-1", 65535);
        steps("32767", "32767", 32767);
        steps("32768", "32768", 32768);
        steps("65535", "65535", 65535);
        QTest::addRow("steps 99999999999") << "NumberofIteratEdit"
                                           << "99999999999" << badInt("99999999999") << -1 << 0 << 500;
        QTest::addRow("steps empty") << "NumberofIteratEdit"
                                     << "" << badInt("") << -1 << 0 << 500;
        auto skip = [&](const char *label, const char *text, int t, int transient) {
            QTest::addRow("skip %s", label) << "LeaveEdit" << text << none << 100 << t << transient;
        };
        skip("0", "0", 0, 0);
        skip("1", "1", 1, 1);
        skip("-1: 65535", "-1", 65535, -1);
        skip("32767", "32767", 32767, 32767);
        skip("32768: negative for the classification", "32768", 32768, -32768);
        skip("65535", "65535", 65535, -1);
        QTest::addRow("skip 99999999999") << "LeaveEdit"
                                          << "99999999999" << badInt("99999999999") << -1 << 0 << 500;
        QTest::addRow("skip empty") << "LeaveEdit"
                                    << "" << badInt("") << -1 << 0 << 500;
    }
    void counts()
    {
        QFETCH(QString, editName);
        QFETCH(QString, text);
        QFETCH(QString, report);
        QFETCH(int, steps);
        QFETCH(int, skip);
        QFETCH(int, transient);
        const bool skipping = editName == QLatin1String("LeaveEdit");
        m->ui.ParamA->setText(QStringLiteral("4"));
        m->ui.EditX0->setText(QStringLiteral("0,3"));
        QVERIFY(m->ReadParams());
        if (skipping)
            m->ui.MissCheckBox->click();
        edit(editName)->setText(text);

        Canvas &map = m->ui.Mapping->canvas();
        Canvas &time = m->ui.TimeReal->canvas();
        map.moveTo(7, 7);
        time.setPixel(5, 5, kMarker);
        m->ui.SpeedButton1->click();
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        QCOMPARE(int(m->TransientSteps), transient);

        if (steps < 0) {
            // A bad step count stops before anything is drawn; a bad skip count
            // after the time series was cleared.
            QCOMPARE(support::pixel(m->ui.TimeReal, 5, 5), skipping ? kWhite : kMarker);
            QCOMPARE(QPoint(map.penX(), map.penY()), QPoint(7, 7));
            // Repaints meet the bad text again: each box's paint handler
            // reports it once, and no more while the text stays.
            repaintMain();
            const qsizetype once = support::reports().size();
            QVERIFY(once <= 3);
            repaintMain();
            repaintMain();
            QCOMPARE(support::reports().size(), once);
            for (const QString &r : support::reports())
                QCOMPARE(r, report);
            support::reports().clear();
            edit(editName)->setText(QStringLiteral("100")); // lets cleanup's reading redraw
            return;
        }

        // The cobweb ends at the curve point of the last iterate drawn; the time
        // series at the right edge, in that iterate's row.
        double x = 0.3;
        for (int i = 0; i < skip + steps; ++i)
            x = m->F(x);
        if (steps == 0) {
            QCOMPARE(QPoint(map.penX(), map.penY()), QPoint(7, 7));
        } else {
            QCOMPARE(map.penX(), m->ScreenX(x));
            QCOMPARE(map.penY(), m->ScreenY(m->F(x)));
        }
        if (steps >= 2) {
            QCOMPARE(time.penX(), m->ui.TimeReal->width());
            QCOMPARE(time.penY(), core::toPixel(m->ui.TimeReal->height() * (m->MaxX - x) / (m->MaxX - m->MinX)));
        } else {
            // No step, or one whose column has no place (spacing w / 0): the
            // time series shows nothing but its frame.
            int inner = 0;
            for (int py = 1; py < time.height() - 1; ++py)
                for (int px = 1; px < time.width() - 1; ++px)
                    inner += time.pixel(px, py) != kWhite;
            QCOMPARE(inner, 0);
        }
        // The next classification skips TransientSteps, none when negative.
        m->ClassifyOrbit(0.3);
        QCOMPARE(int(m->Period), core::classifyOrbit(4.0, 0.3, std::int16_t(transient)));
    }

    // ---- Counts of the bifurcation sweep ----

    void sweepCounts_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("value"); // the count field afterwards
        QTest::addColumn<bool>("plotted");
        const struct {
            const char *name;
            int before;
        } edits[] = {{"KvoEdit", 50}, {"NUstEdit", 500}, {"PropuskEdit", 100}, {"EveryPropEdit", 0}};
        const struct {
            const char *text;
            int value;
        } texts[] = {{"0", 0}, {"1", 1}, {"-1", -1}, {"32767", 32767}, {"32768", -32768}, {"65535", -1}};
        for (const auto &e : edits) {
            const bool isKvo = QByteArray(e.name) == "KvoEdit";
            for (const auto &t : texts)
                QTest::addRow("%s %s", e.name, t.text)
                    << e.name << t.text << QString() << t.value << (!isKvo || t.value > 0);
            // The field keeps what the last sweep read (EveryProp: nothing yet,
            // the opening swept with carry-over). EveryPropEdit is read after
            // the box was cleared, the others before.
            QTest::addRow("%s 99999999999", e.name)
                << e.name << "99999999999" << badInt("99999999999") << e.before << false;
            QTest::addRow("%s empty", e.name) << e.name << "" << badInt("") << e.before << false;
        }
    }
    void sweepCounts()
    {
        QFETCH(QString, editName);
        QFETCH(QString, text);
        QFETCH(QString, report);
        QFETCH(int, value);
        QFETCH(bool, plotted);
        openBifurcation();
        if (editName == QLatin1String("EveryPropEdit"))
            b->ui.WithOutNaslRadio->click();
        QVERIFY(edit(editName)->isEnabled());
        support::reports().clear();
        PaintBox *box = b->ui.BifurcD;
        box->canvas().setPixel(5, 5, kMarker);
        paste(edit(editName), text);
        b->ui.Button1->click();
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        QCOMPARE(int(sweepCount(editName)), value);
        if (report.isEmpty()) {
            QCOMPARE(countColour(box, kYellow) > 0, plotted);
            QCOMPARE(countColour(box, kMarker), 0);
        } else {
            const bool cleared = editName == QLatin1String("EveryPropEdit");
            QCOMPARE(support::pixel(box, 5, 5), cleared ? kBlack : kMarker);
            if (cleared)
                QCOMPARE(countColour(box, kBlack), box->width() * box->height());
        }
    }

    // ---- Spin steps at the ends of the 32-bit range ----

    void stepA_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("how"); // "up", "down", "key up", "key down"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("tag 2147483647 up") << 2147483647 << "up"
                                           << "3,5"
                                           << "214751,8647";
        QTest::newRow("tag 2147483647 down") << 2147483647 << "down"
                                             << "3,5"
                                             << "-214744,8647";
        QTest::newRow("tag 2147483647 Up key") << 2147483647 << "key up"
                                               << "3,5"
                                               << "214751,8647";
        QTest::newRow("tag -2147483647 up") << -2147483647 << "up"
                                            << "3,5"
                                            << "-214744,8647";
        QTest::newRow("tag -2147483648 up") << (-2147483647 - 1) << "up"
                                            << "3,5"
                                            << "-214744,8648";
        QTest::newRow("tag -2147483648 Down key") << (-2147483647 - 1) << "key down"
                                                  << "3,5"
                                                  << "214751,8648";
        QTest::newRow("tag 2147483647 from 1E308") << 2147483647 << "up"
                                                   << "1E308"
                                                   << "1E308";
        QTest::newRow("tag 2147483647 from -1E308") << 2147483647 << "down"
                                                    << "-1E308"
                                                    << "-1E308";
        QTest::newRow("tag 2147483647 from 9,99999999999999E15") << 2147483647 << "up"
                                                                 << "9,99999999999999E15"
                                                                 << "1,00000000002147E16";
        QTest::newRow("tag 1000 from 9,99999999999999E15: below the last digit") << 1000 << "up"
                                                                                 << "9,99999999999999E15"
                                                                                 << "9,99999999999999E15";
    }
    void stepA()
    {
        QFETCH(int, tag);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, after);
        m->ui.ParamA->setTag(tag);
        m->ui.ParamA->setText(text);
        if (how == QLatin1String("up"))
            m->ui.SpinButton1->upHalf()->click();
        else if (how == QLatin1String("down"))
            m->ui.SpinButton1->downHalf()->click();
        else
            QTest::keyClick(m->ui.ParamA, how == QLatin1String("key up") ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(m->ui.ParamA->text(), after);
        QCOMPARE(m->A, numtext::toReal(after.toStdString()));
        QCOMPARE(support::reports(), QStringList());
    }

    void stepWhole_data()
    {
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("report");
        const struct {
            const char *label;
            bool up;
            const char *text, *after;
        } steps[] = {
            {"2147483647 up stays", true, "2147483647", "2147483647"},
            {"2147483646 up", true, "2147483646", "2147483647"},
            {"2147483646,5 up stays in range", true, "2147483646,5", "2147483647"},
            {"-2147483648 down stays", false, "-2147483648", "-2147483648"},
            {"-2147483647 down", false, "-2147483647", "-2147483648"},
            {"1E308 up", true, "1E308", "2147483647"},
            {"-1E308 down", false, "-1E308", "-2147483648"},
            {"1E-320 down", false, "1E-320", "-1"},
        };
        for (const char *spinName :
             {"SpinButton5", "SpinButton7", "SpinButton6", "SpinButton8", "SpinButton9", "SpinButton10"}) {
            for (const auto &s : steps)
                QTest::addRow("%s %s", spinName, s.label) << spinName << s.up << s.text << s.after << QString();
            QTest::addRow("%s 1E400", spinName) << spinName << true << "1E400"
                                                << "1E400" << badReal("1E400");
            QTest::addRow("%s empty", spinName) << spinName << false << ""
                                                << "" << badReal("");
        }
    }
    void stepWhole()
    {
        QFETCH(QString, spinName);
        QFETCH(bool, up);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, report);
        // With automatic redraw off the stepped text stays as the step wrote
        // it; the reading with its corrections follows when it is switched on.
        autoRedraw(false);
        SpinButton *s = spin(m, spinName);
        EditBox *e = s->focusControl();
        e->setText(text);
        (up ? s->upHalf() : s->downHalf())->click();
        QCOMPARE(e->text(), after);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        support::reports().clear();
        if (!report.isEmpty())
            e->setText(QStringLiteral("1"));
        // Counts this large draw 65535 steps at most; keep the check quick.
        m->ui.NumberofIteratEdit->setText(QStringLiteral("100"));
        autoRedraw(true);
        QCOMPARE(support::reports(), QStringList());
    }

    void stepSweepCount_data()
    {
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("report");
        const struct {
            const char *label;
            bool up;
            const char *text, *after;
            bool bad;
        } steps[] = {
            {"2147483647 up stays", true, "2147483647", "2147483647", false},
            {"2147483645 up", true, "2147483645", "2147483647", false},
            {"2147483643 up stops at the end", true, "2147483643", "2147483647", false},
            {"-2147483648 down stays", false, "-2147483648", "-2147483648", false},
            {"-2147483644 down stops at the end", false, "-2147483644", "-2147483648", false},
            {"0 down", false, "0", "-5", false},
            {"2147483648", true, "2147483648", "2147483648", true},
            {"99999999999", false, "99999999999", "99999999999", true},
            {"1E3", true, "1E3", "1E3", true},
            {"empty", true, "", "", true},
        };
        for (const char *spinName : {"SpinButton1", "SpinButton2", "SpinButton3", "SpinButton4"})
            for (const auto &s : steps)
                QTest::addRow("%s %s", spinName, s.label)
                    << spinName << s.up << s.text << s.after << (s.bad ? badInt(s.text) : QString());
    }
    void stepSweepCount()
    {
        QFETCH(QString, spinName);
        QFETCH(bool, up);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, report);
        SpinButton *s = spin(b, spinName);
        if (spinName == QLatin1String("SpinButton3"))
            b->ui.WithOutNaslRadio->click();
        QVERIFY(s->isEnabled());
        EditBox *e = s->focusControl();
        e->setText(text);
        (up ? s->upHalf() : s->downHalf())->click();
        QCOMPARE(e->text(), after);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
    }

    // ---- The step dialog ----

    void stepDialog_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("answer"); // "<cancel>" presses Cancel
        QTest::addColumn<QString>("offered");
        QTest::addColumn<int>("newTag");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("stepped"); // A's text after a step up from 3,5
        const int maxTag = 2147483647, minTag = -2147483647 - 1;
        QTest::newRow("1E300") << 1000 << "1E300"
                               << "0,1000" << maxTag << ""
                               << "214751,8647";
        QTest::newRow("-1E300") << 1000 << "-1E300"
                                << "0,1000" << minTag << ""
                                << "-214744,8648";
        QTest::newRow("214748,3647") << 1000 << "214748,3647"
                                     << "0,1000" << maxTag << ""
                                     << "214751,8647";
        QTest::newRow("214748,3648 stops at the end") << 1000 << "214748,3648"
                                                      << "0,1000" << maxTag << ""
                                                      << "214751,8647";
        QTest::newRow("-214748,3649 stops at the end") << 1000 << "-214748,3649"
                                                       << "0,1000" << minTag << ""
                                                       << "-214744,8648";
        QTest::newRow("largest step offered, Cancel") << maxTag << "<cancel>"
                                                      << "2,1E5" << 2100000000 << ""
                                                      << "210003,5";
        QTest::newRow("smallest step offered, Cancel") << minTag << "<cancel>"
                                                       << "-2,1E5" << -2100000000 << ""
                                                       << "-209996,5";
        QTest::newRow("largest step, 1E300 again") << maxTag << "1E300"
                                                   << "2,1E5" << maxTag << ""
                                                   << "214751,8647";
        QTest::newRow("1E400") << 1000 << "1E400"
                               << "0,1000" << 1000 << badReal("1E400") << "3,6";
        QTest::newRow("4000 digits") << 1000 << hugeDigits() << "0,1000" << 1000 << badReal(hugeDigits()) << "3,6";
        QTest::newRow("--1") << 1000 << "--1"
                             << "0,1000" << 1000 << badReal("--1") << "3,6";
    }
    void stepDialog()
    {
        QFETCH(int, tag);
        QFETCH(QString, answer);
        QFETCH(QString, offered);
        QFETCH(int, newTag);
        QFETCH(QString, report);
        QFETCH(QString, stepped);
        m->ui.ParamA->setTag(tag);
        m->PopupMenu1->popupFor(m->ui.SpinButton1, QPoint(10, 10));
        m->PopupMenu1->hide();
        QCOMPARE(m->StepEdit, m->ui.ParamA);
        QString shown;
        answerStepDialog(answer, &shown);
        m->N1->trigger();
        QCOMPARE(shown, offered);
        QCOMPARE(m->ui.ParamA->tag(), newTag);
        QCOMPARE(support::reports(), report.isEmpty() ? QStringList() : QStringList{report});
        m->ui.ParamA->setText(QStringLiteral("3,5"));
        m->ui.SpinButton1->upHalf()->click();
        QCOMPARE(m->ui.ParamA->text(), stepped);
    }

    // ---- Boxes without area ----

    void plotWithoutArea_data()
    {
        QTest::addColumn<QSize>("windowSize"); // invalid: the box is resized alone
        QTest::addColumn<QSize>("plotSize");
        QTest::addColumn<QString>("maxYText"); // EditMaxY after the scaling
        // The window cannot be made lower than its settings need (the plot
        // keeps 72 rows), but narrower than the settings column and the time
        // series' labels leave nothing.
        QTest::newRow("window: plot 0 x 72") << QSize(200, 172) << QSize(0, 72) << "2,0273";
        QTest::newRow("window: plot 1 x 72") << QSize(201, 172) << QSize(1, 72) << "287";
        QTest::newRow("window: plot 2 x 72") << QSize(202, 172) << QSize(2, 72) << "143";
        QTest::newRow("box 0 x 0") << QSize() << QSize(0, 0) << "2,0273";
        QTest::newRow("box 1 x 1") << QSize() << QSize(1, 1) << "3";
        QTest::newRow("box 2 x 2") << QSize() << QSize(2, 2) << "3";
        QTest::newRow("box 440 x 0") << QSize() << QSize(440, 0) << "2,0273";
        QTest::newRow("box 0 x 333") << QSize() << QSize(0, 333) << "2,0273";
    }
    void plotWithoutArea()
    {
        QFETCH(QSize, windowSize);
        QFETCH(QSize, plotSize);
        QFETCH(QString, maxYText);
        PaintBox *plot = m->ui.Mapping;
        m->ui.AutoDrawBassCheck->click(); // the strip with every redraw
        QVERIFY(m->AutoBasins);
        if (windowSize.isValid())
            m->resize(windowSize);
        else
            plot->resize(plotSize);
        support::settle(); // the new size runs both paint handlers
        QCOMPARE(plot->size(), plotSize);

        markUndrawn();
        m->ui.ReDrawBut->click();
        QVERIFY(redrawn());
        repaintMain();
        m->ui.ModeLabel->setText(QStringLiteral("?"));
        const int periodBefore = m->Period;
        m->ui.DrawBassButton->click();
        if (plotSize.width() < 2) {
            // No column for the strip: nothing classified.
            QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("?"));
            QCOMPARE(int(m->Period), periodBefore);
        } else {
            // One column, x = MinX = -1: a fixed point at A = 3,5.
            QCOMPARE(int(m->Period), 1);
            for (int y = 0; y < qMin(15, plotSize.height()); ++y)
                QCOMPARE(support::pixel(plot, 0, plotSize.height() - 1 - y), kYellow);
        }
        m->MakeProportionalClick(m);
        QCOMPARE(m->ui.EditMaxY->text(), maxYText);

        // The mouse on what there is of it: a read-out, a click, a drag.
        const QPoint corner(0, 0);
        sendMouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, corner);
        if (plotSize.width() > 0 && plotSize.height() > 0) {
            QVERIFY2(!m->ui.CoordsLabel->text().contains(QLatin1String("NAN")), qPrintable(m->ui.CoordsLabel->text()));
            QTest::mouseClick(plot, Qt::LeftButton, {}, corner);
            QCOMPARE(m->ui.ModeLabel->text(), QStringLiteral("Расходящийся")); // x = MinX = -1
            sendMouse(plot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, corner);
            sendMouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(5, 5));
            sendMouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(-32768, 32767));
            sendMouse(plot, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(-32768, 32767));
            QVERIFY(!m->Dragging);
            for (QLineEdit *e : {m->ui.EditMinX, m->ui.EditMaxX, m->ui.EditMinY, m->ui.EditMaxY})
                QVERIFY2(reads(e->text()), qPrintable(e->text()));
        }
        // Back to the design size: everything draws again.
        m->resize(640, 433);
        plot->resize(440, 333);
        support::settle();
        markUndrawn();
        m->ui.ReDrawBut->click();
        QVERIFY(redrawn());
        QCOMPARE(support::reports(), QStringList());
    }

    void sweepWithoutArea_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QSize>("boxSize");
        // The settings column is 133 wide and the box sits in a 1-pixel bevel.
        QTest::newRow("0 x 0") << QSize(135, 2) << QSize(0, 0);
        QTest::newRow("1 x 1") << QSize(136, 3) << QSize(1, 1);
        QTest::newRow("2 x 2") << QSize(137, 4) << QSize(2, 2);
        QTest::newRow("0 x 424") << QSize(135, 426) << QSize(0, 424);
        QTest::newRow("497 x 0") << QSize(632, 2) << QSize(497, 0);
    }
    void sweepWithoutArea()
    {
        QFETCH(QSize, windowSize);
        QFETCH(QSize, boxSize);
        // Rows: x = 0,5 falls on row 0 of a 1-row box, 1 of a 2-row box.
        m->ui.EditMaxY->setText(QStringLiteral("2"));
        openBifurcation();
        PaintBox *box = b->ui.BifurcD;
        b->resize(windowSize);
        support::settle(); // the new size repaints, and so sweeps
        QCOMPARE(box->size(), boxSize);
        const int width = boxSize.width();

        for (const QString &mode : {QStringLiteral("ltr"), QStringLiteral("rtl"), QStringLiteral("fresh")}) {
            if (mode == QLatin1String("fresh"))
                b->ui.WithOutNaslRadio->click();
            else
                (mode == QLatin1String("rtl") ? b->ui.RadioButton4 : b->ui.RadioButton3)->click();
            b->ui.Button1->click();
            // A box without columns gets no step: A stays at the start.
            const bool rtl = mode == QLatin1String("rtl");
            const double step = width > 0 ? (4.2 - 2.0) / width : 0.0;
            double a = rtl ? 4.2 : 2.0;
            for (int c = 0; c < width; ++c)
                a = rtl ? a - step : a + step;
            QVERIFY2(same(b->CurPar, a), differ(b->CurPar, a));
            box->requestRepaint();
            support::settle();
        }
        // Left to right with carry-over; column 0 has A = 2 and its fixed
        // point 0,5.
        b->ui.WithNaslRadio->click();
        b->ui.RadioButton3->click();
        b->ui.Button1->click();
        if (boxSize == QSize(1, 1))
            QCOMPARE(support::pixel(box, 0, 0), kYellow);
        if (boxSize == QSize(2, 2)) {
            QCOMPARE(support::pixel(box, 0, 1), kYellow);
            QCOMPARE(support::pixel(box, 0, 0), kBlack);
        }
        b->ui.Clear->click();
        QCOMPARE(countColour(box, kBlack), width * boxSize.height());

        // The read-out at column 0 is MinPar even without columns; a double
        // click hands it over.
        sendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(0, 0));
        QCOMPARE(b->CursorPar, 2.0);
        QCOMPARE(b->ui.CoordsLabel->text(), QStringLiteral("2,00"));
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(0, 0));
        QVERIFY(!b->isVisible());
        QCOMPARE(m->ui.ParamA->text(), QStringLiteral("2,000"));
        support::settle();
        QCOMPARE(m->A, 2.0);
        QCOMPARE(support::reports(), QStringList());
    }

    // ---- Drags that cross the edges ----

    void dragAcrossEdges_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QList<double>>("ranges"); // MaxX - MinX, MaxY - MinY after the first move
        QTest::addColumn<QStringList>("released");
        QTest::addColumn<QStringList>("corrected");
        // Pressed at (110, 0): MinX and MaxY follow the mouse; 110 of 440
        // columns and whole heights of 333 rows keep the arithmetic exact.
        const QList<QPoint> toZero{{-330, -333}, {-300, -300}, {50, -333}};
        const QList<QPoint> past{{-440, -666}, {-660, -666}};
        QTest::newRow("to zero ranges, middle button")
            << Qt::MiddleButton << toZero << QList<double>{0.0, 0.0} << QStringList{"3,00", "3,00", "-1,00", "-1,00"}
            << QStringList{"3,00", "4", "-1,00", "0"};
        QTest::newRow("past each other, middle button")
            << Qt::MiddleButton << past << QList<double>{-1.0, -3.0} << QStringList{"3,50", "3,00", "-1,00", "-4,00"}
            << QStringList{"3,50", "4,5", "-1,00", "0"};
        // The right button's release scales: its reading corrects first.
        QTest::newRow("past each other, right button")
            << Qt::RightButton << past << QList<double>{-1.0, -3.0} << QStringList{}
            << QStringList{"3,50", "4,5", "-1,00", "-0,24318"};
    }
    void dragAcrossEdges()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QList<double>, ranges);
        QFETCH(QStringList, released);
        QFETCH(QStringList, corrected);
        PaintBox *plot = m->ui.Mapping;
        m->ui.EditMaxY->setText(QStringLiteral("2"));
        m->ui.AutoDrawBassCheck->click();
        QCOMPARE(plot->size(), QSize(440, 333));

        sendMouse(plot, QEvent::MouseButtonPress, button, button, QPoint(110, 0));
        QVERIFY(m->Dragging);
        for (int i = 0; i < moves.size(); ++i) {
            markUndrawn();
            sendMouse(plot, QEvent::MouseMove, Qt::NoButton, button, moves[i]);
            QVERIFY(redrawn());
            if (i == 0) {
                QCOMPARE(m->MaxX - m->MinX, ranges[0]);
                QCOMPARE(m->MaxY - m->MinY, ranges[1]);
            }
            QCOMPARE(m->MaxX, 3.0); // the edges not grabbed stay
            QCOMPARE(m->MinY, -1.0);
        }
        sendMouse(plot, QEvent::MouseButtonRelease, button, Qt::NoButton, moves.last());
        QVERIFY(!m->Dragging);
        auto texts = [&] {
            return QStringList{m->ui.EditMinX->text(), m->ui.EditMaxX->text(), m->ui.EditMinY->text(),
                               m->ui.EditMaxY->text()};
        };
        if (!released.isEmpty()) {
            QCOMPARE(texts(), released);
            QVERIFY(m->ReadParams()); // the next reading puts the bounds in order
        }
        QCOMPARE(texts(), corrected);
        QVERIFY(m->MinX < m->MaxX);
        QVERIFY(m->MinY < m->MaxY);
        repaintMain();
        QCOMPARE(support::reports(), QStringList());
    }

    // Drags whose steps have no showable result: swung back and forth over the
    // whole 16-bit range, every move multiplies the grabbed range until it
    // leaves the double range; a plot shrunk to nothing mid-drag makes every
    // step 0 / 0. The bounds the release writes must still be texts that the
    // next reading can take.
    void dragToUnshowableEdges_data()
    {
        QTest::addColumn<bool>("shrink");
        QTest::newRow("swung 400 times over the 16-bit range") << false;
        QTest::newRow("plot shrunk to nothing mid-drag") << true;
    }
    void dragToUnshowableEdges()
    {
        QFETCH(bool, shrink);
        PaintBox *plot = m->ui.Mapping;
        sendMouse(plot, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(10, 10));
        if (shrink) {
            plot->resize(0, 0);
            for (QPoint to : {QPoint(5, 5), QPoint(-100, 300), QPoint(10, 10)})
                sendMouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, to);
        } else {
            for (int i = 0; i < 400; ++i) {
                const QPoint to = i % 2 ? QPoint(-32768, -32768) : QPoint(32767, 32767);
                sendMouse(plot, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, to);
            }
        }
        sendMouse(plot, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(10, 10));
        QVERIFY(!m->Dragging);
        for (QLineEdit *e : {m->ui.EditMinX, m->ui.EditMaxX, m->ui.EditMinY, m->ui.EditMaxY})
            QVERIFY2(reads(e->text()), qPrintable(e->objectName() + ": " + e->text()));
        QVERIFY(m->ReadParams());
        plot->resize(440, 333);
        repaintMain();
        QCOMPARE(support::reports(), QStringList());
    }
};

QTEST_MAIN(TstHostile)
#include "tst_hostile.moc"
