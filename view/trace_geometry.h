// What the subsystems that only read the trace view may ask of it: its
// scales, its mapping onto the waveform picture, the event order shown and
// the markers placed.
#pragma once

#include <cstdint>

#include "view/core/event_order.h"
#include "view/core/markers.h"
#include "view/core/view_mapping.h"
#include "view/core/view_scale.h"

namespace view {

class TraceGeometry {
public:
    virtual ~TraceGeometry() = default;

    virtual const ViewScales& Scales() const = 0;
    const ScaleStateBlock& ScaleState() const { return Scales().ScaleState; }
    // The distance a position snaps to, and the level step.
    double SnapDistance() const { return ScaleState().SnapDist; }
    double LevelSnap() const { return ScaleState().LevelSnap; }
    // The waveform picture's pixels for the scale in effect.
    virtual ViewMapping Mapping() const = 0;

    virtual const EventOrderState& Events() const = 0;
    // How many events the event table shows, and how many rows the mixed table.
    int EventRange() const { return Events().EventDispRange[1]; }
    int MixRange() const { return Events().MixDispCount; }

    virtual const MarkerState& Markers() const = 0;
    std::int32_t CursorPosition() const { return Markers().CursorPos; }
};

}  // namespace view
