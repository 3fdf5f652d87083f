// Start-up as the user sees it, on a real X server: a private Xvfb with
// openbox, at 1600 x 1000 and at 3840 x 2160, where the programs named on the
// command line are started in turn, one at a time, round after round (the
// first of each round moves on by one, so that none is always first). Each
// start is timed from just before its exec to
//   map     the MapNotify of its window (one of the process's own, by
//           _NET_WM_PID),
//   first   the window's first damage (XDamage, every rectangle reported),
//   cover   the damage whose rectangles, with those before it, cover the
//           whole window: the first complete frame,
// and measured: the processor time the process spent up to the covering
// damage (all threads, /proc), and its resident size a second later. Then
// it is ended and the next one starts. One start of each before the rounds
// warms the caches; it is not counted.
//
// The last table gives min, median and p95 of each, and each median as a
// ratio to the one of the program named "hello" (bench/hello_qt.cpp: a
// maximized window with one line edit, the same Qt) in the same run, and to
// the one named "form" (bench/hello_form.cpp: the main window's form alone)
// when it runs too.
// Run on demand only (bench/README.md); never part of the tests.
//
// Usage: bench_startup --program=NAME=PATH ... [--reps=N] [--sizes=WxH,...]
//        [benchmark flags]
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launch.h"
#include "xevents.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Program {
    std::string name, path;
};
std::vector<Program> g_programs;
int g_reps = 15;

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::exit(1);
}

// Windows of a process that ended may be gone before this client asks about
// them: such errors are expected and ignored.
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

// VmRSS of a process, in MB (10^6 bytes).
double residentMb(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) * 1024 / 1e6;
    return 0;
}

struct Start {
    double map = -1, first = -1, cover = -1, cpu = 0, rss = 0;
};

class Server {
public:
    Server(int w, int h)
    {
        int n = 70;
        for (; n < 120; ++n) {
            struct stat st;
            if (stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0 &&
                stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0)
                break;
        }
        display_ = ":" + std::to_string(n);
        xvfb_ = spawnQuiet({"Xvfb", display_, "-screen", "0", std::to_string(w) + "x" + std::to_string(h) + "x24",
                            "-nolisten", "tcp", "-ac", "-noreset"},
                           {});
        if (xvfb_ < 0)
            fail("cannot start Xvfb");
        for (int i = 0; i < 200 && !dpy_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            dpy_ = XOpenDisplay(display_.c_str());
        }
        if (!dpy_)
            fail("the X server did not start on " + display_);
        XSetErrorHandler(ignoreErrors);
        root_ = DefaultRootWindow(dpy_);
        int err = 0;
        if (!XDamageQueryExtension(dpy_, &damageBase_, &err))
            fail("the X server lacks XDamage");
        pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
        wm_ = spawnQuiet({"openbox"}, {"DISPLAY=" + display_});
        const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 200 && !cardinal(root_, check); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        settle(500);
    }

    ~Server()
    {
        XCloseDisplay(dpy_);
        for (pid_t p : {wm_, xvfb_})
            if (p > 0) {
                kill(p, SIGTERM);
                waitpid(p, nullptr, 0);
            }
    }

