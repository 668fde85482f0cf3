#include "view/core/markers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include <QTemporaryDir>

#include "libs/analysis/analysis.h"
#include "libs/tracefile/tracefile.h"
#include "model/file_name_field.h"
#include "model/point_rows.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "testsupport/synthetic_trace.h"

namespace {

using model::kNoValue;
using model::TraceRecord;
using model::Workspace;
using namespace view;

using Six = std::array<std::int32_t, 6>;  // by marker index: "*", X1, X2, X3, X4, V

// A current trace of positions 0..100000, one point every 10 positions, on a
// view with a 50-position snapping grid (the grids differ on purpose).
class MarkersTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    ScaleStateBlock s;
    MarkerState ms;

    void SetUp() override {
        TraceRecord& r = Cur();
        r.StartPos = 0;
        r.EndPos = 100000;
        r.PointStep = 10;
        r.PointCount = 10001;
        r.MarkerMode = 1;
        r.HScale = 2500;
        r.Sampling.SegmentCount = 1;
        r.Sampling.Segments[0] = {10.0, 0, 10000, 0, 100000};
        s.SnapDist = 50;
        s.DotDist = 50;
    }

    TraceRecord& Cur() { return ws->CurWaveRec(); }
    void Set(const Six& m, int selected) {
        std::memcpy(Cur().Markers, m.data(), sizeof Cur().Markers);
        Cur().CurMarker = static_cast<std::int16_t>(selected);
    }
    Six Get() {
        Six m{};
        std::memcpy(m.data(), Cur().Markers, sizeof m);
        return m;
    }
    void SetMode(std::int16_t mode) { ws->MeasState[0].Mode = mode; }
};

