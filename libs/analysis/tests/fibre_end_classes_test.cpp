// Fibre ends that the instrument's own shaping makes hard to place, each
// over several lengths and pulses: a fibre only a few pulses long behind a
// front panel's reflection that holds the receiver at its top, and a short
// fibre at a short pulse whose end reflection the receiver takes a while
// to recover from, an end at a strong reflection whose recovery hides
// the loss behind it, and an end at a launch fibre's far junction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::kIor;
using analysis_test::RegisteredTrace;
using testsupport::AddGainRecovery;
using testsupport::AddRecovery;
using testsupport::Clip;
using testsupport::KmToPosition;
using testsupport::MapLevels;
using testsupport::PointOf;
using testsupport::PulseKm;
using testsupport::Quantise;
using testsupport::SynthSpec;

namespace {

struct Found {
    std::int32_t end = model::kNoValue;
    int count = 0;
    bool lastIsEnd = false;
    std::int32_t lastBeforeEnd = model::kNoValue;  // position of the last event before the end
    std::int32_t total = model::kNoValue;
};

Found SearchTrace(RegisteredTrace& t) {
    Found f;
    model::TraceRecord& r = t.Rec();
    if (t.Search() != analysis::kOk || r.EventCount == 0) return f;
    f.count = r.EventCount;
    f.end = r.FiberEndPos;
    f.lastIsEnd = r.Events[r.EventCount - 1].EventType == analysis::kFiberEnd;
    if (r.EventCount > 1) f.lastBeforeEnd = r.Events[r.EventCount - 2].Position[0];
    f.total = r.TotalLoss;
    return f;
}

// Expects the end as the last event within `tolM` metres of `km`.
void ExpectEnd(const Found& f, const SynthSpec& s, double km, double tolM) {
    ASSERT_GT(f.count, 0);
    EXPECT_TRUE(f.lastIsEnd);
    const double offM = (f.end - KmToPosition(km, s.ior)) * 1.5 / s.ior * 1e-2;
    EXPECT_LE(std::fabs(offM), tolM) << "off by " << offM << " m";
}

// A fibre of a few kilometres behind a pulse a kilometre or more long: the
// front panel's reflection holds the receiver at its top for a pulse, its
// recovery falls into the fibre, and the fibre ends into a floor clipped
// at the bottom of the axis. The end must lie within two pulse lengths,
// past the front panel's reflection.
TEST(FibreEndClasses, ShortFibreBehindAPulseKilometresLong) {
    struct Case {
        int pulseNs;
        double endKm, refl;
    };
    for (const Case c : {Case{10000, 3.35, 0.0}, Case{10000, 3.35, -30.0}, Case{10000, 2.5, 0.0}, Case{10000, 4.0, 0.0},
                         Case{15000, 4.5, 0.0}, Case{20000, 5.0, 0.0}, Case{20000, 6.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, " << c.endKm << " km, " << c.refl << " dB");
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        s.pulseShaped = true;
        s.pulseNs = c.pulseNs;
        s.pointStep = 400;
        s.pointCount = 29320;
        s.startLevelDb = 34.0;
        s.attenDbPerKm = 0.35;
        s.fiberEndKm = c.endKm;
        s.endReflectanceDb = c.refl;
        s.noiseFloorDb = -10.0;
        s.events = {{0.0, 0.0, -14.0}};
        t.Build(s);
        testsupport::AddReceiverNoise(*t.slot, 1.0, 1);
        Clip(*t.slot, 43.0);
        const double pulseKm = PulseKm(s);
        AddRecovery(*t.slot, s, PointOf(s, pulseKm), 38.0, 12.0);
        ExpectEnd(SearchTrace(t), s, c.endKm, 2.0 * pulseKm * 1000.0);
    }
}

// A fibre of a few hundred metres at 60 to 160 ns, its backscatter a dozen
// dB over a floor of a receiver's coarse counts, its end reflection
// followed by the receiver's recovery falling some 20 dB/km into the
// floor, under an end threshold larger than the fall at the end: the end
// lies at the reflection, within two pulse lengths.
TEST(FibreEndClasses, ShortPulsesLowOverACoarseFloor) {
    for (const auto& [pulseNs, km] :
         {std::pair{80, 0.1}, std::pair{80, 0.25}, std::pair{80, 0.5}, std::pair{160, 0.1}, std::pair{160, 0.25},
          std::pair{120, 0.2}, std::pair{120, 0.4}, std::pair{60, 0.3}})
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << pulseNs << " ns, " << km << " km, seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pulseNs = pulseNs;
            s.pointStep = 50;
            s.pointCount = 16384;
            s.startLevelDb = 15.5;
            s.attenDbPerKm = 0.35;
            s.fiberEndKm = km;
            s.endReflectanceDb = -45.0;
            s.noiseFloorDb = -20.0;
            s.events = {{0.0, 0.0, -40.0}};
            s.seed = seed;
            t.Build(s);
            AddRecovery(*t.slot, s, PointOf(s, km + pulseNs * 1e-4), 7.0, 20.0);
            testsupport::AddReceiverNoise(*t.slot, 1.2, seed);
            Quantise(*t.slot, 0.78125);
            t.Rec().EndThreshold = 15000;
            t.Rec().ReflThreshold = 40000;
            t.Rec().SpliceThreshold = 200;
            ExpectEnd(SearchTrace(t), s, km, 2.0 * pulseNs * 0.1022);
        }
}

// A strong reflection with a loss over the end threshold, the receiver's
// recovery after it falling 8 to 12 dB/km for hundreds of metres over the
// backscatter beyond, and a far reflection 1.2 km on (or the trace's data
// ending while the receiver still recovers): the fibre ends at the strong
// reflection, within two pulse lengths.
TEST(FibreEndClasses, EndAtAStrongReflectionBeforeTheReceiversRecovery) {
    struct Case {
        int pulseNs, step;
        double endKm, lossDb, rate;
        double afterKm = 0.0;  // where the trace's data ends past the reflection; 0: 1.2 km past the far reflection
    };
    for (const Case c :
         {Case{10, 42, 1.03, 5.0, 10.0},     Case{10, 42, 1.5, 6.0, 8.0},        Case{10, 42, 1.5, 6.0, 10.0},
          Case{20, 42, 1.2, 4.5, 8.0},       Case{30, 98, 2.0, 4.0, 10.0},       Case{30, 98, 2.0, 4.0, 12.0},
          Case{50, 98, 1.5, 5.0, 8.0},       Case{50, 98, 1.5, 5.0, 10.0},       Case{50, 98, 2.5, 6.0, 10.0},
          Case{50, 98, 2.5, 6.0, 12.0},      Case{100, 98, 3.0, 5.0, 12.0},      Case{10, 42, 0.6, 5.0, 8.0},
          Case{10, 42, 0.6, 5.0, 10.0},      Case{20, 42, 0.8, 5.0, 8.0},        Case{20, 42, 0.8, 5.0, 10.0},
          Case{30, 98, 1.03, 5.0, 8.0},      Case{100, 98, 3.0, 5.0, 8.0},       Case{100, 98, 3.0, 5.0, 10.0},
          Case{50, 98, 1.5, 3.5, 10.0},      Case{10, 42, 1.03, 5.0, 10.0, 0.3}, Case{20, 42, 0.8, 5.0, 8.0, 0.5},
          Case{50, 98, 1.5, 5.0, 10.0, 0.4}, Case{100, 98, 3.0, 5.0, 12.0, 0.35}}) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, " << c.endKm << " km, " << c.lossDb << " dB, " << c.rate
                                        << " dB/km, data ending " << c.afterKm << " km after");
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        s.pulseShaped = true;
        s.pulseNs = c.pulseNs;
        s.pointStep = c.step;
        s.pointCount = PointOf(s, c.afterKm > 0 ? c.endKm + c.afterKm : std::max(c.endKm * 2.5, c.endKm + 2.0));
        s.startLevelDb = 50.0;
        s.attenDbPerKm = 0.3;
        s.fiberEndKm = c.endKm + 1.2;
        s.endReflectanceDb = -14.0;
        s.noiseFloorDb = 10.0;
        s.noiseSigmaDb = 0.02;
        s.events = {{0.0, 0.0, -40.0}, {c.endKm, c.lossDb, -20.0}};
        t.Build(s);
        const double level = s.startLevelDb - s.attenDbPerKm * c.endKm;
        AddRecovery(*t.slot, s, PointOf(s, c.endKm + c.pulseNs * 1e-4), level, c.rate);
        AddRecovery(*t.slot, s, PointOf(s, s.fiberEndKm + c.pulseNs * 1e-4), level - c.lossDb, c.rate);
        ExpectEnd(SearchTrace(t), s, c.endKm, 2.0 * c.pulseNs * 0.1022);
    }
}

