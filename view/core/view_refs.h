// Small readers shared by the scale and level-adjust routines.
#pragma once

#include <cstdint>

#include "model/rounding.h"
#include "model/workspace.h"

namespace view::detail {

inline std::int32_t Nearest(double x) { return model::RoundToInt32(x); }

// Record of display slot i, or nullptr when i is not a display slot.
inline const model::TraceRecord* SlotRec(const model::Workspace& ws, int i) {
    return model::IsDisplaySlot(i) ? &ws.WaveRec(i) : nullptr;
}

inline model::MeasStateEntry* MeasEntry(model::Workspace& ws, int i) {
    return i >= 0 && i < static_cast<int>(ws.MeasState.size()) ? &ws.MeasState[static_cast<std::size_t>(i)] : nullptr;
}

// The measurement mode in force (MeasState(MeasStateNo).Mode).
inline std::int16_t CurMeasMode(const model::Workspace& ws) {
    const int n = ws.SelState.MeasStateNo;
    return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].Mode
                                                               : std::int16_t{0};
}

inline bool IsBothEndsTab(const model::Workspace& ws, int tab) {
    return ws.SelState.DispMode[0] == model::ModeBothEnds && ws.SelState.CurWave[1] == tab;
}

}  // namespace view::detail
