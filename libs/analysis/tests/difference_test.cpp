// Difference of two traces into the difference slot's 32-bit row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "model/trace_record.h"
#include "libs/analysis/combine.h"
#include "registered_trace.h"

using analysis_test::RecordCopy;
using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace {

constexpr int kFirst = 0, kSecond = 1, kDiff = 202;

// A plain 2 km fibre, noise on every point so that a difference of
// unrelated points could not come out zero.
SynthSpec Fibre(double startLevelDb) {
    SynthSpec s;
    s.pointCount = 2000;
    s.fiberEndKm = 0;
    s.startLevelDb = startLevelDb;
    s.noiseSigmaDb = 0.05;
    return s;
}

// Moves a trace to start at `startPos` with `interval` positions a point.
void Resample(model::TraceRecord& r, std::int32_t startPos, double interval) {
    model::SamplingSegment& g = r.Sampling.Segments[0];
    g.Interval = interval;
    g.FirstPos = startPos;
    g.LastPos = static_cast<std::int32_t>(std::lround(startPos + interval * (r.PointCount - 1)));
    r.StartPos = g.FirstPos;
    r.EndPos = g.LastPos;
    r.PointStep = static_cast<std::int32_t>(std::lround(interval));
}

struct Slots {
    Slots() {
        tracestore::d_ini_commem();
        a.Register();
        b.Register();
        diff.Register();
    }
    RegisteredTrace a{kFirst}, b{kSecond}, diff{kDiff};
};

// The record of the difference describes its row on its own: StartPos,
// PointStep, PointCount, EndPos and the single segment agree.
void ExpectGrid(const model::TraceRecord& d) {
    EXPECT_EQ(d.EndPos, d.StartPos + (d.PointCount - 1) * d.PointStep);
    ASSERT_EQ(d.Sampling.SegmentCount, 1);
    const model::SamplingSegment& g = d.Sampling.Segments[0];
    EXPECT_EQ(g.Interval, d.PointStep);
    EXPECT_EQ(g.FirstPoint, 0);
    EXPECT_EQ(g.LastPoint, d.PointCount - 1);
    EXPECT_EQ(g.FirstPos, d.StartPos);
    EXPECT_EQ(g.LastPos, d.EndPos);
}

TEST(Difference, TraceMinusItselfIsZeroAtEveryPoint) {
    // Whole positions a point, and the fractional intervals of real files.
    for (const double interval : {98.0, 249.83}) {
        SCOPED_TRACE(interval);
        Slots s;
        s.a.Build(Fibre(40.0));
        Resample(s.a.Rec(), 0, interval);
        ASSERT_EQ(analysis::a_WaveCompExe(kFirst, kFirst, kDiff), analysis::kDiffOk);
        const model::TraceRecord& d = s.diff.Rec();
        EXPECT_EQ(d.StartPos, 0);
        EXPECT_EQ(d.PointStep, s.a.Rec().PointStep);
        EXPECT_LE(d.EndPos, s.a.Rec().EndPos);
        EXPECT_GT(d.EndPos, s.a.Rec().EndPos - d.PointStep);
        ExpectGrid(d);
        int nonZero = 0;
        for (int i = 0; i < d.PointCount; ++i) nonZero += s.diff.slot->Data32[static_cast<std::size_t>(i)] != 0;
        EXPECT_EQ(nonZero, 0);
    }
}

// The second trace 1.5 dB lower, starting later and sampled more finely or
// more coarsely: the difference covers the overlap only, on the first
// trace's step, and reads 1.5 dB (up to the two traces' noise) throughout.
TEST(Difference, OverlapOfDifferentSamplingsResampledOntoTheFirst) {
    struct Case {
        double interval;
        std::int32_t start;
    };
    for (const Case c : {Case{49.0, 30000}, Case{150.5, 12345}}) {
        SCOPED_TRACE(c.interval);
        Slots s;
        SynthSpec first = Fibre(40.0), second = Fibre(38.5);
        first.noiseSigmaDb = second.noiseSigmaDb = 0;
        // Equal levels at equal distances: the second fibre starts where
        // the first has lost 0.2 dB/km over the offset.
        second.startLevelDb -= 0.2 * c.start * 1.5 / (first.ior * 1e5);
        second.pointCount = 1500;
        second.pointStep = static_cast<std::int32_t>(std::lround(c.interval));
        s.a.Build(first);
        s.b.Build(second);
        Resample(s.b.Rec(), c.start, c.interval);
        ASSERT_EQ(analysis::a_WaveCompExe(kFirst, kSecond, kDiff), analysis::kDiffOk);
        const model::TraceRecord& d = s.diff.Rec();
        const std::int32_t step = s.a.Rec().PointStep;
        EXPECT_EQ(d.PointStep, step);
        // The first point of the first trace at or after the second's start.
        EXPECT_EQ(d.StartPos, (c.start + step - 1) / step * step);
        EXPECT_LE(d.EndPos, std::min(s.a.Rec().EndPos, s.b.Rec().EndPos));
        EXPECT_GT(d.EndPos, std::min(s.a.Rec().EndPos, s.b.Rec().EndPos) - step);
        ExpectGrid(d);
        int off = 0;
        for (int i = 0; i < d.PointCount; ++i)
            off += std::abs(s.diff.slot->Data32[static_cast<std::size_t>(i)] - 1500) > 2;
        EXPECT_EQ(off, 0);
    }
}

// A refused difference writes nothing: the caller keeps what slot 202 held.
TEST(Difference, RefusedWithoutTouchingTheDifferenceSlot) {
    struct Case {
        const char* what;
        std::function<void(Slots&)> spoil;
        int first, out;
        int code;
    };
    const std::vector<Case> cases = {
        {"disjoint", [](Slots& s) { Resample(s.b.Rec(), s.a.Rec().EndPos + 1000, 98.0); }, kFirst, kDiff,
         analysis::kDiffNoOverlap},
        {"touching ends", [](Slots& s) { Resample(s.b.Rec(), s.a.Rec().EndPos, 98.0); }, kFirst, kDiff,
         analysis::kDiffNoOverlap},
        {"second without points", [](Slots& s) { s.b.Rec().HasWaveData = 0; }, kFirst, kDiff, analysis::kDiffNotLoaded},
        {"second not registered", [](Slots&) { tracestore::d_SetAddr5183(kSecond, nullptr, nullptr, nullptr); }, kFirst,
         kDiff, analysis::kDiffNotLoaded},
        {"into the first trace's slot", [](Slots&) {}, kFirst, kFirst, analysis::kDiffNotLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slots s;
        s.a.Build(Fibre(40.0));
        s.b.Build(Fibre(39.0));
        s.diff.Build(Fibre(30.0));
        s.diff.slot->Data32.fill(-7);
        c.spoil(s);
        const RecordCopy before(s.diff.Rec()), beforeFirst(s.a.Rec());
        EXPECT_EQ(analysis::a_WaveCompExe(c.first, kSecond, c.out), c.code);
        EXPECT_TRUE(before.Same(s.diff.Rec()));
        EXPECT_TRUE(beforeFirst.Same(s.a.Rec()));
        int touched = 0;
        for (const std::int32_t v : s.diff.slot->Data32) touched += v != -7;
        for (const std::int32_t v : s.a.slot->Data32) touched += v != 0;
        EXPECT_EQ(touched, 0);
    }
}

}  // namespace
