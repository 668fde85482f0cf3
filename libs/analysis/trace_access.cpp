#include "libs/analysis/trace_access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "model/rounding.h"
#include "libs/tracestore/tracestore.h"

namespace analysis::detail {

namespace {

// Rows of running sums given back by traces that are done: a full trace's
// three rows take 1.2 MB, and a run over many traces (the re-search of a
// fibre set) would otherwise allocate and fault them in anew for each.
thread_local std::vector<RunningSums> spareSums;
constexpr std::size_t kSpareSums = 4;

// The pulse in points, and the points a transition takes.
constexpr double kRoundTripPosPerNs = 10.0;  // a pulse of t ns lasts 10 t position units of round-trip time
constexpr double kMinPulsePoints = 0.25;     // a pulse shorter than the spacing still counts this much of a point
constexpr double kTransitionPulses = 2.0;    // a transition lasts two pulses, and a point more
constexpr int kMinTransitionPoints = 3;      // and never fewer points than this

// Padding of zeros at the end of a trace.
constexpr int kMinPaddingRun = 16;  // fewest zeros that are padding rather than a dip
constexpr int kPaddingWindow = 64;  // points before the zeros whose median is judged
constexpr int kPaddingMedian = kPaddingWindow / 2;
constexpr int kMinLevelBeforePadding = 3000;  // that median must stand 3 dB off the bottom: signal, not bottom

// The noise's correlation between neighbouring points (the error factor).
constexpr int kErrorBlock = 256;    // points of a block the correlation is taken over
constexpr int kMinErrorBlocks = 4;  // a trace shorter than this many blocks keeps the factor 1
constexpr int kErrorBlocks = 8;     // blocks spread over the trace's first three quarters
constexpr int kSpreadQuarters = 3;
constexpr int kQuarters = 4;
constexpr int kLagPulses = 2;  // lags reach over two pulses,
constexpr int kMinLags = 2;    // and no fewer than this
constexpr int kMaxLags = 32;   // nor more than this
constexpr int kLagGroup = 4;   // lags summed together in one pass over a block
// A block holds a step (an event) where two lines, split anywhere with this
// many points a side at least, leave less than half the scatter one line
// leaves: the step's own residuals would pass for correlated noise.
constexpr int kMinStepSide = 8;
constexpr double kStepScatterShare = 0.5;
// The splits are tried in stretches of this many.
constexpr int kSplitStretch = 32;
// A line's scatter as computed is off the exact one by less than this share
// of the sum of the squared levels under it (a few dozen units in the last
// place of that sum, with room to spare).
constexpr double kScatterRounding = 1e-13;
// A block's step is all of its apparent correlation where, apart from the
// step, the factor falls under this share of the whole block's.
constexpr double kClearStepShare = 0.1;
// Points a pulse apart and more hold independent noise: their differences
// scatter by twice the noise's variance, those of neighbours by less, as
// much less as neighbours are alike. A block whose neighbours are alike by
// less than this share holds nearly white noise, whose factor is about
// (1 + r) / (1 - r) (r that likeness) where the likeness falls off
// geometrically with distance, as a receiver's filter leaves it; the
// residuals' autocorrelation may read up to kShapeSlack times that (room
// for the scatter of the median block's likeness: about 0.05 on white
// noise, a tenth of the factor, so half as much again is four times that)
// before it counts as the block's shape (its events, its curvature)
// rather than the noise.
constexpr double kWhiteLikeness = 0.3;
constexpr double kShapeSlack = 1.5;
// Differences farther from their median than this many median distances
// (three standard deviations) straddle a step or a spike.
constexpr double kFarDifference = 4.5;

// The first segment whose end (its member `end`) reaches x; the last one
// when none does.
template <class End>
const Segment& SegmentReaching(const std::vector<Segment>& segments, End Segment::*end, double x) {
    for (const Segment& g : segments)
        if (g.*end >= x) return g;
    return segments.back();
}

// FitLine, open to the callers here: a scan over splits keeps only the
// scatter of each line.
inline Line Fit(const RunningSums& s, int a, int b) {
    Line l;
    l.a = a;
    l.b = b;
    const int m = b - a + 1;
    if (m < 1) return l;
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b) + 1;
    const double sy = static_cast<double>(s.s1[ib] - s.s1[ia]);
    const double sxyRaw = static_cast<double>(s.s2[ib] - s.s2[ia]);
    const double syy = static_cast<double>(s.s3[ib] - s.s3[ia]);
    l.x0 = 0.5 * (a + b);
    l.y0 = sy / m;
    if (m == 1) return l;
    l.sxx = static_cast<double>(m) * (static_cast<double>(m) * m - 1.0) / 12.0;
    const double sxy = sxyRaw - l.x0 * sy;
    l.slope = sxy / l.sxx;
    l.rss = (syy - sy * l.y0) - l.slope * sxy;
    l.ok = true;
    return l;
}

// Where [a, b] holds a step (kStepScatterShare): the first point of the
// best split's second line; -1 where it holds none. The splits are tried a
// stretch at a time; a split inside [k0, k1] leaves at least the scatter
// of the lines over [a, k0 - 1] and [k1, b] (a line's scatter only grows
// with its points), and a stretch where those leave too much already is
// passed over: the best split is never there, or leaves too much itself.
int StepAt(const RunningSums& s, int a, int b) {
    const double one = FitLine(s, a, b).rss;
    if (!(one > 0)) return -1;
    const int whole = b - a + 1;
    const double most = kStepScatterShare * one;
    const double rounding = kScatterRounding * static_cast<double>(s.s3[static_cast<std::size_t>(b) + 1] -
                                                                   s.s3[static_cast<std::size_t>(a)]);
    Split best;
    for (int k0 = a + kMinStepSide; k0 <= b + 1 - kMinStepSide; k0 += kSplitStretch) {
        const int k1 = std::min(k0 + kSplitStretch - 1, b + 1 - kMinStepSide);
        if (Fit(s, a, k0 - 1).rss + Fit(s, k1, b).rss - rounding >= most) continue;
        const Split split = BestSplit(s, k0, k1, a, b, whole, whole);
        if (best.at < 0 || split.rss < best.rss) best = split;
    }
    return best.at >= 0 && best.rss < most ? best.at : -1;
}

// The highest of n levels, eight at a time.
int HighestLevel(const std::uint16_t* y, int n) {
    using Eight = std::uint16_t __attribute__((vector_size(16)));
    int i = 0, highest = 0;
    if (n >= 8) {
        Eight m = {};
        for (; i + 8 <= n; i += 8) {
            Eight x;
            std::memcpy(&x, y + i, sizeof x);
            m = x > m ? x : m;
        }
        for (int k = 0; k < 8; ++k) highest = std::max<int>(highest, m[k]);
    }
    for (; i < n; ++i) highest = std::max<int>(highest, y[i]);
    return highest;
}

}  // namespace

