// Where the event search puts the fibre's end: a non-reflective end in
// receiver noise, an end at the launch junction and a short fibre behind a
// long pulse, with nothing reported past the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

using analysis_test::kIor;

// Searches a trace built from `spec` with receiver noise at `floorDb` (none
// when 0) and expects the end within one pulse (its one-way length) of the
// true end, and as the last event.
void ExpectEndAt(const SynthSpec& spec, double floorDb, std::int32_t zeroOffset = 0) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    t.Build(spec);
    if (floorDb > 0) testsupport::AddReceiverNoise(*t.slot, floorDb, spec.seed);
    model::TraceRecord& r = t.Rec();
    r.ZeroOffset = zeroOffset;
    ASSERT_EQ(t.Search(), analysis::kOk);
    ASSERT_GT(r.EventCount, 0);
    const model::EventEntry& end = r.Events[r.EventCount - 1];
    EXPECT_EQ(end.EventType, analysis::kFiberEnd);
    for (int i = 0; i + 1 < r.EventCount; ++i) EXPECT_NE(r.Events[i].EventType, analysis::kFiberEnd) << i;
    const std::int32_t truth = KmToPosition(spec.fiberEndKm, spec.ior);
    EXPECT_NEAR(end.Position[0], truth, 10.0 * r.PulseWidth)
        << "off by " << (end.Position[0] - truth) * 1.5 / kIor * 1e-2 << " m";
    EXPECT_EQ(r.FiberEndPos, end.Position[0]);
}

// A 7 km fibre with a connector and a splice, its non-reflective end at
// about 35 dB and receiver noise 10 to 30 dB below it, at a 30 ns pulse on
// half a metre per point and a 100 ns pulse on one metre per point.
TEST(FibreEnd, NonReflectiveEndInNoiseWithinAPulse) {
    for (const auto& [pulseNs, step] : {std::pair{30, 49}, std::pair{100, 98}})
        for (const double below : {10.0, 15.0, 20.0, 25.0, 30.0})
            for (const unsigned seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(testing::Message() << pulseNs << " ns, " << below << " dB below the end, seed " << seed);
                // Seed 3 ends with a reflection too weak to count (-62 dB).
                SynthSpec s;
                s.pulseNs = pulseNs;
                s.pointStep = step;
                s.pointCount = 8000 * 98 / step;
                s.startLevelDb = 38.0;
                s.attenDbPerKm = 0.34;
                s.fiberEndKm = 7.0;
                s.endReflectanceDb = seed == 3 ? -62.0 : 0.0;
                s.events = {{0.0, 0.0, -45.0}, {1.5, 0.25, -55.0}, {3.8, 0.15, 0.0}};
                s.seed = seed;
                s.noiseFloorDb = 38.0 - 0.34 * 7.0 - 0.4 - below;
                ExpectEndAt(s, s.noiseFloorDb);
            }
}

// A fibre under test that ends at the launch junction: the 1 km launch
// cable's far end is the zero offset, and the trace falls into the noise
// there.
TEST(FibreEnd, EndAtTheLaunchJunction) {
    for (const bool shaped : {false, true})
        for (const double refl : {0.0, -40.0}) {
            SCOPED_TRACE(testing::Message() << refl << " dB" << (shaped ? ", pulse-shaped" : ""));
            SynthSpec s;
            s.pulseShaped = shaped;
            s.pointCount = 4000;
            s.startLevelDb = 40.0;
            s.fiberEndKm = 1.0;
            s.endReflectanceDb = refl;
            s.noiseFloorDb = 15.0;
            s.events = {{0.0, 0.0, -45.0}};
            ExpectEndAt(s, s.noiseFloorDb, KmToPosition(1.0, kIor));
        }
}

// A 62 m fibre at 100 ns: the end lies within a few pulse lengths of the
// front panel's reflection.
TEST(FibreEnd, ShortFibreBehindALongPulse) {
    for (const bool shaped : {false, true})
        for (const double refl : {0.0, -14.0, -45.0})
            for (const unsigned seed : {1u, 2u}) {
                SCOPED_TRACE(testing::Message() << refl << " dB, seed " << seed << (shaped ? ", pulse-shaped" : ""));
                SynthSpec s;
                s.pulseShaped = shaped;
                s.pointCount = 2000;
                s.startLevelDb = 40.0;
                s.fiberEndKm = 0.062;
                s.endReflectanceDb = refl;
                s.noiseFloorDb = 15.0;
                s.seed = seed;
                s.events = {{0.0, 0.0, -45.0}};
                ExpectEndAt(s, s.noiseFloorDb);
            }
}

