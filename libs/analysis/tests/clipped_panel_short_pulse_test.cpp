// At a pulse of a few points the front panel's clipped top lasts only two
// or three of them, and the detector's stretch starts on its fall, after
// the trace's first point. A panel whose top holds the receiver's ceiling
// from the first point is still the panel: listed at the trace's start as
// saturated, its reflectance a bound, at every threshold set. An unclipped
// panel that short is an ordinary reflection.
#include <gtest/gtest.h>

#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

namespace clipped_panel_short_pulse_test {

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;

// Case `c` searched at every threshold set of the sweep: the table ends at
// the fibre's end, and lists the panel at the trace's start as saturated
// where `clipped`; where not, no event is saturated.
void ExpectPanel(const sweep::SynthCase& c, bool clipped) {
    for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
        SCOPED_TRACE(c.id + " [" + set.name + "]");
        RegisteredTrace t = BuiltCase(c, set);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_GE(r.EventCount, 1);
        EXPECT_EQ(r.Events[r.EventCount - 1].EventType, analysis::kFiberEnd);
        if (!clipped) {
            for (int i = 0; i < r.EventCount; ++i) EXPECT_NE(r.Events[i].EventType, analysis::kSaturated) << i;
            continue;
        }
        ASSERT_GE(r.EventCount, 2) << "the clipped panel is not listed";
        const model::EventEntry& panel = r.Events[0];
        EXPECT_EQ(panel.Position[0], 0);
        EXPECT_EQ(panel.EventType, analysis::kSaturated);
        EXPECT_NE(panel.ReturnLoss, model::kNoValue);
    }
}

// A -14 dB panel clipped 10 dB over a 30 m fibre at 3 ns, 2.5 points a
// pulse, whose end reaches the same ceiling: two points on the top.
TEST(ClippedPanelShortPulse, PanelHoldingTheCeilingIsListedSaturatedAtTheStart) {
    for (const sweep::SynthCase& c :
         ChosenCases("ends-clipped", {"ends/clipped/0.03km/3ns/r45/m8", "ends/clipped/0.03km/3ns/r14/m8",
                                      "ends/clipped/0.03km/3ns/r14/m20", "ends/clipped/0.03km/3ns/r14rec/m8",
                                      "ends/clipped/0.03km/3ns/r14rec/m20"}))
        ExpectPanel(c, true);
}

// A weak panel as short, standing under the receiver's ceiling: no clip.
TEST(ClippedPanelShortPulse, UnclippedPanelAsShortIsNoSaturation) {
    for (const sweep::SynthCase& c : ChosenCases("ends-weak", {"ends/weak/0.03km/3ns/nr/m8"})) ExpectPanel(c, false);
}

}  // namespace clipped_panel_short_pulse_test
