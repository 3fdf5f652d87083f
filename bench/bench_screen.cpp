// What the user sees, timed on a real X server: the program runs under Xvfb
// at 3840 x 2160 with openbox, maximized, and this client drives it with
// XTest and watches the server's damage of its windows (XDamage, every
// rectangle reported). Measured:
//   Screen/key_A3.2      Up and Down in ParamA between A = 3,2 and 3,3, the
//                        basins strip on, X0 = 0,3
//   Screen/key_A4        the same between 3,9 and 4 (landing on A = 4)
//   Screen/sweep         the bifurcation window's Enter (its sweep) at 4K
//   Screen/drag          a middle-button drag with a motion every 8 ms
//   Floor_ImageCopy      one plain copy of the 3640 x 2000 canvas, the unit
//                        of every ratio, in the same run
// For each key: the time from the key to the first and to the last damage
// of the frame in the plot's columns, and the processor time the program
// (all its threads, from /proc) spent on it. Once, the first damage is
// checked against the first changed pixel found by polling the screen.
// At the end a table of min / median / p95 and the medians' ratios to the
// floor. Run on demand only (bench/README.md); never part of the tests.
//
// Usage: bench_screen --program=path/to/tavron [--reps=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "floors.h"
#include "launch.h"
#include "xevents.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string g_program;
int g_reps = 30;
constexpr int kScreenW = 3840, kScreenH = 2160;
// The settings columns at the right of the two windows.
constexpr int kMainColumn = 200, kBifurcColumn = 133;

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "bench_screen: %s\n", why.c_str());
    std::exit(1);
}

pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    const pid_t pid = spawnQuiet(args, env);
    if (pid < 0)
        fail("cannot start " + args[0]);
    return pid;
}

struct Sample {
    double first = -1, last = -1, cpu = 0, serverCpu = 0;
    int events = 0;
};

class Session {
public:
    pid_t xvfb = 0, wm = 0, app = 0;
    Display *dpy = nullptr;
    int damageBase = 0;
    Window root = 0, mainWin = 0, bifWin = 0;
    int mainW = 0, mainH = 0, mainX = 0, mainY = 0;
    int bifW = 0, bifH = 0, bifX = 0, bifY = 0;
    Damage mainDamage = 0, bifDamage = 0;

    ~Session() { stop(); }

    void start()
    {
        int n = 60;
        for (; n < 100; ++n) {
            struct stat st;
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (stat(lock.c_str(), &st) != 0 && stat(sock.c_str(), &st) != 0)
                break;
        }
        const std::string display = ":" + std::to_string(n);
        xvfb =
            spawn({"Xvfb", display, "-screen", "0", std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
                   "-nolisten", "tcp", "-ac", "-noreset"},
                  {});
        for (int i = 0; i < 200 && !dpy; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            dpy = XOpenDisplay(display.c_str());
        }
        if (!dpy)
            fail("the X server did not start on " + display);
        root = DefaultRootWindow(dpy);
        int err = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(dpy, &damageBase, &err) || !XTestQueryExtension(dpy, &err, &err, &major, &minor))
            fail("the X server lacks XDamage or XTest");
        wm = spawn({"openbox"}, {"DISPLAY=" + display});
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 200 && !hasProperty(root, check); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        app = spawn({g_program}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"});
        mainWin = waitForWindow("Нелинейное отображение");
        geometry(mainWin, mainX, mainY, mainW, mainH);
        mainDamage = XDamageCreate(dpy, mainWin, XDamageReportRawRectangles);
        settle(1500);
    }

    void stop()
    {
        if (dpy) {
            XCloseDisplay(dpy);
            dpy = nullptr;
        }
        for (pid_t *p : {&app, &wm, &xvfb})
            if (*p > 0) {
                kill(*p, SIGTERM);
                waitpid(*p, nullptr, 0);
                *p = 0;
            }
    }

    bool hasProperty(Window w, Atom a)
    {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char *data = nullptr;
        const bool ok =
            XGetWindowProperty(dpy, w, a, 0, 1, False, AnyPropertyType, &type, &format, &n, &after, &data) == Success &&
            n > 0;
        if (data)
            XFree(data);
        return ok;
    }

