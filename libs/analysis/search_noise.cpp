#include "libs/analysis/search_internal.h"
#include "libs/analysis/search_stage_shared.h"
#include "libs/analysis/trace_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace analysis::detail {
namespace {

// --- The detector: slopes, block statistics and runs ------------------------

// Scaled median absolute deviation: the deviation of normal noise.
constexpr double kMadToSigma = 1.4826;
// The detector's noise in a block is the smallest over it and this many
// blocks either side: an event's block must not raise its own threshold.
constexpr int kNoiseNeighbourBlocks = 2;
// The backscatter slope is the median of a block and its two neighbours.
constexpr int kSlopeBlocks = 3;
// Block statistics take every (h / this)-th slope (neighbours overlap), and
// at least this many per block.
constexpr int kStrideHalfWidthDiv = 2;
constexpr int kMinBlockSamples = 32;
// Quiet points outside a run are passed over this many at a time, and
// first twice as many.
constexpr int kQuietSkip = 4;
constexpr int kQuietRun = 2 * kQuietSkip;
// Below this many values the median is found by counting ranks.
constexpr int kSelectByCounting = 8;
// The fine detector's window: half a pulse either side.
constexpr int kFineHalfWidthPulseDiv = 2;

// --- The noise floor at the end of the trace --------------------------------

// A short trace's blocks, tails and windows (below) hold a sixth of it,
// a handful of points at least: a few points at a level with no slope and
// the scatter of noise, far under the fibre, show the floor. A trace of
// fewer points than two such handfuls has none.
constexpr int kShortTraceShare = 6;
constexpr int kFewestNoisePoints = 6;
constexpr int kMinFloorTracePoints = 2 * kFewestNoisePoints;
// The trace is cut into about this many blocks to find its quietest, each
// of this many points at least (fewer on a short trace) and at most.
constexpr int kFloorBlocksPerTrace = 64;
constexpr int kMinFloorBlock = 32;
constexpr int kMaxFloorBlock = 512;
// The trace's top is read on blocks of a quarter of those, as many points
// at least.
constexpr int kTopBlockDiv = 4;
// The tails tried for noise, as fractions of the trace, shortest first,
// each of a block's fewest points at least and this many at most.
constexpr int kTailFractions[] = {64, 32, 16};
constexpr int kMaxTail = 4000;
// A tail is flat when it falls less than this many deviations of its line's
// fall.
constexpr double kFlatSigmas = 4.0;
// A tail is noise when it scatters this many times the quietest block, and
// by 0.1 dB at least.
constexpr double kNoiseScatterRatio = 5.0;
constexpr double kNoiseScatterMin = 100.0;
// ... or lies flat 3 dB below the quietest block's level,
constexpr double kFlatBelowQuietDb = 3.0 * kDb;
// ... or lies 10 dB below the trace's top, flat and scattering 0.5 dB about
// its line or within 0.1 dB of the trace's lowest level.
constexpr double kBelowTopDb = 10.0 * kDb;
constexpr double kWideSpread = 500.0;
constexpr double kNearBottom = 100.0;
// The floor is judged on windows of two pulses, 16 points at least, moved a
// quarter window at a time.
constexpr int kFloorWindowPulses = 2;
constexpr int kMinFloorWindow = 16;
constexpr int kFloorStepDiv = 4;
// The floor lies 0.3 dB or three deviations of a window's mean above the
// noise's line.
constexpr double kFloorMargin = 300.0;
constexpr double kFloorMarginSigmas = 3.0;
// The noise starts where the trace stays at or below the floor over the
// next four windows.
constexpr int kFloorHoldWindows = 4;

// --- Backscatter ------------------------------------------------------------

// Fewest points of backscatter: three transitions, 24 points at least.
constexpr int kBackscatterTransitions = 3;
constexpr int kMinBackscatterPoints = 24;
// Backscatter stands twice its scatter above the noise floor.
constexpr double kAboveFloorSigmas = 2.0;
// Slopes differ by this many of their standard errors.
constexpr double kSlopeSigmas = 4.0;
// A slope is known well enough when that band is within ten times the
// fibre's slope, or 0.001 dB per point.
constexpr double kSlopeKnownRatio = 10.0;
constexpr double kSlopeKnownMin = 1.0;
// Backscatter falls as the fibre does: within the fibre's own slope, four
// errors of its own, or 0.05 (in 0.001 dB) per point of it.
constexpr double kSlopeMatchMin = 0.05;
// The steepest fall of any fibre, 5 dB/km, over the positions in a km.
constexpr double kSteepestPerKm = 5.0 * kDb;
constexpr double kPositionsPerKm = 97900.0;

// Slope in 0.001 dB per point of the least-squares line over [i-h, i+h].
void Slopes(const RunningSums& S, int n, int h, std::vector<double>& out) {
    if (out.size() < static_cast<std::size_t>(n)) out.resize(static_cast<std::size_t>(n));
    const std::int64_t* s1 = S.s1.data();
    const std::int64_t* s2 = S.s2.data();
    auto one = [&](int i) {
        const int a = std::max(0, i - h), b = std::min(n - 1, i + h);
        const int m = b - a + 1;
        const double sy = static_cast<double>(s1[b + 1] - s1[a]);
        const double sxy = static_cast<double>(s2[b + 1] - s2[a]) - 0.5 * (a + b) * sy;
        const double sxx = m * (static_cast<double>(m) * m - 1.0) / kEvenSquaresDiv;
        return m >= kMinLinePoints ? sxy / sxx : 0.0;
    };
    const int lo = std::min(h, n), hi = std::max(lo, n - h);
    for (int i = 0; i < lo; ++i) out[static_cast<std::size_t>(i)] = one(i);
    const int m = 2 * h + 1;
    const double inv = kEvenSquaresDiv / (m * (static_cast<double>(m) * m - 1.0));
    // The sums are whole numbers: the window's moment about its centre is
    // taken exactly and converted once.
    int i = lo;
#if defined(__SSE2__)
    // Two points at a time where the window's sum fits 32 bits (the centre
    // times it is then one unsigned multiply) and its moment 51 bits (it is
    // then converted exactly by adding it to 1.5 * 2^52 as a double's bits).
    if (hi - lo >= 2 &&
        static_cast<std::int64_t>(m) * std::numeric_limits<std::uint16_t>::max() < (std::int64_t{1} << 32) &&
        static_cast<double>(h) * (h + 1) * std::numeric_limits<std::uint16_t>::max() < 0x1p51) {
        const __m128i magicBits = _mm_set1_epi64x(0x4338000000000000);
        const __m128d magic = _mm_set1_pd(0x1.8p52), scale = _mm_set1_pd(inv);
        __m128i centre = _mm_set_epi64x(lo + 1, lo);
        const __m128i two = _mm_set1_epi64x(2);
        auto load = [](const std::int64_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        for (; i + 2 <= hi; i += 2) {
            const __m128i sy = _mm_sub_epi64(load(s1 + i + h + 1), load(s1 + i - h));
            const __m128i sxy =
                _mm_sub_epi64(_mm_sub_epi64(load(s2 + i + h + 1), load(s2 + i - h)), _mm_mul_epu32(centre, sy));
            const __m128d x = _mm_sub_pd(_mm_castsi128_pd(_mm_add_epi64(sxy, magicBits)), magic);
            _mm_storeu_pd(out.data() + i, _mm_mul_pd(x, scale));
            centre = _mm_add_epi64(centre, two);
        }
    }
#endif
    for (; i < hi; ++i) {
        const int a = i - h, b = i + h;
        const std::int64_t sy = s1[b + 1] - s1[a];
        const std::int64_t sxy = (s2[b + 1] - s2[a]) - static_cast<std::int64_t>(i) * sy;
        out[static_cast<std::size_t>(i)] = static_cast<double>(sxy) * inv;
    }
    for (i = hi; i < n; ++i) out[static_cast<std::size_t>(i)] = one(i);
}

// The backscatter slope (median) and the detector's noise (scaled median
// absolute deviation) of each block of points, then made robust against the
// events inside a block: the slope as the median of three neighbours (less
// those a receiver's recovery holds), the noise as the smallest of five.
// The first `known` blocks' median and noise are taken from `kept`.
int BlockStats(const std::vector<double>& v, int n, int block, int stride, double recovery,
               const Trace::DetectorBlocks& kept, int known, Scratch& sc) {
    const int nb = std::max(1, n / block);
    sc.blockMed.assign(static_cast<std::size_t>(nb), 0.0);
    sc.blockSig.assign(static_cast<std::size_t>(nb), 0.0);
    std::copy_n(kept.median.begin(), known, sc.blockMed.begin());
    std::copy_n(kept.sigma.begin(), known, sc.blockSig.begin());
    // The last block takes in the points left over: up to two blocks.
    const auto room = static_cast<std::size_t>((2 * block + stride - 1) / stride + kSelectBatch);
    if (sc.tmp.size() < room) sc.tmp.resize(room);
    for (int b = known; b < nb; ++b) {
        // Neighbouring detector values overlap; every stride-th one is
        // enough for the block's median and spread.
        const int a = b * block, e = (b == nb - 1) ? n : a + block;
        double* x = sc.tmp.data();
        const int m = (e - a + stride - 1) / stride;
        const double* from = v.data() + a;
        for (int j = 0; j < m; ++j) x[j] = from[static_cast<std::ptrdiff_t>(j) * stride];
        const MedianSpread ms = MedianAndSpread(x, m, sc);
        sc.blockMed[static_cast<std::size_t>(b)] = ms.median;
        sc.blockSig[static_cast<std::size_t>(b)] = kMadToSigma * ms.spread;
    }
    sc.alpha.resize(static_cast<std::size_t>(nb));
    sc.sig.resize(static_cast<std::size_t>(nb));
    for (int b = 0; b < nb; ++b) {
        double s = sc.blockSig[static_cast<std::size_t>(b)];
        for (int j = std::max(0, b - kNoiseNeighbourBlocks); j <= std::min(nb - 1, b + kNoiseNeighbourBlocks); ++j)
            s = std::min(s, sc.blockSig[static_cast<std::size_t>(j)]);
        sc.sig[static_cast<std::size_t>(b)] = s;
        // A neighbour falling as a receiver still recovering from a
        // reflection does, and by more than the detector's threshold faster
        // than the block, does not stand for the block's backscatter (a
        // launch fibre about a block long before its far junction's recovery
        // would otherwise be taken for an event; so would a short fibre's
        // fall into the noise floor).
        const double own = sc.blockMed[static_cast<std::size_t>(b)];
        double m3[kSlopeBlocks];
        int k = 0;
        for (int j = std::max(0, b - 1); j <= std::min(nb - 1, b + 1); ++j) {
            const double m = sc.blockMed[static_cast<std::size_t>(j)];
            if (j == b || m >= -recovery || m >= own - kDetectSigmas * s) m3[k++] = m;
        }
        // The median of the one to three kept.
        sc.alpha[static_cast<std::size_t>(b)] =
            k == 1   ? m3[0]
            : k == 2 ? 0.5 * (m3[0] + m3[1])
                     : std::max(std::min(m3[0], m3[1]), std::min(std::max(m3[0], m3[1]), m3[2]));
    }
    return nb;
}

}  // namespace

Scratch& Tls() {
    thread_local Scratch s;
    return s;
}

namespace {

// Quickselect of the value of rank k of a[0, n), with a median-of-three
// pivot and partitions free of branches: in a block of noisy values each
// comparison is a coin toss, which a branch on it pays for in
// mispredictions. Each round splits off the values below the pivot, and
// only where there are none those equal to it, so runs of equal values
// (levels are whole 0.001 dB) end it at once.
double SelectInPlace(double* a, std::size_t n, std::size_t k) {
    std::size_t lo = 0, hi = n;  // k lies in [lo, hi)
    // Moves the values of [from, hi) for which `before` holds to the front;
    // returns the first index after them.
    auto partition = [&](std::size_t from, auto before) {
        std::size_t i = from;
        for (std::size_t j = from; j < hi; ++j) {
            const double x = a[j];
            const bool c = before(x);
            a[j] = a[i];
            a[i] = x;
            i += c ? 1 : 0;
        }
        return i;
    };
    while (hi - lo > kSelectByCounting) {
        const double x = a[lo], y = a[lo + (hi - lo) / 2], z = a[hi - 1];
        const double p = std::max(std::min(x, y), std::min(std::max(x, y), z));
        const std::size_t less = partition(lo, [p](double u) { return u < p; });
        if (k < less) {
            hi = less;
            continue;
        }
        // The pivot is one of the values, so it is the least of those left.
        if (k == less) return p;
        if (less > lo) {
            lo = less;
            continue;
        }
        // Nothing was below the pivot: the values equal to it go instead.
        const std::size_t equal = partition(less, [p](double u) { return u == p; });
        if (k < equal) return p;
        lo = equal;
    }
    // The few left: the one whose rank takes in k, found by counting.
    for (std::size_t i = lo; i < hi; ++i) {
        const double x = a[i];
        std::size_t below = lo, atMost = lo;
        for (std::size_t j = lo; j < hi; ++j) {
            below += a[j] < x ? 1 : 0;
            atMost += a[j] <= x ? 1 : 0;
        }
        if (below <= k && k < atMost) return x;
    }
    return a[k];
}

// Two values at a time: the counts run on the vector unit.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
using PairMask = std::int64_t __attribute__((vector_size(2 * sizeof(double))));

Pair LoadPair(const double* p) {
    Pair x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

Pair Both(double x) { return Pair{x, x}; }

constexpr PairMask kSignBit = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};

// How many of a[0, m) lie below p; m is a whole number of batches.
int CountBelow(const double* a, int m, double p) {
    const Pair q = Both(p);
    // A lane's comparison gives -1 where it holds.
    PairMask c0 = {0, 0}, c1 = {0, 0};
    for (int i = 0; i < m; i += kSelectBatch) {
        c0 += LoadPair(a + i) < q;
        c1 += LoadPair(a + i + 2) < q;
        c0 += LoadPair(a + i + 4) < q;
        c1 += LoadPair(a + i + 6) < q;
    }
    const PairMask c = c0 + c1;
    return static_cast<int>(-(c[0] + c[1]));
}

// Below this many values the selection partitions them directly.
constexpr int kSelectBySample = 24;
// Values taken evenly across the block, sorted, bound the wanted rank by
// counts below them (one less than a power of two, so that every count
// halves the gaps left).
constexpr int kSampleValues = 7;
// Up to this many values, the selection sorts them.
constexpr std::size_t kSelectBySorting = 16;

// The value of rank k of a[0, n) by insertion sort.
double SortedRank(double* a, std::size_t n, std::size_t k) {
    for (std::size_t j = 1; j < n; ++j) {
        const double x = a[j];
        std::size_t i = j;
        for (; i > 0 && a[i - 1] > x; --i) a[i] = a[i - 1];
        a[i] = x;
    }
    return a[k];
}

// The value of rank k of a[0, n), a padded with +infinity to a whole
// number of batches; w holds room for n + 2 values. Sample values bound
// the rank by counts of the values below them, and only those between the
// two that bound it are selected from.
double SelectRank(double* a, int n, int k, double* w) {
    if (n < kSelectBySample) return SelectInPlace(a, static_cast<std::size_t>(n), static_cast<std::size_t>(k));
    double s[kSampleValues];
    for (int j = 0; j < kSampleValues; ++j) s[j] = a[(2 * j + 1) * n / (2 * kSampleValues)];
    SortedRank(s, kSampleValues, 0);
    const int m = (n + kSelectBatch - 1) / kSelectBatch * kSelectBatch;
    // The rank lies in [s[lo], s[hi]) (no bound at -1 and kSampleValues),
    // with `below` values below s[lo].
    int lo = -1, hi = kSampleValues, below = 0;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int c = CountBelow(a, m, s[mid]);
        if (c <= k) {
            lo = mid;
            below = c;
        } else {
            hi = mid;
        }
    }
    // A sample value is one of the values: the least of those from it on.
    if (lo >= 0 && k == below) return s[lo];
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double from = lo >= 0 ? s[lo] : -kInf, to = hi < kSampleValues ? s[hi] : kInf;
    // Few values lie between two neighbouring sample values.
    std::size_t kept = 0;
    for (int i = 0; i < n; ++i) {
        const double x = a[i];
        if (x >= from && x < to) w[kept++] = x;
    }
    const auto r = static_cast<std::size_t>(k - below);
    return kept <= kSelectBySorting ? SortedRank(w, kept, r) : SelectInPlace(w, kept, r);
}

#if defined(__SSE2__)
// Blocks of up to 64 values are sorted instead, 32 at a time: by a network
// of comparisons in a fixed order, free of branches, on two columns of 16
// at once, whose halves a bitonic merge then joins. Below 53 values the
// ones past 32 are few and merged in; from 53 on they are sorted as the
// first 32 are.
constexpr int kColumn = 16;
constexpr int kSortedOne = 2 * kColumn;
constexpr int kSortedTwoFrom = 53;
constexpr int kSortedMax = 4 * kColumn;

// Batcher's odd-even merge sort of a column: calls f(lo, hi) for each
// comparator in order.
template <class F>
constexpr void ForEachComparator(F f) {
    for (int p = 1; p < kColumn; p *= 2)
        for (int q = p; q >= 1; q /= 2)
            for (int j = q % p; j + q < kColumn; j += 2 * q)
                for (int i = 0; i < std::min(q, kColumn - j - q); ++i)
                    if ((i + j) / (2 * p) == (i + j + q) / (2 * p)) f(i + j, i + j + q);
}

constexpr int kComparators = [] {
    int k = 0;
    ForEachComparator([&](int, int) { ++k; });
    return k;
}();

struct Comparator {
    std::uint8_t lo, hi;
};

constexpr std::array<Comparator, kComparators> kNetwork = [] {
    std::array<Comparator, kComparators> c{};
    int k = 0;
    ForEachComparator([&](int lo, int hi) {
        c[static_cast<std::size_t>(k++)] = {static_cast<std::uint8_t>(lo), static_cast<std::uint8_t>(hi)};
    });
    return c;
}();

// Orders each lane of x and y; the pair keeps its values (a signed zero too).
inline void Exchange(__m128d& x, __m128d& y) {
    const __m128d lo = _mm_min_pd(y, x), hi = _mm_max_pd(x, y);  // y < x ? y : x, x > y ? x : y
    x = lo;
    y = hi;
}

// Sorts a[0, 16) and a[16, 32), each in one lane.
template <std::size_t... I>
inline void SortColumns(double* a, std::index_sequence<I...>) {
    __m128d c[kColumn];
#pragma GCC unroll 16
    for (int i = 0; i < kColumn; ++i) c[i] = _mm_loadh_pd(_mm_load_sd(a + i), a + i + kColumn);
    (Exchange(c[kNetwork[I].lo], c[kNetwork[I].hi]), ...);
#pragma GCC unroll 16
    for (int i = 0; i < kColumn; ++i) {
        _mm_storel_pd(a + i, c[i]);
        _mm_storeh_pd(a + i + kColumn, c[i]);
    }
}

// Merges sorted x[0, m) and y[0, m) into out[0, 2m): the first exchange
// splits them into a lower and an upper half, each bitonic, which the
// rest sort side by side, one in each lane.
template <int m>
inline void MergeHalves(const double* x, const double* y, double* out) {
    __m128d q[m];
#pragma GCC unroll 32
    for (int i = 0; i < m; ++i) {
        const __m128d u = _mm_loadh_pd(_mm_load_sd(x + i), y + (m - 1 - i));
        const __m128d w = _mm_shuffle_pd(u, u, 1);
        q[i] = _mm_unpacklo_pd(_mm_min_pd(w, u), _mm_max_pd(u, w));
    }
#pragma GCC unroll 8
    for (int d = m / 2; d >= 1; d /= 2)
#pragma GCC unroll 32
        for (int i = 0; i < m; ++i)
            if ((i & d) == 0) Exchange(q[i], q[i + d]);
#pragma GCC unroll 32
    for (int i = 0; i < m; ++i) {
        _mm_storel_pd(out + i, q[i]);
        _mm_storeh_pd(out + m + i, q[i]);
    }
}

// The median and spread of v[0, n), n in [1, 64], from the values sorted:
// the spread is then the first n/2 distances from the median walked
// outwards from it, nearer side first, each side's distances rising.
MedianSpread SortedMedianAndSpread(const double* v, int n) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double a[kSortedMax + 1];
    const int padded = n < kSortedTwoFrom ? kSortedOne : kSortedMax;
    std::copy_n(v, n, a);
    if (n < padded) std::fill(a + n, a + padded, kInf);
    // s[1, n] the values in order, -infinity before and +infinity after
    // them, which lie infinitely far from the median.
    double s[kSortedMax + 2];
    s[0] = -kInf;
    SortColumns(a, std::make_index_sequence<kComparators>{});
    if (n <= kSortedOne) {
        MergeHalves<kColumn>(a, a + kColumn, s + 1);
    } else if (n < kSortedTwoFrom) {
        // The few values past 32 sorted by insertion, then merged in: the
        // merge takes from the 32 all but a few times.
        double t[kSortedOne + 1];
        MergeHalves<kColumn>(a, a + kColumn, t);
        t[kSortedOne] = kInf;
        double* b = a + kSortedOne;
        const int rest = n - kSortedOne;
        for (int j = 1; j < rest; ++j) {
            const double x = b[j];
            int i = j;
            for (; i > 0 && x < b[i - 1]; --i) b[i] = b[i - 1];
            b[i] = x;
        }
        b[rest] = kInf;
        for (int k = 1, i = 0, j = 0; k <= n; ++k) s[k] = b[j] < t[i] ? b[j++] : t[i++];
    } else {
        SortColumns(a + kSortedOne, std::make_index_sequence<kComparators>{});
        double t[kSortedMax];
        MergeHalves<kColumn>(a, a + kColumn, t);
        MergeHalves<kColumn>(a + kSortedOne, a + kSortedOne + kColumn, t + kSortedOne);
        MergeHalves<kSortedOne>(t, t + kSortedOne, s + 1);
    }
    s[n + 1] = kInf;
    const int at = n / 2 + 1;
    MedianSpread r;
    r.median = s[at];
    if (n == 1) return r;
    // The median's own distance, 0, is the least; n/2 - 1 more are passed.
    int i = at - 1, j = at + 1;
    for (int c = 1; c < n / 2; ++c) {
        const bool left = std::fabs(s[i] - r.median) < std::fabs(s[j] - r.median);
        i -= left ? 1 : 0;
        j += left ? 0 : 1;
    }
    r.spread = std::min(std::fabs(s[i] - r.median), std::fabs(s[j] - r.median));
    return r;
}

