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
#include <cstdint>

#include "view/core/event_order.h"
#include "view/core/view_scale.h"

namespace model {
class Workspace;
struct TraceRecord;
}  // namespace model

namespace view {

struct MarkerState {
    // While the flag is 1, MarkerOffset holds each marker's distance from
    // "*" (left-to-right order) taken when a whole-set move began.
    std::int16_t MarkerOffsetFlag = 0;
    std::array<std::int32_t, 6> MarkerOffset{};
    // Position of the current cursor.
    std::int32_t CursorPos = 0;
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
// outward one SnapDist apart.
void NormalizeMarker(model::Workspace& ws, const ScaleStateBlock& s);

// The marker set stored with the current event; nothing when there is no
// current event. Not normalised.
void SetMarkerFromEvent(model::Workspace& ws, MarkerState& ms);
// The fixed pattern around the current event (which must exist), kept
// within the fibre as below.
void SetMarkerAroundEvent(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);
// The same pattern around the middle of the view (right of the zero offset
// in the Editing Events state).
void SetDefaultMarker(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);

// How the pattern is kept within the fibre: where the divisions of a coarse view put V, X3 or X4
// past the fibre end, the markers right of "*" are drawn in, in the
// pattern's proportions, so that X4 lies on the last grid point up to the
// fibre end. Nothing changes there without a fibre end, with "*" at or past
// it, or where three markers do not fit between them. Likewise, where X1
// lies before the backscatter begins behind the front panel's fall or
// reflection at the start of the trace, X1 and X2 are drawn forward, X1
// onto the first grid point from there, unless "*" lies within the fall or
// two markers do not fit before it. The loss mode is left alone.
void KeepMarkersInFiber(model::Workspace& ws, const ScaleStateBlock& s);

// Moves the selected marker, or the whole set when "*" is selected in the
// six-marker mode, to a position. True exactly when a marker changed.
// Where "*" lies within the fibre as KeepMarkersInFiber asks, a move that
// would take V, X3 or X4 past the fibre end, or X1 or X2 before the
// backscatter begins, leaves them on the grid points next to it instead.
bool MoveMarker(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms, double position);

void ResetMarkerOffset(MarkerState& ms);
// Entering the splice and return loss measurement.
void ResetMarkerSplice(model::Workspace& ws, const ScaleStateBlock& s, MarkerState& ms);
// Entering the loss and total return loss measurement: the selection is
// brought back to marker 0 or 1.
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