    std::string name(Window w)
    {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char *data = nullptr;
        std::string s;
        if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 256, False,
                               XInternAtom(dpy, "UTF8_STRING", False), &type, &format, &n, &after, &data) == Success &&
            data)
            s.assign(reinterpret_cast<char *>(data), n);
        if (data)
            XFree(data);
        return s;
    }

    // A visible, maximized client of the window manager with that caption.
    Window waitForWindow(const std::string &caption)
    {
        const Atom list = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
        for (int i = 0; i < 400; ++i) {
            Atom type;
            int format;
            unsigned long n = 0, after;
            unsigned char *data = nullptr;
            Window found = 0;
            if (XGetWindowProperty(dpy, root, list, 0, 1024, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
                    Success &&
                data) {
                auto *w = reinterpret_cast<Window *>(data);
                for (unsigned long k = 0; k < n; ++k) {
                    XWindowAttributes at;
                    if (name(w[k]) == caption && XGetWindowAttributes(dpy, w[k], &at) && at.map_state == IsViewable &&
                        at.width > kScreenW / 2)
                        found = w[k];
                }
                XFree(data);
            }
            if (found)
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        fail("no maximized window '" + caption + "'");
    }

    void geometry(Window w, int &x, int &y, int &width, int &height)
    {
        XWindowAttributes at;
        XGetWindowAttributes(dpy, w, &at);
        Window child;
        XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &child);
        width = at.width;
        height = at.height;
    }

    void settle(int millis) { drainEvents(dpy, millis); }

    // Damage events of `target` left of xLimit, received until the picture has
    // been quiet for `quietMs` (or nothing came within `maxMs`), as times in ms
    // after t0.
    std::vector<double> collect(Window target, int xLimit, Clock::time_point t0, double quietMs, double maxMs,
                                std::vector<double> times = {})
    {
        const int fd = ConnectionNumber(dpy);
        for (;;) {
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type == damageBase + XDamageNotify) {
                    auto *d = reinterpret_cast<XDamageNotifyEvent *>(&e);
                    if (std::getenv("TAVRON_SCREEN_VERBOSE"))
                        std::fprintf(stderr, "damage %lx (target %lx) %d,%d %dx%d\n", d->drawable, target, d->area.x,
                                     d->area.y, d->area.width, d->area.height);
                    if (d->drawable == target && d->area.x < xLimit)
                        times.push_back(ms(Clock::now() - t0));
                }
            }
            const double now = ms(Clock::now() - t0);
            const double since = times.empty() ? now : now - times.back();
            if ((times.empty() && now > maxMs) || (!times.empty() && since > quietMs))
                return times;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 2);
        }
    }

    void key(KeySym sym, bool shift = false)
    {
        const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(dpy, shiftCode, True, 0);
        const KeyCode k = XKeysymToKeycode(dpy, sym);
        XTestFakeKeyEvent(dpy, k, True, 0);
        XTestFakeKeyEvent(dpy, k, False, 0);
        if (shift)
            XTestFakeKeyEvent(dpy, shiftCode, False, 0);
        XFlush(dpy);
    }

    void click(int x, int y, unsigned button = 1)
    {
        XTestFakeMotionEvent(dpy, -1, x, y, 0);
        XTestFakeButtonEvent(dpy, button, True, 0);
        XTestFakeButtonEvent(dpy, button, False, 0);
        XFlush(dpy);
    }

    // One key to the main window, timed to the damage of the plot's columns.
    Sample timedKey(KeySym sym, Window target, int xLimit, double quietMs)
    {
        settle(60);
        Sample s;
        const double cpu0 = cpuMs(app), server0 = cpuMs(xvfb);
        const auto t0 = Clock::now();
        key(sym);
        const std::vector<double> t = collect(target, xLimit, t0, quietMs, 3000);
        s.cpu = cpuMs(app) - cpu0;
        s.serverCpu = cpuMs(xvfb) - server0;
        if (!t.empty()) {
            s.first = t.front();
            s.last = t.back();
            s.events = int(t.size());
        }
        return s;
    }

    // Replaces the text of the edit box at window position (x, y).
    void typeInto(int x, int y, const char *text)
    {
        click(mainX + x, mainY + y);
        settle(200);
        key(XK_End);
        for (int i = 0; i < 12; ++i) {
            key(XK_BackSpace);
            settle(40);
        }
        for (const char *c = text; *c; ++c) {
            key(*c == ',' ? XK_comma : KeySym(*c));
            settle(60);
        }
        settle(300);
    }

    unsigned long pixel(Window w, int x, int y)
    {
        XImage *img = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = img ? XGetPixel(img, 0, 0) : 0;
        if (img)
            XDestroyImage(img);
        return p;
    }

    // The main window's edits, as placed in its settings column.
    int paramAx() const { return mainW - 145; }
    static constexpr int kParamAy = 43;

    // A in ParamA, X0 = 0,3, the basins strip on, the focus in ParamA.
    void prepareMain(const char *a)
    {
        typeInto(mainW - 51, 165, "0,3");
        if (!stripOn) {
            click(mainX + mainW - 95, mainY + 289);
            settle(500);
            stripOn = true;
        }
        typeInto(paramAx(), kParamAy, a);
        settle(500);
        // Back in ParamA: the keys that follow step A.
        // The strip under x = 0,5: period 2 (dark blue) at A = 3,2, chaos
        // (red) at 3,9. Anything else means the set-up missed a control.
        const unsigned long strip = pixel(mainWin, (mainW - kMainColumn) * 3 / 8, mainH - 100 - 8) & 0xffffff;
        const unsigned long want = a[2] == '2' ? 0x000080 : 0xff0000;
        if (strip != want)
            std::fprintf(stderr, "bench_screen: the strip shows %06lx, not %06lx: is it on, and A = %s?\n", strip, want,
                         a);
        if (const char *dir = std::getenv("TAVRON_SCREEN_SHOTS"))
            dump(std::string(dir) + "/screen-" + a + ".ppm");
    }

    // The whole screen as a PPM picture, to look at the set-up.
    void dump(const std::string &path)
    {
        XImage *img = XGetImage(dpy, root, 0, 0, kScreenW, kScreenH, AllPlanes, ZPixmap);
        if (!img)
            return;
        std::ofstream f(path, std::ios::binary);
        f << "P6\n" << kScreenW << " " << kScreenH << "\n255\n";
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
                f.write(rgb, 3);
            }
        XDestroyImage(img);
    }
    bool stripOn = false;

    std::vector<unsigned long> column(Window w, int x, int h)
    {
        XImage *img = XGetImage(dpy, w, x, 0, 1, unsigned(h), AllPlanes, ZPixmap);
        std::vector<unsigned long> v(std::size_t(h), 0);
        if (img) {
            for (int y = 0; y < h; ++y)
                v[std::size_t(y)] = XGetPixel(img, 0, y);
            XDestroyImage(img);
        }
        return v;
    }

    // One key, timed both ways: the first damage, and the first changed pixel
    // of the plot's column at x = 0,5 found by reading it back again and again.
    void crossCheck(KeySym sym, double &damage, double &pixels)
    {
        settle(100);
        const int plotW = mainW - kMainColumn, plotH = mainH - 100;
        const int col = plotW * 3 / 8; // x = 0,5 over -1 .. 3
        const std::vector<unsigned long> before = column(mainWin, col, plotH);
        const auto t0 = Clock::now();
        key(sym);
        damage = pixels = -1;
        while (ms(Clock::now() - t0) < 3000 && (pixels < 0 || damage < 0)) {
            if (pixels < 0 && column(mainWin, col, plotH) != before)
                pixels = ms(Clock::now() - t0);
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type == damageBase + XDamageNotify && damage < 0) {
                    auto *d = reinterpret_cast<XDamageNotifyEvent *>(&e);
                    if (d->drawable == mainWin && d->area.x < plotW)
                        damage = ms(Clock::now() - t0);
                }
            }
        }
        settle(300);
    }

    // Closes the diagram window as its close box does, uncovering the main
    // window.
    void closeBifurc()
    {
        if (!bifWin)
            return;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = bifWin;
        e.xclient.message_type = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[1] = 2; // from a pager or the like: no focus rules
        XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XDamageDestroy(dpy, bifDamage);
        bifWin = 0;
        settle(1500);
    }

    void openBifurc()
    {
        if (bifWin)
            return;
        click(mainX + mainW - 140, mainY + 315);
        bifWin = waitForWindow("Бифуркационная диаграмма");
        geometry(bifWin, bifX, bifY, bifW, bifH);
        bifDamage = XDamageCreate(dpy, bifWin, XDamageReportRawRectangles);
        settle(1500);
        // The window manager may leave the focus with the main window, whose
        // user time is newer: a click on the settings column's empty foot
        // gives it to the diagram window, where Enter builds.
        click(bifX + bifW - 20, bifY + bifH - 20);
        settle(500);
        if (const char *dir = std::getenv("TAVRON_SCREEN_SHOTS"))
            dump(std::string(dir) + "/screen-bifurc.ppm");
    }
};

