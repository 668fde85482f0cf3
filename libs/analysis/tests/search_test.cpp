#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RecordCopy;
using analysis_test::RegisteredTrace;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace {

// A 12 km trace, 100 ns pulse at about 1 m per point (the pulse spans about
// ten points), backscatter from 40 dB, an end with a -14 dB reflection at
// 10 km and the noise floor at 10 dB.
SynthSpec BaseSpec() {
    SynthSpec s;
    s.startLevelDb = 40.0;
    s.noiseFloorDb = 10.0;
    s.fiberEndKm = 10.0;
    return s;
}

struct Truth {
    double km, lossDb, reflectanceDb;
    std::int16_t kind;
};

// Splices, connectors and a gainer, all above the thresholds of the
// synthetic record (0.05 dB loss, -60 dB reflectance, 3 dB end).
const std::vector<Truth> kLink = {
    {1.5, 0.10, 0.0, 0},  {3.0, 0.35, -45.0, 1}, {4.5, 0.25, 0.0, 0},
    {6.0, -0.15, 0.0, 3}, {7.5, 0.50, -52.0, 1}, {8.7, 0.12, 0.0, 0},
};

SynthSpec LinkSpec(double noiseDb, unsigned seed) {
    SynthSpec s = BaseSpec();
    for (const Truth& t : kLink) s.events.push_back({t.km, t.lossDb, t.reflectanceDb});
    s.noiseSigmaDb = noiseDb;
    s.seed = seed;
    return s;
}

// Tolerance of a found position: the larger of two points and the pulse
// (its round-trip duration, half its length in the fibre).
double Tolerance(const model::TraceRecord& r) { return std::max(2.0 * r.PointStep, r.PulseWidth * 10.0); }

int FindNear(const model::TraceRecord& r, std::int32_t pos) {
    int best = -1;
    double d = Tolerance(r);
    for (int i = 0; i < r.EventCount; ++i) {
        const double e = std::fabs(static_cast<double>(r.Events[i].Position[0]) - pos);
        if (e <= d) {
            d = e;
            best = i;
        }
    }
    return best;
}

double TrueTotalLoss(const SynthSpec& s) {
    double total = s.attenDbPerKm * s.fiberEndKm;
    for (const SynthEvent& e : s.events) total += e.lossDb;
    return total;
}

// Every event of the link is found at its place with its kind, loss and
// reflectance, the end closes the table, and nothing else is reported.
void ExpectLinkFound(RegisteredTrace& t, const SynthSpec& spec, double lossTolDb) {
    const model::TraceRecord& r = t.Rec();
    ASSERT_EQ(r.EventCount, static_cast<int>(kLink.size()) + 1);
    for (std::size_t k = 0; k < kLink.size(); ++k) {
        const Truth& truth = kLink[k];
        SCOPED_TRACE(testing::Message() << "event at " << truth.km << " km");
        const int i = FindNear(r, KmToPosition(truth.km, spec.ior));
        ASSERT_EQ(i, static_cast<int>(k));
        const model::EventEntry& e = r.Events[i];
        EXPECT_EQ(e.EventNo, i + 1);
        EXPECT_EQ(e.EventType, truth.kind);
        ASSERT_NE(e.SpliceLoss, kNoValue);
        EXPECT_NEAR(e.SpliceLoss / 1000.0, truth.lossDb, lossTolDb);
        if (truth.reflectanceDb != 0.0) {
            ASSERT_NE(e.ReturnLoss, kNoValue);
            EXPECT_NEAR(-e.ReturnLoss / 1000.0, truth.reflectanceDb, 1.0);
        } else {
            EXPECT_EQ(e.ReturnLoss, kNoValue);
        }
        // The marker set lies in the order X1 < X2 < "*" < V < X3 < X4.
        EXPECT_LT(e.Position[1], e.Position[2]);
        EXPECT_LT(e.Position[2], e.Position[0]);
        EXPECT_LT(e.Position[0], e.Position[5]);
        EXPECT_LT(e.Position[5], e.Position[3]);
        EXPECT_LT(e.Position[3], e.Position[4]);
    }
    const model::EventEntry& end = r.Events[r.EventCount - 1];
    EXPECT_EQ(end.EventType, 4);
    EXPECT_NEAR(end.Position[0], KmToPosition(spec.fiberEndKm, spec.ior), Tolerance(r));
    EXPECT_EQ(r.FiberEndPos, end.Position[0]);
    EXPECT_NEAR(-end.ReturnLoss / 1000.0, spec.endReflectanceDb, 1.0);
    EXPECT_NEAR(r.TotalLoss / 1000.0, TrueTotalLoss(spec), 0.05);
    EXPECT_EQ(end.CumLoss, r.TotalLoss);
}

class Search : public analysis_test::RegisteredTraceTest<0> {};

TEST_F(Search, FindsAndMeasuresEveryEventOfACleanTrace) {
    const SynthSpec spec = LinkSpec(0.0, 1);
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    ExpectLinkFound(trace, spec, 0.02);

    // Sections tile the fibre: each runs from the previous event, its loss
    // is the fibre's attenuation over it, and the cumulative loss adds up.
    const model::TraceRecord& r = trace.Rec();
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        const std::int32_t prev = i > 0 ? r.Events[i - 1].Position[0] : r.StartPos;
        EXPECT_EQ(e.SectionLength, e.Position[0] - prev);
        const double km = (e.Position[0] - prev) * 1.5 / spec.ior * 1e-5;
        EXPECT_NEAR(e.SectionLoss / 1000.0, spec.attenDbPerKm * km, 0.01);
        const std::int32_t expected =
            i == 0 ? e.SectionLoss : r.Events[i - 1].CumLoss + r.Events[i - 1].SpliceLoss + e.SectionLoss;
        EXPECT_NEAR(e.CumLoss, expected, 1);
        if (e.SpliceLoss != kNoValue) {
            EXPECT_LT(std::abs(e.SpliceError), 10);
        }
    }
    // The -14 dB end, seen through twice the total loss, dominates; the
    // fibre's own backscatter and the connectors add a little to it.
    EXPECT_EQ(r.TORLFlag, 1);
    const double endAlone = 14.0 + 2 * r.TotalLoss / 1000.0;
    EXPECT_LT(r.TotalReturnLoss / 1000.0, endAlone);
    EXPECT_GT(r.TotalReturnLoss / 1000.0, endAlone - 1.0);
}

