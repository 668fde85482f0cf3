/*
 * Holds the arithmetic and lookup rules behind the marker results, marker stepping and both-ends
 * traces. The functions keep no state of their own; only the both-ends recompute changes anything,
 * and it does so in the workspace passed in. Missing or unusable input gives the no-value word,
 * the no-value text or a zero span.
 */
#include "mainwindow/core/meas_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/rounding.h"
#include "model/workspace.h"
#include "libs/analysis/combine.h"

namespace mainwindow {

bool LossPerDistShown(double q, std::int16_t iorMode) {
    if (!std::isfinite(q)) return false;
    const bool narrow = q >= -99.994 && q <= 99.994;
    const bool extended = iorMode >= 0 && iorMode <= 3;
    // A q of 150 shows in IOR modes 0 to 3 and is masked in the others; 1000 is masked in each.
    return (narrow || extended) && q >= -999.999 && q <= 999.999;
}

QString LossPerDistText(const model::UnitFormatState& units, double q) {
    if (!LossPerDistShown(q, units.IorMode)) return units.NoValueText;
    return model::FormatValue(q, units.LossPerDistFormat);
}

std::int32_t PerDistWord(std::int32_t loss, double distance) {
    if (loss == model::kNoValue || distance == 0.0 || !std::isfinite(distance)) return model::kNoValue;
    const double w = static_cast<double>(loss) / distance;
    // Keeps the rounding within 32 bits. A loss of 350 over a distance of 2.0 gives 175.
    if (!std::isfinite(w) || std::fabs(w) >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return model::kNoValue;
    return model::RoundToInt32(w);
}

std::int64_t SnappedLossSpan(const model::TraceRecord& r) {
    if (r.PointStep <= 0) return 0;
    const auto index = [&r](std::int32_t m) {
        return static_cast<std::int64_t>(
            std::floor((static_cast<double>(m) - r.StartPos) / static_cast<double>(r.PointStep)));
    };
    // Each marker is floored to its own point before subtracting: start 0, step 10, markers 125
    // and 39 give (12 - 3) x 10 = 90, not 86. The sign follows the marker order.
    return (index(r.Markers[0]) - index(r.Markers[1])) * r.PointStep;
}

namespace {
// Indexed by marker 0..5 ("*", X1, X2, X3, X4, V).
constexpr std::int16_t kNextMarker[6] = {5, 2, 0, 4, 1, 3};
// The inverse of kNextMarker: next takes 1 to 2, prior takes 2 back to 1. Change both together.
constexpr std::int16_t kPriorMarker[6] = {2, 4, 1, 5, 3, 0};
}  // namespace

std::int16_t NextMarker(std::int16_t k) { return k >= 0 && k < 6 ? kNextMarker[k] : k; }
std::int16_t PriorMarker(std::int16_t k) { return k >= 0 && k < 6 ? kPriorMarker[k] : k; }

std::int16_t EventCodeOfType(std::int16_t selEventType) {
    switch (selEventType) {
    case 0: return 1;   // Reflect
    case 2: return 4;   // Fiber End
    case 3: return 5;   // Group Event
    case 4: return 1;   // Ghost: reflective, marked as ghost afterwards
    default: return 0;  // Non Reflect and anything else
    }
}

int BothTabSlot(std::int16_t tab, std::int16_t waveNoA, std::int16_t waveNoB) {
    switch (tab) {
    case 0:
    case 2: return waveNoA;
    case 1:
    case 3: return waveNoB;
    default: return 201;
    }
}

int RecombineBothEnds(model::Workspace& ws) {
    const model::SelStateBlock& sel = ws.SelState;
    analysis::a_WaveBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
    // Set after the combine fills the slot and before the event analysis runs on it.
    ws.BothWaveRec().FiberEndPos = ws.BothWaveRec().EndPos;
    return analysis::a_AutoBothExe(sel.WaveNoA, sel.WaveNoB, model::kSlotBoth);
}

std::int32_t SnapPosition(double p, double s) {
    // Written as a negation so that a NaN step also lands here.
    if (!(s > 0.0)) return model::RoundToInt32(p);
    // With step 10, 14 snaps to 10 and 15 to 20; a half goes up, so -15 gives -10.
    return model::RoundToInt32(std::floor((p + s / 2.0) / s) * s);
}

}  // namespace mainwindow
