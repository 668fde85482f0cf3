#include "view/core/marker_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace view {

std::span<const GlyphPixel> GlyphPixels(GlyphShape shape) {
    switch (shape) {
    case GlyphShape::Star: return kStarGlyph;
    case GlyphShape::Triangle: return kTriangleGlyph;
    case GlyphShape::BoldX: break;
    }
    return kBoldXGlyph;
}

DeviceGlyphGrid DeviceGlyphGridFor(double ratio) {
    if (!(ratio > 0.0) || !std::isfinite(ratio)) ratio = 1.0;
    DeviceGlyphGrid g;
    // Strokes one window pixel wide in whole screen pixels, the X's arms two.
    g.Stroke = std::max(1, static_cast<int>(std::lround(ratio)));
    g.Arm = std::max(2, static_cast<int>(std::lround(2.0 * ratio)));
    // Seven window pixels, to the nearest count of the strokes' parity.
    const int below = std::max(1, static_cast<int>(std::floor(7.0 * ratio)));
    g.Size = below % 2 == g.Stroke % 2 ? below : below + 1;
    return g;
}

bool DeviceGlyphCovers(GlyphShape shape, const DeviceGlyphGrid& grid, int i, int j) {
    const int n = grid.Size;
    if (i < 0 || j < 0 || i >= n || j >= n) return false;
    // Twice the offsets from the centre, whole numbers at either parity;
    // y downward.
    const int u = 2 * i - (n - 1), v = 2 * j - (n - 1);
    const int au = std::abs(u), av = std::abs(v);
    const int half = n - 1;  // twice the largest offset
    const int t = grid.Stroke;
    switch (shape) {
    case GlyphShape::BoldX: {
        // Each row holds Arm pixels of each diagonal, from the diagonal
        // toward the upright through the centre.
        const int d = av - au;
        return d >= 0 && d <= 2 * (grid.Arm - 1);
    }
    case GlyphShape::Star:
        // Level and upright bars and both diagonals, Stroke wide.
        return av <= t - 1 || au <= t - 1 || std::abs(au - av) <= t;
    case GlyphShape::Triangle: {
        // The outline of the triangle standing on its apex: its top edge on
        // the grid's top, its sides from the top corners to the bottom
        // centre. Covered: pixels whose centres lie at most half a pixel
        // outside it and less than Stroke pixels in from an edge.
        const double root5 = std::sqrt(5.0);
        const double top = v + half;                       // twice the distance below the top edge
        const double left = (2.0 * u - v + half) / root5;  // twice the distance in from the left side
        const double right = (-2.0 * u - v + half) / root5;
        if (top < -1.0 || left < -1.0 || right < -1.0) return false;
        const double in = 2.0 * t - 1.0;
        return top <= in || left <= in || right <= in;
    }
    }
    return false;
}

}  // namespace view
