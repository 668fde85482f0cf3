#include "mainwindow/core/meas_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/rounding.h"

namespace mainwindow {

bool LossPerDistShown(double q, std::int16_t iorMode) {
    if (!std::isfinite(q)) return false;
    const bool narrow = q >= -99.994 && q <= 99.994;
    const bool extended = iorMode >= 0 && iorMode <= 3;
    return (narrow || extended) && q >= -999.999 && q <= 999.999;
}

QString LossPerDistText(const model::UnitFormatState& units, double q) {
    if (!LossPerDistShown(q, units.IorMode)) return units.NoValueText;
    return model::FormatValue(q, units.LossPerDistFormat);
}

std::int32_t PerDistWord(std::int32_t loss, double distance) {
    if (loss == model::kNoValue || distance == 0.0 || !std::isfinite(distance)) return model::kNoValue;
    const double w = static_cast<double>(loss) / distance;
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
    return (index(r.Markers[0]) - index(r.Markers[1])) * r.PointStep;
}

namespace {
// Indexed by marker 0..5 ("*", X1, X2, X3, X4, V).
constexpr std::int16_t kNextMarker[6] = {5, 2, 0, 4, 1, 3};
constexpr std::int16_t kPriorMarker[6] = {2, 4, 1, 5, 3, 0};
}  // namespace

std::int16_t NextMarker(std::int16_t k) { return k >= 0 && k < 6 ? kNextMarker[k] : k; }
std::int16_t PriorMarker(std::int16_t k) { return k >= 0 && k < 6 ? kPriorMarker[k] : k; }

std::int16_t EventCodeOfType(std::int16_t selEventType) {
    switch (selEventType) {
    case 0: return 1;  // Reflect
    case 2: return 4;  // Fiber End
    case 3: return 5;  // Group Event
    case 4: return 1;  // Ghost: reflective, marked as ghost afterwards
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

EventTypeProposal ProposeEventType(const model::TraceRecord& r, std::int16_t shownEvents, std::int16_t previous) {
    EventTypeProposal p;
    p.Choice = previous;
    const bool hasCurrent = r.CurEvent >= 1 && r.CurEvent <= model::kMaxEvents;
    if (r.EditOp == 0) {
        p.Choice = 0;
    } else if ((r.EditOp == 2 || r.EditOp == 3) && hasCurrent) {
        const model::EventEntry& e = r.Events[r.CurEvent - 1];
        if (e.GhostFlag == 1) {
            p.Choice = 4;
        } else if (e.GroupFlag != 0) {
            p.Choice = 3;
        } else {
            switch (e.EventType) {
            case 0: p.Choice = 1; break;
            case 1:
            case 2:
            case 3: p.Choice = 0; break;
            case 4: p.Choice = 2; break;
            default: break;
            }
        }
    }
    if (r.EditOp != 0) {
        bool allowed = false;
        if (hasCurrent && r.CurEvent != shownEvents) {
            const model::EventEntry& cur = r.Events[r.CurEvent - 1];
            const std::int32_t from = cur.Position[0];
            const std::int32_t to = cur.Position[3];
            const int n = std::min<int>(shownEvents, model::kMaxEvents);
            for (int i = 0; i < n && !allowed; ++i) {
                if (i == r.CurEvent - 1) continue;
                const std::int32_t pos = r.Events[i].Position[0];
                allowed = pos >= from && pos <= to;
            }
        }
        p.GroupEnabled = allowed;
        if (!allowed && p.Choice == 3) p.Choice = 0;
    }
    return p;
}

}  // namespace mainwindow