TEST_F(Search, MeasuresWithinTolerancesUnderModerateNoise) {
    for (unsigned seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const SynthSpec spec = LinkSpec(0.02, seed);
        trace.Build(spec);
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ExpectLinkFound(trace, spec, 0.05);
    }
}

// A splice between fibres that attenuate differently: the slope after it
// is not the slope before it, and the loss is measured at the splice from
// each side's own line.
TEST_F(Search, SpliceBetweenFibresOfDifferentAttenuation) {
    SynthSpec spec = BaseSpec();
    spec.events = {{5.0, 0.10, 0.0}};
    spec.noiseSigmaDb = 0.005;
    trace.Build(spec);
    // The second fibre loses 0.15 dB/km more.
    model::TraceRecord& r = trace.Rec();
    const double kmPerPoint = spec.pointStep * 1.5 / spec.ior * 1e-5;
    for (int i = 0; i < r.PointCount; ++i) {
        const double km = i * kmPerPoint;
        if (km > 5.0 && km < spec.fiberEndKm)
            trace.slot->Data16[static_cast<std::size_t>(i)] -=
                static_cast<std::uint16_t>(std::lround(150.0 * (km - 5.0)));
    }
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const int i = FindNear(r, KmToPosition(5.0, spec.ior));
    ASSERT_GE(i, 0);
    EXPECT_NEAR(r.Events[i].SpliceLoss / 1000.0, 0.10, 0.02);
}

// A long span whose trace steepens along the fibre (the slope drifts by a
// third over 40 km): lines over whole sections between the connectors
// bend with it, and each connector is read on the fibre next to it.
TEST_F(Search, ConnectorsOnATraceWhoseSlopeDrifts) {
    SynthSpec spec = BaseSpec();
    spec.pointStep = 400;
    spec.pointCount = 12000;
    spec.pulseNs = 10000;
    spec.attenDbPerKm = 0.15;
    spec.fiberEndKm = 42.0;
    spec.noiseFloorDb = 5.0;
    spec.events = {{2.0, 0.30, -40.0}, {8.0, 0.30, -40.0}, {25.0, 0.30, -40.0}};
    trace.Build(spec);
    const double kmPerPoint = testsupport::KmPerPoint(spec);
    testsupport::MapLevels(*trace.slot, [&](int i, double y) {
        const double km = i * kmPerPoint;
        return km < spec.fiberEndKm ? y - 0.0006 * km * km : y;
    });
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const model::TraceRecord& r = trace.Rec();
    for (const double km : {8.0, 25.0}) {
        SCOPED_TRACE(testing::Message() << "connector at " << km << " km");
        const int i = FindNear(r, KmToPosition(km, spec.ior));
        ASSERT_GE(i, 0);
        EXPECT_NEAR(r.Events[i].SpliceLoss / 1000.0, 0.30, 0.02);
    }
}