// A launch fibre three to five pulses long behind a pulse of 1 to 5 us,
// the fibre ending at its far junction: the junction's reflection, then the
// receiver's recovery falling 10 to 16 dB/km into a floor of noise clipped
// at the bottom of the axis, and the trace's first pulse rising as the
// pulse enters the fibre. The end lies at the junction, within two pulse
// lengths.
TEST(FibreEndClasses, EndAtTheLaunchJunction) {
    struct Case {
        int pulseNs;
        double launchKm, levelDb, floorDb, rate;
    };
    for (const Case c :
         {Case{2500, 1.0, 38.0, 5.0, 16.0}, Case{2500, 1.0, 38.0, 8.0, 10.0}, Case{2500, 0.75, 38.0, 5.0, 10.0},
          Case{2500, 1.2, 32.0, 5.0, 12.0}, Case{5000, 1.5, 34.0, 5.0, 10.0}, Case{5000, 2.0, 38.0, 5.0, 10.0},
          Case{5000, 2.0, 36.0, 7.0, 14.0}, Case{5000, 2.5, 38.0, 5.0, 12.0}, Case{1000, 0.3, 38.0, 5.0, 16.0},
          Case{1000, 0.5, 38.0, 5.0, 16.0}}) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, " << c.launchKm << " km, " << c.levelDb << " dB, floor "
                                        << c.floorDb << " dB, " << c.rate << " dB/km");
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        const SynthSpec s{.pointStep = 500,
                          .pointCount = 23000,
                          .pulseNs = c.pulseNs,
                          .startLevelDb = c.levelDb,
                          .fiberEndKm = c.launchKm,
                          .endReflectanceDb = -30.0,
                          .noiseFloorDb = -10.0,
                          .pulseShaped = true,
                          .events = {{0.0, 0.0, -50.0}}};
        t.Build(s);
        const double pulseKm = PulseKm(s);
        AddRecovery(*t.slot, s, PointOf(s, c.launchKm + pulseKm), c.levelDb - 10.0, c.rate);
        const int pulsePoints = PointOf(s, pulseKm);
        MapLevels(*t.slot, [pulsePoints](int i, double db) {
            return i < pulsePoints ? db + 5.0 * std::log10((i + 1.0) / pulsePoints) : db;
        });
        testsupport::AddReceiverNoise(*t.slot, c.floorDb, 1);
        MapLevels(*t.slot, [](int, double db) { return std::max(db, 1.0); });
        t.Rec().EndThreshold = 5000;
        t.Rec().ReflThreshold = 65535;
        t.Rec().SpliceThreshold = 20;
        ExpectEnd(SearchTrace(t), s, c.launchKm, 2.0 * pulseKm * 1000.0);
    }
}

// Expects the end within `tolM` metres of `km`; at 0 km (no fibre behind
// the front panel), the front panel's event alone, ending the fibre within
// a pulse and a half of the trace's start.
void ExpectEndOrFrontPanel(const Found& f, const SynthSpec& s, double km, double tolM) {
    if (km > 0) return ExpectEnd(f, s, km, tolM);
    EXPECT_EQ(f.count, 1);
    ExpectEnd(f, s, 0.0, 1.5 * PulseKm(s) * 1000.0);
}

// A fibre two to five pulses long behind a pulse a kilometre long, the
// front panel's reflection holding the receiver at its top for a pulse and
// the receiver's gain coming back so slowly that the trace falls 7 to 10
// dB/km from there to the end (a step of the receiver's gain on the way in
// some cases), into a floor clipped at the bottom of the axis: no stretch
// of it falls as slowly as fibre. The end lies where the trace's last fall
// into the floor starts, within a quarter of a pulse length. Without a
// fibre behind the front panel, the trace falls into the floor within a
// pulse of the panel's top, and the fibre ends at the front panel.
TEST(FibreEndClasses, FibreAFewPulsesLongInsideTheReceiversRecovery) {
    struct Case {
        int pulseNs;
        double pulses, rate;
        double stepDb = 0.0;  // the gain's step, a pulse and a half past the front panel
    };
    for (const Case c : {Case{10000, 2.0, 9.0}, Case{10000, 2.5, 7.0}, Case{10000, 3.3, 9.0},
                         Case{10000, 3.3, 9.0, 2.0}, Case{10000, 4.0, 10.0}, Case{10000, 5.0, 7.0},
                         Case{5000, 3.0, 9.0}, Case{20000, 2.5, 8.0}, Case{10000, 0.0, 9.0}}) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, " << c.pulses << " pulses, " << c.rate << " dB/km, step "
                                        << c.stepDb << " dB");
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        s.pulseShaped = true;
        s.pulseNs = c.pulseNs;
        s.pointStep = c.pulseNs / 25;
        s.pointCount = 29320;
        const double pulseKm = PulseKm(s);
        const double endKm = c.pulses > 0 ? c.pulses * pulseKm : 0.002;
        s.attenDbPerKm = 0.35;
        // Some 9 dB over the floor where the fibre ends.
        s.startLevelDb = 10.0 + s.attenDbPerKm * endKm + c.rate * std::max(0.0, endKm - pulseKm) + c.stepDb;
        s.fiberEndKm = endKm;
        s.endReflectanceDb = 0.0;
        s.noiseFloorDb = -10.0;
        s.events = {{0.0, 0.0, -14.0}};
        t.Build(s);
        AddGainRecovery(*t.slot, s, PointOf(s, pulseKm), c.rate);
        if (c.stepDb > 0)
            MapLevels(*t.slot, [&](int i, double db) { return i >= PointOf(s, 1.5 * pulseKm) ? db - c.stepDb : db; });
        testsupport::AddReceiverNoise(*t.slot, 1.0, 1);
        Clip(*t.slot, s.startLevelDb + 6.0);
        t.Rec().SpliceThreshold = 0;
        t.Rec().ReflThreshold = 0;
        t.Rec().EndThreshold = 0;
        ExpectEndOrFrontPanel(SearchTrace(t), s, c.pulses > 0 ? endKm : 0.0, 0.25 * pulseKm * 1000.0);
    }
}

