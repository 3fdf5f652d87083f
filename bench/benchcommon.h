// What the benchmarks share: the two window sizes, the start-up state of the
// main window and of the bifurcation window, and the colour table.
#pragma once

#include <cstdint>

#include "core/classify.h"
#include "core/mapmodel.h"

namespace benchcommon {

// The main window's plot and time series, and the bifurcation box, at the
// design size and on a 4K screen.
struct Size {
    int plotW, plotH, timeW, timeH, boxW, boxH;
};
inline constexpr Size kDesign{440, 333, 440, 100, 497, 424};
inline constexpr Size k4K{3640, 2000, 3640, 100, 3700, 2100};
// A whole 3840 x 2160 image, the size the issue's own floor figures refer to.
inline constexpr int kFullW = 3840, kFullH = 2160;

// The start-up state: A = 3.5 over -1 .. 3; MaxY as the proportional scaling
// of the design size leaves it, and kept when the window grows.
inline constexpr double kA = 3.5, kMinX = -1, kMaxX = 3, kMinY = -1, kMaxY = 2.0273;
inline constexpr std::int16_t kTransient = 500;
inline constexpr int kSteps = 100;

inline core::Viewport defaultViewport(int w, int h) { return core::Viewport{kMinX, kMaxX, kMinY, kMaxY, w, h}; }

// The strip that costs most: A = 4 over 0 .. 1, where nearly every column is
// chaotic and runs the full 500 + 70 + 700 steps.
inline constexpr double kWorstA = 4.0;
inline core::Viewport worstViewport(int w, int h) { return core::Viewport{0.0, 1.0, kMinY, kMaxY, w, h}; }

// The colour table as the program fills it at start-up.
template <typename C>
void fillPalette(C (&colors)[core::kMaxPeriod + 1])
{
    const std::uint32_t first[9] = {0x000000FF, 0x0000FFFF, 0x00800000, 0x0000B000, 0x000070B0,
                                    0x00FFFF00, 0x00000080, 0x00808000, 0x0000FF00};
    for (int i = 0; i <= core::kMaxPeriod; ++i)
        colors[i] = i < 9 ? first[i] : 0;
}

} // namespace benchcommon
