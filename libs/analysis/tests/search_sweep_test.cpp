// The event search's standing sweep: every synthetic class of trace and
// every real trace at hand, each at several threshold sets, judged by what
// is right. A case the baseline (search_sweep_baseline.tsv) records as
// right must stay right; the cases that turned wrong are listed with what
// was wrong. `search_figures --sweep --baseline FILE` rewrites the
// baseline from the current search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/search_sweep.h"
#include "testsupport/sample_files.h"

namespace {

void ExpectNoneTurnedWrong(const std::vector<sweep::CaseResult>& results) {
    const sweep::Baseline base = sweep::ReadBaseline(QL_SWEEP_BASELINE);
    ASSERT_FALSE(base.empty()) << "no baseline at " << QL_SWEEP_BASELINE;
    std::string listed;
    int fresh = 0;
    for (const sweep::CaseResult& r : results) fresh += base.count(r.id) ? 0 : 1;
    for (const std::string& line : sweep::TurnedWrong(base, results)) listed += "\n  " + line;
    EXPECT_TRUE(listed.empty()) << "cases right in the baseline and wrong now:" << listed;
    if (fresh > 0) std::printf("%d cases not in the baseline yet\n", fresh);
}

class SearchSweep : public testing::TestWithParam<std::string> {};

TEST_P(SearchSweep, CasesThatWereRightStayRight) { ExpectNoneTurnedWrong(sweep::RunFamily(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Classes, SearchSweep, testing::ValuesIn(sweep::Families()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// The sample traces (and those of QL_EXTRA_SAMPLES where it is set).
TEST(SearchSweepRealTraces, SamplesThatWereRightStayRight) { ExpectNoneTurnedWrong(sweep::RunSamples()); }

// The real traces of QL_REAL_TRACES.
TEST(SearchSweepRealTraces, RealTracesThatWereRightStayRight) {
    if (sweep::RealTracesDir().empty()) GTEST_SKIP() << "needs real traces: set QL_REAL_TRACES to their folder";
    ExpectNoneTurnedWrong(sweep::RunRealFolder(sweep::RealTracesDir(), "real", true));
}

}  // namespace
