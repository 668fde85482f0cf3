// An event's ranges are the fibre next to it: each stops at the nearest
// change of its line (of attenuation, or a step too small to be listed),
// and a range running toward the noise floor keeps its points until the
// floor's noise grows over them. Judged by the sweep's judge at every
// threshold set.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::ChosenCases;

namespace {

void ExpectRightAtEverySet(const std::string& family, const std::set<std::string>& ids) {
    for (const sweep::SynthCase& c : ChosenCases(family, ids)) {
        const sweep::CaseResult r = sweep::RunSynth(c);
        ASSERT_EQ(r.bySet.size(), sweep::ThresholdSets().size());
        for (std::size_t k = 0; k < r.bySet.size(); ++k)
            EXPECT_TRUE(r.bySet[k].right) << c.id << " [" << sweep::ThresholdSets()[k].name << "]: " << r.bySet[k].why;
    }
}

}  // namespace

// 2 km at 0.40 dB/km, then 6 km at 0.20: the bend at 2 km was no change of
// line to a range reaching across it where the lines did not meet within
// their errors, and the table read 1.600 or 1.760 dB for the 2.000 dB the
// fibre falls, or listed a -0.104 dB phantom at 3.926 km.
TEST(EventRanges, ASteeperFirstFibreIsReadToItsEnd) {
    ExpectRightAtEverySet("steepfirst", {"steepfirst/300ns/m8/s2", "steepfirst/1000ns/m8/s2"});
}

// A -14 dB end 62 m out at 10 ns, 20 dB over the noise: its range behind
// was cut short to where its level at the event looked surest, onto the
// reflection's own fall, and the end was listed with no reflectance.
TEST(EventRanges, AShortFibresReflectiveEndKeepsItsReflectance) {
    for (const char* family : {"ends-nopanel", "ends-weak", "ends-clipped", "ends-saturated"}) {
        const std::string panel = std::string(family).substr(5);
        ExpectRightAtEverySet(family, {"ends/" + panel + "/0.062km/10ns/r14rec/m20"});
    }
}
