// The analysis library: the automatic event search and the routines built on
// it (search settings, zero-offset table, loss from the zero offset, auto
// zoom, automatic markers, event edits). Every routine addresses a trace by
// the slot number it is registered under with the data library and works in
// place on that slot's record and point rows.
//
// Every routine checks its arguments first and returns a non-zero result,
// changing nothing, when the slot is not registered, the record cannot be
// used or an event number is out of range.
#pragma once

#include <cstddef>
#include <cstdint>

namespace model {
struct TraceRecord;
}  // namespace model

namespace analysis {

#pragma pack(push, 1)

// Request record: two 16-bit words, 1 and the slot number.
struct SearchRequest {
    std::int16_t One;
    std::int16_t Slot;
};

// First argument of a_Edit: the request followed by 14 zero bytes.
struct EditTargetRec {
    std::int16_t One;
    std::int16_t Slot;
    std::uint8_t Reserved4[14];
};

// Second argument of a_Edit: the event to edit and the markers of the edit.
struct EditEventRec {
    std::int16_t Slot;
    std::int16_t EventNo;    // 1-based
    std::int16_t EventCode;  // 0 non-reflective, 1 reflective (and ghost), 4 fibre end, 5 group
    std::int16_t Reserved6;
    std::int32_t Markers[6];  // "*", X1, X2, X3, X4, V
};

// In/out record of a_AutoMarker: a 16-bit 1, two bytes, the six markers.
struct AutoMarkerRec {
    std::int16_t One;
    std::uint8_t Reserved2[2];
    std::int32_t Markers[6];  // "*", X1, X2, X3, X4, V
};

#pragma pack(pop)

static_assert(sizeof(SearchRequest) == 4);
static_assert(sizeof(EditTargetRec) == 18);
static_assert(sizeof(EditEventRec) == 32);
static_assert(offsetof(EditEventRec, Markers) == 8);
static_assert(sizeof(AutoMarkerRec) == 28);
static_assert(offsetof(AutoMarkerRec, Markers) == 4);

// Event kinds written to EventEntry.EventType.
enum EventKind : std::int16_t {
    kNonReflective = 0,
    kReflective = 1,
    kSaturated = 2,  // reflective with a clipped peak: the return loss is a bound
    kGainer = 3,
    kFiberEnd = 4,
    kGroup = 5,  // events closer than the resolution, measured together
};

// Edit operations (TraceRecord.EditOp).
enum EditOperation : int { kEditAdd = 0, kEditDelete = 1, kEditMove = 2, kEditChangeKind = 3 };

// Result codes; 0 is success.
inline constexpr int kOk = 0;
inline constexpr int kBadSlot = -1;   // not registered, or the request names another slot
inline constexpr int kBadEvent = -2;  // event number, code or operation out of range
inline constexpr int kBadTrace = -3;  // no usable points or counts in the record
inline constexpr int kTableFull = -4;

// Takes the search settings stored with a trace just read into the slot
// into the slot's search work area, and forgets what was derived from the
// previous trace.
int a_SearchRecallIni(const SearchRequest& req);

// The thresholds the event search uses for a trace, in 0.001 dB: the
// record's where it sets one (above 0), else the setting stored in the
// slot's search work area, else the search's default (0.2 dB splice, 55 dB
// return loss, 3 dB fibre end). The slot need not be registered.
struct SearchThresholds {
    std::int32_t Splice = 0;
    std::int32_t Refl = 0;
    std::int32_t End = 0;
};
SearchThresholds ThresholdsInEffect(const model::TraceRecord& rec, int slot);

// Rebuilds the slot's zero-offset table from its event table.
int a_ZeroCurTable(const SearchRequest& req);

// Runs the event search with the record's thresholds and rewrites the event
// table and totals. With FixedEvents = 1 the given events keep their
// positions and kinds and are only measured.
int a_ReSearchExec(int slot, const SearchRequest& req);

// Sets ViewStart, HScale, VScale and VOffset so that event eventNo (1-based)
// and its markers fill the view, and the two auto-zoom result rows.
int a_AutoZoom(int eventNo, int slot);

// Places the six markers around the "*" marker of the record, in the order
// X1 < X2 < "*" < V < X3 < X4 on the trace.
int a_AutoMarker(AutoMarkerRec& rec, int slot);

// Edits the slot's event table: add (at the "*" marker, measured there),
// delete, move (to the "*" marker) or change the kind of an event.
int a_Edit(const EditTargetRec& target, const EditEventRec& event, int op);

// Loss in 0.001 dB from zeroOffset to position along the slot's trace;
// 2147483647 where it cannot be known.
std::int32_t a_ZeroTloss(int slot, std::int32_t zeroOffset, std::int32_t position);

// Position where the backscatter begins after the front panel's fall or
// reflection at the start of a trace (the point after it; the first point
// where the trace starts on backscatter), as the event search keeps its
// ranges off it. 2147483647 without usable points.
std::int32_t BackscatterStart(const model::TraceRecord& rec, const std::uint16_t* levels);

// Position where the backscatter begins again behind an event at
// `position`: the point after the transition that begins there (its
// reflection's fall or its dead zone included). 2147483647 without usable
// points.
std::int32_t BackscatterAfter(const model::TraceRecord& rec, const std::uint16_t* levels, std::int32_t position);

// The marker set ("*", X1, X2, X3, X4, V) a measurement of event eventNo
// (1-based) at its position places, as the search with FixedEvents = 1
// measures the table's events, each between its neighbours: the set Auto
// Zoom shows for it after such a search. "*" is the event's position; X1 is
// 2147483647 where no fibre before the event holds a range (an event within
// the front panel's fall, or right behind another). False, leaving markers
// alone, where the event or the trace cannot be measured.
bool MeasuredMarkerSet(const model::TraceRecord& rec, const std::uint16_t* levels, int eventNo,
                       std::int32_t markers[6]);

}  // namespace analysis