TEST_F(MarkersTest, SnapsOntoTheDisplayGridThenOntoWholePoints) {
    struct Case {
        double p, snap;
        std::int32_t step, expect;
    };
    const Case cases[] = {
        {1025, 50, 10, 1050}, {1020, 50, 10, 1000},  // half a step up, less
        {1037, 50, 7, 1050},                         // 1050 is a point: 150 x 7
        {1037, 50, 8, 1048},                         // 1050 lies between points: the nearer one
        {999.6, 1, 1, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(SnapMarkerPosition(c.p, c.snap, c.step), c.expect) << c.p << " " << c.step;
}

// The snapping rule written out in floating point, as the grids define it.
std::int32_t SnapByTheRule(double position, double snapDist, std::int32_t pointStep) {
    double q = model::RoundToInt32(position + snapDist / 2.0);
    if (snapDist > 0.0) {
        q = std::floor(q / snapDist);
        q = model::RoundToInt32(q * snapDist);
    } else {
        q = model::RoundToInt32(position);
    }
    if (pointStep <= 0) return model::RoundToInt32(q);
    q = model::RoundToInt32(q + pointStep / 2.0);
    return model::RoundToInt32(std::floor(q / pointStep) * pointStep);
}

// Whole positions and grids, odd and even, on both sides of zero, and
// positions or grids that are not whole, all as the rule gives them.
TEST_F(MarkersTest, SnapsAsTheRuleOverTheWholeRange) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(-3000000, 3000000), grid(1, 2001), step(-2, 257);
    for (int i = 0; i < 200000; ++i) {
        double p = pos(rng);
        double d = grid(rng);
        const std::int32_t k = step(rng);
        if (i % 7 == 0) p += 0.5;
        if (i % 11 == 0) d += 0.25;
        if (i % 13 == 0) d = -d;
        ASSERT_EQ(SnapMarkerPosition(p, d, k), SnapByTheRule(p, d, k)) << p << " " << d << " " << k;
    }
    for (double p : {-536870912.0, 536870912.0, 536870913.0, -2147483648.0, 3e9})
        for (double d : {1.0, 3.0, 100.0, 536870912.0, 536870913.0})
            for (std::int32_t k : {1, 7, 536870912, 536870913})
                EXPECT_EQ(SnapMarkerPosition(p, d, k), SnapByTheRule(p, d, k)) << p << " " << d << " " << k;
}

TEST_F(MarkersTest, NormalizeOrdersClampsAndSnaps) {
    struct Case {
        const char* name;
        std::int16_t markerMode;
        Six in;
        int selected;
        Six expect;
    };
    const Case cases[] = {
        // All six at one place: "*" keeps it, the others step outward.
        {"all at one place",
         1,
         {50010, 50010, 50010, 50010, 50010, 50010},
         0,
         {50000, 49900, 49950, 50100, 50150, 50050}},
        // "*" where the grid point nearest it lies after it (an event's start,
        // with its reflection right after) stays there; the others step
        // outward from it as ever.
        {"\"*\" before its grid point",
         1,
         {50030, 50030, 50030, 50030, 50030, 50030},
         0,
         {50030, 49930, 49980, 50100, 50150, 50050}},
        {"loss mode, \"*\" before its grid point",
         2,
         {5030, 5030, 1, 2, 3, 4},
         0,
         {5030, 4980, kNoValue, kNoValue, kNoValue, kNoValue}},
        // X3 selected keeps its place and pushes X4 right and "*" left of V.
        {"selected X3", 1, {60000, 10000, 20000, 59990, 59990, 30000}, 3, {29950, 10000, 20000, 60000, 60050, 30000}},
        // The end itself is kept, a position just inside it snapped onto it;
        // the room at the end presses the rest left.
        {"at the end", 1, {100000, 1000, 2000, 99999, 100000, 99999}, 4, {99850, 1000, 2000, 99950, 100000, 99900}},
        {"before the start", 1, {-500, -500, -500, 300, 400, 200}, 1, {100, 0, 50, 300, 400, 200}},
        // Loss mode: marker 1 left of marker 0, the unused ones no value.
        {"loss mode", 2, {5000, 5000, 1, 2, 3, 4}, 0, {5000, 4950, kNoValue, kNoValue, kNoValue, kNoValue}},
        {"loss mode, marker 1 selected",
         2,
         {5000, 5000, 1, 2, 3, 4},
         1,
         {5050, 5000, kNoValue, kNoValue, kNoValue, kNoValue}},
    };
    for (const Case& c : cases) {
        Cur().MarkerMode = c.markerMode;
        Set(c.in, c.selected);
        NormalizeMarker(*ws, s);
        EXPECT_EQ(Get(), c.expect) << c.name;
    }
}

TEST_F(MarkersTest, PatternAroundAnEventAtTheStart) {
    TraceRecord& r = Cur();
    r.EventCount = 1;
    r.CurEvent = 1;
    r.Events[0].Position[0] = 0;
    r.CurMarker = 3;
    ms.MarkerOffsetFlag = 1;
    SetMarkerAroundEvent(*ws, s, ms);
    // X1, X2 and "*" are pushed off the start one grid step apart.
    EXPECT_EQ(Get(), (Six{100, 0, 50, 2500, 7500, 500}));
    EXPECT_EQ(r.CurMarker, 0);
    EXPECT_EQ(ms.MarkerOffsetFlag, 0);
}

// "*" of the pattern around an event goes onto the grid point nearest the
// event's start only where that does not lie after it, on the event's
// reflection; so again on entering the splice or the loss measurement. The
// pattern around the middle of the view goes onto its nearest grid point.
TEST_F(MarkersTest, PatternKeepsStarAtItsEventsStart) {
    TraceRecord& r = Cur();
    r.EventCount = 1;
    r.CurEvent = 1;
    for (const auto& [event, star] : {std::pair{20030, 20030}, std::pair{20020, 20000}}) {
        SCOPED_TRACE(event);
        r.MarkerMode = 1;
        r.Events[0].Position[0] = event;
        SetMarkerAroundEvent(*ws, s, ms);
        EXPECT_EQ(r.Markers[0], star);
        PlacePatternAgain(*ws, s, ms);
        EXPECT_EQ(r.Markers[0], star) << "entered again";
        r.MarkerMode = 2;
        ResetMarkerLoss(*ws, s, ms);
        EXPECT_EQ(r.Markers[0], star) << "the loss measurement";
    }
    r.MarkerMode = 1;
    r.ViewStart = 7530;  // middle of the view 20030
    SetDefaultMarker(*ws, s, ms);
    EXPECT_EQ(r.Markers[0], 20050);
}

TEST_F(MarkersTest, DefaultPatternStaysRightOfTheZeroOffsetWhenEditing) {
    TraceRecord& r = Cur();
    r.ViewStart = 10000;  // middle of the view 22500
    SetDefaultMarker(*ws, s, ms);
    EXPECT_EQ(r.Markers[0], 22500);

    r.ZeroOffset = 30020;
    SetDefaultMarker(*ws, s, ms);
    EXPECT_EQ(r.Markers[0], 22500) << "only while editing events";
    SetMode(model::StepEditEvents);
    SetDefaultMarker(*ws, s, ms);
    // Without room before "*", X1 and X2 on the data points from the zero
    // offset.
    EXPECT_EQ(Get(), (Six{30050, 30020, 30040, 32550, 37550, 30550}));
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore);
}

// The pattern around an event at the zero offset (30020) keeps every marker
// from there: "*" on the first grid point after it where the grid would put
// it before, X1 and X2, without room, on the data points between; with "*"
// too near for them they stay as placed, and so on entering the splice
// measurement again.
TEST_F(MarkersTest, PatternOfAnEventAtTheZeroOffsetStaysRightOfIt) {
    struct Case {
        std::int32_t zero, event;
        Six expect;
    };
    const Case cases[] = {
        {30020, 30020, {30050, 30020, 30040, 32500, 37500, 30500}},
        {29980, 29980, {30000, 29980, 29990, 32500, 37500, 30500}},
        {30045, 30045, {30050, 25050, 28800, 32550, 37550, 30550}},
    };
    TraceRecord& r = Cur();
    r.EventCount = 1;
    r.CurEvent = 1;
    for (const Case& c : cases) {
        r.ZeroOffset = c.zero;
        r.Events[0].Position[0] = c.event;
        SetMarkerAroundEvent(*ws, s, ms);
        EXPECT_EQ(Get(), c.expect) << c.zero;
        EXPECT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore) << c.zero;
        ResetMarkerSplice(*ws, s, ms);
        EXPECT_EQ(Get(), c.expect) << c.zero << ", entered again";
    }
}

