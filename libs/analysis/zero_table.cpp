// The zero-offset table: the loss from the zero offset to every point of a
// trace, built from the event table (each event's loss just after its
// position, each section's attenuation between the events).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/model/rounding.h"
#include "libs/analysis/analysis_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/tracestore/tracestore.h"

namespace analysis::detail {
namespace {

using model::kNoValue;

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

struct Knots {
    std::vector<double> pos;    // event positions in order
    std::vector<double> loss;   // event losses, 0.001 dB (unknown counts as none)
    std::vector<double> atten;  // per position, section s before event s; the last after the last event
    double end = std::numeric_limits<double>::infinity();  // fibre end

    std::size_t SectionOf(double p) const {  // sections are (pos[s-1], pos[s]]
        return static_cast<std::size_t>(std::lower_bound(pos.begin(), pos.end(), p) - pos.begin());
    }

    // Loss from a to b (a <= b): events in [a, b), or (a, b) with openStart,
    // and the fibre between.
    double Between(double a, double b, bool openStart = false) const {
        double sum = 0;
        std::size_t s = SectionOf(a);
        if (openStart)
            while (s < pos.size() && pos[s] <= a) ++s;
        double x = a;
        for (;;) {
            const double stop = s < pos.size() ? std::min(b, pos[s]) : b;
            if (stop > x) sum += atten[s] * (stop - x);
            if (s >= pos.size() || pos[s] >= b) break;
            sum += loss[s];
            x = pos[s];
            ++s;
        }
        return sum;
    }
};

Knots MakeKnots(Trace& t) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rec.Events[a].Position[0] < rec.Events[b].Position[0]; });
    Knots k;
    for (int j : order) {
        const model::EventEntry& e = rec.Events[j];
        k.pos.push_back(e.Position[0]);
        k.loss.push_back(e.SpliceLoss != kNoValue ? e.SpliceLoss : 0.0);
        if (e.EventType == 4) k.end = std::min(k.end, static_cast<double>(e.Position[0]));
    }
    const bool ordered = std::is_sorted(rec.Events, rec.Events + count,
                                        [](const model::EventEntry& a, const model::EventEntry& b) {
                                            return a.Position[0] < b.Position[0];
                                        });
    for (int s = 0; s < count; ++s) {
        const model::EventEntry& e = rec.Events[order[static_cast<std::size_t>(s)]];
        double a = kUnknown;
        if (e.SectionLength != kNoValue && e.SectionLength > 0 && e.SectionLoss != kNoValue) {
            a = static_cast<double>(e.SectionLoss) / e.SectionLength;
        } else if (ordered && t.HasPoints()) {
            const double prev = s > 0 ? k.pos[static_cast<std::size_t>(s) - 1] : t.PosAt(0);
            const std::int32_t loss = MeasureSectionLoss(t, order[static_cast<std::size_t>(s)]);
            if (loss != kNoValue && k.pos[static_cast<std::size_t>(s)] > prev)
                a = loss / (k.pos[static_cast<std::size_t>(s)] - prev);
        }
        k.atten.push_back(a);
    }
    // After the last event: the data there, or the attenuation before it.
    double after = count > 0 ? k.atten.back() : kUnknown;
    if (t.HasPoints()) {
        const int n = t.Count();
        int a = 0;
        if (count > 0) {
            const model::EventEntry& last = rec.Events[order.back()];
            a = t.NearestIndex(last.Position[3]);
            if (last.Position[3] <= last.Position[0]) a = t.NearestIndex(last.Position[0]) + t.TransitionPoints();
        }
        if (n - 1 - a >= 2) after = -FitLine(t.Sums(), std::max(a, 0), n - 1).slope / t.Spacing();
    }
    k.atten.push_back(after);
    // A section without a known attenuation takes a neighbour's.
    for (std::size_t s = 0; s < k.atten.size(); ++s) {
        if (!std::isnan(k.atten[s])) continue;
        for (std::size_t d = 1; d < k.atten.size() && std::isnan(k.atten[s]); ++d) {
            if (s >= d && !std::isnan(k.atten[s - d])) k.atten[s] = k.atten[s - d];
            else if (s + d < k.atten.size() && !std::isnan(k.atten[s + d])) k.atten[s] = k.atten[s + d];
        }
    }
    return k;
}

