// The re-search of every fibre with the current fibre's events and markers,
// with the real analysis and measurement libraries over files read through
// the engine.
#include <array>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "model/marker_grid.h"
#include "view/core/total_loss.h"

namespace {

using model::kNoValue;
using testing_filesets::FiberSetFixture;
using testing_filesets::ShortFibre;

// Four fibres: 0.2 dB more splice loss at the second event on the second
// fibre, 0.1 dB less on the third, which is sampled four times coarser; the
// fourth ends (at 5.8 km) before the third event.
constexpr int kFibers = 4;

class FiberReSearch : public FiberSetFixture {
protected:
    void SetUp() override {
        FiberSetFixture::SetUp();
        Write(QStringLiteral("f1.sor"), ShortFibre(0.0));
        Write(QStringLiteral("f2.sor"), ShortFibre(0.2));
        Write(QStringLiteral("f3.sor"), ShortFibre(-0.1, 4 * 392));
        testsupport::SynthSpec cut = ShortFibre(0.0);
        cut.pointCount = 1450;
        Write(QStringLiteral("f4.sor"), cut);
        Open({QStringLiteral("f1.sor"), QStringLiteral("f2.sor"), QStringLiteral("f3.sor"), QStringLiteral("f4.sor")});
        ASSERT_EQ(ws->FiberNum, kFibers);
        ASSERT_GE(Cur().EventCount, 3);
    }

    // Each event value as the extremes records hold it: splice loss, return
    // loss, T.Loss, the values at +32 and +40, height.
    std::array<std::int32_t, 6> Values(const model::TraceRecord& r, int v) {
        const model::EventEntry& e = r.Events[v];
        return {e.SpliceLoss, e.ReturnLoss, e.SectionLoss, e.AuxValue1, e.AuxValue2, e.Height};
    }
    std::array<std::int32_t, 6> FiberValues(int i, int v) {
        std::array<std::int32_t, 6> x = Values(Fiber(i), v);
        x[2] = view::CalcTLoss(*ws, multiView.Events, ini, Fiber(i).Events, v);
        return x;
    }
};

TEST_F(FiberReSearch, EventTableGivesEveryFibreTheCurrentEventsAndCollectsExtremes) {
    Cur().FixedEvents = 0;
    multiView.Events.EventDispRange = {1, 0};  // event 0 lies at or before the zero offset
    ws->WaveRec(1).Events[0].SpliceLoss = 777;
    ws->WaveRec(2).Events[0].SpliceLoss = -777;

    EXPECT_EQ(set.ReSearchAllFiber(), 0);

    EXPECT_EQ(State().Update, model::UpdateNone);
    for (int i = 0; i < kFibers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Fiber(i).EventCount, Cur().EventCount);
        for (int v = 0; v < Cur().EventCount; ++v)
            EXPECT_EQ(Fiber(i).Events[v].Position[0], Cur().Events[v].Position[0]);
        EXPECT_EQ(Fiber(i).FixedEvents, i == 0 ? 0 : 1);
        EXPECT_EQ(Fiber(i).MarkerMode, 0);
    }
    // The extra splice loss of each fibre shows at the second event.
    EXPECT_GT(Fiber(1).Events[1].SpliceLoss, Fiber(0).Events[1].SpliceLoss + 100);
    EXPECT_LT(Fiber(2).Events[1].SpliceLoss, Fiber(0).Events[1].SpliceLoss - 50);

    // Missing values take no part; a value no fibre has is missing in both.
    int mixed = 0, allMissing = 0;
    for (int v = 1; v < Cur().EventCount; ++v) {
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << "event " << v << " value " << k);
            std::int32_t hi = kNoValue, lo = kNoValue;
            int present = 0;
            for (int i = 0; i < kFibers; ++i) {
                const std::int32_t x = FiberValues(i, v)[static_cast<std::size_t>(k)];
                if (x == kNoValue) continue;
                hi = present ? std::max(hi, x) : x;
                lo = present ? std::min(lo, x) : x;
                ++present;
            }
            mixed += present > 0 && present < kFibers;
            allMissing += present == 0;
            EXPECT_EQ(Values(ws->WaveRec(1), v)[static_cast<std::size_t>(k)], hi);
            EXPECT_EQ(Values(ws->WaveRec(2), v)[static_cast<std::size_t>(k)], lo);
        }
    }
    EXPECT_GT(mixed, 0);
    EXPECT_GT(allMissing, 0);
    EXPECT_EQ(Fiber(3).Events[2].SpliceLoss, kNoValue);
    EXPECT_EQ(ws->WaveRec(1).Events[1].SpliceLoss, Fiber(1).Events[1].SpliceLoss);
    EXPECT_EQ(ws->WaveRec(2).Events[1].SpliceLoss, Fiber(2).Events[1].SpliceLoss);
    // Nothing for the event before the zero offset.
    EXPECT_EQ(ws->WaveRec(1).Events[0].SpliceLoss, 777);
    EXPECT_EQ(ws->WaveRec(2).Events[0].SpliceLoss, -777);
}

