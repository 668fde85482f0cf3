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
// drawn back in front of it, and in front of the event after the middle.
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

    // Events either side of the middle keep it between them as on the
    // screen; with one too near, that side is noted as having no room.
    struct Case {
        std::int32_t after;
        Six expect;
        std::int16_t noRoom;
    };
    const Case cases[] = {
        {60000, {50000, 41000, 47750, 53000, 59000, 50600}, 0},
        {50100, {50000, 41000, 47750, 60000, 80000, 52000}, view::kNoRoomAfter},
    };
    r.FiberEndPos = model::kNoValue;
    for (const Case& c : cases) {
        r.Events[0].Position[0] = 40000;
        r.Events[0].Position[3] = 41000;
        r.Events[1].Position[0] = c.after;
        r.Events[1].Position[2] = c.after - 1000;
        const view::MarkerState placed = batch::PlaceFileMarkers(*ws, s, 0, 1);
        std::memcpy(m.data(), r.Markers, sizeof m);
        EXPECT_EQ(m, c.expect) << c.after;
        EXPECT_EQ(view::SidesWithoutRoom(placed, *ws), c.noRoom) << c.after;
    }
}

}  // namespace
