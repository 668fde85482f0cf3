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

// A fibre behind a -45 dB front panel, or a -14 dB one clipped 10 dB over
// the backscatter: 10 km at 100 ns, 40 km at 1 us, none at all for
// `fibreKm` 0. Its backscatter ends 15 dB over a receiver's noise, at a
// -14 dB reflection; 16 points a pulse.
void BuildBehindPanel(RegisteredTrace& t, SynthSpec& s, Panel panel, int pulseNs,
                      std::vector<testsupport::SynthEvent> events, unsigned seed, double fibreKm = -1.0) {
    s.pulseShaped = true;
    s.pulseNs = pulseNs;
    s.seed = seed;
    const double pulseKm = testsupport::PulseKm(s);
    if (fibreKm < 0) fibreKm = pulseNs >= 1000 ? 40.0 : 10.0;
    const double spanKm =
        fibreKm > 0 ? fibreKm + std::max(0.25 * fibreKm, 6.0 * pulseKm) : std::max(0.5, 20.0 * pulseKm);
    const double kmPerPoint = std::max(pulseKm / 16.0, spanKm / 30000.0);
    s.pointStep = static_cast<std::int32_t>(std::lround(kmPerPoint * 1e5 * s.ior / 1.5));
    s.pointCount = testsupport::PointOf(s, spanKm);
    const double floorDb = 4.0;
    double losses = 0;
    for (const testsupport::SynthEvent& e : events) losses += e.lossDb;
    s.startLevelDb = floorDb + 15.0 + 0.2 * fibreKm + losses;
    s.fiberEndKm = fibreKm > 0 ? fibreKm : 0.0005;
    s.endReflectanceDb = fibreKm > 0 ? -14.0 : 0.0;
    s.noiseFloorDb = -10.0;
    s.events = {{0.0, 0.0, panel == Panel::Weak ? -45.0 : -14.0}};
    s.events.insert(s.events.end(), events.begin(), events.end());
    t.Build(s);
    testsupport::AddReceiverNoise(*t.slot, floorDb, seed);
    if (panel != Panel::Weak) testsupport::Clip(*t.slot, s.startLevelDb + 10.0);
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
        BuildBehindPanel(t, s, Panel::Weak, 100, {}, seed);
        EXPECT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_NE(r.FiberEndPos, model::kNoValue);
        EXPECT_NEAR(KmOf(s, r.FiberEndPos), 10.0, 0.5 * testsupport::PulseKm(s));
    }
}

// The front panel's reflection, a pulse long and level on top, is reported
// where it starts, at the trace's first point, whatever the splice
// threshold (a sensitive one lets the detector see its top, a coarser one
// only its fall).
TEST(FrontPanel, PanelReflectionStartsAtTheFirstPoint) {
    struct Thresholds {
        std::int32_t splice, refl;
    };
    for (const Panel panel : {Panel::Weak, Panel::Clipped})
        for (const int pulseNs : {100, 1000})
            for (const Thresholds thr : {Thresholds{50, 60000}, Thresholds{200, 55000}, Thresholds{1000, 60000}}) {
                SCOPED_TRACE(testing::Message() << "panel " << static_cast<int>(panel) << ", " << pulseNs << " ns, "
                                                << thr.splice << " / " << thr.refl);
                tracestore::d_ini_commem();
                RegisteredTrace t(0);
                SynthSpec s;
                BuildBehindPanel(t, s, panel, pulseNs, {}, 1);
                t.Rec().SpliceThreshold = thr.splice;
                t.Rec().ReflThreshold = thr.refl;
                EXPECT_EQ(t.Search(), analysis::kOk);
                const model::TraceRecord& r = t.Rec();
                if (r.EventCount < 2) {
                    ADD_FAILURE() << "the panel is not reported";
                    continue;
                }
                EXPECT_EQ(r.Events[0].Position[0], 0);
            }
}

