// The event search on traces shaped as an instrument shows them (every step
// takes a pulse, the receiver rounds the edges) with receiver noise: events
// a pulse or two apart, small steps far down a long span, and fibre ends
// behind strong reflections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"

using analysis_test::BuiltCase;
using analysis_test::RegisteredTrace;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

using analysis_test::kIor;

double KmOf(std::int32_t pos) { return pos * 1.5 / kIor * 1e-5; }

// One-way length of a pulse in the fibre, km.
double PulseKm(int ns) { return ns * 1e-9 * 299792458.0 / kIor / 2.0 * 1e-3; }

// A pulse width and a point spacing an instrument would use with it.
struct Sampling {
    int pulseNs;
    std::int32_t pointStep;  // position units per point (98 is about a metre)
};

const Sampling kSamplings[] = {{10, 12}, {100, 98}, {300, 245}, {2500, 490}};

// A pulse-shaped trace of 8000 points at a sampling of the table.
SynthSpec Shaped(const Sampling& p) {
    SynthSpec s;
    s.pulseNs = p.pulseNs;
    s.pointStep = p.pointStep;
    s.pointCount = 8000;
    s.pulseShaped = true;
    return s;
}

void Search(RegisteredTrace& t, const SynthSpec& s) {
    t.Build(s);
    testsupport::AddReceiverNoise(*t.slot, s.noiseFloorDb, s.seed);
    ASSERT_EQ(t.Search(), analysis::kOk);
}

// Two splices or two connectors 1.3 to 3 pulses apart, halfway down an
// 8,000-point trace, 12 dB above the receiver noise there.
struct PairCase {
    Sampling sampling;
    bool connectors;
    double apart;  // pulses
};

std::string PairName(const testing::TestParamInfo<PairCase>& info) {
    const PairCase& c = info.param;
    return std::to_string(c.sampling.pulseNs) + "ns_" + (c.connectors ? "connectors_" : "splices_") +
           std::to_string(static_cast<int>(std::lround(c.apart * 10))) + "tenths";
}

class ClosePair : public testing::TestWithParam<PairCase> {};

TEST_P(ClosePair, FoundAsTwoEventsWithTheirLosses) {
    const PairCase& c = GetParam();
    SynthSpec s = Shaped(c.sampling);
    // Each case its own noise.
    s.seed = static_cast<unsigned>(c.sampling.pulseNs + 10 * c.apart + (c.connectors ? 7 : 0));
    const double length = KmOf((s.pointCount - 1) * s.pointStep);
    const double x1 = 0.4 * length, x2 = x1 + c.apart * PulseKm(s.pulseNs);
    s.startLevelDb = 40.0;
    s.fiberEndKm = 0.8 * length;
    s.endReflectanceDb = -14.0;
    s.noiseFloorDb = s.startLevelDb - s.attenDbPerKm * x1 - 12.0;
    const double loss1 = c.connectors ? 0.4 : 0.3, loss2 = c.connectors ? 0.3 : 0.2;
    s.events = {{0.0, 0.0, -45.0}, {x1, loss1, c.connectors ? -50.0 : 0.0}, {x2, loss2, c.connectors ? -45.0 : 0.0}};
    RegisteredTrace t(0);
    tracestore::d_ini_commem();
    t.Register();
    Search(t, s);

    const model::TraceRecord& r = t.Rec();
    const double tol = PulseKm(s.pulseNs);
    int first = -1, second = -1;
    for (int i = 1; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        EXPECT_NE(e.EventType, analysis::kGainer) << "event " << i + 1 << " at " << KmOf(e.Position[0]) << " km";
        if (e.EventType == analysis::kFiberEnd) continue;
        const double km = KmOf(e.Position[0]);
        if (first < 0 && std::fabs(km - x1) <= tol)
            first = i;
        else if (second < 0 && std::fabs(km - x2) <= tol)
            second = i;
        else
            ADD_FAILURE() << "unexpected event at " << km << " km";
    }
    ASSERT_GE(first, 0) << "first event missing";
    ASSERT_GE(second, 0) << "second event missing";
    ASSERT_NE(r.Events[first].SpliceLoss, kNoValue);
    ASSERT_NE(r.Events[second].SpliceLoss, kNoValue);
    EXPECT_NEAR(r.Events[first].SpliceLoss / 1000.0, loss1, 0.05);
    EXPECT_NEAR(r.Events[second].SpliceLoss / 1000.0, loss2, 0.05);
}

