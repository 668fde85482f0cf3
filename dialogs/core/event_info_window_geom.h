// The event information window's geometry, taken once per load and read when
// the window sizes itself to its rows.
#pragma once

#include <array>
#include <cstdint>

namespace dialogs {

// EventWinGeom: (0) the row pitch in pixels, the grid's header row height
// (twips) in pixels plus the grid's line width; (1) the window's outer
// height at load, twips; (2) its client height at load, pixels. Each rounded
// to an integer.
using EventWinGeomValues = std::array<std::int16_t, 3>;
EventWinGeomValues EventWinGeometry(int headerRowTwips, int lineWidthPixels, double outerHeightTwips,
                                    double clientHeightPixels);

}  // namespace dialogs
