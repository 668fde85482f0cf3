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

// Where the window's dialogs answer (SelState.DlgReturnVal).
std::int16_t& DialogAnswer(WindowContext& f);

// Shows a modal window (a dialog, a message box) with the floating windows
// out of the top layer; returns what the window answers.
template <class Show>
auto Modal(WindowContext& f, Show&& show) {
    const ModalPause pause(f);
    return show();
}

// A modal dialog that answers in SelState.DlgReturnVal; true on OK. A dialog
// that is not there answers Cancel.
template <class Show>
bool RunDialog(WindowContext& f, Show&& show) {
    DialogAnswer(f) = model::DlgCancelled;
    Modal(f, show);
    return DialogAnswer(f) == model::DlgChanged;
}

}  // namespace mainwindow
