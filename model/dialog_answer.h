// What a modal dialog or a popup menu answers: model::DlgResult (in
// sel_state.h, with the numbers these answers have always had). A dialog
// returns its answer; nothing is left in the workspace.
#pragma once

#include "model/sel_state.h"

namespace model {

// The waveform popup's "Fiber End" item (the number DlgNo has).
inline constexpr DlgResult DlgPopupFiberEnd = static_cast<DlgResult>(7);

}  // namespace model
