/*
 * Searches or measures the events of a registered trace, rewrites its event table in place, and
 * answers what the loss is from a zero offset to a position. The routines that measure look up the
 * slot, check the record's counts and open a Trace on it before they change anything. The slot's
 * search work area carries state between calls: the thresholds in use and a cached zero table with
 * the offset and key it was built for. A new search voids that table, and a_ZeroTloss builds it
 * again when it is next needed.
 */
#include "libs/analysis/analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

#include "model/rounding.h"
#include "libs/analysis/analysis_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/table_marks.h"
#include "libs/tracestore/tracestore.h"

namespace analysis {

using detail::Event;
using detail::Trace;
using model::kNoValue;

namespace detail {

// Copies the comment and the landmark link only; position, number and measured values of the
// target stay. LandmarkPos is left to the caller, which knows where the event now lies.
void CarryAnnotations(const model::EventEntry& from, model::EventEntry& to) {
    to.CommentFlag = from.CommentFlag;
    std::memcpy(to.Comment, from.Comment, sizeof to.Comment);
    to.LandmarkCode[0] = from.LandmarkCode[0];
    to.LandmarkCode[1] = from.LandmarkCode[1];
    to.LandmarkNo = from.LandmarkNo;
}

// Returns table indices in order of position and leaves the table as it is. The sort is stable, so
// events at one position keep their table order: positions 500, 200, 500 give 1, 0, 2. EventCount
// must not be negative.
std::vector<int> EventsByPosition(const model::TraceRecord& rec) {
    std::vector<int> order(static_cast<std::size_t>(rec.EventCount));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rec.Events[a].Position[0] < rec.Events[b].Position[0]; });
    return order;
}

}  // namespace detail