// The generated sample with a non-reflective end at 7 km (30 ns pulse).
TEST(FibreEnd, NonReflectiveEndSample) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    ASSERT_EQ(analysis_test::ReadThroughCopy(t, testsupport::FindSample("ql__nonreflective_end_1310.sor"), "nrend"), 0);
    model::TraceRecord& r = t.Rec();
    r.FixedEvents = 0;
    ASSERT_EQ(t.Search(), analysis::kOk);
    ASSERT_GT(r.EventCount, 0);
    const model::EventEntry& end = r.Events[r.EventCount - 1];
    EXPECT_EQ(end.EventType, analysis::kFiberEnd);
    EXPECT_NEAR(end.Position[0], KmToPosition(7.0, kIor), 10.0 * r.PulseWidth);
}

// A 20 km span at 100 ns with a 1.1 dB reflective connector at 10.6 km,
// the short stretch before it climbing a little (a feature just before it):
// the connector's loss, carried back at that climb over the fibre behind
// it, would read 3 dB and end the fibre there. Fibre never gains: the
// connector is no end at the default thresholds, and the fibre ends where
// the instrument put its end (20.26 km), with its total (8.8 dB).
TEST(FibreEnd, ClimbBeforeAConnectorIsNoFibreSlope) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    ASSERT_EQ(
        analysis_test::ReadThroughCopy(t, testsupport::FindSample("mooslerTxx__EXFO_FTB7400_1550_U.SOR"), "climb"), 0);
    model::TraceRecord& r = t.Rec();
    // The instrument's own end and total.
    const std::int32_t storedEnd = r.FiberEndPos, storedTotal = r.TotalLoss;
    r.FixedEvents = 0;
    r.SpliceThreshold = 200;
    r.ReflThreshold = 55000;
    r.EndThreshold = 3000;
    ASSERT_EQ(t.Search(), analysis::kOk);
    ASSERT_GT(r.EventCount, 0);
    EXPECT_NEAR(r.FiberEndPos, storedEnd, 10.0 * r.PulseWidth);
    EXPECT_NEAR(r.TotalLoss, storedTotal, 200);
}

struct Thresholds {
    std::int32_t splice, refl, end;
};

// Searches the trace at the given thresholds.
int SearchAt(RegisteredTrace& t, Thresholds thr) {
    model::TraceRecord& r = t.Rec();
    r.SpliceThreshold = thr.splice;
    r.ReflThreshold = thr.refl;
    r.EndThreshold = thr.end;
    return t.Search();
}

// A fibre that ends on a weak reflection (-72 dB) and falls into the floor
// over three pulses, at the coarser user thresholds: the reflection stands
// far under the end threshold over the fibre, yet the end starts where it
// rises, not partway down the slow fall.
TEST(FibreEnd, WeakEndReflectionIntoTheFloor) {
    constexpr double kFallDbPerPoint = 0.5;
    for (const Thresholds thr : {Thresholds{1000, 45000, 3000}, Thresholds{2000, 30000, 3000}})
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << thr.splice << " / " << thr.refl << ", seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.startLevelDb = 40.0;
            s.fiberEndKm = 10.0;
            s.endReflectanceDb = -72.0;
            s.noiseFloorDb = 23.0;
            s.seed = seed;
            s.events = {{0.0, 0.0, -45.0}};
            t.Build(s);
            // The receiver falls into the floor over three pulses.
            const int endPoint = testsupport::PointOf(s, s.fiberEndKm);
            const double endLevel = s.startLevelDb - s.attenDbPerKm * s.fiberEndKm;
            testsupport::MapLevels(*t.slot, [&](int i, double y) {
                return i > endPoint ? std::max(y, endLevel - kFallDbPerPoint * (i - endPoint)) : y;
            });
            testsupport::AddReceiverNoise(*t.slot, s.noiseFloorDb, s.seed);
            model::TraceRecord& r = t.Rec();
            ASSERT_EQ(SearchAt(t, thr), analysis::kOk);
            ASSERT_NE(r.FiberEndPos, model::kNoValue);
            EXPECT_NEAR(r.FiberEndPos, KmToPosition(s.fiberEndKm, s.ior), 5.0 * r.PulseWidth)
                << "off by " << (r.FiberEndPos - KmToPosition(s.fiberEndKm, s.ior)) * 1.5 / kIor * 1e-2 << " m";
        }
}

