#include "core/classify.h"

#include "core/extended.h"
#include "core/mapmodel.h"


namespace core {

namespace {

// Out of line so that the orbit stays in a register: inlined into the
// classification, GCC kept x in the stack slot that the x87's comparisons
// loaded it from, and every step then waited for a store and a load.
[[gnu::noinline]] double skipTransient(double a, double x, int n)
{
    for (int i = 0; i < n; ++i)
        x = logistic(a, x);
    return x;
}

} // namespace

// The window holds what the comparisons read back; the orbit itself is carried
// from step to step in `cur`, the value just stored being the next step's
// source, so that no step waits on memory.
int classifyOrbit(double a, double x, std::int16_t transientSteps)
{
    double cur = skipTransient(a, x, transientSteps);

    double window[kMaxPeriod + 1];
    window[0] = cur;
    const double start = cur;
    int p = 0;
    for (;;) {
        ++p;
        cur = logistic(a, cur);
        window[p] = cur;
        if (p >= kMaxPeriod)
            break;
        if (withinTolerance(cur, start))
            break;
    }
    const int q = p;

    // Ten passes, each moving the stored stretch of q iterates one period on in
    // place and comparing every new iterate with the one a period earlier. The
    // source of window[r] is window[r - 1] just written, or window[q - 1] for
    // r = 0, so `cur` carries it from one r to the next. The first pass starts
    // again from window[q - 1]: iterate q is made once more, as window[0]. A
    // mismatch, once found, stays: the passes after it could not change the
    // verdict, so they are not made.
    cur = window[q - 1];
    bool mismatch = false;
    for (int pass = 0; pass < 10 && !mismatch; ++pass) {
        for (int r = 0; r < q; ++r) {
            const double old = window[r];
            cur = logistic(a, cur);
            window[r] = cur;
            if (beyondTolerance(cur, old)) {
                mismatch = true;
                break;
            }
        }
    }
    return mismatch ? 0 : q;
}

} // namespace core
