#include "core/classify.h"

#include "core/mapmodel.h"

#include <cmath>

namespace core {

int classifyOrbit(double a, double x, std::int16_t transientSteps)
{
    for (int i = 0; i < transientSteps; ++i)
        x = logistic(a, x);

    double window[kMaxPeriod + 1];
    window[0] = x;
    int p = 0;
    for (;;) {
        ++p;
        window[p] = logistic(a, window[p - 1]);
        if (p >= kMaxPeriod)
            break;
        const long double diff = static_cast<long double>(window[p]) - window[0];
        if (std::fabs(diff) < kCycleTolerance)
            break;
    }
    const int q = p;

    // Ten passes, each moving the stored stretch of q iterates one period on in
    // place and comparing every new iterate with the one a period earlier. The
    // passes all run; the verdict would be the same if they stopped early.
    bool mismatch = false;
    for (int pass = 0; pass < 10; ++pass) {
        for (int r = 0; r < q; ++r) {
            const double old = window[r];
            window[r] = logistic(a, window[(r + q - 1) % q]);
            if (!mismatch) {
                const long double diff = static_cast<long double>(window[r]) - old;
                mismatch = std::fabs(diff) > kCycleTolerance;
            }
        }
    }
    return mismatch ? 0 : q;
}

} // namespace core
