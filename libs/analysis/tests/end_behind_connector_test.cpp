// A non-reflective fibre end one and a half to two pulses behind a -25 dB,
// 0.4 dB connector: the fibre between, shorter than a line needs, still
// shows the connector's step once its reflection has passed. The connector
// is an event with its own loss, and the end starts where the trace falls
// off the fibre behind it, listed without a reflectance. One pulse behind
// the connector no fibre shows between the two falls: the end's own fall,
// the fibre behind cut off and seen through the pulse, gives the level the
// connector's loss is read against and the point the end starts at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "libs/analysis/analysis.h"
#include "model/trace_record.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"
#include "testsupport/synthetic_trace.h"

namespace {

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::ExpectConnectorThenEnd;
using analysis_test::RegisteredTrace;

TEST(EndBehindConnector, ConnectorKeepsItsLossAndTheEndItsPlace) {
    const std::set<std::string> ids = {"endbehind/30ns/1.5p/s1", "endbehind/300ns/2p/s1", "endbehind/1000ns/1.5p/s2",
                                       "endbehind/10000ns/2p/s1"};
    for (const sweep::SynthCase& c : ChosenCases("endbehind", ids)) {
        // A splice threshold over the connector's loss (the end's connector
        // was joined to the end there) and one under it.
        for (const std::int32_t splice : {500, 200}) {
            SCOPED_TRACE(testing::Message() << c.id << ", splice threshold " << splice);
            RegisteredTrace t = BuiltCase(c, splice, 40000, 3000);
            ASSERT_EQ(t.Search(), analysis::kOk);
            ExpectConnectorThenEnd(t.Rec(), c, 100.0);
        }
    }
}

// One pulse behind the connector, 30 ns to 10 us: the trace falls from
// the connector's reflection straight into the end's fall. Where the
// thresholds list the connector it keeps its 0.4 dB and the end follows at
// its place; where they do not (9 dB splice, -20 dB reflectance), its loss
// stays in the total.
TEST(EndBehindConnector, OnePulseBehindTheEndsFallGivesTheFibreBetween) {
    const std::set<std::string> ids = {"endbehind/30ns/1p/s1", "endbehind/300ns/1p/s2", "endbehind/1000ns/1p/s1",
                                       "endbehind/10000ns/1p/s2"};
    for (const sweep::SynthCase& c : ChosenCases("endbehind", ids)) {
        for (const std::int32_t splice : {500, 200}) {
            SCOPED_TRACE(testing::Message() << c.id << ", splice threshold " << splice);
            RegisteredTrace t = BuiltCase(c, splice, 40000, 3000);
            ASSERT_EQ(t.Search(), analysis::kOk);
            ASSERT_GE(t.Rec().EventCount, 2);
            ExpectConnectorThenEnd(t.Rec(), c, 100.0);
            // One reflection, no group with the end's fall.
            EXPECT_EQ(t.Rec().Events[t.Rec().EventCount - 2].EventType, analysis::kReflective);
        }
        SCOPED_TRACE(c.id + ", the connector under the thresholds");
        RegisteredTrace t = BuiltCase(c, 9000, 20000, 99000);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_GE(r.EventCount, 1);
        EXPECT_EQ(r.Events[r.EventCount - 1].EventType, analysis::kFiberEnd);
        EXPECT_NEAR(r.TotalLoss, 0.2 * c.fibreKm * 1000.0 + 400.0, 100.0);
    }
}

}  // namespace
