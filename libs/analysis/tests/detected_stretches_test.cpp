// The detector's stretches a trace keeps: those the search hands on to the
// section pass are what the detector finds afresh, and they go with the
// trace's points.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libs/analysis/event_search.h"
#include "libs/analysis/search_internal.h"
#include "registered_trace.h"

namespace {

using analysis::detail::DetectRegions;
using analysis::detail::Span;
using analysis::detail::Trace;
using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

std::vector<std::pair<int, int>> Pairs(const std::vector<Span>& spans) {
    std::vector<std::pair<int, int>> out;
    for (const Span& s : spans) out.emplace_back(s.first, s.last);
    return out;
}

// The stretches a trace opened afresh on the slot's points gives.
std::vector<std::pair<int, int>> Fresh(RegisteredTrace& r, bool leaveOutPadding) {
    Trace t;
    EXPECT_TRUE(t.Open(&r.Rec(), r.slot->Data16.data(), true));
    if (leaveOutPadding) t.LeaveOutTrailingPadding();
    return Pairs(DetectRegions(t));
}

SynthSpec Link(double endKm, unsigned seed) {
    SynthSpec s;
    s.startLevelDb = 40.0;
    s.noiseFloorDb = 10.0;
    s.fiberEndKm = endKm;
    s.noiseSigmaDb = 0.03;
    s.seed = seed;
    s.events = {{1.5, 0.1, 0.0}, {3.0, 0.35, -45.0}, {4.5, 0.6, 0.0}, {6.0, 0.2, -55.0}};
    return s;
}

// At every splice threshold (the detector's floor follows it up to the
// barrier's, and binds in quiet blocks) on a synthetic link and on every
// sample, the search keeps what DetectRegions finds on a fresh trace.
TEST(DetectedStretches, TheSearchKeepsWhatTheDetectorFinds) {
    std::vector<std::unique_ptr<RegisteredTrace>> traces;
    std::vector<std::string> names = {"link"};
    traces.push_back(std::make_unique<RegisteredTrace>());
    traces.back()->Build(Link(10.0, 3));
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SamplesDir())) {
        if (entry.path().extension() != ".sor") continue;
        auto r = std::make_unique<RegisteredTrace>();
        if (analysis_test::ReadThroughCopy(*r, entry.path(), "stretches") != 0) continue;
        traces.push_back(std::move(r));
        names.push_back(entry.path().filename().string());
    }
    ASSERT_GT(traces.size(), 10u);
    for (std::size_t k = 0; k < traces.size(); ++k)
        for (const std::int32_t splice : {10, 200, 500, 2000}) {
            SCOPED_TRACE(names[k] + " at " + std::to_string(splice));
            RegisteredTrace* r = traces[k].get();
            Trace t;
            ASSERT_TRUE(t.Open(&r->Rec(), r->slot->Data16.data(), true));
            t.LeaveOutTrailingPadding();
            analysis::detail::SearchEvents(t, {splice, 55000, 3000});
            ASSERT_NE(t.Stretches(), nullptr);
            EXPECT_EQ(Pairs(*t.Stretches()), Fresh(*r, true));
        }
}

// The noise floor of a trace opened afresh.
int FreshFloorStart(RegisteredTrace& r, bool leaveOutPadding) {
    Trace t;
    EXPECT_TRUE(t.Open(&r.Rec(), r.slot->Data16.data(), true));
    if (leaveOutPadding) t.LeaveOutTrailingPadding();
    return analysis::detail::FindNoiseFloor(t, analysis::detail::Tls()).start;
}

// A trace opened again on other points, or leaving out its padding, finds
// its stretches and its noise floor again.
TEST(DetectedStretches, GoWithThePoints) {
    RegisteredTrace a, b;
    a.Build(Link(10.0, 1));
    SynthSpec other = Link(8.0, 2);
    other.events = {{2.0, 1.0, -40.0}};
    b.Build(other);
    const int n = b.Rec().PointCount;
    for (int i = n - 200; i < n; ++i) b.slot->Data16[static_cast<std::size_t>(i)] = 0;

    const auto floorStart = [](Trace& t) { return analysis::detail::FindNoiseFloor(t, analysis::detail::Tls()).start; };
    Trace t;
    ASSERT_TRUE(t.Open(&a.Rec(), a.slot->Data16.data(), true));
    const std::vector<std::pair<int, int>> first = Pairs(DetectRegions(t));
    const int firstFloor = floorStart(t);
    ASSERT_TRUE(t.Open(&b.Rec(), b.slot->Data16.data(), true));
    EXPECT_NE(Pairs(DetectRegions(t)), first);
    EXPECT_EQ(Pairs(DetectRegions(t)), Fresh(b, false));
    EXPECT_NE(floorStart(t), firstFloor);
    EXPECT_EQ(floorStart(t), FreshFloorStart(b, false));
    t.LeaveOutTrailingPadding();
    ASSERT_LT(t.Count(), n);
    EXPECT_EQ(Pairs(DetectRegions(t)), Fresh(b, true));
    EXPECT_NE(Fresh(b, true), Fresh(b, false));
    EXPECT_EQ(floorStart(t), FreshFloorStart(b, true));
    EXPECT_NE(FreshFloorStart(b, true), FreshFloorStart(b, false));
}

}  // namespace