std::vector<PairCase> PairCases() {
    std::vector<PairCase> out;
    for (const Sampling& s : kSamplings)
        for (const bool connectors : {false, true})
            for (const double apart : {1.3, 1.5, 2.0, 2.5, 3.0}) {
                // At 10 ns the trace between two connectors 1.3 pulses apart
                // comes down for a single point: no level to measure there.
                if (connectors && apart < 1.5 && s.pulseNs == 10) continue;
                out.push_back({s, connectors, apart});
            }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Pulses, ClosePair, testing::ValuesIn(PairCases()), PairName);

// Splices of 0.1 dB every few km of a long span, the last ones close to the
// receiver noise: every one is found, and nothing else but the launch and
// the end.
struct SpanCase {
    const char* name;
    int pulseNs;
    std::int32_t pointStep, pointCount, wavelength;
    double spanKm, everyKm, attenDbPerKm;
};

class LongSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(LongSpan, EverySmallSpliceFound) {
    const SpanCase& c = GetParam();
    SynthSpec s;
    s.pulseNs = c.pulseNs;
    s.pointStep = c.pointStep;
    s.pointCount = c.pointCount;
    s.wavelength = c.wavelength;
    s.attenDbPerKm = c.attenDbPerKm;
    s.pulseShaped = true;
    s.seed = 5;
    s.startLevelDb = 45.0;
    s.fiberEndKm = c.spanKm;
    s.endReflectanceDb = -20.0;
    s.events = {{0.0, 0.0, -45.0}};
    for (double km = c.everyKm; km < c.spanKm - 0.5 * c.everyKm; km += c.everyKm) s.events.push_back({km, 0.1, 0.0});
    const double lossAtEnd = c.attenDbPerKm * c.spanKm + 0.1 * static_cast<double>(s.events.size() - 1);
    s.noiseFloorDb = s.startLevelDb - lossAtEnd - 8.0;
    RegisteredTrace t(0);
    tracestore::d_ini_commem();
    t.Register();
    Search(t, s);

    const model::TraceRecord& r = t.Rec();
    const double tol = std::max(PulseKm(s.pulseNs), 0.05);
    std::vector<bool> found(s.events.size(), false);
    // The first event is the launch reflection.
    for (int i = 1; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        const double km = KmOf(e.Position[0]);
        EXPECT_NE(e.EventType, analysis::kGainer) << "at " << km << " km";
        if (e.EventType == analysis::kFiberEnd) {
            EXPECT_NEAR(km, c.spanKm, tol);
            continue;
        }
        bool known = false;
        for (std::size_t k = 0; k < s.events.size(); ++k)
            if (std::fabs(km - s.events[k].km) <= tol) {
                known = true;
                found[k] = true;
                EXPECT_NEAR(e.SpliceLoss / 1000.0, 0.1, 0.05) << "at " << km << " km";
            }
        EXPECT_TRUE(known) << "unexpected event at " << km << " km";
    }
    for (std::size_t k = 1; k < s.events.size(); ++k) EXPECT_TRUE(found[k]) << "splice at " << s.events[k].km << " km";
}

INSTANTIATE_TEST_SUITE_P(Spans, LongSpan,
                         testing::Values(SpanCase{"km120_2500ns", 2500, 245, 50001, 1550, 120.0, 5.0, 0.2},
                                         SpanCase{"km20_1625nm", 500, 49, 50001, 1625, 20.0, 2.0, 0.25}),
                         [](const testing::TestParamInfo<SpanCase>& i) { return std::string(i.param.name); });

// A non-reflective end 10 to 30 dB above the receiver noise: found within
// a pulse of where it lies, at every pulse width.
class NonReflectiveEnd : public testing::TestWithParam<Sampling> {};

TEST_P(NonReflectiveEnd, FoundWithinAPulseAtFiveNoiseFloors) {
    const Sampling& p = GetParam();
    for (const double below : {10.0, 15.0, 20.0, 25.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << below << " dB above the noise");
        SynthSpec s = Shaped(p);
        s.seed = static_cast<unsigned>(below);
        const double length = KmOf((s.pointCount - 1) * s.pointStep);
        s.startLevelDb = 45.0;
        s.attenDbPerKm = std::min(0.35, 10.0 / length);
        s.fiberEndKm = 0.7 * length;
        s.endReflectanceDb = 0.0;
        s.events = {{0.0, 0.0, -45.0}, {0.3 * length, 0.2, 0.0}};
        s.noiseFloorDb = s.startLevelDb - s.attenDbPerKm * s.fiberEndKm - 0.2 - below;
        RegisteredTrace t(0);
        tracestore::d_ini_commem();
        t.Register();
        Search(t, s);
        const model::TraceRecord& r = t.Rec();
        ASSERT_GT(r.EventCount, 0);
        const model::EventEntry& end = r.Events[r.EventCount - 1];
        EXPECT_EQ(end.EventType, analysis::kFiberEnd);
        EXPECT_NEAR(KmOf(end.Position[0]), s.fiberEndKm, PulseKm(s.pulseNs));
    }
}