#endif

}  // namespace

double Median(std::vector<double>& v) { return v.empty() ? 0.0 : SelectInPlace(v.data(), v.size(), v.size() / 2); }

MedianSpread MedianAndSpread(double* v, int n, Scratch& sc) {
    if (n <= 0) return {};
#if defined(__SSE2__)
    if (n <= kSortedMax) return SortedMedianAndSpread(v, n);
#endif
    const int m = (n + kSelectBatch - 1) / kSelectBatch * kSelectBatch;
    std::fill(v + n, v + m, std::numeric_limits<double>::infinity());
    if (sc.dev.size() < static_cast<std::size_t>(m)) sc.dev.resize(static_cast<std::size_t>(m));
    if (sc.window.size() < static_cast<std::size_t>(m) + 2) sc.window.resize(static_cast<std::size_t>(m) + 2);
    MedianSpread r;
    r.median = SelectRank(v, n, n / 2, sc.window.data());
    // The padding stays at +infinity.
    double* d = sc.dev.data();
    const Pair med = Both(r.median);
    for (int i = 0; i < m; i += 2) {
        const Pair x = LoadPair(v + i) - med;
        // fabs: the sign bit cleared.
        PairMask bits;
        std::memcpy(&bits, &x, sizeof x);
        bits &= ~kSignBit;
        std::memcpy(d + i, &bits, sizeof bits);
    }
    r.spread = SelectRank(d, n, n / 2, sc.window.data());
    return r;
}

