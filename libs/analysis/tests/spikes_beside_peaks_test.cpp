// One-sample spikes of the receiver's electronics on the fibre are noise,
// not the backscatter's: a 60 km fibre at 10 us with three 3 or 10 dB
// spikes on it lost its -45 dB front panel (10 dB spikes) and its -45 dB
// end's reflectance (either), their peaks judged against a range's scatter
// the spikes swelled a thousandfold.
#include <gtest/gtest.h>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;

namespace spikes_beside_peaks_test {

// At every set: the end reflective with its reflectance read (within 4 dB
// of -45 dB, the end's narrow top read low as at 10 us without spikes),
// the panel at 0 m listed as a reflection wherever the set's reflectance
// threshold lies 10 dB past -45 dB (at -45 dB itself the panel, read
// within a dB or two, may fall either side), and no spike listed.
TEST(SpikesBesidePeaks, PanelAndEndReflectionsStandOutOfTheBackscattersNoise) {
    for (const sweep::SynthCase& c :
         ChosenCases("flattop", {"flattop/spikes/10000ns/3dB/s1", "flattop/spikes/10000ns/10dB/s2"}))
        for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
            SCOPED_TRACE(c.id + " [" + set.name + "]");
            RegisteredTrace t = BuiltCase(c, set);
            t.Rec().FixedEvents = 0;
            ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            const bool panelListed = t.Rec().ReflThreshold >= 55000;
            ASSERT_EQ(r.EventCount, panelListed ? 2 : 1);
            if (panelListed) {
                EXPECT_EQ(r.Events[0].Position[0], 0);
                EXPECT_EQ(r.Events[0].EventType, analysis::kReflective);
            }
            const model::EventEntry& end = r.Events[r.EventCount - 1];
            EXPECT_EQ(end.EventType, analysis::kFiberEnd);
            ASSERT_NE(end.ReturnLoss, model::kNoValue);
            EXPECT_GT(-end.ReturnLoss / 1000.0, c.endReflDb - 4.0);
            EXPECT_LT(-end.ReturnLoss / 1000.0, c.endReflDb + 2.0);
        }
}

}  // namespace spikes_beside_peaks_test