INSTANTIATE_TEST_SUITE_P(Pulses, NonReflectiveEnd, testing::ValuesIn(kSamplings),
                         [](const testing::TestParamInfo<Sampling>& i) {
                             return std::to_string(i.param.pulseNs) + "ns";
                         });

// A saturated end whose receiver recovers slowly: a tail climbing out of
// the noise and decaying over many pulses follows the clipped peak. The end
// is at the reflection, and nothing is reported after it.
TEST(SaturatedEnd, RecoveryTailIsNoFibre) {
    for (const Sampling& p : {kSamplings[1], kSamplings[2]}) {
        SCOPED_TRACE(p.pulseNs);
        SynthSpec s = Shaped(p);
        const double length = KmOf((s.pointCount - 1) * s.pointStep);
        s.startLevelDb = 50.0;
        s.fiberEndKm = 0.6 * length;
        s.endReflectanceDb = -12.0;  // far above the top of the level axis
        s.noiseFloorDb = 22.0;
        s.events = {{0.0, 0.0, -45.0}, {0.3 * length, 0.3, 0.0}};
        RegisteredTrace t(0);
        tracestore::d_ini_commem();
        t.Register();
        t.Build(s);
        // The receiver's recovery: a decaying excess over the floor for some
        // thirty pulses after the clipped peak.
        const int first = static_cast<int>(std::lround(s.fiberEndKm / KmOf(s.pointStep)));
        const double pulsePoints = PulseKm(s.pulseNs) / KmOf(s.pointStep);
        for (int i = first + static_cast<int>(std::ceil(1.3 * pulsePoints)); i < s.pointCount; ++i) {
            const double db =
                5.0 * std::log10(std::pow(10.0, s.noiseFloorDb / 5.0) +
                                 std::pow(10.0, 38.0 / 5.0) * std::exp(-(i - first) / (8.0 * pulsePoints)));
            std::uint16_t& y = t.slot->Data16[static_cast<std::size_t>(i)];
            y = std::max(y, static_cast<std::uint16_t>(std::lround(db * 1000.0)));
        }
        testsupport::AddReceiverNoise(*t.slot, s.noiseFloorDb, 3);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        ASSERT_GT(r.EventCount, 0);
        const model::EventEntry& end = r.Events[r.EventCount - 1];
        EXPECT_EQ(end.EventType, analysis::kFiberEnd);
        EXPECT_NEAR(KmOf(end.Position[0]), s.fiberEndKm, PulseKm(s.pulseNs));
        for (int i = 0; i + 1 < r.EventCount; ++i) EXPECT_LT(KmOf(r.Events[i].Position[0]), s.fiberEndKm - 0.001);
        EXPECT_EQ(r.TORLFlag, 2);  // the end clipped
    }
}

// A splice or a connector whose fall the receiver overshoots: the trace
// sinks below the fibre after the step (after the reflection's fall) and
// climbs back to it. The settling is part of the event, measured on the
// fibre after it, and no gainer; the connector's trace is quieter and its
// splice threshold (0.03 dB) below the settling.
TEST(Undershoot, SettlingAfterAStepIsNoGainer) {
    struct Case {
        const char* name;
        double reflectanceDb;          // 0: a splice
        double afterPulses;            // where the undershoot is deepest, from the step's start
        double climbPulses;            // how long the trace takes to climb back
        double aboveNoiseDb;           // the fibre at the event above the receiver noise
        std::int32_t spliceThreshold;  // 0.001 dB, 0 for the usual one
    } const cases[] = {{"splice", 0.0, 1.0, 1.5, 14.0, 0}, {"connector", -45.0, 1.3, 1.0, 24.0, 30}};
    for (const Case& c : cases)
        for (const Sampling& p : kSamplings) {
            SCOPED_TRACE(testing::Message() << c.name << " " << p.pulseNs << " ns");
            SynthSpec s = Shaped(p);
            s.seed = 5;
            const double length = KmOf((s.pointCount - 1) * s.pointStep);
            const double x = 0.4 * length, loss = 0.3;
            s.startLevelDb = 40.0;
            s.fiberEndKm = 0.8 * length;
            s.noiseFloorDb = s.startLevelDb - s.attenDbPerKm * x - c.aboveNoiseDb;
            s.events = {{0.0, 0.0, -45.0}, {x, loss, c.reflectanceDb}};
            RegisteredTrace t(0);
            tracestore::d_ini_commem();
            t.Register();
            t.Build(s);
            // A third of the step below the fibre.
            const double pulsePoints = PulseKm(s.pulseNs) / KmOf(s.pointStep);
            const int from = static_cast<int>(std::lround(x / KmOf(s.pointStep) + c.afterPulses * pulsePoints));
            const int len = static_cast<int>(std::lround(c.climbPulses * pulsePoints));
            for (int i = from; i < from + len; ++i)
                t.slot->Data16[static_cast<std::size_t>(i)] -=
                    static_cast<std::uint16_t>(std::lround(loss / 3.0 * 1000.0 * (from + len - i) / len));
            testsupport::AddReceiverNoise(*t.slot, s.noiseFloorDb, s.seed);
            t.Rec().SpliceThreshold = c.spliceThreshold;
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            int found = 0;
            for (int i = 1; i < r.EventCount; ++i) {
                const model::EventEntry& e = r.Events[i];
                if (e.EventType == analysis::kFiberEnd) continue;
                EXPECT_NE(e.EventType, analysis::kGainer) << "at " << KmOf(e.Position[0]) << " km";
                if (std::fabs(KmOf(e.Position[0]) - x) > PulseKm(s.pulseNs)) continue;
                ++found;
                EXPECT_NEAR(e.SpliceLoss / 1000.0, loss, 0.05);
            }
            EXPECT_EQ(found, 1);
        }
}

