// The lane kernel variants a test runs on: each that this machine can run,
// one table row apiece, and the one chosen at start given back after.
#pragma once

#include <vector>

#include "core/lanes.h"

namespace support {

// A kernel variant, named for the row names.
struct Kernel {
    core::LaneKernel k;
    const char *name;
};

// The variants this machine can run.
inline std::vector<Kernel> kernels()
{
    std::vector<Kernel> ks;
    for (const Kernel &k : {Kernel{core::LaneKernel::Base, "base"}, Kernel{core::LaneKernel::Avx2, "avx2"},
                            Kernel{core::LaneKernel::Scalar, "scalar"}})
        if (core::laneKernelSupported(k.k))
            ks.push_back(k);
    return ks;
}

// Runs a test with the kernel of its row, and gives back the one chosen at start.
class UseKernel {
public:
    explicit UseKernel(int k) : was_(core::laneKernel()) { ok = core::setLaneKernel(static_cast<core::LaneKernel>(k)); }
    ~UseKernel() { core::setLaneKernel(was_); }
    UseKernel(const UseKernel &) = delete;
    UseKernel &operator=(const UseKernel &) = delete;
    bool ok;

private:
    core::LaneKernel was_;
};

} // namespace support