Session *g_session = nullptr;

Session &session()
{
    if (!g_session) {
        g_session = new Session;
        g_session->start();
    }
    return *g_session;
}

// Every sample of every scenario, for the summary table.
std::map<std::string, std::vector<double>> g_samples;
void record(const std::string &name, double v)
{
    if (v >= 0)
        g_samples[name].push_back(v);
}

// ---- The scenarios ----

// One timed frame: its first damage is the iteration's time; the rest go to
// the counters and the report under `name`.
void reportFrame(benchmark::State &state, const Sample &m, const std::string &name)
{
    state.SetIterationTime(m.first / 1e3);
    state.counters["last_ms"] = m.last;
    state.counters["cpu_ms"] = m.cpu;
    state.counters["server_cpu_ms"] = m.serverCpu;
    record(name + "/first_ms", m.first);
    record(name + "/last_ms", m.last);
    record(name + "/cpu_ms", m.cpu);
    record(name + "/server_cpu_ms", m.serverCpu);
}

void keys(benchmark::State &state, const char *a, const std::string &tag)
{
    Session &s = session();
    s.prepareMain(a);
    if (tag == "A3.2") {
        double damage = 0, pixels = 0;
        for (int i = 0; i < 3; ++i) {
            s.crossCheck(i % 2 ? XK_Down : XK_Up, damage, pixels);
            record("check_damage_ms", damage);
            record("check_pixels_ms", pixels);
        }
        if (pixels >= 0 && std::abs(pixels - damage) > 10)
            std::fprintf(stderr, "bench_screen: first damage %.1f ms, first pixel %.1f ms\n", damage, pixels);
    }
    bool up = true;
    for (auto _ : state) {
        const Sample m = s.timedKey(up ? XK_Up : XK_Down, s.mainWin, s.mainW - kMainColumn, 150);
        up = !up;
        if (m.first < 0) {
            state.SkipWithError("no damage after the key");
            return;
        }
        reportFrame(state, m, "key_" + tag);
    }
}

