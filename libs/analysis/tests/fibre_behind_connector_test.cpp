// A non-reflective fibre end three pulses behind a -25 dB, 0.4 dB connector
// at a pulse of a few points: the points of fibre between the connector's
// reflection and the end's fall (a point long at this sampling) stand level,
// far over the floor, right up to the fall. The fibre goes on behind the
// connector: the connector is listed with its loss and the end comes after
// it, without a reflectance.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

namespace fibre_behind_connector_test {

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::ExpectConnectorThenEnd;
using analysis_test::RegisteredTrace;

TEST(FibreBehindConnector, PointsOfFibreRightBeforeTheEndsFallKeepTheConnector) {
    for (const sweep::SynthCase& c : ChosenCases("endbehind", {"endbehind/3ns/3p/s1"}))
        // Thresholds under and over the connector's loss: the connector's
        // reflection lists it either way.
        for (const std::int32_t splice : {50, 500}) {
            SCOPED_TRACE(testing::Message() << c.id << ", splice threshold " << splice);
            RegisteredTrace t = BuiltCase(c, splice, 40000, 3000);
            ASSERT_EQ(t.Search(), analysis::kOk);
            ExpectConnectorThenEnd(t.Rec(), c, 100.0);
        }
}

}  // namespace fibre_behind_connector_test
