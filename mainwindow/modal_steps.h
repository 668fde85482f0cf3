// Modal windows over the main window: shown with the floating windows out of
// the top layer, so that they are not hidden behind them.
#pragma once

#include <cstdint>
#include <type_traits>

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

// Where the commands that have not yet taken a dialog's answer as its
// returned value read it (SelState.DlgReturnVal).
std::int16_t& DialogAnswer(WindowContext& f);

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
//
// While a command's `show` still returns nothing, the dialog answers in
// SelState.DlgReturnVal, set to Cancel first, and RunDialog returns true on
// OK.
template <class Show>
auto RunDialog(WindowContext& f, Show&& show) {
    if constexpr (std::is_void_v<std::invoke_result_t<Show&>>) {
        DialogAnswer(f) = model::DlgCancelled;
        Modal(f, show);
        return DialogAnswer(f) == model::DlgChanged;
    } else {
        return Modal(f, show);
    }
}

}  // namespace mainwindow