TEST_F(Search, ReportsNothingBelowTheThresholds) {
    SynthSpec spec = BaseSpec();
    spec.events = {
        {2.0, 0.03, 0.0},    // below the 0.05 dB loss threshold
        {4.0, 0.02, -68.0},  // weak reflection, small loss
        {6.0, 0.30, 0.0},    // the one event to report
        {8.0, -0.03, 0.0},   // small gainer
    };
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const model::TraceRecord& r = trace.Rec();
    ASSERT_EQ(r.EventCount, 2);
    EXPECT_EQ(FindNear(r, KmToPosition(6.0, spec.ior)), 0);
    EXPECT_EQ(r.Events[1].EventType, 4);

    // With noise, whatever is reported reaches a threshold or is the end.
    spec.noiseSigmaDb = 0.03;
    for (unsigned seed : {5u, 6u, 7u}) {
        spec.seed = seed;
        trace.Build(spec);
        ASSERT_EQ(trace.Search(), analysis::kOk);
        for (int i = 0; i < r.EventCount; ++i) {
            const model::EventEntry& e = r.Events[i];
            if (e.EventType == 4) continue;
            const bool loss = e.SpliceLoss != kNoValue && std::abs(e.SpliceLoss) >= r.SpliceThreshold;
            const bool refl = e.ReturnLoss != kNoValue && e.ReturnLoss <= r.ReflThreshold;
            EXPECT_TRUE(loss || refl) << "seed " << seed << " event " << i + 1;
        }
        EXPECT_NE(FindNear(r, KmToPosition(6.0, spec.ior)), -1);
    }
}

