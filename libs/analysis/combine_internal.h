// Pieces shared by the routines that combine traces.
#pragma once

#include <algorithm>
#include <cmath>

#include "libs/analysis/trace_access.h"

namespace analysis::detail {

// Events of two traces at one place lie within the larger of this many
// points and the pulse's length in the fibre: a pulse of t ns spans
// kPulseSpanPerNs * t position units there.
inline constexpr double kSamePlacePoints = 3.0;
inline constexpr double kPulseSpanPerNs = 20.0;

// Level of a trace at a fractional point index, read linearly between its
// two neighbouring points; clamped to the first and last point.
inline double LevelAt(const Trace& t, double index) {
    const int n = t.Count();
    index = std::clamp(index, 0.0, static_cast<double>(n - 1));
    const int i = std::min(static_cast<int>(std::floor(index)), n - 2);
    const double f = index - i;
    return t.Level(i) + (t.Level(i + 1) - t.Level(i)) * f;
}

}  // namespace analysis::detail
