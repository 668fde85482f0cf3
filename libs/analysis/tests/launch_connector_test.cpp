// The launch connector right behind the front panel: no least-squares
// range before it reaches back across the front panel's reflection at the
// start of the trace, so its loss is either right or left without a value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

namespace fs = std::filesystem;
using analysis_test::ReadThroughCopy;
using analysis_test::RegisteredTrace;
using model::kNoValue;
using testsupport::KmToPosition;

namespace {

constexpr double kLaunchLossDb = 0.5;

// A front-panel reflection at the start (about ten points high), then a
// reflective launch connector at launchKm and a 10 km fibre.
testsupport::SynthSpec FrontPanelSpec(double launchKm) {
    testsupport::SynthSpec s;
    s.startLevelDb = 40.0;
    s.noiseFloorDb = 10.0;
    s.fiberEndKm = 10.0;
    s.noiseSigmaDb = 0.005;
    s.events = {{0.0, 0.0, -20.0}, {launchKm, kLaunchLossDb, -45.0}};
    return s;
}

// Every event up to the launch connector (the front panel included) has
// the launch's loss or none.
void ExpectNoWrongLoss(const model::TraceRecord& r, std::int32_t launch) {
    for (int i = 0; i < r.EventCount && r.Events[i].Position[0] <= launch + 10 * r.PulseWidth; ++i) {
        SCOPED_TRACE(i);
        const std::int32_t loss = r.Events[i].SpliceLoss;
        if (loss != kNoValue) {
            EXPECT_NEAR(loss / 1000.0, kLaunchLossDb, 0.05);
        }
    }
}

// Searched, and measured at the positions a file's table gives (only the
// launch and the end, the front panel not among them), from a launch
// inside the front panel's fall to one well behind it.
TEST(LaunchConnector, LossBehindTheFrontPanelIsRightOrNone) {
    for (const double km : {0.011, 0.013, 0.016, 0.02, 0.03, 0.06}) {
        SCOPED_TRACE(km);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        t.Build(FrontPanelSpec(km));
        model::TraceRecord& r = t.Rec();
        const std::int32_t launch = KmToPosition(km, 1.4677);
        ASSERT_EQ(t.Search(), analysis::kOk);
        ExpectNoWrongLoss(r, launch);

        r.EventCount = 2;
        r.Events[0] = {};
        r.Events[0].Position[0] = launch;
        r.Events[0].EventType = analysis::kReflective;
        r.Events[1] = {};
        r.Events[1].Position[0] = KmToPosition(10.0, 1.4677);
        r.Events[1].EventType = analysis::kFiberEnd;
        r.FixedEvents = 1;
        ASSERT_EQ(t.Search(), analysis::kOk);
        ExpectNoWrongLoss(r, launch);
        // The fibre's 2 dB, and the launch's loss where it was measured.
        const double launchLoss = r.Events[0].SpliceLoss == kNoValue ? 0.0 : kLaunchLossDb;
        EXPECT_NEAR(r.TotalLoss / 1000.0, 2.0 + launchLoss, 0.05);
    }
}

// A sample whose table holds the launch connector at the zero offset, 15 m
// behind the front panel's reflection: measured at the stored positions,
// its loss and the total are the instrument's.
TEST(LaunchConnector, StoredLaunchMeasuresTheInstrumentsLoss) {
    const fs::path file = testsupport::SamplesDir() / "sid5432__M200_Sample_005_S13.sor";
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    const int read = ReadThroughCopy(t, file, "launch");
    ASSERT_EQ(read, 0);
    model::TraceRecord& r = t.Rec();
    ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
    ASSERT_GE(r.EventCount, 1);
    ASSERT_EQ(r.Events[0].Position[0], r.ZeroOffset);
    ASSERT_EQ(r.Events[0].SpliceLoss, 168);
    const std::int32_t storedTotal = r.TotalLoss;

    ASSERT_EQ(t.Search(), analysis::kOk);
    ASSERT_NE(r.Events[0].SpliceLoss, kNoValue);
    EXPECT_NEAR(r.Events[0].SpliceLoss / 1000.0, 0.168, 0.05);
    EXPECT_NEAR(r.TotalLoss / 1000.0, storedTotal / 1000.0, 0.1);
}

}  // namespace
