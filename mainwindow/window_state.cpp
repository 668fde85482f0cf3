// The shared window state's setter: it announces a change of its value.
#include "mainwindow/window_state.h"

namespace mainwindow {

void WindowState::SetMouseBusy(std::int16_t value) {
    if (mouseBusy_ == value) return;
    mouseBusy_ = value;
    emit MouseBusyChanged(value);
}

}  // namespace mainwindow
