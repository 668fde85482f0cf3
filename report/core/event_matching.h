// Pairing the events of two traces by their distance from the fibre start,
// and the fibre's first and last events.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/trace_record.h"

namespace report {

// A base event without a matching event of the other trace.
inline constexpr std::int16_t kNoMatch = 9999;

// The other-trace events first..last that are unused and lie within 4 % of
// distance d (both bounds inclusive), in index order. sameDirection: the
// other trace's distance from its own start; else mirrored against the base
// fibre's length. Indexes outside the other trace's events are never read.
std::vector<std::int16_t> FindMatchCandidates(const model::TraceRecord& other, std::int16_t first, std::int16_t last,
                                              const std::vector<bool>& used, double d, bool sameDirection,
                                              double baseLength);
// The candidate nearest to d; between two equally near ones the one not
// beyond d.
std::int16_t ChooseNearestCandidate(const model::TraceRecord& other, const std::vector<std::int16_t>& candidates,
                                    double d, bool sameDirection, double baseLength);

// For base events first..last: the index of the nearest free event of the
// other trace within 4 % of the base event's distance from the fibre start,
// or kNoMatch. direction -1: the other trace runs the same way; any other
// value: the opposite way. A range reaching outside either event table, or
// outside the match list, is cut to it; a negative bound leaves the list
// unchanged.
void MatchEvents(const model::TraceRecord& base, std::int16_t first, std::int16_t last, const model::TraceRecord& other,
                 std::int16_t otherFirst, std::int16_t otherLast, std::span<std::int16_t> matches,
                 const std::int16_t& direction);

// Index of the first fibre-end event (type 4) of the first count events;
// count (at most 99) when there is none.
std::int16_t GetFiberEndEventNo(const model::EventEntry* events, const std::int16_t& count);
// Index of the first event beyond the zero offset; -1 when there is none.
std::int16_t GetFirstEventAfterStart(const model::TraceRecord& rec);

// The events a trace's events are matched over: from the first beyond the
// fibre start to the one before the first fibre end. Empty (First -1) when
// there is none.
struct EventRange {
    std::int16_t First = -1;
    std::int16_t Last = -2;
    int Count() const { return First < 0 || Last < First ? 0 : Last - First + 1; }
};
EventRange FiberEventRange(const model::TraceRecord& rec);

// The splice columns of a reference trace R against a trace F: column c is
// R's event Range.First + c; Match[c] is F's matching event or kNoMatch.
struct SpliceColumns {
    EventRange Range;
    std::vector<std::int16_t> Match;
    int Count() const { return Range.Count(); }
};
SpliceColumns BuildSpliceColumns(const model::TraceRecord& ref, const model::TraceRecord& fiber,
                                 std::int16_t direction);

}  // namespace report