// Two splices a pulse and a half apart, the fibre between them shorter
// than a pulse, one or both below the splice threshold (0.2 dB) alone: one
// fall to the instrument, listed once with the loss of both, as a lower
// threshold that keeps the larger whole lists it.
TEST(CloseSteps, BelowThresholdPartJoinsItsNeighbour) {
    struct Case {
        double loss1, loss2;
    } const cases[] = {{0.38, 0.14}, {0.10, 0.17}};
    for (const Case& c : cases)
        for (const Sampling& p : kSamplings) {
            SCOPED_TRACE(testing::Message() << c.loss1 << " + " << c.loss2 << " dB, " << p.pulseNs << " ns");
            SynthSpec s = Shaped(p);
            s.seed = 11;
            const double length = KmOf((s.pointCount - 1) * s.pointStep);
            const double x = 0.4 * length;
            s.startLevelDb = 40.0;
            s.fiberEndKm = 0.8 * length;
            s.noiseFloorDb = s.startLevelDb - s.attenDbPerKm * x - 20.0;
            s.events = {{0.0, 0.0, -45.0}, {x, c.loss1, 0.0}, {x + 1.5 * PulseKm(s.pulseNs), c.loss2, 0.0}};
            RegisteredTrace t(0);
            tracestore::d_ini_commem();
            t.Register();
            t.Build(s);
            testsupport::AddReceiverNoise(*t.slot, s.noiseFloorDb, s.seed);
            t.Rec().SpliceThreshold = 200;
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            int found = 0;
            for (int i = 1; i < r.EventCount; ++i) {
                const model::EventEntry& e = r.Events[i];
                if (e.EventType == analysis::kFiberEnd) continue;
                ASSERT_LT(std::fabs(KmOf(e.Position[0]) - x), 2.0 * PulseKm(s.pulseNs))
                    << "event at " << KmOf(e.Position[0]) << " km";
                ++found;
                EXPECT_NEAR(e.SpliceLoss / 1000.0, c.loss1 + c.loss2, 0.05);
            }
            EXPECT_EQ(found, 1);
        }
}

}  // namespace

namespace {

// At 500 ns (a pulse of 51 m): a splice 40 m before the end's reflection is
// not taken into the end, nor a gainer 76 m behind the launch connector
// into the launch reflection.
TEST(CloseToLaunchOrEnd, EventKeptApart) {
    struct Case {
        double km, lossDb;
    } const cases[] = {{12.0 - 0.040, 0.25}, {0.076, -0.2}};
    for (const Case& c : cases)
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << c.km << " km, seed " << seed);
            SynthSpec s;
            s.pulseNs = 500;
            s.pointStep = 196;
            s.pointCount = 8000;
            s.pulseShaped = true;
            s.seed = seed;
            s.startLevelDb = 40.0;
            s.fiberEndKm = 12.0;
            s.endReflectanceDb = -20.0;
            s.noiseFloorDb = 40.0 - 2.4 - 14.0;
            s.events = {{0.0, 0.0, -45.0}, {6.0, 0.3, 0.0}, {c.km, c.lossDb, 0.0}};
            RegisteredTrace t(0);
            tracestore::d_ini_commem();
            t.Register();
            Search(t, s);
            const model::TraceRecord& r = t.Rec();
            ASSERT_EQ(r.EventCount, 4);
            const model::EventEntry& end = r.Events[3];
            EXPECT_EQ(end.EventType, analysis::kFiberEnd);
            EXPECT_NEAR(KmOf(end.Position[0]), 12.0, PulseKm(s.pulseNs));
            const model::EventEntry& e = r.Events[c.lossDb < 0 ? 1 : 2];
            EXPECT_NEAR(KmOf(e.Position[0]), c.km, PulseKm(s.pulseNs));
            EXPECT_EQ(e.EventType, c.lossDb < 0 ? analysis::kGainer : 0);
            ASSERT_NE(e.SpliceLoss, kNoValue);
            // The splice's step runs into the end's reflection: only part of
            // it shows.
            if (c.lossDb > 0)
                EXPECT_GT(e.SpliceLoss / 1000.0, 0.1);
            else
                EXPECT_NEAR(e.SpliceLoss / 1000.0, c.lossDb, 0.05);
        }
}

}  // namespace

