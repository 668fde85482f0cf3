// The shared window state's setters: each announces a change of its value.
#include "mainwindow/window_state.h"

namespace mainwindow {

namespace {

// Sets `field` and tells whether it changed.
bool Change(std::int16_t& field, std::int16_t value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void WindowState::SetBusyFlag(int index, std::int16_t value) {
    if (Change(busyFlag_[static_cast<std::size_t>(index)], value)) emit BusyFlagChanged(index, value);
}

void WindowState::SetTabState(int index, std::int16_t value) {
    if (Change(tabState_[static_cast<std::size_t>(index)], value)) emit TabStateChanged(index, value);
}

}  // namespace mainwindow