// Levels are counted where they spread over at most this many levels a value.
constexpr int kCountedLevelsPerValue = 2;

MedianSpread LevelMedianAndSpread(const std::uint16_t* y, int n, Scratch& sc) {
    if (n <= 0) return {};
    int least = y[0], most = y[0];
    for (int i = 1; i < n; ++i) {
        least = std::min<int>(least, y[i]);
        most = std::max<int>(most, y[i]);
    }
    // Levels spread far wider than their count are selected among instead:
    // walking the counts would cost more.
    if (most - least > kCountedLevelsPerValue * n) {
        std::vector<double>& v = sc.tmp;
        v.assign(y, y + n);
        const double med = Median(v);
        for (double& x : v) x = std::fabs(x - med);
        return {med, Median(v)};
    }
    std::vector<int>& counts = sc.levelCounts;
    counts.assign(static_cast<std::size_t>(most - least + 1), 0);
    for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(y[i] - least)];
    const int* c = counts.data();
    const int k = n / 2, top = most - least;
    // The median: the first level with more than k values at or below it.
    int med = 0;
    for (int seen = c[0]; seen <= k;) seen += c[++med];
    // Its deviation: the first distance with more than k values within it.
    int dev = 0;
    for (int within = c[med]; within <= k;) {
        ++dev;
        if (med - dev >= 0) within += c[med - dev];
        if (med + dev <= top) within += c[med + dev];
    }
    return {static_cast<double>(least + med), static_cast<double>(dev)};
}

