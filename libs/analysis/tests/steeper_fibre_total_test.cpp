// A fibre may fall faster over one part than over the rest without an
// event between: the total is the fall of both lines. A steeper first
// fibre behind the front panel is fibre, not the receiver recovering (it
// falls as a straight line, as fibre can); and the trace shows each line's
// level half a pulse late, so at long pulses two lines of unlike slope
// give the fall between two places only read half a pulse on. Nor is a
// connector close behind a weak panel part of the panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::kIor;
using analysis_test::RegisteredTrace;

namespace steeper_fibre_total_test {

// The fall of the case's fibre from its start to its end, events' losses
// included, in 0.001 dB.
double TrueTotal(const sweep::SynthCase& c) {
    double fall = 0, at = 0, rate = c.attenDbPerKm;
    for (const testsupport::AttenChange& ch : c.attenChanges) {
        fall += rate * (ch.km - at);
        at = ch.km;
        rate = ch.dbPerKm;
    }
    fall += rate * (c.fibreKm - at);
    for (const testsupport::SynthEvent& e : c.events) fall += e.lossDb;
    return 1000.0 * fall;
}

struct Row {
    const char* family;
    const char* id;
    std::int32_t splice, refl, end;  // all zeros: the case's own
};

// 2 km at 0.40 dB/km, then 6 km at 0.20: the first 2 km were claimed as
// the panel's recovery (total 1.600 dB for 2.000); at 100 ns quarter by
// quarter, each read against a line over the rest that took in part of
// the steeper fibre too (1.599 dB). At 10 us the first
// line runs 10 km and the change shows over a pulse: read at the places
// themselves, the total was 10.33 dB for 10.21, and 14.37 for 14.54 where
// 0.22 dB/km turns to 0.5 at 1625 nm.
const Row kRows[] = {
    {"steepfirst", "steepfirst/1000ns/m20/s1", 0, 0, 0},
    {"steepfirst", "steepfirst/100ns/m8/s2", 200, 55000, 3000},
    {"steepfirst", "steepfirst/100ns/m8/s1", 200, 55000, 3000},
    {"steepfirst", "steepfirst/300ns/m20/s2", 10, 60000, 1000},
    {"steepfirst", "steepfirst/3000ns/m20/s1", 200, 55000, 3000},
    {"steepfirst", "steepfirst/10000ns/m20/s1", 0, 0, 0},
    {"slopechange", "slopechange/1625nm/10000ns/c0.3/s1", 0, 0, 0},
};

TEST(SteeperFibreTotal, TheTotalIsTheFallOfBothLines) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.id) + " at " + std::to_string(row.splice) + "/" + std::to_string(row.refl) + "/" +
                     std::to_string(row.end));
        const auto cases = ChosenCases(row.family, {row.id});
        ASSERT_EQ(cases.size(), 1u);
        RegisteredTrace t = BuiltCase(cases[0], row.splice, row.refl, row.end);
        t.Rec().FixedEvents = 0;
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_NE(r.TotalLoss, model::kNoValue);
        EXPECT_NEAR(r.TotalLoss, TrueTotal(cases[0]), 60.0);
    }
}

// A weak (-45 dB) front panel at 3 us stands 1.6 dB over the fibre, and a
// 0.35 dB connector two pulses out rises 1.5 dB out of the fibre between:
// the two were one group at 0 m, the connector's loss counted nowhere
// (total 2.452 dB for 2.801).
TEST(SteeperFibreTotal, AConnectorTwoPulsesBehindAWeakPanelIsAnEventOfItsOwn) {
    const auto cases = ChosenCases("launchcord", {"launchcord/weak/3000ns/2p"});
    ASSERT_EQ(cases.size(), 1u);
    const sweep::SynthCase& c = cases[0];
    RegisteredTrace t = BuiltCase(c);
    t.Rec().FixedEvents = 0;
    ASSERT_EQ(t.Search(), analysis::kOk);
    const model::TraceRecord& r = t.Rec();
    const std::int32_t at = testsupport::KmToPosition(c.events[0].km, kIor);
    const std::int32_t halfPulse = testsupport::KmToPosition(0.5 * sweep::CasePulseKm(c.pulseNs), kIor);
    int found = -1;
    for (int i = 0; i < r.EventCount; ++i)
        if (std::abs(r.Events[i].Position[0] - at) <= halfPulse) found = i;
    ASSERT_GE(found, 1) << "the connector listed apart from the panel";
    EXPECT_NEAR(r.Events[found].SpliceLoss, 350, 50);
    EXPECT_NEAR(r.TotalLoss, TrueTotal(c), 60.0);
}

}  // namespace steeper_fibre_total_test
