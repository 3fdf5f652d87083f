// Start-up work that needs none of the main thread's objects, done on another
// core while the main thread makes the windows.
#pragma once

#include <future>
#include <system_error>
#include <utility>

namespace background {

// Runs fn on a thread of its own; the result is the future's. Without a
// thread to be had, fn runs where the result is first asked for.
template <class F>
auto run(F fn) -> std::future<decltype(fn())>
{
    try {
        return std::async(std::launch::async, fn);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, std::move(fn));
    }
}

// Reads fontconfig's configuration and font caches, which would otherwise be
// read on the main thread when the first edit box lays out its text: its XML
// files alone are a large part of the work to the first frame
// (bench/README.md). Wait for it
// before any text is laid out, since fontconfig would read them a second time
// rather than wait.
std::future<void> readFontConfiguration();

} // namespace background