// A fibre of 30 to 150 m at 30 to 200 ns behind a front panel that holds
// the receiver at its top for one to three and a half pulses: the receiver
// recovers fast for a dozen metres and then falls 7 dB/km, so that the
// fibre lies inside its recovery; the fibre's end reflection rises a few
// dB out of it, and the trace then falls some 7 dB into a floor of the
// receiver's coarse counts, less than the end threshold. The end lies at
// the reflection, within half a pulse length. Where the panel holds the
// receiver for longer than a pulse (the trace starting on the panel's
// rise), no event lies between the panel and the end (the recovery is the
// panel's, its bend into the fibre no loss), and the total loss is the
// fibre's, from after the recovery; a splice of 0.3 to 0.5 dB a little past
// the recovery is found, and it alone. At 80 ns a fibre of 30 or 45 m
// behind a panel holding the receiver for two pulses ends while the
// recovery still falls fast: its reflection rises only about a dB over the
// level before it, and stands out only of the line the recovery falls
// along.
// Without a fibre (the panel's reflection and its recovery falling into
// the floor), the fibre ends at the front panel, over more draws of the
// floor's noise: where the recovery, carried back, climbs above the
// panel's top, the recovery's bend into the floor is no end.
TEST(FibreEndClasses, ShortFibreInsideTheFrontPanelsRecovery) {
    struct Case {
        int pulseNs;
        double endM, refl;
        double topPulses = 1.0;                // how long the panel holds the receiver at its top
        double spliceM = 0.0, spliceDb = 0.0;  // a splice's loss past the recovery
    };
    for (const Case c : {Case{80, 62.0, -54.0},
                         Case{160, 62.0, -54.0},
                         Case{50, 30.0, -50.0},
                         Case{80, 30.0, -54.0},
                         Case{50, 150.0, -54.0},
                         Case{100, 100.0, -50.0},
                         Case{200, 60.0, -45.0},
                         Case{200, 150.0, -50.0},
                         Case{120, 45.0, -54.0},
                         Case{80, 0.0, 0.0},
                         Case{50, 0.0, 0.0},
                         Case{200, 0.0, 0.0},
                         Case{30, 62.0, -54.0, 3.0},
                         Case{30, 100.0, -50.0, 2.5},
                         Case{40, 80.0, -54.0, 2.5},
                         Case{30, 150.0, -50.0, 3.5},
                         Case{50, 30.0, -54.0, 2.0},
                         Case{50, 62.0, -54.0, 2.0},
                         Case{80, 30.0, -54.0, 2.0},
                         Case{80, 45.0, -54.0, 2.0},
                         Case{80, 0.0, 0.0, 1.5},
                         Case{80, 0.0, 0.0, 2.0},
                         Case{80, 100.0, -50.0, 2.0},
                         Case{80, 150.0, -50.0, 2.0},
                         Case{80, 150.0, -50.0, 2.0, 60.0, 0.4},
                         Case{50, 150.0, -54.0, 2.0, 55.0, 0.3},
                         Case{50, 100.0, -50.0, 2.0, 50.0, 0.5}})
        for (const unsigned seed :
             c.endM > 0 ? std::vector<unsigned>{1, 2} : std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8}) {
            SCOPED_TRACE(testing::Message()
                         << c.pulseNs << " ns, " << c.endM << " m, " << c.refl << " dB, top " << c.topPulses
                         << " pulses, splice " << c.spliceDb << " dB at " << c.spliceM << " m, seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pulseNs = c.pulseNs;
            s.pointStep = c.pulseNs <= 100 ? 12 : 50;
            s.pointCount = 16384;
            const double pulseKm = PulseKm(s);
            const double endKm = c.endM > 0 ? c.endM * 1e-3 : 0.0005;
            s.startLevelDb = 12.6;
            s.attenDbPerKm = 0.35;
            s.fiberEndKm = endKm;
            s.endReflectanceDb = c.refl;
            s.noiseFloorDb = -20.0;
            s.events = {{0.0, 0.0, -14.0}};
            if (c.spliceDb > 0) s.events.push_back({c.spliceM * 1e-3, c.spliceDb, 0.0});
            s.seed = seed;
            t.Build(s);
            const int after = PointOf(s, pulseKm);
            AddGainRecovery(*t.slot, s, after, 7.0);
            // The recovery falls 0.6 dB/m, from under the top or from the
            // top topPulses pulses after the panel.
            const double top = s.startLevelDb + 10.5;
            const bool longTop = c.topPulses > 1.0;
            AddRecovery(*t.slot, s, after, longTop ? top + 600.0 * (c.topPulses - 1.0) * pulseKm : s.startLevelDb + 8.0,
                        600.0);
            // The floor: the receiver's counts about 5 dB, scattered by a
            // dB or so.
            AddRecovery(*t.slot, s, 0, 5.0, 0.0);
            testsupport::AddReceiverNoise(*t.slot, 3.0, seed);
            Quantise(*t.slot, 0.78125);
            Clip(*t.slot, top);
            // Held at the top that long, the trace starts on the rise to
            // it, a third of a pulse long from 7 dB under it.
            if (longTop) {
                const double rise = std::max(2.0, after / 3.0);
                MapLevels(*t.slot,
                          [&](int i, double db) { return std::min(db, top - 7.0 * std::max(0.0, 1.0 - i / rise)); });
            }
            t.Rec().SpliceThreshold = 200;
            t.Rec().ReflThreshold = 40000;
            t.Rec().EndThreshold = 20000;
            const Found f = SearchTrace(t);
            ExpectEndOrFrontPanel(f, s, c.endM > 0 ? endKm : 0.0, 0.5 * pulseKm * 1000.0);
            if (longTop && c.spliceDb > 0) {
                // The splice past the recovery is found, and only it besides
                // the clipped panel and the end.
                EXPECT_EQ(f.count, 3);
                const double offM = (f.lastBeforeEnd - KmToPosition(c.spliceM * 1e-3, s.ior)) * 1.5 / s.ior * 1e-2;
                EXPECT_LE(std::fabs(offM), 1.5 * pulseKm * 1000.0) << "splice off by " << offM << " m";
            } else if (longTop) {
                if (f.lastBeforeEnd != model::kNoValue) {
                    EXPECT_LE(f.lastBeforeEnd, KmToPosition(pulseKm, s.ior)) << "an event inside the recovery";
                }
            }
            // The fibre falls 7.35 dB/km after the recovery; a fibre lying
            // all inside the recovery has its total left unmeasured, never
            // read as a total of 0.
            if (longTop && f.total != model::kNoValue) {
                EXPECT_LE(f.total, std::lround(7350.0 * endKm + 1000.0 * c.spliceDb + 500.0));
            }
            if (c.endM > 0) {
                EXPECT_NE(f.total, 0);
            }
        }
}

