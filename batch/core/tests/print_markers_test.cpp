// The markers a printed file gets when its marker mode differs from the
// template's.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "batch/core/batch_print.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"

namespace {

using Six = std::array<std::int32_t, 6>;  // by marker index: "*", X1, X2, X3, X4, V

// A file without markers printed in the splice mode, its current event
// outside its table: the pattern around the middle of a view ten divisions
// of 10000 wide reaches X4 at 80000, past a fibre end at 65040, and is
// drawn back in front of it.
TEST(PrintMarkersTest, PatternForAFileWithoutMarkersStaysWithinTheFibre) {
    auto ws = std::make_unique<model::Workspace>();
    model::TraceRecord& r = ws->CurWaveRec();
    r.StartPos = 0;
    r.EndPos = 100000;
    r.PointStep = 10;
    r.PointCount = 10001;
    r.HScale = 10000;
    r.ViewStart = 0;
    r.MarkerMode = 1;
    r.FiberEndPos = 65040;
    r.EventCount = 2;
    r.CurEvent = 5;
    view::ScaleStateBlock s;
    s.SnapDist = 50;

    batch::PlaceFileMarkers(*ws, s, 0, 1);
    Six m{};
    std::memcpy(m.data(), r.Markers, sizeof m);
    EXPECT_EQ(m, (Six{50000, 30000, 45000, 55000, 65000, 51000}));
}

}  // namespace
