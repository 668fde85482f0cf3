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

void WindowState::SetAutoFlag(std::int16_t value) {
    if (Change(autoFlag_, value)) emit AutoFlagChanged(value);
}

void WindowState::SetDispChangeMask(std::int16_t value) {
    if (Change(dispChangeMask_, value)) emit DispChangeMaskChanged(value);
}

void WindowState::SetFullWaveRedraw(std::int16_t value) {
    if (Change(fullWaveRedraw_, value)) emit FullWaveRedrawChanged(value);
}

void WindowState::SetBusyFlag(int index, std::int16_t value) {
    if (Change(busyFlag_[static_cast<std::size_t>(index)], value)) emit BusyFlagChanged(index, value);
}

void WindowState::SetTabState(int index, std::int16_t value) {
    if (Change(tabState_[static_cast<std::size_t>(index)], value)) emit TabStateChanged(index, value);
}

}  // namespace mainwindow
