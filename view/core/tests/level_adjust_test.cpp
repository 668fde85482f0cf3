#include <gtest/gtest.h>

#include <memory>

#include "model/workspace.h"
#include "view/core/view_scale.h"

namespace {

using model::TraceRecord;
using model::TraceSlot;
using model::Workspace;
using namespace view;

// Current trace: slot 0, 1,000 points 10 positions apart, levels 20000 + i.
// Slot 1: the same points, 500 higher. Slot 2: 20 positions apart, flat
// 10000, 300 points. Slot 3 holds data but is not loaded.
class LevelAdjustTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    ViewScales vs;
    EventOrderState ev;

    static void Fill(TraceSlot& t, int points, int res, std::int32_t start, int (*level)(int)) {
        t.Rec.PointCount = points;
        t.Rec.PointStep = res;
        t.Rec.SmpRes = res;
        t.Rec.SmpStart = start;
        for (int i = 0; i < model::kPointRowLength; ++i)
            t.Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(level(i));
    }

    void SetUp() override {
        Fill(ws->Cur(), 1000, 10, 0, [](int i) { return 20000 + i; });
        Fill(ws->Wave(1), 1000, 10, 0, [](int i) { return 20500 + i; });
        Fill(ws->Wave(2), 300, 20, 0, [](int) { return 10000; });
        Fill(ws->Wave(3), 1000, 10, 0, [](int) { return 0; });
        for (int i : {0, 1, 2}) ws->MeasState[static_cast<std::size_t>(i)].Loaded = -1;
        ws->SelState.DispMode = {0, 0};
        ws->SelState.CurWave[0] = 0;
        ws->SelState.MeasStateNo = 0;
        ws->MeasState[0].Mode = model::StepMarker;
        for (int i = 0; i < 4; ++i) ws->MeasState[static_cast<std::size_t>(i)].VOffset = 42 + i;
        ws->CurWaveRec().CurMarker = 1;
    }

    std::int32_t Off(int slot) const { return ws->MeasState[static_cast<std::size_t>(slot)].VOffset; }

    void AtMarker(std::int32_t pos) {
        ws->CurWaveRec().Markers[1] = pos;
        AdjustLevel(*ws, vs, ev, 8);
    }
};

TEST_F(LevelAdjustTest, AlignsTheMeanOfDPointsEndingAtTheReference) {
    AtMarker(5000);  // point 500 of slots 0 and 1, point 250 of slot 2
    EXPECT_EQ(Off(0), 0);
    EXPECT_EQ(Off(1), 500);
    EXPECT_EQ(Off(2), -10496);  // 10000 - mean(20493..20500) = -10496.5, half to even
    EXPECT_EQ(Off(3), 45);      // not loaded
}

TEST_F(LevelAdjustTest, ReferenceNearTheStartUsesFewerPoints) {
    AtMarker(30);  // point 3: only 4 points back to 0
    EXPECT_EQ(Off(1), 500);
    // Slot 2's point 2 (30 / 20 = 1.5 -> 2) has only 3 points before it:
    // its window would leave the row, so it keeps its offset.
    EXPECT_EQ(Off(2), 44);
}

TEST_F(LevelAdjustTest, OnlyPointsInsideTheRowsAreRead) {
    AtMarker(9990);  // the current trace's last point
    EXPECT_EQ(Off(0), 0);
    EXPECT_EQ(Off(1), 500);
    EXPECT_EQ(Off(2), 44);  // point 500 lies past slot 2's 300 points

    SetUp();
    AtMarker(10000);  // one past the current trace's last point: nothing changes
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Off(i), 42 + i);

    SetUp();
    AtMarker(-10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Off(i), 42 + i);
}

TEST_F(LevelAdjustTest, ReferencePositionByViewAndMode) {
    ws->CurWaveRec().Markers[0] = 5000;  // the event marker
    ws->CurWaveRec().Markers[1] = 10000;
    ws->SelState.DispMode[1] = 1;  // fibre-end view: always the event marker
    AdjustLevel(*ws, vs, ev, 8);
    EXPECT_EQ(Off(1), 500);

    // Event table without shown events: the centre of the view.
    SetUp();
    ws->MeasState[0].Mode = model::StepEventTable;
    ws->CurWaveRec().ViewStart = 1250;
    vs.ScaleState.DistWidth = 5000;  // centre 3750: point 375, slot 2's point 188
    AdjustLevel(*ws, vs, ev, 8);
    EXPECT_EQ(Off(1), 500);
    EXPECT_EQ(Off(2), -10372);  // 10000 - mean(20368..20375) = -10371.5, half to even
}

// The view 1000 .. 2000 covers points 100 .. 200.
TEST_F(LevelAdjustTest, PeakAdjustLooksOnlyAtTheViewAndTheRows) {
    TraceRecord& cur = ws->CurWaveRec();
    cur.ViewStart = 1000;
    cur.HScale = 100;
    for (int i = 0; i < 1000; ++i) ws->Cur().Data16[static_cast<std::size_t>(i)] = 20000;
    ws->Cur().Data16[150] = 30000;
    ws->Cur().Data16[300] = 60000;  // outside the view
    ws->Wave(1).Data16[120] = 31000;
    ws->Wave(2).Rec.SmpRes = 10;
    ws->Wave(2).Rec.PointCount = 150;
    ws->Wave(2).Data16[140] = 29000;
    ws->Wave(2).Data16[160] = 65000;  // past slot 2's points
    ws->MeasState[3].Loaded = -1;
    ws->Wave(3).Rec.PointCount = 50;  // ends before the view

    AdjustPeak(*ws);
    EXPECT_EQ(Off(0), 0);
    EXPECT_EQ(Off(1), 31000 - 30000);
    EXPECT_EQ(Off(2), 29000 - 30000);
    EXPECT_EQ(Off(3), 45);
}

TEST_F(LevelAdjustTest, PeakAdjustWithTheViewOutsideTheDataChangesNothing) {
    const std::pair<std::int32_t, std::int32_t> views[] = {{20000, 100}, {-5000, 100}};
    for (auto [start, hscale] : views) {
        SetUp();
        ws->CurWaveRec().ViewStart = start;
        ws->CurWaveRec().HScale = hscale;
        AdjustPeak(*ws);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Off(i), 42 + i) << start;
    }

    // A view reaching past the current trace's end stops at its last point.
    SetUp();
    ws->CurWaveRec().PointCount = 180;
    ws->Cur().Data16[185] = 65000;
    ws->CurWaveRec().ViewStart = 1000;
    ws->CurWaveRec().HScale = 100;
    AdjustPeak(*ws);
    EXPECT_EQ(Off(1), 500);  // 20500 + 179 - (20000 + 179)
}

}  // namespace