// A short fibre read at a short pulse whose noise wanders: each level is
// the mean of 40 independent deviates, so that the trace bends over a few
// pulses at a time (0.05 dB). A candidate the noise fakes reads a loss
// only on a range a neighbour cut short, which the wander tilts faster than
// any fibre falls (or climbing), or, once placed, reads as noise and bounds
// no range. Only the connector and the end are listed, at a 0.02 dB splice
// threshold.
TEST_F(Search, NoEventWhereTheNoiseWanders) {
    constexpr int kPoints = 8000, kFibrePoints = 7000, kSpan = 40;
    constexpr double kWanderDb = 0.05;
    SynthSpec spec;
    spec.pointStep = 8;
    spec.pulseNs = 5;
    spec.pointCount = kPoints;
    spec.startLevelDb = 30.0;
    spec.noiseFloorDb = 5.0;
    spec.attenDbPerKm = 0.3;
    const double kmPerPoint = testsupport::KmPerPoint(spec);
    spec.fiberEndKm = kFibrePoints * kmPerPoint;
    spec.events = {{2000 * kmPerPoint, 0.3, -45.0}};
    for (const unsigned seed : {9u, 10u, 39u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        trace.Build(spec);
        // Sums of twelve uniform deviates straight from the generator: the
        // same points with every standard library.
        std::mt19937 rng(seed);
        std::vector<double> deviates(kPoints + kSpan);
        for (double& d : deviates) {
            d = -6.0;
            for (int k = 0; k < 12; ++k) d += (static_cast<double>(rng()) + 0.5) / 4294967296.0;
        }
        testsupport::MapLevels(*trace.slot, [&](int i, double y) {
            double sum = 0.0;
            for (int k = 0; k < kSpan; ++k) sum += deviates[static_cast<std::size_t>(i + k)];
            return i < kFibrePoints ? y + kWanderDb * sum / std::sqrt(static_cast<double>(kSpan)) : y;
        });
        model::TraceRecord& r = trace.Rec();
        r.SpliceThreshold = 20;
        r.ReflThreshold = 65000;
        r.EndThreshold = 5000;
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ASSERT_EQ(r.EventCount, 2);
        EXPECT_EQ(FindNear(r, KmToPosition(spec.events[0].km, spec.ior)), 0);
        EXPECT_NEAR(r.Events[0].SpliceLoss / 1000.0, 0.3, 0.05);
        EXPECT_EQ(r.Events[1].EventType, analysis::kFiberEnd);
    }
}

TEST_F(Search, ClippedReflectionIsSaturatedAndBoundsTheTotalReturnLoss) {
    SynthSpec spec = BaseSpec();
    spec.startLevelDb = 58.0;
    spec.events = {{3.0, 0.4, -35.0}};  // peak far above the 65 dB top
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const model::TraceRecord& r = trace.Rec();
    const int i = FindNear(r, KmToPosition(3.0, spec.ior));
    ASSERT_GE(i, 0);
    EXPECT_EQ(r.Events[i].EventType, 2);
    EXPECT_NE(r.Events[i].ReturnLoss, kNoValue);
    EXPECT_EQ(r.TORLFlag, 2);
}

TEST_F(Search, EndFoundWhereTheTraceFallsIntoTheNoise) {
    // A drop of 2 dB, under the 3 dB end threshold, but into the floor.
    SynthSpec spec = BaseSpec();
    spec.startLevelDb = 14.0;
    spec.noiseFloorDb = 10.0;
    spec.endReflectanceDb = 0.0;
    spec.events = {{3.0, 0.3, 0.0}};
    spec.noiseSigmaDb = 0.01;
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const model::TraceRecord& r = trace.Rec();
    ASSERT_EQ(r.EventCount, 2);
    EXPECT_EQ(r.Events[1].EventType, 4);
    EXPECT_NEAR(r.FiberEndPos, KmToPosition(10.0, spec.ior), Tolerance(r));
}

TEST_F(Search, NoEndInsideTheTrace) {
    SynthSpec spec = BaseSpec();
    spec.fiberEndKm = 0.0;
    spec.events = {{4.0, 0.3, 0.0}, {8.0, 0.2, -50.0}};
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const model::TraceRecord& r = trace.Rec();
    ASSERT_EQ(r.EventCount, 2);
    EXPECT_EQ(r.FiberEndPos, kNoValue);
    for (int i = 0; i < r.EventCount; ++i) EXPECT_NE(r.Events[i].EventType, 4);
    const double km = (r.EndPos - r.StartPos) * 1.5 / spec.ior * 1e-5;
    EXPECT_NEAR(r.TotalLoss / 1000.0, spec.attenDbPerKm * km + 0.5, 0.05);
}

// With the zero offset at a connector (the start of the fibre under test
// behind a launch fibre), the total loss runs from it and takes in the
// connector's own loss, wherever within a point the zero offset lies.
TEST_F(Search, TotalLossFromTheZeroOffsetTakesInItsConnector) {
    const SynthSpec spec = LinkSpec(0.0, 1);
    trace.Build(spec);
    model::TraceRecord& r = trace.Rec();
    const std::int32_t connector = KmToPosition(kLink[1].km, spec.ior);
    double expected = spec.attenDbPerKm * (spec.fiberEndKm - kLink[1].km);
    for (const Truth& t : kLink)
        if (t.km >= kLink[1].km) expected += t.lossDb;
    for (const int shift : {-1, 0, 1}) {
        SCOPED_TRACE(shift);
        r.ZeroOffset = connector + shift * spec.pointStep;
        ASSERT_EQ(trace.Search(), analysis::kOk);
        EXPECT_NEAR(r.TotalLoss / 1000.0, expected, 0.05);
    }
}

// Events before the zero offset that the thresholds leave unlisted (a
// gainer where the launch fibre meets a fibre of higher backscatter, a
// splice) stay out of the total loss from the zero offset as listed ones
// do: the share before it is the trace's level drop, not the fibre's
// slope alone.
TEST_F(Search, TotalLossFromTheZeroOffsetLeavesOutUnlistedEventsBeforeIt) {
    SynthSpec spec = BaseSpec();
    spec.events = {{1.0, -0.40, 0.0}, {2.0, 0.15, 0.0}, {3.0, 0.35, -45.0}, {6.0, 0.25, 0.0}};
    spec.noiseSigmaDb = 0.005;
    trace.Build(spec);
    model::TraceRecord& r = trace.Rec();
    r.ZeroOffset = KmToPosition(3.0, spec.ior);
    const double expected = spec.attenDbPerKm * (spec.fiberEndKm - 3.0) + 0.35 + 0.25;
    const struct { std::int32_t splice, refl; } sets[] = {{50, 60000}, {200, 55000}, {500, 40000}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.splice);
        r.SpliceThreshold = set.splice;
        r.ReflThreshold = set.refl;
        ASSERT_EQ(trace.Search(), analysis::kOk);
        EXPECT_NEAR(r.TotalLoss / 1000.0, expected, 0.05);
    }
}