void BM_Screen_key_A32(benchmark::State &state) { keys(state, "3,2", "A3.2"); }
void BM_Screen_key_A4(benchmark::State &state) { keys(state, "3,9", "A4"); }

// A middle-button drag from the plot's lower right quarter, 60 motions 8 ms
// apart, 3 pixels right and 2 down each (back again on the next drag).
void BM_Screen_drag(benchmark::State &state)
{
    Session &s = session();
    s.closeBifurc();
    const int plotW = s.mainW - kMainColumn;
    bool forward = true;
    for (auto _ : state) {
        // A drag that the program took for something else (seen once in a while:
        // it stops drawing after a few motions) is made again, up to twice.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int x0 = s.mainX + plotW * 3 / 4, y0 = s.mainY + (s.mainH - 100) * 3 / 4;
            const int dir = forward ? 1 : -1;
            const int sx = forward ? x0 : x0 + 3 * 60, sy = forward ? y0 : y0 + 2 * 60;
            forward = !forward;
            XTestFakeMotionEvent(s.dpy, -1, sx, sy, 0);
            XTestFakeButtonEvent(s.dpy, 2, True, 0);
            XFlush(s.dpy);
            s.settle(100);
            const double cpu0 = cpuMs(s.app);
            const auto t0 = Clock::now();
            std::vector<double> times;
            const int motions = 60;
            double lastMotion = 0;
            const int fd = ConnectionNumber(s.dpy);
            for (int k = 1; k <= motions; ++k) {
                const auto at = t0 + std::chrono::microseconds(8000 * (k - 1));
                while (Clock::now() < at) {
                    while (XPending(s.dpy)) {
                        XEvent e;
                        XNextEvent(s.dpy, &e);
                        if (e.type == s.damageBase + XDamageNotify) {
                            auto *d = reinterpret_cast<XDamageNotifyEvent *>(&e);
                            if (d->drawable == s.mainWin && d->area.x < plotW)
                                times.push_back(ms(Clock::now() - t0));
                        }
                    }
                    pollfd p{fd, POLLIN, 0};
                    poll(&p, 1, 0);
                    if (Clock::now() < at - std::chrono::microseconds(300))
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                lastMotion = ms(Clock::now() - t0);
                XTestFakeMotionEvent(s.dpy, -1, sx + dir * 3 * k, sy + dir * 2 * k, 0);
                XFlush(s.dpy);
            }
            times = s.collect(s.mainWin, plotW, t0, 150, 3000, times);
            const double cpu = cpuMs(s.app) - cpu0;
            XTestFakeButtonEvent(s.dpy, 2, False, 0);
            XFlush(s.dpy);
            s.settle(300);
            // Frames: bursts of damage more than 1,5 ms apart.
            int frames = 0;
            for (std::size_t i = 0; i < times.size(); ++i)
                if (i == 0 || times[i] - times[i - 1] > 1.5)
                    ++frames;
            if (times.size() < 2 || frames < motions / 4) {
                if (attempt < 2)
                    continue;
                state.SkipWithError("the drag was not drawn");
                return;
            }
            const double lag = times.back() - lastMotion;
            if (std::getenv("TAVRON_SCREEN_VERBOSE"))
                std::fprintf(stderr, "drag: %zu damage events, %d frames, first %.1f last %.1f, last motion %.1f\n",
                             times.size(), frames, times.front(), times.back(), lastMotion);
            const double fps = frames / ((times.back() - times.front()) / 1e3);
            state.SetIterationTime(lag / 1e3);
            state.counters["fps"] = fps;
            state.counters["motions_per_frame"] = double(motions) / frames;
            state.counters["cpu_ms_per_motion"] = cpu / motions;
            record("drag/lag_ms", lag);
            record("drag/fps", fps);
            record("drag/motions_per_frame", double(motions) / frames);
            record("drag/cpu_ms_per_motion", cpu / motions);
            break;
        }
    }
}

