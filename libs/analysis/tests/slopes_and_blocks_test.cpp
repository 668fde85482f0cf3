// The detector's rows: running sums and slopes taken several points at a
// time are exactly the point-by-point ones, and block statistics a trace
// keeps from one pass give a later pass what it would find afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "libs/analysis/search_internal.h"
#include "registered_trace.h"

namespace {

using analysis::detail::FindRuns;
using analysis::detail::Run;
using analysis::detail::Scratch;
using analysis::detail::Trace;
using analysis_test::RegisteredTrace;

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// A registered trace of n levels drawn from [lo, hi].
void Levels(RegisteredTrace& r, int n, int lo, int hi, unsigned seed) {
    r.Build(testsupport::SynthSpec{});
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> level(lo, hi);
    for (int i = 0; i < n; ++i) r.slot->Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(level(gen));
    r.Rec().PointCount = n;
}

TEST(DetectorRows, SumsAndSlopesAreExact) {
    struct Case {
        int n, lo, hi, h;
    };
    // Counts off the batches of four and eight, the top in the last points,
    // levels over the whole axis (moments of both signs near 2^51 / h^2),
    // and windows from a few points to most of the trace.
    const Case cases[] = {{37, 0, 65535, 2},
                          {1003, 0, 65535, 1},
                          {4099, 20000, 20100, 7},
                          {2501, 0, 65535, 600},
                          {50001, 0, 65535, 24000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        RegisteredTrace r;
        Levels(r, c.n, c.lo, c.hi, static_cast<unsigned>(c.n));
        r.slot->Data16[static_cast<std::size_t>(c.n - 1)] = 65535;
        const std::uint16_t* y = r.slot->Data16.data();
        Trace t;
        ASSERT_TRUE(t.Open(&r.Rec(), y, true));
        const auto& s = t.Sums();
        std::int64_t a = 0, b = 0, q = 0;
        for (int i = 0; i < c.n; ++i) {
            a += y[i];
            b += std::int64_t{y[i]} * i;
            q += std::int64_t{y[i]} * y[i];
            ASSERT_EQ(s.s1[static_cast<std::size_t>(i) + 1], a) << i;
            ASSERT_EQ(s.s2[static_cast<std::size_t>(i) + 1], b) << i;
            ASSERT_EQ(s.s3[static_cast<std::size_t>(i) + 1], q) << i;
        }
        EXPECT_EQ(s.top, 65535);

        Scratch sc;
        std::vector<analysis::detail::Run> runs;
        FindRuns(t, c.h, 0.0, sc, runs);
        const int m = 2 * c.h + 1;
        const double inv = 12.0 / (m * (static_cast<double>(m) * m - 1.0));
        for (int i = c.h; i < c.n - c.h; ++i) {
            std::int64_t sxy = 0;
            for (int j = -c.h; j <= c.h; ++j) sxy += std::int64_t{j} * y[i + j];
            ASSERT_EQ(Bits(sc.slope[static_cast<std::size_t>(i)]), Bits(static_cast<double>(sxy) * inv)) << i;
        }
    }
}

// What one pass of the detector leaves: block statistics and runs.
struct Pass {
    std::vector<double> median, sigma, alpha;
    std::vector<std::uint64_t> runs;
    bool operator==(const Pass&) const = default;
};

Pass RunPass(Trace& t, int h, int n) {
    Scratch sc;
    std::vector<Run> runs;
    FindRuns(t, h, 0.0, sc, runs, n);
    Pass p{sc.blockMed, sc.blockSig, sc.alpha, {}};
    for (const Run& r : runs)
        p.runs.insert(p.runs.end(), {std::uint64_t(r.rs), std::uint64_t(r.re), std::uint64_t(r.arg), Bits(r.dev)});
    return p;
}

Pass Fresh(RegisteredTrace& r, int h, int n) {
    Trace t;
    EXPECT_TRUE(t.Open(&r.Rec(), r.slot->Data16.data(), true));
    return RunPass(t, h, n);
}

// A pass over the start after one over the whole trace, the whole after
// the start, and a pass on another trace opened into the same object, at
// half widths whose blocks end where the slopes part and elsewhere.
TEST(DetectorRows, KeptBlocksGiveWhatAFreshPassGives) {
    testsupport::SynthSpec spec;
    spec.startLevelDb = 40.0;
    spec.noiseFloorDb = 10.0;
    spec.fiberEndKm = 8.0;
    spec.noiseSigmaDb = 0.03;
    spec.events = {{1.0, 0.2, 0.0}, {2.0, 0.4, -45.0}, {5.0, 0.3, 0.0}};
    RegisteredTrace link(0), other(1);
    link.Build(spec);
    spec.seed = 9;
    spec.events = {{3.0, 0.5, -40.0}};
    other.Build(spec);
    const int n = link.Rec().PointCount;
    ASSERT_EQ(other.Rec().PointCount, n);
    for (const int h : {1, 3, 8}) {
        const int block = std::max(64, 8 * h + 8);
        for (const int prefix : {24 * block, 24 * block + h, n / 2 + 5}) {
            SCOPED_TRACE(testing::Message() << "h " << h << " prefix " << prefix);
            ASSERT_LT(prefix, n);
            Trace t;
            ASSERT_TRUE(t.Open(&link.Rec(), link.slot->Data16.data(), true));
            EXPECT_EQ(RunPass(t, h, n), Fresh(link, h, n));
            EXPECT_EQ(RunPass(t, h, prefix), Fresh(link, h, prefix));
            EXPECT_EQ(RunPass(t, h, n), Fresh(link, h, n));
            Trace u;
            ASSERT_TRUE(u.Open(&link.Rec(), link.slot->Data16.data(), true));
            EXPECT_EQ(RunPass(u, h, prefix), Fresh(link, h, prefix));
            EXPECT_EQ(RunPass(u, h, n), Fresh(link, h, n));
            // The same object opened on another trace keeps nothing of the
            // first.
            ASSERT_TRUE(t.Open(&other.Rec(), other.slot->Data16.data(), true));
            EXPECT_EQ(RunPass(t, h, prefix), Fresh(other, h, prefix));
        }
    }
}

}  // namespace