void RunningSums::Build(const std::uint16_t* y, int n) {
    if (s1.capacity() < static_cast<std::size_t>(n) + 1 && !spareSums.empty()) {
        std::swap(*this, spareSums.back());
        spareSums.pop_back();
    }
    s1.resize(static_cast<std::size_t>(n) + 1);
    s2.resize(static_cast<std::size_t>(n) + 1);
    s3.resize(static_cast<std::size_t>(n) + 1);
    // Four points a round: the three sums stay in order, point by point,
    // and the loop's own count is paid once for four.
    std::int64_t a = 0, b = 0, c = 0;
    std::int64_t* p1 = s1.data();
    std::int64_t* p2 = s2.data();
    std::int64_t* p3 = s3.data();
    p1[0] = p2[0] = p3[0] = 0;
    auto add = [&](int i) {
        const std::int64_t v = y[i];
        a += v;
        b += v * i;
        c += v * v;
        p1[i + 1] = a;
        p2[i + 1] = b;
        p3[i + 1] = c;
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        add(i);
        add(i + 1);
        add(i + 2);
        add(i + 3);
    }
    for (; i < n; ++i) add(i);
    top = HighestLevel(y, n);
}

double Line::Sigma() const {
    const int m = Count();
    return m > 2 ? std::sqrt(std::max(0.0, rss) / (m - 2)) : 0.0;
}

