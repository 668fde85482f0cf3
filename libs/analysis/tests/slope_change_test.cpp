// A fibre may change its attenuation anywhere without an event: the trace
// is two lines that meet without a step. No event is listed there, and an
// event's loss is read between the lines of the fibre next to it, which
// stop at the change: a range reaching across it tilts its line and moves
// its level at the event.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;

namespace {

// The case's own thresholds (all zeros), and the finest a user may type:
// 0.01 dB splices, where a bend read as a step would be listed.
struct Set {
    const char* name;
    std::int32_t splice, refl, end;
};
const Set kSets[] = {{"own", 0, 0, 0}, {"0.01/60/1", 10, 60000, 1000}};

// Between the front panel and the end the table lists the case's events
// alone, each with its own loss.
void ExpectOnlyTheCaseEvents(const sweep::SynthCase& c) {
    for (const Set& set : kSets) {
        SCOPED_TRACE(c.id + " [" + set.name + "]");
        RegisteredTrace t = BuiltCase(c, set.splice, set.refl, set.end);
        t.Rec().FixedEvents = 0;
        ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        std::vector<double> losses;
        for (int i = 0; i < r.EventCount; ++i) {
            const model::EventEntry& e = r.Events[i];
            if (e.EventType == analysis::kFiberEnd || (i == 0 && e.SpliceLoss == model::kNoValue))
                continue;  // the end, the panel
            losses.push_back(e.SpliceLoss == model::kNoValue ? NAN : e.SpliceLoss / 1000.0);
        }
        ASSERT_EQ(losses.size(), c.events.size());
        for (std::size_t k = 0; k < losses.size(); ++k) EXPECT_NEAR(losses[k], c.events[k].lossDb, 0.05);
    }
}

// A 0.4 dB connector before or after the change (0.19 to 0.35 dB/km at
// 1550 nm, 0.22 to 0.5 at 1625 nm) at pulses of 3 ns to 3 us: read with a
// range across the change it was 0.25 to 0.52 dB, and the change itself was
// listed as a -0.2 to 0.75 dB event. A range that runs past the change
// (its points there lying on the other line) listed it as a -0.014 dB
// gain at 0.01 dB splices (1550 nm, 300 ns).
TEST(SlopeChange, NoEventAtTheChangeAndTheConnectorReadOnItsOwnFibre) {
    for (const sweep::SynthCase& c :
         ChosenCases("slopechange", {"slopechange/1550nm/1000ns/c0.3/s1", "slopechange/1625nm/3ns/c0.3/s1",
                                     "slopechange/1625nm/1000ns/c0.75/s1", "slopechange/1625nm/3000ns/c0.3/s1",
                                     "slopechange/1550nm/300ns/c0.75/s1"}))
        ExpectOnlyTheCaseEvents(c);
}

// A first fibre steeper than the rest (0.40 then 0.20 dB/km): its bend
// was listed as a 0.1 to 0.17 dB event; where the first fibre's range ran
// 0.09 km past the bend, as a -0.022 dB gain at 0.01 dB splices (300 ns).
TEST(SlopeChange, NoEventWhereASteeperFirstFibreEnds) {
    for (const sweep::SynthCase& c :
         ChosenCases("steepfirst", {"steepfirst/3ns/m8/s2", "steepfirst/30ns/m8/s1", "steepfirst/300ns/m8/s1"}))
        ExpectOnlyTheCaseEvents(c);
}

}  // namespace
