#include "view/core/view_scale.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/workspace.h"

namespace {

using model::TraceRecord;
using model::Workspace;
using namespace view;

class ViewScaleTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    ViewScales vs;
    EventOrderState ev;
    ScaleStateBlock& s = vs.ScaleState;

    TraceRecord& Cur() { return ws->CurWaveRec(); }

    // A current trace of acqRange positions with data from start to end.
    void SetTrace(std::int32_t acqRange, std::int32_t start, std::int32_t end, std::int32_t step) {
        TraceRecord& r = Cur();
        r.AcqRange = acqRange;
        r.StartPos = start;
        r.EndPos = end;
        r.PointStep = step;
        r.HScale = 0;
        r.VScale = 10000;
    }

    void SetMode(std::int16_t measMode) {
        ws->SelState.MeasStateNo = ws->SelState.CurWave[0];
        ws->CurMeasState().Mode = measMode;
    }

    // Every view invariant of the scale model.
    void ExpectConsistent() {
        const TraceRecord& r = Cur();
        EXPECT_EQ(r.HScale, s.DistScaleTbl[static_cast<std::size_t>(s.DistScaleNo)]);
        EXPECT_EQ(s.DistWidth, 10 * r.HScale);
        EXPECT_EQ(s.DispLeft, r.ViewStart);
        EXPECT_EQ(s.DispRight, r.ViewStart + s.DistWidth);
        EXPECT_EQ(r.VScale, s.LevelScaleTbl[static_cast<std::size_t>(s.LevelScaleNo)]);
        EXPECT_EQ(s.LevelHeight, 4 * r.VScale);
        EXPECT_EQ(s.DispBottom, r.VOffset);
        EXPECT_EQ(s.DispTop, r.VOffset + s.LevelHeight);
    }

    std::vector<std::int32_t> Table() const {
        return {s.DistScaleTbl.begin(), s.DistScaleTbl.begin() + s.DistScaleMax + 1};
    }
};

TEST_F(ViewScaleTest, StepTablesByRangeAndMode) {
    const std::vector<std::int32_t> all = {8000000, 4000000, 2500000, 2000000, 1000000, 500000, 250000, 100000, 50000,
                                           25000,   10000,   5000,    2500,    1000,    500,    250,    100};
    auto tail = [&](int n) { return std::vector<std::int32_t>(all.end() - n, all.end()); };
    struct Case {
        const char* name;
        std::int16_t dispMode, tab, device;
        std::int32_t cur, other;  // other: trace B (slot 1), or slot 1 in multi-fibre mode
        std::vector<std::int32_t> expect;
    };
    const std::vector<Case> cases = {
        {"100000", 0, 0, 0, 100000, 0, tail(7)},
        {"100001", 0, 0, 0, 100001, 0, tail(8)},
        {"40000000", 0, 0, 0, 40000000, 0, tail(16)},
        {"40000001", 0, 0, 0, 40000001, 0, all},
        {"100000000", 0, 0, 0, 100000000, 0, all},
        {"both ends A+B, device 4", 1, 2, 4, 1000000, 2000000, {200000, 80000, 40000, 20000, 10000, 5000, 2000}},
        {"both ends A, device 4", 1, 0, 4, 1000000, 2000000, {100000, 40000, 20000, 10000, 5000, 2500, 1000}},
        {"both ends A+B, device 5", 1, 2, 5, 1000000, 2000000, tail(11)},
        {"multi-fibre: slot 1 holds the set's range", 2, 0, 0, 100000, 5000000, tail(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws->SelState.DispMode[0] = c.dispMode;
        ws->SelState.CurWave[1] = c.tab;
        ws->SelState.WaveNoA = 0;
        ws->SelState.WaveNoB = 1;
        Cur().AcqRange = c.cur;
        Cur().DeviceCode = c.device;
        ws->WaveRec(1).AcqRange = c.other;
        MakeScaleTable(*ws, vs);
        EXPECT_EQ(Table(), c.expect);
        EXPECT_EQ(vs.DistScaleCount, s.DistScaleMax);
        EXPECT_EQ(s.DistScaleMin, 0);
        EXPECT_EQ(s.LevelScaleTbl, (std::array<std::int32_t, 7>{15000, 10000, 5000, 2500, 1000, 500, 250}));
        EXPECT_EQ(s.LevelFullScale, 65000);
    }
}

TEST_F(ViewScaleTest, DistanceRangeIsTheFirstThatCovers) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {1, 100000}, {100000, 100000}, {250000, 250000}, {250001, 500000}, {80000001, 80000000}};
    for (auto [range, expect] : cases) {
        Cur().AcqRange = range;
        EXPECT_EQ(SelectDistanceRange(*ws), expect) << range;
    }
}