// Runs of points whose slope deviates from the backscatter slope by more
// than the threshold; a change of sign starts a new run.
// Only the first n points are looked at (the whole trace by default).
void FindRuns(Trace& t, int h, double devMin, Scratch& sc, std::vector<Run>& runs, int n) {
    if (n < 0) n = t.Count();
    Slopes(t.Sums(), n, h, sc.slope);
    sc.slopeCount = n;
    const int block = std::max(kMinBlockPoints, kBlockHalfWidths * h + kBlockPadPoints);
    // A slope reads the points within h of it, so the slopes below h points
    // short of either pass's end are alike in both, and so is every block of
    // them that is not the last of either pass (the last takes in the rest).
    Trace::DetectorBlocks& kept = t.KeptBlocks();
    const int nb = std::max(1, n / block);
    int known = 0;
    if (kept.h == h)
        known = std::clamp(
            std::min({(std::min(n, kept.points) - h) / block, nb - 1, static_cast<int>(kept.median.size()) - 1}), 0,
            nb);
    BlockStats(sc.slope, n, block, std::clamp(h / kStrideHalfWidthDiv, 1, block / kMinBlockSamples), RecoveryFall(t),
               kept, known, sc);
    // The first pass at a half width, or a longer one at it, is kept.
    if (kept.h < 0 || (kept.h == h && n > kept.points)) {
        kept.h = h;
        kept.points = n;
        kept.median = sc.blockMed;
        kept.sigma = sc.blockSig;
    }
    RunsOver(h, devMin, sc, runs);
}

