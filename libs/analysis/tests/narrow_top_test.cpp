// A reflection's top is read as the trace shows it: a top narrower than
// the pulse (the receiver shapes it), smoothed over a third of a pulse,
// lost half its height over the fibre before it, and a -45 or -56 dB end
// read 5 to 6 dB low.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::EndReflectance;
using analysis_test::RegisteredTrace;

namespace narrow_top_test {

// Reflective ends behind 60 km at 1 us, and behind 40 to 120 km at 10 us
// (a slope change, a launch cord, a plain fibre before them): read 4.8 to
// 6 dB under what they reflect, each is now within 4 dB of it at every set
// (the trace's own top over the fibre's line lies that close), and never
// above it by more than a technician's 2 dB.
TEST(NarrowTop, EndReflectanceReadAsTheTopShows) {
    const struct {
        const char* family;
        const char* id;
    } kCases[] = {{"spans", "spans/60km/1000ns/r56/m15"},
                  {"slopechange", "slopechange/1550nm/10000ns/c0.3/s1"},
                  {"launchcord", "launchcord/weak/10000ns/2p"},
                  {"ends-nopanel", "ends/nopanel/120km/10000ns/r45/m20"}};
    for (const auto& k : kCases)
        for (const sweep::SynthCase& c : ChosenCases(k.family, {k.id}))
            for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
                SCOPED_TRACE(c.id + " [" + set.name + "]");
                const double refl = EndReflectance(c, set);
                ASSERT_NE(refl, 0.0) << "no reflective end listed";
                EXPECT_GT(refl, c.endReflDb - 4.0);
                EXPECT_LT(refl, c.endReflDb + 2.0);
            }
}

// A weak front panel's reflection stands from the trace's first point, its
// top a pulse wide and falling with the backscatter under it: listed, it is
// listed at 0 m, not where its top falls away (306 m behind a 3 us panel,
// 96 m behind a 1 us one, read as a phantom there).
TEST(NarrowTop, AWeakPanelsReflectionStartsAtTheFirstPoint) {
    const struct {
        const char* family;
        const char* id;
        std::size_t set;
    } kCases[] = {{"breaks", "breaks/3000ns/3.5dB/s1", 1}, {"multimode", "multimode/1000ns/1.3dBkm/s1", 3}};
    for (const auto& k : kCases)
        for (const sweep::SynthCase& c : ChosenCases(k.family, {k.id})) {
            const sweep::CaseResult r = sweep::RunSynth(c);
            ASSERT_LT(k.set, r.bySet.size());
            EXPECT_TRUE(r.bySet[k.set].right) << c.id << ": " << r.bySet[k.set].why;
        }
}

}  // namespace narrow_top_test
