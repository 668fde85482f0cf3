// A step between the front panel and the first line of fibre, closer to
// either than a line needs, stays in the total when a threshold leaves it
// unlisted: a higher threshold only drops rows from the table, never loss
// from the fibre.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "testsupport/search_sweep.h"

using analysis_test::RegisteredTrace;

namespace steps_near_start {

// Real 2.5 us traces with connections 0.1-0.5 dB within 2.5 km of their
// start (a launch reel's at the zero offset in HOWLAN194): at every set with
// the same end the total is what the trace falls from the zero offset to it.
TEST(StepsNearStart, RealTracesKeepTheirFirstConnectionsAtEverySet) {
    const char* dir = std::getenv("QL_REAL_TRACES");
    if (!dir) GTEST_SKIP() << "QL_REAL_TRACES not set";
    struct Row {
        const char* file;
        double total;
        // A set whose total is off by a fault of an event's loss (read over
        // lines that take in unlisted steps), not of the fibre's fall: 0 for none.
        std::int32_t eventLossOffAt;
    };
    const Row rows[] = {
        {"frsilentframe/LANKAN439_1550.sor", 23.155, 0},
        {"frsilentframe/KANLAN812_1550.sor", 22.723, 0},
        {"refl/CHEPLA0609_1550.sor", 20.920, 0},
        {"refl/HOWLAN194_1550.sor", 23.836, 1000},
    };
    for (const Row& row : rows) {
        const std::filesystem::path file = std::filesystem::path(dir) / "lakeosoyoos/desktop/tests/fixtures" / row.file;
        if (!std::filesystem::exists(file)) continue;
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        ASSERT_EQ(analysis_test::ReadThroughCopy(t, file, "steps"), 0) << row.file;
        for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
            // The same end: an end threshold under an event's loss ends the
            // fibre at that event.
            if (set.splice == 0 || set.end < 3000 || set.splice == row.eventLossOffAt) continue;
            SCOPED_TRACE(testing::Message() << row.file << " [" << set.name << "]");
            const std::int32_t total = SearchedTotal(t, set);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, row.total, 0.1);
        }
    }
}

}  // namespace steps_near_start
