/*
 * Checks how the view commands, IsFullView and the zoom button states agree on one scale state.
 * The fixture's workspace and ViewScales go through FullView, HZoom and VZoom, and IsFullView then
 * judges the resulting view. The button tests call InitScale first, overwrite single step numbers
 * and read the flags from ComputeScaleButtonStates.
 */
#include "view/core/scale_buttons.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/workspace.h"

namespace {

using model::TraceRecord;
using model::Workspace;
using namespace view;

class ScaleButtonsTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    ViewScales vs;
    EventOrderState ev;
    // A reference into vs, so a step number written through s is what the functions taking vs
    // read.
    ScaleStateBlock& s = vs.ScaleState;

    // A 5 km trace (range 500000) with data from 1000 to 200000, loaded in slot 0.
    void SetUp() override {
        TraceRecord& r = ws->CurWaveRec();
        r.AcqRange = 500000;
        r.StartPos = 1000;
        r.EndPos = 200000;
        r.SmpStart = 3000;
        r.PointStep = 20;
        r.VScale = 10000;
        // Slot 0 gets the same values as the current record; a Loaded of -1 marks a slot as
        // loaded, 0 as empty.
        ws->WaveRec(0) = r;
        ws->MeasState[0].Loaded = -1;
        ws->SelState.WaveCount = 1;
    }
};

TEST_F(ScaleButtonsTest, FullViewIsRecognisedUntilTheViewChanges) {
    FullView(*ws, vs);
    EXPECT_TRUE(IsFullView(*ws, vs));

    HZoom(*ws, vs, ev, +1);
    EXPECT_FALSE(IsFullView(*ws, vs));
    FullView(*ws, vs);
    VZoom(*ws, vs, ev, +1);
    EXPECT_FALSE(IsFullView(*ws, vs));
    FullView(*ws, vs);
    // Moves only the record's offset and leaves vs as it was; that alone must end the full view.
    ws->CurWaveRec().VOffset += 100;
    EXPECT_FALSE(IsFullView(*ws, vs));

    // Another loaded trace that starts earlier widens the full view.
    FullView(*ws, vs);
    ws->WaveRec(3).StartPos = 0;
    ws->WaveRec(3).EndPos = 300000;
    ws->MeasState[3].Loaded = -1;
    EXPECT_FALSE(IsFullView(*ws, vs));
    FullView(*ws, vs);
    EXPECT_TRUE(IsFullView(*ws, vs));
    EXPECT_EQ(ws->CurWaveRec().ViewStart, 0);

    // Data that needs the coarsest step from a start above 0: the command
    // has to lower the start to 0, so the view is not taken for full.
    ws->MeasState[3].Loaded = 0;
    // 399000 positions need the 50000 step, whose ten divisions cover the whole range of 500000.
    // The last possible start is then 0, not StartPos 1000.
    ws->CurWaveRec().EndPos = 400000;
    FullView(*ws, vs);
    EXPECT_EQ(ws->CurWaveRec().ViewStart, 0);
    EXPECT_FALSE(IsFullView(*ws, vs));
}

TEST_F(ScaleButtonsTest, BothEndsSingleTabsDifferFromTheFullViewCommand) {
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    ws->SelState.CurWave[1] = 0;  // tab A
    FullView(*ws, vs);
    // The command starts at 0 on the coarsest step; the test expects SmpStart.
    EXPECT_FALSE(IsFullView(*ws, vs));
}

TEST_F(ScaleButtonsTest, CommandsFollowTheScaleSteps) {
    InitScale(*ws, vs);
    struct Case {
        const char* name;
        std::int16_t distMax, distNo, levelNo;
        bool hin, hout, hspin, vin, vout;
    };
    // Step 0 is the coarsest, and distMax and level 6 are the finest. With distMax 0 there is
    // nothing to zoom horizontally, so the spin is hidden too, while level 3 still moves both
    // ways.
    const Case cases[] = {
        {"coarsest", 8, 0, 0, true, false, false, true, false},
        {"finest", 8, 8, 6, false, true, true, false, true},
        {"between", 8, 3, 2, true, true, true, true, true},
        {"one step only", 0, 0, 3, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        s.DistScaleMax = c.distMax;
        s.DistScaleNo = c.distNo;
        s.LevelScaleNo = c.levelNo;
        const ScaleButtonStates b = ComputeScaleButtonStates(*ws, vs, true);
        EXPECT_FALSE(b.Locked) << c.name;
        EXPECT_EQ(b.HinEnabled, c.hin) << c.name;
        EXPECT_EQ(b.HoutEnabled, c.hout) << c.name;
        EXPECT_EQ(b.HSpinVisible, c.hspin) << c.name;
        EXPECT_EQ(b.VinEnabled, c.vin) << c.name;
        EXPECT_EQ(b.VoutEnabled, c.vout) << c.name;
        EXPECT_TRUE(b.VSpinOffVisible) << c.name;
    }
    EXPECT_FALSE(ComputeScaleButtonStates(*ws, vs, false).VSpinOffVisible);
}

TEST_F(ScaleButtonsTest, AutoZoomWithoutEventsLocksEverything) {
    InitScale(*ws, vs);
    // A middle step, where both horizontal buttons would be enabled, so only the lock can turn
    // them off.
    s.DistScaleNo = 3;
    ws->MeasState[0].Mode = model::StepAutoZoom;
    ScaleButtonStates b = ComputeScaleButtonStates(*ws, vs, true);
    EXPECT_TRUE(b.Locked);
    EXPECT_FALSE(b.HinEnabled || b.HoutEnabled || b.VinEnabled || b.VoutEnabled || b.FullViewEnabled);

    // Events alone lift the lock; mode and step stay the same.
    ws->CurWaveRec().EventCount = 2;
    b = ComputeScaleButtonStates(*ws, vs, true);
    EXPECT_FALSE(b.Locked);
    EXPECT_TRUE(b.HinEnabled && b.HoutEnabled);
}

}  // namespace
