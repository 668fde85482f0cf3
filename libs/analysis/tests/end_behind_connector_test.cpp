// A non-reflective fibre end one and a half to two pulses behind a -25 dB,
// 0.4 dB connector: the fibre between, shorter than a line needs, still
// shows the connector's step once its reflection has passed. The connector
// is an event with its own loss, and the end starts where the trace falls
// off the fibre behind it, listed without a reflectance.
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

}  // namespace
