// Counts the heap allocations of the whole process, so that a benchmark can
// show how many of them one operation makes (the paths measured should make none).
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace benchsupport {

// Calls of malloc, calloc, realloc and the aligned forms since the start.
std::uint64_t allocations();

// With TAVRON_BENCH_TRACE_ALLOCS set in the environment, the counted call
// prints the call stack of each of its allocations to stderr.
bool tracingWanted();
void traceAllocations(bool on);

// Runs op twice, the first time to warm caches and lazy set-ups, and reports
// the allocations of the second call as the counter "allocs". Counted outside
// the timed loop, whose own bookkeeping would blur the figure.
template <typename Op>
void countAllocations(benchmark::State &state, Op &&op)
{
    op();
    const std::uint64_t before = allocations();
    traceAllocations(tracingWanted());
    op();
    traceAllocations(false);
    state.counters["allocs"] = static_cast<double>(allocations() - before);
}

// A benchmark's body: the allocations of one call counted, then the timed loop.
template <typename Op>
void measure(benchmark::State &state, Op &&op)
{
    countAllocations(state, op);
    for (auto _ : state)
        op();
}

} // namespace benchsupport
