// The event search: finding events on a trace, measuring them with the
// four-point least-squares method, deciding the fibre end, and the values
// derived from an event table (sections, cumulative loss, totals).
#pragma once

#include <cstdint>
#include <vector>

#include "libs/analysis/search_event.h"
#include "libs/analysis/trace_access.h"

namespace analysis::detail {

// The record's thresholds; a value of 0 or less falls back to the slot's
// stored setting and then to the usual default.
Thresholds EffectiveThresholds(const model::TraceRecord& rec, const tracestore::SearchWork* work);

// Finds and measures the events of a trace. The result is in position
// order; its last event has kind 4 when a fibre end was found.
std::vector<Event> SearchEvents(Trace& t, const Thresholds& thr, SearchFeatures* features = nullptr);

// The fewest points a least-squares range next to an event holds.
inline constexpr int kMinRangePoints = 4;

// Where the two least-squares ranges of an event may lie: on the clean
// backscatter between the previous feature's last point (its dead zone
// included; -1 when there is none) and the event's first point, and
// between the event's last point and the next feature's first point (or
// the noise floor; n when there is neither). The front panel's fall or
// reflection at the start of the trace (frontEnd its last point, -1 when
// there is none) counts as a feature before every later event, so no range
// reaches back across it; an event inside it has no room before it. One
// point of guard is kept next to each neighbour where the room allows. An
// empty side has last < first.
struct RangeRoom {
    int leftFirst, leftLast;
    int rightFirst, rightLast;
};
RangeRoom CleanRoom(int prevEnd, int start, int end, int nextStart, int n, int frontEnd);

// The stretches of the trace where its slope leaves the backscatter's, in
// point order; found once for the trace's points (the search keeps those
// of its fine scale where they are the same).
const std::vector<Span>& DetectRegions(Trace& t);

// Last point of the front panel's fall or reflection at the start of the
// trace: the detected stretch that begins at its first or second point,
// or the fall from a flat top the trace starts on; -1 when the trace
// starts on backscatter. Detected once per opened trace.
int FrontPanelEnd(Trace& t);

// Extent of the transition that begins at or near point idx: the end of the
// detected region that covers it, or idx plus the transition width.
int TransitionEnd(Trace& t, const std::vector<Span>& regions, int idx);

// Measures one event between its neighbours' regions (prevEnd, nextStart are
// the neighbours' last and first points, -1 and n when there are none) on
// the ranges CleanRoom gives. With fewer than kMinRangePoints clean points
// before it (a launch connector right behind the front panel) there is no
// level to measure against: no left range, and no loss. floorNext: the
// right range ends where the noise floor begins. nearBends: between two
// events of the table, a range over a trace whose slope drifts is cut to
// its part next to the event (see NearPart).
void MeasureEvent(Trace& t, Event& e, int prevEnd, int nextStart, bool floorNext = false, bool nearBends = false);

// Measures events that begin at the given points (in ascending order), each
// between its neighbours' transitions, as the search measures its own; the
// kinds are left to the caller.
std::vector<Event> MeasureAtPoints(Trace& t, const std::vector<int>& starts);

// Measures an event on the least-squares ranges given by six markers
// (indexes of "*", X1, X2, X3, X4, V); false when they are unusable.
bool MeasureWithMarkers(Trace& t, Event& e, const int idx[6]);

// The backscatter coefficient of a 1 ns pulse in dB: the record's; else the
// one its event table's reflectances imply against the heights the trace
// shows at its events; else the usual one of its wavelength. Read once,
// from the table the trace opened with.
double BackscatterDb(Trace& t);

// Return loss in 0.001 dB of a reflection of the given height (0.001 dB);
// kNoValue when the height is not positive.
std::int32_t ReturnLossOfHeight(Trace& t, double height);

// Fills one table entry's measured fields and marker set from an event.
void FillEntry(Trace& t, const Event& e, model::EventEntry& out);

// The values derived from the event table: each section's loss and length
// from the data between the events' ranges, every cumulative loss, and the
// totals. Entries 0..EventCount-1 must be in position order.
void ComputeSections(Trace& t, int from, int to);
// Sections from..to without a measured loss (too short to fit) take the
// attenuation of the nearest measured section.
void ShareUnmeasuredSections(model::TraceRecord& rec, int from, int to);
void ChainCumLoss(model::TraceRecord& rec);
void ComputeTotals(Trace& t);

// Where the events counted from a zero offset begin; events before it are
// left out. An event at the zero offset is the connection that starts the
// fibre and counts, as instruments count it; "at" takes in half a pulse
// before it, so that where an event is placed within its own resolution
// does not decide. The total loss and the loss from the zero offset both
// follow this.
double ZeroOffsetEventsFrom(const Trace& t, double zero);

// Section loss (0.001 dB) before event i, measured on the data; kNoValue
// when it cannot be measured.
std::int32_t MeasureSectionLoss(Trace& t, int i);

}  // namespace analysis::detail
