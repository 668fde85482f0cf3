// A section's loss is the fibre's fall between two events, read from the
// model of the trace: the receiver's recovery behind a clipped front
// panel is never fibre, so a section that lies on it falls no faster than
// fibre can.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "testsupport/sample_files.h"

using analysis_test::RegisteredTrace;

namespace section_model_test {

// The steepest any fibre falls, in dB/km: multimode at 1300 nm.
constexpr double kSteepestFibreDbPerKm = 1.5;

// A 30 ns trace whose clipped front panel leaves the receiver recovering,
// some 5 to 8 dB/km, up to a 5.6 dB step at 67 m. At the file's own
// thresholds, which list the step, the section before it lies wholly on
// that recovery: its loss is at most the steepest fibre's fall over 67 m,
// not the recovery's line (0.52 dB), and the step keeps its own loss.
TEST(SectionModel, ASectionOnThePanelsRecoveryFallsNoFasterThanFibre) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    ASSERT_EQ(analysis_test::ReadThroughCopy(t, testsupport::SamplesDir() / "mjuenema__otdr7.sor", "sectmodel"), 0);
    model::TraceRecord& r = t.Rec();
    r.FixedEvents = 0;
    ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
    ASSERT_EQ(t.Search(), analysis::kOk);
    int step = -1;
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].SpliceLoss != model::kNoValue && r.Events[i].SpliceLoss > 5000) step = i;
    ASSERT_GT(step, 0) << "the 5.6 dB step is listed";
    const model::EventEntry& e = r.Events[step];
    ASSERT_NE(e.SectionLoss, model::kNoValue);
    const double km = (e.Position[0] - r.Events[step - 1].Position[0]) / 1e5;
    ASSERT_NEAR(km, 0.067, 0.005);
    EXPECT_GE(e.SectionLoss, 0);
    EXPECT_LE(e.SectionLoss / 1000.0, kSteepestFibreDbPerKm * km + 0.005);
    EXPECT_NEAR(e.SpliceLoss / 1000.0, 5.6, 0.1);
}

}  // namespace section_model_test
