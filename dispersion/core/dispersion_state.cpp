/*
 * Sets the starting frequency plan and registers pointers into the caller's state, which must
 * outlive the library's use of them.
 */
#include "dispersion/core/dispersion_state.h"

namespace dispersion {

void LoadState(DispersionState& state) {
    state.FreqPlanNo = 0;
    state.CustomStartFreq = 196.1;
    state.CustomEndFreq = 192.1;
    state.CustomFreqSpacing = 100;
    cdcalc::a_SetCdGraphDataPos(state.CDGraphDataPos.data(), &state.CDUnitFlag, &state.CDScaleStep);
}

}  // namespace dispersion
