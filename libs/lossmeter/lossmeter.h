// The measurement library: splice loss, return loss and reflection height at
// a six-marker set, loss and total optical return loss between two markers.
// Both routines read the points of a record registered with the data library
// and write only the result block they are given.
#pragma once

#include <cstdint>

#include "model/trace_record.h"

namespace lossmeter {

// Loss techniques of the marker measurements.
inline constexpr int kLossLSA = 0;  // least-squares lines over the marker ranges
inline constexpr int kLoss2PA = 1;  // levels at the markers (any non-zero value)

// Results of the two routines.
inline constexpr int kOk = 0;              // measured; what cannot be measured is kNoValue
inline constexpr int kNotRegistered = -1;  // record not registered or no markers: nothing written
inline constexpr int kNoPoints = -2;       // the record has no usable points: every value is kNoValue

// Splice and return loss at six markers in index order "*", X1, X2, X3, X4, V
// (left to right on the trace: X1 < X2 < "*" < V < X3 < X4). Writes the
// splice loss at "*", the return loss and reflection height of the peak
// between "*" and V with the bound flag, and the losses X1-X2 and X3-X4.
int MeasSpliceReturn(int lossMethod, const std::int32_t markers[6], model::TraceRecord& rec,
                     model::SpliceResultBlock& result);

// Loss and total optical return loss between marker X1 (markers[1], left)
// and "*" (markers[0], right). Writes the distance, the loss, the TORL state
// and value; the per-distance word is left to the caller. `gridStep` is the
// spacing of the grid the markers stand on (the view's, model/marker_grid.h,
// on the record's data points): X1 closer to "*" than a grid step and after
// the last grid point before "*" stands where the grid has no room for it,
// and measures no loss. A caller without a grid leaves it at 0 and gets the
// loss at any spacing.
int MeasLossTORL(int lossMethod, const std::int32_t markers[6], model::TraceRecord& rec, model::LossResultBlock& result,
                 double gridStep = 0.0);

}  // namespace lossmeter
