/*
 * Option states are plain values: ShowDispMode builds the first set, OptModeClicked derives the
 * next from it, and ChosenMode reads the mode back. Nothing is kept between calls, so the caller
 * must pass the current options in and store those returned. FirstTwoLoaded stands apart and scans
 * the display slots.
 */
#include "dialogs/core/meas_mode_rules.h"

#include "model/workspace.h"

namespace dialogs {

ModeOptions ShowDispMode(std::int16_t mode, std::int16_t dispView, std::int16_t waveCount) {
    ModeOptions o;
    switch (mode) {
    case model::ModeNormal: o.OptWave1Enabled = dispView == 0 && waveCount >= 2; break;
    case model::ModeBothEnds: o.OptWave0 = false; break;
    case model::ModeMultiFiber:
        o.OptMode0 = false;
        o.OptWave0Enabled = false;
        o.OptWave1Enabled = false;
        break;
    default: break;
    }
    return o;
}

ModeOptions OptModeClicked(ModeOptions o, int index, std::int16_t modeInEffect, std::int16_t dispView,
                           std::int16_t waveCount) {
    if (index == 1) {
        o.OptMode0 = false;
        o.OptWave0Enabled = false;
        o.OptWave1Enabled = false;
        return o;
    }
    o.OptMode0 = true;
    const bool bothEnds = modeInEffect == model::ModeBothEnds || (modeInEffect == model::ModeNormal && dispView == 0);
    if (bothEnds && waveCount >= 2) {
        o.OptWave0Enabled = true;
        o.OptWave1Enabled = true;
    } else {
        // Selecting OptWave(0) here is needed: with a leftover both-ends choice, ChosenMode would
        // return a mode whose button is disabled.
        o.OptWave0Enabled = true;
        o.OptWave0 = true;
        o.OptWave1Enabled = false;
    }
    return o;
}

std::int16_t ChosenMode(const ModeOptions& o) {
    // Tested first, because OptWave0 can still be true when multi-fibre is chosen.
    if (!o.OptMode0) return model::ModeMultiFiber;
    return o.OptWave0 ? model::ModeNormal : model::ModeBothEnds;
}

std::pair<int, int> FirstTwoLoaded(const model::MeasStateTable& state) {
    int a = -1;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        // A Loaded value of -1 marks a loaded slot. With slots 1, 3 and 4 loaded the result is {1,
        // 3}.
        if (state[static_cast<std::size_t>(i)].Loaded != -1) continue;
        if (a < 0)
            a = i;
        else
            return {a, i};
    }
    return {a, -1};
}

}  // namespace dialogs