// A fibre of 40 to 200 m at 50 to 160 ns behind a front panel that
// saturates the receiver, its end reflection rising some 4 dB out of the
// fibre, after which the receiver recovers slowly: the trace falls to 7 to
// 9 dB within 20 m, then 4 to 8 dB over the next 300 m, at first three
// times as fast as at last (30 to 10 dB/km for 6 dB), and on into a noisy
// floor. That slow fall is the receiver's, not fibre's: at an end
// threshold over all the trace stands above the floor as at one under the
// fall at the reflection, the fibre ends at the reflection, within half a
// pulse, no event lies past it, and the total is the fibre's.
TEST(FibreEndClasses, EndReflectionFollowedByTheReceiversSlowRecovery) {
    struct Case {
        int pulseNs;
        double endM, tailDb, slowDb;
    };
    for (const Case c :
         {Case{80, 62.0, 8.0, 6.0}, Case{160, 62.0, 8.0, 6.0}, Case{80, 62.0, 9.0, 8.0}, Case{160, 62.0, 7.0, 4.0},
          Case{50, 40.0, 8.0, 6.0}, Case{80, 100.0, 8.0, 6.0}, Case{160, 200.0, 9.0, 8.0}, Case{100, 150.0, 7.0, 4.0}})
        for (const unsigned seed : {1u, 2u, 3u})
            for (const std::int32_t endThreshold : {20000, 3000}) {
                SCOPED_TRACE(testing::Message()
                             << c.pulseNs << " ns, " << c.endM << " m, tail from " << c.tailDb << " dB falling "
                             << c.slowDb << " dB, seed " << seed << ", end threshold " << endThreshold);
                tracestore::d_ini_commem();
                RegisteredTrace t(0);
                SynthSpec s;
                s.pulseShaped = true;
                s.pulseNs = c.pulseNs;
                s.wavelength = 1310;
                s.pointStep = 12;
                s.pointCount = 16384;
                s.startLevelDb = 15.0;
                s.attenDbPerKm = 0.35;
                s.fiberEndKm = c.endM * 1e-3;
                s.endReflectanceDb = -53.0;
                s.noiseFloorDb = -20.0;
                s.events = {{0.0, 0.0, -14.0}};
                s.seed = seed;
                t.Build(s);
                // The panel's recovery, some 600 dB/km down from the top a pulse
                // past the panel, and the receiver's top at 23.1 dB.
                const double pulseKm = PulseKm(s);
                AddRecovery(*t.slot, s, PointOf(s, pulseKm), 23.1, 600.0);
                testsupport::ReflectionRecovery rec;
                rec.topDb =
                    s.startLevelDb + testsupport::PeakHeightDb(s.endReflectanceDb, s.backscatterCoefDb, s.pulseNs);
                rec.fastDb = rec.topDb - c.tailDb;
                rec.slowDb = c.slowDb;
                testsupport::AddReflectionRecovery(*t.slot, s, PointOf(s, s.fiberEndKm + pulseKm), rec);
                testsupport::AddReceiverNoise(*t.slot, 1.0, seed);
                Clip(*t.slot, 23.1);
                t.Rec().SpliceThreshold = 200;
                t.Rec().ReflThreshold = 40000;
                t.Rec().EndThreshold = endThreshold;
                const Found f = SearchTrace(t);
                ExpectEnd(f, s, c.endM * 1e-3, 0.5 * pulseKm * 1000.0);
                EXPECT_LE(f.count, 2);
                EXPECT_LE(f.total, std::lround(350.0 * c.endM * 1e-3 + 500.0));
            }
}

// Cases of the search's sweep, each right at every threshold set the sweep
// uses (the sweep's own judge: the end within half a pulse, the total, no
// event inside a recovery or past the end):
// - a 30 m fibre at 160 ns behind a saturated front panel, its end's
//   reflection rising out of the panel's recovery, with and without the
//   receiver's slow recovery after it, and the 62 m fibre at 80 ns;
// - a -14 dB end behind a clipped panel whose recovery falls into the
//   floor faster than fibre, at return-loss thresholds under its own;
// - non-reflective ends, with and without a front panel, at an end
//   threshold of 99 dB that no fall meets: the fibre ends where it is last
//   seen over the floor, never at the trace's start;
// - an angled launch into a fibre one to five pulses long, over a noisy
//   floor: fibre, not a front panel's recovery;
// - a 30 m fibre at 3 ns behind a front panel, ending without a reflection
//   into a floor whose first noisy points stand a dB over it;
// - reflecting ends whose detected stretch begins well before their
//   reflection rises;
// - a 30 m fibre at 80 and 160 ns behind a saturated front panel, without
//   the receiver's recovery after its end, over a floor whose noise stands
//   a few dB over its level for a few points soon after the fall;
// - a non-reflective end 200 m behind a saturated front panel at 30 ns,
//   8 dB over that floor, at an end threshold of 99 dB: where the fall
//   into the floor starts, never at the front panel.
TEST(FibreEndClasses, SweepCasesRightAtEveryThresholdSet) {
    const std::set<std::string> ids = {"shortsat/30m/160ns/r45rec/s1",
                                       "shortsat/30m/160ns/r54rec/s2",
                                       "shortsat/30m/160ns/r45/s1",
                                       "shortsat/62m/80ns/r54rec/s1",
                                       "ends/clipped/0.062km/10ns/r14rec/m20",
                                       "angled/20km/1000ns/m20/s1",
                                       "angled/0.5km/10ns/m20/s1",
                                       "angled/2km/100ns/m12/s1",
                                       "angled/0.5km/1000ns/m12/s1",
                                       "angled/0.1km/1000ns/m6/s1",
                                       "ends/nopanel/1km/10ns/nr/m20",
                                       "ends/weak/0.03km/3ns/nr/m8",
                                       "ends/clipped/0.03km/3ns/nr/m8",
                                       "ends/nopanel/0.2km/30ns/r14/m20",
                                       "ends/weak/0.062km/10ns/r14rec/m8",
                                       "ends/saturated/0.062km/10ns/r14rec/m8",
                                       "ends/nopanel/80km/20000ns/r14rec/m8",
                                       "shortsat/30m/80ns/r54/s2",
                                       "shortsat/30m/80ns/r45/s2",
                                       "shortsat/30m/160ns/r45/s2",
                                       "ends/saturated/0.2km/30ns/nr/m8"};
    std::size_t run = 0;
    for (const std::string& family : sweep::Families())
        for (const sweep::SynthCase& c : sweep::Cases(family)) {
            if (!ids.count(c.id)) continue;
            ++run;
            const sweep::CaseResult r = sweep::RunSynth(c);
            for (std::size_t k = 0; k < r.bySet.size(); ++k) {
                // The fibre's end, its total and the events of the fibre;
                // how the front panel and the end's reflection are read
                // the sweep's baseline holds.
                std::string wrong;
                std::size_t from = 0;
                const std::string& why = r.bySet[k].why;
                while (from < why.size()) {
                    const std::size_t to = std::min(why.find("; ", from), why.size());
                    const std::string part = why.substr(from, to - from);
                    if (part.find("front panel shown") == std::string::npos &&
                        part.find("front panel not listed") == std::string::npos &&
                        part.find("end's reflectance") == std::string::npos)
                        wrong += (wrong.empty() ? "" : "; ") + part;
                    from = to + 2;
                }
                EXPECT_TRUE(wrong.empty()) << c.id << " [" << sweep::ThresholdSets()[k].name << "]: " << wrong;
            }
        }
    EXPECT_EQ(run, ids.size());
}