double Line::VarAt(double x) const {
    // Two points leave nothing to judge the scatter by.
    const int m = Count();
    if (m <= 2 || sxx <= 0) return 1e30;
    const double s2 = std::max(0.0, rss) / (m - 2);
    return s2 * (1.0 / m + (x - x0) * (x - x0) / sxx);
}

Split BestSplit(const RunningSums& s, int kFrom, int kTo, int lo, int hi, int left, int right) {
    Split best;
    for (int k = kFrom; k <= kTo; ++k) {
        const double rss = Fit(s, std::max(lo, k - left), k - 1).rss + Fit(s, k, std::min(hi, k + right - 1)).rss;
        if (best.at < 0 || rss < best.rss) best = {k, rss};
    }
    return best;
}

Line FitLine(const RunningSums& s, int a, int b) { return Fit(s, a, b); }

double MeanLevel(const RunningSums& s, int n, int a, int b) {
    a = std::max(a, 0);
    b = std::min(b, n - 1);
    if (b < a) return 0.0;
    return static_cast<double>(s.s1[static_cast<std::size_t>(b) + 1] - s.s1[static_cast<std::size_t>(a)]) / (b - a + 1);
}

bool Trace::Open(model::TraceRecord* rec, const std::uint16_t* data16, bool needPoints) {
    rec_ = rec;
    y_ = data16;
    sumsBuilt_ = false;
    maxLevel_ = -1;
    ceiling_ = -1;
    backscatterDb_ = 0;
    errorFactor_ = -1;
    frontPanelEnd_ = -2;
    stretchesFound_ = false;
    stretches_.clear();
    floorFound_ = false;
    ForgetBlocks();
    if (!rec) return false;
    n_ = rec->PointCount;
    if (n_ < 2 || n_ > model::kPointRowLength) {
        n_ = 0;
        return false;
    }
    if (needPoints && (rec->HasWaveData == 0 || data16 == nullptr)) return false;
    if (rec->HasWaveData == 0) y_ = nullptr;

    // The sampling table, when every used segment is sound; otherwise one
    // segment from StartPos with PointStep per point.
    seg_.clear();
    const int count = rec->Sampling.SegmentCount;
    bool good = count >= 1 && count <= model::kMaxSegments;
    for (int i = 0; good && i < count; ++i) {
        const model::SamplingSegment& s = rec->Sampling.Segments[i];
        good = std::isfinite(s.Interval) && s.Interval > 0 && s.FirstPoint >= 0 && s.LastPoint >= s.FirstPoint &&
               (i == 0 || s.FirstPoint > seg_.back().lastPoint);
        if (good)
            seg_.push_back({s.Interval, static_cast<double>(s.FirstPos), s.FirstPoint, s.LastPoint,
                            static_cast<double>(s.LastPos)});
    }
    if (!good || seg_.empty()) {
        seg_.clear();
        const double step = rec->PointStep > 0 ? rec->PointStep : 1.0;
        seg_.push_back({step, static_cast<double>(rec->StartPos), 0, n_ - 1, rec->StartPos + step * (n_ - 1)});
    }
    spacing_ = std::max(1e-6, std::fabs(PosAt(n_ - 1) - PosAt(0)) / (n_ - 1));
    // A pulse of t ns lasts 10 t position units of round-trip time.
    const double pulse = rec->PulseWidth > 0 ? rec->PulseWidth : 1.0;
    pulsePoints_ = std::max(kMinPulsePoints, pulse * kRoundTripPosPerNs / spacing_);
    transition_ = std::max(kMinTransitionPoints, static_cast<int>(std::ceil(kTransitionPulses * pulsePoints_)) + 1);
    return true;
}

void Trace::LeaveOutTrailingPadding() {
    if (!HasPoints()) return;
    int last = n_ - 1;
    while (last >= 0 && y_[last] == 0) --last;
    const int run = n_ - 1 - last;
    if (run < kMinPaddingRun || last < kPaddingWindow - 1) return;
    // The median of the points before the run, against the bottom.
    std::vector<int> before(y_ + last - (kPaddingWindow - 1), y_ + last + 1);
    std::nth_element(before.begin(), before.begin() + kPaddingMedian, before.end());
    if (before[kPaddingMedian] < kMinLevelBeforePadding) return;
    n_ = last + 1;
    sumsBuilt_ = false;
    maxLevel_ = -1;
    ceiling_ = -1;
    backscatterDb_ = 0;
    frontPanelEnd_ = -2;
    stretchesFound_ = false;
    stretches_.clear();
    floorFound_ = false;
    errorFactor_ = -1;
    ForgetBlocks();
}

