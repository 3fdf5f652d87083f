// The counting wraps glibc's allocator: the executable's malloc takes
// precedence over the C library's for every shared library too, Qt included,
// so QString and QImage buffers are counted as well as operator new.
#include "alloccount.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include <execinfo.h>
#include <unistd.h>

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);
}

namespace {
std::atomic<std::uint64_t> g_count{0};
bool g_trace = false;
thread_local bool t_inTrace = false;

// With tracing on, every allocation prints the call stack that made it;
// backtrace may allocate itself the first time, hence the guard.
void trace()
{
    if (!g_trace || t_inTrace)
        return;
    t_inTrace = true;
    void *frames[24];
    const int n = backtrace(frames, 24);
    static const char rule[] = "---- allocation\n";
    if (write(2, rule, sizeof rule - 1) < 0) {
    }
    backtrace_symbols_fd(frames + 2, n - 2, 2);
    t_inTrace = false;
}

inline void count()
{
    g_count.fetch_add(1, std::memory_order_relaxed);
    trace();
}
} // namespace

extern "C" {

void *malloc(std::size_t n)
{
    count();
    return __libc_malloc(n);
}

void *calloc(std::size_t n, std::size_t size)
{
    count();
    return __libc_calloc(n, size);
}

void *realloc(void *p, std::size_t n)
{
    count();
    return __libc_realloc(p, n);
}

void free(void *p) { __libc_free(p); }

void *memalign(std::size_t alignment, std::size_t n)
{
    count();
    return __libc_memalign(alignment, n);
}

void *aligned_alloc(std::size_t alignment, std::size_t n)
{
    count();
    return __libc_memalign(alignment, n);
}

int posix_memalign(void **out, std::size_t alignment, std::size_t n)
{
    count();
    void *p = __libc_memalign(alignment, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"

namespace benchsupport {

std::uint64_t allocations() { return g_count.load(std::memory_order_relaxed); }

bool tracingWanted()
{
    static const bool wanted = std::getenv("TAVRON_BENCH_TRACE_ALLOCS") != nullptr;
    return wanted;
}

void traceAllocations(bool on) { g_trace = on; }

} // namespace benchsupport