    Start start(const std::string &path)
    {
        settle(300);
        Start s;
        std::map<Window, Damage> seen;
        Window target = 0;
        Region covered = XCreateRegion();
        const auto t0 = Clock::now();
        const pid_t pid = spawnQuiet({path}, {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"});
        if (pid < 0)
            fail("cannot start " + path);
        const int fd = ConnectionNumber(dpy_);
        while (s.cover < 0 && ms(Clock::now() - t0) < 20000) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                const double t = ms(Clock::now() - t0);
                if (e.type == CreateNotify && e.xcreatewindow.parent == root_ && !e.xcreatewindow.override_redirect) {
                    // Watched from its creation, before it can be mapped.
                    const Window w = e.xcreatewindow.window;
                    XSelectInput(dpy_, w, StructureNotifyMask);
                    seen[w] = XDamageCreate(dpy_, w, XDamageReportRawRectangles);
                } else if (e.type == MapNotify && !target && e.xmap.event == e.xmap.window &&
                           seen.count(e.xmap.window) && cardinal(e.xmap.window, pidAtom_) == unsigned(pid)) {
                    target = e.xmap.window;
                    s.map = t;
                } else if (e.type == damageBase_ + XDamageNotify) {
                    auto *d = reinterpret_cast<XDamageNotifyEvent *>(&e);
                    if (d->drawable != target || !target)
                        continue;
                    if (s.first < 0)
                        s.first = t;
                    XRectangle r = d->area;
                    XUnionRectWithRegion(&r, covered, covered);
                    if (XRectInRegion(covered, 0, 0, d->geometry.width, d->geometry.height) == RectangleIn) {
                        s.cover = t;
                        s.cpu = cpuMs(pid);
                    }
                }
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
        }
        XDestroyRegion(covered);
        if (s.cover < 0)
            std::fprintf(stderr, "bench_startup: %s drew no complete frame in 20 s\n", path.c_str());
        settle(1000);
        s.rss = residentMb(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        for (const auto &[w, damage] : seen)
            XDamageDestroy(dpy_, damage);
        settle(200);
        return s;
    }

private:
    unsigned long cardinal(Window w, Atom a)
    {
        Atom type;
        int format;
        unsigned long n = 0, after, v = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy_, w, a, 0, 1, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
                Success &&
            data && n > 0)
            v = format == 32 ? *reinterpret_cast<unsigned long *>(data) : 1;
        if (data)
            XFree(data);
        return v;
    }

    void settle(int millis) { drainEvents(dpy_, millis); }

    std::string display_;
    pid_t xvfb_ = 0, wm_ = 0;
    Display *dpy_ = nullptr;
    Window root_ = 0;
    int damageBase_ = 0;
    Atom pidAtom_ = 0;
};

// Every sample: [screen][program][measure].
std::map<std::string, std::map<std::string, std::map<std::string, std::vector<double>>>> g_samples;
const char *const kMeasures[] = {"map_ms", "first_ms", "cover_ms", "cpu_ms", "rss_MB"};

void record(std::map<std::string, std::vector<double>> &m, const Start &s)
{
    if (s.cover < 0)
        return;
    m["map_ms"].push_back(s.map);
    m["first_ms"].push_back(s.first);
    m["cover_ms"].push_back(s.cover);
    m["cpu_ms"].push_back(s.cpu);
    m["rss_MB"].push_back(s.rss);
}

// One round an iteration: each program started once, in turn. The time of an
// iteration is the first program's exec to its covering damage; the counters
// are each program's median of it and its ratio to the hello's.
void BM_Startup(benchmark::State &state, int w, int h)
{
    const std::string screen = std::to_string(w) + "x" + std::to_string(h);
    Server server(w, h);
    for (const Program &p : g_programs)
        server.start(p.path);
    auto &samples = g_samples[screen];
    std::size_t round = 0;
    for (auto _ : state) {
        double first = 0;
        for (std::size_t k = 0; k < g_programs.size(); ++k) {
            const std::size_t i = (round + k) % g_programs.size();
            const Start s = server.start(g_programs[i].path);
            record(samples[g_programs[i].name], s);
            if (i == 0)
                first = s.cover;
        }
        ++round;
        state.SetIterationTime(std::max(first, 0.0) / 1e3);
    }
    const double hello = percentile(samples["hello"]["cover_ms"], 0.5);
    for (const Program &p : g_programs) {
        const double med = percentile(samples[p.name]["cover_ms"], 0.5);
        state.counters[p.name + "_cover_ms"] = med;
        if (hello > 0)
            state.counters[p.name + "_ratio"] = med / hello;
    }
}

void summary()
{
    // The floors the medians are given against, those of them that ran.
    const char *const kFloors[] = {"hello", "form"};
    for (const auto &[screen, programs] : g_samples) {
        std::vector<const char *> floors;
        for (const char *f : kFloors)
            if (programs.count(f))
                floors.push_back(f);
        std::printf("\n%s: min / median / p95 of %d starts, the median's ratio to the floors'\n\n", screen.c_str(),
                    g_reps);
        std::printf("| program | measure | min | median | p95 |");
        for (const char *f : floors)
            std::printf(" / %s |", f);
        std::printf("\n|---|---|---:|---:|---:|");
        for (std::size_t k = 0; k < floors.size(); ++k)
            std::printf("---:|");
        std::printf("\n");
        for (const Program &p : g_programs) {
            const auto it = programs.find(p.name);
            if (it == programs.end())
                continue;
            for (const char *m : kMeasures) {
                const auto v = it->second.find(m);
                if (v == it->second.end() || v->second.empty())
                    continue;
                const double med = percentile(v->second, 0.5);
                std::printf("| %s | %s | %.1f | %.1f | %.1f |", p.name.c_str(), m,
                            *std::min_element(v->second.begin(), v->second.end()), med, percentile(v->second, 0.95));
                for (const char *f : floors) {
                    const auto &floor = programs.at(f);
                    const auto fv = floor.find(m);
                    if (fv == floor.end() || fv->second.empty())
                        std::printf(" |");
                    else
                        std::printf(" %.2f × |", med / percentile(fv->second, 0.5));
                }
                std::printf("\n");
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    std::string sizes = "1600x1000,3840x2160";
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--program=", 0) == 0) {
            const std::string v = a.substr(10);
            const auto eq = v.find('=');
            if (eq == std::string::npos)
                fail("--program=NAME=PATH, not " + v);
            g_programs.push_back({v.substr(0, eq), v.substr(eq + 1)});
        } else if (a.rfind("--reps=", 0) == 0) {
            g_reps = std::max(1, std::atoi(a.c_str() + 7));
        } else if (a.rfind("--sizes=", 0) == 0) {
            sizes = a.substr(8);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (g_programs.empty())
        fail("usage: bench_startup --program=NAME=PATH ... [--reps=N] [--sizes=WxH,...] [benchmark flags]");
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    std::stringstream list(sizes);
    for (std::string size; std::getline(list, size, ',');) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
            fail("--sizes=WxH,..., not " + sizes);
        benchmark::RegisterBenchmark(("Startup/" + size).c_str(), [w, h](benchmark::State &s) { BM_Startup(s, w, h); })
            ->Iterations(g_reps)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