// A front panel that clips the receiver is listed first, at the trace's
// first point and as saturated, whatever the thresholds, even those whose
// return-loss threshold its clipped height does not reach; its return loss
// is given, as a bound. A weak panel whose top, a pulse long, a quiet trace
// rounds to one level is no clip, nor is a -35 dB reflection standing
// highest in the trace over noisy backscatter.
TEST(FrontPanel, ClippedPanelIsListedAsSaturatedAtEveryThreshold) {
    struct Thresholds {
        std::int32_t splice, refl, end;
    };
    for (const int pulseNs : {100, 1000})
        for (const Thresholds thr :
             {Thresholds{200, 55000, 3000}, Thresholds{2000, 30000, 3000}, Thresholds{9000, 20000, 99000}})
            for (const Panel panel : {Panel::Weak, Panel::Clipped}) {
                SCOPED_TRACE(testing::Message() << "panel " << static_cast<int>(panel) << ", " << pulseNs << " ns, "
                                                << thr.splice << " / " << thr.refl << " / " << thr.end);
                tracestore::d_ini_commem();
                RegisteredTrace t(0);
                SynthSpec s;
                BuildBehindPanel(t, s, panel, pulseNs, {}, 1);
                t.Rec().SpliceThreshold = thr.splice;
                t.Rec().ReflThreshold = thr.refl;
                t.Rec().EndThreshold = thr.end;
                ASSERT_EQ(t.Search(), analysis::kOk);
                const model::TraceRecord& r = t.Rec();
                ASSERT_GE(r.EventCount, 1);
                const model::EventEntry& first = r.Events[0];
                if (panel == Panel::Clipped) {
                    ASSERT_EQ(r.EventCount, 2) << "the clipped panel is not listed";
                    EXPECT_EQ(first.Position[0], 0);
                    EXPECT_EQ(first.EventType, analysis::kSaturated);
                    EXPECT_NE(first.ReturnLoss, model::kNoValue);
                } else if (r.EventCount == 2) {
                    EXPECT_EQ(first.EventType, analysis::kReflective);
                }
            }
    // The -35 dB reflection mid-fibre, a pulse long and level on top.
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << "reflection mid-fibre, seed " << seed);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        BuildBehindPanel(t, s, Panel::Weak, 100, {{5.0, 0.3, -35.0}}, seed);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        bool seen = false;
        for (int i = 0; i < r.EventCount; ++i)
            if (std::fabs(KmOf(s, r.Events[i].Position[0]) - 5.0) <= testsupport::PulseKm(s)) {
                seen = true;
                EXPECT_EQ(r.Events[i].EventType, analysis::kReflective);
            }
        EXPECT_TRUE(seen);
    }
}

// A weak reflection a few pulses behind the front panel has only those
// pulses of fibre before it: their slope, carried over the whole fibre,
// must not make the reflection the fibre's end, nor, behind a clipped
// panel, the slope of the two points between the two under an end
// threshold of 1 dB.
TEST(FrontPanel, ReflectionAFewPulsesBehindThePanelDoesNotEndTheFibre) {
    struct Case {
        Panel panel;
        double pulses;
        std::int32_t endThreshold;
    };
    for (const Case c : {Case{Panel::Weak, 1.5, 3000}, Case{Panel::Weak, 2.0, 3000}, Case{Panel::Weak, 3.0, 3000},
                         Case{Panel::Clipped, 1.4, 1000}, Case{Panel::Clipped, 1.5, 1000}})
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "panel " << static_cast<int>(c.panel) << ", " << c.pulses
                                            << " pulses, end threshold " << c.endThreshold << ", seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            const double atKm = c.pulses * testsupport::PulseKm(s);
            BuildBehindPanel(t, s, c.panel, 100, {{atKm, 0.3, -45.0}}, seed);
            t.Rec().EndThreshold = c.endThreshold;
            EXPECT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            ASSERT_NE(r.FiberEndPos, model::kNoValue);
            EXPECT_NEAR(KmOf(s, r.FiberEndPos), 10.0, 0.5 * testsupport::PulseKm(s));
        }
}