// No fibre behind the front panel: a weak panel, one clipped at the
// receiver's top, and one holding the receiver at its top for a pulse and
// a quarter and then recovering into the floor within about another, at
// 10 ns to 1 us over three draws of the floor's noise. At every threshold
// set the sweep uses, the front panel's event alone ends the fibre at the
// trace's start: the recovery is no fibre and nothing in it an event, and
// a few points of the floor's noise standing over its level after the
// recovery are no end. Two more draws at 1 us whose floor, held at the
// receiver's bottom, scatters less than half a dB about its median but
// 1.8 dB about its line: the floor is still found.
TEST(FibreEndClasses, NoFibreEndsAtTheFrontPanel) {
    std::vector<sweep::SynthCase> cases = sweep::Cases("nofibre");
    for (const sweep::Panel panel : {sweep::Panel::Weak, sweep::Panel::Clipped, sweep::Panel::Saturated})
        for (const unsigned seed : {4u, 11u}) {
            cases.push_back(sweep::FibreCase(panel, 0.0, 1000, 0.0, 15.0, seed));
            cases.back().id = "1 us, seed " + std::to_string(seed);
        }
    std::size_t run = 0;
    for (const sweep::SynthCase& c : cases) {
        ++run;
        for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
            SCOPED_TRACE(testing::Message() << c.id << " [" << set.name << "]");
            RegisteredTrace t = BuiltCase(c, set);
            const Found f = SearchTrace(t);
            EXPECT_EQ(f.count, 1);
            EXPECT_TRUE(f.lastIsEnd);
            EXPECT_EQ(f.end, 0);
        }
    }
    EXPECT_EQ(run, 42u);
}

}  // namespace

// A non-reflective break of 3.5 to 5.5 dB mid-fibre with fibre and a 0.3 dB
// splice behind it, at 3 ns to 10 us. At an end threshold the break reaches
// it ends the fibre there, listed with its loss (measured against the fibre
// up to the splice) and the total counting the fibre before it; under the
// threshold it is listed and the search goes on to the far end.
TEST(FibreEndClasses, BreakWithFibreBehind) {
    const std::set<std::string> ids = {"breaks/3ns/3.5dB/s1", "breaks/300ns/4.5dB/s2", "breaks/1000ns/3.5dB/s1",
                                       "breaks/10000ns/5.5dB/s1"};
    for (const sweep::SynthCase& c : ChosenCases("breaks", ids)) {
        const double breakKm = c.events[0].km, lossDb = c.events[0].lossDb;
        const std::int32_t tol = KmToPosition(0.5 * sweep::CasePulseKm(c.pulseNs) + 0.002, kIor);
        for (const std::int32_t endThr : {3000, 9000}) {
            SCOPED_TRACE(testing::Message() << c.id << ", end threshold " << endThr);
            RegisteredTrace t = BuiltCase(c, 200, 55000, endThr);
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            ASSERT_GT(r.EventCount, 0);
            const model::EventEntry& last = r.Events[r.EventCount - 1];
            EXPECT_EQ(last.EventType, analysis::kFiberEnd);
            const model::EventEntry* brk = nullptr;
            for (int i = 0; i < r.EventCount; ++i)
                if (std::abs(r.Events[i].Position[0] - KmToPosition(breakKm, kIor)) <= tol) brk = &r.Events[i];
            ASSERT_NE(brk, nullptr) << "no event at the break";
            EXPECT_NEAR(brk->SpliceLoss, lossDb * 1000.0, 0.1 * lossDb * 1000.0);
            if (endThr <= lossDb * 1000.0) {
                EXPECT_EQ(brk, &last);
                EXPECT_NEAR(r.TotalLoss, breakKm * c.attenDbPerKm * 1000.0, 100.0);
            } else {
                EXPECT_NE(brk, &last);
                EXPECT_NEAR(last.Position[0], KmToPosition(c.fibreKm, kIor), tol);
            }
        }
    }
}

// An echo of a -20 dB connector at twice its distance, three pulses before
// a -60 dB end (at 30 ns to 1 us): it is no connector of the end, and the
// fibre ends where it does, not at the echo. Listed where the reflectance
// threshold reaches it, or not, the echo leaves the total as the fibre's.
TEST(FibreEndClasses, AnEchoBeforeTheEndIsNoConnectorOfIt) {
    const std::set<std::string> ids = {"ghostmult/weak/30ns/in/s1", "ghostmult/weak/100ns/in/s2",
                                       "ghostmult/weak/1000ns/in/s3"};
    struct Set {
        std::int32_t splice, refl, end;
    };
    const Set sets[] = {{50, 60000, 4000}, {200, 55000, 3000}, {500, 40000, 3000}};
    for (const sweep::SynthCase& c : ChosenCases("ghostmult", ids)) {
        const std::int32_t tol = KmToPosition(0.5 * sweep::CasePulseKm(c.pulseNs) + 0.002, kIor);
        const double truth = c.fibreKm * c.attenDbPerKm + c.events[0].lossDb;
        for (const Set& set : sets) {
            SCOPED_TRACE(testing::Message() << c.id << ", " << set.splice << " / " << set.refl << " / " << set.end);
            RegisteredTrace t = BuiltCase(c, set.splice, set.refl, set.end);
            const Found f = SearchTrace(t);
            ASSERT_GT(f.count, 0);
            EXPECT_TRUE(f.lastIsEnd);
            EXPECT_NEAR(f.end, KmToPosition(c.fibreKm, kIor), tol);
            ASSERT_NE(f.total, model::kNoValue);
            EXPECT_NEAR(f.total / 1000.0, truth, 0.1);
        }
    }
}

// An angled launch whose first pulse's points rise from below the fibre's
// level into it: the climb is no receiver held at its top, nor, on a fibre
// ten pulses long, the end's reflection (the trace stays up after it), so
// the fibre behind it is found, and it ends at its non-reflective end with
// the fibre's loss as the total.
TEST(FibreEndClasses, AngledLaunchRisingIntoTheFibre) {
    const std::set<std::string> ids = {"rising/0.5km/10ns/m20/s1", "rising/1km/100ns/m20/s2",
                                       "rising/2km/100ns/m20/s1",  "rising/5km/10ns/m20/s2",
                                       "rising/1km/1000ns/m20/s2", "rising/2km/1000ns/m20/s1"};
    for (const sweep::SynthCase& c : ChosenCases("rising", ids)) {
        SCOPED_TRACE(c.id);
        RegisteredTrace t = BuiltCase(c, 200, 55000, 3000);
        const Found f = SearchTrace(t);
        ASSERT_GT(f.count, 0);
        EXPECT_TRUE(f.lastIsEnd);
        EXPECT_NEAR(f.end, KmToPosition(c.fibreKm, kIor),
                    KmToPosition(0.5 * sweep::CasePulseKm(c.pulseNs) + 0.002, kIor));
        ASSERT_NE(f.total, model::kNoValue);
        EXPECT_NEAR(f.total / 1000.0, c.fibreKm * c.attenDbPerKm, 0.1);
    }
}

// Spans of 100 to 125 km at 3 and 10 us with a 0.1 dB splice every 20 km,
// their backscatter falling evenly into the noise floor before their end:
// where the floor's noise bends the trace's line, no splice's range
// reaches, so none of them reads as a gainer and no gainer is listed.
TEST(FibreEndClasses, SpanFadingIntoTheNoiseShowsNoGainer) {
    const std::set<std::string> ids = {"noisyspans/100km/3000ns/m-2/s1", "noisyspans/100km/10000ns/m-2/s1",
                                       "noisyspans/125km/3000ns/m-2/s2"};
    for (const sweep::SynthCase& c : ChosenCases("noisyspans", ids)) {
        SCOPED_TRACE(c.id);
        RegisteredTrace t = BuiltCase(c, 200, 55000, 3000);
        const Found f = SearchTrace(t);
        ASSERT_GT(f.count, 0);
        EXPECT_TRUE(f.lastIsEnd);
        const model::TraceRecord& r = t.Rec();
        for (int i = 0; i + 1 < r.EventCount; ++i)
            EXPECT_NE(r.Events[i].EventType, analysis::kGainer) << "event " << i + 1;
    }
}