TEST_F(FiberReSearch, UpdatesThatAskForNoSearchLeaveTheFibres) {
    struct Case {
        std::int16_t mode, update;
        int result;
        std::int16_t updateAfter;
    };
    for (const Case c : {Case{model::StepEventTable, 3, 0, 0}, Case{model::StepEventTable, 2, 0, 2},
                         Case{model::StepAutoZoom, 4, 1, 0}, Case{model::StepAutoZoom, 3, 1, 0},
                         Case{model::StepHorizontalOffset, 4, 1, 4}, Case{model::StepMixTable, 4, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " update " << c.update);
        State().Mode = c.mode;
        State().Update = c.update;
        Fiber(1).EventCount = 0;
        EXPECT_EQ(set.ReSearchAllFiber(), c.result);
        EXPECT_EQ(State().Update, c.updateAfter);
        EXPECT_EQ(Fiber(1).EventCount, 0);
    }
}

TEST_F(FiberReSearch, AutoZoomFramesEveryFibreAndKeepsItsOffset) {
    State().Mode = model::StepAutoZoom;
    State().Update = model::UpdateNone;
    Cur().CurEvent = 2;
    Fiber(2).VOffset = 1234;
    EXPECT_EQ(set.ReSearchAllFiber(), 0);
    for (int i = 0; i < kFibers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Fiber(i).ViewStart, Cur().ViewStart);
        EXPECT_EQ(Fiber(i).HScale, Cur().HScale);
        EXPECT_EQ(Fiber(i).VScale, Cur().VScale);
        EXPECT_NE(Fiber(i).AutoZoomResults[0].Length, 0);
    }
    EXPECT_EQ(Fiber(2).VOffset, 1234);
}

class FiberMarkers : public FiberReSearch {
protected:
    void SetUp() override {
        FiberReSearch::SetUp();
        State().Mode = model::StepMarker;
        State().Update = model::UpdateNone;
    }
    // The splice markers around the second event: X1, X2, "*", V, X3, X4
    // left to right, the smallest gap `gap` positions.
    void SpliceMarkers(std::int32_t gap) {
        const std::int32_t at = Cur().Events[1].Position[0];
        std::int32_t* m = Cur().Markers;
        m[1] = at - 40 * gap;
        m[2] = at - gap;
        m[0] = at;
        m[5] = at + 20 * gap;
        m[3] = at + 40 * gap;
        m[4] = at + 80 * gap;
    }
};

TEST_F(FiberMarkers, SpliceMarkersCloserThanAFibresStepLeaveThatFibreUnmeasured) {
    Cur().MarkerMode = 1;
    SpliceMarkers(800);  // two steps of fibres 1 and 2, half a step of fibre 3
    EXPECT_EQ(set.ReSearchAllFiber(), 0);
    EXPECT_EQ(errorFiles.Runs, 1);
    const model::SpliceResultBlock& coarse = Fiber(2).SpliceResult;
    EXPECT_EQ(coarse.SpliceLoss, kNoValue);
    EXPECT_EQ(coarse.ReturnLoss, kNoValue);
    EXPECT_EQ(coarse.Height, kNoValue);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(Fiber(i).SpliceResult.SpliceLoss, kNoValue) << i;
        EXPECT_EQ(Fiber(i).MarkerMode, 1);
        EXPECT_EQ(Fiber(i).Markers[0], Cur().Markers[0]);
    }
    EXPECT_NE(Cur().SpliceResult.SpliceLoss, kNoValue);
    const std::int32_t a = Fiber(0).SpliceResult.SpliceLoss, b = Fiber(1).SpliceResult.SpliceLoss;
    EXPECT_EQ(ws->WaveRec(1).SpliceResult.SpliceLoss, std::max(a, b));
    EXPECT_EQ(ws->WaveRec(2).SpliceResult.SpliceLoss, std::min(a, b));
    const std::int32_t ra = Fiber(0).SpliceResult.ReturnLoss, rb = Fiber(1).SpliceResult.ReturnLoss;
    EXPECT_EQ(ws->WaveRec(1).SpliceResult.ReturnLoss, std::max(ra, rb));
    EXPECT_EQ(ws->WaveRec(2).SpliceResult.ReturnLoss, std::min(ra, rb));

    // Reflection heights take the return loss's place when shown as heights.
    Cur().MeasMethod = 1;
    set.ReSearchAllFiber();
    const std::int32_t ha = Fiber(0).SpliceResult.Height, hb = Fiber(1).SpliceResult.Height;
    EXPECT_EQ(ws->WaveRec(1).SpliceResult.ReturnLoss, std::max(ha, hb));
}