TEST_F(Search, FixedEventsAreMeasuredWhereTheyStand) {
    const SynthSpec spec = LinkSpec(0.0, 1);
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    model::TraceRecord& r = trace.Rec();
    // Another fibre of the same set: slightly different losses, the same
    // events copied over with their positions and kinds.
    SynthSpec other = spec;
    other.events[2].lossDb = 0.40;
    other.events[4].lossDb = 0.30;
    RegisteredTrace fibre(1);
    fibre.Build(other);
    model::TraceRecord& f = fibre.Rec();
    f.FixedEvents = 1;
    f.EventCount = r.EventCount;
    std::copy(r.Events, r.Events + r.EventCount, f.Events);
    f.Events[1].Position[0] += 3;  // a position off the point grid stays as given
    ASSERT_EQ(fibre.Search(), analysis::kOk);
    ASSERT_EQ(f.EventCount, r.EventCount);
    for (int i = 0; i < f.EventCount; ++i) {
        EXPECT_EQ(f.Events[i].Position[0], r.Events[i].Position[0] + (i == 1 ? 3 : 0));
        EXPECT_EQ(f.Events[i].EventType, r.Events[i].EventType);
    }
    EXPECT_NEAR(f.Events[2].SpliceLoss / 1000.0, 0.40, 0.02);
    EXPECT_NEAR(f.Events[4].SpliceLoss / 1000.0, 0.30, 0.02);
    EXPECT_NEAR(f.Events[1].SpliceLoss / 1000.0, 0.35, 0.02);
    EXPECT_EQ(f.FiberEndPos, f.Events[f.EventCount - 1].Position[0]);
    EXPECT_NEAR(f.TotalLoss / 1000.0, TrueTotalLoss(other), 0.05);
}

TEST_F(Search, ReSearchKeepsCommentsAndLandmarkLinksOfEventsFoundAgain) {
    const SynthSpec spec = LinkSpec(0.0, 1);
    trace.Build(spec);
    ASSERT_EQ(trace.Search(), analysis::kOk);
    model::TraceRecord& r = trace.Rec();
    std::strcpy(r.Events[2].Comment, "splice box 7");
    r.Events[2].CommentFlag = 1;
    r.LandmarkCount = 2;
    r.Landmarks[0].LandmarkNo = 1;
    r.Landmarks[0].EventNo = 3;
    r.Landmarks[0].Position = r.Events[2].Position[0];
    r.Events[2].LandmarkNo = 1;
    r.Landmarks[1].LandmarkNo = 2;
    r.Landmarks[1].EventNo = 0;  // not attached
    r.Landmarks[1].Position = 12345;
    // An old event that is not found again loses its landmark link.
    r.Events[r.EventCount] = r.Events[0];
    r.Events[r.EventCount].Position[0] = KmToPosition(11.0, spec.ior);
    ++r.EventCount;
    r.LandmarkCount = 3;
    r.Landmarks[2].LandmarkNo = 3;
    r.Landmarks[2].EventNo = static_cast<std::int16_t>(r.EventCount);
    r.Landmarks[2].Position = r.Events[r.EventCount - 1].Position[0];

    ASSERT_EQ(trace.Search(), analysis::kOk);
    ASSERT_EQ(r.EventCount, static_cast<int>(kLink.size()) + 1);
    EXPECT_STREQ(r.Events[2].Comment, "splice box 7");
    EXPECT_EQ(r.Events[2].CommentFlag, 1);
    EXPECT_EQ(r.Events[2].LandmarkNo, 1);
    EXPECT_EQ(r.Events[2].LandmarkPos, r.Events[2].Position[0]);
    EXPECT_EQ(r.Landmarks[0].EventNo, 3);
    EXPECT_EQ(r.Landmarks[0].Position, r.Events[2].Position[0]);
    EXPECT_EQ(r.Landmarks[1].EventNo, 0);
    EXPECT_EQ(r.Landmarks[1].Position, 12345);
    EXPECT_EQ(r.Landmarks[2].EventNo, 0);
    for (int i = 0; i < r.EventCount; ++i) {
        if (i != 2) {
            EXPECT_EQ(r.Events[i].CommentFlag, 0);
        }
    }
}