void Trace::ForgetBlocks() {
    blocks_.h = -1;
    blocks_.points = 0;
    blocks_.median.clear();
    blocks_.sigma.clear();
}

double Trace::IndexOf(double pos) const {
    const Segment& s = SegmentReaching(seg_, &Segment::lastPos, pos);
    return (pos - s.firstPos) / s.interval + s.firstPoint;
}

int Trace::NearestIndex(double pos) const {
    const double i = model::RoundHalfEven(IndexOf(pos));
    return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(n_ - 1)));
}

double Trace::PosAt(double index) const {
    const Segment& s = SegmentReaching(seg_, &Segment::lastPoint, index);
    return s.firstPos + (index - s.firstPoint) * s.interval;
}

std::int32_t Trace::PosOfIndex(int index) const { return model::RoundToInt32(PosAt(index)); }

bool Trace::PosInside(std::int32_t pos) const {
    const double lo = std::min(PosAt(0), PosAt(n_ - 1)), hi = std::max(PosAt(0), PosAt(n_ - 1));
    return pos >= lo - 0.5 && pos <= hi + 0.5;
}

Trace::~Trace() {
    if (sums_.s1.capacity() > 0 && spareSums.size() < kSpareSums) spareSums.push_back(std::move(sums_));
}

const RunningSums& Trace::Sums() {
    if (!sumsBuilt_) {
        sums_.Build(y_, n_);
        sumsBuilt_ = true;
    }
    return sums_;
}

int Trace::MaxLevel() {
    if (maxLevel_ < 0) maxLevel_ = Sums().top;
    return maxLevel_;
}

