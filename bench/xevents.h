// What the X benchmarks share of the display connection.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

// Drains the connection's events for `millis`, keeping none: the window
// manager's and the server's answers to what went before settle meanwhile.
inline void drainEvents(Display *dpy, int millis)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (std::chrono::steady_clock::now() < end) {
        XSync(dpy, False);
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
