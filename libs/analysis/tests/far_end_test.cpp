// The event search on long spans as field traces show them: the end of the
// fibre near the noise, with what lies past it, and the connectors and
// splices in front of it measured on the fibre around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::kIor;
using analysis_test::RegisteredTrace;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace {

struct FarEndCase {
    std::string name;
    SynthSpec spec;
    double floorDb;            // receiver noise at this level
    double totalTolDb = 0.05;  // NaN: the total is not compared
    // Spikes of 3 to 8 dB on every this many points held at the bottom of
    // the level axis (0: none), as a receiver's clipped noise shows them.
    int spikeEvery = 0;
    // The bottom of the instrument's level axis, in 0.001 dB: no point lies
    // below it.
    std::uint16_t bottom = 0;
    // The receiver's recovery after the end's fall: from a fifth of the
    // pulse's length past the end the trace stays at least this many dB
    // over the axis, falling off by e every `tailKm` (under the receiver
    // noise where there is any).
    double tailDb = 0.0;
    double tailKm = 0.0;
    std::int32_t endThreshold = 0;  // the record's, in 0.001 dB (0: the synthetic default)
};

// Every event of the synthetic trace between the front and the end is found within a pulse with its
// loss within 0.05 dB, the end within a pulse, and the total within the
// case's tolerance.
void ExpectSpanFound(const FarEndCase& c) {
    SCOPED_TRACE(c.name);
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    t.Build(c.spec);
    const double kmPerPoint = c.spec.fiberEndKm * c.spec.pointStep / KmToPosition(c.spec.fiberEndKm, c.spec.ior);
    for (int i = 0; c.tailDb > 0 && i < c.spec.pointCount; ++i) {
        const double past = i * kmPerPoint - c.spec.fiberEndKm - 0.2 * c.spec.pulseNs / 1000.0;
        std::uint16_t& y = t.slot->Data16[static_cast<std::size_t>(i)];
        if (past >= 0)
            y = static_cast<std::uint16_t>(std::max(y + 0.0, 1000.0 * c.tailDb * std::exp(-past / c.tailKm)));
    }
    if (c.floorDb > 0) testsupport::AddReceiverNoise(*t.slot, c.floorDb, c.spec.seed);
    for (int i = 0, k = 0; i < c.spec.pointCount; ++i) {
        std::uint16_t& y = t.slot->Data16[static_cast<std::size_t>(i)];
        if (y > c.bottom) continue;
        y = c.bottom;
        if (c.spikeEvery > 0 && ++k % c.spikeEvery == 0)
            y = static_cast<std::uint16_t>(c.bottom + 3000 + (k * 7919) % 5000);
    }
    model::TraceRecord& r = t.Rec();
    if (c.endThreshold > 0) r.EndThreshold = c.endThreshold;
    ASSERT_EQ(t.Search(), analysis::kOk);
    ASSERT_GT(r.EventCount, 0);
    const double tol = 10.0 * r.PulseWidth;  // a pulse's one-way length
    double total = c.spec.attenDbPerKm * c.spec.fiberEndKm;
    for (const SynthEvent& e : c.spec.events) {
        if (e.km <= 0.0 || e.km >= c.spec.fiberEndKm) continue;  // the front panel has no loss
        total += e.lossDb;
        SCOPED_TRACE(testing::Message() << "event at " << e.km << " km");
        const std::int32_t truth = KmToPosition(e.km, c.spec.ior);
        int hit = -1;
        for (int i = 0; i < r.EventCount; ++i)
            if (std::fabs(static_cast<double>(r.Events[i].Position[0]) - truth) <= tol) hit = i;
        ASSERT_GE(hit, 0) << "not found";
        ASSERT_NE(r.Events[hit].SpliceLoss, kNoValue);
        EXPECT_NEAR(r.Events[hit].SpliceLoss / 1000.0, e.lossDb, 0.05);
    }
    const model::EventEntry& end = r.Events[r.EventCount - 1];
    EXPECT_EQ(end.EventType, analysis::kFiberEnd);
    EXPECT_NEAR(end.Position[0], KmToPosition(c.spec.fiberEndKm, c.spec.ior), tol);
    if (!std::isnan(c.totalTolDb)) {
        EXPECT_NEAR(r.TotalLoss / 1000.0, total, c.totalTolDb);
    }
}

// A 70 km span at 500 ns, about 2 m a point: splices every 5 km, a
// connector 1 km before the end, and the end's reflection near the noise.
SynthSpec Span() {
    SynthSpec s;
    s.pulseNs = 500;
    s.pointStep = 2 * 98;
    s.pointCount = 37000;
    s.startLevelDb = 40.0;
    s.attenDbPerKm = 0.2;
    s.fiberEndKm = 69.5;
    s.endReflectanceDb = -40.0;
    s.noiseFloorDb = 13.0;
    s.pulseShaped = true;
    for (double km = 5.0; km < 68.0; km += 5.0) s.events.push_back({km, 0.1, 0.0});
    s.events.push_back({68.5, 0.3, -50.0});
    return s;
}

// The end's reflection is judged against the fibre before it: a reflection
// in the noise a few hundred metres past the end (the far patch cord) does
// not make it a non-reflective end placed on its fall, with the fall in the
// connector's right range.
TEST(FarEnd, EndReflectionWithAnotherPastIt) {
    std::vector<FarEndCase> cases;
    for (const double past : {0.2, 0.5})
        for (const unsigned seed : {1u, 2u}) {
            FarEndCase c{"reflection " + std::to_string(past) + " km past the end, seed " + std::to_string(seed),
                         Span(), 13.0};
            c.spec.seed = seed;
            c.spec.events.push_back({c.spec.fiberEndKm + past, 0.0, -35.0});
            cases.push_back(c);
        }
    for (const FarEndCase& c : cases) ExpectSpanFound(c);
}

// A 120 km span at 2.5 us with splices of 0.1 dB every 5 km, a -45 dB
// reflection at 70 km and a non-reflective end some dB above the receiver
// noise: the fall into the noise is no event to report, but it bounds the
// last splice's right range, so that no splice before it is lost with it.
TEST(FarEnd, SplicesUpToAnEndFallingIntoTheNoise) {
    std::vector<FarEndCase> cases;
    for (const double above : {12.0, 16.0})
        for (const unsigned seed : {1u, 2u}) {
            SynthSpec s;
            s.pulseNs = 2500;
            s.pointStep = 5 * 98;
            s.pointCount = 26000;
            s.startLevelDb = 42.0;
            s.attenDbPerKm = 0.2;
            s.fiberEndKm = 118.0;
            s.endReflectanceDb = 0.0;
            s.pulseShaped = true;
            s.seed = seed;
            for (double km = 5.0; km < 118.0; km += 5.0) s.events.push_back({km, 0.1, 0.0});
            s.events[13] = {70.0, 0.1, -45.0};
            const double endLevel = s.startLevelDb - 0.2 * 118.0 - 0.1 * 23;
            s.noiseFloorDb = endLevel - above;
            // The last section, 3 km in noise 0.05 dB a point, is measured
            // within about 0.1 dB.
            cases.push_back(
                {std::to_string(above) + " dB above the noise, seed " + std::to_string(seed), s, s.noiseFloorDb, 0.15});
        }
    for (const FarEndCase& c : cases) ExpectSpanFound(c);
}

// Splices of 0.1 dB every 20 km on spans at 10 us that end in the noise,
// searched at the files' own 0.05 dB: the trace's noise grows tenfold for
// every 5 dB it nears the floor, and those noisy points do not bend a
// splice's right range. Every splice standing 12 dB clear of the floor is
// found with its loss.
TEST(FarEnd, SplicesClearOfTheNoiseOnASpanEndingInIt) {
    for (const sweep::SynthCase& c : ChosenCases(
             "noisyspans",
             {"noisyspans/100km/10000ns/m-2/s1", "noisyspans/100km/10000ns/m2/s2", "noisyspans/150km/10000ns/m2/s1"})) {
        SCOPED_TRACE(c.id);
        RegisteredTrace t = BuiltCase(c);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        const double tol = KmToPosition(sweep::CasePulseKm(c.pulseNs), kIor);
        for (const SynthEvent& e : c.events) {
            double clear = c.marginDb + c.attenDbPerKm * (c.fibreKm - e.km);
            for (const SynthEvent& later : c.events)
                if (later.km > e.km) clear += later.lossDb;
            if (clear < 12.0) continue;
            SCOPED_TRACE(testing::Message() << "splice at " << e.km << " km");
            int hit = -1;
            for (int i = 0; i < r.EventCount; ++i)
                if (std::fabs(static_cast<double>(r.Events[i].Position[0]) - KmToPosition(e.km, kIor)) <= tol) hit = i;
            ASSERT_GE(hit, 0) << "not found";
            ASSERT_NE(r.Events[hit].SpliceLoss, kNoValue);
            EXPECT_NEAR(r.Events[hit].SpliceLoss / 1000.0, e.lossDb, 0.05);
        }
    }
}

// A fibre from the front panel (a -35 dB reflection) to an end reflecting
// `refl` dB (0: none), with the receiver's noise held at the bottom of the
// level axis after it.
SynthSpec FibreIntoClippedNoise(std::int32_t pulseNs, std::int32_t pointStep, double startDb, double endKm, double refl,
                                unsigned seed) {
    SynthSpec s;
    s.pulseNs = pulseNs;
    s.pointStep = pointStep;
    s.pointCount = 27000;
    s.startLevelDb = startDb;
    s.fiberEndKm = endKm;
    s.endReflectanceDb = refl;
    s.noiseFloorDb = 0.0;
    s.noiseSigmaDb = 0.01;
    s.pulseShaped = true;
    s.seed = seed;
    s.events = {{0.0, 0.0, -35.0}};
    return s;
}

// A 3.35 km fibre behind a 10 us pulse, the whole of it within a few pulse
// lengths of the front reflection, with the noise's spikes after it: the
// end is found where the trace falls into that floor, and nothing is made
// of the spikes.
TEST(FarEnd, ShortFibreBehindATenMicrosecondPulse) {
    std::vector<FarEndCase> cases;
    for (const double refl : {0.0, -30.0})
        for (const unsigned seed : {1u, 2u}) {
            SynthSpec s = FibreIntoClippedNoise(10000, 4 * 98, 30.0, 3.35, refl, seed);
            s.attenDbPerKm = 0.35;
            s.pointCount = 29000;
            s.noiseSigmaDb = 0.02;
            cases.push_back({std::to_string(refl) + " dB end, seed " + std::to_string(seed), s, 0.0, NAN, 40});
        }
    for (const FarEndCase& c : cases) ExpectSpanFound(c);
}

// A fibre that ends at the launch junction 1 km behind the front panel:
// the junction's reflection, then the noise held at the bottom of the level
// axis, 1 dB here, with its spikes. At five metres a point no block of the
// detector's noise estimate holds clean fibre alone. The end is at the
// junction.
TEST(FarEnd, EndAtTheLaunchJunctionAboveTheAxisBottom) {
    std::vector<FarEndCase> cases;
    for (const double refl : {-45.0, -35.0})
        for (const unsigned seed : {1u, 2u})
            cases.push_back({std::to_string(refl) + " dB junction, seed " + std::to_string(seed),
                             FibreIntoClippedNoise(1000, 5 * 98, 40.0, 1.0, refl, seed), 0.0, NAN, 40, 1001});
    for (const FarEndCase& c : cases) ExpectSpanFound(c);
}

// A fibre ending at the launch junction four pulses behind the front panel
// (2.5 us, five metres a point), with the receiver's slow recovery after the
// fall instead of a clipped floor: the end's region reaches back to the
// front panel, and the end still starts where the junction's reflection
// rises.
TEST(FarEnd, EndAtTheLaunchJunctionBeforeASlowRecovery) {
    std::vector<FarEndCase> cases;
    for (const double refl : {-40.0, -45.0})
        for (const double tailKm : {0.2, 0.5})
            for (const unsigned seed : {1u, 2u}) {
                SynthSpec s = FibreIntoClippedNoise(2500, 5 * 98, 40.0, 1.0, refl, seed);
                s.events[0].reflectanceDb = -50.0;
                FarEndCase c{std::to_string(refl) + " dB junction, recovery over " + std::to_string(tailKm) +
                                 " km, seed " + std::to_string(seed),
                             s,
                             0.0,
                             NAN,
                             40,
                             1001};
                c.tailDb = 15.0;
                c.tailKm = tailKm;
                cases.push_back(c);
            }
    for (const FarEndCase& c : cases) ExpectSpanFound(c);
}

// A 2 km fibre at 100 ns ending in a reflection, with an end threshold of
// 20 dB (the end is where the trace drops into the noise), after which the
// receiver settles over two or three kilometres: its noise stands a dB or
// two over the floor there, scattering a dB a point, and falls off about as
// slowly as the fibre. That is noise, not more fibre: the end is at the
// reflection.
TEST(FarEnd, EndBeforeTheReceiverNoiseSettles) {
    std::vector<FarEndCase> cases;
    for (const unsigned seed : {1u, 3u, 4u}) {
        SynthSpec s = FibreIntoClippedNoise(100, 98, 25.0, 2.0, -30.0, seed);
        s.attenDbPerKm = 0.35;
        s.pointCount = 12000;
        FarEndCase c{"seed " + std::to_string(seed), s, 10.0, NAN};
        c.tailDb = 12.0;
        c.tailKm = 40.0;
        c.endThreshold = 20000;
        cases.push_back(c);
    }
    for (const FarEndCase& c : cases) ExpectSpanFound(c);
}

}  // namespace
