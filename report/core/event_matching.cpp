/*
 * Pairs the events of a base trace with those of another trace by distance from the fibre start,
 * using each event of the other trace at most once. FiberEventRange narrows a trace to the events
 * between its start and its fibre end, BuildSpliceColumns hands two such ranges to MatchEvents,
 * and the result is re-indexed by column. MatchEvents takes the base events in index order, so an
 * earlier one claims a candidate before a later one can.
 */
#include "report/core/event_matching.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace report {

namespace {

// Events a record's table holds, whatever its count says.
int EventsHeld(const model::TraceRecord& rec) { return std::clamp<int>(rec.EventCount, 0, model::kMaxEvents); }

// Distances are position units from the trace's own zero offset. Mirrored example: with a base
// length of 10000, an event 4000 from the other trace's start lies at 6000 on the base.
double OtherDistance(const model::TraceRecord& other, int i, bool sameDirection, double baseLength) {
    const double o = static_cast<double>(other.Events[i].Position[0]) - static_cast<double>(other.ZeroOffset);
    return sameDirection ? o : baseLength - o;
}

}  // namespace

std::vector<std::int16_t> FindMatchCandidates(const model::TraceRecord& other, std::int16_t first, std::int16_t last,
                                              const std::vector<bool>& used, double d, bool sameDirection,
                                              double baseLength) {
    std::vector<std::int16_t> out;
    if (first < 0 || last < 0) return out;
    // For d = 5000 the window is 4800 to 5200, so it widens with distance. At d = 0 it shrinks to
    // the value 0, and a negative d puts low above high, so nothing is found.
    const double low = d - 0.04 * d;
    const double high = d + 0.04 * d;
    const int end = std::min<int>(last, EventsHeld(other) - 1);
    for (int i = first; i <= end; ++i) {
        if (used[static_cast<std::size_t>(i)]) continue;
        const double o = OtherDistance(other, i, sameDirection, baseLength);
        if (o >= low && o <= high) out.push_back(static_cast<std::int16_t>(i));
    }
    return out;
}

std::int16_t ChooseNearestCandidate(const model::TraceRecord& other, const std::vector<std::int16_t>& candidates,
                                    double d, bool sameDirection, double baseLength) {
    if (candidates.empty()) return kNoMatch;
    std::int16_t choice = candidates.front();
    double best = std::fabs(d - OtherDistance(other, choice, sameDirection, baseLength));
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        const double o = OtherDistance(other, candidates[k], sameDirection, baseLength);
        const double diff = std::fabs(d - o);
        // On an equal difference a later candidate wins only when it is not beyond d. With d =
        // 1000 and candidates at 1020 then 980, both differ by 20 and 980 replaces 1020; in the
        // other order 980 stays.
        if (diff < best || (diff == best && o <= d)) {
            choice = candidates[k];
            best = diff;
        }
    }
    return choice;
}

void MatchEvents(const model::TraceRecord& base, std::int16_t first, std::int16_t last, const model::TraceRecord& other,
                 std::int16_t otherFirst, std::int16_t otherLast, std::span<std::int16_t> matches,
                 const std::int16_t& direction) {
    if (first < 0 || last < 0) return;
    std::vector<bool> used(model::kMaxEvents, false);
    const bool same = direction == -1;
    const double baseLength = static_cast<double>(base.FiberEndPos) - static_cast<double>(base.ZeroOffset);
    const int end = std::min({static_cast<int>(last), EventsHeld(base) - 1, static_cast<int>(matches.size()) - 1});
    // The other trace's events by distance, so that each base event finds
    // the events of its window without a scan of them all; the candidates
    // are the ones FindMatchCandidates gives, in the same index order.
    std::vector<std::pair<double, std::int16_t>> sorted;
    if (otherFirst >= 0 && otherLast >= 0) {
        const int otherEnd = std::min<int>(otherLast, EventsHeld(other) - 1);
        for (int i = otherFirst; i <= otherEnd; ++i)
            sorted.emplace_back(OtherDistance(other, i, same, baseLength), static_cast<std::int16_t>(i));
        std::sort(sorted.begin(), sorted.end());
    }
    std::vector<std::int16_t> candidates;
    for (int e = first; e <= end; ++e) {
        const double d = static_cast<double>(base.Events[e].Position[0]) - static_cast<double>(base.ZeroOffset);
        const double low = d - 0.04 * d;
        const double high = d + 0.04 * d;
        candidates.clear();
        auto it = std::lower_bound(sorted.begin(), sorted.end(), low,
                                   [](const std::pair<double, std::int16_t>& x, double v) { return x.first < v; });
        for (; it != sorted.end() && it->first <= high; ++it)
            if (!used[static_cast<std::size_t>(it->second)]) candidates.push_back(it->second);
        std::sort(candidates.begin(), candidates.end());
        const std::int16_t choice = ChooseNearestCandidate(other, candidates, d, same, baseLength);
        // Written also when nothing was found, so a visited entry holds kNoMatch instead of its
        // earlier content.
        matches[static_cast<std::size_t>(e)] = choice;
        if (choice != kNoMatch) used[static_cast<std::size_t>(choice)] = true;
    }
}

std::int16_t GetFiberEndEventNo(const model::EventEntry* events, const std::int16_t& count) {
    const int n = std::clamp<int>(count, 0, model::kMaxEvents);
    for (int i = 0; i < n; ++i)
        if (events[i].EventType == 4) return static_cast<std::int16_t>(i);
    // Without a fibre end, n stands for an end just past the events, so that FiberEventRange's "-
    // 1" lands on the last event held.
    return static_cast<std::int16_t>(n);
}

std::int16_t GetFirstEventAfterStart(const model::TraceRecord& rec) {
    const int n = EventsHeld(rec);
    for (int i = 0; i < n; ++i)
        if (rec.Events[i].Position[0] > rec.ZeroOffset) return static_cast<std::int16_t>(i);
    return -1;
}

EventRange FiberEventRange(const model::TraceRecord& rec) {
    EventRange r;
    r.First = GetFirstEventAfterStart(rec);
    const std::int16_t count = rec.EventCount;
    // With the fibre end at index 5 the last matched event is 4; with none among 6 events it is 5.
    r.Last = static_cast<std::int16_t>(GetFiberEndEventNo(rec.Events, count) - 1);
    if (r.First < 0) r.Last = -2;
    return r;
}

SpliceColumns BuildSpliceColumns(const model::TraceRecord& ref, const model::TraceRecord& fiber,
                                 std::int16_t direction) {
    SpliceColumns cols;
    cols.Range = FiberEventRange(ref);
    // A reference without events in range gives no columns and an empty Match. A fibre trace
    // without any still gets every column, each holding kNoMatch, because MatchEvents then has
    // nothing to search.
    if (cols.Count() == 0) return cols;
    const EventRange f = FiberEventRange(fiber);
    std::vector<std::int16_t> matches(model::kMaxEvents, kNoMatch);
    MatchEvents(ref, cols.Range.First, cols.Range.Last, fiber, f.First, f.Last, matches, direction);
    // matches is indexed by event, Match by column: with Range.First = 2, column 0 takes
    // matches[2].
    for (int c = 0; c < cols.Count(); ++c)
        cols.Match.push_back(matches[static_cast<std::size_t>(cols.Range.First + c)]);
    return cols;
}

}  // namespace report
