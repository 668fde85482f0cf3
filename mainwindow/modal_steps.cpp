#include "mainwindow/modal_steps.h"

#include "model/workspace.h"
#include "mainwindow/window_parts.h"

namespace mainwindow {

ModalPause::ModalPause(WindowParts& f) : f_(f) { ui::ChildWinNoTopMost(f_.FloatWins); }

ModalPause::~ModalPause() { ui::ChildWinTopMost(f_.FloatWins); }

std::int16_t& DialogAnswer(WindowParts& f) { return f.Ws.SelState.DlgReturnVal; }

}  // namespace mainwindow