void BM_Screen_sweep(benchmark::State &state)
{
    Session &s = session();
    s.openBifurc();
    for (auto _ : state) {
        const Sample m = s.timedKey(XK_Return, s.bifWin, s.bifW - kBifurcColumn, 150);
        if (m.first < 0) {
            state.SkipWithError("no damage after Enter");
            return;
        }
        reportFrame(state, m, "sweep");
    }
    if (const char *dir = std::getenv("TAVRON_SCREEN_SHOTS"))
        s.dump(std::string(dir) + "/screen-swept.ppm");
}

// One copy of the 4K plot's canvas, the unit of the ratios, here and now.
void BM_Floor_ImageCopy(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    floors::Pixels src(w, h), dst(w, h);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        floors::copy(dst, src);
        benchmark::ClobberMemory();
        record("Floor_ImageCopy/ms", ms(Clock::now() - t0));
    }
}

void registerAll()
{
    auto screen = [](const char *name, void (*fn)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, fn)
            ->Iterations(1)
            ->Repetitions(g_reps)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min",
                                [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
            ->ComputeStatistics("p95", [](const std::vector<double> &v) { return percentile(v, 0.95); });
    };
    benchmark::RegisterBenchmark("Floor_ImageCopy", BM_Floor_ImageCopy)
        ->Args({3640, 2000})
        ->Iterations(20)
        ->Repetitions(g_reps)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    screen("Screen/key_A3.2", BM_Screen_key_A32);
    screen("Screen/key_A4", BM_Screen_key_A4);
    // The sweep before the drag: the drag moves the main window's vertical
    // range, which the diagram window takes when it opens.
    screen("Screen/sweep", BM_Screen_sweep);
    screen("Screen/drag", BM_Screen_drag);
}

void summary()
{
    const double floor = percentile(g_samples["Floor_ImageCopy/ms"], 0.5);
    std::printf("\n| measure | min | median | p95 | median / copy |\n|---|---:|---:|---:|---:|\n");
    for (const auto &[name, v] : g_samples) {
        if (v.empty())
            continue;
        const double med = percentile(v, 0.5);
        const bool time = name.size() > 3 && name.compare(name.size() - 3, 3, "_ms") == 0;
        std::printf("| %s | %.2f | %.2f | %.2f | %s |\n", name.c_str(), *std::min_element(v.begin(), v.end()), med,
                    percentile(v, 0.95),
                    time && floor > 0 ? (std::to_string(med / floor).substr(0, 4) + " ×").c_str() : "");
    }
    std::printf("\n(%zu samples each at most; one copy: %.2f ms)\n", std::size_t(g_reps), floor);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--program=", 0) == 0)
            g_program = a.substr(10);
        else if (a.rfind("--reps=", 0) == 0)
            g_reps = std::max(1, std::atoi(a.c_str() + 7));
        else
            rest.push_back(argv[i]);
    }
    if (g_program.empty())
        fail("usage: bench_screen --program=path/to/tavron [--reps=N] [benchmark flags]");
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_session;
    summary();
    return 0;
}
