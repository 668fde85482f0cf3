// A weak reflective end at a long pulse: its top stands about a quarter
// pulse (the fibre's backscatter drains away under the pulse while the
// reflection's power stays whole), and its base is the fibre's line at the
// peak, however early the noise starts the event. Averaged over a third of
// a pulse from a base read points before the rise, a -45 dB end at 10 us
// read -54.2 dB behind 120 km and -51.3 dB behind a steeper first fibre.
// A spike of noise far along the fibre does not hide the end's top.
#include <gtest/gtest.h>

#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::EndReflectance;
using analysis_test::RegisteredTrace;

namespace end_top_width_test {

// The end listed with a reflectance within a technician's 2 dB above what
// it reflects and 4.5 dB under it at every set: the trace's top over the
// fibre's line lies 1.5 dB under, and the point noise of a top a quarter
// pulse wide moves it 3 dB more.
void ExpectEndReadAtEverySet(const sweep::SynthCase& c) {
    for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
        SCOPED_TRACE(c.id + " [" + set.name + "]");
        const double refl = EndReflectance(c, set);
        ASSERT_NE(refl, 0.0) << "no reflective end listed";
        EXPECT_GT(refl, c.endReflDb - 4.5);
        EXPECT_LT(refl, c.endReflDb + 2.0);
    }
}

TEST(EndTopWidth, WeakEndAtALongPulseReadsWhatTheTopShows) {
    const struct {
        const char* family;
        const char* id;
    } kCases[] = {{"ends-nopanel", "ends/nopanel/120km/10000ns/r45/m8"},
                  {"ends-saturated", "ends/saturated/120km/10000ns/r45/m8"},
                  {"steepfirst", "steepfirst/10000ns/m8/s1"}};
    for (const auto& k : kCases)
        for (const sweep::SynthCase& c : ChosenCases(k.family, {k.id})) ExpectEndReadAtEverySet(c);
}

// One-sample spikes of 3 and 10 dB along a 60 km fibre at 10 us swell the
// scatter of the ranges either side, not the noise a top stands in: the
// -45 dB end (its top 0.3 dB over a fibre of 0.002 dB noise) was listed
// without a reflectance at every set, and behind 10 dB spikes the -45 dB
// front panel was left out at the file's own thresholds (-55 dB).
TEST(EndTopWidth, SpikesAlongTheFibreLeaveTheReflections) {
    for (const sweep::SynthCase& c :
         ChosenCases("flattop", {"flattop/spikes/10000ns/3dB/s1", "flattop/spikes/10000ns/10dB/s2"})) {
        ExpectEndReadAtEverySet(c);
        RegisteredTrace t = BuiltCase(c);
        t.Rec().FixedEvents = 0;
        ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_GT(r.EventCount, 1) << c.id;
        EXPECT_EQ(r.Events[0].Position[0], 0) << c.id;
        ASSERT_NE(r.Events[0].ReturnLoss, model::kNoValue) << c.id;
        EXPECT_NEAR(-r.Events[0].ReturnLoss / 1000.0, -45.0, 2.0) << c.id;
    }
}

}  // namespace end_top_width_test
