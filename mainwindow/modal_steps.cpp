#include "mainwindow/modal_steps.h"

#include "model/workspace.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

ModalPause::ModalPause(MainForm& f) : f_(f) { ui::ChildWinNoTopMost(f_.FloatWins); }

ModalPause::~ModalPause() { ui::ChildWinTopMost(f_.FloatWins); }

std::int16_t& DialogAnswer(MainForm& f) { return f.Ws.SelState.DlgReturnVal; }

}  // namespace mainwindow
