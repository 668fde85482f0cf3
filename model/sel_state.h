// Which traces are loaded and current, the measurement mode, the both-ends
// pair and difference slots, and the per-slot measurement state table.
#pragma once

#include <array>
#include <cstdint>

namespace model {

// Answers of modal dialogs and popup menus.
enum DlgResult : std::int16_t {
    DlgPopupNone = -1,
    DlgChanged = 1,
    DlgCancelled = 2,
    DlgPopupPosition = 5,
    DlgYes = 6,
    DlgNo = 7,
};

// Measurement modes (DispMode(0)).
enum MeasModeKind : std::int16_t { ModeNormal = 0, ModeBothEnds = 1, ModeMultiFiber = 2 };

// Views of the normal mode (DispMode(1)): the OTDR view, the fibre-end view
// and the three dispersion graphs, kinds 2 to 4.
enum DispViewKind : std::int16_t { ViewOtdr = 0, ViewFiberEnd = 1, ViewCDGraphFirst = 2, ViewCDGraphLast = 4 };

// Analysis shown for a slot (MeasState.Mode).
enum MeasStepKind : std::int16_t {
    StepEventTable = 0,
    StepMarker = 1,
    StepAutoZoom = 2,
    StepEditEvents = 3,
    StepHorizontalOffset = 4,
    StepMixTable = 5,
};

// The analysis a trace opens in, from the marker mode its file stores
// (0 none, 1 splice & RL, 2 loss & TORL, 3 auto zoom).
constexpr MeasStepKind StepOfMarkerMode(std::int16_t markerMode) {
    return markerMode == 0 ? StepEventTable : markerMode == 3 ? StepAutoZoom : StepMarker;
}

// Pending work of the next measurement run (MeasState.Update).
enum MeasUpdateKind : std::int16_t {
    UpdateNone = 0,
    UpdateSearch = 1,
    UpdateRedisplay = 2,
    UpdateMultiFiber = 4,
};

// The selection block; the report job saves and restores it whole.
struct SelStateBlock {
    std::int16_t WaveCount = 0;
    std::array<std::int16_t, 2> DispMode{};  // (0) measurement mode, (1) dispersion view
    std::int16_t MeasParaFlag = 0;
    double MarkerDlgPos = 0.0;
    std::array<std::int16_t, 2> CurWave{};  // (0) current slot, (1) both-ends tab
    std::int16_t MeasStateNo = 0;
    std::int16_t WaveNoA = 0;
    std::int16_t WaveNoB = 0;
    std::int16_t DiffWaveNo1 = 0;
    std::int16_t DiffWaveNo2 = 0;
    std::int16_t BothExecRequest = 0;

    bool operator==(const SelStateBlock&) const = default;
};

struct MeasStateEntry {
    std::int16_t Mode = 0;
    std::int16_t Update = 0;
    std::int16_t Loaded = 0;  // -1 = the slot holds a trace
    std::int32_t VOffset = 0;
    std::int16_t Group = 0;

    bool operator==(const MeasStateEntry&) const = default;
};

// Entries 0..7 the trace slots, 8 the both-ends "Both" tab, 9 multi-fibre mode.
inline constexpr int kMeasStateBoth = 8;
inline constexpr int kMeasStateMultiFiber = 9;
using MeasStateTable = std::array<MeasStateEntry, 10>;

}  // namespace model
