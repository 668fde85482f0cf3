// The grid the markers of a trace stand on: the display grid (multiples of
// the view's snap distance) with each of its points on the nearest data
// point (multiples of the record's point step), both counted from position
// 0. The view snaps the markers onto it; the loss measurement reads from it
// how close a user can bring two markers.
#pragma once

#include <cstdint>

namespace model {

// A position snapped onto the display grid (snapDist) and then onto whole
// data points (pointStep); a grid of step 0 or less is left out.
std::int32_t SnapToMarkerGrid(double position, double snapDist, std::int32_t pointStep);

}  // namespace model
