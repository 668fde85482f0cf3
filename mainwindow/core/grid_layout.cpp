/*
 * Turns grid sizes in twips into scaled twips or whole pixels. Each result goes through the
 * model's rounding, so the screen layout gets integers.
 */
#include "mainwindow/core/grid_layout.h"

#include "model/rounding.h"

namespace mainwindow {

int ScaledTwips(int twips, double factor) { return static_cast<int>(model::RoundHalfEven(twips * factor)); }

EventTblSizes ComputeEventTblSize(const std::array<int, 8>& colTwips, int row0Twips, const GridMetrics& m) {
    // The sum is rounded to a whole pixel after each column is added.
    double width = 0;
    // With the default widths at 15 twips per pixel, 410 gives 27.33, so 91 becomes 118; the eight
    // columns end at 453.
    for (int w : colTwips) width = model::RoundHalfEven(width + w / m.TwipsPerPixel);
    width += 3 * m.GridLineWidth + m.ScrollBarWidth;
    const double row = row0Twips / m.TwipsPerPixel;
    return {model::RoundToInt16(width), model::RoundToInt16(row * 7 + 2 * m.GridLineWidth + 1),
            model::RoundToInt16(row)};
}

int GridHeightPixels(int row0Twips, int rows, const GridMetrics& m) {
    return static_cast<int>(model::RoundHalfEven(row0Twips / m.TwipsPerPixel * rows + m.GridLineWidth));
}

}  // namespace mainwindow