// The pattern around an event at 20000 reaches X4 at 27500; a fibre end
// before that draws V, X3 and X4 in, X4 on the last grid point up to it.
TEST_F(MarkersTest, AddedEventsMarkersStayWithinTheFibre) {
    struct Case {
        const char* name;
        std::int32_t fiberEnd;
        Six expect;
        std::int16_t noRoom;
    };
    const Six pattern{20000, 15000, 18750, 22500, 27500, 20500};
    const Case cases[] = {
        {"no fibre end", kNoValue, pattern, 0},
        {"the end beyond X4", 60000, pattern, 0},
        {"the end on a grid point", 23000, {20000, 15000, 18750, 21000, 23000, 20200}, 0},
        {"the end between grid points", 23040, {20000, 15000, 18750, 21000, 23000, 20200}, 0},
        {"no room for three markers", 20100, pattern, kNoRoomAfter},
        {"the event past the end", 19000, pattern, 0},
        {"just room for three markers", 20160, {20000, 15000, 18750, 20100, 20150, 20050}, 0},
    };
    TraceRecord& r = Cur();
    r.EventCount = 1;
    r.Events[0].Position[0] = 20000;
    for (const Case& c : cases) {
        r.CurEvent = 1;
        r.FiberEndPos = c.fiberEnd;
        SetMarkerAroundEvent(*ws, s, ms);
        EXPECT_EQ(Get(), c.expect) << c.name;
        EXPECT_EQ(SidesWithoutRoom(ms, *ws), c.noRoom) << c.name;
    }
    // The two loss markers are left alone.
    r.MarkerMode = 2;
    r.FiberEndPos = 3000;
    Set({5000, 4000, kNoValue, kNoValue, kNoValue, kNoValue}, 0);
    KeepPatternInStretch(*ws, s, ms);
    EXPECT_EQ(Get(), (Six{5000, 4000, kNoValue, kNoValue, kNoValue, kNoValue}));
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), 0);
}

// The pattern around an event at 20000 (X1 15000, X4 27500) between the
// events before and after it: each side is kept between "*" and the end of
// the event before (its X3) or the start of the event after (its X2), in
// the pattern's proportions; a side with no room for its markers stays as
// placed and measures nothing until a marker moves.
TEST_F(MarkersTest, PatternStaysBetweenTheNeighbouringEvents) {
    struct Case {
        const char* name;
        Six before, after;  // the neighbours' stored sets
        std::int32_t zeroOffset;
        Six expect;
        std::int16_t noRoom;
    };
    const Six pattern{20000, 15000, 18750, 22500, 27500, 20500};
    const Six farBefore{5000, 4000, 4500, 6000, 8000, 5200};
    const Six farAfter{40000, 38000, 39000, 41000, 43000, 40200};
    const Case cases[] = {
        {"neighbours far", farBefore, farAfter, 0, pattern, 0},
        {"the event after near",
         farBefore,
         {24000, 23000, 23800, 24500, 26000, 24100},
         0,
         {20000, 15000, 18750, 21250, 23800, 20250},
         0},
        {"the event after without a set before it",
         farBefore,
         {24000, 0, 0, 0, 0, 0},
         0,
         {20000, 15000, 18750, 21300, 23950, 20250},
         0},
        {"the event before near",
         {16000, 15000, 15500, 16400, 17000, 16100},
         farAfter,
         0,
         {20000, 16400, 19100, 22500, 27500, 20500},
         0},
        {"the zero offset after X1", farBefore, farAfter, 17020, {20000, 17050, 19250, 22500, 27500, 20500}, 0},
        {"the zero offset on the event", farBefore, farAfter, 20000, pattern, kNoRoomBefore},
        {"the event after too near", farBefore, {20120, 20060, 20100, 20300, 20500, 20250}, 0, pattern, kNoRoomAfter},
        {"both too near",
         {19900, 19000, 19500, 19950, 20500, 19920},
         {20100, 20050, 20080, 20200, 20400, 20150},
         0,
         pattern,
         kNoRoomBefore | kNoRoomAfter},
    };
    TraceRecord& r = Cur();
    r.EventCount = 3;
    for (const Case& c : cases) {
        std::memcpy(r.Events[0].Position, c.before.data(), sizeof c.before);
        std::memcpy(r.Events[2].Position, c.after.data(), sizeof c.after);
        r.Events[1].Position[0] = 20000;
        r.ZeroOffset = c.zeroOffset;
        r.CurEvent = 2;
        SetMarkerAroundEvent(*ws, s, ms);
        EXPECT_EQ(Get(), c.expect) << c.name;
        EXPECT_EQ(SidesWithoutRoom(ms, *ws), c.noRoom) << c.name;
    }
    // A marker moved, the user's markers measure.
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 21000.0));
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), 0);
}