TEST_F(Search, RefusedCallsChangeNothing) {
    trace.Build(LinkSpec(0.0, 1));
    model::TraceRecord& r = trace.Rec();
    const RecordCopy before(r);
    // Not registered, request for another slot, no waveform, bad counts.
    EXPECT_NE(analysis::a_ReSearchExec(7, {1, 7}), 0);
    EXPECT_NE(analysis::a_ReSearchExec(0, {1, 1}), 0);
    EXPECT_NE(analysis::a_ReSearchExec(500, {1, 500}), 0);
    EXPECT_TRUE(before.Same(r));
    r.HasWaveData = 0;
    const RecordCopy noWave(r);
    EXPECT_NE(trace.Search(), 0);
    EXPECT_TRUE(noWave.Same(r));
    r.HasWaveData = 1;
    r.EventCount = 100;
    const RecordCopy badCount(r);
    EXPECT_NE(trace.Search(), 0);
    EXPECT_TRUE(badCount.Same(r));
    r.EventCount = 0;
    r.PointCount = model::kPointRowLength + 1;
    const RecordCopy badPoints(r);
    EXPECT_NE(trace.Search(), 0);
    EXPECT_TRUE(badPoints.Same(r));
}

// Whatever a file holds, the search ends with a sound table: at most 99
// events, in order, inside the trace.
TEST_F(Search, OddTracesGiveASoundTable) {
    struct Case {
        const char* what;
        int points;
        std::int32_t pulseNs;
        int pattern;  // 0 all zero, 1 all at the top, 2 alternating extremes, 3 noise only
        bool brokenSampling;
    };
    const Case cases[] = {
        {"all zero", 12000, 100, 0, false},        {"all at the top", 12000, 100, 1, false},
        {"alternating", 12000, 100, 2, false},     {"noise only", 50001, 100, 3, false},
        {"eight points", 8, 100, 3, false},        {"no pulse width", 12000, 0, 3, false},
        {"huge pulse", 12000, 20000000, 3, false}, {"broken sampling table", 12000, 100, 3, true},
    };
    std::srand(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthSpec spec = BaseSpec();
        spec.pointCount = c.points;
        spec.pulseNs = c.pulseNs;
        trace.Build(spec);
        model::TraceRecord& r = trace.Rec();
        for (int i = 0; i < c.points; ++i) {
            std::uint16_t& v = trace.slot->Data16[static_cast<std::size_t>(i)];
            switch (c.pattern) {
            case 0: v = 0; break;
            case 1: v = 65535; break;
            case 2: v = (i % 2) ? 65535 : 0; break;
            default: v = static_cast<std::uint16_t>(std::rand() % 65536); break;
            }
        }
        if (c.brokenSampling) {
            r.Sampling.SegmentCount = 300;
            r.PointStep = 0;
        }
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ASSERT_GE(r.EventCount, 0);
        ASSERT_LE(r.EventCount, model::kMaxEvents);
        for (int i = 0; i < r.EventCount; ++i) {
            EXPECT_EQ(r.Events[i].EventNo, i + 1);
            if (i > 0) {
                EXPECT_LE(r.Events[i - 1].Position[0], r.Events[i].Position[0]);
            }
        }
        for (int i = 1; i <= r.EventCount; ++i) EXPECT_EQ(analysis::a_AutoZoom(i, 0), analysis::kOk);
    }
}

TEST_F(Search, StoredSettingsStandInForMissingThresholds) {
    SynthSpec spec = BaseSpec();
    spec.events = {{3.0, 0.08, 0.0}, {6.0, 0.3, 0.0}};
    trace.Build(spec);
    model::TraceRecord& r = trace.Rec();
    // Taken over after a read, the settings are kept in the work area.
    r.SpliceThreshold = 200;
    ASSERT_EQ(analysis::a_SearchRecallIni(trace.Request()), analysis::kOk);
    EXPECT_EQ(tracestore::SearchWorkOf(0)->SpliceThreshold, 200);
    EXPECT_NE(analysis::a_SearchRecallIni({1, 9}), 0);
    // A record without a threshold searches with the stored one.
    r.SpliceThreshold = 0;
    ASSERT_EQ(trace.Search(), analysis::kOk);
    EXPECT_EQ(r.EventCount, 2);  // 0.08 dB stays under 0.2 dB
    r.SpliceThreshold = 50;
    ASSERT_EQ(trace.Search(), analysis::kOk);
    EXPECT_EQ(r.EventCount, 3);
}

}  // namespace
