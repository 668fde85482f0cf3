// The zero-offset table: the loss from the zero offset to every point of a
// trace, built from the event table (each event's loss just after its
// position, each section's attenuation between the events). Which events
// count follows the total loss: an event at the zero offset does.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/rounding.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/analysis_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/table_marks.h"
#include "libs/tracestore/tracestore.h"

namespace analysis::detail {
namespace {

using model::kNoValue;

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// The table's key: a 64-bit FNV-1a hash over the record's counts, the
// events and levels sampled along the trace.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr int kValueBytes = 8;  // bytes of each value hashed
constexpr int kByteBits = 8;
constexpr int kKeyLevels = 16;  // levels sampled, the first and the last point among them

struct Knots {
    std::vector<double> pos;    // event positions in order
    std::vector<double> loss;   // event losses, 0.001 dB (unknown counts as none)
    std::vector<double> atten;  // per position, section s before event s; the last after the last event
    double end = std::numeric_limits<double>::infinity();  // fibre end
    std::vector<double> lossBefore;                        // lossBefore[s]: the losses of events 0..s-1

    std::size_t SectionOf(double p) const {  // sections are (pos[s-1], pos[s]]
        return static_cast<std::size_t>(std::lower_bound(pos.begin(), pos.end(), p) - pos.begin());
    }

    // Fibre loss from a to b (a <= b).
    double Fibre(double a, double b) const {
        double sum = 0;
        double x = a;
        for (std::size_t s = SectionOf(a);; ++s) {
            const double stop = s < pos.size() ? std::min(b, pos[s]) : b;
            if (stop > x) sum += atten[s] * (stop - x);
            if (s >= pos.size() || pos[s] >= b) break;
            x = pos[s];
        }
        return sum;
    }

    // Losses of the events before p; an event's loss lies just after it.
    double EventsBefore(double p) const { return lossBefore[SectionOf(p)]; }
};

// The loss from the zero offset to p: the fibre between them and the
// events from where the total loss starts counting them up to p.
struct FromZero {
    const Knots& k;
    double zero;
    double eventsFrom;

    FromZero(const Knots& knots, const Trace& t, double z)
        : k(knots), zero(z), eventsFrom(ZeroOffsetEventsFrom(t, z)) {}

    double Events(double p) const { return k.EventsBefore(p) - k.EventsBefore(eventsFrom); }
    double At(double p) const { return (p >= zero ? k.Fibre(zero, p) : -k.Fibre(p, zero)) + Events(p); }
};

Knots MakeKnots(Trace& t) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    const std::vector<int> order = EventsByPosition(rec);
    Knots k;
    for (int j : order) {
        const model::EventEntry& e = rec.Events[j];
        k.pos.push_back(e.Position[0]);
        k.loss.push_back(e.SpliceLoss != kNoValue ? e.SpliceLoss : 0.0);
        if (e.EventType == kFiberEnd) k.end = std::min(k.end, static_cast<double>(e.Position[0]));
    }
    k.lossBefore.assign(1, 0.0);
    for (double l : k.loss) k.lossBefore.push_back(k.lossBefore.back() + l);
    const bool ordered = std::is_sorted(
        rec.Events, rec.Events + count,
        [](const model::EventEntry& a, const model::EventEntry& b) { return a.Position[0] < b.Position[0]; });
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
            a = t.NearestIndex(last.Position[kMarkX3]);
            if (last.Position[kMarkX3] <= last.Position[0]) a = t.NearestIndex(last.Position[0]) + t.TransitionPoints();
        }
        if (n - 1 - a >= 2) after = -FitLine(t.Sums(), std::max(a, 0), n - 1).slope / t.Spacing();
    }
    k.atten.push_back(after);
    // A section without a known attenuation takes a neighbour's.
    for (std::size_t s = 0; s < k.atten.size(); ++s) {
        if (!std::isnan(k.atten[s])) continue;
        for (std::size_t d = 1; d < k.atten.size() && std::isnan(k.atten[s]); ++d) {
            if (s >= d && !std::isnan(k.atten[s - d]))
                k.atten[s] = k.atten[s - d];
            else if (s + d < k.atten.size() && !std::isnan(k.atten[s + d]))
                k.atten[s] = k.atten[s + d];
        }
    }
    return k;
}

