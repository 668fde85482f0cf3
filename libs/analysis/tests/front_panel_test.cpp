// Events close behind the front panel's reflection: the panel's fall and
// the receiver's recovery after it are the panel's, but a loss past them
// is an event of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace {

enum class Panel { Weak, Clipped, Saturated };

// A 0.5 dB splice `pulses` pulse lengths behind the front panel of a fibre
// 5 km long at 50 ns, 10 km at 100 ns and 40 km at 1 us: a -45 dB panel,
// a -14 dB one clipped 8 dB over the backscatter, or that one holding the
// receiver at its top, which then recovers 8 dB a pulse.
TEST(FrontPanel, SpliceAFewPulsesBehindThePanelIsFound) {
    struct Case {
        Panel panel;
        int pulseNs;
        double pulses;
    };
    for (const Case c : {Case{Panel::Weak, 1000, 1.4}, Case{Panel::Weak, 1000, 1.5}, Case{Panel::Weak, 1000, 2.0},
                         Case{Panel::Weak, 1000, 3.0}, Case{Panel::Clipped, 1000, 1.4}, Case{Panel::Clipped, 1000, 1.5},
                         Case{Panel::Clipped, 1000, 3.0}, Case{Panel::Saturated, 50, 5.0},
                         Case{Panel::Saturated, 100, 5.0}, Case{Panel::Saturated, 1000, 5.0}})
        for (const unsigned seed : {1u, 2u, 3u})
            for (const std::int32_t spliceThreshold : {50, 200}) {
                SCOPED_TRACE(testing::Message()
                             << "panel " << static_cast<int>(c.panel) << ", " << c.pulseNs << " ns, " << c.pulses
                             << " pulses, seed " << seed << ", threshold " << spliceThreshold);
                tracestore::d_ini_commem();
                RegisteredTrace t(0);
                SynthSpec s;
                s.pulseShaped = true;
                s.pulseNs = c.pulseNs;
                const double pulseKm = testsupport::PulseKm(s);
                // 10 points a pulse below 1 us, 25 at 1 us.
                const double kmPerPoint = pulseKm / (c.pulseNs >= 1000 ? 25.0 : 10.0);
                s.pointStep = static_cast<std::int32_t>(std::lround(kmPerPoint * 1e5 * s.ior / 1.5));
                const double fibreKm = c.pulseNs >= 1000 ? 40.0 : c.pulseNs >= 100 ? 10.0 : 5.0;
                s.pointCount = testsupport::PointOf(s, 1.3 * fibreKm);
                s.startLevelDb = 30.0;
                s.fiberEndKm = fibreKm;
                s.endReflectanceDb = -45.0;
                s.noiseFloorDb = -10.0;
                s.noiseSigmaDb = 0.005;
                s.seed = seed;
                s.events = {{0.0, 0.0, c.panel == Panel::Weak ? -45.0 : -14.0}, {c.pulses * pulseKm, 0.5, 0.0}};
                t.Build(s);
                const double top = s.startLevelDb + 8.0;
                if (c.panel == Panel::Saturated) {
                    const int after = testsupport::PointOf(s, pulseKm);
                    testsupport::AddRecovery(*t.slot, s, after, top, 8.0 / pulseKm);
                }
                testsupport::AddReceiverNoise(*t.slot, s.startLevelDb - 0.2 * fibreKm - 12.0, seed);
                if (c.panel != Panel::Weak) testsupport::Clip(*t.slot, top);
                t.Rec().SpliceThreshold = spliceThreshold;
                EXPECT_EQ(t.Search(), analysis::kOk);
                const model::TraceRecord& r = t.Rec();
                // The panel, the splice and the end, and nothing else: the
                // total holds the splice.
                EXPECT_EQ(r.EventCount, 3);
                if (r.EventCount != 3) continue;
                const model::EventEntry& splice = r.Events[1];
                const double offKm = splice.Position[0] * 1.5 / s.ior * 1e-5 - c.pulses * pulseKm;
                EXPECT_LE(std::fabs(offKm), pulseKm) << "splice off by " << offKm * 1000.0 << " m";
                EXPECT_NEAR(splice.SpliceLoss, 500, 100);
                EXPECT_NEAR(r.TotalLoss, 0.2 * fibreKm * 1000.0 + 500.0, 100.0);
            }
}

// A fibre of 10 km at 100 ns behind a -45 dB front panel, its backscatter
// 15 dB over a receiver's noise at its -14 dB end, with the events given.
void BuildTenKilometres(RegisteredTrace& t, SynthSpec& s, std::vector<testsupport::SynthEvent> events, unsigned seed) {
    s.pulseShaped = true;
    s.pulseNs = 100;
    s.seed = seed;
    const double kmPerPoint = testsupport::PulseKm(s) / 16.0;
    s.pointStep = static_cast<std::int32_t>(std::lround(kmPerPoint * 1e5 * s.ior / 1.5));
    s.pointCount = testsupport::PointOf(s, 12.5);
    const double floorDb = 4.0;
    double losses = 0;
    for (const testsupport::SynthEvent& e : events) losses += e.lossDb;
    s.startLevelDb = floorDb + 15.0 + 0.2 * 10.0 + losses;
    s.fiberEndKm = 10.0;
    s.endReflectanceDb = -14.0;
    s.noiseFloorDb = -10.0;
    s.events = {{0.0, 0.0, -45.0}};
    s.events.insert(s.events.end(), events.begin(), events.end());
    t.Build(s);
    testsupport::AddReceiverNoise(*t.slot, floorDb, seed);
}

double KmOf(const SynthSpec& s, std::int32_t pos) { return pos * 1.5 / s.ior * 1e-5; }

// A reflection starts where it rises out of the backscatter: where the
// detector's window first reaches the rise, the trace before it is still
// fibre, and a reflective end placed there reads most of a pulse early.
TEST(FrontPanel, ReflectiveEndStartsAtItsRise) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        BuildTenKilometres(t, s, {}, seed);
        EXPECT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_NE(r.FiberEndPos, model::kNoValue);
        EXPECT_NEAR(KmOf(s, r.FiberEndPos), 10.0, 0.5 * testsupport::PulseKm(s));
    }
}

}  // namespace
