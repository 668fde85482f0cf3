// A step of a tenth of a dB well clear of the noise is found at every
// splice threshold, listed or not: below a coarse threshold it still bounds
// its neighbours' lines, so that no range runs across it. The total then
// sums the fibre's lines between such steps, the last one near the floor
// carried with the slope of the quieter fibre before it; and a feature on a
// receiver's recovery behind a reflection is no step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/sample_files.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;

namespace steps_under_the_floor_test {

constexpr std::int32_t kSplice = 500, kRefl = 40000, kEnd = 3000;  // a user's 0.5/40/3

// The fall of the case's fibre from its start to its end, events' losses
// included, in 0.001 dB.
double TrueTotal(const sweep::SynthCase& c) {
    double fall = c.attenDbPerKm * c.fibreKm;
    for (const testsupport::SynthEvent& e : c.events) fall += e.lossDb;
    return 1000.0 * fall;
}

// Spans ending in the noise, a 0.1 dB splice every 20 km: unlisted at
// 0.5 dB, each bounds the lines beside it. The last line, near the floor,
// read with its own slope carried the fibre's level 0.4 dB off (100 km at
// 3 us: 20.899 dB for 20.400). The noise at the end allows 0.3 dB.
TEST(StepsUnderTheFloor, TheTotalSumsTheLinesBetweenUnlistedSteps) {
    for (const char* id :
         {"noisyspans/100km/3000ns/m2/s1", "noisyspans/100km/10000ns/m2/s1", "noisyspans/125km/3000ns/m2/s1"}) {
        SCOPED_TRACE(id);
        const auto cases = ChosenCases("noisyspans", {id});
        ASSERT_EQ(cases.size(), 1u);
        RegisteredTrace t = BuiltCase(cases[0], kSplice, kRefl, kEnd);
        t.Rec().FixedEvents = 0;
        ASSERT_EQ(t.Search(), analysis::kOk);
        ASSERT_NE(t.Rec().TotalLoss, model::kNoValue);
        EXPECT_NEAR(t.Rec().TotalLoss, TrueTotal(cases[0]), 300.0);
    }
}

// The loss of the listed event nearest `km` in the table, kNoValue where
// none lies within `tolKm`.
std::int32_t LossNear(const model::TraceRecord& r, double km, double tolKm) {
    const std::int32_t at = testsupport::KmToPosition(km, r.IOR / 1e6) + r.ZeroOffset;
    const std::int32_t tol = testsupport::KmToPosition(tolKm, r.IOR / 1e6);
    std::int32_t loss = model::kNoValue, best = tol + 1;
    for (int i = 0; i < r.EventCount; ++i)
        if (const std::int32_t d = std::abs(r.Events[i].Position[0] - at); d < best) {
            best = d;
            loss = r.Events[i].SpliceLoss;
        }
    return loss;
}

// At 0.5 dB the fine detector's floor hid a -0.11 dB gainer 40 m before
// a 0.59 dB splice (the splice's left line ran across it, and its loss
// fell under the threshold), and a 0.1 dB step beside a 0.6 dB one (read
// 0.521).
TEST(StepsUnderTheFloor, AStepUnderTheThresholdBoundsItsNeighbours) {
    struct Row {
        const char* sample;
        double km;
        std::int32_t loss;
    };
    for (const Row& row : {Row{"fabry44__F1_TT07_FO_004_1310_OE.sor", 10.424, 590},
                           Row{"mooslerTxx__EXFO_FTB7400_1550_U.SOR", 6.715, 600}}) {
        SCOPED_TRACE(row.sample);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        ASSERT_EQ(analysis_test::ReadThroughCopy(t, testsupport::FindSample(row.sample), "floor"), 0);
        model::TraceRecord& r = t.Rec();
        r.FixedEvents = 0;
        r.SpliceThreshold = kSplice;
        r.ReflThreshold = kRefl;
        r.EndThreshold = kEnd;
        ASSERT_EQ(t.Search(), analysis::kOk);
        const std::int32_t loss = LossNear(r, row.km, 0.05);
        if (loss == model::kNoValue)
            ADD_FAILURE() << "no event listed at " << row.km << " km";
        else
            EXPECT_NEAR(loss, row.loss, 50);
    }
}

// A saturated reflection's receiver recovers over the fibre behind it: a
// faint feature on that recovery is no step, and the 0.5 dB event behind
// keeps the whole fibre for its line (it read 0.388 dB with the feature
// taken for one).
TEST(StepsUnderTheFloor, AFeatureOnARecoveryIsNoStep) {
    const auto cases = ChosenCases("satrefl", {"satrefl/weak/1000ns/15dBkm/s1"});
    ASSERT_EQ(cases.size(), 1u);
    RegisteredTrace t = BuiltCase(cases[0], kSplice, kRefl, kEnd);
    t.Rec().FixedEvents = 0;
    ASSERT_EQ(t.Search(), analysis::kOk);
    const std::int32_t loss = LossNear(t.Rec(), 3.0, 0.1);
    ASSERT_NE(loss, model::kNoValue);
    EXPECT_NEAR(loss, 500, 50);
}

}  // namespace steps_under_the_floor_test
