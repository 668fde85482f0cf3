// Which scale and shift commands a step is possible for, and whether the
// view already is the full view. The main window applies the result to its
// zoom buttons, spin buttons and Scale menu.
#pragma once

#include <cstdint>

#include "view/core/view_scale.h"

namespace model {
class Workspace;
}

namespace view {

// True when the current view equals the full view as computed here from the
// shown traces (which differs from FullView on the both-ends tabs and in the
// multi-fibre mode, so Full View may stay enabled there after a full view).
bool IsFullView(const model::Workspace& ws, const ViewScales& vs);

struct ScaleButtonStates {
    // The Auto Zoom state with no events: every scale command off, the spin
    // buttons and the reset button hidden.
    bool Locked = false;
    bool HinEnabled = false;
    bool HoutEnabled = false;
    bool VinEnabled = false;
    bool VoutEnabled = false;
    bool FullViewEnabled = false;
    bool HSpinVisible = false;
    // longFrame: the frame shows the V-Offset row (its Tag is "L").
    bool VSpinOffVisible = false;
};

ScaleButtonStates ComputeScaleButtonStates(const model::Workspace& ws, const ViewScales& vs, bool longFrame);

}  // namespace view