// Range 500000: steps 50000, 25000, 10000, 5000, 2500, 1000, 500, 250, 100.
TEST_F(ViewScaleTest, FitScaleSnapsToTheNearestStep) {
    struct Case {
        std::int32_t hscale;
        std::int16_t fileKind, measMode;
        std::int32_t expect;
    };
    const Case cases[] = {
        {30000, 0, 0, 25000},
        {37500, 0, 0, 25000},  // a tie goes to the finer step
        {45000, 0, 0, 50000},
        {60000, 0, 0, 50000},
        {50, 0, 0, 100},
        {10000, 0, 0, 10000},
        {7000, 0, 0, 5000},
        {8000, 0, 0, 10000},
        {100, 7, 0, 50000},  // file kind 7: always the
                             // coarsest
        {100, 7, 2, 100},
        {100, 7, 3, 100},  // ... except in Auto Zoom and Editing Events
    };
    for (const Case& c : cases) {
        SetTrace(500000, 0, 400000, 10);
        Cur().FileKind = c.fileKind;
        SetMode(c.measMode);
        Cur().HScale = c.hscale;
        InitScale(*ws, vs);
        EXPECT_EQ(Cur().HScale, c.expect) << c.hscale << " kind " << c.fileKind;
        ExpectConsistent();
    }

    const std::pair<std::int32_t, std::int32_t> vcases[] = {{3000, 5000},   {250, 250},     {100, 250},
                                                            {15000, 15000}, {10000, 10000}, {2501, 5000}};
    for (auto [vscale, expect] : vcases) {
        Cur().VScale = vscale;
        FitScale(*ws, vs);
        EXPECT_EQ(Cur().VScale, expect) << vscale;
        ExpectConsistent();
    }
}

