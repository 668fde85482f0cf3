/*
 * Lowers the floating windows on construction and raises them again on destruction, even after an
 * exception.
 */
#include "mainwindow/modal_steps.h"

#include "model/workspace.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

ModalPause::ModalPause(WindowContext& f) : f_(f) { ui::ChildWinNoTopMost(f_.FloatWins); }

ModalPause::~ModalPause() { ui::ChildWinTopMost(f_.FloatWins); }

}  // namespace mainwindow
