// The window paths as the user meets them, headless (offscreen platform): a
// redraw of the main window with and without the basins strip, the strip
// alone, one step of a drag, a keystroke in the A edit, the copy of a canvas
// to the screen, and the sweep of the bifurcation window, each at the design
// size and at 4K.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QRadioButton>

#include <cstdio>
#include <cstdlib>

#include "Bifurc.h"
#include "Main.h"
#include "alloccount.h"
#include "application.h"
#include "benchcommon.h"
#include "widgets/editbox.h"
#include "widgets/paintbox.h"

namespace {

using benchsupport::countAllocations;
using benchsupport::measure;
using namespace benchcommon;

TMainForm *g_main = nullptr;
TBifurcForm *g_bifurc = nullptr;

void settle();

// Counts the paint events a widget receives, to show that a repaint really
// reached paintEvent.
class PaintCounter : public QObject {
public:
    long paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
PaintCounter g_paints;

// The application and both windows, made as the program makes them, on the
// first benchmark's call: headless, with the number format of the program's
// tests. They live until the process ends; tearing Qt down at exit would
// measure nothing and risk the order of static destructors.
void windows()
{
    if (g_main)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    static int argc = 1;
    static char name[] = "bench_window";
    static char *argv[] = {name, nullptr};
    auto *app = new QApplication(argc, argv);
    setupApplication(*app);
    MainForm = g_main = new TMainForm;
    BifurcForm = g_bifurc = new TBifurcForm;
    g_main->ui.Mapping->installEventFilter(&g_paints);
    g_main->show();
    settle();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Grows or shrinks a window until `box` has the wanted size; the rest of the
// layout keeps its own sizes, so the difference goes to the box.
bool sizeBox(QWidget *window, QWidget *box, QSize want)
{
    for (int tries = 0; tries < 6 && box->size() != want; ++tries) {
        window->resize(window->size() + (want - box->size()));
        window->layout()->activate();
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->layout())
                w->layout()->activate();
        settle();
    }
    return box->size() == want;
}

void setEdit(EditBox *e, const char *text) { e->setText(QString::fromUtf8(text)); }

// The main window at a size, in its start-up state (the texts it shows after
// creation), with the basins strip switched as asked.
bool mainAt(benchmark::State &state, const Size &s, bool basins, const char *a = "3,5")
{
    windows();
    TMainForm &m = *g_main;
    if (!sizeBox(&m, m.ui.Mapping, QSize(s.plotW, s.plotH))) {
        state.SkipWithError("the plot does not take the wanted size");
        return false;
    }
    if (m.ui.TimeReal->size() != QSize(s.timeW, s.timeH)) {
        std::fprintf(stderr, "time series is %dx%d\n", m.ui.TimeReal->width(), m.ui.TimeReal->height());
        state.SkipWithError("the time series does not take the wanted size");
        return false;
    }
    m.AutoRedraw = false;
    setEdit(m.ui.ParamA, a);
    setEdit(m.ui.EditX0, "0");
    setEdit(m.ui.EditMinX, "-1");
    setEdit(m.ui.EditMaxX, "3");
    setEdit(m.ui.EditMinY, "-1");
    setEdit(m.ui.EditMaxY, "2,0273");
    m.AutoRedraw = m.ui.AutoReDrawChck->isChecked();
    m.ui.AutoDrawBassCheck->setChecked(basins);
    m.AutoDrawBassCheckClick(m.ui.AutoDrawBassCheck);
    m.ReadParams();
    m.RedrawMapping();
    settle();
    return m.MinX == kMinX && m.MaxX == kMaxX && m.MinY == kMinY && m.MaxY == kMaxY;
}

// The argument is the plot's width, named in the benchmark's name.
const Size &sizeOf(const benchmark::State &state) { return state.range(0) == kDesign.plotW ? kDesign : k4K; }

void bothSizes(benchmark::internal::Benchmark *b)
{
    b->ArgName("plotW")->Arg(kDesign.plotW)->Arg(k4K.plotW)->Unit(benchmark::kMillisecond);
}

// ---- The main window ----

void BM_RedrawMapping(benchmark::State &state, bool basins)
{
    if (!mainAt(state, sizeOf(state), basins))
        return;
    auto op = [] { g_main->RedrawMapping(); };
    measure(state, op);
    state.counters["period"] = g_main->Period;
}
BENCHMARK_CAPTURE(BM_RedrawMapping, default, false)->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_RedrawMapping, basins, true)->Apply(bothSizes);

void BM_MainDrawBasins(benchmark::State &state)
{
    if (!mainAt(state, sizeOf(state), false))
        return;
    auto op = [] { g_main->DrawBasins(); };
    measure(state, op);
}
BENCHMARK(BM_MainDrawBasins)->Apply(bothSizes);

// A keystroke in the A edit while automatic redraw is on: the text changes
// between two spellings of the same A ("3,5" and "3,50"), so every redraw
// draws the same.
void BM_Keystroke(benchmark::State &state, bool basins, bool onScreen, const char *a, const char *a2)
{
    if (!mainAt(state, sizeOf(state), basins, a))
        return;
    bool odd = false;
    auto op = [&] {
        odd = !odd;
        setEdit(g_main->ui.ParamA, odd ? a2 : a);
        // The paint that follows on return to the event loop: every widget
        // the redraw changed, the plot and the time series among them.
        if (onScreen)
            QCoreApplication::processEvents();
    };
    countAllocations(state, op);
    const long paints0 = g_paints.paints;
    for (auto _ : state)
        op();
    state.counters["plot_paints"] =
        benchmark::Counter(double(g_paints.paints - paints0), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Keystroke, default, false, false, "3,5", "3,50")->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_Keystroke, basins, true, false, "3,5", "3,50")->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_Keystroke, basins_onScreen, true, true, "3,5", "3,50")->Apply(bothSizes);