double Trace::ErrorFactor() {
    if (errorFactor_ > 0) return errorFactor_;
    errorFactor_ = 1.0;
    const int block = kErrorBlock;
    if (!HasPoints() || n_ < kMinErrorBlocks * block) return errorFactor_;
    const int lags = std::clamp(static_cast<int>(std::lround(kLagPulses * pulsePoints_)), kMinLags, kMaxLags);
    // Eight blocks spread over the first three quarters of the trace; the
    // median of their factors leaves out blocks that hold an event.
    std::vector<double> r(static_cast<std::size_t>(block));
    const RunningSums& s = Sums();
    // The factor of the residuals of pieces of a block (from a) about one
    // slope, each piece at its own level.
    const auto factorOf = [&](int a, std::vector<std::pair<int, int>> pieces) {
        std::erase_if(pieces, [](std::pair<int, int> pq) { return pq.second - pq.first + 1 < kMinStepSide; });
        double sxy = 0, sxx = 0;
        for (auto [p, q] : pieces) {
            const Line l = FitLine(s, p, q);
            sxy += l.slope * l.sxx;
            sxx += l.sxx;
        }
        const double slope = sxx > 0 ? sxy / sxx : 0.0;
        double c0 = 0;
        for (auto [p, q] : pieces) {
            const Line l = FitLine(s, p, q);
            for (int i = p; i <= q; ++i) {
                r[static_cast<std::size_t>(i - a)] = y_[i] - (l.y0 + slope * (i - l.x0));
                c0 += r[static_cast<std::size_t>(i - a)] * r[static_cast<std::size_t>(i - a)];
            }
        }
        if (c0 <= 0) return 0.0;
        // The lags a group at a time, each lag's products summed in the
        // order of the points as one lag alone would sum them; the group's
        // sums do not wait on each other. The sums of lags past the first
        // that is not positive go unused.
        double f = 1;
        for (int first = 1; first <= lags; first += kLagGroup) {
            const int last = std::min(lags, first + kLagGroup - 1);
            double c[kLagGroup] = {};
            for (auto [p, q] : pieces) {
                int i = p;
                for (; i + first + kLagGroup - 1 <= q; ++i) {
                    const double ri = r[static_cast<std::size_t>(i - a)];
                    for (int j = 0; j < kLagGroup; ++j) c[j] += ri * r[static_cast<std::size_t>(i - a + first + j)];
                }
                for (int lag = first; lag <= last; ++lag)
                    for (int k = i; k + lag <= q; ++k)
                        c[lag - first] += r[static_cast<std::size_t>(k - a)] * r[static_cast<std::size_t>(k - a + lag)];
            }
            for (int lag = first; lag <= last; ++lag) {
                if (c[lag - first] <= 0) return f;
                f += 2 * c[lag - first] / c0;
            }
        }
        return f;
    };
    // The mean square of the differences of points `lag` apart over
    // [a, b] about their median, those far out left aside: a step moves
    // only the few differences that straddle it, a slope all of them
    // alike. Medians share out ties (levels come in whole 0.001 dB).
    // Given the spread of differences a pulse apart (`against`, above 0),
    // it may give instead a value above the spread that already leaves the
    // block's likeness at kWhiteLikeness or more, which is all a block that
    // bounds nothing tells. The mean square over all the differences is
    // such a value (those left aside are the largest), exact in integers
    // about any centre; before the median is known, about the worst
    // centre it can round to: the median lies within a standard
    // deviation of the mean, and it rounds to it or the level below it.
    std::vector<int> d(static_cast<std::size_t>(block));
    const auto differenceSpread = [&](int a, int b, int lag, double against) {
        const auto m = static_cast<std::size_t>(b - lag - a + 1);
        const auto end = d.begin() + static_cast<std::ptrdiff_t>(m);
        const auto median = [&] {
            const auto mid = d.begin() + static_cast<std::ptrdiff_t>(m / 2);
            std::nth_element(d.begin(), mid, end);
            const int v = *mid;
            std::ptrdiff_t below = 0, at = 0;
            for (auto it = d.begin(); it != end; ++it) {
                below += *it < v ? 1 : 0;
                at += *it == v ? 1 : 0;
            }
            return v - 0.5 + (0.5 * static_cast<double>(m) - static_cast<double>(below)) / static_cast<double>(at);
        };
        std::int64_t s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < m; ++i) {
            d[i] = y_[a + static_cast<int>(i) + lag] - y_[a + static_cast<int>(i)];
            s1 += d[i];
            s2 += static_cast<std::int64_t>(d[i]) * d[i];
        }
        const auto count = static_cast<std::int64_t>(m);
        const auto spreadAbout = [&](std::int64_t c) {
            return static_cast<double>(s2 - 2 * c * s1 + count * c * c) / static_cast<double>(m);
        };
        const auto likeEnough = [&](double spread) { return against > 0 && 1 - spread / against >= kWhiteLikeness; };
        if (against > 0) {
            const double mean = static_cast<double>(s1) / static_cast<double>(m);
            const double sd = std::sqrt(static_cast<double>(count * s2 - s1 * s1)) / static_cast<double>(m);
            const double worst = std::max(spreadAbout(static_cast<std::int64_t>(std::floor(mean - sd)) - 2),
                                          spreadAbout(static_cast<std::int64_t>(std::ceil(mean + sd)) + 1));
            if (likeEnough(worst)) return worst;
        }
        const int c = static_cast<int>(std::round(median()));
        if (likeEnough(spreadAbout(c))) return spreadAbout(c);
        for (std::size_t i = 0; i < m; ++i) d[i] = std::abs(d[i] - c);
        const double far = kFarDifference * median();
        double sum = 0;
        int kept = 0;
        for (std::size_t i = 0; i < m; ++i)
            if (d[i] <= far) {
                const double x = d[i];
                sum += x * x;
                ++kept;
            }
        return kept > 0 ? sum / kept : 0.0;
    };
    // Points a pulse apart and more hold independent noise.
    const int apart = std::clamp(static_cast<int>(std::ceil(pulsePoints_)) + 1, kMinLags, kMaxLags);
    // Each block's factor; where it holds a step, also the factor apart
    // from the step (each side at its own level, the transition left out):
    // a step's ramp would pass for correlated noise. A step is clear where
    // that leaves little of the factor: the step was all of it.
    const auto blockStart = [&](int k) {
        return static_cast<int>(static_cast<std::int64_t>(n_ * kSpreadQuarters / kQuarters - block) * k /
                                (kErrorBlocks - 1));
    };
    std::vector<double> all;
    std::vector<int> from;
    for (int k = 0; k < kErrorBlocks; ++k) {
        const int a = blockStart(k);
        const double f = factorOf(a, {{a, a + block - 1}});
        if (f <= 0) continue;
        all.push_back(f);
        from.push_back(a);
    }
    // Where more than half of the blocks hold no step, the median below is
    // that of every block's factor, whichever the others are: the search
    // for steps stops there.
    std::vector<int> steps;
    int plain = 0;
    for (std::size_t i = 0; i < all.size() && 2 * plain <= static_cast<int>(all.size()); ++i) {
        steps.push_back(StepAt(s, from[i], from[i] + block - 1));
        plain += steps.back() < 0 ? 1 : 0;
    }
    std::vector<double> factors, stepped, clearApart;
    if (2 * plain > static_cast<int>(all.size())) {
        factors = std::move(all);
    } else {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int a = from[i], step = steps[i];
            if (step < 0) {
                factors.push_back(all[i]);
                continue;
            }
            const double apart = factorOf(a, {{a, step - transition_ - 1}, {step + transition_, a + block - 1}});
            stepped.push_back(all[i]);
            clearApart.push_back(apart > 0 && apart < kClearStepShare * all[i] ? apart : -1);
        }
    }
    // The median leaves out a few blocks that hold a step. Where most do
    // (events closer than a block, as on a long span at a long pulse), or
    // half do and each holds a clear step, it would fall on one: clear
    // steps count by their factor apart from the step, and the other
    // stepped blocks join in only where they do not outnumber the rest.
    const bool allClear = std::all_of(clearApart.begin(), clearApart.end(), [](double f) { return f > 0; });
    if (stepped.size() > factors.size() || (stepped.size() == factors.size() && allClear)) {
        std::vector<double> rest;
        for (std::size_t i = 0; i < stepped.size(); ++i) {
            if (clearApart[i] > 0)
                factors.push_back(clearApart[i]);
            else
                rest.push_back(stepped[i]);
        }
        stepped = std::move(rest);
    }
    if (stepped.size() <= factors.size() || factors.empty())
        factors.insert(factors.end(), stepped.begin(), stepped.end());
    if (factors.empty()) return errorFactor_;
    std::nth_element(factors.begin(), factors.begin() + static_cast<std::ptrdiff_t>(factors.size() / 2), factors.end());
    double factor = factors[factors.size() / 2];
    // Nor may it read far above what the likeness of neighbours allows
    // where most blocks hold nearly white noise. That bound is never under
    // kShapeSlack: a factor no higher needs none of it.
    // Blocks whose neighbours are alike past kWhiteLikeness bound nothing:
    // once they are half, the median bound is none.
    if (factor > kShapeSlack) {
        std::vector<double> bounds;
        int unbounded = 0;
        for (int k = 0; k < kErrorBlocks && unbounded < kErrorBlocks - kErrorBlocks / 2; ++k) {
            const int a = blockStart(k), b = a + block - 1;
            const double far = differenceSpread(a, b, apart, 0.0);
            const double alike = far > 0 ? 1 - differenceSpread(a, b, 1, far) / far : 1.0;
            if (alike < kWhiteLikeness)
                bounds.push_back(kShapeSlack * (1 + std::max(0.0, alike)) / (1 - std::max(0.0, alike)));
            else
                ++unbounded;
        }
        if (unbounded < kErrorBlocks - kErrorBlocks / 2) {
            bounds.resize(kErrorBlocks, 2.0 * lags + 1);
            std::nth_element(bounds.begin(), bounds.begin() + kErrorBlocks / 2, bounds.end());
            factor = std::min(factor, bounds[kErrorBlocks / 2]);
        }
    }
    errorFactor_ = std::sqrt(std::clamp(factor, 1.0, 2.0 * lags + 1));
    return errorFactor_;
}

SlotRefs LookUpSlot(int slot) {
    SlotRefs r;
    const tracestore::Registration* reg = tracestore::Registered(slot);
    if (!reg || !reg->Rec) return r;
    r.rec = reg->Rec;
    r.data16 = reg->Data16;
    r.work = tracestore::SearchWorkOf(slot);
    return r;
}

}  // namespace analysis::detail
