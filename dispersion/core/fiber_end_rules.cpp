/*
 * Works out, from the workspace and the current view, what the fibre-end view shows for the four
 * set members, and changes neither. A member's fibre end is marker 0 of its record, except for the
 * current member, whose working copy may differ and is read instead. Slots are tested for a loaded
 * trace before they count as a row or get a mark.
 */
#include "dispersion/core/fiber_end_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"

namespace dispersion {

QString WavelengthCaption(std::int32_t nm) { return QString::number(nm) + QStringLiteral("nm"); }

// The divisor is a double, so the fraction survives: 1467500 becomes 1.4675 before formatting.
QString IorText(std::int32_t ior) { return model::FormatValue(ior / 1000000.0, QStringLiteral("#.000000")); }

QString FiberEndText(const model::UnitFormatState& units, std::int32_t fiberEnd, std::int32_t zeroOffset,
                     std::int32_t ior) {
    return model::FormatValue(model::PosToDistParam(units, zeroOffset, ior, 2, fiberEnd), units.DistFormat);
}

namespace {
bool Loaded(const model::Workspace& ws, int slot) {
    // The range test comes first because it guards the index into MeasState; a slot out of range
    // counts as not loaded.
    return model::IsDisplaySlot(slot) && ws.MeasState[static_cast<std::size_t>(slot)].Loaded == -1;
}
}  // namespace

bool ViewShowsAMember(const model::Workspace& ws, const view::ScaleStateBlock& s) {
    for (int slot = 0; slot < kSetMembers; ++slot)
        if (view::ViewShowsTrace(ws, s, slot)) return true;
    return false;
}

std::array<bool, kSetMembers> FiberEndsApart(const model::Workspace& ws) {
    std::array<bool, kSetMembers> apart{};
    // An empty optional marks a member left out of the comparison, which an end of 0 could not do.
    std::array<std::optional<double>, kSetMembers> end{};
    std::vector<double> ends;
    const int cur = ws.SelState.CurWave[0];
    for (int k = 0; k < kSetMembers; ++k) {
        const model::TraceRecord& r = ws.WaveRec(k);
        if (!Loaded(ws, k) || r.DispOn != 1 || r.HasWaveData == 0) continue;
        const std::int32_t marker = k == cur ? ws.CurWaveRec().Markers[0] : r.Markers[0];
        // Converted to double before the subtraction, so that it cannot overflow 32 bits.
        end[static_cast<std::size_t>(k)] = static_cast<double>(marker) - r.ZeroOffset;
        ends.push_back(*end[static_cast<std::size_t>(k)]);
    }
    if (ends.size() < 2) return apart;
    std::sort(ends.begin(), ends.end());
    const std::size_t n = ends.size();
    const double median = n % 2 == 1 ? ends[n / 2] : (ends[n / 2 - 1] + ends[n / 2]) / 2.0;
    for (int k = 0; k < kSetMembers; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!end[i]) continue;
        // The step counts as at least 1, so the room never falls below 4, even for a median of 0.
        // Ends of 10000, 10010, 10020 and 12000 have the median 10015 and, with a step of 1, a
        // room of 100.15: only the last, 1985 away, is apart. With two members the median is their
        // mean, so 10000 and 10400 are both 200 from it and both apart.
        const double room = std::max(0.01 * std::fabs(median), 4.0 * std::max(ws.WaveRec(k).PointStep, 1));
        apart[i] = std::fabs(*end[i] - median) > room;
    }
    return apart;
}

int RowOfSlot(const model::Workspace& ws, int slot) {
    int row = 0;
    // The slot itself is not tested. With 0, 2 and 3 loaded, slot 3 takes row 2, while the empty
    // slot 1 gives 1, the row of slot 2.
    for (int s = 0; s < slot && s < model::kDisplaySlots; ++s)
        if (Loaded(ws, s)) ++row;
    return row;
}

int SlotOfRow(const model::Workspace& ws, int row) {
    int n = 0;
    for (int s = 0; s < model::kDisplaySlots; ++s) {
        if (!Loaded(ws, s)) continue;
        if (n == row) return s;
        ++n;
    }
    return -1;
}

FiberEndMarks PlanFiberEndMarkers(const model::Workspace& ws, const view::ScaleStateBlock& s,
                                  const view::WaveGeometry& g, std::int16_t cursorMode, int stripWidth) {
    FiberEndMarks m;
    const int cur = ws.SelState.CurWave[0];
    for (int k = 0; k < kSetMembers; ++k) {
        MemberMark& mk = m.Members[static_cast<std::size_t>(k)];
        mk.Loaded = Loaded(ws, k);
        if (!mk.Loaded) continue;
        const model::TraceRecord& r = ws.WaveRec(k);
        // The current member's fibre end is the working copy's.
        const std::int32_t end = k == cur ? ws.CurWaveRec().Markers[0] : r.Markers[0];
        const bool valid = r.DispOn == 1;
        std::int32_t x = 0, y = 0;
        mk.Where = view::PosToWavePointOf(ws, s, g, end, x, y, k);
        if (mk.Where == view::WavePointInside) {
            mk.X = x;
            mk.Y = y;
            mk.LineShown = cursorMode == 1 && valid;
            mk.Glyph = valid;
        } else {
            // Out of view, the number sits at the strip's near edge: with the 4 added below, at 4
            // on the left or, for a strip 600 wide, at 588 on the right. X and Y stay 0.
            x = mk.Where == view::WavePointLeft ? 0 : stripWidth - 16;
        }
        mk.NumberX = x + 4;
        mk.Grey = !valid;
    }

    std::int32_t x = 0, y = 0;
    // The current slot may lie outside the set, so it is checked before its record is read for the
    // star.
    if (model::IsDisplaySlot(cur) &&
        view::PosToWavePoint(ws, s, g, ws.CurWaveRec().Markers[0], x, y) == view::WavePointInside) {
        m.CurrentShown = true;
        m.CurrentSlot = cur;
        m.CurrentX = x;
        m.CurrentY = y;
        m.Star = ws.WaveRec(cur).DispOn == 1;
    }
    return m;
}

}  // namespace dispersion