// The set drawn in above, the fibre ending at 23040 (last grid point 23000):
// a move that would take V, X3 or X4 past the end leaves them on the last
// grid points up to it, while "*" lies three grid steps or more before it.
TEST_F(MarkersTest, MovedMarkersStayWithinTheFibre) {
    struct Case {
        const char* name;
        std::int32_t fiberEnd;
        std::int16_t markerMode;
        Six start;
        int selected;
        double to;
        Six expect;
    };
    const Six in{20000, 15000, 18750, 21000, 23000, 20200};
    const Case cases[] = {
        {"X4 past the end", 23040, 1, in, 4, 30000, in},
        {"X3 pushing X4", 23040, 1, in, 3, 25000, {20000, 15000, 18750, 22950, 23000, 20200}},
        {"V pushing both", 23040, 1, in, 5, 40000, {20000, 15000, 18750, 22950, 23000, 22900}},
        {"X4 back from past the end", 23040, 1, {20000, 15000, 18750, 21000, 27000, 20200}, 4, 26000, in},
        {"the set", 23040, 1, in, 0, 21000, {21000, 16000, 19750, 22000, 23000, 21200}},
        {"the set, three grid steps left", 23040, 1, in, 0, 22850, {22850, 17850, 21600, 22950, 23000, 22900}},
        // "*" on the end itself: its reflection lies beyond.
        {"the set onto the end", 23040, 1, in, 0, 22900, {22900, 17900, 21650, 23900, 25900, 23100}},
        {"V of an event at the end",
         23040,
         1,
         {23050, 15000, 18750, 24000, 26000, 23500},
         5,
         23700,
         {23050, 15000, 18750, 24000, 26000, 23700}},
        {"no fibre end", kNoValue, 1, in, 4, 30000, {20000, 15000, 18750, 21000, 30000, 20200}},
        // A stored X4 past the end stays where it is while another marker
        // moves, and is pushed on once the moved one is held next to it.
        {"X1 with X4 past the end",
         23040,
         1,
         {20000, 15000, 18750, 21000, 27000, 20200},
         1,
         15050,
         {20000, 15050, 18750, 21000, 27000, 20200}},
        {"X4 held before X3 past the end",
         23040,
         1,
         {20000, 15000, 18750, 25000, 27000, 20200},
         4,
         26000,
         {20000, 15000, 18750, 22950, 23000, 20200}},
        {"loss mode",
         23040,
         2,
         {20000, 15000, kNoValue, kNoValue, kNoValue, kNoValue},
         0,
         30000,
         {30000, 15000, kNoValue, kNoValue, kNoValue, kNoValue}},
    };
    for (const Case& c : cases) {
        Cur().FiberEndPos = c.fiberEnd;
        Cur().MarkerMode = c.markerMode;
        Set(c.start, c.selected);
        ms.MarkerOffsetFlag = 0;
        MoveMarker(*ws, s, ms, c.to);
        EXPECT_EQ(Get(), c.expect) << c.name;
    }

    // The set regains its spacing on the way back.
    Cur().FiberEndPos = 23040;
    Cur().MarkerMode = 1;
    Set(in, 0);
    ms.MarkerOffsetFlag = 0;
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 22000.0));
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 20000.0));
    EXPECT_EQ(Get(), in);
}

// The fixture's trace with levels: the front panel's reflection at its start,
// whose fall ends where the backscatter begins at 1740 (first grid point
// 1750), then a fibre without an end.
class MarkersBehindTheFrontPanelTest : public MarkersTest {
protected:
    void SetUp() override {
        MarkersTest::SetUp();
        BuildTrace(100);
        TraceRecord& r = Cur();
        r.MarkerMode = 1;
        r.HScale = 2500;
        r.FiberEndPos = kNoValue;
        ASSERT_EQ(analysis::BackscatterStart(r, ws->Cur().Data16.data()), 1740);
    }

    // The trace with a pulse of `pulseNs`.
    void BuildTrace(std::int32_t pulseNs) {
        testsupport::SynthSpec spec;
        spec.pointStep = 10;
        spec.pointCount = 10001;
        spec.pulseNs = pulseNs;
        spec.pulseShaped = true;
        spec.fiberEndKm = 0.0;
        spec.events = {{0.0, 0.0, -20.0}};
        testsupport::BuildSyntheticTrace(spec, ws->Cur());
    }
};

// The pattern around an event at p reaches X1 at p - 5000; where that lies
// before the backscatter begins, X1 and X2 are drawn forward, X1 on the
// first grid point from there and X2 a quarter of the way back from "*".
// An event with no room for them keeps the pattern and measures nothing
// before it.
TEST_F(MarkersBehindTheFrontPanelTest, PlacedMarkersStayOnTheFibre) {
    struct Case {
        const char* name;
        std::int32_t event;
        std::int32_t fiberEnd;
        Six expect;
        std::int16_t noRoom;
    };
    const Case cases[] = {
        {"X1 before the start", 4000, kNoValue, {4000, 1750, 3450, 6500, 11500, 4500}, 0},
        {"X1 on the fibre", 8000, kNoValue, {8000, 3000, 6750, 10500, 15500, 8500}, 0},
        {"just room for two markers", 1850, kNoValue, {1850, 1750, 1800, 4350, 9350, 2350}, 0},
        {"no room for two markers", 1800, kNoValue, {1800, 0, 550, 4300, 9300, 2300}, kNoRoomBefore},
        {"the event within the front panel's fall", 1000, kNoValue, {1000, 0, 50, 3500, 8500, 1500}, kNoRoomBefore},
        {"both ends of the fibre near", 4000, 6040, {4000, 1750, 3450, 4650, 6000, 4150}, 0},
    };
    TraceRecord& r = Cur();
    r.EventCount = 1;
    for (const Case& c : cases) {
        r.CurEvent = 1;
        r.Events[0].Position[0] = c.event;
        r.FiberEndPos = c.fiberEnd;
        SetMarkerAroundEvent(*ws, s, ms);
        EXPECT_EQ(Get(), c.expect) << c.name;
        EXPECT_EQ(SidesWithoutRoom(ms, *ws), c.noRoom) << c.name;
    }

    // Without trace points, and for the two loss markers, nothing moves.
    r.FiberEndPos = kNoValue;
    r.Events[0].Position[0] = 4000;
    r.HasWaveData = 0;
    SetMarkerAroundEvent(*ws, s, ms);
    EXPECT_EQ(Get(), (Six{4000, 0, 2750, 6500, 11500, 4500}));
    r.HasWaveData = 1;
    r.MarkerMode = 2;
    Set({4000, 0, kNoValue, kNoValue, kNoValue, kNoValue}, 0);
    KeepPatternInStretch(*ws, s, ms);
    EXPECT_EQ(Get(), (Six{4000, 0, kNoValue, kNoValue, kNoValue, kNoValue}));
}

