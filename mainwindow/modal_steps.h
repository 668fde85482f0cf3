// Modal windows over the main window: shown with the floating windows out of
// the top layer, so that they are not hidden behind them.
#pragma once

#include <cstdint>

#include "model/sel_state.h"

namespace mainwindow {

struct WindowContext;

// While it lives, the window's open floating windows are out of the top
// layer.
class ModalPause {
public:
    explicit ModalPause(WindowContext& f);
    ~ModalPause();
    ModalPause(const ModalPause&) = delete;
    ModalPause& operator=(const ModalPause&) = delete;

private:
    WindowContext& f_;
};

// Shows a modal window (a dialog, a message box) with the floating windows
// out of the top layer; returns what the window answers.
template <class Show>
auto Modal(WindowContext& f, Show&& show) {
    const ModalPause pause(f);
    return show();
}

// A modal dialog through a link: `show` returns the link's answer (a
// model::DlgResult, the display conditions' change mask), which RunDialog
// returns; nothing is left in the workspace. A dialog that is not there
// answers as its null link does (Cancel).
template <class Show>
auto RunDialog(WindowContext& f, Show&& show) {
    return Modal(f, show);
}

}  // namespace mainwindow
