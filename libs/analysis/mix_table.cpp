// The mix event table: the events of the traces of one measurement merged
// in distance order.
#include "libs/analysis/combine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "libs/analysis/analysis.h"
#include "libs/analysis/combine_internal.h"
#include "libs/tracestore/mix_table.h"
#include "libs/tracestore/tracestore.h"

namespace analysis {
namespace {

// Distance in metres = position x kMetresPerPosIor / IOR (IOR x 1,000,000);
// a record without an index of refraction counts 1 cm a position.
constexpr double kMetresPerPosIor = 1.5e4;
constexpr double kDefaultIor = 1.5e6;

struct Row {
    double metres;
    int trace;  // index in the request
    int event;  // index in the trace's table
};

// A run of consecutive rows that share a mix number.
struct Run {
    int first, last;
    unsigned traces;  // bit k: trace k has a row in the run
};

}  // namespace

int a_MixTable(const MixTableRequest& req) {
    const int n = req.Count;
    if (n < 1 || n > kMaxMixTraces) return kBadSlot;
    std::array<const model::TraceRecord*, kMaxMixTraces> rec{};
    std::array<double, kMaxMixTraces> metresPerPos{};
    double tol = 0;
    for (int k = 0; k < n; ++k) {
        const int slot = req.Slots[k];
        for (int j = 0; j < k; ++j)
            if (req.Slots[j] == slot) return kBadSlot;
        const tracestore::Registration* reg = tracestore::Registered(slot);
        if (!reg) return kBadSlot;
        const model::TraceRecord& r = *reg->Rec;
        if (r.EventCount < 0 || r.EventCount > model::kMaxEvents) return kBadTrace;
        rec[static_cast<std::size_t>(k)] = &r;
        const double ior = r.IOR > 0 ? r.IOR : kDefaultIor;
        metresPerPos[static_cast<std::size_t>(k)] = kMetresPerPosIor / ior;
        // Events of different traces at one place lie within the larger of
        // a few points and the pulse's length in the fibre.
        const double span = std::max(detail::kSamePlacePoints * std::max<std::int32_t>(r.PointStep, 1),
                                     detail::kPulseSpanPerNs * std::max<std::int32_t>(r.PulseWidth, 1));
        tol = std::max(tol, span * metresPerPos[static_cast<std::size_t>(k)]);
    }

    std::vector<Row> rows;
    for (int k = 0; k < n; ++k) {
        const model::TraceRecord& r = *rec[static_cast<std::size_t>(k)];
        for (int i = 0; i < r.EventCount; ++i)
            rows.push_back({r.Events[i].Position[0] * metresPerPos[static_cast<std::size_t>(k)], k, i});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.metres < y.metres; });

    // Neighbouring runs are joined, the closest first, while the joined run
    // stays within the tolerance and holds at most one event of each trace.
    std::vector<Run> runs;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        runs.push_back({i, i, 1u << rows[static_cast<std::size_t>(i)].trace});
    for (;;) {
        int best = -1;
        double bestGap = 0;
        for (std::size_t j = 0; j + 1 < runs.size(); ++j) {
            const Run& l = runs[j];
            const Run& r = runs[j + 1];
            if ((l.traces & r.traces) != 0) continue;
            const double span =
                rows[static_cast<std::size_t>(r.last)].metres - rows[static_cast<std::size_t>(l.first)].metres;
            if (span > tol) continue;
            const double gap =
                rows[static_cast<std::size_t>(r.first)].metres - rows[static_cast<std::size_t>(l.last)].metres;
            if (best < 0 || gap < bestGap) {
                best = static_cast<int>(j);
                bestGap = gap;
            }
        }
        if (best < 0) break;
        Run& l = runs[static_cast<std::size_t>(best)];
        const Run& r = runs[static_cast<std::size_t>(best) + 1];
        l.last = r.last;
        l.traces |= r.traces;
        runs.erase(runs.begin() + best + 1);
    }

    std::vector<tracestore::MixRow> table(rows.size());
    for (std::size_t m = 0; m < runs.size(); ++m) {
        for (int i = runs[m].first; i <= runs[m].last; ++i) {
            const Row& row = rows[static_cast<std::size_t>(i)];
            const model::TraceRecord& r = *rec[static_cast<std::size_t>(row.trace)];
            tracestore::MixRow& out = table[static_cast<std::size_t>(i)];
            out.Event = r.Events[row.event];
            out.Slot = req.Slots[row.trace];
            out.EventNo = static_cast<std::int16_t>(row.event + 1);
            out.MixNo = static_cast<std::int16_t>(m + 1);
            out.Wavelength = r.Wavelength;
        }
    }
    tracestore::SetMixTable(std::move(table));
    return kOk;
}

}  // namespace analysis