// The set placed above: a move that would take X1 or X2 before where the
// backscatter begins leaves them on the first grid points from there, while
// "*" lies two grid steps or more after it.
TEST_F(MarkersBehindTheFrontPanelTest, MovedMarkersStayOnTheFibre) {
    struct Case {
        const char* name;
        std::int16_t hasPoints;
        int selected;
        double to;
        Six expect;
    };
    const Six in{4000, 1750, 3450, 6500, 11500, 4500};
    const Case cases[] = {
        {"X1 onto the trace's start", 1, 1, 0, in},
        {"X2 pushing X1", 1, 2, 100, {4000, 1750, 1800, 6500, 11500, 4500}},
        {"the set", 1, 0, 3000, {3000, 1750, 2450, 5500, 10500, 3500}},
        {"the set, two grid steps right of the start", 1, 0, 1850, {1850, 1750, 1800, 4350, 9350, 2350}},
        {"the set onto the start", 1, 0, 1800, {1800, 0, 1250, 4300, 9300, 2300}},
        {"no trace points", 0, 1, 0, {4000, 0, 3450, 6500, 11500, 4500}},
    };
    // Each move alone, and one after another keeping what they find on the
    // trace (as a drag does).
    TraceFacts facts;
    for (TraceFacts* kept : {static_cast<TraceFacts*>(nullptr), &facts}) {
        for (const Case& c : cases) {
            Cur().HasWaveData = c.hasPoints;
            Set(in, c.selected);
            ms.MarkerOffsetFlag = 0;
            MoveMarker(*ws, s, ms, c.to, kept);
            EXPECT_EQ(Get(), c.expect) << c.name << (kept ? " (kept)" : "");
        }
    }

    // The set regains its spacing on the way back.
    Cur().HasWaveData = 1;
    Set(in, 0);
    ms.MarkerOffsetFlag = 0;
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 2000.0));
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 4000.0));
    EXPECT_EQ(Get(), in);

    // A stored X1 before the start stays where it is while X3 moves.
    Set({4000, 0, 3450, 6500, 11500, 4500}, 3);
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 6550.0));
    EXPECT_EQ(Get(), (Six{4000, 0, 3450, 6550, 11500, 4500}));
}

// What a drag keeps of the trace starts over where the trace is another
// (other sampling or pulse, no points, or other levels under the same
// record, as another fibre of a set brings) and when its owner empties it.
TEST_F(MarkersBehindTheFrontPanelTest, KeptTraceFactsFollowTheTrace) {
    TraceFacts facts;
    auto fresh = [&] { return analysis::BackscatterStart(Cur(), ws->Cur().Data16.data()); };
    ASSERT_EQ(facts.BackscatterStart(*ws), 1740);

    BuildTrace(1000);
    ASSERT_NE(fresh(), 1740);
    EXPECT_EQ(facts.BackscatterStart(*ws), fresh()) << "another pulse width";

    Cur().HasWaveData = 0;
    EXPECT_EQ(facts.BackscatterStart(*ws), kNoValue) << "no points";
    Cur().HasWaveData = 1;
    const std::int32_t before = fresh();
    ASSERT_EQ(facts.BackscatterStart(*ws), before);

    // The same record over other levels: another fibre.
    BuildTrace(100);
    Cur().PulseWidth = 1000;
    ASSERT_NE(fresh(), before);
    EXPECT_EQ(facts.BackscatterStart(*ws), fresh());
    Cur().PulseWidth = 100;
    ASSERT_EQ(facts.BackscatterStart(*ws), 1740);
    facts.Clear();
    EXPECT_EQ(facts.BackscatterStart(*ws), fresh());
}

