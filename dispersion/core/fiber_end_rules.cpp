#include "dispersion/core/fiber_end_rules.h"

#include <algorithm>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"

namespace dispersion {

QString WavelengthCaption(std::int32_t nm) { return QString::number(nm) + QStringLiteral("nm"); }

QString IorText(std::int32_t ior) { return model::FormatValue(ior / 1000000.0, QStringLiteral("#.000000")); }

QString FiberEndText(const model::UnitFormatState& units, std::int32_t fiberEnd, std::int32_t zeroOffset,
                     std::int32_t ior) {
    return model::FormatValue(model::PosToDistParam(units, zeroOffset, ior, 2, fiberEnd), units.DistFormat);
}

namespace {
bool Loaded(const model::Workspace& ws, int slot) {
    return model::IsDisplaySlot(slot) && ws.MeasState[static_cast<std::size_t>(slot)].Loaded == -1;
}
}  // namespace

bool ViewShowsMember(const model::Workspace& ws, const view::ScaleStateBlock& s, int slot) {
    if (!Loaded(ws, slot)) return false;
    const model::TraceRecord& r = ws.WaveRec(slot);
    const std::int32_t first = std::max(s.DispLeft, r.StartPos);
    const std::int32_t last = std::min(s.DispRight, r.EndPos);
    if (r.PointCount <= 0 || first > last) return false;
    // The levels as the view draws them: lifted to the current trace's
    // offset, under the offset of the state in effect.
    const auto offset = [&ws](int n) {
        return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].VOffset
                                                                   : 0.0;
    };
    const double shift = offset(ws.SelState.CurWave[0]) - offset(slot);
    const double v = offset(ws.SelState.MeasStateNo);
    const model::PointRow16& data = ws.Wave(slot).Data16;
    const std::int32_t a = model::PosToPointIndex(r, first), b = model::PosToPointIndex(r, last);
    for (std::int32_t i = std::max(a, 0); i <= b && i < static_cast<std::int32_t>(data.size()); ++i) {
        const double level = data[static_cast<std::size_t>(i)] + shift;
        if (level >= v + s.DispBottom && level <= v + s.DispTop) return true;
    }
    return false;
}

bool ViewShowsAMember(const model::Workspace& ws, const view::ScaleStateBlock& s) {
    for (int slot = 0; slot < kSetMembers; ++slot)
        if (ViewShowsMember(ws, s, slot)) return true;
    return false;
}

int RowOfSlot(const model::Workspace& ws, int slot) {
    int row = 0;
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
            x = mk.Where == view::WavePointLeft ? 0 : stripWidth - 16;
        }
        mk.NumberX = x + 4;
        mk.Grey = !valid;
    }

    std::int32_t x = 0, y = 0;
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