std::uint64_t Mix(std::uint64_t h, std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace

std::uint64_t ZeroTableKey(const Trace& t) {
    const model::TraceRecord& rec = t.Rec();
    std::uint64_t h = 14695981039346656037ULL;
    for (std::int64_t v : {std::int64_t{rec.PointCount}, std::int64_t{rec.StartPos}, std::int64_t{rec.EndPos},
                           std::int64_t{rec.PointStep}, std::int64_t{rec.EventCount}, std::int64_t{rec.HasWaveData}})
        h = Mix(h, v);
    for (int i = 0; i < rec.EventCount; ++i) {
        const model::EventEntry& e = rec.Events[i];
        for (std::int64_t v : {std::int64_t{e.Position[0]}, std::int64_t{e.Position[2]}, std::int64_t{e.Position[3]},
                               std::int64_t{e.SpliceLoss}, std::int64_t{e.SectionLoss},
                               std::int64_t{e.SectionLength}, std::int64_t{e.EventType}})
            h = Mix(h, v);
    }
    if (t.HasPoints())
        for (int k = 0; k < 16; ++k) h = Mix(h, t.Level(static_cast<int>(static_cast<std::int64_t>(t.Count() - 1) * k / 15)));
    return h | 1;  // never 0, the value of a table never built
}

double LossFromZero(Trace& t, double zero, double pos) {
    const int n = t.Count();
    const Knots k = MakeKnots(t);
    const double lo = std::min(t.PosAt(0), t.PosAt(n - 1)), hi = std::max(t.PosAt(0), t.PosAt(n - 1));
    zero = std::clamp(zero, lo, hi);
    if (pos < lo - 0.5 || pos > hi + 0.5 || pos > k.end || zero > k.end) return kUnknown;
    return pos >= zero ? k.Between(zero, pos, true) : -k.Between(pos, zero);
}

void BuildZeroTable(Trace& t, tracestore::SearchWork& work) {
    const int n = t.Count();
    work.ZeroTable.assign(static_cast<std::size_t>(n), kNoValue);
    work.ZeroTableOffset = t.Rec().ZeroOffset;
    work.ZeroTableKey = ZeroTableKey(t);
    const Knots k = MakeKnots(t);
    const double lo = std::min(t.PosAt(0), t.PosAt(n - 1)), hi = std::max(t.PosAt(0), t.PosAt(n - 1));
    const double zero = std::clamp(static_cast<double>(t.Rec().ZeroOffset), lo, hi);
    if (zero > k.end) return;
    // Walk outwards from the zero offset, one point at a time.
    int first = 0;
    while (first < n && t.PosAt(first) < zero) ++first;
    // An event at the zero offset itself is where the count starts: its own
    // loss is not part of it.
    double acc = 0, at = zero;
    for (int i = first; i < n; ++i) {
        const double p = t.PosAt(i);
        if (p > k.end) break;
        acc += k.Between(at, p, at == zero);
        at = p;
        if (std::isnan(acc)) break;
        work.ZeroTable[static_cast<std::size_t>(i)] = model::RoundToInt32(acc);
    }
    acc = 0;
    at = zero;
    for (int i = first - 1; i >= 0; --i) {
        const double p = t.PosAt(i);
        acc -= k.Between(p, at);
        at = p;
        if (std::isnan(acc)) break;
        work.ZeroTable[static_cast<std::size_t>(i)] = model::RoundToInt32(acc);
    }
}

}  // namespace analysis::detail