// What a drag keeps of the trace follows the current trace's row rewritten
// under the same record, through every way the program writes rows: in
// place, a slot assigned or copied into it from a tab, a cleared row and a
// file read into it; and follows it back.
TEST_F(MarkersBehindTheFrontPanelTest, KeptTraceFactsFollowEveryWriteOfTheRow) {
    model::RegisterDisplaySlots(*ws);
    const auto a = std::make_unique<model::TraceSlot>(ws->Cur());
    // The same record, the front panel's fall held 2000 positions longer.
    auto writeLonger = [](model::TraceSlot& t) {
        std::fill(t.Data16.begin() + 150, t.Data16.begin() + 350, t.Data16[150]);
        model::RowWritten(t.Data16.data() + 150, 200);
    };
    const auto b = std::make_unique<model::TraceSlot>(*a);
    writeLonger(*b);
    const std::int32_t startB = analysis::BackscatterStart(b->Rec, b->Data16.data());
    ASSERT_NE(startB, 1740);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ws->Wave(1) = *b;
    std::memset(ws->WaveRec(1).FileDir, 0, sizeof ws->WaveRec(1).FileDir);
    model::StrToByte(dir.path() + '/', ws->WaveRec(1).FileDir);
    model::SetFileName(ws->WaveRec(1), QStringLiteral("b.dat"));
    ASSERT_EQ(tracefile::DataFileWrite(ws->WaveRec(1), tracefile::kKindDat), 0);

    const std::pair<const char*, std::function<std::int32_t()>> writes[] = {
        {"in place", [&] { return writeLonger(ws->Cur()), startB; }},
        {"assigned", [&] { return ws->Cur() = *b, startB; }},
        {"copied from a tab",
         [&] {
             ws->Wave(0) = *b;
             model::LoadCurrentTrace(*ws, 0);
             return startB;
         }},
        {"cleared",
         [&] {
             model::StoreRow(ws->Cur().Data16.data(), nullptr, ws->Cur().Data16.size());
             return analysis::BackscatterStart(Cur(), ws->Cur().Data16.data());
         }},
        {"read from a file",
         [&] {
             std::memcpy(Cur().FileDir, ws->WaveRec(1).FileDir, sizeof Cur().FileDir);
             model::SetFileName(Cur(), QStringLiteral("b.dat"));
             EXPECT_EQ(tracefile::DataFileRead(Cur()), 0);
             return startB;
         }},
    };
    TraceFacts facts;
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        ws->Cur() = *a;
        ASSERT_EQ(facts.BackscatterStart(*ws), 1740);
        const std::int32_t expect = write();
        ASSERT_EQ(Cur().PointCount, a->Rec.PointCount);
        ASSERT_EQ(Cur().PulseWidth, a->Rec.PulseWidth);
        EXPECT_EQ(facts.BackscatterStart(*ws), expect);
    }
    ws->Cur() = *a;
    EXPECT_EQ(facts.BackscatterStart(*ws), 1740) << "back";
}

// A pattern placed without room measures nothing on its trace while its
// markers stay there, whatever was placed on other traces in between and
// wherever its record was copied and back (a tab, a fibre, a picture of
// another slot); another trace at the same markers measures. The fibres
// of a set share their markers and the mark with them.
TEST_F(MarkersBehindTheFrontPanelTest, NoRoomStaysWithItsTrace) {
    TraceRecord& r = Cur();
    r.EventCount = 1;
    r.CurEvent = 1;
    auto place = [&](std::int32_t event) {
        r.Events[0].Position[0] = event;
        SetMarkerAroundEvent(*ws, s, ms);
    };
    place(1800);  // no room for X1 and X2
    ASSERT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore);
    ws->Wave(0) = ws->Cur();
    // A copy of the trace in another tab, its pattern with room.
    place(8000);
    ASSERT_EQ(SidesWithoutRoom(ms, *ws), 0);
    ws->Wave(1) = ws->Cur();
    ws->Cur() = ws->Wave(0);
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore) << "back on its tab";
    ws->Cur() = ws->Wave(1);
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), 0) << "the other tab";

    // Other levels at the same markers: another trace.
    ws->Cur() = ws->Wave(0);
    ws->Cur().Data16[5000] += 100;
    model::RowWritten(&ws->Cur().Data16[5000], 1);
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), 0) << "another trace";
    // Many patterns later the oldest mark goes first.
    ws->Cur() = ws->Wave(0);
    for (std::size_t i = 0; i + 1 < kNoRoomMarks; ++i) place(1000 - static_cast<std::int32_t>(i) * 50);
    ws->Cur() = ws->Wave(0);
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore) << "still kept";
    place(200);
    ws->Cur() = ws->Wave(0);
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), 0) << "the oldest mark gone";

    // A set of two fibres: the pattern on the first, the second made
    // current with the same markers.
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    ws->ResizeFiberSet(2);
    ws->FiberNum = 2;
    ws->Fiber(0) = ws->Cur();
    ws->Fiber(1) = ws->Cur();
    ws->Fiber(1).Data16[5000] += 100;
    place(1800);
    ASSERT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore);
    const Six placed = Get();
    ws->Cur() = ws->Fiber(1);
    Set(placed, 0);
    EXPECT_EQ(SidesWithoutRoom(ms, *ws), kNoRoomBefore) << "the set's other fibre";
}

TEST_F(MarkersTest, FromEventCopiesTheStoredSetOnlyForAnExistingEvent) {
    TraceRecord& r = Cur();
    r.EventCount = 2;
    const Six stored{7000, 6000, 6500, 8000, 9000, 7500};
    std::memcpy(r.Events[1].Position, stored.data(), sizeof stored);
    Set({1, 2, 3, 4, 5, 6}, 4);
    ms.MarkerOffsetFlag = 1;

    r.CurEvent = 3;  // beyond the table
    SetMarkerFromEvent(*ws, ms);
    EXPECT_EQ(Get(), (Six{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ms.MarkerOffsetFlag, 1);

    r.CurEvent = 2;
    SetMarkerFromEvent(*ws, ms);
    EXPECT_EQ(Get(), stored);
    EXPECT_EQ(r.CurMarker, 0);
    EXPECT_EQ(ms.MarkerOffsetFlag, 0);
}

TEST_F(MarkersTest, WholeSetStopsAtTheEndAndRegainsItsSpacing) {
    const Six start{50000, 49000, 49500, 51000, 52000, 50500};
    Set(start, 0);
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 99990.0));
    EXPECT_EQ(ms.MarkerOffsetFlag, 1);
    // "*" stops three grid steps before the end, the markers right of it at
    // most two, one and zero steps before it.
    EXPECT_EQ(Get(), (Six{99850, 98850, 99350, 99950, 100000, 99900}));

    EXPECT_FALSE(MoveMarker(*ws, s, ms, 100000.0)) << "already against the end";
    EXPECT_FALSE(MoveMarker(*ws, s, ms, 99850.0)) << "to the place it has";

    ASSERT_TRUE(MoveMarker(*ws, s, ms, 50000.0));
    EXPECT_EQ(Get(), start);

    // Against the start, then back.
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 0.0));
    EXPECT_EQ(Get(), (Six{100, 0, 50, 1100, 2100, 600}));
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 50000.0));
    EXPECT_EQ(Get(), start);
}