// A 125 km span at 3 us ending 2 dB over the noise, in a noise draw where a
// candidate lands on the last points before the noise: its right range
// holds two points, whose scatter says nothing, and read with the quiet
// fibre's scatter before it the floor's noise there passed for a 0.6 dB
// loss at the user's 0.2 and 0.5 dB thresholds. Nothing is listed between
// the last splice and the end.
TEST(FibreEndClasses, NoLossIsReadOnTwoPointsBesideTheNoise) {
    std::vector<sweep::SynthCase> spans = ChosenCases("noisyspans", {"noisyspans/125km/3000ns/m2/s1"});
    ASSERT_EQ(spans.size(), 1u);
    sweep::SynthCase c = spans[0];
    c.seed = 6;
    for (const std::int32_t splice : {200, 500}) {
        SCOPED_TRACE(splice);
        RegisteredTrace t = BuiltCase(c, splice, 55000, 3000);
        SearchTrace(t);
        const model::TraceRecord& r = t.Rec();
        for (int i = 0; i + 1 < r.EventCount; ++i)
            EXPECT_LT(r.Events[i].Position[0], KmToPosition(100.5, kIor)) << "event " << i + 1;
    }
}

namespace {

// The listed event within a pulse of `km`, or none.
const model::EventEntry* ListedNear(const model::TraceRecord& r, double km, int pulseNs) {
    const model::EventEntry* listed = nullptr;
    for (int i = 0; i < r.EventCount; ++i)
        if (std::abs(r.Events[i].Position[0] - KmToPosition(km, kIor)) <=
            KmToPosition(sweep::CasePulseKm(pulseNs), kIor))
            listed = &r.Events[i];
    return listed;
}

// A span of the sweep's noisy class in another noise draw, searched at its
// own thresholds: its 0.1 dB splice at `km` is listed within a pulse of it
// with its loss.
struct NoisySplice {
    const char* id;
    unsigned seed;
    double km;
};
void ExpectSpliceListed(const NoisySplice& k) {
    std::vector<sweep::SynthCase> spans = ChosenCases("noisyspans", {k.id});
    ASSERT_EQ(spans.size(), 1u);
    sweep::SynthCase c = spans[0];
    c.seed = k.seed;
    SCOPED_TRACE(c.id + " seed " + std::to_string(k.seed));
    RegisteredTrace t = BuiltCase(c);
    SearchTrace(t);
    const model::EventEntry* listed = ListedNear(t.Rec(), k.km, c.pulseNs);
    ASSERT_NE(listed, nullptr);
    EXPECT_NEAR(listed->SpliceLoss / 1000.0, 0.1, 0.05);
}

// Each chosen case of the sweep, drawn with the noise seed given, right at
// every threshold set the sweep's baseline records it right at.
void ExpectRightAtEverySet(const std::vector<std::pair<std::string, unsigned>>& picks) {
    std::size_t run = 0;
    for (const std::string& family : sweep::Families())
        for (sweep::SynthCase c : sweep::Cases(family))
            for (const auto& [id, seed] : picks) {
                if (c.id != id) continue;
                ++run;
                c.seed = seed;
                analysis_test::ExpectRightWhereTheBaselineIs(c, id + " seed " + std::to_string(seed));
            }
    EXPECT_EQ(run, picks.size());
}

}  // namespace

// Fibre behind a reflection that falls no faster than fibre can is no
// tail of that reflection, however the backscatter's blocks read: on a
// 1.5 km link at 100 ns whose four reflections fill those blocks, the
// trace's backscatter slope read from them gains, and the 300 m of fibre
// behind the front panel passed for the panel's tail: every event up to
// the end joined the panel, and at an end threshold of 99 dB the end went
// to the first reflection, that fibre judged no backscatter. So did 100 m
// of fibre at 50 ns behind a saturated panel, its total read as a gain of
// 1.4 dB. Each case is right at every threshold set, by the sweep's judge.
TEST(FibreEndClasses, FibreFallingAsFibreIsNoTailOfTheReflectionBefore) {
    ExpectRightAtEverySet({{"links/weak/100ns/reflections/m8/s2", 2},
                           {"links/clipped/100ns/reflections/m8/s2", 2},
                           {"links/saturated/100ns/reflections/m8/s2", 2},
                           {"links/weak/100ns/gainers/m8/s1", 4},
                           {"shortsat/100m/50ns/r45/s1", 4}});
}

// An end whose reflection stands clear of the fibre but under the
// reflectance threshold a user typed still starts where its reflection
// rises: a 3 km fibre at 30 ns behind a clipped panel, and 8 km at 300 ns
// behind a reflection that saturates the receiver, in noise draws where
// the detector cut the reflection's top from its fall. Placed as a
// non-reflective end they started a pulse late, at 40 and 30 dB.
TEST(FibreEndClasses, AnEndReflectingUnderTheThresholdStartsWhereItRises) {
    ExpectRightAtEverySet({{"ghosts/clipped/30ns/past/s1", 1},
                           {"satrefl/nopanel/300ns/15dBkm/s1", 5},
                           {"satrefl/weak/300ns/40dBkm/s1", 5}});
}

// A fibre of 500 m at 1 us with no front reflection and nothing before
// its end, 6 dB over the noise there: its level is the highest of many
// noisy means, which stands over the fibre, and read against that with no
// noise of its own the end was walked back over a pulse along the fibre
// itself, 110 to 130 m early. It ends within half a pulse at every set.
TEST(FibreEndClasses, AShortFibreAloneEndsWhereItLeavesItsLevelByMoreThanItsNoise) {
    ExpectRightAtEverySet({{"angled/0.5km/1000ns/m6/s1", 4}, {"angled/0.5km/1000ns/m6/s1", 5}});
}

// A fibre one pulse long at 1 us with no front reflection: the detector
// takes its level stretch for the front panel's top, and its fall, with
// no range on either side, was read as a reflection against the raw level
// at its start (any 0.02 dB of the fibre's noise over it): the end went to
// the trace's first point with a total of 0, or was listed with a
// reflectance of -67 dB. Judged on the noise before it, the fall is no
// peak, and the fibre ends where it fades.
TEST(FibreEndClasses, AFallWithNoRangesIsNoPeakWithinTheNoiseBeforeIt) {
    // Nor is one whose only range is a few points of the floor's noise
    // behind it: read from that noise, its "peak" stood 37 dB (20 dB over
    // the noise, another draw).
    ExpectRightAtEverySet(
        {{"angled/0.1km/1000ns/m6/s1", 3}, {"angled/0.1km/1000ns/m6/s1", 6}, {"angled/0.1km/1000ns/m20/s1", 7}});
    std::vector<sweep::SynthCase> cases = ChosenCases("angled", {"angled/0.1km/1000ns/m6/s1"});
    ASSERT_EQ(cases.size(), 1u);
    RegisteredTrace t = BuiltCase(cases[0]);
    SearchTrace(t);
    const model::TraceRecord& r = t.Rec();
    ASSERT_GE(r.EventCount, 1);
    EXPECT_EQ(r.Events[r.EventCount - 1].ReturnLoss, model::kNoValue);
}

