// The event window's geometry record from the grid's header row and the
// window's heights.
#include <gtest/gtest.h>

#include "dialogs/core/event_info_window_geom.h"

namespace {

TEST(EventWinGeom, RowPitchInPixelsWithTheLineAndTheHeightsRounded) {
    // 240 twips = 16 pixels, plus a 1-pixel line.
    EXPECT_EQ(dialogs::EventWinGeometry(240, 1, 3600.0, 212.0), (dialogs::EventWinGeomValues{17, 3600, 212}));
    // 300 twips = 20 pixels; 247.5 twips rounds to the even 248.
    EXPECT_EQ(dialogs::EventWinGeometry(300, 1, 4247.5, 230.5), (dialogs::EventWinGeomValues{21, 4248, 230}));
    // 232 twips = 15.47 pixels + 1 rounds to 16.
    EXPECT_EQ(dialogs::EventWinGeometry(232, 1, 0.0, 0.0)[0], 16);
}

}  // namespace
