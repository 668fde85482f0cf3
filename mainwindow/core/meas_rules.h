// Rules of the measurement engine and its commands that need no window:
// the loss per distance of the marker results, the marker step order, the
// event code of an event-type choice, the both-ends recompute, the
// pointer's snap to the view's grid.
#pragma once

#include <QString>
#include <cstdint>

#include "model/trace_record.h"
#include "model/units.h"

namespace model {
class Workspace;
}

namespace mainwindow {

// The loss per distance q (dB per base unit) is shown only inside
// -999.999..999.999, and beyond -99.994..99.994 only in the extended IOR
// modes 0..3.
bool LossPerDistShown(double q, std::int16_t iorMode);
// q with LossPerDistFormat, or NoValueText where it is not shown or not a
// number (a zero distance).
QString LossPerDistText(const model::UnitFormatState& units, double q);

// The stored per-distance word: loss (0.001 dB) / distance (base unit),
// nearest integer; 2147483647 when the loss is missing or the distance is 0
// (or the quotient does not fit).
std::int32_t PerDistWord(std::int32_t loss, double distance);

// The distance between the two loss markers snapped to the record's point
// grid, in positions: (floor((M0 - start) / step) - floor((M1 - start) / step)) x step.
// 0 when the record has no point step.
std::int64_t SnappedLossSpan(const model::TraceRecord& r);

// The marker that Next and Prior select in the six-marker mode; the walk
// X1, X2, "*", V, X3, X4 wraps around. An index outside 0..5 stays.
std::int16_t NextMarker(std::int16_t k);
std::int16_t PriorMarker(std::int16_t k);

// The analysis library's event code for an event-type choice.
std::int16_t EventCodeOfType(std::int16_t selEventType);

// The slot the working copy belongs to on a both-ends tab: A for tabs 0 and
// 2, B for 1 and 3, the combined slot 201 for the tab "Both" (4).
int BothTabSlot(std::int16_t tab, std::int16_t waveNoA, std::int16_t waveNoB);

// Recombines the both-ends pair (traces A and B) into slot 201; the result
// of the event analysis of the combined trace.
int RecombineBothEnds(model::Workspace& ws);

// Position p snapped to a grid of step s: Int((p + s / 2) / s) * s,
// rounded; p rounded where s is not positive.
std::int32_t SnapPosition(double p, double s);

}  // namespace mainwindow
