// The event search: finding events on a trace, measuring them with the
// four-point least-squares method, deciding the fibre end, and the values
// derived from an event table (sections, cumulative loss, totals).
#pragma once

#include <cstdint>
#include <vector>

#include "libs/analysis/trace_access.h"

namespace analysis::detail {

// Thresholds in 0.001 dB: splice loss, return loss (a reflection counts
// when its return loss is at or below it), fibre-end loss.
struct Thresholds {
    std::int32_t splice = 200;
    std::int32_t refl = 55000;
    std::int32_t end = 3000;
};

// The record's thresholds; a value of 0 or less falls back to the slot's
// stored setting and then to the usual default.
Thresholds EffectiveThresholds(const model::TraceRecord& rec, const tracestore::SearchWork* work);

// One event while it is searched or measured, in point indexes.
struct Event {
    int start = 0;    // the event point
    int end = 0;      // last point of its transition; the right range starts after it
    int rises = 0;    // separate rising edges inside it; two or more make a group
    int region = -1;  // the detected stretch it was split from, -1 when whole
    std::int16_t kind = 0;
    // False for a clear feature that stays below the thresholds: it is not
    // reported, but no least-squares range reaches across it.
    bool report = true;

    // Measurement.
    int la = 0, lb = -1, ra = 0, rb = -1;  // left and right least-squares ranges
    Line left, right;
    bool lossOk = false;
    double loss = 0, lossErr = 0;  // 0.001 dB
    int peak = -1;                 // point of the highest smoothed level
    bool peakOk = false;           // a reflection stands out of the backscatter
    double height = 0;             // peak above the backscatter before the event, 0.001 dB
    bool saturated = false;
    double sigma = 0;  // point noise next to the event, 0.001 dB
};

// What the search saw besides its events: every feature it kept, those
// below the thresholds included (each bounds its neighbours' ranges), and
// the first point of the noise floor (the point count when there is none).
struct SearchFeatures {
    std::vector<Event> all;
    int noiseStart = 0;
};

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
// point order.
struct Span {
    int first, last;
};
std::vector<Span> DetectRegions(Trace& t);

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
// right range ends where the noise floor begins.
void MeasureEvent(Trace& t, Event& e, int prevEnd, int nextStart, bool floorNext = false);

// Measures events that begin at the given points (in ascending order), each
// between its neighbours' transitions, as the search measures its own; the
// kinds are left to the caller.
std::vector<Event> MeasureAtPoints(Trace& t, const std::vector<int>& starts);

// Measures an event on the least-squares ranges given by six markers
// (indexes of "*", X1, X2, X3, X4, V); false when they are unusable.
bool MeasureWithMarkers(Trace& t, Event& e, const int idx[6]);

// Return loss in 0.001 dB of a reflection of the given height (0.001 dB);
// kNoValue when the height is not positive.
std::int32_t ReturnLossOfHeight(const model::TraceRecord& rec, double height);

// Fills one table entry's measured fields and marker set from an event.
void FillEntry(Trace& t, const Event& e, model::EventEntry& out);

// The values derived from the event table: each section's loss and length
// from the data between the events' ranges, every cumulative loss, and the
// totals. Entries 0..EventCount-1 must be in position order.
void ComputeSections(Trace& t, int from, int to);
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