// A stored view that reached the end of the trace's data (a file without a
// view of its own stores ten divisions over its data) keeps the end in view
// where the nearest step is finer; a view that stopped short of the end
// takes the nearest step as before.
TEST_F(ViewScaleTest, FitScaleKeepsTheEndOfTheDataThatTheStoredViewReached) {
    struct Case {
        const char* name;
        std::int32_t viewStart, hscale, end;
        std::int32_t expect;
    };
    const Case cases[] = {
        {"ten divisions over the data, nearest step finer", 0, 27000, 270000, 50000},
        {"the nearest step already holds the end", 0, 45000, 450000, 50000},
        {"from a later start", 100000, 30000, 380000, 50000},
        {"a view short of the end keeps the nearest step", 0, 27000, 400000, 25000},
        {"a fine view reaching the end steps up one", 0, 1300, 12500, 2500},
        {"no step holds the end: the coarsest", 0, 60000, 600000, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTrace(500000, 0, c.end, 10);
        Cur().ViewStart = c.viewStart;
        Cur().HScale = c.hscale;
        InitScale(*ws, vs);
        EXPECT_EQ(Cur().HScale, c.expect);
        ExpectConsistent();
    }
}

TEST_F(ViewScaleTest, FitScaleReportsAVScaleCoarserThanEveryStep) {
    struct CountedErrors : ScaleErrorReport {
        void ScaleError() override { ++Count; }
        int Count = 0;
    } errors;
    vs.ScaleErrors = &errors;
    SetTrace(500000, 0, 400000, 10);
    Cur().VScale = 5000;
    Cur().VOffset = 3000;
    InitScale(*ws, vs);
    const ScaleStateBlock before = s;

    Cur().VScale = 20000;
    FitScale(*ws, vs);
    EXPECT_EQ(errors.Count, 1);
    EXPECT_EQ(s.LevelScaleNo, before.LevelScaleNo);
    EXPECT_EQ(s.LevelHeight, before.LevelHeight);
    EXPECT_EQ(s.DispTop, before.DispTop);
}

TEST_F(ViewScaleTest, HorizontalValuesFollowTheStep) {
    SetTrace(500000, 0, 400000, 300);
    Cur().HScale = 10000;
    Cur().ViewStart = 480000;  // beyond the last start of a 100000-wide view
    InitScale(*ws, vs);
    EXPECT_EQ(s.DistFullScale, 500000);
    EXPECT_EQ(s.MaxDistStart, 400000);
    EXPECT_EQ(Cur().ViewStart, 400000);
    EXPECT_DOUBLE_EQ(s.DotDist, 200.0);
    EXPECT_DOUBLE_EQ(s.SnapDist, 300.0);  // the sampling interval is coarser
    Cur().HScale = 50000;
    FitScale(*ws, vs);
    EXPECT_DOUBLE_EQ(s.SnapDist, 1000.0);
    EXPECT_EQ(s.MaxDistStart, 0);
    ExpectConsistent();

    // Both-ends combined tabs snap to the coarser interval of A and B.
    ws->SelState.DispMode[0] = 1;
    ws->SelState.CurWave[1] = 4;
    ws->SelState.WaveNoA = 2;
    ws->SelState.WaveNoB = 3;
    ws->WaveRec(2).PointStep = 100;
    ws->WaveRec(3).PointStep = 4000;
    SetHScale(*ws, vs);
    EXPECT_DOUBLE_EQ(s.SnapDist, 4000.0);
}

TEST_F(ViewScaleTest, FullViewByMode) {
    // Normal mode: the loaded traces span 0..200000; 200000 x 500/501 needs
    // ten divisions of 25000.
    SetTrace(500000, 1000, 150000, 10);
    SetMode(0);
    ws->MeasState[3].Loaded = -1;
    ws->WaveRec(3).StartPos = 0;
    ws->WaveRec(3).EndPos = 200000;
    ws->WaveRec(5).EndPos = 9000000;  // not loaded: ignored
    FullView(*ws, vs);
    EXPECT_EQ(Cur().ViewStart, 0);
    EXPECT_EQ(Cur().HScale, 25000);
    EXPECT_EQ(Cur().VScale, 10000);
    EXPECT_EQ(Cur().VOffset, 14000);
    ExpectConsistent();

    Cur().VStartMode = -1;
    FullView(*ws, vs);
    EXPECT_EQ(Cur().VOffset, 0);

    // Both ends "A + B": the width without the 500/501 factor. 250200 / 10
    // is above 25000, so the step is 50000.
    ws->SelState.DispMode[0] = 1;
    ws->SelState.CurWave[1] = 2;
    ws->SelState.WaveNoB = 1;
    Cur().DeviceCode = 5;
    Cur().AcqRange = 1000000;  // steps 100000, 50000, 25000, ...
    Cur().StartPos = 2000;
    Cur().EndPos = 252200;
    ws->WaveRec(1).StartPos = 5000;
    ws->WaveRec(1).EndPos = 100000;
    FullView(*ws, vs);
    EXPECT_EQ(Cur().ViewStart, 2000);
    EXPECT_EQ(Cur().HScale, 50000);

    // Tabs A, B and "Both": the coarsest step from 0.
    ws->SelState.CurWave[1] = 0;
    FullView(*ws, vs);
    EXPECT_EQ(Cur().ViewStart, 0);
    EXPECT_EQ(Cur().HScale, 100000);
    EXPECT_EQ(s.DistScaleNo, 0);

    // Multi-fibre mode keeps the table and uses EndPos - StartPos.
    ws->SelState.DispMode[0] = 2;
    Cur().StartPos = 0;
    Cur().EndPos = 24000;
    ws->WaveRec(1).AcqRange = 50000000;  // would give another table if rebuilt
    FullView(*ws, vs);
    EXPECT_EQ(Cur().HScale, 2500);
    EXPECT_EQ(s.DistScaleTbl[0], 100000);
    ExpectConsistent();
}

// A picture drawn from another trace (a report graph) works on a copy of the
// window's scales and leaves the window's view as it was: after one from a
// shorter trace, the window's Full View still searches the whole of its own
// table.
TEST_F(ViewScaleTest, KeeperLeavesTheWindowsViewAsItWas) {
    SetTrace(40000000, 0, 24000, 10);
    MakeScaleTable(*ws, vs);  // 4000000 .. 100, the window's own
    const model::TraceRecord before = Cur();
    {
        ViewStateKeeper keep(*ws);
        ViewScales graph = vs;
        Cur().AcqRange = 100000;
        MakeScaleTable(*ws, graph);  // 10000 .. 100
        FullView(*ws, graph);
    }
    EXPECT_EQ(Cur().AcqRange, before.AcqRange);
    EXPECT_EQ(Cur().HScale, before.HScale);
    EXPECT_EQ(Cur().ViewStart, before.ViewStart);
    ws->SelState.DispMode[0] = 2;  // multi-fibre: Full View keeps the table
    FullView(*ws, vs);
    EXPECT_EQ(s.DistScaleMax, 15);
    EXPECT_EQ(Cur().HScale, 2500);  // 2400 a division
    ExpectConsistent();
}

// Range 1000000: steps 100000, 50000, 25000, 10000, ...; full scale 1000000.
TEST_F(ViewScaleTest, HZoomAboutTheModeCentre) {
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int32_t ref;  // marker, event, mix row or zero offset
        std::int16_t fromNo;
        int step;
        std::int32_t expectStep, expectStart;
    };
    const Case cases[] = {
        {"marker in the middle", 1, 500000, 1, +1, 25000, 375000},
        {"marker near 0", 1, 100000, 1, +1, 25000, 0},
        {"marker near the end", 3, 990000, 1, +1, 25000, 750000},
        {"zoom out", 1, 500000, 2, -1, 50000, 250000},
        {"current event", 0, 300000, 1, +1, 25000, 175000},
        {"mix row of the current event", 5, 600000, 1, +1, 25000, 475000},
        {"zero offset", 4, 800000, 1, +1, 25000, 675000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTrace(1000000, 0, 1000000, 10);
        ws->SelState.CurWave[0] = 3;
        SetMode(c.mode);
        Cur().CurMarker = 2;
        Cur().Markers[2] = c.ref;
        Cur().CurEvent = 2;
        Cur().Events[1].Position[0] = c.ref;
        Cur().ZeroOffset = c.ref;
        ev.EventDispRange = {0, 3};
        ev.MixDispCount = 2;
        ev.MixTrace = {0, 3, 1, 3};  // the 2nd row of slot 3 is row 4
        ev.MixEvents.assign(4, model::EventEntry{});
        ev.MixEvents[3].Position[0] = c.ref;
        InitScale(*ws, vs);
        s.DistScaleNo = c.fromNo;
        SetHScale(*ws, vs);
        HZoom(*ws, vs, ev, c.step);
        EXPECT_EQ(Cur().HScale, c.expectStep);
        EXPECT_EQ(Cur().ViewStart, c.expectStart);
        ExpectConsistent();
    }
}

TEST_F(ViewScaleTest, HZoomWithoutShownEventsCentresOnTheView) {
    SetTrace(1000000, 0, 1000000, 10);
    SetMode(0);
    Cur().HScale = 50000;
    Cur().ViewStart = 200000;  // view 200000..700000, centre 450000
    InitScale(*ws, vs);
    ev.EventDispRange = {2, 0};
    HZoom(*ws, vs, ev, +1);
    EXPECT_EQ(Cur().ViewStart, 450000 - 125000);
}

// Level steps 10000 -> 5000 per division: height 20000, snap 100.
TEST_F(ViewScaleTest, VZoomAboutTheReferenceLevel) {
    struct Case {
        std::int32_t level, slotOffset, expect;
    };
    const Case cases[] = {
        {30049, 0, 20000},                   // 20049 + 50, down to the grid
        {30050, 0, 20100},                   // a half goes up
        {31050, 1000, 20100}, {5000, 0, 0},  // below half the view height
        {64000, 0, 45000},                   // held at the last start
    };
    for (const Case& c : cases) {
        SetTrace(1000000, 0, 500000, 10);
        Cur().PointCount = 50001;
        Cur().Sampling.SegmentCount = 1;
        Cur().Sampling.Segments[0] = {10.0, 0, 50000, 0, 500000};
        ws->SelState.CurWave[0] = 2;
        SetMode(1);
        ws->MeasState[2].VOffset = c.slotOffset;
        Cur().CurMarker = 0;
        Cur().Markers[0] = 100000;
        ws->Cur().Data16[10000] = static_cast<std::uint16_t>(c.level);
        Cur().HScale = 100000;
        InitScale(*ws, vs);
        VZoom(*ws, vs, ev, +1);
        EXPECT_EQ(Cur().VScale, 5000);
        EXPECT_EQ(Cur().VOffset, c.expect) << c.level;
        ExpectConsistent();
    }
}

TEST_F(ViewScaleTest, VZoomMovesTheViewToAReferenceOutsideIt) {
    struct Case {
        std::int32_t startPos, marker, expectStart;
    };
    // Step 25000 (width 250000), interval 300 < DotDist 500: snap 500.
    const Case cases[] = {
        {0, 600000, 475000},
        {120, 600000, 474620},  // the grid counts from the first data position
        {0, 900000, 750000},    // held at the last start
        {0, 100000, 0},         // inside: the view stays
    };
    for (const Case& c : cases) {
        SetTrace(1000000, c.startPos, 1000000, 300);
        SetMode(1);
        Cur().Markers[0] = c.marker;
        Cur().HScale = 25000;
        Cur().ViewStart = 0;
        InitScale(*ws, vs);
        VZoom(*ws, vs, ev, +1);
        EXPECT_EQ(Cur().ViewStart, c.expectStart) << c.marker;
        ExpectConsistent();
    }
}

TEST_F(ViewScaleTest, ShiftsSnapAndReportChange) {
    // IOR 1.5 and metres: one position is one centimetre.
    SetTrace(1000000, 120, 1000000, 10);
    Cur().IOR = 1500000;
    ws->Units.UnitFactor = 0.01;
    Cur().HScale = 25000;  // snap 500
    Cur().VScale = 5000;   // level snap 100
    InitScale(*ws, vs);

    SetMode(model::StepHorizontalOffset);  // distances from position 0
    EXPECT_TRUE(SetHShift(*ws, vs, 1234.56));
    EXPECT_EQ(Cur().ViewStart, 120 + 247 * 500);
    EXPECT_EQ(s.DispLeft, Cur().ViewStart);
    EXPECT_FALSE(SetHShift(*ws, vs, 1234.56));  // snaps onto the same start
    EXPECT_FALSE(SetHShift(*ws, vs, 1236.20));  // exactly the start

    SetMode(model::StepMarker);  // distances from the zero offset
    Cur().ZeroOffset = 1000;
    EXPECT_TRUE(SetHShift(*ws, vs, 1000.0));
    EXPECT_EQ(Cur().ViewStart, 120 + 202 * 500);  // 101000 -> grid point 202

    const std::pair<double, std::int32_t> levels[] = {{12.25, 12200}, {-0.05, -100}, {20.0, 20000}};
    for (auto [db, expect] : levels) {
        EXPECT_TRUE(SetVShift(*ws, vs, db)) << db;
        EXPECT_EQ(Cur().VOffset, expect) << db;
        EXPECT_EQ(s.DispBottom, expect);
    }
    EXPECT_FALSE(SetVShift(*ws, vs, 20.0));
    EXPECT_FALSE(SetVShift(*ws, vs, 20.099));  // the grid point below is the start
}

TEST_F(ViewScaleTest, SaveGroupsAreKeptApart) {
    const std::pair<std::int16_t, SavedScaleKey> keys[] = {{0, ScaleGroupGeneral},          {1, ScaleGroupGeneral},
                                                           {2, ScaleGroupAutoZoom},         {3, ScaleGroupGeneral},
                                                           {4, ScaleGroupHorizontalOffset}, {5, ScaleGroupGeneral}};
    for (auto [mode, key] : keys) EXPECT_EQ(SaveGroupOf(mode), key) << mode;

    SetTrace(1000000, 0, 1000000, 10);
    InitScale(*ws, vs);
    auto setView = [&](std::int32_t h, std::int32_t start, std::int32_t v, std::int32_t off, int base) {
        Cur().HScale = h;
        Cur().ViewStart = start;
        Cur().VScale = v;
        Cur().VOffset = off;
        for (int i = 0; i < 8; ++i) ws->MeasState[static_cast<std::size_t>(i)].VOffset = base + i;
    };
    model::MeasStateEntry general{}, autoZoom{}, hoffset{};
    autoZoom.Mode = 2;
    hoffset.Mode = 4;

    setView(25000, 1000, 5000, 3000, 100);
    SaveScale(*ws, vs, general);
    setView(10000, 2000, 1000, 4000, 200);
    SaveScale(*ws, vs, autoZoom);
    setView(2500, 3000, 500, 5000, 300);
    SaveScale(*ws, vs, hoffset);

    RestoreScale(*ws, vs, 3);  // Editing Events shares the general group
    EXPECT_EQ(Cur().HScale, 25000);
    EXPECT_EQ(Cur().ViewStart, 1000);
    EXPECT_EQ(Cur().VScale, 5000);
    EXPECT_EQ(Cur().VOffset, 3000);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ws->MeasState[static_cast<std::size_t>(i)].VOffset, 100 + i);
    ExpectConsistent();
    RestoreScale(*ws, vs, 2);
    EXPECT_EQ(Cur().HScale, 10000);
    EXPECT_EQ(ws->MeasState[7].VOffset, 207);
    RestoreScale(*ws, vs, 4);
    EXPECT_EQ(Cur().ViewStart, 3000);

    // Multi-fibre mode: the V scale is stored twice and restored from the
    // second copy; the slot offsets are left alone.
    ws->SelState.DispMode[0] = 2;
    setView(25000, 1000, 2500, 3000, 500);
    SaveScale(*ws, vs, autoZoom);
    EXPECT_EQ(vs.SavedScale[ScaleGroupAutoZoom].Tail[0], 2500);
    vs.SavedScale[ScaleGroupAutoZoom].VScale = 15000;
    setView(10000, 0, 10000, 0, 900);
    RestoreScale(*ws, vs, 2);
    EXPECT_EQ(Cur().VScale, 2500);
    EXPECT_EQ(ws->MeasState[0].VOffset, 900);
}