// A backscatter that wanders by about `sdDb` over stretches of `w` points,
// as a real trace's does far out: uniform noise from a fixed generator,
// summed over w points (the same on every standard library).
std::vector<double> Wander(int n, int w, double sdDb, std::uint64_t seed) {
    std::vector<double> white(static_cast<std::size_t>(n + w));
    for (double& x : white) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        x = static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
    }
    // A sum of w uniforms on [-0.5, 0.5] deviates by sqrt(w / 12).
    const double scale = sdDb / std::sqrt(w / 12.0);
    std::vector<double> out(static_cast<std::size_t>(n));
    double sum = 0;
    for (int i = 0; i < w; ++i) sum += white[static_cast<std::size_t>(i)];
    for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(i)] = scale * sum;
        sum += white[static_cast<std::size_t>(i + w)] - white[static_cast<std::size_t>(i)];
    }
    return out;
}

// A 6 km fibre at 100 ns whose backscatter wanders by about 0.013 dB over
// ten points (13 m), a splice at 5.8 km and a 0.09 dB splice 36 m before a
// weakly reflective end: the small step lies too close to the end for the
// coarser scales and hides in the wander at the fine one, yet it stands
// clear of the fibre on both sides. The splice's right range (X4) stops
// before it, and at a splice threshold under its loss it is listed.
TEST(FibreEnd, SmallStepJustBeforeTheEnd) {
    constexpr double kStepKm = 5.964;
    for (const Thresholds thr : {Thresholds{20, 65000, 5000}, Thresholds{200, 55000, 3000}})
        for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(testing::Message() << thr.splice << " / " << thr.refl << ", seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pointStep = 125;
            s.pointCount = 6000;
            s.wavelength = 1625;
            s.startLevelDb = 22.0;
            s.fiberEndKm = 6.0;
            s.endReflectanceDb = -65.0;
            s.noiseFloorDb = 2.0;
            s.events = {{0.0, 0.0, -45.0}, {5.8, 0.25, 0.0}, {kStepKm, 0.09, 0.0}};
            t.Build(s);
            const int endPoint = testsupport::PointOf(s, s.fiberEndKm);
            const std::vector<double> wander = Wander(endPoint, 10, 0.013, seed);
            testsupport::MapLevels(
                *t.slot, [&](int i, double y) { return i < endPoint ? y + wander[static_cast<std::size_t>(i)] : y; });
            testsupport::AddReceiverNoise(*t.slot, s.noiseFloorDb, static_cast<unsigned>(seed));
            model::TraceRecord& r = t.Rec();
            ASSERT_EQ(SearchAt(t, thr), analysis::kOk);
            const std::int32_t splice = KmToPosition(5.8, s.ior), step = KmToPosition(kStepKm, s.ior);
            const model::EventEntry* before = nullptr;
            const model::EventEntry* listed = nullptr;
            for (int i = 0; i < r.EventCount; ++i) {
                const model::EventEntry& e = r.Events[i];
                if (std::abs(e.Position[0] - splice) < 10 * r.PulseWidth) before = &e;
                if (std::abs(e.Position[0] - step) < 10 * r.PulseWidth) listed = &e;
            }
            ASSERT_NE(before, nullptr);
            EXPECT_LT(before->Position[4], step + 2 * r.PulseWidth);
            EXPECT_NEAR(before->SpliceLoss, 250, 40);
            if (thr.splice < 90) {
                EXPECT_NE(listed, nullptr);
                if (listed) {
                    EXPECT_NEAR(listed->SpliceLoss, 90, 40);
                }
            } else {
                EXPECT_EQ(listed, nullptr);
            }
        }
}

}  // namespace