// A -45 dB connector 1.4 pulses behind a clipped front panel, three
// points of fibre between the panel's landing and its rise: the detector's
// panel stretch ran over those points to the connector's rise, so the
// connector had no range before it and joined the panel, its 0.3 dB left
// out of the table and the total (1 us). With the fibre given to the
// connector, its few points carried no slope over the 10 km behind it
// either (at 100 ns, an end threshold of 1 dB then ended the fibre at the
// connector). Right at every set on four draws.
TEST(FibreEndClasses, AConnectorRightBehindAClippedPanelKeepsTheFibreBeforeIt) {
    ExpectRightAtEverySet({{"behind/clipped/1000ns/r45@1.4/s1", 1},
                           {"behind/clipped/1000ns/r45@1.4/s1", 3},
                           {"behind/clipped/1000ns/r45@1.4/s2", 2},
                           {"behind/clipped/100ns/r45@1.4/s1", 9}});
}

// Under an end threshold no fall reaches (99 dB), a 100 m fibre at 100 ns
// ends where it falls into the noise, not at a spike of that noise behind
// it: the spike's loss, read on two points of noise each side, measured
// 40 dB with an error of 34 dB and passed for the largest event there.
TEST(FibreEndClasses, ALossWithinItsErrorGivesANoiseSpikeNoSizeToEndTheFibre) {
    ExpectRightAtEverySet({{"angled/0.1km/100ns/m12/s2", 2}});
}

// A 100 m fibre at 160 ns behind a saturated panel, its end's reflection
// followed by the receiver's recovery, 23 dB/km, into the noise: under an
// end threshold of 99 dB and a reflectance threshold of 20 dB the end was
// placed 300 m further, where the recovery meets the noise. The
// recovery's later half, too noisy to fall clearly faster than fibre, and
// the backscatter slope of a trace made mostly of that recovery let it
// pass for fibre.
TEST(FibreEndClasses, ARecoveryFallingFasterThanFibreThroughoutIsNoBackscatter) {
    ExpectRightAtEverySet({{"shortsat/100m/160ns/r45rec/s2", 2}, {"shortsat/100m/160ns/r54rec/s2", 2}});
}

// Spans ending 2 dB under the noise at 3 us, on noise draws where the
// floor's noise near a 0.1 dB splice 4 to 6 dB over it (or on fibre alone)
// reads as a small step: with the trace behind it too noisy to count as
// backscatter, that step ended the fibre 25 to 30 km early. Fibre
// standing clear of the floor behind it, no such step ends the fibre.
TEST(FibreEndClasses, ASmallStepNearTheNoiseWithFibreBehindItEndsNothing) {
    ExpectRightAtEverySet({{"noisyspans/150km/3000ns/m-2/s1", 24}, {"noisyspans/100km/3000ns/m-2/s1", 28}});
}

// Spans of 150 km at 3 and 10 us, ending 2 dB under the noise, searched at
// their own 0.05 dB splice threshold: each 0.1 dB splice up to 80 km, where
// the trace stands 12 dB or more over the noise, is listed with its loss.
// The splices a few km apart fill most stretches the noise's correlation
// is judged on: their steps must not pass for correlated noise, which
// would swell every loss's error until the splices nearer the noise drop
// out and take the clear ones' ranges with them.
TEST(FibreEndClasses, SpanFadingIntoTheNoiseKeepsItsClearSplices) {
    const std::set<std::string> ids = {"noisyspans/150km/3000ns/m-2/s1", "noisyspans/150km/10000ns/m-2/s1"};
    for (const sweep::SynthCase& c : ChosenCases("noisyspans", ids)) {
        SCOPED_TRACE(c.id);
        RegisteredTrace t = BuiltCase(c);
        SearchTrace(t);
        const model::TraceRecord& r = t.Rec();
        for (const testsupport::SynthEvent& planted : c.events) {
            if (planted.km > 80.0) continue;
            SCOPED_TRACE(planted.km);
            const model::EventEntry* listed = ListedNear(r, planted.km, c.pulseNs);
            ASSERT_NE(listed, nullptr);
            EXPECT_NEAR(listed->SpliceLoss / 1000.0, planted.lossDb, 0.05);
        }
    }
}

// Spans at 3 us whose last splice clear of the noise stands 6 to 7 dB over
// it, in noise draws where the fine scale saw a single run of noise near
// that splice and nothing else in the stretch before the noise: the
// stretch, falling as fibre does, is still split, and the splice is listed
// within a pulse of its place with its loss.
TEST(FibreEndClasses, SplitsTheLastStretchWhereOneRunOfNoiseHidesASplice) {
    for (const NoisySplice& k : {NoisySplice{"noisyspans/125km/3000ns/m2/s1", 6, 100.0},
                                 NoisySplice{"noisyspans/100km/3000ns/m-2/s1", 3, 60.0}})
        ExpectSpliceListed(k);
}

// Spans at 10 us whose last splice clear of the noise stands 6 to 8 dB over
// it, in noise draws where the point the trace leaves the fibre's line,
// sought near the split's change point, lay in the floor's noise a pulse
// and a half past the splice: the step then lay too near the noise to be
// kept, or was read on ranges that left out half its fall. Started where a
// fall over a pulse and a quarter fits best, in one line of fibre with
// each point weighted by its noise, the splice is listed within a pulse of
// its place with its loss.
TEST(FibreEndClasses, TheSplitStepStartsWhereItsFallFits) {
    for (const NoisySplice& k : {NoisySplice{"noisyspans/150km/10000ns/m2/s1", 4, 120.0},
                                 NoisySplice{"noisyspans/100km/10000ns/m-2/s1", 4, 60.0}})
        ExpectSpliceListed(k);
}

// Spans at 3 and 10 us whose last splice clear of the noise stands 6 to 7
// dB over it, in noise draws where the floor's noise right of the splice
// placed it 1.3 to 2.3 pulses late: placed by its fall in one line of
// fibre, each point weighted by its noise, it is listed within a pulse of
// its place with its loss.
TEST(FibreEndClasses, LastSpliceBeforeTheNoiseIsPlacedWithinAPulse) {
    for (const NoisySplice& k :
         {NoisySplice{"noisyspans/125km/3000ns/m2/s1", 5, 100.0}, NoisySplice{"noisyspans/100km/3000ns/m2/s1", 4, 80.0},
          NoisySplice{"noisyspans/125km/3000ns/m-2/s1", 4, 80.0},
          NoisySplice{"noisyspans/100km/10000ns/m-2/s1", 3, 60.0}})
        ExpectSpliceListed(k);
}

namespace {

// A 125 km span of the sweep's noisy class ending under the noise, searched
// at the given thresholds: the fibre ends where the trace fades, past where
// it comes within 3 dB of the floor (100 km) and no later than the fibre's
// end.
void ExpectEndWhereTheTraceFades(const sweep::SynthCase& c, std::int32_t splice, std::int32_t refl, std::int32_t end) {
    RegisteredTrace t = BuiltCase(c, splice, refl, end);
    const Found f = SearchTrace(t);
    ASSERT_GT(f.count, 0);
    EXPECT_TRUE(f.lastIsEnd);
    EXPECT_GE(f.end, KmToPosition(100.0, kIor));
    EXPECT_LE(f.end, KmToPosition(125.0 + 0.5 * sweep::CasePulseKm(c.pulseNs), kIor));
}

}  // namespace

