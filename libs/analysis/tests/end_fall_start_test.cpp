// A non-reflective fibre end three pulses behind a -25 dB, 0.4 dB
// connector. The end's fall runs from the fibre's level into the noise
// floor: it starts where the trace leaves the fibre behind the connector by
// its noise, not by a share of that whole fall, and the fibre the
// connector's loss is read on stops there.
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

namespace end_fall_start_test {

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::ExpectConnectorThenEnd;
using analysis_test::RegisteredTrace;

TEST(EndFallStart, ConnectorLossReadOnTheFibreBeforeTheEndsFall) {
    const std::set<std::string> ids = {"endbehind/30ns/3p/s1", "endbehind/300ns/3p/s1", "endbehind/1000ns/3p/s2"};
    const auto& sets = sweep::ThresholdSets();
    for (const sweep::SynthCase& c : ChosenCases("endbehind", ids)) {
        // The file's own thresholds and a user's 0.2 dB splice, -55 dB
        // reflectance and 3 dB end.
        for (std::size_t k : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << c.id << " [" << sets[k].name << "]");
            RegisteredTrace t = BuiltCase(c, sets[k]);
            ASSERT_EQ(t.Search(), analysis::kOk);
            ExpectConnectorThenEnd(t.Rec(), c, 60.0);
        }
    }
}

}  // namespace end_fall_start_test