std::uint64_t Mix(std::uint64_t h, std::int64_t v) {
    for (int i = 0; i < kValueBytes; ++i) {
        h ^= static_cast<std::uint64_t>(v >> (kByteBits * i)) & 0xFF;
        h *= kFnvPrime;
    }
    return h;
}

}  // namespace

std::uint64_t ZeroTableKey(const Trace& t) {
    const model::TraceRecord& rec = t.Rec();
    std::uint64_t h = kFnvOffset;
    for (std::int64_t v : {std::int64_t{rec.PointCount}, std::int64_t{rec.StartPos}, std::int64_t{rec.EndPos},
                           std::int64_t{rec.PointStep}, std::int64_t{rec.EventCount}, std::int64_t{rec.HasWaveData}})
        h = Mix(h, v);
    for (int i = 0; i < rec.EventCount; ++i) {
        const model::EventEntry& e = rec.Events[i];
        for (std::int64_t v : {std::int64_t{e.Position[0]}, std::int64_t{e.Position[kMarkX2]},
                               std::int64_t{e.Position[kMarkX3]}, std::int64_t{e.SpliceLoss},
                               std::int64_t{e.SectionLoss}, std::int64_t{e.SectionLength}, std::int64_t{e.EventType}})
            h = Mix(h, v);
    }
    if (t.HasPoints())
        for (int k = 0; k < kKeyLevels; ++k)
            h = Mix(h, t.Level(static_cast<int>(static_cast<std::int64_t>(t.Count() - 1) * k / (kKeyLevels - 1))));
    return h | 1;  // never 0, the value of a table never built
}

double LossFromZero(Trace& t, double zero, double pos) {
    const int n = t.Count();
    const Knots k = MakeKnots(t);
    const double lo = std::min(t.PosAt(0), t.PosAt(n - 1)), hi = std::max(t.PosAt(0), t.PosAt(n - 1));
    zero = std::clamp(zero, lo, hi);
    if (pos < lo - 0.5 || pos > hi + 0.5 || pos > k.end || zero > k.end) return kUnknown;
    return FromZero(k, t, zero).At(pos);
}

void BuildZeroTable(Trace& t, tracestore::SearchWork& work) {
    const int n = t.Count();
    work.ZeroTable.assign(static_cast<std::size_t>(n), kNoValue);
    work.ZeroTableOffset = t.Rec().ZeroOffset;
    work.ZeroTableKey = ZeroTableKey(t);
    const Knots k = MakeKnots(t);
    const double lo = std::min(t.PosAt(0), t.PosAt(n - 1)), hi = std::max(t.PosAt(0), t.PosAt(n - 1));
    const FromZero from(k, t, std::clamp(static_cast<double>(t.Rec().ZeroOffset), lo, hi));
    if (from.zero > k.end) return;
    // Walk outwards from the zero offset, one point at a time, adding up
    // the fibre loss; the events' part comes from their running sum.
    int first = 0;
    while (first < n && t.PosAt(first) < from.zero) ++first;
    double fibre = 0, at = from.zero;
    for (int i = first; i < n; ++i) {
        const double p = t.PosAt(i);
        if (p > k.end) break;
        fibre += k.Fibre(at, p);
        at = p;
        if (std::isnan(fibre)) break;
        work.ZeroTable[static_cast<std::size_t>(i)] = model::RoundToInt32(fibre + from.Events(p));
    }
    fibre = 0;
    at = from.zero;
    for (int i = first - 1; i >= 0; --i) {
        const double p = t.PosAt(i);
        fibre -= k.Fibre(p, at);
        at = p;
        if (std::isnan(fibre)) break;
        work.ZeroTable[static_cast<std::size_t>(i)] = model::RoundToInt32(fibre + from.Events(p));
    }
}

}  // namespace analysis::detail