TEST_F(ViewScaleTest, InitModeScaleStoresADefaultAndKeepsTheView) {
    SetTrace(1000000, 4000, 1000000, 10);
    Cur().HScale = 10000;
    Cur().ViewStart = 50000;
    Cur().VScale = 2500;
    Cur().VOffset = 7000;
    InitScale(*ws, vs);
    ws->MeasState[1].VOffset = 11;
    model::MeasStateEntry general{};
    InitModeScale(*ws, vs, general);

    const SavedScaleGroup& g = vs.SavedScale[ScaleGroupGeneral];
    EXPECT_EQ(g.HScale, 100000);
    EXPECT_EQ(g.ViewStart, 4000);
    EXPECT_EQ(g.VScale, 10000);
    EXPECT_EQ(g.VOffset, 10000);
    EXPECT_EQ(g.Tail[1], 11);
    EXPECT_EQ(Cur().HScale, 10000);
    EXPECT_EQ(Cur().ViewStart, 50000);
    EXPECT_EQ(Cur().VScale, 2500);
    EXPECT_EQ(Cur().VOffset, 7000);
    ExpectConsistent();
}

}  // namespace

namespace {

// Pixel -> position -> pixel with plain numbers: exact where the picture has
// one pixel a display point, within one display point's pixels otherwise;
// position -> pixel -> position stays within one display point or one
// pixel, whichever is wider (the pixel is the first of its display point's).
TEST(ViewMappingTest, RoundTripsAtSeveralScalesAndShifts) {
    struct Case {
        double left, dot;
        int width;
    } cases[] = {{0, 1, 501}, {10000, 98, 501}, {-2500, 40, 626}, {123456, 7.5, 802}, {5, 1000, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " dot " << c.dot << " width " << c.width);
        const view::ViewMapping m(c.left, c.dot, c.width, 201);
        const double slack = std::ceil(m.PixelsPerPoint());
        for (int x = 0; x < c.width; x += 7) {
            const std::int32_t back = m.ToPixel(m.ToPosition(x));
            if (c.width == view::kDisplayPointsAcross)
                EXPECT_EQ(back, x);
            else
                EXPECT_LE(std::abs(back - x), slack);
        }
        for (int k = 0; k < view::kDisplayPointsAcross; k += 25) {
            const double p = c.left + k * c.dot;
            EXPECT_NEAR(m.ToPosition(m.ToPixel(p)), p, c.dot * std::max(1.0, 1.0 / m.PixelsPerPoint())) << k;
        }
        EXPECT_EQ(m.ToPixel(c.left), 0);
        EXPECT_EQ(m.RowToPixel(view::kDisplayPointsDown), 201);
    }
}

// The bars' pixels against positions and levels, with the one-pixel floor
// for a bar of no size; and the readout's snap onto the display points.
TEST(ViewMappingTest, BarsAndSnapWithPlainNumbers) {
    EXPECT_DOUBLE_EQ(view::BarColumnToPosition(250000, 500, 0), 0.0);
    EXPECT_DOUBLE_EQ(view::BarColumnToPosition(250000, 500, 500), 250000.0);
    EXPECT_DOUBLE_EQ(view::BarColumnToPosition(250000, 500, 123), 61500.0);
    EXPECT_DOUBLE_EQ(view::BarColumnToPosition(250000, 0, 3), 750000.0);

    EXPECT_DOUBLE_EQ(view::BarRowToLevel(65000, 200, 0), 65000.0);
    EXPECT_DOUBLE_EQ(view::BarRowToLevel(65000, 200, 200), 0.0);
    EXPECT_DOUBLE_EQ(view::BarRowToLevel(65000, 200, 50), 48750.0);
    EXPECT_DOUBLE_EQ(view::BarRowToLevel(65000, 0, 0), 0.0);

    struct Case {
        double dot, position, snapped;
    } cases[] = {
        {50, 74.9, 50}, {50, 75, 100}, {50, -75, -50}, {7.5, 11.25, 15}, {0.3, 0.5, 1}, {0, 12.34, 12.34},
    };
    for (const Case& c : cases) {
        const view::ViewMapping m(1000, c.dot, 501, 201);
        EXPECT_DOUBLE_EQ(m.SnapToPoint(c.position), c.snapped) << c.dot << " " << c.position;
    }
}

}  // namespace