namespace {

// A new search's event is an old one within the larger of this many points
// and the pulse's length of it.
constexpr double kSameEventPoints = 2.0;

// Has to pass before a count is used as a size or index: a negative count would turn into a huge
// vector size, and one above kMaxEvents would run past the fixed arrays.
bool CountsUsable(const model::TraceRecord& rec) {
    return rec.EventCount >= 0 && rec.EventCount <= model::kMaxEvents && rec.LandmarkCount >= 0 &&
           rec.LandmarkCount <= model::kMaxLandmarks;
}

// Writes a new event table found by the search, keeping comments and
// landmark links with the events found again at their places.
void WriteSearchResult(Trace& t, const std::vector<Event>& found) {
    model::TraceRecord& rec = t.Rec();
    const int oldCount = rec.EventCount;
    // The old table is needed for matching after the new one is made, and rec.Events is
    // overwritten at the end. found must hold no more than kMaxEvents events.
    std::array<model::EventEntry, model::kMaxEvents> old{};
    std::copy(rec.Events, rec.Events + oldCount, old.begin());

    const int count = static_cast<int>(found.size());
    std::array<model::EventEntry, model::kMaxEvents> fresh{};
    for (int i = 0; i < count; ++i) {
        detail::FillEntry(t, found[static_cast<std::size_t>(i)], fresh[static_cast<std::size_t>(i)]);
        fresh[static_cast<std::size_t>(i)].EventNo = static_cast<std::int16_t>(i + 1);
    }

    // Old event j is the same as new event i when they lie within the
    // larger of a few points and the pulse's length of each other; the
    // nearest pair is matched first.
    const double tol = std::max(kSameEventPoints, t.PulsePoints()) * t.Spacing();
    // newOfOld gives the new index of an old event, or -1 when it was not found again; taken keeps
    // a new event from being matched twice.
    std::array<int, model::kMaxEvents> newOfOld;
    newOfOld.fill(-1);
    std::array<bool, model::kMaxEvents> taken{};
    for (;;) {
        // Each round matches the nearest free pair, a distance of exactly tol included, and the
        // loop ends when none is left. With a tolerance of 25, old events at 1000 and 1030 and a
        // new one at 1020, the one at 1030 wins with distance 10 and the one at 1000 stays
        // unmatched.
        double best = tol;
        int bi = -1, bj = -1;
        for (int j = 0; j < oldCount; ++j) {
            if (newOfOld[static_cast<std::size_t>(j)] >= 0) continue;
            for (int i = 0; i < count; ++i) {
                if (taken[static_cast<std::size_t>(i)]) continue;
                // The subtraction is done in double, since the difference of two 32-bit positions
                // can overflow.
                const double d = std::fabs(static_cast<double>(old[static_cast<std::size_t>(j)].Position[0]) -
                                           fresh[static_cast<std::size_t>(i)].Position[0]);
                if (d <= best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        }
        if (bi < 0) break;
        newOfOld[static_cast<std::size_t>(bj)] = bi;
        taken[static_cast<std::size_t>(bi)] = true;
        model::EventEntry& e = fresh[static_cast<std::size_t>(bi)];
        detail::CarryAnnotations(old[static_cast<std::size_t>(bj)], e);
        if (e.LandmarkNo != 0) e.LandmarkPos = e.Position[0];
    }
    // Landmarks name their event by its 1-based number, so they must follow the renumbering: a
    // landmark of event 3 whose event is now first gets number 1 and the new position. If the
    // event is gone the link becomes 0 and the landmark keeps its place; a number outside the old
    // table is left alone.
    for (int k = 0; k < rec.LandmarkCount; ++k) {
        model::LandmarkEntry& lm = rec.Landmarks[k];
        const int j = lm.EventNo - 1;
        if (j < 0 || j >= oldCount) continue;
        const int i = newOfOld[static_cast<std::size_t>(j)];
        if (i < 0) {
            lm.EventNo = 0;
        } else {
            lm.EventNo = static_cast<std::int16_t>(i + 1);
            lm.Position = fresh[static_cast<std::size_t>(i)].Position[0];
        }
    }

    // The whole array is copied, so entries left from a longer old table are overwritten too. The
    // table and its count must be in the record before the sections, cumulative loss and totals
    // are worked out from it.
    std::copy(fresh.begin(), fresh.end(), rec.Events);
    rec.EventCount = static_cast<std::int16_t>(count);
    detail::ComputeSections(t, 0, count - 1);
    detail::ChainCumLoss(rec);
    detail::ComputeTotals(t);
}

// Measures the events of the table at their given positions and kinds.
void MeasureFixed(Trace& t) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    // The table need not be sorted, so k counts by position here and order[k] leads back to the
    // entry. starts, inside and ev all run by k.
    const std::vector<int> order = detail::EventsByPosition(rec);
    detail::BackscatterDb(t);  // read from the table before it is measured anew
    std::vector<int> starts(static_cast<std::size_t>(count));
    std::vector<bool> inside(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const model::EventEntry& e = rec.Events[order[static_cast<std::size_t>(k)]];
        inside[static_cast<std::size_t>(k)] = t.PosInside(e.Position[0]);
        // Events outside the trace get a start too, which keeps the lists parallel; their
        // measurements are dropped below.
        starts[static_cast<std::size_t>(k)] = t.NearestIndex(e.Position[0]);
    }
    std::vector<Event> ev = detail::MeasureAtPoints(t, starts);
    for (int k = 0; k < count; ++k) {
        model::EventEntry& e = rec.Events[order[static_cast<std::size_t>(k)]];
        const std::int32_t pos = e.Position[0];
        if (!inside[static_cast<std::size_t>(k)]) {
            // Such an event stays in the table with its position and kind, but its measured values
            // are marked unknown.
            e.SpliceLoss = e.ReturnLoss = e.SpliceError = e.Height = kNoValue;
            continue;
        }
        Event& x = ev[static_cast<std::size_t>(k)];
        // The kind from the table replaces the measured one before the entry is filled, and the
        // position is put back afterwards because FillEntry writes its own.
        x.kind = e.EventType;
        detail::FillEntry(t, x, e);
        e.Position[0] = pos;
    }
    detail::ComputeSections(t, 0, count - 1);
    detail::ChainCumLoss(rec);
    detail::ComputeTotals(t);
}

}  // namespace

int a_SearchRecallIni(const SearchRequest& req) {
    const detail::SlotRefs refs = detail::LookUpSlot(req.Slot);
    if (!refs.rec || !refs.work) return kBadSlot;
    tracestore::SearchWork& w = *refs.work;
    w.SpliceThreshold = refs.rec->SpliceThreshold;
    w.ReflThreshold = refs.rec->ReflThreshold;
    w.EndThreshold = refs.rec->EndThreshold;
    w.Valid = true;
    // With the table emptied its size no longer matches the trace, so a loss of the previous trace
    // cannot be read from it.
    w.ZeroTable.clear();
    w.ZeroTableOffset = 0;
    w.ZeroTableKey = 0;
    return kOk;
}

// Uses the same choice of thresholds as a_ReSearchExec, so the values given are those a search
// would take from the same record and work area.
SearchThresholds ThresholdsInEffect(const model::TraceRecord& rec, int slot) {
    const detail::Thresholds t = detail::EffectiveThresholds(rec, tracestore::SearchWorkOf(slot));
    return {t.splice, t.refl, t.end};
}

// Builds the table even when the cached one still fits, unlike a_ZeroTloss.
int a_ZeroCurTable(const SearchRequest& req) {
    const detail::SlotRefs refs = detail::LookUpSlot(req.Slot);
    if (!refs.rec || !refs.work) return kBadSlot;
    if (!CountsUsable(*refs.rec)) return kBadTrace;
    Trace t;
    if (!t.Open(refs.rec, refs.data16, false)) return kBadTrace;
    detail::BuildZeroTable(t, *refs.work);
    return kOk;
}

int a_ReSearchExec(int slot, const SearchRequest& req) {
    if (req.Slot != slot) return kBadSlot;
    const detail::SlotRefs refs = detail::LookUpSlot(slot);
    if (!refs.rec || !refs.work) return kBadSlot;
    model::TraceRecord& rec = *refs.rec;
    if (!CountsUsable(rec)) return kBadTrace;
    Trace t;
    if (!t.Open(&rec, refs.data16, true)) return kBadTrace;
    // Padding has to go before the points are counted, or a short trace with a long padded tail
    // would pass the minimum.
    t.LeaveOutTrailingPadding();
    if (t.Count() < detail::kMinSearchPoints) return kBadTrace;
    const detail::Thresholds thr = detail::EffectiveThresholds(rec, refs.work);
    if (rec.FixedEvents == 1) {
        MeasureFixed(t);
    } else {
        WriteSearchResult(t, detail::SearchEvents(t, thr));
    }
    tracestore::SearchWork& w = *refs.work;
    // The thresholds actually used are stored, defaults included, so they serve as the slot's
    // settings when the record sets none.
    w.SpliceThreshold = thr.splice;
    w.ReflThreshold = thr.refl;
    w.EndThreshold = thr.end;
    w.Valid = true;
    // The zero table was built from the old event table; the next loss
    // asked of it builds it again.
    w.ZeroTableKey = 0;
    return kOk;
}

// Reads the loss from the cached table, built first if it does not fit, and interpolates between
// the two points around position. kNoValue stands for every failure, as there is no separate
// result code.
std::int32_t a_ZeroTloss(int slot, std::int32_t zeroOffset, std::int32_t position) {
    const detail::SlotRefs refs = detail::LookUpSlot(slot);
    if (!refs.rec || !refs.work || !CountsUsable(*refs.rec)) return kNoValue;
    Trace t;
    if (!t.Open(refs.rec, refs.data16, false)) return kNoValue;
    tracestore::SearchWork& w = *refs.work;
    if (!t.PosInside(position)) return kNoValue;
    // The table holds the loss from the zero offset it was built for; for
    // another zero offset the loss is worked out from the event table.
    const bool tableFits = w.ZeroTable.size() == static_cast<std::size_t>(t.Count()) &&
                           w.ZeroTableOffset == zeroOffset && w.ZeroTableKey == detail::ZeroTableKey(t);
    if (!tableFits) {
        // Only the record's own zero offset is cached. A loss from another offset leaves the table
        // untouched, so such questions do not force it to be built again.
        if (zeroOffset != refs.rec->ZeroOffset) {
            const double v = detail::LossFromZero(t, zeroOffset, position);
            return std::isnan(v) ? kNoValue : model::RoundToInt32(v);
        }
        detail::BuildZeroTable(t, w);
    }
    // The clamp keeps the index within the table even if the position's index falls slightly
    // beyond an end.
    const double x = std::clamp(t.IndexOf(position), 0.0, static_cast<double>(t.Count() - 1));
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    const std::int32_t a = w.ZeroTable[static_cast<std::size_t>(i)];
    // On a point, or where the left value is unknown, the right one is not needed. Both must be
    // known to interpolate, since kNoValue is a very large number that would pass for a loss.
    if (f < 1e-9 || a == kNoValue) return a;
    const std::int32_t b = w.ZeroTable[static_cast<std::size_t>(std::min(i + 1, t.Count() - 1))];
    if (b == kNoValue) return kNoValue;
    // With a = 200, b = 260 and a position a quarter of the way between the points, the result is
    // 215.
    return model::RoundToInt32(a + (b - a) * f);
}

}  // namespace analysis
