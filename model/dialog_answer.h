// What a modal dialog or a popup menu answers: model::DlgResult (in
// sel_state.h, with the numbers the selection block's DlgReturnVal has always
// held, so that a value copied there means what it meant).
#pragma once

#include "model/sel_state.h"

namespace model {

// Leaves a modal window's answer in DlgReturnVal for the main window's
// commands that still read it there, and returns it.
inline DlgResult LeaveAnswer(SelStateBlock& sel, DlgResult answer) {
    sel.DlgReturnVal = answer;
    return answer;
}

}  // namespace model