namespace {

// Rounding the levels to 0.001 dB alone moves the slope over 2h+1 points by
// about this.
double SlopeFloor(int h) {
    const double w = 2.0 * h + 1.0;
    return kRoundingSlopeScale / std::sqrt(w * (w * w - 1.0));
}

}  // namespace

bool FloorBinds(int h, double devMin, const Scratch& sc) {
    const double sigFloor = SlopeFloor(h);
    for (const double sig : sc.sig)
        if (devMin > kDetectSigmas * std::max(sig, sigFloor)) return true;
    return false;
}

void RunsOver(int h, double devMin, const Scratch& sc, std::vector<Run>& runs) {
    const int n = sc.slopeCount;
    const int block = std::max(kMinBlockPoints, kBlockHalfWidths * h + kBlockPadPoints);
    const int nb = static_cast<int>(sc.alpha.size());
    const double sigFloor = SlopeFloor(h);
    runs.clear();
    bool in = false;
    Run r{};
    const double* slope = sc.slope.data();
    for (int b = 0; b < nb; ++b) {
        const int first = b * block, last = (b == nb - 1) ? n : first + block;
        const double alpha = sc.alpha[static_cast<std::size_t>(b)];
        const double thr = std::max(kDetectSigmas * std::max(sc.sig[static_cast<std::size_t>(b)], sigFloor), devMin);
#if defined(__SSE2__)
        const __m128d alpha2 = _mm_set1_pd(alpha), thr2 = _mm_set1_pd(thr);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(std::numeric_limits<std::int64_t>::max()));
        // Which of the two slopes from p leave alpha by more than thr.
        const auto overPair = [&](const double* p) {
            return _mm_cmpgt_pd(_mm_and_pd(_mm_sub_pd(_mm_loadu_pd(p), alpha2), magnitude), thr2);
        };
#endif
        for (int i = first; i < last; ++i) {
            // Outside a run, quiet points are passed over eight at a time,
            // then four.
            if (!in) {
#if defined(__SSE2__)
                while (i + kQuietRun <= last &&
                       _mm_movemask_pd(_mm_or_pd(_mm_or_pd(overPair(slope + i), overPair(slope + i + 2)),
                                                 _mm_or_pd(overPair(slope + i + 4), overPair(slope + i + 6)))) == 0)
                    i += kQuietRun;
#endif
                while (i + kQuietSkip <= last &&
                       !((std::fabs(slope[i] - alpha) > thr) | (std::fabs(slope[i + 1] - alpha) > thr) |
                         (std::fabs(slope[i + 2] - alpha) > thr) | (std::fabs(slope[i + 3] - alpha) > thr)))
                    i += kQuietSkip;
            }
            if (i >= last) break;
            const double d = slope[i] - alpha;
            const bool over = std::fabs(d) > thr;
            if (!over && !in) continue;
            if (in && (!over || (d > 0) != (r.dev > 0))) {
                runs.push_back(r);
                in = false;
            }
            if (over) {
                if (!in) {
                    r = {i, i, i, d};
                    in = true;
                } else {
                    r.re = i;
                    if (std::fabs(d) > std::fabs(r.dev)) {
                        r.dev = d;
                        r.arg = i;
                    }
                }
            }
        }
    }
    if (in) runs.push_back(r);
}

