// The record values the program indexes with, checked before a record that
// comes from a file is handed over.
#pragma once

#include "model/trace_record.h"

namespace tracefile::detail {

// Accepts a record only if its counts lie within the model's limits and its event and landmark
// numbers stay within those counts, which are checked first because the loops run up to them.
inline bool IndexFieldsValid(const model::TraceRecord& r) {
    if (r.EventCount < 0 || r.EventCount > model::kMaxEvents) return false;
    if (r.LandmarkCount < 0 || r.LandmarkCount > model::kMaxLandmarks) return false;
    if (r.PointCount < 0 || r.PointCount > model::kPointRowLength) return false;
    if (r.PointCount > 0 && r.PointStep <= 0) return false;
    // The count itself passes, so with three events 0 to 3 are accepted.
    if (r.CurEvent < 0 || r.CurEvent > r.EventCount) return false;
    if (r.CurMarker < 0 || r.CurMarker > 5) return false;
    if (r.Sampling.SegmentCount < 0 || r.Sampling.SegmentCount > model::kMaxSegments) return false;
    if (r.PulseWidthCount < 0 || r.PulseWidthCount > model::kMaxPulseWidths) return false;
    for (int i = 0; i < r.LandmarkCount; ++i)
        if (r.Landmarks[i].EventNo < 0 || r.Landmarks[i].EventNo > r.EventCount) return false;
    // With no landmarks, only 0 passes as LandmarkNo.
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].LandmarkNo < 0 || r.Events[i].LandmarkNo > r.LandmarkCount) return false;
    return true;
}

}  // namespace tracefile::detail
