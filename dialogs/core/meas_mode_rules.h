// The rules of the measurement mode dialog, without widgets: which options
// it shows selected and enabled, the mode they choose, and the both-ends
// pair taken without asking when exactly two traces are loaded.
#pragma once

#include <cstdint>
#include <utility>

#include "model/sel_state.h"

namespace dialogs {

// The four option buttons: OptMode(0) selected (else OptMode(1)),
// OptWave(0) selected (else OptWave(1)), and whether each OptWave is enabled.
struct ModeOptions {
    bool OptMode0 = true;
    bool OptWave0 = true;
    bool OptWave0Enabled = true;
    bool OptWave1Enabled = true;
    bool operator==(const ModeOptions&) const = default;
};

// The options showing `mode`; both ends is offered in the normal mode only
// without a dispersion view and with at least two traces loaded.
ModeOptions ShowDispMode(std::int16_t mode, std::int16_t dispView, std::int16_t waveCount);

// A click on OptMode(index): multi-fibre disables the waveform options;
// the emulation options offer both ends when the mode in effect allows it
// (both ends, or normal without a dispersion view) and two traces are
// loaded, else select emulation with both ends disabled. From multi-fibre
// only emulation can be chosen.
ModeOptions OptModeClicked(ModeOptions o, int index, std::int16_t modeInEffect, std::int16_t dispView,
                           std::int16_t waveCount);

// 2 multi-fibre when OptMode(0) is not selected, else 0 emulation or
// 1 both ends by OptWave.
std::int16_t ChosenMode(const ModeOptions& o);

// The lowest loaded display slot and the next loaded one above it; -1 where
// there is none.
std::pair<int, int> FirstTwoLoaded(const model::MeasStateTable& state);

}  // namespace dialogs