int FineHalfWidth(const Trace& t) {
    return std::max(1, static_cast<int>(std::lround(t.PulsePoints() / kFineHalfWidthPulseDiv)));
}

// Slope in 0.001 dB per point of the least-squares line over [i-h, i+h]
// (clamped to the trace).
double SlopeAt(const RunningSums& S, int n, int i, int h) {
    const int a = std::max(0, i - h), b = std::min(n - 1, i + h);
    const int m = b - a + 1;
    if (m < kMinLinePoints) return 0.0;
    const double sy = static_cast<double>(S.s1[static_cast<std::size_t>(b) + 1] - S.s1[static_cast<std::size_t>(a)]);
    const double sxy = static_cast<double>(S.s2[static_cast<std::size_t>(b) + 1] - S.s2[static_cast<std::size_t>(a)]) -
                       0.5 * (a + b) * sy;
    return sxy / (m * (static_cast<double>(m) * m - 1.0) / kEvenSquaresDiv);
}

static NoiseFloor SeekNoiseFloor(Trace& t, Scratch& sc);

namespace {

// The fewest points a stretch of a trace of n points is read on: `most`,
// or on a short trace a sixth of it, a handful at least.
int FewestPoints(int n, int most) { return std::max(kFewestNoisePoints, std::min(most, n / kShortTraceShare)); }

}  // namespace

