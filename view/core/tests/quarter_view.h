// The scale state of a 501-pixel view of the flat test trace
// (testsupport::SetFlatTrace): positions 10000 to 35000 of a full scale of
// 250000, levels 5 to 25 dB, 50 positions a pixel.
#pragma once

#include "view/core/view_scale.h"

namespace testing_view {

inline void SetQuarterView(view::ScaleStateBlock& s) {
    s.DispLeft = 10000;
    s.DispRight = 35000;
    s.DistWidth = 25000;
    s.DistFullScale = 250000;
    s.DotDist = 50;
    s.SnapDist = 50;
    s.DispBottom = 5000;
    s.DispTop = 25000;
    s.LevelSnap = 100;
    s.LevelRange = 65000;
}

}  // namespace testing_view
