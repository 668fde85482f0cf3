// The block median and its median absolute deviation, against sorting: the
// value of rank n/2 (of an even count the upper middle one), ties counted,
// and the same rank of the distances from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "libs/analysis/search_internal.h"

namespace {

using analysis::detail::kSelectBatch;
using analysis::detail::LevelMedianAndSpread;
using analysis::detail::MedianAndSpread;
using analysis::detail::MedianSpread;
using analysis::detail::Scratch;

MedianSpread BySorting(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    MedianSpread r;
    r.median = v[v.size() / 2];
    for (double& x : v) x = std::fabs(x - r.median);
    std::sort(v.begin(), v.end());
    r.spread = v[v.size() / 2];
    return r;
}

MedianSpread OfDoubles(const std::vector<double>& values, Scratch& sc) {
    std::vector<double> v(values.size() + kSelectBatch);
    std::copy(values.begin(), values.end(), v.begin());
    return MedianAndSpread(v.data(), static_cast<int>(values.size()), sc);
}

MedianSpread OfLevels(const std::vector<std::uint16_t>& levels, Scratch& sc) {
    return LevelMedianAndSpread(levels.data(), static_cast<int>(levels.size()), sc);
}

// Bit for bit: the figures go on into thresholds compared exactly.
void ExpectSame(const MedianSpread& got, const MedianSpread& want, const std::string& what) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.median), std::bit_cast<std::uint64_t>(want.median))
        << what << ": median " << got.median << " for " << want.median;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.spread), std::bit_cast<std::uint64_t>(want.spread))
        << what << ": spread " << got.spread << " for " << want.spread;
}

struct LevelCase {
    const char* name;
    std::vector<std::uint16_t> levels;
};

// Blocks of 16-bit levels, each as levels and as doubles: the counted
// levels (close together) and those too spread out to count.
TEST(MedianSpread, LevelBlocksMatchSorting) {
    std::vector<LevelCase> cases = {
        {"single value", {40000}},
        {"two values: the upper", {100, 101}},
        {"odd count", {7, 3, 9, 1, 5}},
        {"even count", {7, 3, 9, 1, 5, 2}},
        {"all equal", std::vector<std::uint16_t>(33, 12345)},
        {"extremes only", {0, 65535, 0, 65535, 65535}},
        {"extremes among close levels", {0, 30000, 30001, 30002, 30001, 65535, 30000}},
        {"bottom of the axis", {0, 0, 0, 1, 2, 0, 1, 0}},
        {"top of the axis", {65535, 65535, 65534, 65533, 65535, 65535}},
        {"ties across the median", {5, 5, 5, 6, 6, 6, 4, 4}},
        {"one side only", {10, 10, 10, 10, 10, 10, 30, 50}},
    };
    // Noise about a floor (counted) and with spikes (too spread out).
    std::mt19937 rng(7);
    for (const int n : {31, 64, 301, 4000}) {
        std::normal_distribution<double> noise(12000.0, n / 8.0 + 2.0);
        std::vector<std::uint16_t> quiet(static_cast<std::size_t>(n)), spiky;
        for (auto& y : quiet) y = static_cast<std::uint16_t>(std::lround(noise(rng)));
        spiky = quiet;
        for (std::size_t i = 0; i < spiky.size(); i += 5) spiky[i] = static_cast<std::uint16_t>(rng() % 65536);
        cases.push_back({"noise", quiet});
        cases.push_back({"noise with spikes", spiky});
    }
    Scratch sc;
    for (const LevelCase& c : cases) {
        const std::vector<double> asDoubles(c.levels.begin(), c.levels.end());
        const MedianSpread want = BySorting(asDoubles);
        ExpectSame(OfLevels(c.levels, sc), want, std::string(c.name) + " (levels)");
        ExpectSame(OfDoubles(asDoubles, sc), want, std::string(c.name) + " (doubles)");
    }
}

// Detector slopes: any doubles, in blocks of the sizes the detector takes
// (a few, and 32 to a few hundred), noisy, with an event's outliers, runs
// of one value, and both signs.
TEST(MedianSpread, SlopeBlocksMatchSorting) {
    std::mt19937 rng(11);
    Scratch sc;
    for (int n = 1; n <= 300; n += (n < 80 ? 1 : 37)) {
        for (int kind = 0; kind < 4; ++kind) {
            std::normal_distribution<double> noise(-0.2, 3.0);
            std::vector<double> v(static_cast<std::size_t>(n));
            for (double& x : v) x = noise(rng);
            if (kind == 1)  // an event: a run far off to one side
                for (std::size_t i = v.size() / 3; i < v.size() / 2; ++i) v[i] = 500.0 + i;
            if (kind == 2)  // whole 0.001 dB levels: many ties (and no -0, which
                            // the detector's slopes never are)
                for (double& x : v) x = std::round(x) + 0.0;
            if (kind == 3)  // a trend across the block, the values in order
                for (std::size_t i = 0; i < v.size(); ++i) v[i] = 0.25 * static_cast<double>(i) - 7.0;
            ExpectSame(OfDoubles(v, sc), BySorting(v), "n " + std::to_string(n) + " kind " + std::to_string(kind));
        }
    }
}

}  // namespace