namespace {

// A fall below the splice threshold right behind a connector's reflection
// (within its transition) cannot be told from the reflection's tail: the
// connector's loss takes it in, measured on the fibre after both. A fall
// well clear of the reflection is a feature of its own, which only bounds
// the connector's range.
TEST(FallBehindReflection, WithinItsTransitionCountsToItsLoss) {
    struct Case {
        int behind;  // points behind the reflection's start (a pulse is 2.4)
        double lossDb;
    } const cases[] = {{3, 0.18}, {6, 0.18}, {12, 0.10}};
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << c.behind << " points behind, seed " << seed);
            SynthSpec s;
            s.pulseNs = 10;
            s.pointStep = 42;
            s.pointCount = 6000;
            s.pulseShaped = true;
            s.seed = seed;
            s.startLevelDb = 50.0;
            s.attenDbPerKm = 0.1;
            s.noiseSigmaDb = 0.005;
            s.fiberEndKm = KmOf(5000 * s.pointStep);
            s.noiseFloorDb = 30.0;
            const double km = KmOf(2400 * s.pointStep);
            s.events = {{0.0, 0.0, -45.0}, {km, 0.1, -57.0}, {KmOf((2400 + c.behind) * s.pointStep), 0.08, 0.0}};
            RegisteredTrace t(0);
            tracestore::d_ini_commem();
            t.Register();
            t.Build(s);
            t.Rec().SpliceThreshold = 100;
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            ASSERT_EQ(r.EventCount, 3);
            const model::EventEntry& e = r.Events[1];
            EXPECT_NEAR(KmOf(e.Position[0]), km, PulseKm(s.pulseNs));
            ASSERT_NE(e.SpliceLoss, kNoValue);
            EXPECT_NEAR(e.SpliceLoss / 1000.0, c.lossDb, 0.02);
        }
}

// A connector with a 0.3 dB splice two pulses behind it, the trace back
// on the fibre between them: the connector keeps the loss it has where the
// splice is listed at every set that drops the splice, the splice's loss
// going to the fibre's, not to the connector's. (The fall starting late in
// the window after the connector is no recovery of its.)
TEST(FallBehindReflection, AConnectorKeepsItsLossWhereTheSpliceBehindIsDropped) {
    const std::vector<sweep::ThresholdSet>& sets = sweep::ThresholdSets();
    std::size_t run = 0;
    for (const sweep::SynthCase& c : sweep::Cases("pairs")) {
        if (c.id.find("/rs/2p/") == std::string::npos) continue;
        ++run;
        const double km = c.events[0].km, pulseKm = PulseKm(c.pulseNs);
        const auto connectorLoss = [&](const sweep::ThresholdSet& set) {
            RegisteredTrace t = BuiltCase(c, set);
            EXPECT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            for (int i = 0; i < r.EventCount; ++i)
                if (r.Events[i].EventType == analysis::kReflective &&
                    std::fabs(KmOf(r.Events[i].Position[0]) - km) <= pulseKm)
                    return r.Events[i].SpliceLoss;
            return model::kNoValue;
        };
        const std::int32_t own = connectorLoss(sets[0]);
        ASSERT_NE(own, model::kNoValue) << c.id;
        EXPECT_NEAR(own, 300, 50) << c.id;
        for (const sweep::ThresholdSet& set : sets) {
            const std::int32_t loss = connectorLoss(set);
            if (loss != model::kNoValue) {
                EXPECT_NEAR(loss, own, 50) << c.id << " [" << set.name << "]";
            }
        }
    }
    EXPECT_GT(run, 0u);
}

}  // namespace