TEST_F(MarkersTest, SingleMoveReportsAChangeOnlyWhenAMarkerMoved) {
    // X3 pressed against the end (one grid step left for X4): the grids
    // differ, so the move is clamped back to where X3 already stands.
    const Six atEnd{90000, 80000, 85000, 99950, 100000, 95000};
    Set(atEnd, 3);
    ms.MarkerOffsetFlag = 1;
    EXPECT_FALSE(MoveMarker(*ws, s, ms, 99999.0));
    EXPECT_EQ(Get(), atEnd);
    EXPECT_EQ(ms.MarkerOffsetFlag, 0) << "a single-marker move forgets the set's offsets";

    // X2 pressed against the start likewise.
    const Six atStart{200, 0, 50, 400, 500, 300};
    Set(atStart, 2);
    EXPECT_FALSE(MoveMarker(*ws, s, ms, 0.0));
    EXPECT_EQ(Get(), atStart);

    // A real move pushes the neighbours it reaches.
    Set(atStart, 2);
    EXPECT_TRUE(MoveMarker(*ws, s, ms, 260.0));
    EXPECT_EQ(Get(), (Six{300, 0, 250, 400, 500, 350}));
    EXPECT_FALSE(MoveMarker(*ws, s, ms, 250.0)) << "to the place it has";
}

TEST_F(MarkersTest, MovesOutsideTheDataChangeNothing) {
    const Six m{50000, 49000, 49500, 51000, 52000, 50500};
    for (int selected : {0, 3}) {
        Set(m, selected);
        EXPECT_FALSE(MoveMarker(*ws, s, ms, -1.0));
        EXPECT_FALSE(MoveMarker(*ws, s, ms, 100001.0));
        EXPECT_EQ(Get(), m);
    }
    // The fibre-end view moves "*" alone, without a range check.
    ws->SelState.DispMode[1] = 1;
    Set(m, 3);
    EXPECT_TRUE(MoveMarker(*ws, s, ms, 120000.0));
    EXPECT_EQ(Get(), (Six{120000, 49000, 49500, 51000, 52000, 50500}));
    EXPECT_FALSE(MoveMarker(*ws, s, ms, 120010.0));
}

TEST_F(MarkersTest, EditingKeepsTheSetRightOfTheZeroOffset) {
    SetMode(model::StepEditEvents);
    Cur().ZeroOffset = 40000;
    Set({50000, 49000, 49500, 51000, 52000, 50500}, 4);  // X4
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 30000.0));
    EXPECT_EQ(Get(), (Six{40050, 39950, 40000, 40150, 40200, 40100}));

    Set({50000, 49000, 49500, 51000, 52000, 50500}, 0);  // the whole set
    ASSERT_TRUE(MoveMarker(*ws, s, ms, 30000.0));
    EXPECT_EQ(Cur().Markers[0], 40050);
}

TEST_F(MarkersTest, RangeCheckLooksAtUsedMarkersOnly) {
    TraceRecord& r = Cur();
    r.SmpStart = 1000;
    r.SmpEnd = 90000;
    EventOrderState ev;
    struct Case {
        std::int16_t markerMode;
        Six m;
        std::int16_t expect;
    };
    const Case cases[] = {
        {1, {5000, 1000, 2000, 6000, 90000, 5500}, 0},
        {1, {5000, 1000, 2000, 6000, 90001, 5500}, 1},
        {1, {5000, 999, 2000, 6000, 7000, 5500}, 1},
        {2, {5000, 1000, kNoValue, kNoValue, kNoValue, kNoValue}, 0},
        {2, {90001, 1000, kNoValue, kNoValue, kNoValue, kNoValue}, 1},
    };
    for (const Case& c : cases) {
        r.MarkerMode = c.markerMode;
        Set(c.m, 0);
        ev.MarkerOutFlag[0] = 7;
        CheckMarkerRange(*ws, ev);
        EXPECT_EQ(ev.MarkerOutFlag[0], c.expect) << c.m[0] << " " << c.m[1] << " " << c.m[4];
    }
}

TEST_F(MarkersTest, ResetsForTheTwoMeasurements) {
    Set({50000, 49000, 49500, 51000, 52000, 50500}, 4);
    ms.MarkerOffsetFlag = 1;
    Cur().MarkerMode = 2;
    ResetMarkerLoss(*ws, s, ms);
    EXPECT_EQ(Cur().CurMarker, 0);
    EXPECT_EQ(ms.MarkerOffsetFlag, 0);
    EXPECT_EQ(Get(), (Six{50000, 49000, kNoValue, kNoValue, kNoValue, kNoValue}));
}

