// Two reflections of like strength close together (a launch cord's front
// panel and the connector at its far end) reach the trace's top within a
// few levels of each other; that common height is no receiver's ceiling.
// Clipped below it, both tops are pinned at one level and both saturated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace coincident_tops_test {

struct Cord {
    int pulseNs;
    double pulses;  // the connector's distance in pulses
};

// A -45 dB front panel and a -45 dB, 0.35 dB connector `pulses` behind it
// on quiet fibre, sixteen points to the pulse, with the receiver's noise.
SynthSpec LaunchCord(const Cord& c) {
    SynthSpec s;
    s.pulseNs = c.pulseNs;
    const double pulseKm = testsupport::PulseKm(s);
    s.pointStep = static_cast<std::int32_t>(std::lround(pulseKm / 16.0 * 1e5 * s.ior / 1.5));
    s.fiberEndKm = 2.0;
    s.pointCount = testsupport::PointOf(s, 2.6);
    s.startLevelDb = 30.0;
    s.noiseFloorDb = 5.0;
    s.endReflectanceDb = -45.0;
    s.events = {{0.0, 0.0, -45.0}, {c.pulses * pulseKm, 0.35, -45.0}};
    return s;
}

// The kinds of the first two events a search lists (panel, connector).
std::pair<int, int> SearchedKinds(const Cord& c, double clipUnderTopDb) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    t.Build(LaunchCord(c));
    testsupport::AddReceiverNoise(*t.slot, 5.0, 1);
    if (clipUnderTopDb > 0) {
        int top = 0;
        for (int i = 0; i < t.Rec().PointCount; ++i) top = std::max<int>(top, t.slot->Data16[i]);
        testsupport::Clip(*t.slot, top / 1000.0 - clipUnderTopDb);
    }
    EXPECT_EQ(t.Search(), analysis::kOk);
    const model::TraceRecord& r = t.Rec();
    EXPECT_GE(r.EventCount, 3);
    if (r.EventCount < 2) return {-1, -1};
    return {r.Events[0].EventType, r.Events[1].EventType};
}

const Cord kCords[] = {{30, 2.0}, {30, 2.9}, {30, 4.0}, {100, 2.0}};

TEST(CoincidentTops, LikeReflectionsReachingOneHeightAreNotSaturated) {
    for (const Cord& c : kCords) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, connector " << c.pulses << " pulses out");
        const auto [panel, connector] = SearchedKinds(c, 0.0);
        EXPECT_NE(panel, analysis::kSaturated);
        EXPECT_NE(connector, analysis::kSaturated);
    }
}

TEST(CoincidentTops, BothClippedBelowThatHeightAreSaturated) {
    for (const Cord& c : kCords) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, connector " << c.pulses << " pulses out");
        const auto [panel, connector] = SearchedKinds(c, 1.0);
        EXPECT_EQ(panel, analysis::kSaturated);
        EXPECT_EQ(connector, analysis::kSaturated);
    }
}

}  // namespace coincident_tops_test
