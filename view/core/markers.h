// The six markers of the marker measurement on the current trace (slot 200):
// placing them from an event, around an event or in the middle of the view,
// moving one marker or the whole set, snapping onto the display and data
// grids, keeping their left-to-right order inside the data, the
// measurement-range check, and the pixel of a trace position in the
// waveform picture that every overlay uses.
//
// Marker indexes: 0 "*", 1 X1, 2 X2, 3 X3, 4 X4, 5 V. On the trace they lie
// X1 < X2 < "*" < V < X3 < X4. In the loss mode (MarkerMode 2) only 0 and 1
// are used, marker 1 left of marker 0, and 2..5 hold 2147483647.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "view/core/event_order.h"
#include "view/core/view_scale.h"

namespace model {
class Workspace;
struct TraceRecord;
}  // namespace model

namespace view {

// What tells one trace from another for what is kept about it: its points
// and how they lie on the positions. Copies of a trace are alike; the same
// record over other levels (another fibre loaded into the working slot) is
// another trace. The levels are compared only where a row was written since
// they were last found alike (model::RowWrites) or on another row.
class TracePoints {
public:
    void Take(const model::TraceRecord& r, const std::uint16_t* levels);
    bool Matches(const model::TraceRecord& r, const std::uint16_t* levels) const;

private:
    std::int32_t pointCount_ = 0, startPos_ = 0, pointStep_ = 0, pulseWidth_ = 0;
    std::int16_t hasWaveData_ = 0;
    std::vector<std::uint8_t> sampling_;  // the used part of the table
    std::vector<std::uint16_t> levels_;
    // The row last found to hold levels_, and the count of row writes then.
    mutable const std::uint16_t* row_ = nullptr;
    mutable std::uint64_t rowWrites_ = 0;
};

inline constexpr std::int16_t kNoRoomBefore = 1;  // X1 and X2
inline constexpr std::int16_t kNoRoomAfter = 2;   // V, X3 and X4

// A pattern placed without room on a side (kNoRoomBefore, kNoRoomAfter): the
// trace it was placed on and the markers as it left them. The sides count
// while that trace's markers stay there.
struct NoRoomMark {
    TracePoints Trace;
    std::array<std::int32_t, 6> Markers{};
    std::int16_t Sides = 0;
};

// A six-marker pattern placed around an event (SetMarkerAroundEvent): the
// trace it was placed on, the markers as it left them, the event (1-based)
// and its position then. The loss mode entered while the markers stand so
// reads the event as the loss mode placed on it does.
struct EventPatternMark {
    TracePoints Trace;
    std::array<std::int32_t, 6> Markers{};
    std::int16_t Event = 0;
    std::int32_t EventPos = 0;
};

struct MarkerState {
    // While the flag is 1, MarkerOffset holds each marker's distance from
    // "*" (left-to-right order) taken when a whole-set move began.
    std::int16_t MarkerOffsetFlag = 0;
    std::array<std::int32_t, 6> MarkerOffset{};
    // Position of the current cursor.
    std::int32_t CursorPos = 0;
    // The patterns placed without room, each with its trace, the last
    // placed last: the mark stays with the trace across every switch of
    // tab, slot or fibre and every copy or restore of its record, and a
    // trace placed anew takes the mark of its new place.
    std::vector<NoRoomMark> NoRoom;
    // The patterns placed around events, one a trace, the last placed last.
    std::vector<EventPatternMark> EventPatterns;
    // The loss mode's markers placed on events (SetMarkerAroundEvent), one
    // a trace: the trace and the markers as placed.
    std::vector<NoRoomMark> LossOnEvents;
};

// The marks kept at most; the oldest goes first.
inline constexpr std::size_t kNoRoomMarks = 16;

// What the marker rules work out from the current trace alone, kept from
// one step of a move to the next: where the backscatter begins behind the
// front panel, and behind each event asked about. Its owner empties it
// whenever the trace is drawn anew; it also starts over by itself where the
// trace differs from the one it was worked out on (TracePoints).
class TraceFacts {
public:
    void Clear();
    // analysis::BackscatterStart and analysis::BackscatterAfter of the
    // current trace.
    std::int32_t BackscatterStart(const model::Workspace& ws);
    std::int32_t BackscatterAfter(const model::Workspace& ws, std::int32_t position);

private:
    // Starts over when the trace is not the one the answers were found on.
    void Follow(const model::Workspace& ws);

