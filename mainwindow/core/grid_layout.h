// The sizes of the main window's three grids: column widths scaled by the
// window size, and the event table's width and row heights in pixels that the
// screen layout sizes the table with.
#pragma once

#include <array>
#include <cstdint>

namespace mainwindow {

// What the sizes depend on besides the twips: the screen's twips per pixel,
// the grid-line width and the width of a vertical scroll bar (pixels).
struct GridMetrics {
    double TwipsPerPixel = 15.0;
    int GridLineWidth = 1;
    int ScrollBarWidth = 16;
};

// twips x factor, nearest whole twip.
int ScaledTwips(int twips, double factor);

inline constexpr std::array<int, 8> kEventTblColTwips{360, 1005, 410, 1005, 1005, 1005, 1005, 1005};
inline constexpr std::array<int, 5> kEventZoomColTwips{375, 1125, 1020, 1080, 1035};
inline constexpr std::array<int, 4> kZoomResultColTwips{1020, 1200, 1095, 1305};
inline constexpr int kZoomRowTwips = 240;

template <std::size_t N>
std::array<int, N> ScaledWidths(const std::array<int, N>& twips, double factor) {
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = ScaledTwips(twips[i], factor);
    return out;
}

// EventTblSize: (0) the table's full width, (1) the height of seven rows with
// the grid lines, (2) the height of one row; pixels.
using EventTblSizes = std::array<std::int16_t, 3>;
EventTblSizes ComputeEventTblSize(const std::array<int, 8>& colTwips, int row0Twips, const GridMetrics& m);

// Height of a grid of `rows` rows of row0Twips each, plus one grid line (pixels).
int GridHeightPixels(int row0Twips, int rows, const GridMetrics& m);

}  // namespace mainwindow
