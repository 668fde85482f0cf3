#include "filesets/core/loss_panel_texts.h"

#include <gtest/gtest.h>

#include "model/units.h"
#include "model/workspace.h"

namespace {

using model::kNoValue;

class LossRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws.LangOffset = 20000;
        model::SetUnitFormat(ws);
    }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }
    model::Workspace ws;
};

// Splice mode: the second column is the return loss, or the reflection
// height for a trace measured by height, "<" marking a bound; the maximum
// and minimum rows always show the return loss of slots 1 and 2.
TEST_F(LossRowsTest, SpliceModeShowsTheReflectionOfTheMethod) {
    struct Case {
        std::int16_t measMethod;
        std::int16_t bound;
        std::int32_t returnLoss;
        std::int32_t height;
        const char* second;
    };
    const Case cases[] = {
        {0, 0, 45000, 12000, " 45.00"},
        {0, 1, 45000, 12000, "<45.00"},
        {1, 0, 45000, 12000, " 12.00"},
        {1, 0, 45000, kNoValue, " **.**"},
    };
    for (const Case& c : cases) {
        Cur().MarkerMode = 1;
        Cur().MeasMethod = c.measMethod;
        Cur().SpliceResult.SpliceLoss = 250;
        Cur().SpliceResult.ReturnLoss = c.returnLoss;
        Cur().SpliceResult.Height = c.height;
        Cur().SpliceResult.BoundFlag = c.bound;
        ws.WaveRec(1).SpliceResult.ReturnLoss = 50000;
        ws.WaveRec(2).SpliceResult.ReturnLoss = kNoValue;
        const filesets::LossPanelRows rows = filesets::LossRows(ws);
        EXPECT_FALSE(rows.LossMode);
        EXPECT_EQ(rows.First[0], " 0.25");
        EXPECT_EQ(rows.Second[0], c.second) << c.measMethod << " " << c.bound;
        EXPECT_EQ(rows.Second[1], "50.00");
        EXPECT_EQ(rows.Second[2], " **.**");
        EXPECT_TRUE(rows.BaseUnit.isEmpty());
    }
}

// Loss mode: loss, loss per distance and total return loss; the current
// fibre's total return loss only when it was measured, with its bound.
TEST_F(LossRowsTest, LossModeShowsLossPerDistanceAndTotalReturnLoss) {
    Cur().MarkerMode = 2;
    Cur().LossMethod = 1;
    Cur().LossResult.Loss = 3000;
    Cur().LossResult.LossPerDist = 350;
    Cur().LossResult.TORL = 32000;
    Cur().LossResult.TORLState = 2;
    ws.WaveRec(1).LossResult.Loss = 4000;
    ws.WaveRec(2).LossResult.Loss = kNoValue;
    filesets::LossPanelRows rows = filesets::LossRows(ws);
    EXPECT_TRUE(rows.LossMode);
    EXPECT_EQ(rows.First, (std::array<QString, 3>{" 3.00", " 4.00", " **.**"}));
    EXPECT_EQ(rows.Second[0], " 0.35");
    EXPECT_EQ(rows.Third[0], "<32.00");
    EXPECT_EQ(rows.BaseUnit, ws.Units.BaseUnitText);
    EXPECT_EQ(rows.Method, "2PA");

    Cur().LossResult.TORLState = 0;
    EXPECT_EQ(filesets::LossRows(ws).Third[0], ws.Units.NoValueText);
}

}  // namespace