// A 125 km span at 3 us ending 2 dB under the noise, in noise draws where a
// bump of the noise some 0.35 dB high stands at 94 km, 4 dB over the floor:
// judged on the scatter of the whole fibre before it, it passed for a
// reflection and, under the user's thresholds, for the fibre's end 6 km
// before the trace even comes within 3 dB of the floor. Judged on the
// noise next to it, it is none: the fibre ends where the trace fades.
TEST(FibreEndClasses, NoiseBumpNearTheFloorDoesNotEndTheFibre) {
    struct Case {
        unsigned seed;
        std::int32_t splice, refl, end;
    };
    std::vector<sweep::SynthCase> spans = ChosenCases("noisyspans", {"noisyspans/125km/3000ns/m-2/s1"});
    ASSERT_EQ(spans.size(), 1u);
    for (const Case& k : {Case{3, 500, 40000, 3000}, Case{3, 2000, 30000, 3000}, Case{3, 9000, 20000, 99000},
                          Case{6, 1000, 45000, 3000}}) {
        sweep::SynthCase c = spans[0];
        c.seed = k.seed;
        SCOPED_TRACE(testing::Message() << "seed " << k.seed << ", splice " << k.splice << ", refl " << k.refl);
        ExpectEndWhereTheTraceFades(c, k.splice, k.refl, k.end);
    }
}

// A 125 km span at 10 us ending 2 dB under the noise: no step shows where
// it ends, and the fibre ends where the trace fades into the floor. A
// change point sought up to a window past where the trace meets the floor
// placed it 1.6 km past the fibre's real end, on nothing but the floor's
// noise; it lies no later than where the trace meets the floor.
TEST(FibreEndClasses, EndHiddenInTheNoiseLiesNoLaterThanTheFloor) {
    std::vector<sweep::SynthCase> spans = ChosenCases("noisyspans", {"noisyspans/125km/10000ns/m-2/s1"});
    ASSERT_EQ(spans.size(), 1u);
    sweep::SynthCase c = spans[0];
    c.seed = 4;
    for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
        SCOPED_TRACE(set.name);
        ExpectEndWhereTheTraceFades(c, set.splice, set.refl, set.end);
    }
}

// A PON at 300 ns: a 15 km feeder with a -50 dB connector halfway and a
// 1x8 (10 dB) or 1x32 (16.5 dB) splitter, whose fall the detector cuts
// into the step and a point of its foot. The splitter's step reaches the
// end threshold: it ends the fibre there, listed with its loss, and the
// connector before it keeps its own.
TEST(FibreEndClasses, PonSplitterEndsTheFibreWithItsStep) {
    const std::set<std::string> ids = {"pon/300ns/1x8/f15/s2", "pon/300ns/1x32/f15/s2", "pon/1000ns/1x8/f15/s1"};
    for (const sweep::SynthCase& c : ChosenCases("pon", ids)) {
        SCOPED_TRACE(c.id);
        RegisteredTrace t = BuiltCase(c, 200, 55000, 3000);
        const Found f = SearchTrace(t);
        ASSERT_GT(f.count, 1);
        EXPECT_TRUE(f.lastIsEnd);
        const std::int32_t tol = KmToPosition(0.5 * sweep::CasePulseKm(c.pulseNs) + 0.002, kIor);
        EXPECT_NEAR(f.end, KmToPosition(c.events[1].km, kIor), tol);
        const model::TraceRecord& r = t.Rec();
        const model::EventEntry& end = r.Events[r.EventCount - 1];
        EXPECT_NEAR(end.SpliceLoss / 1000.0, c.events[1].lossDb, 0.1 * c.events[1].lossDb);
        const model::EventEntry& connector = r.Events[r.EventCount - 2];
        EXPECT_NEAR(connector.Position[0], KmToPosition(c.events[0].km, kIor), tol);
        EXPECT_NEAR(connector.SpliceLoss / 1000.0, c.events[0].lossDb, 0.05);
        ASSERT_NE(f.total, model::kNoValue);
        EXPECT_NEAR(f.total / 1000.0, c.events[1].km * c.attenDbPerKm + c.events[0].lossDb, 0.1);
    }
}

// A PON at 1 us with a 3 km feeder under an end threshold of 99 dB: the
// 1x32 splitter's 16.5 dB step does not end the fibre, and is placed where
// the trace leaves the feeder's line. Placed where the trace had already
// fallen a tenth of the step, 60 m late, its left range took in the fall:
// it read 16.38 dB, and the total 18.10 for 18.21.
TEST(FibreEndClasses, PonSplitterUnderTheEndThresholdStartsWhereItsFallBegins) {
    ExpectRightAtEverySet({{"pon/1000ns/1x32/f3/s1", 1}, {"pon/1000ns/1x32/f3/s2", 2}, {"pon/1000ns/1x32/f3/s1", 3}});
    for (const sweep::SynthCase& c : ChosenCases("pon", {"pon/1000ns/1x32/f3/s1"})) {
        RegisteredTrace t = BuiltCase(c, 9000, 20000, 99000);
        SearchTrace(t);
        const model::EventEntry* splitter = ListedNear(t.Rec(), c.events[1].km, c.pulseNs);
        ASSERT_NE(splitter, nullptr);
        EXPECT_NEAR(splitter->SpliceLoss / 1000.0, c.events[1].lossDb, 0.05);
    }
}

// A fibre ending on a -14 dB reflection a few metres behind a lossless
// -56 dB connector, the two within the end's transition (as a 10 ns pulse
// at 16 cm a point shows them): the connector starts the end, at a
// reflectance threshold that lists it or not. A raised threshold drops the
// connector but never moves the end onto the last reflection.
TEST(FibreEndClasses, ConnectorWithinTheEndsTransitionStartsIt) {
    struct Set {
        std::int32_t splice, refl, end;
    };
    const Set sets[] = {{200, 60000, 3000}, {200, 55000, 3000}, {500, 40000, 3000}};
    struct Shape {
        std::int32_t pulseNs, pointStep;
        double gapM;
    };
    for (const Shape c : {Shape{10, 16, 3.0}, Shape{100, 98, 5.0}}) {
        SynthSpec s;
        s.pulseShaped = true;
        s.pulseNs = c.pulseNs;
        s.pointStep = c.pointStep;
        s.pointCount = 16000;
        s.startLevelDb = 40.0;
        s.fiberEndKm = 1.627;
        s.endReflectanceDb = -19.0;
        s.noiseFloorDb = 5.0;
        const double connectorKm = s.fiberEndKm - c.gapM / 1000.0;
        s.events = {{connectorKm, 0.0, -56.0}};
        for (const Set& set : sets) {
            SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, " << c.gapM << " m, " << set.splice << " / "
                                            << set.refl << " / " << set.end);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            t.Build(s);
            testsupport::AddReceiverNoise(*t.slot, 0.0, 1);
            model::TraceRecord& r = t.Rec();
            r.SpliceThreshold = set.splice;
            r.ReflThreshold = set.refl;
            r.EndThreshold = set.end;
            const Found f = SearchTrace(t);
            ASSERT_GT(f.count, 0);
            EXPECT_TRUE(f.lastIsEnd);
            EXPECT_NEAR(f.end, KmToPosition(connectorKm, kIor), KmToPosition(0.001, kIor));
        }
    }
}
