// The splice and return loss measurement near either end of the fibre at a
// coarse view: its markers, as placed and as dragged, stay on the fibre, so
// that the loss reads from the backscatter and not from the noise past the
// end or the front panel's reflection before the start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "libs/analysis/analysis.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "mainwindow/measurement_engine.h"
#include "mainwindow/measurement_menu_commands.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "view/core/view_scale.h"
#include "testsupport/synthetic_trace.h"

namespace {

using testing_mainwindow::kNoValue;

class MarkerFiberEndTest : public testing_mainwindow::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        roles.Run = &engine;
    }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }

    // The trace `spec` current at the full view, a coarse one, with its
    // event at `km` current.
    void ShowWithEventCurrent(const testsupport::SynthSpec& spec, double km) {
        model::RegisterDisplaySlots(ws);
        AddSearchedTrace(0, spec);
        ShowAtFullView(0);
        ASSERT_GT(Cur().HScale, testsupport::KmToPosition(1.0, spec.ior)) << "a coarse view";
        const std::int32_t at = testsupport::KmToPosition(km, spec.ior);
        for (int k = 0; k < Cur().EventCount; ++k)
            if (std::abs(Cur().Events[k].Position[0] - at) < 2000) Cur().CurEvent = static_cast<std::int16_t>(k + 1);
        ASSERT_GT(Cur().CurEvent, 0);
    }

    // Marker `marker` moved to `position` as a drag leaves it, and measured.
    void Drag(std::int16_t marker, double position) {
        Cur().CurMarker = marker;
        ctx.Trace->MoveMarker(position);
        engine.Exec_Measurement();
    }

    mainwindow::MeasurementEngine engine{ctx, roles, roles, roles};
    mainwindow::MeasurementMenuCommands commands{ctx, roles, roles, roles};
};

// A 40 km trace whose fibre ends at 10 km, at the full view (divisions
// kilometres long), a 0.5 dB splice 2 km before the end made current.
TEST_F(MarkerFiberEndTest, SpliceLossNearTheEndReadsFromTheFibre) {
    testsupport::SynthSpec spec;
    spec.pointCount = 40000;
    spec.events = {{8.0, 0.5, 0.0}};
    ShowWithEventCurrent(spec, 8.0);
    if (HasFatalFailure()) return;
    const std::int32_t end = Cur().FiberEndPos;
    ASSERT_NE(end, kNoValue);

    auto measuredOnTheFibre = [&](const char* when) {
        for (int k = 0; k < 6; ++k) EXPECT_LE(Cur().Markers[k], end) << when << ", marker " << k;
        EXPECT_LT(Cur().Markers[0], Cur().Markers[5]) << when;
        EXPECT_LT(Cur().Markers[5], Cur().Markers[3]) << when;
        EXPECT_LT(Cur().Markers[3], Cur().Markers[4]) << when;
        EXPECT_NEAR(Cur().SpliceResult.SpliceLoss, 500, 150) << when << " (0.001 dB)";
    };

    commands.Menu_SpliceReturnLoss();
    ASSERT_EQ(ws.CurMeasState().Mode, model::StepMarker);
    ASSERT_EQ(Cur().MarkerMode, 1);
    measuredOnTheFibre("entered");

    // X3 dragged far past the end, then the whole set a few grid steps on.
    const double snap = ctx.Trace->SnapDistance();
    Drag(3, end + testsupport::KmToPosition(5.0, spec.ior));
    measuredOnTheFibre("X3 dragged");
    Drag(0, Cur().Markers[0] + 3.0 * snap);
    measuredOnTheFibre("the set dragged");
}

// A 40 km trace at the full view whose fibre starts with the front panel's
// reflection, a 0.5 dB splice 1.5 km on made current: the left range starts
// where the backscatter does, not at the trace's first point.
TEST_F(MarkerFiberEndTest, SpliceLossNearTheStartReadsFromTheFibre) {
    testsupport::SynthSpec spec;
    spec.pointCount = 40000;
    spec.pulseShaped = true;
    spec.events = {{0.0, 0.0, -20.0}, {1.5, 0.5, 0.0}};
    ShowWithEventCurrent(spec, 1.5);
    if (HasFatalFailure()) return;
    const std::int32_t start = analysis::BackscatterStart(Cur(), ws.Cur().Data16.data());
    ASSERT_GT(start, Cur().StartPos) << "a front panel's reflection";

    auto measuredOnTheFibre = [&](const char* when) {
        for (int k = 0; k < 6; ++k) EXPECT_GE(Cur().Markers[k], start) << when << ", marker " << k;
        EXPECT_LT(Cur().Markers[1], Cur().Markers[2]) << when;
        EXPECT_LT(Cur().Markers[2], Cur().Markers[0]) << when;
        EXPECT_NEAR(Cur().SpliceResult.SpliceLoss, 500, 150) << when << " (0.001 dB)";
    };

    commands.Menu_SpliceReturnLoss();
    ASSERT_EQ(ws.CurMeasState().Mode, model::StepMarker);
    ASSERT_EQ(Cur().MarkerMode, 1);
    measuredOnTheFibre("entered");

    // X2 dragged onto the trace's start, then the whole set a grid step back.
    const double snap = ctx.Trace->SnapDistance();
    Drag(2, Cur().StartPos);
    measuredOnTheFibre("X2 dragged");
    Drag(0, Cur().Markers[0] - snap);
    measuredOnTheFibre("the set dragged");
}

}  // namespace