// A = 4 over the start-up window: the quarter of the columns inside (0, 1)
// is chaotic and runs the full 1270 steps.
BENCHMARK_CAPTURE(BM_Keystroke, basins_A4, true, false, "4", "4,0")->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_Keystroke, basins_A4_onScreen, true, true, "4", "4,0")->Apply(bothSizes);

// One mouse move of a drag with the middle button from the lower right
// quarter: MaxX and MinY move; the moves alternate by one pixel, so the
// viewport stays where it was.
void BM_DragStep(benchmark::State &state)
{
    const Size &s = sizeOf(state);
    if (!mainAt(state, s, true))
        return;
    TMainForm &m = *g_main;
    const int x = s.plotW * 3 / 4, y = s.plotH * 3 / 4;
    m.MappingMouseDown(m.ui.Mapping, Qt::MiddleButton, {}, x, y);
    bool odd = false;
    auto op = [&] {
        odd = !odd;
        m.MappingMouseMove(m.ui.Mapping, {}, x + (odd ? 1 : 0), y + (odd ? 1 : 0));
    };
    measure(state, op);
    m.MappingMouseUp(m.ui.Mapping, Qt::MiddleButton, {}, x, y);
}
BENCHMARK(BM_DragStep)->Apply(bothSizes);

// The copy of a canvas to the screen: one synchronous paintEvent of the box
// into the window's backing store.
void BM_PaintBox(benchmark::State &state, bool timeSeries)
{
    if (!mainAt(state, sizeOf(state), false))
        return;
    PaintBox *box = timeSeries ? g_main->ui.TimeReal : g_main->ui.Mapping;
    auto op = [box] { box->repaint(); };
    countAllocations(state, op);
    const long paints0 = g_paints.paints;
    for (auto _ : state)
        op();
    if (!timeSeries)
        state.counters["plot_paints"] =
            benchmark::Counter(double(g_paints.paints - paints0), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_PaintBox, Mapping, false)->Apply(bothSizes);
BENCHMARK_CAPTURE(BM_PaintBox, TimeReal, true)->Apply(bothSizes);

// ---- The bifurcation window ----

// The window as the main window opens it (range 2 .. 4.2, the main window's
// vertical range, start point 0.3), with the box at the wanted size.
bool bifurcAt(benchmark::State &state, const Size &s, bool carry, const char *kvo)
{
    windows();
    TBifurcForm &b = *g_bifurc;
    b.StartX = 0.3;
    b.DiagMinY = kMinY;
    b.DiagMaxY = kMaxY;
    b.MinPar = 2;
    b.MaxPar = 4.2;
    if (!b.isVisible()) {
        b.show();
        settle();
    }
    if (!sizeBox(&b, b.ui.BifurcD, QSize(s.boxW, s.boxH))) {
        state.SkipWithError("the bifurcation box does not take the wanted size");
        return false;
    }
    (carry ? b.ui.WithNaslRadio : b.ui.WithOutNaslRadio)->setChecked(true);
    b.ui.RadioButton3->setChecked(true);
    setEdit(b.ui.KvoEdit, kvo);
    settle();
    return true;
}

// The argument is the bifurcation box's width.
const Size &boxSizeOf(const benchmark::State &state) { return state.range(0) == kDesign.boxW ? kDesign : k4K; }

void bothBoxSizes(benchmark::internal::Benchmark *b)
{
    b->ArgName("boxW")->Arg(kDesign.boxW)->Arg(k4K.boxW)->Unit(benchmark::kMillisecond);
}

void BM_DrawDiagram(benchmark::State &state, bool carry, const char *kvo)
{
    if (!bifurcAt(state, boxSizeOf(state), carry, kvo))
        return;
    auto op = [] { g_bifurc->DrawDiagram(); };
    measure(state, op);
}
BENCHMARK_CAPTURE(BM_DrawDiagram, carry, true, "50")->Apply(bothBoxSizes);
BENCHMARK_CAPTURE(BM_DrawDiagram, fresh, false, "50")->Apply(bothBoxSizes);
BENCHMARK_CAPTURE(BM_DrawDiagram, carry_kvo1000, true, "1000")->Apply(bothBoxSizes);
BENCHMARK_CAPTURE(BM_DrawDiagram, fresh_kvo1000, false, "1000")->Apply(bothBoxSizes);

void BM_PaintBifurcD(benchmark::State &state)
{
    if (!bifurcAt(state, boxSizeOf(state), true, "50"))
        return;
    PaintBox *box = g_bifurc->ui.BifurcD;
    // Only the copy: the sweep that a real repaint would run again is
    // measured above.
    auto handler = box->onPaint;
    box->onPaint = nullptr;
    auto op = [box] { box->repaint(); };
    measure(state, op);
    box->onPaint = handler;
}
BENCHMARK(BM_PaintBifurcD)->Apply(bothBoxSizes);

} // namespace

BENCHMARK_MAIN();