    bool valid_ = false;
    TracePoints key_;
    bool haveStart_ = false;
    std::int32_t start_ = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> after_;  // position, answer
};

// The markers of a record in left-to-right order: six (indexes 1, 2, 0, 5,
// 3, 4) or, in the loss mode, two (1, 0).
bool IsLossMarkerMode(const model::TraceRecord& r);
int MarkerListLength(const model::TraceRecord& r);
// The six marker positions as they are now, by marker index.
std::array<std::int32_t, 6> MarkerPositions(const model::TraceRecord& r);
// Marker index of entry j of the left-to-right list.
int MarkerAtListPos(const model::TraceRecord& r, int j);
// Place of marker k in the left-to-right list; -1 when the mode does not use it.
int ListPosOfMarker(const model::TraceRecord& r, int k);

// A position snapped onto the display grid (snapDist) and then onto whole
// data points (pointStep); both grids count from position 0.
std::int32_t SnapMarkerPosition(double position, double snapDist, std::int32_t pointStep);

// Clamps, snaps and orders the markers of the current trace; the selected
// marker keeps its snapped place away from the ends and pushes the others
// outward one SnapDist apart. The loss mode's X1 standing from the zero
// offset on stays there (as placing the markers puts it); where a user's
// move put it before, it stays before.
void NormalizeMarker(model::Workspace& ws, const ScaleStateBlock& s);

// The marker set stored with the current event; nothing when there is no
// current event. Not normalised.
void SetMarkerFromEvent(model::Workspace& ws, MarkerState& ms);
// The fixed pattern around the current event (which must exist), kept
// within the stretch around it as below. In the loss mode "*" stands at the
// event's start and X1 where a measurement of the table's events begins the
// fibre's range before it (as Auto Zoom shows the event after such a
// measurement), held behind the front panel and the event before.
void SetMarkerAroundEvent(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);
// The set stored with the current event (which must exist) where it stores
// one, its six markers in their order; otherwise (a file without marker
// sets leaves them on one place) the pattern around it as above, so that
// the set never measures on ranges a grid step long.
void SetMarkerOfEvent(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);
// The same pattern around the middle of the view (right of the zero offset
// in the Editing Events state).
void SetDefaultMarker(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);

// How the pattern is kept within the stretch around "*" that it measures:
// from where the fibre begins (the zero offset, or behind the front panel's
// fall or reflection at the start of the trace when that lies after it)
// and the end of the event before "*" (its X3), up to the start of the
// event after "*" (its X2) and the fibre end when "*" lies before it. Where
// the divisions of a coarse view put X4 past that stretch, V, X3 and X4 are
// drawn in, in the pattern's proportions, X4 onto the last grid point in
// it; where they put X1 before it, X1 and X2 are drawn forward, X1 onto the
// first grid point in it. A side without room for its markers a grid step
// apart stays as placed and is noted in ms.NoRoom with the trace, so that
// it measures nothing; X1 and X2 of such a side lying before the zero offset
// go onto the data points from there. The loss mode is left alone.
void KeepPatternInStretch(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms, TraceFacts* facts = nullptr);

// The sides of the current trace noted as having no room, while its markers
// stand where the pattern left them; 0 in the loss mode or once a marker
// has moved. In the multi-fibre mode the fibres share one set of markers
// and the mark with it, whichever fibre is current.
std::int16_t SidesWithoutRoom(const MarkerState& ms, const model::Workspace& ws);

// The splice and return loss measured at the six markers of `r` into its
// result block; what rests on a side without room (`sides`, as
// SidesWithoutRoom gives them) is no value: the splice loss, the return
// loss and the height, and that side's fibre loss.
void MeasureSpliceAtMarkers(std::int16_t sides, model::TraceRecord& r);

// Moves the selected marker, or the whole set when "*" is selected in the
// six-marker mode, to a position. True exactly when a marker changed.
// A marker that the move would take past the fibre end (V, X3 or X4, while
// "*" lies three grid steps or more before it) or before the fibre begins
// (X1 or X2, while "*" lies two or more after it) is left on the grid
// points next to it instead; markers the move does not reach stay where
// they are. The whole set of an event being added or moved (the Editing
// Events state) is kept within the stretch around "*" as
// KeepPatternInStretch keeps a placed pattern.
// `facts`, where given, keeps what is found on the trace for the next step.
bool MoveMarker(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms, double position,
                TraceFacts* facts = nullptr);

void ResetMarkerOffset(MarkerState& ms);
// Entering the splice and return loss measurement; a pattern without room
// (SidesWithoutRoom) stays as placed.
void ResetMarkerSplice(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);
// The loss and total return loss at the markers of r, on the view's grid:
// no loss with X1 closer to "*" than a grid step and than the grid point
// before "*" (X1 on a data point where the grid had no room after the zero
// offset).
// X1 placed on an event's range (`placedOnEvent`, LossPlacedOnEvent) reads
// the loss wherever it stands before "*".
void MeasureLossAtMarkers(const ScaleStateBlock& s, model::TraceRecord& r, bool placedOnEvent = false);
// Whether the loss mode's markers of the current trace stand as they were
// placed on an event (SetMarkerAroundEvent, ResetMarkerLoss).
bool LossPlacedOnEvent(const MarkerState& ms, const model::Workspace& ws);
// Entering the splice and return loss measurement again, or from the loss
// and total return loss one: the fixed pattern around "*", as entering it
// places it around the event; a pattern without room stays as placed.
void PlacePatternAgain(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);
// Entering the loss and total return loss measurement: the selection is
// brought back to marker 0 or 1, and X1 and X2 stand from the zero offset
// on. Markers still standing as the pattern around the current event left
// them take the loss mode's place on that event (SetMarkerAroundEvent).
void ResetMarkerLoss(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);

// MarkerOutFlag(0) of the event order state: 1 when a used marker lies
// outside [SmpStart, SmpEnd] of the current trace.
void CheckMarkerRange(const model::Workspace& ws, EventOrderState& ev);

// Sizes in pixels that place a position in the waveform picture.
struct WaveGeometry {
    int WaveWidth = kDisplayPointsAcross;  // the waveform picture
    int WaveHeight = kDisplayPointsDown;
    int HBarWidth = kDisplayPointsAcross;  // the horizontal position bar
};

enum WavePointResult : std::int16_t { WavePointInside = 0, WavePointLeft = 1, WavePointRight = 2 };

// Pixel of a position of the current trace: inside the drawn window x, y in
// the waveform picture (y on the trace, clipped to the picture); left or
// right of it x is the place on the position bar and y is left unchanged.
std::int16_t PosToWavePoint(const model::Workspace& ws, const ScaleStateBlock& s, const WaveGeometry& g,
                            std::int32_t position, std::int32_t& x, std::int32_t& y);

// The same for a position on the trace of display slot `slot`, drawn in the
// current trace's view with the current trace's vertical offset. Left or
// right of the view x and y are left unchanged; a slot without points gives
// the bottom edge.
std::int16_t PosToWavePointOf(const model::Workspace& ws, const ScaleStateBlock& s, const WaveGeometry& g,
                              std::int32_t position, std::int32_t& x, std::int32_t& y, int slot);

}  // namespace view