NoiseFloor FindNoiseFloor(Trace& t, Scratch& sc) {
    if (!t.floorFound_) {
        t.floor_ = SeekNoiseFloor(t, sc);
        t.floorFound_ = true;
    }
    return t.floor_;
}

static NoiseFloor SeekNoiseFloor(Trace& t, Scratch& sc) {
    NoiseFloor nf;
    const int n = t.Count();
    if (n < kMinFloorTracePoints) return nf;
    const RunningSums& s = t.Sums();
    // The fewest points a block, a tail or a window holds: fewer on a short
    // trace, whose fibre and noise may each be a few dozen points.
    const int fewest = FewestPoints(n, kMinFloorBlock);
    // The quietest block of the trace: its scatter and its level.
    const int block = std::clamp(n / kFloorBlocksPerTrace, fewest, kMaxFloorBlock);
    double quiet = 1e300, quietLevel = 0, topLevel = -1e300;
    // The trace's top on shorter blocks: a fibre of a few hundred points
    // ahead of a long floor is not averaged away into it.
    const int topBlock = std::max(fewest, block / kTopBlockDiv);
    for (int a = 0; a + topBlock <= n; a += topBlock)
        topLevel = std::max(topLevel, MeanLevel(s, n, a, a + topBlock - 1));
    for (int a = 0; a + block <= n; a += block) {
        const Line q = FitLine(s, a, a + block - 1);
        if (q.Sigma() < quiet) {
            quiet = q.Sigma();
            quietLevel = q.y0;
        }
    }
    // The shortest stretch at the end that looks like noise.
    bool found = false;
    double sigma = 0, mean = 0;
    for (int div : kTailFractions) {
        const int tail = std::clamp(n / div, fewest, kMaxTail);
        const Line l = FitLine(s, n - tail, n - 1);
        sigma = l.Sigma();
        mean = l.y0;
        const double drop = -l.slope * (tail - 1);
        const bool flat = drop <= kFlatSigmas * sigma * std::sqrt(kEvenSquaresDiv / tail);
        const MedianSpread ms = LevelMedianAndSpread(t.Levels() + (n - tail), tail, sc);
        const double median = ms.median, spread = kMadToSigma * ms.spread;
        // A trace that is mostly noise has its quietest block in the noise:
        // a flat tail of wide scatter about its line well below the trace's
        // top is the floor too (noise held at the bottom of the axis much of
        // the time scatters little about its median), and so is one held at
        // the trace's lowest level (the receiver's noise clipped at the
        // bottom of its axis, with the spikes it lets through).
        if (spread >= std::max(kNoiseScatterRatio * quiet, kNoiseScatterMin) ||
            (flat && mean <= quietLevel - kFlatBelowQuietDb) ||
            (median <= topLevel - kBelowTopDb &&
             ((flat && sigma >= kWideSpread) ||
              median <= *std::min_element(t.Levels(), t.Levels() + n) + kNearBottom))) {
            found = true;
            break;
        }
    }
    if (found) {
        const int w =
            std::min(std::max(kMinFloorWindow, static_cast<int>(std::lround(kFloorWindowPulses * t.PulsePoints()))),
                     std::max(kFewestNoisePoints, n / kShortTraceShare));
        nf.level = mean + std::max(kFloorMargin, kFloorMarginSigmas * sigma / std::sqrt(static_cast<double>(w)));
        // The noise starts where the trace comes down to the floor and
        // stays at or below it.
        for (int i = 0; i + w <= n; i += std::max(1, w / kFloorStepDiv)) {
            if (MeanLevel(s, n, i, i + w - 1) <= nf.level &&
                MeanLevel(s, n, i, std::min(n - 1, i + kFloorHoldWindows * w)) <= nf.level) {
                nf.start = i;
                break;
            }
        }
        nf.valid = true;
    }
    // No floor: the trace is backscatter to its end.
    if (nf.start < 0) nf.start = n;
    // The backscatter slope: median of the block slopes before the noise.
    sc.tmp.clear();
    for (int a = 0; a + block <= std::min(nf.start, n); a += block)
        sc.tmp.push_back(FitLine(s, a, a + block - 1).slope);
    nf.slope = Median(sc.tmp);
    return nf;
}