TEST_F(FiberMarkers, LossExtremesAndTheirLossPerDistance) {
    Cur().MarkerMode = 2;
    Cur().Markers[1] = Cur().Events[0].Position[0] + 2000;
    Cur().Markers[0] = Cur().Events[2].Position[0] - 2000;
    EXPECT_EQ(set.ReSearchAllFiber(), 0);
    // The fourth fibre ends before the right-hand marker: no loss.
    EXPECT_EQ(Fiber(3).LossResult.Loss, kNoValue);
    EXPECT_EQ(Fiber(3).LossResult.LossPerDist, kNoValue);
    std::int32_t hi = kNoValue, lo = kNoValue;
    for (int i = 0; i < 3; ++i) {
        const std::int32_t loss = Fiber(i).LossResult.Loss;
        ASSERT_NE(loss, kNoValue) << i;
        hi = hi == kNoValue ? loss : std::max(hi, loss);
        lo = lo == kNoValue ? loss : std::min(lo, loss);
        EXPECT_NE(Fiber(i).LossResult.LossPerDist, kNoValue) << i;
    }
    EXPECT_EQ(ws->WaveRec(1).LossResult.Loss, hi);
    EXPECT_EQ(ws->WaveRec(2).LossResult.Loss, lo);
    // Per distance over the current fibre's distance: in proportion to the loss.
    const double ratio = static_cast<double>(Cur().LossResult.LossPerDist) / Cur().LossResult.Loss;
    EXPECT_NEAR(ws->WaveRec(1).LossResult.LossPerDist, hi * ratio, 1.0);
    EXPECT_NEAR(ws->WaveRec(2).LossResult.LossPerDist, lo * ratio, 1.0);
    EXPECT_EQ(errorFiles.Runs, 1);
}

// Loss markers nearer than the view's grid lets a user put them (closer
// than a grid step, no grid point from X1 to "*") read no loss on any fibre,
// as on the screen; the total return loss is still measured. A grid step
// apart every fibre reads its loss.
TEST_F(FiberMarkers, LossMarkersCloserThanTheViewsGridStepReadNoLoss) {
    Cur().MarkerMode = 2;
    multiView.SnapDist = 8000;
    const std::int32_t x1 = model::SnapToMarkerGrid(Cur().Events[0].Position[0] + 6000, 8000, Cur().PointStep) + 800;
    Cur().Markers[1] = x1;
    Cur().Markers[0] = x1 + 6400;
    EXPECT_EQ(set.ReSearchAllFiber(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Fiber(i).LossResult.Loss, kNoValue);
        EXPECT_EQ(Fiber(i).LossResult.LossPerDist, kNoValue);
        EXPECT_NE(Fiber(i).LossResult.TORL, kNoValue);
    }
    EXPECT_EQ(Cur().LossResult.Loss, kNoValue);
    EXPECT_EQ(ws->WaveRec(1).LossResult.Loss, kNoValue);
    EXPECT_EQ(ws->WaveRec(2).LossResult.Loss, kNoValue);

    Cur().Markers[0] = x1 + 8000;
    EXPECT_EQ(set.ReSearchAllFiber(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Fiber(i).LossResult.Loss, kNoValue) << i;
    EXPECT_NE(Cur().LossResult.Loss, kNoValue);
}

TEST_F(FiberMarkers, MarkerOutsideTheTraceMeasuresNothing) {
    Cur().MarkerMode = 1;
    SpliceMarkers(800);
    Cur().Markers[4] = Cur().EndPos + 100000;
    Fiber(1).SpliceResult.SpliceLoss = 4242;
    EXPECT_EQ(set.ReSearchAllFiber(), 0);
    EXPECT_NE(multiView.Events.MarkerOutFlag[0], 0);
    EXPECT_EQ(Fiber(1).SpliceResult.SpliceLoss, 4242);
    EXPECT_EQ(errorFiles.Runs, 0);
}

}  // namespace
