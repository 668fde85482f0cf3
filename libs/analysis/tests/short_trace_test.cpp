// Traces of few points: a 1 km fibre with an open end at 1 us sampled 41
// points long, a 6 km link with a -20 dB connector at 3 us sampled 66
// points long, and a non-reflective end a pulse or two behind a connector
// at 3 ns, where a pulse is a couple of points and the fibre's fall into
// the noise takes one. The noise floor is read on the handful of points
// the trace holds there, and starts where the fall reaches it; the end's
// fall through the pulse is read on the point it leaves inside the band.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "model/trace_record.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"
#include "testsupport/synthetic_trace.h"

namespace short_trace_test {
namespace {

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::ExpectConnectorThenEnd;
using analysis_test::kIor;
using analysis_test::RegisteredTrace;

// The end where the fibre ends, within half a pulse, and every threshold
// set's table right by the sweep's judge.
TEST(ShortTrace, FloorOfAFewPointsEndsTheFibre) {
    const std::set<std::string> ids = {"flattop/openend/1000ns/p2.5/s1", "flattop/openend/1000ns/p2.5/s2",
                                       "flattop/openend/1000ns/p2.5/s3", "flattop/openend/1000ns/p3.5/s1",
                                       "flattop/r20/3000ns/p2.5/s1",     "flattop/r20/3000ns/p2.5/s2"};
    std::vector<sweep::SynthCase> cases = ChosenCases("flattop", ids);
    for (const sweep::SynthCase& c : cases) {
        SCOPED_TRACE(c.id);
        {
            RegisteredTrace t = BuiltCase(c);
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            ASSERT_LT(r.PointCount, 100) << "a short trace";
            ASSERT_NE(r.FiberEndPos, model::kNoValue);
            const double halfPulseKm = 0.5 * sweep::CasePulseKm(c.pulseNs) + 0.002;
            EXPECT_LE(std::abs(r.FiberEndPos - testsupport::KmToPosition(c.fibreKm, kIor)),
                      testsupport::KmToPosition(halfPulseKm, kIor));
        }
        const sweep::CaseResult res = sweep::RunSynth(c);
        for (std::size_t k = 0; k < res.bySet.size(); ++k)
            EXPECT_TRUE(res.bySet[k].right) << "[" << sweep::ThresholdSets()[k].name << "]: " << res.bySet[k].why;
    }
}

// A pulse of a couple of points: the connector keeps its reflection and
// 0.4 dB, the end follows at its place without one, at a splice threshold
// over the connector's loss and one under it.
TEST(ShortTrace, EndFallOfOnePointBehindAConnector) {
    const std::set<std::string> ids = {"endbehind/3ns/1p/s1", "endbehind/3ns/1.5p/s2", "endbehind/3ns/2p/s1"};
    for (const sweep::SynthCase& c : ChosenCases("endbehind", ids))
        for (const std::int32_t splice : {500, 200}) {
            SCOPED_TRACE(testing::Message() << c.id << ", splice threshold " << splice);
            RegisteredTrace t = BuiltCase(c, splice, 40000, 3000);
            ASSERT_EQ(t.Search(), analysis::kOk);
            ExpectConnectorThenEnd(t.Rec(), c, 100.0);
        }
}

}  // namespace
}  // namespace short_trace_test