// Whether the trace between two points is backscatter: long enough, above
// the noise floor, and falling about as the fibre does, with a slope known
// well enough to tell (a short stretch of a spiky recovery tail fits any
// slope).
bool IsBackscatter(Trace& t, const NoiseFloor& nf, int a, int b) {
    const int minLen =
        std::max(kBackscatterTransitions * t.TransitionPoints(), FewestPoints(t.Count(), kMinBackscatterPoints));
    if (b - a + 1 < minLen) return false;
    const Line l = FitLine(t.Sums(), a, b);
    // Fibre stands clear of the noise floor; a stretch that stands above it
    // by less than twice its own scatter is the receiver's noise still
    // settling after a fall.
    if (l.y0 - nf.level <= kAboveFloorSigmas * l.Sigma()) return false;
    const double se = l.SlopeSe();
    if (kSlopeSigmas * se > std::max(kSlopeKnownRatio * std::fabs(nf.slope), kSlopeKnownMin)) return false;
    // A receiver recovering from a reflection is no fibre. A stretch that
    // runs into the noise floor falling faster than fibre of the trace's
    // wavelength can (the model's recovery fall), clearly and by a dB or
    // more over its length, is one: no fibre lies under it to give way to
    // (a short fibre under a recovery's tail falls a few tenths more at
    // most). Elsewhere a recovery may lie over fibre and give way to it,
    // its later half then falling as fibre does: a stretch is one where it
    // falls clearly faster than any fibre (a few dB per kilometre) and its
    // later half still does.
    const Line late = FitLine(t.Sums(), (a + b) / 2, b);
    const double steepest = SteepestFibreSlope(t);
    const double excess = -l.slope - RecoveryFall(t);
    if (nf.valid && b >= nf.start - 1 ? excess > kSlopeSigmas * se && excess * (b - a) >= kDb
                                      : l.slope < -steepest - kSlopeSigmas * se && late.slope < -steepest)
        return false;
    // It falls as the backscatter over the trace does, or clearly falls and
    // no faster than fibre can at the trace's wavelength: over a short link
    // the backscatter's blocks hold its reflections and may read flat, even
    // gaining.
    return std::fabs(l.slope - nf.slope) <= std::max({std::fabs(nf.slope), kSlopeSigmas * se, kSlopeMatchMin}) ||
           (l.slope < -kSlopeSigmas * se && l.slope >= -FibreFallAtWavelength(t) - kSlopeSigmas * se);
}

double SteepestFibreSlope(const Trace& t) {
    // 5 dB/km in 0.001 dB per point: a kilometre holds about 97,900
    // positions.
    return kSteepestPerKm * t.Spacing() / kPositionsPerKm;
}

double FibreFallAtWavelength(const Trace& t) { return RecoveryFall(t) / kRecoveryFallFactor; }

}  // namespace analysis::detail
