#include "model/marker_grid.h"

#include <cmath>

#include "model/rounding.h"

namespace model {
namespace {

// RoundHalfEven(v + d / 2.0) for whole v and d > 0.
std::int64_t AddHalfStep(std::int64_t v, std::int64_t d) {
    if (d % 2 == 0) return v + d / 2;
    const std::int64_t below = v + (d - 1) / 2;  // half a unit under v + d / 2.0
    return below % 2 == 0 ? below : below + 1;
}

// std::floor(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::int32_t SnapToMarkerGrid(double position, double snapDist, std::int32_t pointStep) {
    // A whole position on whole grids, as a drag gives at every step, in
    // integers: the same answer without the chain of divisions and roundings.
    constexpr double kWhole = 1 << 29;
    if (std::fabs(position) <= kWhole && snapDist > 0.0 && snapDist <= kWhole && pointStep > 0 &&
        pointStep <= (1 << 29)) {
        const auto p = static_cast<std::int64_t>(position);
        const auto d = static_cast<std::int64_t>(snapDist);
        if (static_cast<double>(p) == position && static_cast<double>(d) == snapDist) {
            const std::int64_t onGrid = FloorDiv(AddHalfStep(p, d), d) * d;
            return static_cast<std::int32_t>(FloorDiv(AddHalfStep(onGrid, pointStep), pointStep) * pointStep);
        }
    }
    double q = RoundToInt32(position + snapDist / 2.0);
    if (snapDist > 0.0) {
        q = std::floor(q / snapDist);
        q = RoundToInt32(q * snapDist);
    } else {
        q = RoundToInt32(position);
    }
    if (pointStep <= 0) return RoundToInt32(q);
    q = RoundToInt32(q + pointStep / 2.0);
    return RoundToInt32(std::floor(q / pointStep) * pointStep);
}

}  // namespace model
