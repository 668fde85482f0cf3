// Pixels of the waveform picture against positions and levels. The view is a
// grid of display points, 10 divisions of 50 across (501 points) and 4 of 50
// down (201 points), drawn into a picture of any size; one ViewMapping holds
// what the picture's pixels mean for the scale in effect, so the mouse, the
// bars, the overlay and every other drawing of the trace share one arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/rounding.h"

namespace view {

inline constexpr int kDisplayPointsAcross = 501;
inline constexpr int kDisplayPointsDown = 201;

struct ViewMapping {
    double Left = 0.0;                 // position at pixel 0 (the view start)
    double DotDist = 1.0;              // positions per display point
    int Width = kDisplayPointsAcross;  // the picture, pixels
    int Height = kDisplayPointsDown;

    ViewMapping() = default;
    ViewMapping(double left, double dotDist, int width, int height)
        : Left(left), DotDist(dotDist), Width(width), Height(height) {}

    // The position under pixel column x, to the nearest position.
    double ToPosition(double x) const {
        const int w = Width > 0 ? Width : 1;
        return model::RoundHalfEven(x * DotDist * kDisplayPointsAcross / w + Left);
    }

    // The pixel column of a position: its display point, then that point's
    // first pixel.
    std::int32_t ToPixel(double position) const {
        const double dot = DotDist > 0.0 ? DotDist : 1.0;
        const double point = std::floor((position - Left) / dot + 0.5);
        return static_cast<std::int32_t>(std::floor(PixelsPerPoint() * point));
    }

    // The pixel row of a display-point row (0 at the top).
    std::int32_t RowToPixel(double row) const {
        return static_cast<std::int32_t>(std::floor(static_cast<double>(Height) / kDisplayPointsDown * row));
    }

    double PixelsPerPoint() const { return static_cast<double>(Width) / kDisplayPointsAcross; }

    // A position moved onto the nearest display point of the grid that runs
    // through position 0, to the nearest position.
    double SnapToPoint(double position) const {
        return DotDist > 0.0 ? model::RoundHalfEven(std::floor(position / DotDist + 0.5) * DotDist) : position;
    }
};

// The position bars beside the picture: the horizontal one spans the whole
// trace (fullScale positions) across its width, the vertical one the level
// range with 0 at its bottom. A bar of no size counts as one pixel.

// The position at pixel column x of the horizontal bar.
inline double BarColumnToPosition(double fullScale, int barWidth, double x) {
    return fullScale / std::max(barWidth, 1) * x;
}

// The level at pixel row y (0 at the top) of the vertical bar.
inline double BarRowToLevel(double levelRange, int barHeight, double y) {
    return (barHeight - y) * levelRange / std::max(barHeight, 1);
}

}  // namespace view
