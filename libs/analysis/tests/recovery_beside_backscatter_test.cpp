// The detector's backscatter slope beside a receiver's recovery: a block
// that falls as a recovering receiver does stands for no neighbour's
// backscatter, so the fibre behind a saturated reflection's recovery shows
// no phantom step at the finest splice threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep_case.h"
#include "testsupport/search_sweep.h"

namespace {

TEST(RecoveryBesideBackscatter, NoPhantomBehindASaturatedReflectionsRecovery) {
    const std::vector<sweep::SynthCase> cases =
        analysis_test::ChosenCases("satrefl", {"satrefl/weak/100ns/15dBkm/s1", "satrefl/nopanel/100ns/15dBkm/s1"});
    const std::vector<sweep::ThresholdSet>& sets = sweep::ThresholdSets();
    for (const sweep::SynthCase& c : cases) {
        const sweep::CaseResult r = sweep::RunSynth(c);
        ASSERT_EQ(r.bySet.size(), sets.size());
        for (std::size_t k = 0; k < sets.size(); ++k)
            EXPECT_TRUE(r.bySet[k].right) << c.id << " [" << sets[k].name << "]: " << r.bySet[k].why;
    }
}

}  // namespace