// The pixel of a position in a 501 x 201 picture: a flat trace at 20 dB on
// a view of positions 10000..35000 and levels 5..25 dB.
class WavePointTest : public MarkersTest {
protected:
    WaveGeometry g;  // 501 x 201, bar 501

    void SetUp() override {
        MarkersTest::SetUp();
        ws->Cur().Data16.fill(20000);
        Cur().ViewStart = 10000;
        s.DispLeft = 10000;
        s.DispRight = 35000;
        s.DistFullScale = 250000;
        s.DotDist = 50;
        s.DispBottom = 5000;
        s.DispTop = 25000;
        s.LevelSnap = 100;
    }
};

TEST_F(WavePointTest, EdgesOfTheView) {
    std::int32_t x = -1, y = -1;
    EXPECT_EQ(PosToWavePoint(*ws, s, g, 10000, x, y), WavePointInside);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 50);  // 5 dB below the top at 0.1 dB a point

    EXPECT_EQ(PosToWavePoint(*ws, s, g, 35000, x, y), WavePointInside);
    EXPECT_EQ(x, 500);

    // Outside: a place on the position bar, y untouched.
    y = -7;
    EXPECT_EQ(PosToWavePoint(*ws, s, g, 35001, x, y), WavePointRight);
    EXPECT_EQ(x, 70);  // 35001 / (250000 / 501 - 1)
    EXPECT_EQ(y, -7);
    EXPECT_EQ(PosToWavePoint(*ws, s, g, 9999, x, y), WavePointLeft);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(PosToWavePoint(*ws, s, g, 300000, x, y), WavePointRight);
    EXPECT_EQ(x, 500) << "kept on the bar";
}

TEST_F(WavePointTest, LevelsAreClippedToThePicture) {
    std::int32_t x = 0, y = 0;
    ws->Cur().Data16[1500] = 25001;  // position 15000, above the top
    ws->Cur().Data16[1600] = 4999;   // position 16000, below the bottom
    ws->Cur().Data16[1700] = 25000;  // at the top
    EXPECT_EQ(PosToWavePoint(*ws, s, g, 15000, x, y), WavePointInside);
    EXPECT_EQ(y, 0);
    PosToWavePoint(*ws, s, g, 16000, x, y);
    EXPECT_EQ(y, 201);
    PosToWavePoint(*ws, s, g, 17000, x, y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 140);

    // The overlay offset of the state in effect lifts the window.
    ws->MeasState[0].VOffset = 10000;
    PosToWavePoint(*ws, s, g, 12000, x, y);
    EXPECT_EQ(y, 150);

    // A larger picture scales both ways.
    const WaveGeometry big{1002, 402, 1002};
    ws->MeasState[0].VOffset = 0;
    PosToWavePoint(*ws, s, big, 12000, x, y);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 100);

    // Inside the view but beyond the data: the bottom edge.
    Cur().EndPos = 20000;
    PosToWavePoint(*ws, s, g, 30000, x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 201);
}

// Another slot's trace in the current trace's view: two sampling segments,
// 10 then 20 positions a point, 2000 points up to position 30000.
TEST_F(WavePointTest, PositionOnAnotherSlot) {
    TraceRecord& r = ws->WaveRec(1);
    r.StartPos = 0;
    r.EndPos = 30000;
    r.PointCount = 2000;
    r.Sampling.SegmentCount = 2;
    r.Sampling.Segments[0] = {10.0, 0, 1000, 0, 10000};
    r.Sampling.Segments[1] = {20.0, 1000, 2000, 10000, 30000};
    auto& data = ws->Wave(1).Data16;
    data.fill(20000);
    data[1250] = 18000;  // position 15000
    data[1999] = 15000;  // the last point
    data[2000] = 25000;  // one past it: never read
    ws->SelState.CurWave[0] = 0;

    struct Case {
        const char* what;
        std::int32_t p;
        std::int32_t curOffset, slotOffset;
        std::int16_t stateNo;
        std::int16_t result;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {"left of the view", 9999, 0, 0, 0, WavePointLeft, -1, -1},
        {"right of the view", 35001, 0, 0, 0, WavePointRight, -1, -1},
        {"beyond the recorded range", 32000, 0, 0, 0, WavePointInside, 440, 201},
        {"second segment", 15000, 0, 0, 0, WavePointInside, 100, 70},
        {"end of the last segment: the last point", 30000, 0, 0, 0, WavePointInside, 400, 100},
        // L = 18000 + 2000 - 500 under V = 2000, then V = 500.
        {"offsets, the current slot's state", 15000, 2000, 500, 0, WavePointInside, 100, 75},
        {"offsets, the slot's own state", 15000, 2000, 500, 1, WavePointInside, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws->MeasState[0].VOffset = c.curOffset;
        ws->MeasState[1].VOffset = c.slotOffset;
        ws->SelState.MeasStateNo = c.stateNo;
        std::int32_t x = -1, y = -1;
        EXPECT_EQ(PosToWavePointOf(*ws, s, g, c.p, x, y, 1), c.result);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    // A slot without points lies on the bottom edge.
    ws->SelState.MeasStateNo = 0;
    r.PointCount = 0;
    std::int32_t x = -1, y = -1;
    EXPECT_EQ(PosToWavePointOf(*ws, s, g, 15000, x, y, 1), WavePointInside);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 201);
}

}  // namespace
