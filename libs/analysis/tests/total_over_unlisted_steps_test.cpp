// The total over a fibre with steps the thresholds leave unlisted sums
// the fibre's lines between them, the last one near the floor carried
// with the slope of the quieter fibre before it.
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

namespace total_over_unlisted_steps_test {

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

}  // namespace total_over_unlisted_steps_test