// With no fibre behind a clipped front panel the trace starts on the
// panel's flat top and falls from it into the noise: the fibre ends at the
// panel, not where the fall meets the floor a pulse or two out, and
// nothing lies past it.
TEST(FrontPanel, NoFibreBehindAClippedPanelEndsAtThePanel) {
    for (const int pulseNs : {50, 100, 1000})
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << pulseNs << " ns, seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            BuildBehindPanel(t, s, Panel::Clipped, pulseNs, {}, seed, 0.0);
            EXPECT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            const double tol = 1.5 * testsupport::PulseKm(s) + 0.002;
            ASSERT_NE(r.FiberEndPos, model::kNoValue);
            EXPECT_LE(KmOf(s, r.FiberEndPos), tol);
            for (int i = 0; i < r.EventCount; ++i)
                EXPECT_LE(KmOf(s, r.Events[i].Position[0]), tol) << "event " << i + 1;
        }
}

// A splice or a weak reflection a pulse and a half to two pulses behind the
// front panel, where a few points of fibre lie between the panel's fall and
// its own: it is found, measured from those points, with its loss. (At 1 us
// the -45 dB panel and reflection stand only 3 dB over the fibre, and the
// few points between them are all that parts them. Behind a panel whose top
// is level, a panel the detector sees only falling, those points are fibre
// as well, not the panel's tail, even where the step's fall follows the
// panel's closer than a pulse and a quarter.)
TEST(FrontPanel, EventAPulseAndAHalfBehindThePanelIsMeasured) {
    struct Case {
        Panel panel;
        int pulseNs;
        double pulses, lossDb, reflDb;
        unsigned seed;
        std::int32_t spliceThreshold = 50;
    };
    for (const Case c : {Case{Panel::Weak, 100, 1.5, 0.5, 0.0, 1}, Case{Panel::Weak, 100, 1.4, 0.3, -45.0, 1},
                         Case{Panel::Clipped, 100, 1.5, 0.3, -45.0, 1}, Case{Panel::Clipped, 1000, 1.5, 0.3, -45.0, 1},
                         Case{Panel::Clipped, 1000, 1.5, 0.3, -45.0, 2}, Case{Panel::Weak, 1000, 1.5, 0.3, -45.0, 1},
                         Case{Panel::Weak, 1000, 1.5, 0.3, -45.0, 2}, Case{Panel::Clipped, 100, 1.4, 0.3, -45.0, 1},
                         Case{Panel::Clipped, 100, 1.4, 0.3, -45.0, 2}, Case{Panel::Weak, 1000, 1.4, 0.3, -45.0, 1},
                         Case{Panel::Weak, 1000, 1.4, 0.3, -45.0, 2}, Case{Panel::Clipped, 100, 1.7, 0.1, 0.0, 1},
                         Case{Panel::Clipped, 100, 2.0, 0.1, 0.0, 1}, Case{Panel::Clipped, 100, 1.7, 0.5, 0.0, 1, 200},
                         Case{Panel::Clipped, 100, 1.7, 0.5, 0.0, 2, 200}, Case{Panel::Clipped, 100, 1.4, 0.1, 0.0, 1},
                         Case{Panel::Clipped, 1000, 1.4, 0.1, 0.0, 1}, Case{Panel::Clipped, 1000, 1.4, 0.1, 0.0, 2}}) {
        SCOPED_TRACE(testing::Message() << "panel " << static_cast<int>(c.panel) << ", " << c.pulseNs << " ns, "
                                        << c.pulses << " pulses, " << c.lossDb << " dB, seed " << c.seed
                                        << ", threshold " << c.spliceThreshold);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        s.pulseNs = c.pulseNs;
        const double atKm = c.pulses * testsupport::PulseKm(s);
        BuildBehindPanel(t, s, c.panel, c.pulseNs, {{atKm, c.lossDb, c.reflDb}}, c.seed);
        t.Rec().SpliceThreshold = c.spliceThreshold;
        EXPECT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        int found = -1;
        for (int i = 0; i < r.EventCount; ++i)
            if (r.Events[i].EventType != 4 &&
                std::fabs(KmOf(s, r.Events[i].Position[0]) - atKm) <= testsupport::PulseKm(s))
                found = i;
        if (found < 0) {
            ADD_FAILURE() << "not found";
            continue;
        }
        EXPECT_NEAR(r.Events[found].SpliceLoss, c.lossDb * 1000.0, 50.0 + 100.0 * c.lossDb);
    }
}

}  // namespace
